#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QString>

namespace quorvane {

struct CardModel;
class DeckDraft;

// The worded and coloured values of the deck builder's views, callable without a window.

// Green when a deck of `total` cards has a playable size (60 to 100), else red.
bool isPlayableDeckSize(int total);
// "1 issue to fix", "2 issues to fix".
QString deckIssueSummary(int errors);
// "(1 warning)", "(2 warnings)".
QString deckWarningSummary(int warnings);
// The count and its share of the deck, rounded half away from zero: "3 (43%)"; 0 % when the deck is empty.
QString karmaLegendText(int count, int total);
// "0" .. "4", and "5+" for the last bucket.
QString costBucketLabel(int bucket);
// The bar colour of a cost bucket: green, teal, blue, indigo, purple, pink, else grey.
quint32 costBucketColor(int bucket);

// One group of the deck list: cards of one type with their counts, by cost and then name.
struct DeckListGroup {
    std::string type;
    std::vector<std::pair<std::shared_ptr<const CardModel>, int>> entries;
    int total = 0;
};
// The deck's cards grouped by type: "unit", "spell", "lumenar_socket" and "equipment" first, other types
// after them in the order met; only groups with cards, ids missing from the pool left out.
std::vector<DeckListGroup> deckListGroups(const DeckDraft& draft);
// "Units", "Spells", "Sockets", "Equipment", else the type in capitals.
QString deckGroupLabel(const std::string& type);
quint32 deckGroupColor(const std::string& type);
// The karma colour of a deck line's dot and of the card preview: white amber, black purple, neutral grey,
// else blue.
quint32 karmaColor(const std::string& karma);

// "♦", "♣", "♠", "♥", else "?".
QString suitSymbolText(const std::optional<std::string>& suit);
// "Diamonds", "Clubs", "Spades", "Hearts", else "Unknown".
QString suitNameText(const std::optional<std::string>& suit);
// "King", "Queen", "Jack", else "?" (exact match).
QString heroRankName(const std::optional<std::string>& rank);

// A champion entry's title and the grey text after it: the rank name and "of <suit>" for a card named
// after its rank and suit, else its name and the rank's first letter in parentheses.
struct ChampionTitle {
    QString title;
    QString trailing;
};
ChampionTitle championTitle(const CardModel& card);
// The vision range a castle entry shows: the stats' range, 5 when none is given.
int castleVisionRange(const CardModel& card);

// "Rare" for "rare": the rarity with its first letter capital; its chip colour by the lower-case rarity.
QString rarityLabel(const std::string& rarity);
quint32 rarityColor(const std::string& rarity);
// "White", "Black", "Neutral" by the lower-case karma, else the karma as stored; with its chip colour.
QString karmaChipLabel(const std::string& karma);
quint32 karmaChipColor(const std::string& karma);

// How long ago a saved deck changed: "Just now", "5m ago", "3h ago", "2d ago", else "3/1/2025";
// "Unknown" for no or an unreadable time.
QString formatDeckDate(const std::optional<std::string>& updatedAt, const QDateTime& now);

}  // namespace quorvane

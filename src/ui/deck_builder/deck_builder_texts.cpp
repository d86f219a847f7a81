/*
 * Turns deck and card data into the labels, colours and grouped lists that the deck builder's
 * widgets show. The functions keep no state of their own, so a caller has to ask again after the
 * deck changes. The lookups are chains of string matches that end in a fallback, so an unfamiliar
 * type or karma still gets a label and a colour. deckListGroups resolves a draft's card ids
 * through the draft itself, and the type string it stores in a group is what deckGroupLabel and
 * deckGroupColor take.
 */
#include "ui/deck_builder/deck_builder_texts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "decks/deck_draft.h"
#include "model/card_model.h"
#include "ui/player_words.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// std::tolower is undefined for negative values other than EOF, so the lambda takes each byte as
// unsigned char.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

bool isPlayableDeckSize(int total) {
    return total >= DeckDraft::kMinimumCards && total <= DeckDraft::kMaximumCards;
}

QString deckIssueSummary(int errors) {
    return QStringLiteral("%1 issue%2 to fix").arg(errors).arg(errors == 1 ? QString() : QStringLiteral("s"));
}

QString deckWarningSummary(int warnings) {
    return QStringLiteral("(%1 warning%2)").arg(warnings).arg(warnings == 1 ? QString() : QStringLiteral("s"));
}

QString karmaLegendText(int count, int total) {
    // The cast has to come before the division, since integer division would turn 3 of 7 into 0.
    // Here it gives 42.86, which rounds to 43.
    const long percent = total < 1 ? 0 : std::lround(static_cast<double>(count) / total * 100.0);
    return QStringLiteral("%1 (%2%)").arg(count).arg(percent);
}

QString costBucketLabel(int bucket) {
    return bucket >= 5 ? QStringLiteral("5+") : QString::number(bucket);
}

quint32 costBucketColor(int bucket) {
    // Rejects an index on either side of the table before it is read. The limit is the array's own
    // size, so it follows the table when colours are added or removed.
    if (bucket < 0 || bucket >= static_cast<int>(std::size(theme::colors::costBars)))
        return theme::colors::costBarOther;
    return theme::colors::costBars[bucket];
}

std::vector<DeckListGroup> deckListGroups(const DeckDraft& draft) {
    std::vector<DeckListGroup> groups;
    // The four known types are entered up front, even if the deck has none of them, which fixes
    // their order whatever order the ids come in.
    for (const char* type : {"unit", "spell", "lumenar_socket", "equipment"})
        groups.push_back({type, {}, 0});
    for (const auto& [id, count] : draft.cardCounts) {
        auto card = draft.getCard(id);
        // An id the draft cannot resolve counts in neither the entries nor the total, so the group
        // totals can add up to less than cardCounts does.
        if (!card)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.type == card->type; });
        // Growing the vector may move its elements, so the iterator is replaced by the one insert
        // returns.
        if (group == groups.end())
            group = groups.insert(groups.end(), DeckListGroup{card->type, {}, 0});
        group->entries.emplace_back(card, count);
        group->total += count;
    }
    // Drops the preset types that got no cards. If no card was resolved the result is empty, which
    // DeckList::refresh takes as its sign to show the empty text.
    std::erase_if(groups, [](const DeckListGroup& g) { return g.entries.empty(); });
    for (auto& group : groups)
        std::stable_sort(group.entries.begin(), group.entries.end(), [](const auto& a, const auto& b) {
            // Cost decides and the name only breaks ties: Wolf at cost 2 comes before Ant at cost
            // 3, but after Bear at cost 2.
            if (a.first->cost != b.first->cost)
                return a.first->cost < b.first->cost;
            return a.first->name < b.first->name;
        });
    return groups;
}

QString deckGroupLabel(const std::string& type) {
    if (type == "unit")
        return QStringLiteral("Units");
    if (type == "spell")
        return QStringLiteral("Spells");
    if (type == "lumenar_socket")
        return QStringLiteral("Sockets");
    if (type == "equipment")
        return QStringLiteral("Equipment");
    return upperIdWords(type);
}

quint32 deckGroupColor(const std::string& type) {
    if (type == "unit")
        return theme::colors::unitGroup;
    if (type == "spell")
        return theme::colors::spellGroup;
    if (type == "lumenar_socket")
        return theme::colors::socketGroup;
    if (type == "equipment")
        return theme::colors::equipmentGroup;
    return theme::colors::otherGroup;
}

// Compares the karma as stored, case included, while karmaChipLabel and karmaChipColor lower it
// first.
quint32 karmaColor(const std::string& karma) {
    if (karma == "white")
        return theme::colors::karmaWhite;
    if (karma == "black")
        return theme::colors::karmaBlack;
    if (karma == "neutral")
        return theme::colors::karmaNeutral;
    return theme::colors::karmaOther;
}

QString suitSymbolText(const std::optional<std::string>& suit) {
    const std::string s = suit.value_or("");
    if (s == "diamonds")
        return QStringLiteral("♦");
    if (s == "clubs")
        return QStringLiteral("♣");
    if (s == "spades")
        return QStringLiteral("♠");
    if (s == "hearts")
        return QStringLiteral("♥");
    return QStringLiteral("?");
}

QString suitNameText(const std::optional<std::string>& suit) {
    const std::string s = suit.value_or("");
    if (s == "diamonds")
        return QStringLiteral("Diamonds");
    if (s == "clubs")
        return QStringLiteral("Clubs");
    if (s == "spades")
        return QStringLiteral("Spades");
    if (s == "hearts")
        return QStringLiteral("Hearts");
    return QStringLiteral("Unknown");
}

QString heroRankName(const std::optional<std::string>& rank) {
    const std::string r = rank.value_or("");
    if (r == "king")
        return QStringLiteral("King");
    if (r == "queen")
        return QStringLiteral("Queen");
    if (r == "jack")
        return QStringLiteral("Jack");
    return QStringLiteral("?");
}

// Builds the name that rank and suit would give and compares it with the card's own. A king of
// hearts named "King of Hearts" is split into "King" and "of Hearts"; the same card named "Aldric"
// gives "Aldric" and "(K)".
ChampionTitle championTitle(const CardModel& card) {
    const std::optional<std::string> rank = card.stats ? card.stats->heroRank : std::nullopt;
    const std::optional<std::string> suit = card.stats ? card.stats->suit : std::nullopt;
    const QString rankName = heroRankName(rank);
    const QString name = QString::fromStdString(card.name);
    if (name == rankName + QStringLiteral(" of ") + suitNameText(suit))
        return {rankName, QStringLiteral("of ") + suitNameText(suit)};
    return {name, QStringLiteral("(") + rankName.left(1) + QStringLiteral(")")};
}

int castleVisionRange(const CardModel& card) {
    // The tests are for presence, not value, so a stored range of 0 is returned as 0 and not
    // replaced by 5.
    return card.stats && card.stats->visionRange ? *card.stats->visionRange : 5;
}

QString rarityLabel(const std::string& rarity) {
    QString label = QString::fromStdString(rarity);
    // label[0] needs at least one character, so an empty rarity is returned as it is.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

quint32 rarityColor(const std::string& rarity) {
    const std::string r = lowerCase(rarity);
    if (r == "legendary")
        return theme::colors::rarityLegendary;
    if (r == "epic")
        return theme::colors::rarityEpic;
    if (r == "rare")
        return theme::colors::rarityRare;
    if (r == "uncommon")
        return theme::colors::rarityUncommon;
    return theme::colors::rarityCommon;
}

QString karmaChipLabel(const std::string& karma) {
    const std::string k = lowerCase(karma);
    if (k == "white")
        return QStringLiteral("White");
    if (k == "black")
        return QStringLiteral("Black");
    if (k == "neutral")
        return QStringLiteral("Neutral");
    return QString::fromStdString(karma);
}

quint32 karmaChipColor(const std::string& karma) {
    const std::string k = lowerCase(karma);
    if (k == "white")
        return theme::colors::karmaWhiteChip;
    if (k == "black")
        return theme::colors::karmaBlackChip;
    return theme::colors::karmaOtherChip;
}

QString formatDeckDate(const std::optional<std::string>& updatedAt, const QDateTime& now) {
    if (!updatedAt)
        return QStringLiteral("Unknown");
    QDateTime when = QDateTime::fromString(QString::fromStdString(*updatedAt), Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(QString::fromStdString(*updatedAt), Qt::ISODate);
    if (!when.isValid())
        return QStringLiteral("Unknown");
    // A saved time later than now gives a negative number and reads "Just now". The limits rise
    // step by step and integer division drops the remainder: 3599 s gives "59m ago", 3600 s gives
    // "1h ago", and 604800 s, seven full days, falls through to the date.
    const qint64 seconds = when.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("Just now");
    if (seconds < 3600)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    if (seconds < 86400)
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    if (seconds < 7 * 86400)
        return QStringLiteral("%1d ago").arg(seconds / 86400);
    return QStringLiteral("%1/%2/%3").arg(when.date().month()).arg(when.date().day()).arg(when.date().year());
}

}  // namespace quorvane

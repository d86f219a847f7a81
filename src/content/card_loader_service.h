#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

namespace quorvane {

class DatabaseHelper;
struct CardModel;

// Counts over the stored card pool, each map in the order its values were first met.
struct CardStatistics {
    int totalCards = 0;
    tsl::ordered_map<std::string, int> byType;
    tsl::ordered_map<std::string, int> byKarma;
    tsl::ordered_map<std::string, int> byRarity;
    tsl::ordered_map<int, int> byCost;
};

// Imports the packaged card files into the local store and serves the card pool from it.
//
// Card files are the JSON assets under "assets/cards/major_arcana", ".../minor_arcana" and ".../tokens",
// one card each. "assets/cards/.card_version" names the packaged card version; when it differs from the
// version of the last full reload (the preference "card_version"), every stored card is cleared and
// reloaded. Otherwise only cards whose ids are not stored yet are added. Readers get fresh records on
// every call; nothing is cached here.
class CardLoaderService {
public:
    static constexpr std::string_view kVersionAsset = "assets/cards/.card_version";
    static constexpr std::string_view kVersionPreference = "card_version";

    // A service over the process-wide store.
    static CardLoaderService& instance();

    explicit CardLoaderService(DatabaseHelper& database);

    // Imports the packaged cards (all of them after a version change or with `clearExisting`); returns
    // how many were newly stored. A file that cannot be read, decoded or stored is reported and skipped.
    int loadAllCards(bool clearExisting = false);
    // Whether the packaged card version differs from the stored one; false without a version file.
    bool needsRefresh();

    std::vector<std::shared_ptr<const CardModel>> getAllCards();            // by name; unreadable rows left out
    std::shared_ptr<const CardModel> getCardById(std::string_view cardId);  // null when not stored
    std::int64_t getCardCount();

    // Development sync: replaces the stored cards with the given card JSON texts (card id to text);
    // returns how many were stored. The stored card version is left alone.
    int loadCardsFromJsonStrings(const tsl::ordered_map<std::string, std::string>& cards);

    // Problems of the stored cards, as "<id>: <problem>" texts.
    std::vector<std::string> validateCards();
    CardStatistics getCardStatistics();

    // The card files of one folder in the asset manifest, sorted.
    static std::vector<std::string> discoverCardFiles(std::string_view folder);

private:
    void clearCards();
    std::optional<std::string> readPackagedVersion();

    DatabaseHelper* database_;
};

// A map printed as "{key: value, key: value}" for the start-up summary.
std::string printedMap(const tsl::ordered_map<std::string, int>& map);

}  // namespace quorvane

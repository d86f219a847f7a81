/*
 * Imports card definitions from the packaged JSON files into the local database and hands them
 * back as decoded CardModel objects. An import decodes each file and stores its original text
 * beside a few columns taken from the card. Reading decodes that text again, so card_data and not
 * the other columns determines the model. The packaged version text is compared with the one in
 * the preferences to decide whether an import first clears the stored cards. Validation and
 * statistics work on what is stored, not on the files.
 */
#include "content/card_loader_service.h"

#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "foundation/preference_store.h"
#include "model/card_model.h"
#include "model/unknown_effect_ids.h"

namespace quorvane {
namespace {

constexpr std::string_view kLog = "CardLoader";
constexpr std::string_view kSeparator = "====================================";

struct CardFolder {
    std::string_view path;
    std::string_view title;      // "Major Arcana"
    std::string_view fileLabel;  // "Major Arcana files"
};

// The order matters when two files carry the same card id: the folder listed first is imported
// first, and the later card is skipped.
constexpr CardFolder kCardFolders[] = {
    {"assets/cards/major_arcana", "Major Arcana", "Major Arcana files"},
    {"assets/cards/minor_arcana", "Minor Arcana", "Minor Arcana files"},
    {"assets/cards/tokens", "Token", "Token files"},
};

// Strips white space at both ends so that a final line break in the version file does not count as
// a change. For " 1.2\n" first is 1 and last is 3, which gives the 3 characters "1.2"; a text of
// nothing but white space gives an empty string.
std::string trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

// Keeps what follows the last slash, so "assets/cards/tokens/a.json" gives "a.json"; a path
// without a slash comes back whole.
std::string fileNameOf(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Decodes one card text; errors name the key at fault.
Json decodeCardObject(std::string_view text, std::string_view what) {
    Json object = json::parse(text, what);
    if (!object.is_object())
        throw JsonFormatError("", "expected a card object, found " + jsonKindName(object));
    return object;
}

// A trigger or effect id that no rule knows does not keep a card out of the pool: the card's other
// effects work, and that effect never acts. The card and the key are named so the file can be mended.
void reportUnknownEffectIds(const CardModel& card) {
    // The id is dumped as a quoted JSON string with non-ASCII characters escaped. The replace
    // handler keeps invalid UTF-8 from throwing, which matters because loadAllCards would count a
    // throw here as a failed file after the row was already inserted.
    for (const UnknownEffectId& unknown : findUnknownEffectIds(card))
        Log::line(kLog, "WARNING: " + card.id + " " + unknown.key + ": unknown id " +
                            Json(unknown.id).dump(-1, ' ', true, Json::error_handler_t::replace));
}

DbRow cardRow(const CardModel& card, std::string_view text) {
    DbRow row = Json::object();
    row["card_id"] = card.id;
    row["card_name"] = card.name;
    row["card_type"] = card.type;
    row["karma"] = card.karma;
    row["flow_cost"] = card.cost;
    row["rarity"] = card.rarity;
    // The text is stored as it was read, not written anew from the model, so keys that CardModel
    // does not read are kept too.
    row["card_data"] = std::string(text);
    // A card that does not state the flag is stored as 0.
    row["is_major_arcana"] = card.isMajorArcana.value_or(false) ? 1 : 0;
    row["is_available"] = 1;
    row["created_at"] = localIsoTimestamp();
    row["updated_at"] = localIsoTimestamp();
    return row;
}

// Throws when card_data is not a text or does not decode to a card object. getAllCards catches
// this for each row, while getCardById lets it reach the caller.
std::shared_ptr<const CardModel> cardFromRow(const DbRow& row) {
    const Json& data = json::valueOrNull(row, "card_data");
    if (!data.is_string())
        throw JsonFormatError("card_data", "expected a text, found " + jsonKindName(data));
    return CardModel::sharedFromJson(decodeCardObject(data.get_ref<const std::string&>(), "card_data"));
}

// Names a row in the error log even when its id is not a text: a number 7 reads as 7 and a null as
// null.
std::string rowCardId(const DbRow& row) {
    const Json& id = json::valueOrNull(row, "card_id");
    return id.is_string() ? id.get<std::string>() : id.dump();
}

}  // namespace

// Prints entries in the map's insertion order, for example {unit: 12, spell: 8}; an empty map
// gives {}.
std::string printedMap(const tsl::ordered_map<std::string, int>& map) {
    std::string text = "{";
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it != map.begin())
            text += ", ";
        text += it->first + ": " + std::to_string(it->second);
    }
    return text + "}";
}

// The service is built once, but its database pointer is set again on each call, so callers should
// fetch the service through here after a reset and not keep an old reference.
CardLoaderService& CardLoaderService::instance() {
    static CardLoaderService service(DatabaseHelper::instance());
    service.database_ = &DatabaseHelper::instance();  // the process-wide store may have been reset (tests)
    return service;
}

CardLoaderService::CardLoaderService(DatabaseHelper& database) : database_(&database) {}

std::vector<std::string> CardLoaderService::discoverCardFiles(std::string_view folder) {
    std::vector<std::string> files;
    // The loop variable is a non-const reference so that accepted keys can be moved out instead of
    // copied. Version files are left out by name because they may end in .json and yet hold no
    // card.
    for (std::string& key : AssetBundle::instance().list(folder))
        if (key.ends_with(".json") && key.find(".card_version") == std::string::npos)
            files.push_back(std::move(key));
    return files;  // the bundle lists keys sorted
}

// An unreadable version file gives no value, which needsRefresh takes as nothing to compare. A
// file that exists but is blank gives an empty string, which does take part in the comparison.
std::optional<std::string> CardLoaderService::readPackagedVersion() {
    try {
        return trimmed(AssetBundle::instance().readText(kVersionAsset));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool CardLoaderService::needsRefresh() {
    std::optional<std::string> packaged = readPackagedVersion();
    if (!packaged) {
        Log::line(kLog, "No version file found, skipping version check");
        return false;
    }
    std::optional<std::string> storedText = PreferenceStore::instance().getString(std::string(kVersionPreference));
    // Compares two optionals: with no stored version the left side is empty and packaged is not,
    // so a first run with a version file asks for a refresh.
    if (storedText == packaged)
        return false;
    Log::line(kLog, "Version changed: " + storedText.value_or("null") + " -> " + *packaged);
    return true;
}

// Both callers run this inside their transaction, so that the deletion and the inserts that follow
// belong together.
void CardLoaderService::clearCards() {
    Log::line(kLog, "Clearing existing cards...");
    database_->deleteAllCards();
    Log::line(kLog, "All cards cleared");
}

// Returns the number of newly inserted cards, so a start where the cards are already stored gives
// 0. Skipped and failed files appear in the log alone.
int CardLoaderService::loadAllCards(bool clearExisting) {
    Log::line(kLog, "Starting card loading... (web: false)");
    Log::line(kLog, "Card files are discovered through the asset manifest");
    // The version is checked just when the caller did not ask for clearing. From here on
    // clearExisting also stands for a changed version, and both the deletion and the version
    // update below depend on it.
    if (!clearExisting && needsRefresh()) {
        Log::line(kLog, "Card version changed, forcing refresh");
        clearExisting = true;
    }

    int discovered = 0;
    int loaded = 0;
    int skipped = 0;
    std::vector<std::string> errors;
    // One transaction for the whole import: fast, and a failed reload never leaves the pool half cleared.
    database_->runInTransaction([&] {
        // Stands outside the try block of the file loop, so a failed deletion ends the import
        // instead of being listed as a file error.
        if (clearExisting)
            clearCards();
        for (const CardFolder& folder : kCardFolders) {
            Log::line(kLog, "Loading " + std::string(folder.title) + " cards...");
            std::vector<std::string> files = discoverCardFiles(folder.path);
            Log::line(kLog, "Discovered " + std::to_string(files.size()) + " " + std::string(folder.fileLabel));
            discovered += int(files.size());
            for (const std::string& file : files) {
                // One try block for each file: a fault in reading, decoding or inserting is
                // recorded under the file's name and the loop goes on with the next file.
                try {
                    std::string text = AssetBundle::instance().readText(file);
                    CardModel card = CardModel::fromJson(decodeCardObject(text, fileNameOf(file)));
                    // Needed after clearing as well, because two files can carry the same id; the
                    // first one stays and the second counts as skipped.
                    if (database_->containsCard(card.id)) {
                        Log::line(kLog, "Skipping " + card.id + " (already exists)");
                        ++skipped;
                        continue;
                    }
                    database_->insert("local_card_definitions", cardRow(card, text));
                    Log::line(kLog, "Loaded: " + card.id + " - " + card.name);
                    reportUnknownEffectIds(card);
                    ++loaded;
                } catch (const std::exception& error) {
                    errors.push_back(fileNameOf(file) + ": " + error.what());
                    Log::line(kLog, "ERROR loading " + errors.back());
                }
            }
        }
    });

    Log::line(kLog, kSeparator);
    Log::line(kLog, "Card loading complete!");
    Log::line(kLog, "Discovered: " + std::to_string(discovered) + " card files");
    Log::line(kLog, "Loaded: " + std::to_string(loaded) + " cards");
    Log::line(kLog, "Skipped: " + std::to_string(skipped) + " cards (already exist)");
    if (!errors.empty()) {
        Log::line(kLog, "Errors: " + std::to_string(errors.size()));
        for (const std::string& error : errors)
            Log::line(kLog, "  - " + error);
    }
    Log::line(kLog, kSeparator);

    // Runs after the transaction, so an import that throws keeps the old version and the next call
    // tries again. Without clearing there is nothing to update: the stored version already matches
    // or no packaged version could be read.
    if (clearExisting) {
        if (std::optional<std::string> version = readPackagedVersion()) {
            PreferenceStore::instance().setString(std::string(kVersionPreference), *version);
            Log::line(kLog, "Stored version updated: " + *version);
        }
    }
    return loaded;
}

// Replaces the stored cards with the given texts, keyed by a name used in error messages. The
// version preference is not touched, so a later loadAllCards still compares against the version of
// the last clearing import.
int CardLoaderService::loadCardsFromJsonStrings(const tsl::ordered_map<std::string, std::string>& cards) {
    const std::string separator = "========================================";
    Log::line(kLog, separator);
    Log::line(kLog, "DEV SYNC - Loading " + std::to_string(cards.size()) + " cards from disk");
    Log::line(kLog, separator);

    // Decode everything first: a sync that brings no readable card keeps the stored cards.
    std::vector<std::pair<std::unique_ptr<CardModel>, const std::string*>> decoded;
    for (const auto& [key, text] : cards) {
        try {
            auto card = std::make_unique<CardModel>(CardModel::fromJson(decodeCardObject(text, key)));
            // Keeps a pointer to the text instead of a copy. It stays valid because cards belongs
            // to the caller and is not changed during this call.
            decoded.emplace_back(std::move(card), &text);
        } catch (const std::exception& error) {
            Log::line(kLog, "ERROR loading " + key + ": " + error.what());
        }
    }
    if (decoded.empty()) {
        Log::line(kLog, "DEV SYNC found no readable cards; the stored cards are kept");
        return 0;
    }

    int stored = 0;
    // There is no try block around the inserts here, unlike in loadAllCards: one failing insert
    // ends the whole sync with an exception.
    database_->runInTransaction([&] {
        clearCards();
        for (const auto& [card, text] : decoded) {
            database_->insert("local_card_definitions", cardRow(*card, *text));
            reportUnknownEffectIds(*card);
            ++stored;
        }
    });
    Log::line(kLog, "DEV SYNC complete: " + std::to_string(stored) + " cards loaded from disk");
    return stored;
}

// A row that does not decode is logged and left out, so the result can be shorter than
// getCardCount(), which asks the database directly.
std::vector<std::shared_ptr<const CardModel>> CardLoaderService::getAllCards() {
    std::vector<std::shared_ptr<const CardModel>> cards;
    for (const DbRow& row : database_->getAllCards()) {
        try {
            cards.push_back(cardFromRow(row));
        } catch (const std::exception& error) {
            Log::line(kLog, "ERROR parsing card " + rowCardId(row) + ": " + error.what());
        }
    }
    return cards;
}

// Null means that no row has this id; a row with broken card_data throws instead.
std::shared_ptr<const CardModel> CardLoaderService::getCardById(std::string_view cardId) {
    std::optional<DbRow> row = database_->getCardById(cardId);
    if (!row)
        return nullptr;
    return cardFromRow(*row);
}

std::int64_t CardLoaderService::getCardCount() {
    return database_->getCardCount();
}

// Checks the rules independently, so one card can add several problems, and an empty result means
// that none were found. Rows that do not decode are missing from getAllCards() and appear in its
// log lines, not in this list.
std::vector<std::string> CardLoaderService::validateCards() {
    Log::line(kLog, "Validating cards...");
    std::vector<std::string> problems;
    for (const auto& card : getAllCards()) {
        if (card->name.empty())
            problems.push_back(card->id + ": Missing name");
        // A castle is placed at set-up, never paid for: its cost is no Flow price and has no ceiling, but no
        // card costs less than nothing.
        const bool castle = card->stats && card->stats->isCastle;
        // A cost of 6 is a problem for an ordinary card but not for a castle, and -1 is one for
        // both; 0 and 5 pass.
        if (card->cost < 0 || (!castle && card->cost > 5))
            problems.push_back(card->id + ": Invalid cost " + std::to_string(card->cost));
        if (card->type == "unit" && !card->stats)
            problems.push_back(card->id + ": Unit missing stats");
        // A token is put on the board by the match or an effect, never played: it may do nothing itself.
        if (card->effects.empty() && !card->isToken())
            problems.push_back(card->id + ": No effects defined");
        if (card->isMajorArcana.value_or(false) && !card->specialCondition)
            problems.push_back(card->id + ": Major Arcana missing special condition");
    }
    if (problems.empty()) {
        Log::line(kLog, "✓ All cards valid");
    } else {
        Log::line(kLog, "✗ Found " + std::to_string(problems.size()) + " validation errors");
        for (const std::string& problem : problems)
            Log::line(kLog, "  - " + problem);
    }
    return problems;
}

// Counts the decodable cards in one pass. Indexing a map with a new key starts that count at zero,
// so the first card of a type gives 1.
CardStatistics CardLoaderService::getCardStatistics() {
    CardStatistics statistics;
    for (const auto& card : getAllCards()) {
        ++statistics.totalCards;
        ++statistics.byType[card->type];
        ++statistics.byKarma[card->karma];
        ++statistics.byRarity[card->rarity];
        ++statistics.byCost[card->cost];
    }
    return statistics;
}

}  // namespace quorvane

/*
 * Brings the local store to a usable state at start-up and logs its progress. One call to
 * initialize() runs the private steps in a fixed order, and they all work on the same
 * DatabaseHelper, which the card loader also receives. An exception from any step ends the
 * sequence, so the later steps do not run. On a read-only store neither the player step nor the
 * card step writes anything.
 */
#include "content/database_initializer.h"

#include <algorithm>

#include <QSqlDatabase>
#include <nlohmann/json.hpp>

#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kDatabaseInitializer = "DatabaseInitializer";

void say(const std::string& message) {
    Log::line(kDatabaseInitializer, message);
}

}  // namespace

// Only a reference is kept, so a store passed in must outlive this object.
DatabaseInitializer::DatabaseInitializer() : DatabaseInitializer(DatabaseHelper::instance()) {}

DatabaseInitializer::DatabaseInitializer(DatabaseHelper& database) : database_(database) {}

// The order matters: the default player is written before the statistics are printed, so they
// count it, while the cards are imported afterwards, so the printed card count is the one from
// before the import.
void DatabaseInitializer::initialize() {
    try {
        say("Starting database initialization...");
        // Must come first, because a store without a folder of its own takes it from the factory,
        // and asking for that folder throws until the factory is set up.
        DatabaseHelper::initializeDatabaseFactory();
        // Asked before the open, since opening creates a missing file. The answer concerns the
        // primary file even when this run ends up on a fallback file.
        say(database_.databaseExists() ? "Database already exists" : "Creating new database...");
        database_.database();
        say("Database initialized successfully");
        verifyTables();
        // A damaged part is noted for the player's notice; the rest of the start-up goes on.
        database_.checkParts();
        ensureLocalPlayer();
        printStatistics();
        loadCardsIfNeeded();
        say("Initialization complete!");
    } catch (const std::exception& error) {
        say("ERROR: Failed to initialize database");
        say(std::string("Error: ") + error.what());
        // The bare rethrow keeps the original exception type, so the caller can still tell a
        // DatabaseError from other failures.
        throw;
    }
}

// Reports only: a missing table gives a warning and start-up carries on.
void DatabaseInitializer::verifyTables() {
    std::vector<std::string> tables = database_.listTables();
    std::string names;
    for (const std::string& table : tables)
        names += (names.empty() ? "" : ", ") + table;
    say("Found " + std::to_string(tables.size()) + " tables: " + names);
    for (const char* expected : {"local_player", "local_decks", "local_card_definitions", "story_progress",
                                 "local_match_history", "card_collection"}) {
        if (std::find(tables.begin(), tables.end(), expected) == tables.end())
            say(std::string("WARNING: Missing table: ") + expected);
    }
}

void DatabaseInitializer::ensureLocalPlayer() {
    if (auto player = database_.getLocalPlayer()) {
        // The row is a mutable JSON object, so a missing column reads as null here instead of
        // failing; a name that is not text is logged as its JSON form.
        const Json& name = (*player)["player_name"];
        say("Local player exists: " + (name.is_string() ? name.get<std::string>() : name.dump()));
        return;
    }
    // Checked after the lookup, so a player already in a read-only store is still reported.
    // Without this return the write below would throw and end the start-up.
    if (database_.isReadOnly()) {
        say("Store is read-only: no default player written");
        return;
    }
    say("Creating default local player...");
    // Stored as JSON text through dump(), because a row value can be a number, text or null but
    // not a nested object.
    Json preferences = {
        {"theme", "dark"}, {"sound_enabled", true}, {"music_enabled", true}, {"animations_enabled", true}};
    database_.upsertLocalPlayer(Json{{"player_id", "local_player_001"},
                                     {"player_name", "Player"},
                                     {"created_at", localIsoTimestamp()},
                                     {"story_chapter_completed", 0},
                                     {"total_story_wins", 0},
                                     {"practice_wins", 0},
                                     {"practice_losses", 0},
                                     {"preferences", preferences.dump()}});
    say("Default player created");
}

// The figures are gathered in one call before any line is printed, so a failure there leaves no
// half-printed block.
void DatabaseInitializer::printStatistics() {
    DatabaseStats stats = database_.getDatabaseStats();
    const std::string separator = "====================================";
    say(separator);
    say("Database Statistics:");
    say("  Name: " + stats.databaseName);
    say("  Version: " + std::to_string(stats.databaseVersion));
    say("  Size: " + stats.databaseSizeMb + " MB");
    say("  Players: " + std::to_string(stats.playerCount));
    say("  Decks: " + std::to_string(stats.deckCount));
    say("  Cards: " + std::to_string(stats.cardCount));
    say("  Matches: " + std::to_string(stats.matchCount));
    say("  Story Chapters: " + std::to_string(stats.storyChapterCount));
    say(separator);
}

void DatabaseInitializer::loadCardsIfNeeded() {
    if (database_.isReadOnly()) {
        say("Store is read-only: packaged cards are not imported");
        return;
    }
    CardLoaderService loader(database_);
    // The count only picks the log message; the loader runs in both cases, so newly packaged cards
    // reach a store that already has some.
    std::int64_t count = loader.getCardCount();
    if (count != 0)
        say("Found " + std::to_string(count) + " cards in database, checking for new cards...");
    else
        say("No cards found, loading all cards...");
    int loaded = loader.loadAllCards();
    // With nothing new, validation and card statistics are skipped as well.
    if (loaded == 0) {
        say("All cards up to date");
        return;
    }
    say("Loaded " + std::to_string(loaded) + " new cards");
    // Problems are counted in the log but do not stop the start-up or undo the import.
    std::vector<std::string> problems = loader.validateCards();
    if (!problems.empty())
        say("WARNING: Card validation found " + std::to_string(problems.size()) + " errors");
    CardStatistics statistics = loader.getCardStatistics();
    say("Card Statistics:");
    say("  Total: " + std::to_string(statistics.totalCards));
    say("  By Type: " + printedMap(statistics.byType));
    say("  By Karma: " + printedMap(statistics.byKarma));
    say("  By Rarity: " + printedMap(statistics.byRarity));
}

}  // namespace quorvane

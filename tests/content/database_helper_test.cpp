#include "content/database_helper.h"

#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "database_fixture.h"

namespace quorvane {
namespace {

using testing::StoreFixture;

class DatabaseHelperTest : public StoreFixture {
protected:
    std::vector<std::string> columnsOf(DatabaseHelper& store, const std::string& table) {
        QSqlQuery query(store.database());
        EXPECT_TRUE(query.exec(QString::fromStdString("PRAGMA table_info(" + table + ")")));
        std::vector<std::string> columns;
        while (query.next())
            columns.push_back(query.value(1).toString().toStdString());
        return columns;
    }

    // Builds a store at `version` with the first `version` migration scripts, as an older client left it.
    void buildStoreAtVersion(int version) {
        std::filesystem::create_directories(databasesFolder_);
        std::string script;
        for (int number = 1; number <= version; ++number)
            script += readFile(assetsRoot_ / DatabaseHelper::migrationAssets()[std::size_t(number - 1)]) + "\n";
        script += "PRAGMA user_version = " + std::to_string(version) + ";\n";
        runScript(primaryFile(), script);
    }
};

TEST_F(DatabaseHelperTest, FreshStoreRunsEveryMigrationAndHasTheWholeSchema) {
    DatabaseHelper store(databasesFolder_);
    store.database();

    EXPECT_EQ(store.openedFile(), primaryFile());
    EXPECT_EQ(scalar(store, "PRAGMA user_version"), 5);
    EXPECT_EQ(scalar(store, "PRAGMA foreign_keys"), 1);
    auto tables = store.listTables();
    for (const char* table : {"card_collection", "local_card_definitions", "local_decks", "local_match_history",
                              "local_player", "story_achievements", "story_progress", "story_state"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
    EXPECT_TRUE(std::is_sorted(tables.begin(), tables.end()));
    EXPECT_EQ(columnsOf(store, "local_decks"),
              (std::vector<std::string>{"deck_id", "deck_name", "king_card_id", "castle_card_id", "deck_contents",
                                        "socket_slots", "total_cards", "is_valid", "created_at", "updated_at",
                                        "relic_card_ids"}));
    auto story = store.query("story_state");
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0]["state_id"], 1);
    EXPECT_EQ(story[0]["state_data"], "{}");

    EXPECT_TRUE(logged("[DatabaseHelper] Creating database (version 5)"));
    EXPECT_EQ(linesStartingWith("[DatabaseHelper] Running migration").size(), 5u);
    EXPECT_TRUE(logged("[DatabaseHelper] Running migration 3: assets/migrations/003_story_state.sql"));
    EXPECT_TRUE(logged("[DatabaseHelper] Database version: 5"));
}

TEST_F(DatabaseHelperTest, UpgradeFromVersionTwoKeepsTheStoredRows) {
    std::filesystem::create_directories(databasesFolder_);
    runScript(primaryFile(), readFile(std::filesystem::path(QUORVANE_TEST_DATA_DIR) / "store/version2_store.sql"));

    DatabaseHelper store(databasesFolder_);
    store.database();

    EXPECT_TRUE(logged("[DatabaseHelper] Upgrading database from v2 to v5"));
    auto migrations = linesStartingWith("[DatabaseHelper] Running migration");
    ASSERT_EQ(migrations.size(), 3u);
    EXPECT_TRUE(migrations[0].starts_with("[DatabaseHelper] Running migration 3: "));
    EXPECT_EQ(scalar(store, "PRAGMA user_version"), 5);

    auto deck = store.loadDeckById(7);
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->deckName, "Veteran");
    EXPECT_EQ(deck->castleCardId, "castle_stone");
    EXPECT_FALSE(deck->relicCardIds);
    EXPECT_EQ(deck->socketSlots, std::vector<std::string>{"socket_a"});
    EXPECT_EQ(deck->cardCounts.at("old_knight"), 60);
    EXPECT_TRUE(deck->isValid);
    EXPECT_EQ(deck->createdAt, "2024-01-03T09:00:00.000000");
    EXPECT_EQ(store.getCardById("old_knight").value()["card_name"], "Old Knight");
    EXPECT_EQ(store.getLocalPlayer().value()["player_name"], "Ada");
    EXPECT_EQ(store.query("story_state").size(), 1u);

    // New decks continue after the old ids.
    EXPECT_GT(store.saveDeck({{"old_knight", 1}}, std::nullopt, "New", "hero", std::nullopt, {}), 7);
}

TEST_F(DatabaseHelperTest, EveryOlderVersionUpgradesToTheFreshSchema) {
    std::vector<std::string> freshColumns;
    {
        DatabaseHelper fresh(root_ / "fresh");
        freshColumns = columnsOf(fresh, "local_decks");
    }
    for (int version = 1; version < DatabaseHelper::kSchemaVersion; ++version) {
        std::filesystem::remove_all(databasesFolder_);
        buildStoreAtVersion(version);
        DatabaseHelper store(databasesFolder_);
        store.database();
        EXPECT_EQ(scalar(store, "PRAGMA user_version"), 5) << "from v" << version;
        EXPECT_EQ(columnsOf(store, "local_decks"), freshColumns) << "from v" << version;
        EXPECT_EQ(store.query("story_state").size(), 1u) << "from v" << version;
    }
}

TEST_F(DatabaseHelperTest, FailedMigrationRollsBackAndTheNextUseTriesAgain) {
    std::filesystem::create_directories(databasesFolder_);
    runScript(primaryFile(), readFile(std::filesystem::path(QUORVANE_TEST_DATA_DIR) / "store/version2_store.sql"));
    const std::string goodMigration4 = readFile(assetsRoot_ / DatabaseHelper::migrationAssets()[3]);
    writeAsset(DatabaseHelper::migrationAssets()[3],
               "CREATE TABLE half_done (x INTEGER);\nDROP TABLE local_decks;\nTHIS IS NOT SQL;\n");

    DatabaseHelper store(databasesFolder_);
    EXPECT_THROW(store.database(), DatabaseError);
    EXPECT_EQ(linesStartingWith("[DatabaseHelper] ERROR: Migration 4 failed: ").size(), 1u);

    // Migration 3 was kept; everything migration 4 did was undone.
    auto row = firstRow(primaryFile(),
                        "SELECT (SELECT COUNT(*) FROM local_decks), (SELECT COUNT(*) FROM "
                        "sqlite_master WHERE name = 'half_done'), (SELECT COUNT(*) FROM story_state)");
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].toInt(), 1);
    EXPECT_EQ(row[1].toInt(), 0);
    EXPECT_EQ(row[2].toInt(), 1);
    EXPECT_EQ(firstRow(primaryFile(), "PRAGMA user_version").at(0).toInt(), 3);

    writeAsset(DatabaseHelper::migrationAssets()[3], goodMigration4);
    lines_.clear();
    store.database();
    EXPECT_TRUE(logged("[DatabaseHelper] Upgrading database from v3 to v5"));
    EXPECT_EQ(store.loadDeck("Veteran").value().deckId, 7);
}

// A file that is no store, or a store missing a table, is unreadable: the player's notice names where it
// lies, and the file is left byte for byte as it was. A store that reads fine has no notice.
TEST_F(DatabaseHelperTest, AnUnreadableStoreIsNamedForThePlayerAndLeftUntouched) {
    std::filesystem::create_directories(databasesFolder_);
    const std::string notAStore(8192, 'x');
    std::ofstream(primaryFile(), std::ios::binary) << notAStore;
    {
        DatabaseHelper store(databasesFolder_);
        EXPECT_THROW(store.getAllDecks(), DatabaseError);
        EXPECT_THROW(store.saveDeck({{"a", 60}}, std::nullopt, "Lost", "hero", std::nullopt, {}), DatabaseError);
        const std::optional<std::string> notice = store.storeNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find("could not be read"), std::string::npos) << *notice;
        EXPECT_NE(notice->find(databasesFolder_.string()), std::string::npos) << *notice;
    }
    EXPECT_EQ(readFile(primaryFile()), notAStore);

    std::filesystem::remove(primaryFile());
    DatabaseHelper store(databasesFolder_);
    store.saveDeck({{"a", 60}}, std::nullopt, "Kept", "hero", std::nullopt, {});
    EXPECT_EQ(store.storeNotice(), std::nullopt);
    QSqlQuery(store.database()).exec(QStringLiteral("DROP TABLE local_decks"));
    try {
        store.getAllDecks();
        ADD_FAILURE() << "read a dropped table";
    } catch (const DatabaseError& error) {
        store.noteFailure(error, StorePart::decks);
    }
    EXPECT_TRUE(store.storeNotice());
}

TEST_F(DatabaseHelperTest, OutsideValuesAreBoundAndNamesMustBeTheStoresOwn) {
    DatabaseHelper store(databasesFolder_);
    const std::string hostile = "x'); DROP TABLE local_decks; --";
    store.saveDeck({{hostile, 60}}, hostile, hostile, hostile, hostile, {hostile});
    auto deck = store.loadDeck(hostile);
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->kingCardId, hostile);
    EXPECT_EQ(deck->cardCounts.at(hostile), 60);
    EXPECT_TRUE(store.getCardById(hostile) == std::nullopt);
    EXPECT_EQ(store.deleteDeck(hostile), 1);

    EXPECT_THROW(store.insert("local_decks; DROP TABLE local_player", Json{{"deck_name", "a"}}), DatabaseError);
    EXPECT_THROW(store.insert("sqlite_master", Json{{"name", "a"}}), DatabaseError);
    EXPECT_THROW(store.insert("local_player", Json{{"player_id) VALUES ('a'); --", "a"}}), DatabaseError);
    EXPECT_THROW(store.query("local_player; DELETE FROM local_decks"), DatabaseError);
    EXPECT_EQ(store.listTables().size(), 9u);  // the eight tables and SQLite's sequence table
}

TEST_F(DatabaseHelperTest, LocalPlayerIsInsertedOnceThenUpdated) {
    DatabaseHelper store(databasesFolder_);
    EXPECT_FALSE(store.getLocalPlayer());
    store.upsertLocalPlayer(Json{{"player_id", "p1"}, {"player_name", "Player"}, {"practice_wins", 0}});
    store.upsertLocalPlayer(Json{{"player_id", "p1"}, {"practice_wins", 4}});
    auto player = store.getLocalPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ((*player)["player_name"], "Player");
    EXPECT_EQ((*player)["practice_wins"], 4);
    EXPECT_EQ(store.query("local_player").size(), 1u);
    EXPECT_EQ(store.update(Json{{"practice_losses", 2}}, "nobody"), 0);
}

TEST_F(DatabaseHelperTest, StatisticsCountRowsAndDescribeThePrimaryFile) {
    DatabaseHelper store(databasesFolder_);
    EXPECT_FALSE(store.databaseExists());
    EXPECT_EQ(store.getDatabaseSize(), 0);
    store.saveDeck({{"a", 60}}, std::nullopt, "One", "hero", std::nullopt, {});
    store.insert(
        "local_card_definitions",
        Json{{"card_id", "c"}, {"card_name", "C"}, {"card_type", "unit"}, {"card_data", "{}"}, {"is_available", 0}});
    auto stats = store.getDatabaseStats();
    EXPECT_TRUE(store.databaseExists());
    EXPECT_EQ(stats.databaseName, "quorvane.db");
    EXPECT_EQ(stats.databaseVersion, 5);
    EXPECT_EQ(stats.databaseSizeBytes, std::int64_t(std::filesystem::file_size(primaryFile())));
    EXPECT_EQ(stats.deckCount, 1);
    EXPECT_EQ(stats.cardCount, 1);  // available or not
    EXPECT_EQ(store.getCardCount(), 0);
    EXPECT_EQ(stats.playerCount, 0);
    EXPECT_EQ(stats.matchCount, 0);
    EXPECT_EQ(stats.storyChapterCount, 0);
    char expectedMb[32];
    std::snprintf(expectedMb, sizeof expectedMb, "%.2f", double(stats.databaseSizeBytes) / 1048576.0);
    EXPECT_EQ(stats.databaseSizeMb, expectedMb);
}

TEST_F(DatabaseHelperTest, ProcessWideStoreLivesUnderTheLocalAppDataFolder) {
    EXPECT_THROW(DatabaseHelper::instance().database(), DatabaseError);  // factory not set up yet
    DatabaseHelper::initializeDatabaseFactory();
    DatabaseHelper::initializeDatabaseFactory();
    EXPECT_EQ(linesStartingWith("[DatabaseHelper] Database directory: ").size(), 1u);
    EXPECT_EQ(DatabaseHelper::factoryDatabasesFolder(), databasesFolder_);
    EXPECT_FALSE(std::filesystem::exists(databasesFolder_));
    DatabaseHelper::instance().database();
    EXPECT_TRUE(logged("[DatabaseHelper] Created database directory: " + databasesFolder_.string()));
    EXPECT_EQ(DatabaseHelper::instance().openedFile(), primaryFile());
}

TEST(DatabaseTimestamp, IsLocalIsoTimeWithMicroseconds) {
    std::string stamp = localIsoTimestamp();
    ASSERT_EQ(stamp.size(), 26u) << stamp;
    EXPECT_EQ(stamp[10], 'T');
    EXPECT_EQ(stamp[19], '.');
    EXPECT_EQ(stamp.find_first_not_of("0123456789", 20), std::string::npos);
}

}  // namespace
}  // namespace quorvane

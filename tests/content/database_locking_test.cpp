#include <QCoreApplication>

#include "content/database_file_lock.h"
#include "database_fixture.h"

namespace quorvane {
namespace {

class DatabaseLockingTest : public testing::StoreFixture {
protected:
    std::filesystem::path ownFallbackFile() const {
        return databasesFolder_ / ("quorvane_" + std::to_string(QCoreApplication::applicationPid()) + ".db");
    }
};

// flock locks belong to an open file, so a lock taken here stands for another running copy of the client.
TEST_F(DatabaseLockingTest, StoreHeldByAnotherCopyMakesThisRunUseItsOwnFallbackFile) {
    std::filesystem::create_directories(databasesFolder_);
    {
        DatabaseHelper first(databasesFolder_);
        first.saveDeck({{"a", 60}}, std::nullopt, "Kept", "hero", std::nullopt, {});
    }
    std::optional<DatabaseFileLock> otherCopy;
    ASSERT_EQ(DatabaseFileLock::tryAcquire(primaryFile(), otherCopy), DatabaseFileLock::Outcome::acquired);

    DatabaseHelper store(databasesFolder_);
    store.saveDeck({{"b", 60}}, std::nullopt, "Fallback deck", "hero", std::nullopt, {});
    EXPECT_TRUE(store.usesFallback());
    EXPECT_EQ(store.openedFile(), ownFallbackFile());
    EXPECT_TRUE(logged("[DatabaseHelper] Primary database locked, using fallback: " + ownFallbackFile().string()));
    EXPECT_EQ(store.fallbackNotice(), std::string(DatabaseHelper::kFallbackNotice));
    EXPECT_FALSE(store.loadDeck("Kept"));  // the primary file was not touched
    // Existence, size and statistics still describe the primary file.
    EXPECT_TRUE(store.databaseExists());
    EXPECT_EQ(store.getDatabaseSize(), std::int64_t(std::filesystem::file_size(primaryFile())));
    EXPECT_EQ(store.getDatabaseStats().databaseSizeBytes, store.getDatabaseSize());

    // While this run still works on its fallback file, a copy that gets the primary file leaves it alone.
    otherCopy.reset();
    {
        DatabaseHelper later(databasesFolder_);
        EXPECT_FALSE(later.usesFallback());
        EXPECT_EQ(later.fallbackNotice(), std::nullopt);
        EXPECT_TRUE(later.loadDeck("Kept"));
    }
    EXPECT_TRUE(std::filesystem::exists(ownFallbackFile()));
    EXPECT_TRUE(store.loadDeck("Fallback deck"));
}

TEST_F(DatabaseLockingTest, TwoHelpersOfOneProcessShareThePrimaryFile) {
    DatabaseHelper first(databasesFolder_);
    first.saveDeck({{"a", 60}}, std::nullopt, "Shared", "hero", std::nullopt, {});
    DatabaseHelper second(databasesFolder_);
    EXPECT_TRUE(second.loadDeck("Shared"));
    EXPECT_FALSE(second.usesFallback());
}

TEST_F(DatabaseLockingTest, OpeningThePrimaryFileRemovesOnlyUnusedFallbackFiles) {
    std::filesystem::create_directories(databasesFolder_);
    auto write = [&](const char* name) { std::ofstream(databasesFolder_ / name) << "x"; };
    write("quorvane_111.db");          // left by a run that has ended
    write("quorvane_222.db");          // a running copy still works on it
    write("quorvane_111.db-journal");  // not a store file
    write("quorvane.db.bak");
    // The player's own files that merely look like fallback files.
    write("quorvane_backup.db");
    write("quorvane_.db");
    write("quorvane_12a.db");
    write("quorvane_-5.db");
    std::filesystem::create_directories(databasesFolder_ / "quorvane_333.db");  // a folder, not a file
    std::optional<DatabaseFileLock> runningCopy;
    ASSERT_EQ(DatabaseFileLock::tryAcquire(databasesFolder_ / "quorvane_222.db", runningCopy),
              DatabaseFileLock::Outcome::acquired);

    DatabaseHelper store(databasesFolder_);
    store.database();

    EXPECT_FALSE(std::filesystem::exists(databasesFolder_ / "quorvane_111.db"));
    EXPECT_TRUE(logged("[DatabaseHelper] Cleaned up fallback database: quorvane_111.db"));
    EXPECT_TRUE(std::filesystem::exists(databasesFolder_ / "quorvane_222.db"));
    EXPECT_TRUE(std::filesystem::exists(databasesFolder_ / "quorvane_111.db-journal"));
    EXPECT_TRUE(std::filesystem::exists(databasesFolder_ / "quorvane.db.bak"));
    EXPECT_TRUE(std::filesystem::exists(databasesFolder_ / "quorvane_333.db"));
    for (const char* name : {"quorvane_backup.db", "quorvane_.db", "quorvane_12a.db", "quorvane_-5.db"})
        EXPECT_TRUE(std::filesystem::exists(databasesFolder_ / name)) << name;
    EXPECT_EQ(linesStartingWith("[DatabaseHelper] Cleaned up").size(), 1u);
}

TEST_F(DatabaseLockingTest, PrimaryFileThatCannotBeOpenedAlsoFallsBack) {
    std::filesystem::create_directories(primaryFile());  // a folder where the store should be
    DatabaseHelper store(databasesFolder_);
    EXPECT_EQ(store.saveDeck({{"a", 1}}, std::nullopt, "Deck", "hero", std::nullopt, {}), 1);
    EXPECT_TRUE(store.usesFallback());
    EXPECT_EQ(store.openedFile(), ownFallbackFile());
}

TEST_F(DatabaseLockingTest, OtherOpenErrorsReachTheCallerAndNothingIsHeld) {
    std::filesystem::create_directories(databasesFolder_);
    std::ofstream(primaryFile()) << std::string(4096, 'z');  // not an SQLite file
    DatabaseHelper store(databasesFolder_);
    EXPECT_THROW(store.database(), DatabaseError);
    EXPECT_FALSE(store.usesFallback());
    std::filesystem::remove(primaryFile());
    store.database();  // the next use tries again
    EXPECT_EQ(store.openedFile(), primaryFile());
}

}  // namespace
}  // namespace quorvane

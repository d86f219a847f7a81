// What the player is told about saved data that could not be read: which part, where the file lies, what
// can no longer be saved and what still works; and a store written by a newer client, opened read-only.
#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "database_fixture.h"

namespace quorvane {
namespace {

using testing::damageTable;
using testing::StoreFixture;

class StoreNoticeTest : public StoreFixture {
protected:
    // A store that a run of the client left behind: a deck saved, story progress saved, then closed.
    void leaveStore() {
        DatabaseHelper store(databasesFolder_);
        store.saveDeck({{"a", 60}}, std::nullopt, "Kept", "hero", std::nullopt, {});
        QSqlQuery(store.database()).exec(QStringLiteral("UPDATE story_state SET state_data = '{\"flags\": []}'"));
    }

    static bool says(const std::optional<std::string>& notice, const std::string& words) {
        return notice && notice->find(words) != std::string::npos;
    }
};

// Each part that cannot be read is named, with the file it lies in and what still works; the part that
// works takes its writes. Found at start-up, before any screen reads the part.
TEST_F(StoreNoticeTest, ADamagedPartIsNamedWithWhatStillWorks) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        std::string named;
        std::string consequence;
        std::string stillWorks;
        bool decksSaved;  // a deck save works afterwards
        bool storySaved;  // a story save works afterwards
    };
    const std::vector<Case> cases{
        {"a damaged deck page", [](const auto& file) { damageTable(file, "local_decks"); }, "your saved decks",
         "Decks cannot be loaded or saved", "Story progress can still be saved.", false, true},
        {"no card table", [](const auto& file) { runScript(file, "DROP TABLE local_card_definitions;"); },
         "the stored cards", "Cards cannot be loaded", "Decks and story progress can still be saved.", true, true},
        {"a story row that is no JSON",
         [](const auto& file) { runScript(file, "UPDATE story_state SET state_data = '{not json';"); },
         "your story progress", "Story progress made now will not be saved over it.", "Decks can still be saved.", true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(databasesFolder_);
        leaveStore();
        c.damage(primaryFile());
        DatabaseHelper store(databasesFolder_);
        EXPECT_EQ(store.storeNotice(), std::nullopt) << "nothing read yet";
        try {
            DatabaseInitializer(store).initialize();
        } catch (const std::exception&) {
            // The start-up goes on without its check, as the client's does.
        }
        const std::optional<std::string> notice = store.storeNotice();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(says(notice, "Part of your saved data could not be read: " + c.named + ".")) << *notice;
        EXPECT_TRUE(says(notice, "left untouched in " + primaryFile().string())) << *notice;
        EXPECT_TRUE(says(notice, c.consequence)) << *notice;
        EXPECT_TRUE(says(notice, c.stillWorks)) << *notice;
        EXPECT_FALSE(says(notice, "Decks and story progress cannot be saved")) << *notice;

        bool deckSaved = true;
        try {
            store.saveDeck({{"b", 60}}, std::nullopt, "New", "hero", std::nullopt, {});
        } catch (const std::exception&) {
            deckSaved = false;
        }
        EXPECT_EQ(deckSaved, c.decksSaved);
        if (c.storySaved) {
            QSqlQuery write(store.database());
            EXPECT_TRUE(write.exec(QStringLiteral("UPDATE story_state SET state_data = '{}' WHERE state_id = 1")));
        }
    }
}

// A store written by a newer client (schema version 99) is opened read-only with a notice, read as it is,
// and never written: not at start-up (no cards imported, no player row), not by a deck save or deletion.
TEST_F(StoreNoticeTest, AStoreOfANewerClientIsOpenedReadOnlyAndNeverWritten) {
    leaveStore();
    runScript(primaryFile(), "DELETE FROM local_player;\nPRAGMA user_version = 99;\n");
    const std::string before = readFile(primaryFile());

    DatabaseHelper store(databasesFolder_);
    DatabaseInitializer(store).initialize();
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_TRUE(logged("[DatabaseHelper] Database version 99 is newer than this client's (5): opened read-only"));
    const std::optional<std::string> notice = store.storeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(says(notice, "written by a newer version of Quorvane")) << *notice;
    EXPECT_TRUE(says(notice, "read-only")) << *notice;
    EXPECT_TRUE(says(notice, primaryFile().string())) << *notice;
    EXPECT_TRUE(says(notice, "nothing made now is saved")) << *notice;

    // It reads as it is.
    ASSERT_TRUE(store.loadDeck("Kept"));
    EXPECT_FALSE(store.getLocalPlayer());
    // Nothing writes.
    EXPECT_THROW(store.saveDeck({{"b", 60}}, std::nullopt, "New", "hero", std::nullopt, {}), DatabaseError);
    EXPECT_THROW(store.deleteDeck("Kept"), DatabaseError);
    EXPECT_THROW(store.insert("story_achievements", Json{{"achievement_id", "x"}, {"is_unlocked", 1}}), DatabaseError);
    EXPECT_FALSE(QSqlQuery(store.database()).exec(QStringLiteral("UPDATE story_state SET state_data = '{}'")));
    EXPECT_TRUE(store.loadDeck("Kept"));
    EXPECT_FALSE(store.isDamaged(StorePart::decks));
    store.database().close();
    EXPECT_EQ(readFile(primaryFile()), before);
    EXPECT_EQ(firstRow(primaryFile(), "PRAGMA user_version").at(0).toInt(), 99);
}

}  // namespace
}  // namespace quorvane

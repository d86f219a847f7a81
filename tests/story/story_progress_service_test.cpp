/*
 * Checks how story progress gets from memory into the database: what a fresh service loads, when a
 * delayed save is written, and which cases must leave the store alone. The service is created on
 * first use, so a test can change the stored rows before anything is loaded, and dropping it makes
 * the next call load again as a new run would. Saves are counted through their log lines, and the
 * virtual clock decides when a waiting save falls due.
 */
#include "story/story_progress_service.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "content/database_fixture.h"
#include "content/database_helper.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::runTask;

// Time moves only when a test advances it, so save timings can be checked to the millisecond.
class StoryProgressServiceTest : public testing::StoreFixture {
protected:
    // The virtual clock is installed before the store is opened, so that no real time gets in. The
    // service is left out here on purpose: it loads its state once, and many tests must alter the
    // table first.
    void SetUp() override {
        StoreFixture::SetUp();
        previousClock_ = Clock::setInstance(clock_);
        store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
        store_->database();
    }

    // The service holds a reference to the store and has to go first. The clock is put back before
    // the base fixture finishes, so later tests do not inherit virtual time.
    void TearDown() override {
        service_.reset();
        store_.reset();
        Clock::setInstance(previousClock_);
        StoreFixture::TearDown();
    }

    // After service_.reset() the next call builds a new service on the same open store, which has
    // to load its state from there.
    StoryProgressService& service() {
        if (!service_)
            service_ = std::make_unique<StoryProgressService>(*store_);
        return *service_;
    }

    // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
    // failure recorded.
    void exec(const std::string& statement) {
        QSqlQuery query(store_->database());
        ASSERT_TRUE(query.exec(QString::fromStdString(statement))) << statement;
    }

    // A missing row is returned as a null DbRow, so a test can tell it apart from a row with null
    // columns.
    DbRow stateRow() {
        auto rows = store_->query("story_state", {"state_id = 1", {}, {}, std::nullopt});
        return rows.empty() ? DbRow() : rows.front();
    }

    DbRow achievement(const std::string& id) {
        auto rows = store_->query("story_achievements", {"achievement_id = ?", {Json(id)}, {}, std::nullopt});
        return rows.empty() ? DbRow() : rows.front();
    }

    // The rows are sorted by id, so expected lists must be in alphabetical order too.
    std::vector<std::string> unlockedAchievements() {
        std::vector<std::string> ids;
        for (const auto& row :
             store_->query("story_achievements", {"is_unlocked = 1", {}, "achievement_id", std::nullopt}))
            ids.push_back(row["achievement_id"].get<std::string>());
        return ids;
    }

    void seedAchievements() {
        for (const char* id : {"first_victory", "tutorial_complete", "fool_defeated"})
            store_->insert("story_achievements",
                           Json{{"achievement_id", id}, {"is_unlocked", 0}, {"unlocked_at", nullptr}});
    }

    std::size_t saves() const { return linesStartingWith("[StoryProgress] State saved").size(); }

    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>(1767225600000000LL, false);
    std::shared_ptr<Clock> previousClock_;
    std::unique_ptr<DatabaseHelper> store_;
    // Declared after store_, so that it is also destroyed before the store it refers to.
    std::unique_ptr<StoryProgressService> service_;
};

TEST_F(StoryProgressServiceTest, WithoutAStoredRowTheInitialStateIsUsedAndWrittenAtOnce) {
    exec("DELETE FROM story_state");
    StoryState state = runTask(service().getState());
    EXPECT_EQ(state, StoryState::initial());
    // The three tracked episodes are the ones StoryState::initial() unlocks.
    EXPECT_TRUE(logged("[StoryProgress] Initialized with state: 3 episodes tracked"));

    DbRow row = stateRow();
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(StoryState::fromJson(Json::parse(row["state_data"].get<std::string>())), StoryState::initial());
    EXPECT_TRUE(row["current_episode_id"].is_null());
    EXPECT_EQ(row["total_episodes_completed"], 0);
    // The clock has not moved since the load, so an equal time, together with the row being there
    // at all, shows that this first write skips the save delay.
    EXPECT_EQ(row["updated_at"], formatStoryDateTime(clock_->nowMicros()));
    EXPECT_EQ(saves(), 1u);
}

TEST_F(StoryProgressServiceTest, AnEmptyStoredStateGivesTheInitialStateAndWritesNothingUntilAChange) {
    EXPECT_EQ(runTask(service().getState()), StoryState::initial());
    runTask(service().initialize());  // idempotent
    EXPECT_EQ(linesStartingWith("[StoryProgress] Initialized").size(), 1u);
    // The fixture's row holds an empty object and no time. Reading it yields the initial state,
    // but that alone must not count as a change.
    EXPECT_EQ(stateRow()["state_data"], "{}");
    EXPECT_TRUE(stateRow()["updated_at"].is_null());

    // Two changes 1 s apart are written once, with the later state, 2 s after the later change.
    runTask(service().updateState(StoryState::initial().withFlag("first")));
    clock_->advance(1000);
    runTask(service().updateState(StoryState::initial().withFlag("second")));
    // The changes come at 0 ms and 1000 ms, and the second restarts the delay, so the save is due
    // at 3000 ms. This step stops at 2999 ms with nothing written, and the last millisecond below
    // triggers the write.
    clock_->advance(1999);
    EXPECT_EQ(stateRow()["state_data"], "{}");
    EXPECT_TRUE(service().isSavePending());
    clock_->advance(1);
    StoryState saved = StoryState::fromJson(Json::parse(stateRow()["state_data"].get<std::string>()));
    // updateState replaces the whole state. The second one was built from the initial state again,
    // so the first flag is gone rather than merged.
    EXPECT_TRUE(saved.hasFlag("second"));
    EXPECT_FALSE(saved.hasFlag("first"));
    EXPECT_EQ(saves(), 1u);
    EXPECT_FALSE(service().isSavePending());
}

TEST_F(StoryProgressServiceTest, SavedRowsCarryThePositionAndTheCompletedCount) {
    runTask(service().startEpisode("ep_00_test"));
    clock_->advance(2000);
    EXPECT_EQ(stateRow()["current_episode_id"], "ep_00_test");
    EXPECT_EQ(stateRow()["total_episodes_completed"], 0);

    // A lost episode still counts as completed. Completion also clears the position, which is why
    // the episode id column goes back to null below.
    StoryState done = runTask(service().completeEpisode("ep_00_test", false));
    EXPECT_FALSE(done.currentPosition);
    EXPECT_EQ(runTask(service().getState()), done);
    clock_->advance(2000);
    EXPECT_TRUE(stateRow()["current_episode_id"].is_null());
    EXPECT_EQ(stateRow()["total_episodes_completed"], 1);

    // A new service (the next run) reads back what was saved.
    service_.reset();
    // Comparing the whole state, not just the columns, shows that nothing is lost on the way
    // through the stored JSON.
    EXPECT_EQ(runTask(service().getState()), done);
}

TEST_F(StoryProgressServiceTest, AChangeWaitingForItsSaveIsWrittenWhenTheClientCloses) {
    runTask(service().startEpisode("ep_00_test"));
    clock_->advance(500);  // the client closes well within the save delay
    EXPECT_EQ(saves(), 0u);
    service().savePendingNow();
    EXPECT_FALSE(service().isSavePending());
    EXPECT_EQ(stateRow()["current_episode_id"], "ep_00_test");
    clock_->advance(5000);
    EXPECT_EQ(saves(), 1u);  // the timer that was waiting writes nothing more
    service().savePendingNow();
    EXPECT_EQ(saves(), 1u);  // nothing pending, nothing written
}

// A completion is in the store by the time it is reported (when the completion screen shows), before its
// achievements: another connection reads it at once, with no time passed for the delayed save, as the next
// run would after a kill.
TEST_F(StoryProgressServiceTest, ACompletionIsWrittenBeforeItIsReported) {
    seedAchievements();
    runTask(service().startEpisode("ep_01_awakening"));
    const StoryState done = runTask(service().completeEpisode("ep_01_awakening", true));
    EXPECT_FALSE(service().isSavePending());
    DatabaseHelper nextRun(databasesFolder_);
    const auto rows = nextRun.query("story_state", {"state_id = 1", {}, {}, std::nullopt});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(StoryState::fromJson(Json::parse(rows.front()["state_data"].get<std::string>())), done);
    EXPECT_EQ(rows.front()["total_episodes_completed"], 1);
    EXPECT_EQ(saves(), 1u);
    // The state is written before the achievements it earns.
    const auto saved = std::find_if(lines_.begin(), lines_.end(),
                                    [](const std::string& line) { return line == "[StoryProgress] State saved"; });
    const auto unlocked = std::find_if(lines_.begin(), lines_.end(), [](const std::string& line) {
        return line.starts_with("[StoryProgress] Achievement unlocked: ");
    });
    // Without this check a missing unlock line would leave the iterator at the end, and the order
    // check below would pass for the wrong reason.
    ASSERT_NE(unlocked, lines_.end());
    EXPECT_LT(saved, unlocked);
    clock_->advance(5000);
    // The save started by startEpisode was still waiting when the episode was completed. The
    // completion's write takes its place, so the total stays at one after the delay has passed.
    EXPECT_EQ(saves(), 1u);
}

TEST_F(StoryProgressServiceTest, VictoriesUnlockTheAchievementsTheyEarn) {
    struct Case {
        std::string episodeId;
        bool victory;
        std::vector<std::string> unlocked;
    };
    // A victory earns first_victory in each winning case, and some episode ids add a second
    // achievement. ep_07_Fool does not earn fool_defeated while ep_07_fool_returns does. The
    // fourth case loses an episode already won in the first and must unlock nothing, so the result
    // of this play counts, not the remembered victory.
    const std::vector<Case> cases{
        {"ep_01_awakening", true, {"first_victory", "tutorial_complete"}},
        {"ep_07_fool_returns", true, {"first_victory", "fool_defeated"}},
        {"ep_07_Fool", true, {"first_victory"}},
        {"ep_01_awakening", false, {}},
        {"ep_00_test", true, {"first_victory"}},
    };
    for (const auto& c : cases) {
        // The service and its progress carry over from case to case, so the rows are reset here to
        // show only what the current case unlocks.
        exec("DELETE FROM story_achievements");
        seedAchievements();
        lines_.clear();
        runTask(service().completeEpisode(c.episodeId, c.victory));
        // The query returns ids in alphabetical order, so a sorted copy of the expected list is
        // compared.
        EXPECT_EQ(unlockedAchievements(), [&] {
            auto sorted = c.unlocked;
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        }()) << c.episodeId;
        EXPECT_EQ(linesStartingWith("[StoryProgress] Achievement unlocked: ").size(), c.unlocked.size()) << c.episodeId;
    }
}

TEST_F(StoryProgressServiceTest, AnUnlockKeepsItsFirstTimeAndWorksWithoutASeededRow) {
    // The schema leaves the achievement rows to the first unlock.
    exec("DELETE FROM story_achievements");
    // No row exists at this point, so the unlock has to create one rather than only update it.
    runTask(service().unlockAchievement("first_victory"));
    const Json firstTime = achievement("first_victory")["unlocked_at"];
    EXPECT_EQ(achievement("first_victory")["is_unlocked"], 1);
    EXPECT_EQ(firstTime, formatStoryDateTime(clock_->nowMicros()));

    clock_->advance(60000);
    runTask(service().unlockAchievement("first_victory"));
    EXPECT_EQ(achievement("first_victory")["unlocked_at"], firstTime);
    // The second unlock is logged again although the stored time stays the same. The log line
    // therefore does not mean that the achievement is new.
    EXPECT_EQ(linesStartingWith("[StoryProgress] Achievement unlocked: first_victory").size(), 2u);
}

TEST_F(StoryProgressServiceTest, AStoredStateThatCannotBeReadIsNeverOverwritten) {
    // This is valid JSON of the wrong shape, since flags must be a list. The text parses, but the
    // state cannot be read from it.
    exec("UPDATE story_state SET state_data = '{\"flags\": 5}' WHERE state_id = 1");
    EXPECT_EQ(runTask(service().getState()), StoryState::initial());
    EXPECT_EQ(linesStartingWith("[StoryProgress] Error loading state: ").size(), 1u);
    // A failed load still ends initialization. Play goes on in memory from the initial state, and
    // only saving is held back, because a save would replace the stored progress.
    EXPECT_TRUE(service().isInitialized());

    runTask(service().startEpisode("ep_00_test"));
    clock_->advance(5000);
    EXPECT_EQ(stateRow()["state_data"], "{\"flags\": 5}");
    EXPECT_EQ(saves(), 0u);
}

// The player is told that the stored progress could not be read, where it lies and that it is kept as it
// is; a store whose state table is gone is not written either. Progress that reads fine names nothing.
TEST_F(StoryProgressServiceTest, UnreadableProgressIsNamedForThePlayerAndLeftAsItIs) {
    // The fixture's empty object reads without error, so there is no notice to give.
    runTask(service().getState());
    EXPECT_EQ(service().unreadableNotice(), std::nullopt);
    service_.reset();

    exec("UPDATE story_state SET state_data = '{\"flags\": 5}' WHERE state_id = 1");
    runTask(service().getState());
    const std::optional<std::string> notice = service().unreadableNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("could not be read"), std::string::npos) << *notice;
    EXPECT_NE(notice->find(store_->openedFile().string()), std::string::npos) << *notice;
    EXPECT_NE(notice->find("untouched"), std::string::npos) << *notice;
    service_.reset();

    // The table is gone before the new service loads, so the load itself fails. No save is then
    // attempted, and so no save error is logged. Dropping the table after a good load gives a
    // different result, as AFailedSaveIsReportedAndLeftPending shows.
    exec("DROP TABLE story_state");
    runTask(service().startEpisode("ep_00_test"));
    clock_->advance(5000);
    EXPECT_EQ(saves(), 0u);
    EXPECT_TRUE(linesStartingWith("[StoryProgress] Error saving state: ").empty());
    ASSERT_TRUE(service().unreadableNotice());
    EXPECT_NE(service().unreadableNotice()->find(databasesFolder_.string()), std::string::npos);
}

// A store written by a newer client is read-only: progress is played through (a completion is reported,
// its achievements are not recorded), nothing is written, and the player is told why.
TEST_F(StoryProgressServiceTest, AStoreOfANewerClientIsNeverWritten) {
    seedAchievements();
    // The store is closed before the script raises its version and opened again afterwards, so
    // that the helper meets the new version on opening. No service exists yet that could still
    // refer to the old store. The achievements are seeded earlier, while writing is still
    // possible.
    store_.reset();
    runScript(databasesFolder_ / "quorvane.db", "PRAGMA user_version = 99;");
    store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
    runTask(service().startEpisode("ep_01_awakening"));
    const StoryState done = runTask(service().completeEpisode("ep_01_awakening", true));
    // The completion lives in memory only; the stored row checked below still holds the empty
    // object.
    EXPECT_EQ(done.getEpisodeProgress("ep_01_awakening").status, EpisodeStatus::completed);
    clock_->advance(5000);
    service().savePendingNow();
    EXPECT_EQ(saves(), 0u);
    EXPECT_EQ(stateRow()["state_data"], "{}");
    EXPECT_TRUE(unlockedAchievements().empty());
    const std::optional<std::string> notice = service().unreadableNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("newer version"), std::string::npos) << *notice;
}

TEST_F(StoryProgressServiceTest, AFailedSaveIsReportedAndLeftPending) {
    // The state has to load while the table still exists. Otherwise the service would treat the
    // progress as unreadable and never try to save, and no error would be reported.
    runTask(service().getState());
    exec("DROP TABLE story_state");
    runTask(service().startEpisode("ep_00_test"));
    clock_->advance(2000);
    EXPECT_EQ(linesStartingWith("[StoryProgress] Error saving state: ").size(), 1u);
    // Pending stays true after the failure, so the change is still known to be unsaved, even
    // though no timer is running for it.
    EXPECT_TRUE(service().isSavePending());
    // Nothing is retried until the next change.
    clock_->advance(10000);
    EXPECT_EQ(linesStartingWith("[StoryProgress] Error saving state: ").size(), 1u);
}

}  // namespace
}  // namespace quorvane

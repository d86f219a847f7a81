/*
 * Checks the story state as a value: starting, completing or flagging returns a new state and
 * leaves the earlier one unchanged. Times come from a virtual clock that moves only when advanced,
 * so stored times can be compared exactly. The later tests cover the JSON form, which forgives
 * some gaps but not wrong types, and the date texts used inside it.
 */
#include "story/story_state.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/virtual_time.h"

namespace quorvane {
namespace {

class StoryStateTest : public ::testing::Test {
protected:
    testing::VirtualTime time_;
    // Matches the times that the state takes from the clock, because nothing passes between two
    // calls unless a test advances it.
    StoryDateTime now() { return time_.clock().nowMicros(); }
};

TEST_F(StoryStateTest, OnlyTheThreeOpeningEpisodesAreUnlocked) {
    StoryState state = StoryState::initial();
    std::vector<std::string> ids;
    for (const auto& [id, progress] : state.episodeProgress) {
        ids.push_back(id);
        EXPECT_EQ(progress.status, EpisodeStatus::unlocked);
        EXPECT_EQ(progress.playCount, 0);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"ep_00_test", "ep_01_awakening", "ep_demo_tutorial"}));
    // An unknown episode is reported as locked instead of failing, so callers need not check for
    // it first.
    EXPECT_EQ(state.getEpisodeProgress("ep_02").status, EpisodeStatus::locked);
    EXPECT_FALSE(state.episodeProgress.contains("ep_02"));  // asking adds nothing
    EXPECT_FALSE(state.currentPosition);
}

TEST_F(StoryStateTest, StartingCountsPlaysKeepsTheFirstStartAndResetsFiredBattleBeats) {
    const StoryDateTime firstStart = now();
    StoryState state = StoryState::initial().startEpisode("ep_01_awakening").withTriggeredBattleBeat("b1");
    time_.clock().advance(5000);
    // The second start comes 5 s later: the play count goes from 1 to 2 and the position returns
    // to the first scene and beat, but startedAt keeps the first time. Fired battle beats are
    // cleared so that they can fire again in the replay.
    StoryState again = state.startEpisode("ep_01_awakening");

    const EpisodeProgress progress = again.getEpisodeProgress("ep_01_awakening");
    EXPECT_EQ(progress.status, EpisodeStatus::inProgress);
    EXPECT_EQ(progress.playCount, 2);
    EXPECT_EQ(progress.startedAt, firstStart);
    EXPECT_EQ(again.currentPosition, (StoryPosition{"ep_01_awakening", 0, 0, false}));
    EXPECT_TRUE(again.triggeredBattleBeats.empty());
    // The earlier value is untouched.
    EXPECT_TRUE(state.triggeredBattleBeats.contains("b1"));
}

TEST_F(StoryStateTest, CompletingRemembersAnyVictoryAndReplayingKeepsTheCompletion) {
    StoryState won = StoryState::initial().startEpisode("ep").completeEpisode("ep", true);
    const StoryDateTime completedAt = now();
    time_.clock().advance(1000);
    // The replay is lost one second after the victory. The victory flag stays, while completedAt
    // moves on to the later completion.
    StoryState lost = won.startEpisode("ep").completeEpisode("ep", false);
    EXPECT_TRUE(lost.getEpisodeProgress("ep").victoryAchieved);
    EXPECT_EQ(lost.getEpisodeProgress("ep").status, EpisodeStatus::completed);
    EXPECT_EQ(lost.getEpisodeProgress("ep").completedAt, now());
    EXPECT_EQ(lost.lastPlayedAt, now());
    EXPECT_FALSE(lost.currentPosition);

    // A replay left half-way does not take back the earlier completion (nor what it unlocked).
    StoryState replaying = won.startEpisode("ep");
    // Starting a completed episode does not set it to inProgress, unlike a first start. The
    // completed count would otherwise fall from 1 to 0 while the player replays.
    EXPECT_EQ(replaying.getEpisodeProgress("ep").status, EpisodeStatus::completed);
    EXPECT_EQ(replaying.getEpisodeProgress("ep").completedAt, completedAt);
    EXPECT_EQ(replaying.getEpisodeProgress("ep").playCount, 2);
    EXPECT_TRUE(replaying.getEpisodeProgress("ep").victoryAchieved);
    EXPECT_EQ(replaying.completedEpisodeCount(), 1);

    // Completing without a start is allowed and creates the record, with no plays and no start
    // time. It joins the three opening episodes, which makes four records.
    StoryState fresh = StoryState::initial().completeEpisode("never_started", false);
    const EpisodeProgress record = fresh.getEpisodeProgress("never_started");
    EXPECT_EQ(record.status, EpisodeStatus::completed);
    EXPECT_EQ(record.playCount, 0);
    EXPECT_FALSE(record.startedAt);
    // Completing unlocks nothing else.
    EXPECT_EQ(fresh.episodeProgress.size(), 4u);
}

TEST_F(StoryStateTest, JsonFormRoundTripsAndReadsLeniently) {
    StoryState state =
        StoryState::initial().startEpisode("ep_00_test").withFlag("met_eris").withTriggeredBattleBeat("b");
    // The clock is advanced in milliseconds, so the microseconds have to be added by hand.
    state.lastPlayedAt += 456;  // microseconds survive the text form
    Json written = state.toJson();
    EXPECT_EQ(StoryState::fromJson(written), state);
    EXPECT_EQ(written["episodeProgress"]["ep_00_test"]["status"], "inProgress");
    EXPECT_TRUE(written["episodeProgress"]["ep_01_awakening"]["startedAt"].is_null());
    // Only the length is compared, since the text is in local time and its digits depend on the
    // machine's time zone.
    EXPECT_EQ(written["lastPlayedAt"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000456").size());

    // The map key and the inner episodeId are kept apart even when they differ. The unknown status
    // "finished" reads as locked, the repeated flag "a" is kept once, and a missing lastPlayedAt
    // takes the current time.
    Json stored = Json::parse(R"({
        "episodeProgress": {"key_id": {"episodeId": "inner_id", "status": "finished"}},
        "flags": ["a", "b", "a"]})");
    StoryState read = StoryState::fromJson(stored);
    EXPECT_EQ(read.getEpisodeProgress("key_id").status, EpisodeStatus::locked);
    EXPECT_EQ(read.getEpisodeProgress("key_id").episodeId, "inner_id");
    EXPECT_EQ(read.flags.size(), 2u);
    EXPECT_EQ(read.lastPlayedAt, now());
    EXPECT_FALSE(read.currentPosition);

    // Leniency ends here: a progress record needs its own episodeId although the map key names
    // one, and a wrong type, an unreadable date or a fractional play count fails too.
    for (const char* bad : {R"({"episodeProgress": {"e": {"status": "completed"}}})", R"({"flags": "a"})",
                            R"({"lastPlayedAt": "yesterday"})", R"({"currentPosition": {"sceneIndex": 1}})",
                            R"({"episodeProgress": {"e": {"episodeId": "e", "playCount": 1.5}}})"})
        EXPECT_THROW(StoryState::fromJson(Json::parse(bad)), JsonFormatError) << bad;
}

TEST_F(StoryStateTest, DateTimeTextsAreLocalIsoWithOptionalMicroseconds) {
    const StoryDateTime moment = parseStoryDateTime("2025-03-01T18:04:05.123");
    EXPECT_EQ(formatStoryDateTime(moment), "2025-03-01T18:04:05.123");
    // The last three digits appear only when there are microseconds beyond the whole millisecond:
    // .123 stays short, and 456 more gives .123456.
    EXPECT_EQ(formatStoryDateTime(moment + 456), "2025-03-01T18:04:05.123456");
    EXPECT_EQ(parseStoryDateTime("2025-03-01T18:04:05.123456"), moment + 456);
    // A space may replace the T, and digits after the sixth are cut off, not rounded: .1234567
    // gives 123456 microseconds, where rounding would give 123457.
    EXPECT_EQ(parseStoryDateTime("2025-03-01 18:04:05.1234567"), moment + 456);
    EXPECT_EQ(parseStoryDateTime("2025-03-01T18:04:05"), moment - 123000);

    // Zoned texts name an absolute moment.
    EXPECT_EQ(parseStoryDateTime("1970-01-01T00:00:01Z"), 1000000);
    // 02:00:01 at two hours ahead is 00:00:01 UTC, one second or 1000000 microseconds after the
    // epoch. The next line reaches the same moment from the day before, with an offset written
    // without a colon.
    EXPECT_EQ(parseStoryDateTime("1970-01-01T02:00:01+02:00"), 1000000);
    EXPECT_EQ(parseStoryDateTime("1969-12-31T23:00:01-0100"), 1000000);

    // Month 13 and hour 25 are refused rather than carried over into the next year or day, and a
    // zone given by name is not accepted.
    for (const char* bad : {"", "2025-13-01T00:00:00", "2025-03-01T25:00:00", "today", "2025-03-01T18:04:05 CET"})
        EXPECT_THROW(parseStoryDateTime(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace quorvane

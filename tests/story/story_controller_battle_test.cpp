/*
 * Drives a StoryController through battle scenes and checks which scripted beats play, in what
 * order, and how the match result carries the episode on. The scripts are inline JSON: startBattle
 * plays one up to its match, fire feeds in a game event and runs the event loop, and takeBeats
 * returns what the callbacks recorded since the last take. Playback stops at the battle scene
 * until onBattleComplete reports a result, and game events are held back until markBattleUiReady
 * is called.
 */
#include "story/story_controller.h"

#include <gtest/gtest.h>

#include "story_controller_fixture.h"

namespace quorvane {
namespace {

using Trace = std::vector<std::string>;

// A one-beat script line that shows in the trace without waiting.
std::string enter(const std::string& name) {
    // The script gives no expression or position, so the line for "won" reads "character won
    // neutral center shown".
    return R"({"type": "characterEnter", "character": ")" + name + R"("})";
}

class StoryBattleBeatsTest : public testing::StoryControllerFixture {
protected:
    // Plays an episode whose first scene is a battle with the given battle beats (and post-battle beats),
    // up to its match, and marks the battle screen ready.
    void startBattle(const std::string& battleBeats, const std::string& postBattle = "null",
                     const std::string& laterScenes = "") {
        // Both extra texts are pasted in raw. The default "null" gives a scene without post-battle
        // beats, and laterScenes has to begin with a comma because it follows the first scene
        // inside the array.
        play(R"([{"id": "fight", "type": "battle", "battleConfig": {"opponent": "the_fool"}, "battleBeats": )" +
             battleBeats + R"(, "postBattleBeats": )" + postBattle + "}" + laterScenes + "]");
        // With no pre-battle beats to play, the scene reports itself complete straight away.
        // Taking the trace here also empties it, so a test sees only what its own events cause.
        ASSERT_EQ(takeTrace(), Trace{"scene complete fight"});
        controller_->markBattleUiReady();
        settle();
    }

    void fire(const StoryGameEvent& event) {
        controller_->onGameEvent(event);
        settle();
    }

    // The trace without the scene-complete reports that end every battle beat sequence.
    Trace takeBeats() {
        // A test that cares whether the scene reports completion has to use takeTrace, since that
        // line is lost here.
        Trace beats;
        for (auto& line : takeTrace())
            if (line != "scene complete fight")
                beats.push_back(std::move(line));
        return beats;
    }

    static StoryGameEvent death(Player owner, const std::string& cardId) {
        return StoryGameEvent::unitDeath(owner, cardId, std::nullopt, std::nullopt);
    }
};

// The script lists "turn" before "castle" while the events arrive the other way round, so the
// expected castle-then-turn order can only come from the order of arrival.
TEST_F(StoryBattleBeatsTest, EventsBeforeTheBattleScreenIsReadyAreReplayedInArrivalOrder) {
    play(R"([{"id": "fight", "type": "battle", "battleBeats": [
        {"id": "turn", "oneShot": false, "pausesGameFlow": false, "trigger": {"type": "turnStart"}, "beats": [)" +
         enter("turn") + R"(]},
        {"id": "castle", "pausesGameFlow": false, "trigger": {"type": "setupCastle"}, "beats": [)" +
         enter("castle") + R"(]}]}])");
    // Throws away the scene's completion report, so that the empty trace checked below speaks for
    // the two events alone.
    takeTrace();
    fire(StoryGameEvent::setupCastle(Player::player1));
    fire(StoryGameEvent::turnStart(1, Player::player1));
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(log_.contains("[StoryController] Game event buffered (UI not ready): setupCastle"));

    controller_->markBattleUiReady();
    settle();
    EXPECT_TRUE(log_.contains("[StoryController] Battle UI marked ready \u2014 flushing 2 buffered events"));
    EXPECT_EQ(takeBeats(), (Trace{"character castle neutral center shown", "character turn neutral center shown"}));

    // Ready lasts until playback stops; then events wait again.
    controller_->markBattleUiReady();
    controller_->stopPlayback();
    // Stopping can itself write to the trace, so it is emptied before the next event.
    takeTrace();
    // The "turn" beat has oneShot set to false, so having played once is not what keeps it silent
    // here.
    fire(StoryGameEvent::turnStart(2, Player::player1));
    EXPECT_TRUE(takeTrace().empty());
}

// One death event triggers twice, first as firstBlood and then as unitDeath. The script lists
// "blood" second, so its lead does not come from script order, and a unit of player2 satisfies the
// "opponent" filter.
TEST_F(StoryBattleBeatsTest, TheFirstDeathFiresFirstBloodBeforeItsOwnBeats) {
    startBattle(R"([
        {"id": "death", "oneShot": false, "pausesGameFlow": false, "trigger": {"type": "unitDeath"}, "beats": [)" +
                enter("death") + R"(]},
        {"id": "blood", "pausesGameFlow": false, "trigger": {"type": "firstBlood", "player": "opponent"}, "beats": [)" +
                enter("blood") + R"(]}])");
    fire(death(Player::player2, "imp"));
    EXPECT_EQ(takeBeats(), (Trace{"character blood neutral center shown", "character death neutral center shown"}));
    // First blood is spent after one death, while oneShot false lets the "death" beat play again.
    fire(death(Player::player2, "imp"));
    EXPECT_EQ(takeBeats(), Trace{"character death neutral center shown"});
    // Even a repeatable beat is recorded as triggered, so this record alone does not tell whether
    // a beat may fire again.
    EXPECT_TRUE(controller_->storyState().triggeredBattleBeats.contains("death"));
}

// The script lists priority 1 before priority 5, yet "high" plays first. Neither beat names
// oneShot, and the second turnStart finds both spent, so firing once is the default.
TEST_F(StoryBattleBeatsTest, HigherPriorityPlaysFirstAndOneShotBeatsFireOnce) {
    startBattle(R"([
        {"id": "low", "priority": 1, "pausesGameFlow": false, "trigger": {"type": "turnStart"}, "beats": [)" +
                enter("low") + R"(]},
        {"id": "high", "priority": 5, "pausesGameFlow": false, "trigger": {"type": "turnStart"}, "beats": [)" +
                enter("high") + R"(]},
        {"id": "empty", "trigger": {"type": "turnStart"}},
        {"id": "hp", "pausesGameFlow": false, "trigger": {"type": "unitHpBelow", "threshold": 5}, "beats": [)" +
                enter("hp") + R"(]}])");
    fire(StoryGameEvent::turnStart(1, Player::player1));
    EXPECT_EQ(takeBeats(), (Trace{"character high neutral center shown", "character low neutral center shown"}));
    fire(StoryGameEvent::turnStart(2, Player::player1));
    EXPECT_TRUE(takeBeats().empty());

    // The threshold is exclusive: with a limit of 5, a value of 5 does nothing and does not use up
    // the beat either. The first event with 4 then plays it, and the second finds it spent.
    StoryGameEvent hp;
    hp.type = TriggerType::unitHpBelow;
    hp.value = 5;
    fire(hp);
    EXPECT_TRUE(takeBeats().empty());
    hp.value = 4;
    fire(hp);
    fire(hp);
    EXPECT_EQ(takeBeats(), Trace{"character hp neutral center shown"});
    EXPECT_FALSE(controller_->isBattleBeatSequenceActive());  // a beat without lines never paused anything
}

// The script leaves out pausesGameFlow, and the default is to pause: "pause" is reported before
// the first line appears and "resume" once the last one has been answered.
TEST_F(StoryBattleBeatsTest, AGamePausingSequenceHoldsTheMatchAndLocksInputForItsFirstMoments) {
    startBattle(R"([{"id": "talk", "trigger": {"type": "setupChampion"}, "beats": [
        {"speaker": "eris", "text": "Place your champion."}]}])");
    fire(StoryGameEvent::setupChampion(Player::player1));
    EXPECT_EQ(takeBeats(), (Trace{"pause", "character eris neutral center shown"}));
    EXPECT_TRUE(controller_->isBattleBeatSequenceActive());
    EXPECT_TRUE(controller_->isStoryInputLocked());
    // The controller lets go of its completer when the sequence ends, so the test keeps its own
    // hold to see that it was completed first.
    auto completer = controller_->battleBeatSequenceCompleter();
    ASSERT_TRUE(completer);

    advanceDialogue();
    EXPECT_EQ(takeBeats(), Trace{"resume"});
    EXPECT_FALSE(controller_->isBattleBeatSequenceActive());
    EXPECT_TRUE(completer->isCompleted());
    EXPECT_FALSE(controller_->battleBeatSequenceCompleter());
    // The lock lasts 1500 ms from the event, however soon the beats end.
    EXPECT_TRUE(controller_->isStoryInputLocked());
    // The clock has not moved since the event, so 1499 ms leaves the lock on and one more reaches
    // exactly 1500.
    clock_->advance(1499);
    EXPECT_TRUE(controller_->isStoryInputLocked());
    clock_->advance(1);
    EXPECT_FALSE(controller_->isStoryInputLocked());
}

// The delay counts from the event: 799 ms after it nothing has played, and the 800th brings up the
// beat.
TEST_F(StoryBattleBeatsTest, ADelayedSequenceStartsItsBeatsLater) {
    startBattle(
        R"([{"id": "late", "delayMs": 800, "pausesGameFlow": false, "trigger": {"type": "turnStart"}, "beats": [)" +
        enter("late") + "]}]");
    fire(StoryGameEvent::turnStart(1, Player::player1));
    advance(799);
    EXPECT_TRUE(takeBeats().empty());
    advance(1);
    EXPECT_EQ(takeBeats(), Trace{"character late neutral center shown"});
}

// The event for "urgent" arrives while "first" is waiting on its line. Its forceAdvance ends that
// line without an answer from the reader, but does not cut the sequence short: the rest of "first"
// still plays before "urgent" starts.
TEST_F(StoryBattleBeatsTest, ABeatFiredDuringASequencePlaysAfterItAndBothSequencesEnd) {
    startBattle(R"([
        {"id": "first", "trigger": {"type": "turnStart"}, "beats": [
            {"id": "line", "speaker": "eris", "text": "Listen."}, )" +
                enter("first_rest") + R"(]},
        {"id": "urgent", "forceAdvance": true, "pausesGameFlow": false, "trigger": {"type": "unitDeath"}, "beats": [)" +
                enter("urgent") + R"(]}])");
    fire(StoryGameEvent::turnStart(1, Player::player1));
    // Kept so the end of the test can check that the first sequence's own completer is completed,
    // although another sequence followed it.
    auto firstCompleter = controller_->battleBeatSequenceCompleter();
    EXPECT_EQ(currentBeatId(), "line");
    EXPECT_TRUE(controller_->isShowingDialogue());

    fire(death(Player::player2, "imp"));  // ends the line on screen at once
    EXPECT_FALSE(controller_->isShowingDialogue());
    // The game stays paused through "urgent" as well, although that beat asks for no pause; a
    // single "resume" follows both sequences.
    EXPECT_EQ(takeBeats(),
              (Trace{"pause", "character eris neutral center shown", "character first_rest neutral center shown",
                     "character urgent neutral center shown", "resume"}));
    EXPECT_TRUE(firstCompleter->isCompleted());
    EXPECT_FALSE(controller_->isBattleBeatSequenceActive());
    EXPECT_FALSE(controller_->isPlaying());
}

// Only the beats of the matching result play. The following scene then runs as usual, and being
// the last one it ends the episode with the victory won earlier.
TEST_F(StoryBattleBeatsTest, AVictoryPlaysItsBeatsAndMovesOnToTheNextScene) {
    startBattle("[]", R"({"victory": [)" + enter("won") + R"(], "defeat": [)" + enter("lost") + "]}",
                R"(, {"id": "after", "beats": [)" + enter("after") + "]}");
    controller_->onBattleComplete(true);
    settle();
    EXPECT_EQ(takeBeats(), (Trace{"character won neutral center shown", "character after neutral center shown",
                                  "episode complete ep victory"}));
    // Events of later scenes that are not battles are dropped.
    fire(StoryGameEvent::turnStart(1, Player::player1));
    // No event was fired during the battle, so a log line with this prefix could only come from
    // the turnStart above.
    EXPECT_TRUE(log_.startingWith("[StoryController] Game event: ").empty());
}

TEST_F(StoryBattleBeatsTest, TheLastBattleSceneEndsTheEpisodeWithTheMatchResult) {
    // Without defeat beats the episode ends at once; with them, after them; either way as a defeat.
    for (const std::string& postBattle :
         {std::string("null"), R"({"victory": [], "defeat": [)" + enter("lost") + "]}"}) {
        startBattle("[]", postBattle);
        controller_->onBattleComplete(false);
        settle();
        Trace trace = takeBeats();
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was recorded.
        ASSERT_FALSE(trace.empty()) << postBattle;
        EXPECT_EQ(trace.back(), "episode complete ep defeat") << postBattle;
        // The stored progress is checked next to the callback, since both have to carry the same
        // result.
        EXPECT_FALSE(controller_->storyState().getEpisodeProgress("ep").victoryAchieved);
    }
}

// The battle is not the last scene here, so its result has to survive the dialogue scene "after"
// until the episode reports it.
TEST_F(StoryBattleBeatsTest, ALostBattleEndsTheEpisodeInDefeatThoughLaterScenesPlay) {
    // With and without defeat beats, a defeat followed by a dialogue scene stays a defeat.
    for (const std::string& postBattle :
         {std::string("null"), R"({"victory": [], "defeat": [)" + enter("lost") + "]}"}) {
        // Each round gets a new controller, which has no callbacks until they are wired again;
        // without that the trace would stay empty.
        controller_ = std::make_unique<StoryController>();
        wireCallbacks();
        startBattle("[]", postBattle, R"(, {"id": "after", "beats": [)" + enter("after") + "]}");
        controller_->onBattleComplete(false);
        settle();
        Trace trace = takeBeats();
        // On a trace shorter than two lines, size() - 2 would wrap around to a huge index.
        ASSERT_GE(trace.size(), 2u) << postBattle;
        EXPECT_EQ(trace[trace.size() - 2], "character after neutral center shown") << postBattle;
        EXPECT_EQ(trace.back(), "episode complete ep defeat") << postBattle;
        EXPECT_FALSE(controller_->storyState().getEpisodeProgress("ep").victoryAchieved);
    }
}

// The episode is loaded but never started. Skipping passes over the beats of "talk" and the
// pre-battle beats of "fight" without playing them, yet it takes over the background "hall" that
// "talk" would have set.
TEST_F(StoryBattleBeatsTest, SkippingToTheBattleStandsAtItsSceneSoItsResultPlaysOn) {
    controller_->loadEpisode(episode(R"([{"id": "talk", "background": "hall", "beats": [)" + enter("talker") +
                                     R"(]}, {"id": "fight", "type": "battle", "battleConfig": {"opponent": "fool"},
        "preBattleBeats": [)" + enter("before") +
                                     R"(], "postBattleBeats": {"victory": [], "defeat": [)" + enter("lost") +
                                     R"(]}}, {"id": "after", "beats": [)" + enter("after") + "]}]"));
    trace_.clear();
    ASSERT_TRUE(controller_->skipToFirstBattle());
    ASSERT_TRUE(controller_->playbackState());
    EXPECT_EQ(controller_->playbackState()->currentScene().id, "fight");
    EXPECT_EQ(controller_->playbackState()->currentBackground, std::optional<std::string>("hall"));
    // Standing at a battle scene does not count as playing, just as when playback has run up to
    // one by itself.
    EXPECT_FALSE(controller_->isPlaying());
    controller_->markBattleUiReady();
    // The result alone sets the episode going: the defeat beats, the next scene and the end all
    // follow without a call to startPlayback.
    controller_->onBattleComplete(false);
    settle();
    EXPECT_EQ(takeTrace(), (Trace{"character lost neutral center shown", "character after neutral center shown",
                                  "episode complete ep defeat"}));

    // An episode without a battle scene has nothing to skip to.
    controller_->loadEpisode(episode(R"([{"id": "talk", "beats": []}])"));
    EXPECT_FALSE(controller_->skipToFirstBattle());
    // A failed skip leaves the controller at the first scene.
    EXPECT_EQ(controller_->playbackState()->sceneIndex, 0u);
}

// The sequence's end asks for no match: the scene's match has ended, and its result plays next.
TEST_F(StoryBattleBeatsTest, AMatchThatEndsDuringASequencePlaysItsPostBattleBeatsAfterTheSequence) {
    // Both rounds use the same controller and the same episode id, and "talk" fires once by
    // default. The second round therefore also shows that starting the episode afresh clears the
    // triggered mark.
    for (const bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "won" : "lost");
        startBattle(R"([{"id": "talk", "trigger": {"type": "turnStart"}, "beats": [
            {"id": "line", "text": "Hold on."}, )" +
                        enter("talk_rest") + "]}]",
                    R"({"victory": [)" + enter("won") + R"(], "defeat": [)" + enter("lost") + "]}");
        fire(StoryGameEvent::turnStart(1, Player::player1));
        // The result arrives while the sequence waits on its line, so it has to be held until the
        // sequence is over.
        controller_->onBattleComplete(victory);
        settle();
        EXPECT_EQ(currentBeatId(), "line");  // still the sequence's line
        advanceDialogue();
        // This uses takeTrace and not takeBeats on purpose: a "scene complete fight" line after
        // "resume" would ask the owner for another match, and has to fail the test.
        EXPECT_EQ(takeTrace(),
                  (Trace{"pause", "character talk_rest neutral center shown", "resume",
                         victory ? "character won neutral center shown" : "character lost neutral center shown",
                         victory ? "episode complete ep victory" : "episode complete ep defeat"}));
        EXPECT_TRUE(log_.contains("[StoryController] Battle scene - match ended, its result follows"));
        EXPECT_FALSE(controller_->isPlaying());
    }
}

// An early action ends the reading only when a waitForAction beat lies ahead. This scene has none,
// so reports made before the sequence, and during it, must leave the lines to the reader.
TEST_F(StoryBattleBeatsTest, AnActionReportedWithNoBeatAwaitingItSkipsNoReading) {
    startBattle(R"([{"id": "talk", "trigger": {"type": "turnStart"}, "beats": [{"id": "line", "text": "Hold on."}]}])",
                R"({"victory": [{"id": "won_line", "text": "Well fought."}]})");
    // The set-up reports its steps although no beat of this scene waits for them.
    controller_->onActionPerformed("placeChampion");
    fire(StoryGameEvent::turnStart(1, Player::player1));
    // This report comes while "line" is on screen, the moment at which a waitForAction beat
    // further on would have ended it.
    controller_->onActionPerformed("placeCastle");
    settle();
    EXPECT_EQ(currentBeatId(), "line");
    EXPECT_TRUE(controller_->isShowingDialogue());
    advanceDialogue();

    // The post-battle beats start a new run, and the two earlier reports must not carry over and
    // skip its line.
    controller_->onBattleComplete(true);
    settle();
    EXPECT_EQ(currentBeatId(), "won_line");
    EXPECT_TRUE(controller_->isShowingDialogue());
    EXPECT_TRUE(log_.startingWith("[StoryController] Fast-forwarding").empty());
}

}  // namespace
}  // namespace quorvane

/*
 * Checks how a StoryController walks through scripted beats: conditions and flags, dialogue,
 * choices, awaited actions, timed beats, scene changes, scripted actions and refused episodes. A
 * test plays inline JSON, which runs on until a beat has to wait, and then moves the virtual clock
 * or answers the beat to reach the next one. Taking the trace empties it, so an expected list
 * holds only the lines since the one before. Flags and episode progress are read from the
 * controller's story state.
 */
#include "story/story_controller.h"

#include <gtest/gtest.h>

#include "story_controller_fixture.h"

namespace quorvane {
namespace {

using SceneTrace = std::vector<std::string>;

class StoryControllerTest : public testing::StoryControllerFixture {};

// Flag "f" is never set, so "a" is skipped and the negated "b" plays. That sets "g", which lets
// "c" through. The condition of "d" lacks the "flag:" prefix and holds back nothing. The condition
// of "e" asks for the flag that "e" itself would set, and it is tested first, so the beat is
// skipped.
TEST_F(StoryControllerTest, ConditionsSteerOnFlagsAndABeatSetsItsFlagBeforeItPlays) {
    play(R"([{"id": "s", "beats": [
        {"type": "characterEnter", "character": "a", "condition": "flag:f"},
        {"type": "characterEnter", "character": "b", "condition": "!flag:f", "setFlag": "g"},
        {"type": "characterEnter", "character": "c", "condition": "flag:g"},
        {"type": "characterEnter", "character": "d", "condition": "f"},
        {"type": "characterEnter", "character": "e", "condition": "flag:h", "setFlag": "h"}
    ]}])");
    EXPECT_EQ(takeTrace(), (SceneTrace{"character b neutral center shown", "character c neutral center shown",
                                       "character d neutral center shown", "episode complete ep victory"}));
    EXPECT_TRUE(controller_->storyState().hasFlag("g"));
    EXPECT_FALSE(controller_->storyState().hasFlag("h"));  // a skipped beat sets nothing
    EXPECT_TRUE(playbackEnded_);
    EXPECT_FALSE(controller_->isPlaying());
    EXPECT_EQ(controller_->storyState().getEpisodeProgress("ep").status, EpisodeStatus::completed);
}

// The three beats differ in autoAdvanceMs: absent, 2000 and 0. Only the positive value starts a
// timer; 0 behaves like the absent one and waits for the reader.
TEST_F(StoryControllerTest, DialogueWaitsForTheReaderUnlessItAdvancesByItself) {
    play(R"([{"id": "s", "beats": [
        {"id": "wait", "speaker": "eris", "text": "Hello"},
        {"id": "auto", "type": "narrator", "text": "Time passes", "autoAdvanceMs": 2000},
        {"id": "zero", "speaker": "eris", "expression": "sad", "text": "Still here", "autoAdvanceMs": 0}
    ]}])");
    // A speaker who is not on stage enters at the centre with the neutral expression.
    EXPECT_EQ(takeTrace(), SceneTrace{"character eris neutral center shown"});
    EXPECT_TRUE(controller_->isShowingDialogue());
    advance(60000);
    EXPECT_EQ(currentBeatId(), "wait");

    advanceDialogue();
    EXPECT_EQ(currentBeatId(), "auto");
    EXPECT_TRUE(controller_->isShowingDialogue());
    // The 2000 ms count from the moment this beat began, not from the start of playback, which is
    // already a minute back.
    advance(1999);
    EXPECT_EQ(currentBeatId(), "auto");
    advance(1);
    EXPECT_EQ(currentBeatId(), "zero");
    // Eris is already on stage, but the new expression is reported to the views again. The
    // narrator beat in between wrote nothing.
    EXPECT_EQ(takeTrace(), SceneTrace{"character eris sad center shown"});
    advance(60000);
    EXPECT_EQ(currentBeatId(), "zero");
    advanceDialogue();
    advanceDialogue();  // a second answer is ignored
    EXPECT_EQ(takeTrace(), (SceneTrace{"episode complete ep victory"}));
    EXPECT_FALSE(controller_->isShowingDialogue());
}

TEST_F(StoryControllerTest, TheCompletedEpisodeReachesTheViewsOnTheChangeChannel) {
    play(R"([{"id": "s", "beats": [{"id": "last", "speaker": "eris", "text": "Bye"}]}])");
    takeTrace();
    // What a view reads when it hears a change after the completion callback.
    std::vector<std::string> heard;
    // Declared after heard, so it is destroyed first and takes the connection with it. Without it
    // as context, a change signalled during tear-down would call the lambda with a reference to a
    // vector that is gone.
    const QObject listener;
    QObject::connect(controller_.get(), &StoryController::changed, &listener, [this, &heard] {
        // The trace was emptied above and the next line written is the completion, so a trace with
        // content marks the changes signalled after it.
        if (!trace_.empty())
            heard.push_back(std::string(controller_->isShowingDialogue() ? "dialogue" : "no dialogue") + " " +
                            (controller_->storyState().getEpisodeProgress("ep").status == EpisodeStatus::completed
                                 ? "completed"
                                 : "open"));
    });
    advanceDialogue();
    EXPECT_EQ(takeTrace(), SceneTrace{"episode complete ep victory"});
    ASSERT_FALSE(heard.empty());
    // Only the last notification has to show the final state, since a view that redraws on each
    // change ends up with what it read then.
    EXPECT_EQ(heard.back(), "no dialogue completed");
}

// The options count from 0, so selectChoice(1) picks "No". Its flag is given under "flag" and the
// other one under "setFlag"; both keys are accepted.
TEST_F(StoryControllerTest, ChoicesSetTheChosenFlagAndAChoiceWithoutOptionsIsSkipped) {
    play(R"([{"id": "s", "beats": [
        {"type": "choice"},
        {"type": "choice", "choices": [{"text": "Yes", "setFlag": "yes"}, {"text": "No", "flag": "no"}]},
        {"type": "characterEnter", "character": "agreed", "condition": "flag:yes"},
        {"type": "characterEnter", "character": "refused", "condition": "flag:no"}
    ]}])");
    EXPECT_TRUE(log_.contains("[StoryController] Choice beat has no choices"));
    // This also holds while a choice is open, so it does not tell a choice from a dialogue line.
    EXPECT_TRUE(controller_->isShowingDialogue());
    controller_->advanceDialogue();  // not a dialogue: ignored
    controller_->selectChoice(1);
    settle();
    EXPECT_EQ(takeTrace(), (SceneTrace{"character refused neutral center shown", "episode complete ep victory"}));
    EXPECT_FALSE(controller_->storyState().hasFlag("yes"));
}

// The report arrives while "intro" is on screen. It ends that line, passes over "more" and the
// illustration, and answers the choice. Beats that need no reading, such as the character's
// entrance, still play, and the awaited action counts as done when its beat is reached.
TEST_F(StoryControllerTest, AnEarlyActionSkipsTheReadingUpToTheBeatThatWaitsForIt) {
    play(R"([{"id": "s", "beats": [
        {"id": "intro", "text": "Place your champion when you are ready."},
        {"id": "more", "text": "Skipped"},
        {"type": "illustration", "illustrationPath": "map.svg", "text": "Skipped too"},
        {"type": "choice", "choices": [{"text": "First", "setFlag": "first"}, {"text": "Second", "setFlag": "second"}]},
        {"type": "characterEnter", "character": "eris"},
        {"type": "waitForAction", "waitAction": "placeChampion"},
        {"id": "after", "text": "Well done."}
    ]}])");
    EXPECT_EQ(currentBeatId(), "intro");
    controller_->onActionPerformed("placeChampion");
    settle();
    EXPECT_TRUE(log_.contains("[StoryController] Force-advancing dialogue to reach waitForAction"));
    EXPECT_TRUE(log_.contains("[StoryController] Action already performed, skipping wait: placeChampion"));
    EXPECT_EQ(currentBeatId(), "after");  // reading waits again after the wait-for-action beat
    EXPECT_TRUE(controller_->isShowingDialogue());
    // A choice that is skipped over is answered with its first option, so later conditions still
    // find one of its flags set.
    EXPECT_TRUE(controller_->storyState().hasFlag("first"));
    EXPECT_EQ(takeTrace(), SceneTrace{"character eris neutral center shown"});  // no illustration was shown
}

// Two highlights are on when the wait begins. The wrong action leaves both the wait and the
// highlights in place; the right one ends the wait and turns them off before the next beat plays.
TEST_F(StoryControllerTest, AWaitForActionBeatEndsWhenTheActionIsReportedAndClearsTheHighlights) {
    play(R"([{"id": "s", "beats": [
        {"type": "tutorialHighlight", "target": "gameBoard", "filter": "base"},
        {"type": "tutorialHighlight", "target": "handArea"},
        {"type": "waitForAction", "waitAction": "placeCastle"},
        {"type": "characterEnter", "character": "eris"}
    ]}])");
    EXPECT_EQ(takeTrace(), (SceneTrace{"highlight gameBoard base on", "highlight handArea - on"}));
    EXPECT_TRUE(controller_->playbackState()->isWaitingForAction);
    EXPECT_EQ(controller_->playbackState()->waitingForActionType, "placeCastle");

    controller_->onActionPerformed("placeChampion");  // not the awaited one: kept for later
    settle();
    EXPECT_TRUE(controller_->playbackState()->isWaitingForAction);
    controller_->onActionPerformed("placeCastle");
    settle();
    // The highlights go off in the order they came on, and the "base" filter is not repeated, so
    // both lines show "-".
    EXPECT_EQ(takeTrace(), (SceneTrace{"highlight gameBoard - off", "highlight handArea - off",
                                       "character eris neutral center shown", "episode complete ep victory"}));
    EXPECT_FALSE(controller_->playbackState()->isWaitingForAction);
    EXPECT_TRUE(controller_->playbackState()->activeHighlights.empty());
}

// Scene "two" names no background, so "library" stays until its transition beat changes it, and
// the character from "one" is still on stage for "three" to send off.
TEST_F(StoryControllerTest, ScenesKeepTheBackgroundAndStageUntilTheyChangeThem) {
    controller_->loadEpisode(episode(R"([
        {"id": "one", "background": "library", "beats": [{"type": "characterEnter", "character": "eris", "position": "left"}]},
        {"id": "two", "beats": [{"type": "sceneTransition", "background": "void"}]},
        {"id": "three", "background": "starfield", "beats": [{"type": "characterExit", "character": "eris"}]}
    ])"));
    trace_.clear();
    // No beat here waits for a reader or a timer, so playback can be run straight to its end.
    testing::runTask(controller_->startPlayback());
    // The exit line reads "center" although the character entered at the left: the exit beat names
    // no position and gets the default.
    EXPECT_EQ(trace_, (SceneTrace{"background library", "character eris neutral left shown", "background void",
                                  "background starfield", "character eris neutral center hidden",
                                  "episode complete ep victory"}));
    EXPECT_EQ(controller_->playbackState()->currentBackground, "starfield");
    EXPECT_TRUE(controller_->playbackState()->visibleCharacters.empty());
}

// A battle scene plays its preBattleBeats and ignores its plain "beats", so "ignored" never
// appears. Playback then returns with the episode still open: there is no "episode complete" line,
// because the result of the match has yet to come.
TEST_F(StoryControllerTest, TheLastPreBattleBeatHandsTheBattleSceneToTheOwner) {
    play(R"([{"id": "fight", "type": "battle", "battleConfig": {"opponent": "the_fool"},
              "beats": [{"type": "characterEnter", "character": "ignored"}],
              "preBattleBeats": [{"type": "characterEnter", "character": "fool"}]}])");
    EXPECT_EQ(takeTrace(), (SceneTrace{"character fool neutral center shown", "scene complete fight"}));
    EXPECT_TRUE(playbackEnded_);
    EXPECT_FALSE(controller_->isPlaying());
    EXPECT_TRUE(log_.contains("[StoryController] Battle scene - waiting for battle result"));
}

// Stopping must not leave playback suspended on an unanswered choice. The first option is taken,
// so flag "a" is set although nobody chose it, and the coroutine returns without playing the next
// beat or completing the episode.
TEST_F(StoryControllerTest, StoppingReleasesAWaitingChoiceWithItsFirstOption) {
    play(R"([{"id": "s", "beats": [
        {"type": "choice", "choices": [{"text": "A", "setFlag": "a"}, {"text": "B", "setFlag": "b"}]},
        {"type": "characterEnter", "character": "never"}
    ]}])");
    controller_->stopPlayback();
    settle();
    EXPECT_TRUE(controller_->storyState().hasFlag("a"));
    // "resume" is reported even though nothing had paused the game in this script.
    EXPECT_EQ(takeTrace(), SceneTrace{"resume"});
    EXPECT_TRUE(playbackEnded_);
    EXPECT_FALSE(controller_->isPlaying());
    EXPECT_FALSE(controller_->isShowingDialogue());
}

// The camera beat gives no duration and lasts 1500 ms. "no_emote" has no emoteType and is skipped
// without taking time, so "comment" is current at exactly 1500 and, with its own 500 ms, gives way
// to "picture" at 2000.
TEST_F(StoryControllerTest, TimedBeatsPauseForTheirDurationsAndIllustrationsWaitForTheReader) {
    play(R"([{"id": "s", "beats": [
        {"id": "focus", "type": "cameraFocus", "focusTarget": "castle"},
        {"id": "no_emote", "type": "emoteBubble"},
        {"id": "comment", "type": "battleCommentary", "text": "Ouch", "displayDurationMs": 500},
        {"id": "picture", "type": "illustration", "illustrationPath": "map.svg", "illustrationCaption": "The map",
         "illustrationScale": 0.5, "speaker": "eris", "text": "Look", "autoAdvanceMs": 10},
        {"id": "end", "type": "emoteBubble", "emoteType": "happy"}
    ]}])");
    EXPECT_EQ(currentBeatId(), "focus");
    advance(1499);
    EXPECT_EQ(currentBeatId(), "focus");
    advance(1);
    EXPECT_EQ(currentBeatId(), "comment");
    advance(500);
    EXPECT_EQ(currentBeatId(), "picture");
    EXPECT_EQ(takeTrace(), (SceneTrace{"illustration map.svg The map center 0.5 fade shown",
                                       "character eris neutral center shown"}));
    advance(60000);  // an illustration never advances by itself
    EXPECT_EQ(currentBeatId(), "picture");
    advanceDialogue();
    // Hiding repeats only the path: the caption is gone and the scale is back to 1.0, although the
    // picture was shown at 0.5.
    EXPECT_EQ(takeTrace(), SceneTrace{"illustration map.svg - center 1.0 fade hidden"});
    // The last bubble names no duration, so it too lasts 1500 ms before the episode ends.
    advance(1500);
    EXPECT_EQ(takeTrace(), (SceneTrace{"episode complete ep victory"}));
}

class FailingActions : public StoryBeatActions {
public:
    QCoro::Task<void> executeFromBeat(const StoryBeat& beat) override {
        throw std::runtime_error("no unit named " + beat.actionParams->value("cardId", std::string()));
        // Never reached, but its presence makes this function a coroutine. The exception is
        // therefore stored in the returned task and comes out where the task is awaited, not from
        // the call itself.
        co_return;
    }
};

// The failed "spawnUnit" is logged and still reaches onGameAction with its parameters, and
// playback goes on. The action without a name and the effect without a type are passed over.
TEST_F(StoryControllerTest, ActionAndEffectBeatsReachTheGameEvenWhenTheScriptedActionFails) {
    controller_->setActionExecutor(std::make_unique<FailingActions>());
    play(R"([{"id": "s", "beats": [
        {"type": "action", "action": "spawnUnit", "actionParams": {"cardId": "ghost"}},
        {"type": "action"},
        {"type": "effect", "effectType": "shake", "effectParams": {"intensity": 2, "type": "quake"}},
        {"type": "effect"}
    ]}])");
    EXPECT_TRUE(log_.contains("[StoryController] Action execution error: no unit named ghost"));
    // An effect is sent as an action named "effect". The "type" inside effectParams wins over
    // effectType, so "shake" becomes "quake", and it stands before "intensity" although the script
    // lists it second.
    EXPECT_EQ(takeTrace(),
              (SceneTrace{R"(action spawnUnit {"cardId":"ghost"})", R"(action effect {"type":"quake","intensity":2})",
                          "episode complete ep victory"}));
}

// Both refusals only write to the log. Starting with nothing loaded returns at once, and loading
// an episode with an empty scene list leaves no playback state and the story state as it was at
// first.
TEST_F(StoryControllerTest, LoadingRefusesAnEpisodeWithoutScenesAndStartingWithoutOne) {
    testing::runTask(controller_->startPlayback());
    EXPECT_TRUE(log_.contains("[StoryController] No episode loaded"));
    controller_->loadEpisode(episode("[]"));
    EXPECT_TRUE(log_.contains("[StoryController] Episode has no scenes: ep"));
    EXPECT_FALSE(controller_->playbackState());
    EXPECT_EQ(controller_->storyState(), StoryState::initial());
}

}  // namespace
}  // namespace quorvane

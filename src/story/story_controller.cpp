/*
 * Plays a loaded episode beat by beat. loadEpisode queues the first scene, startPlayback runs
 * processBeats, and a beat's handler either returns at once or suspends on a completer. Calls such
 * as advanceDialogue, selectChoice and onActionPerformed complete it and so move the loop on. At
 * the end of a queue handleSceneComplete goes to the next scene, ends the episode or stops to wait
 * for a battle result. generation_ ties a running loop to its playback: loading or stopping raises
 * it, and a loop that finds it changed ends.
 */
#include "story/story_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kComponent = "StoryController";

void log(std::string_view message) {
    Log::line(kComponent, message);
}

// The first `count` characters of a UTF-8 text (whole code points).
std::string leadingCharacters(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        // Takes the lead byte, then the continuation bytes of the form 10xxxxxx that belong to it.
        // For the bytes C3 A9 21 and a count of 1, `at` goes to 1 and then to 2, so the cut does
        // not split the character.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

const char* flagText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

StoryController::StoryController(QObject* parent) : QObject(parent) {}

StoryController::~StoryController() = default;

void StoryController::notify() {
    Q_EMIT changed();
}

// Gives the beats to queue when a scene opens. A battle scene contributes only its pre-battle
// beats; the result is a copy, so the queue owns its beats independently of the episode.
std::vector<StoryBeat> StoryController::sceneBeats(const StoryScene& scene) {
    if (scene.type == SceneType::battle) {
        log("Battle scene " + scene.id + ": " + std::to_string(scene.preBattleBeats.size()) + " pre-battle beats");
        return scene.preBattleBeats;
    }
    log("Dialogue scene " + scene.id + ": " + std::to_string(scene.beats.size()) + " beats");
    return scene.beats;
}

// Strips the prefix and looks up the rest: "flag:met" asks for "met" and "!flag:met" for its
// absence. Text of any other form counts as holding, so its beat is played.
bool StoryController::evaluateCondition(const std::string& condition) const {
    if (condition.starts_with("flag:"))
        return storyState_.hasFlag(std::string_view(condition).substr(5));
    if (condition.starts_with("!flag:"))
        return !storyState_.hasFlag(std::string_view(condition).substr(6));
    return true;
}

// The lock is a deadline, not a switch: it lapses by itself, and input is free again from the very
// microsecond stored.
bool StoryController::isStoryInputLocked() const {
    return inputLockedUntilMicros_ && Clock::instance().nowMicros() < *inputLockedUntilMicros_;
}

// The pointer leads into the current queue and is null before loading and past the last beat.
// Don't keep it across a scene change, which replaces the queue.
const StoryBeat* StoryController::currentBeat() const {
    if (!playback_ || playback_->beatIndex >= playback_->queueLength())
        return nullptr;
    return &(*playback_->beatQueue)[playback_->beatIndex];
}

void StoryController::setActionExecutor(std::unique_ptr<StoryBeatActions> executor) {
    actionExecutor_ = std::move(executor);
}

void StoryController::loadEpisode(std::shared_ptr<const StoryEpisode> episode) {
    // An episode that is null or has no scenes is turned down before anything changes, so the
    // current playback goes on. The check also makes scenes.front() below valid.
    if (!episode)
        return;
    if (episode->scenes.empty()) {
        log("Episode has no scenes: " + episode->id);
        return;
    }
    // A loop of the previous episode may still be suspended in a beat. It holds the old number and
    // ends when it resumes instead of going on in the new queue.
    ++generation_;
    firstBloodFired_ = false;
    isBattleBeatSequenceActive_ = false;
    battleUiReady_ = false;
    bufferedEvents_.clear();
    preCompletedActions_.clear();
    fastForwarding_ = false;
    inputLockedUntilMicros_.reset();
    battleLost_ = false;
    matchEnded_ = false;

    // The new state is filled in completely before it replaces playback_, so the old playback is
    // swapped out in one step.
    StoryPlaybackState state;
    state.episode = episode;
    state.beatQueue = std::make_shared<const BeatQueue>(sceneBeats(episode->scenes.front()));
    state.currentBackground = episode->scenes.front().background;
    playback_ = std::move(state);
    storyState_ = storyState_.startEpisode(episode->id);

    log("Loaded episode: " + episode->title);
    notify();
}

// Runs until the episode ends, a battle has to be fought or playback is stopped; the task finishes
// at that point, not only at the end of the episode.
QCoro::Task<void> StoryController::startPlayback() {
    if (!playback_) {
        log("No episode loaded");
        co_return;
    }
    isPlaying_ = true;
    notify();
    // loadEpisode and skipToFirstBattle only store the background; it is announced here, before
    // the first beat.
    if (playback_->currentBackground && onBackgroundChange)
        onBackgroundChange(*playback_->currentBackground);
    try {
        co_await processBeats();
    } catch (const TaskCancelled&) {
        // The controller is gone; nothing of it may be touched.
    }
}

QCoro::Task<void> StoryController::processBeats() {
    // Copied at the start, so the check compares the number this loop began with against the
    // present one.
    const std::uint64_t generation = generation_;
    auto current = [&] { return generation == generation_ && playback_.has_value(); };
    while (isPlaying_ && current() && playback_->beatIndex < playback_->queueLength()) {
        // Holding the queue keeps the beat alive while battle beats replace the queue.
        std::shared_ptr<const BeatQueue> queue = playback_->beatQueue;
        const StoryBeat& beat = (*queue)[playback_->beatIndex];
        // A beat whose condition fails is passed over whole: it sets no flag, pauses nothing and
        // runs no handler.
        if (!beat.condition || evaluateCondition(*beat.condition)) {
            // Set before the beat plays, so that its own handlers and later conditions see it.
            if (beat.setFlag)
                storyState_ = storyState_.withFlag(*beat.setFlag);
            if (beat.pauseGame && onPauseGame)
                onPauseGame(true);
            co_await processBeat(beat);
        }
        // Stopped or another episode loaded meanwhile: this loop is over.
        if (!current())
            co_return;
        // Must come after the check above. If an episode was loaded while this beat waited, its
        // index is 0, and raising it here would skip its first beat.
        playback_->beatIndex += 1;
    }
    // Reached with isPlaying_ false when playback was halted inside the last beat; the scene then
    // does not count as complete.
    if (isPlaying_ && current() && playback_->beatIndex >= playback_->queueLength())
        co_await handleSceneComplete();
}

// Sends a beat to its handler and returns when the beat is over. Highlights, transitions and
// characters entering or leaving are done at once, so the next beat follows directly; the awaited
// kinds can hold the loop.
QCoro::Task<void> StoryController::processBeat(const StoryBeat& beat) {
    switch (beat.type) {
        case BeatType::dialogue:
            co_await processLine(beat, true);
            break;
        case BeatType::narrator:
            co_await processLine(beat, false);
            break;
        case BeatType::choice:
            co_await processChoice(beat);
            break;
        case BeatType::action:
            co_await processAction(beat);
            break;
        case BeatType::tutorialHighlight:
            processHighlight(beat);
            break;
        case BeatType::waitForAction:
            co_await processWaitForAction(beat);
            break;
        case BeatType::sceneTransition:
            processSceneTransition(beat);
            break;
        case BeatType::characterEnter:
            processCharacterEnter(beat);
            break;
        case BeatType::characterExit:
            processCharacterExit(beat);
            break;
        case BeatType::effect:
            co_await processEffect(beat);
            break;
        case BeatType::illustration:
            co_await processIllustration(beat);
            break;
        // This kind and the two below only hold the loop for a time, by default 1500, 2000 and
        // 1500 ms. Without a focusTarget, text or emoteType they take no time at all.
        case BeatType::cameraFocus:
            if (beat.focusTarget)
                co_await pause(beat.focusDurationMs.value_or(1500));
            break;
        case BeatType::battleCommentary:
            if (beat.text)
                co_await pause(beat.displayDurationMs.value_or(2000));
            break;
        case BeatType::emoteBubble:
            if (beat.emoteType)
                co_await pause(beat.displayDurationMs.value_or(1500));
            break;
    }
}

// Waits on the clock, completers and callbacks pass through guard_. A TaskCancelled coming out of
// one must travel up through the handlers untouched, since startPlayback catches it and then uses
// no member.
QCoro::Task<void> StoryController::pause(std::int64_t ms) {
    co_await guard_(Clock::instance().delay(ms));
}

// Shows a spoken or narrated line and waits until the reader, the timer or a stop releases it. A
// narrator line leaves the characters' expressions alone.
QCoro::Task<void> StoryController::processLine(const StoryBeat& beat, bool withSpeaker) {
    if (fastForwarding_) {
        log(std::string(withSpeaker ? "Fast-forwarding dialogue: " : "Fast-forwarding narrator: ") +
            (beat.text ? leadingCharacters(*beat.text, 40) : std::string("null")) + "...");
        co_return;
    }
    isShowingDialogue_ = true;
    if (withSpeaker && beat.speaker)
        updateCharacterExpression(*beat.speaker, beat.expression.value_or("neutral"));
    notify();

    // Shared between this wait, the member and the timer, so whichever comes first ends the line.
    auto completer = std::make_shared<Completer<void>>();
    dialogueCompleter_ = completer;
    // Absent, zero or negative times mean that only the reader moves the line on.
    if (beat.autoAdvanceMs && *beat.autoAdvanceMs > 0) {
        // The timer holds its own line's completer. If the reader was faster, it finds that
        // completer done and leaves the line now showing alone.
        autoAdvanceTimer_.startSingleShot(*beat.autoAdvanceMs, [this, completer] {
            if (completer->isCompleted())
                return;
            isShowingDialogue_ = false;
            completer->complete();
            notify();
        });
    }
    co_await guard_(completer->future());
    // Another line may have stored its completer during the wait; only this line's own is cleared.
    if (dialogueCompleter_ == completer)
        dialogueCompleter_.reset();
}

// Needs a loaded playback. A character on stage keeps its position and changes only its
// expression; an unknown one is added at the center, so a speaker appears even without an enter
// beat.
void StoryController::updateCharacterExpression(const std::string& characterId, const std::string& expression) {
    auto& characters = playback_->visibleCharacters;
    std::string position = "center";
    if (auto found = characters.find(characterId); found != characters.end()) {
        position = found->second.position;
        found.value() = found->second.withExpression(expression);
    } else {
        characters.emplace(characterId, CharacterState{characterId, expression, position, true});
    }
    if (onCharacterChange)
        onCharacterChange(characterId, expression, position, true);
}

QCoro::Task<void> StoryController::processChoice(const StoryBeat& beat) {
    const bool hasChoices = beat.choices && !beat.choices->empty();
    // Stays 0 when fast-forwarding, which takes the first option.
    std::size_t taken = 0;
    if (fastForwarding_) {
        log("Fast-forwarding choice, auto-selecting first");
        if (!hasChoices)
            co_return;
    } else {
        if (!hasChoices) {
            log("Choice beat has no choices");
            co_return;
        }
        isShowingDialogue_ = true;
        notify();
        auto completer = std::make_shared<Completer<int>>();
        choiceCompleter_ = completer;
        const int index = co_await guard_(completer->future());
        if (choiceCompleter_ == completer)
            choiceCompleter_.reset();
        // The choice panel passes an index of the beat's list; anything else chooses nothing.
        if (index < 0 || static_cast<std::size_t>(index) >= beat.choices->size())
            co_return;
        taken = static_cast<std::size_t>(index);
    }
    // The flag is the choice's only effect here; the loop goes on with the next beat in the queue.
    // Taking an option with setFlag "spared" makes later beats with "flag:spared" play.
    if (const auto& flag = (*beat.choices)[taken].setFlag)
        storyState_ = storyState_.withFlag(*flag);
}

// Runs the installed executor first and the callback after it, each awaited. A failing executor is
// logged and the story continues, so the callback is still reached.
QCoro::Task<void> StoryController::processAction(const StoryBeat& beat) {
    if (!beat.action)
        co_return;
    if (actionExecutor_) {
        try {
            co_await guard_(actionExecutor_->executeFromBeat(beat));
        } catch (const TaskCancelled&) {
            // Cancellation is not an action error: handling it like one would go on to use members
            // of a controller that is gone.
            throw;
        } catch (const std::exception& error) {
            log(std::string("Action execution error: ") + error.what());
        }
    }
    if (onGameAction)
        co_await guard_(onGameAction(*beat.action, beat.actionParams));
}

void StoryController::processHighlight(const StoryBeat& beat) {
    if (!beat.target)
        return;
    // The highlight outlives this beat. It stays in the set until clearHighlights runs, which
    // happens at the end of a waitForAction beat.
    playback_->activeHighlights.insert(*beat.target);
    if (onHighlight)
        onHighlight(*beat.target, beat.filter, true);
    notify();
}

QCoro::Task<void> StoryController::processWaitForAction(const StoryBeat& beat) {
    if (!beat.waitAction)
        co_return;
    const std::string& action = *beat.waitAction;
    log("Processing waitForAction: " + action);
    // Skipping ends at the first wait it reaches, so the lines after it are shown normally again.
    fastForwarding_ = false;
    // erase returns 1 if the action was reported early and uses that report up. A second wait for
    // the same action needs a new report.
    if (preCompletedActions_.erase(action) > 0) {
        log("Action already performed, skipping wait: " + action);
        isShowingDialogue_ = false;
    } else {
        isShowingDialogue_ = false;
        playback_->isWaitingForAction = true;
        playback_->waitingForActionType = action;
        notify();
        auto completer = std::make_shared<Completer<void>>();
        actionCompleter_ = completer;
        co_await guard_(completer->future());
        if (actionCompleter_ == completer)
            actionCompleter_.reset();
        // The wait may have lasted long enough for the playback to be gone.
        if (!playback_)
            co_return;
        // waitingForActionType keeps its last value; isWaitingForAction alone tells whether a wait
        // is active, which is why onActionPerformed tests both.
        playback_->isWaitingForAction = false;
    }
    clearHighlights();
    notify();
}

void StoryController::clearHighlights() {
    if (!playback_)
        return;
    // Taken out before the callbacks run, so they see an empty set and may add highlights without
    // disturbing this loop. The clear is needed because a moved-from container has no guaranteed
    // content.
    auto highlights = std::move(playback_->activeHighlights);
    playback_->activeHighlights.clear();
    if (onHighlight)
        for (const auto& target : highlights)
            onHighlight(target, std::nullopt, false);
}

// Changes the background only; the scene index and the queue stay as they are.
void StoryController::processSceneTransition(const StoryBeat& beat) {
    if (!beat.background)
        return;
    playback_->currentBackground = *beat.background;
    if (onBackgroundChange)
        onBackgroundChange(*beat.background);
    notify();
}

void StoryController::processCharacterEnter(const StoryBeat& beat) {
    if (!beat.character)
        return;
    CharacterState character{*beat.character, beat.expression.value_or("neutral"), beat.position.value_or("center"),
                             true};
    // A character already on stage is replaced whole: without a position in the beat it goes to
    // the center, unlike a speaker, who keeps the old place.
    playback_->visibleCharacters.insert_or_assign(character.characterId, character);
    if (onCharacterChange)
        onCharacterChange(character.characterId, character.expression, character.position, true);
    notify();
}

void StoryController::processCharacterExit(const StoryBeat& beat) {
    if (!beat.character)
        return;
    // Erasing someone who is not on stage does nothing, yet the callback still hears of the exit.
    playback_->visibleCharacters.erase(*beat.character);
    if (onCharacterChange)
        onCharacterChange(*beat.character, "neutral", beat.position.value_or("center"), false);
    notify();
}

QCoro::Task<void> StoryController::processEffect(const StoryBeat& beat) {
    if (!beat.effectType || !onGameAction)
        co_return;
    Json params = Json::object();
    params["type"] = *beat.effectType;
    // Copied after "type" is set, so a "type" key among the effect's own parameters takes
    // precedence over effectType.
    if (beat.effectParams)
        for (const auto& [key, value] : beat.effectParams->items())
            params[key] = value;
    co_await guard_(onGameAction("effect", params));
}

// Shows the picture, waits for the reader and takes the picture down again. When fast-forwarding
// it is never shown, so neither call is made.
QCoro::Task<void> StoryController::processIllustration(const StoryBeat& beat) {
    if (!beat.illustrationPath)
        co_return;
    if (fastForwarding_) {
        log("Fast-forwarding illustration");
        co_return;
    }
    const std::string path = *beat.illustrationPath;
    if (onIllustration)
        onIllustration(path, beat.illustrationCaption, beat.illustrationPosition, beat.illustrationScale.value_or(1.0),
                       beat.illustrationTransition, true);
    if (beat.text && !beat.text->empty() && beat.speaker)
        updateCharacterExpression(*beat.speaker, beat.expression.value_or("neutral"));
    isShowingDialogue_ = true;
    notify();
    // The reader always answers an illustration: no automatic advance.
    auto completer = std::make_shared<Completer<void>>();
    dialogueCompleter_ = completer;
    co_await guard_(completer->future());
    if (dialogueCompleter_ == completer)
        dialogueCompleter_.reset();
    // Only the path and the final false matter for hiding; the other arguments are neutral
    // fillers.
    if (onIllustration)
        onIllustration(path, std::nullopt, "center", 1.0, "fade", false);
}

void StoryController::advanceDialogue() {
    if (!dialogueCompleter_ || dialogueCompleter_->isCompleted())
        return;
    // Cleared before completing: if that resumes the loop at once, the next line sets the flag,
    // and a later clear would undo it.
    isShowingDialogue_ = false;
    dialogueCompleter_->complete();
    notify();
}

// The index is passed on unchecked; processChoice tests its range. With no choice open, or one
// already answered, the call does nothing.
void StoryController::selectChoice(int index) {
    if (!choiceCompleter_ || choiceCompleter_->isCompleted())
        return;
    isShowingDialogue_ = false;
    choiceCompleter_->complete(index);
    notify();
}

bool StoryController::waitForActionAhead(const std::string& action) const {
    if (!playback_ || !playback_->beatQueue)
        return false;
    // Searches from the current beat to the end of this scene's queue, not later scenes. With 5
    // beats and index 2 it tests 2, 3 and 4; std::min keeps the start in range when the index has
    // run past the end.
    const BeatQueue& queue = *playback_->beatQueue;
    return std::any_of(
        queue.begin() + static_cast<std::ptrdiff_t>(std::min(playback_->beatIndex, queue.size())), queue.end(),
        [&action](const StoryBeat& beat) { return beat.type == BeatType::waitForAction && beat.waitAction == action; });
}

void StoryController::onActionPerformed(const std::string& action) {
    const std::string waiting = playback_ ? flagText(playback_->isWaitingForAction) : "null";
    const std::string waitType =
        playback_ && playback_->waitingForActionType ? *playback_->waitingForActionType : "null";
    log("onActionPerformed: " + action + " (waiting=" + waiting + ", waitType=" + waitType + ")");
    // The awaited action is matched by its exact text and is not remembered, so it can't satisfy a
    // later wait as well.
    if (playback_ && playback_->isWaitingForAction && playback_->waitingForActionType == action) {
        log("Completing active waitForAction: " + action);
        if (actionCompleter_ && !actionCompleter_->isCompleted())
            actionCompleter_->complete();
        return;
    }
    // Reported before the beat that waits for it: skip the reading up to that beat. With no such beat
    // ahead, the action is only remembered; nothing is skipped.
    log("Pre-completing action (beat not waiting yet): " + action);
    preCompletedActions_.insert(action);
    if (!waitForActionAhead(action))
        return;
    // Set before the open line is released, so the loop already skips when it reaches the next
    // one.
    fastForwarding_ = true;
    // Illustrations wait on the same completer and are released too. An open choice is not: the
    // reader still has to answer it.
    if (dialogueCompleter_ && !dialogueCompleter_->isCompleted()) {
        log("Force-advancing dialogue to reach waitForAction");
        isShowingDialogue_ = false;
        dialogueCompleter_->complete();
        notify();
    }
}

QCoro::Task<void> StoryController::handleSceneComplete() {
    if (!playback_)
        co_return;
    const StoryScene& scene = playback_->currentScene();
    // Dialogue scenes move on at once. A battle scene does so only after its battle is completed;
    // the flag is used up here so that the next battle scene stops again.
    if (scene.type == SceneType::dialogue || battleCompleted_) {
        battleCompleted_ = false;
        // With 3 scenes, index 1 leads on to scene 2, while index 2 fails the test and ends the
        // episode.
        if (playback_->sceneIndex + 1 < playback_->episode->scenes.size()) {
            co_await advanceToNextScene();
        } else {
            handleEpisodeComplete(true);
        }
        co_return;
    }
    // Set before the callback, which thus finds playback already halted. The loop ends here and
    // has to be started afresh after the battle.
    isPlaying_ = false;
    // A battle beat sequence that ends after the match did: the result follows it; no match is asked for.
    if (matchEnded_) {
        log("Battle scene - match ended, its result follows");
        co_return;
    }
    if (onSceneComplete)
        onSceneComplete(scene);
    log("Battle scene - waiting for battle result");
}

QCoro::Task<void> StoryController::advanceToNextScene() {
    if (!playback_)
        co_return;
    const std::size_t next = playback_->sceneIndex + 1;
    log("Advancing to scene " + std::to_string(next));
    if (next >= playback_->episode->scenes.size()) {
        handleEpisodeComplete(true);
        co_return;
    }
    const StoryScene& scene = playback_->episode->scenes[next];
    log("Next scene: " + scene.id + " (" + std::string(enumName(scene.type)) + ")");
    // Scene, beat index and queue change together before any callback runs, so that listeners
    // don't pair the new scene with the old queue.
    playback_->sceneIndex = next;
    playback_->beatIndex = 0;
    matchEnded_ = false;
    playback_->beatQueue = std::make_shared<const BeatQueue>(sceneBeats(scene));
    // A scene without a background keeps the one already showing.
    if (scene.background) {
        playback_->currentBackground = scene.background;
        if (onBackgroundChange)
            onBackgroundChange(*scene.background);
    }
    notify();
    // Runs the new scene inside the finished loop of the last one, which has nothing left to do
    // when this returns.
    co_await processBeats();
}

// Meant for the time between loading and starting: it refuses while playing. The beats passed over
// are not run, so their flags are not set.
bool StoryController::skipToFirstBattle() {
    if (!playback_ || isPlaying_)
        return false;
    const auto& scenes = playback_->episode->scenes;
    const auto battle = std::find_if(scenes.begin(), scenes.end(),
                                     [](const StoryScene& scene) { return scene.type == SceneType::battle; });
    if (battle == scenes.end())
        return false;
    const std::size_t index = static_cast<std::size_t>(std::distance(scenes.begin(), battle));
    log("Skipping to battle scene " + battle->id + " at index " + std::to_string(index));
    playback_->sceneIndex = index;
    playback_->beatQueue = std::make_shared<const BeatQueue>(sceneBeats(*battle));
    // Points past the last pre-battle beat, for example to 3 of 3. startPlayback then finds
    // nothing to play and goes straight to handleSceneComplete, which asks for the match.
    playback_->beatIndex = playback_->beatQueue->size();
    // The last background set on the way there, as if the scenes before had played.
    for (auto scene = scenes.begin(); scene != std::next(battle); ++scene)
        if (scene->background)
            playback_->currentBackground = scene->background;
    notify();
    return true;
}

void StoryController::handleEpisodeComplete(bool victory) {
    if (!playback_)
        return;
    // This copy keeps the episode alive even if the callback below loads another one; its title is
    // still needed for the log.
    const std::shared_ptr<const StoryEpisode> episode = playback_->episode;
    // Scenes that follow a lost battle still play, but they do not turn the defeat into a victory.
    victory = victory && !battleLost_;
    storyState_ = storyState_.completeEpisode(episode->id, victory);
    isPlaying_ = false;
    if (onEpisodeComplete)
        onEpisodeComplete(*episode, victory);
    isShowingDialogue_ = false;
    log("Episode complete: " + episode->title + " (victory: " + flagText(victory) + ")");
    notify();
}

void StoryController::stopPlayback() {
    // Raised before the completers are released, so that each loop waking up sees the change and
    // does not play on.
    ++generation_;
    isPlaying_ = false;
    isShowingDialogue_ = false;
    // Released beats finish their handlers (a choice takes its first option); their loops then end.
    if (dialogueCompleter_)
        dialogueCompleter_->complete();
    if (choiceCompleter_)
        choiceCompleter_->complete(0);
    if (actionCompleter_)
        actionCompleter_->complete();
    // Each running sequence is released before the list is emptied, since clearing alone would
    // leave its waiters suspended.
    for (auto& sequence : activeSequences_)
        sequence.completer->complete();
    activeSequences_.clear();
    if (battleBeatSequenceCompleter_)
        battleBeatSequenceCompleter_->complete();
    battleBeatSequenceCompleter_.reset();
    isBattleBeatSequenceActive_ = false;
    battleUiReady_ = false;
    bufferedEvents_.clear();
    preCompletedActions_.clear();
    fastForwarding_ = false;
    inputLockedUntilMicros_.reset();
    // A beat may have paused the match, and no further beat will resume it, so the pause is lifted
    // whether or not one was set.
    if (onPauseGame)
        onPauseGame(false);
    notify();
}

void StoryController::dispose() {
    // Comes before the disconnect, so listeners still receive the final changed() signal and can
    // drop what they show.
    stopPlayback();
    disconnect(this, &StoryController::changed, nullptr, nullptr);
}

// Starts a task that no caller awaits. It is taken by value and moved on, so nothing here has to
// keep it alive.
void StoryController::playDetached(QCoro::Task<void> task) {
    spawnDetached(std::move(task), std::string(kComponent));
}

}  // namespace quorvane

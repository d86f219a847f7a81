// The battle side of the story controller: match events fire the battle beats of the current scene, and
// the match result plays its post-battle beats.

#include <algorithm>

#include "foundation/log.h"
#include "story/story_controller.h"
#include "story/trigger_matcher.h"

namespace quorvane {
namespace {

constexpr std::string_view kStoryBattle = "StoryController";

void logBattle(std::string_view message) {
    Log::line(kStoryBattle, message);
}

}  // namespace

// An event passes three gates: the scene must be a battle, the match UI must be ready, and
// checkBattleBeatsForEvent still refuses it once the match has ended.
void StoryController::onGameEvent(const StoryGameEvent& event) {
    if (!playback_ || playback_->currentScene().type != SceneType::battle)
        return;
    // Held events keep their arrival order, and markBattleUiReady sends them through this same
    // method. First blood is therefore worked out at replay, not on arrival.
    if (!battleUiReady_) {
        logBattle("Game event buffered (UI not ready): " + std::string(enumName(event.type)));
        bufferedEvents_.push_back(event);
        return;
    }
    logBattle("Game event: " + std::string(enumName(event.type)));
    // The first death is checked twice, as firstBlood and then as unitDeath. Priority only sorts
    // beats fired by one event, so a firstBlood beat of priority 1 is still queued before a
    // unitDeath beat of priority 9.
    if (!firstBloodFired_ && event.type == TriggerType::unitDeath) {
        firstBloodFired_ = true;
        checkBattleBeatsForEvent(StoryGameEvent::firstBlood(event));
    }
    checkBattleBeatsForEvent(event);
}

void StoryController::markBattleUiReady() {
    if (battleUiReady_)
        return;
    // Must be set before the replay below, or onGameEvent would put each event back into the
    // buffer.
    battleUiReady_ = true;
    logBattle("Battle UI marked ready \u2014 flushing " + std::to_string(bufferedEvents_.size()) + " buffered events");
    std::vector<StoryGameEvent> events = std::move(bufferedEvents_);
    bufferedEvents_.clear();
    for (const auto& event : events)
        onGameEvent(event);
}

// Works in two passes: it finds and records every matching battle beat, then queues them by
// priority. Queueing can start the beat loop, so the scan of the scene is finished first.
void StoryController::checkBattleBeatsForEvent(const StoryGameEvent& event) {
    if (!playback_ || matchEnded_)
        return;  // a battle beat fires only while the match runs
    // The episode outlives this call, so the fired beats can be held by address.
    const std::shared_ptr<const StoryEpisode> episode = playback_->episode;
    std::vector<const BattleBeat*> fired;
    for (const BattleBeat& battleBeat : playback_->currentScene().battleBeats) {
        // Repeatable beats are recorded as fired too, but the record only holds back those marked
        // oneShot.
        if (battleBeat.oneShot && storyState_.triggeredBattleBeats.contains(battleBeat.id))
            continue;
        if (!TriggerMatcher::matches(battleBeat.trigger, event))
            continue;
        logBattle("Trigger matched: " + battleBeat.id);
        storyState_ = storyState_.withTriggeredBattleBeat(battleBeat.id);
        fired.push_back(&battleBeat);
    }
    // Highest priority first, and equal priorities keep their order in the scene: 1, 5, 5 becomes
    // 5, 5, 1 with the two fives unswapped.
    std::stable_sort(fired.begin(), fired.end(),
                     [](const BattleBeat* a, const BattleBeat* b) { return a->priority > b->priority; });
    for (const BattleBeat* battleBeat : fired)
        queueBattleBeats(*battleBeat);
}

// Splices the beats into the playback queue and starts a loop if none runs. A battle beat without
// beats changes nothing here: no pause, no input lock, no completer.
void StoryController::queueBattleBeats(const BattleBeat& battleBeat) {
    if (!playback_ || battleBeat.beats.empty())
        return;
    // Answers the waiting line in the reader's place, so that the loop can move on towards the new
    // beats.
    if (battleBeat.forceAdvance && dialogueCompleter_ && !dialogueCompleter_->isCompleted()) {
        isShowingDialogue_ = false;
        dialogueCompleter_->complete();
    }
    if (battleBeat.pausesGameFlow) {
        isBattleBeatSequenceActive_ = true;
        if (onPauseGame)
            onPauseGame(true);
    }
    battleBeatSequenceCompleter_ = std::make_shared<Completer<void>>();
    // The entry remembers whether this sequence paused the game, which finishBattleBeatSequences
    // needs to decide whether to resume it.
    activeSequences_.push_back({battleBeat.pausesGameFlow, battleBeatSequenceCompleter_});
    // The clock counts microseconds, so 1500 ms adds 1,500,000. Each pausing beat restarts the
    // window from its own firing.
    if (battleBeat.pausesGameFlow)
        inputLockedUntilMicros_ = Clock::instance().nowMicros() + kBattleBeatInputLockMs * 1000;

    // A running loop plays the new beats after everything already queued, so that a sequence is never
    // split and no beat is skipped or replayed; otherwise they go where the loop stands (the queue's end).
    const BeatQueue& queue = *playback_->beatQueue;
    // With 4 beats, an idle loop and beatIndex 4, the new beats start at position 4 and are next
    // to play without moving the index. The min keeps the split inside the queue.
    const std::size_t at = isPlaying_ ? queue.size() : std::min(playback_->beatIndex, queue.size());
    // The longer queue is built aside and then swapped in, so the old list is never modified. The
    // reference queue must not be read after the swap.
    auto extended = std::make_shared<BeatQueue>();
    extended->reserve(queue.size() + battleBeat.beats.size());
    extended->insert(extended->end(), queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(at));
    extended->insert(extended->end(), battleBeat.beats.begin(), battleBeat.beats.end());
    extended->insert(extended->end(), queue.begin() + static_cast<std::ptrdiff_t>(at), queue.end());
    playback_->beatQueue = std::move(extended);

    if (!isPlaying_) {
        // Set before the loop starts, so a beat fired during its delay joins this loop instead of
        // starting a second one. Only the beat that starts the loop has its delayMs applied.
        isPlaying_ = true;
        playDetached(runBattleBeatSequence(battleBeat.delayMs));
    }
}

QCoro::Task<void> StoryController::runBattleBeatSequence(std::optional<std::int64_t> delayMs) {
    auto done = std::make_shared<Completer<void>>();
    sequenceLoopDone_ = done;
    // Taken before the delay: a stop or a newly loaded episode during it raises generation_, and
    // the beats are then not played.
    const std::uint64_t generation = generation_;
    if (delayMs && *delayMs > 0)
        co_await pause(*delayMs);
    if (generation == generation_)
        co_await processBeats();
    // Every sequence that joined this loop ends with it.
    finishBattleBeatSequences();
    // Completed after the sequences are finished, so the game is already unpaused when a match
    // result waiting on this goes ahead.
    done->complete();
    // Clears the member only if it still belongs to this loop; a later loop may have stored its
    // own.
    if (sequenceLoopDone_ == done)
        sequenceLoopDone_.reset();
}

void StoryController::finishBattleBeatSequences() {
    std::vector<ActiveSequence> ended = std::move(activeSequences_);
    activeSequences_.clear();
    // One resume covers all ended sequences. Two pausing sequences call onPauseGame(true) twice
    // but onPauseGame(false) once, so the owner has to treat it as a switch, not a counter.
    const bool paused =
        std::any_of(ended.begin(), ended.end(), [](const ActiveSequence& sequence) { return sequence.pausesGameFlow; });
    if (paused) {
        isBattleBeatSequenceActive_ = false;
        if (onPauseGame)
            onPauseGame(false);
    }
    for (auto& sequence : ended)
        sequence.completer->complete();
    if (battleBeatSequenceCompleter_)
        battleBeatSequenceCompleter_->complete();
    battleBeatSequenceCompleter_.reset();
    notify();
}

void StoryController::onBattleComplete(bool victory) {
    if (!playback_ || playback_->currentScene().type != SceneType::battle)
        return;
    // Set at once, even if the result has to wait below, so that later events fire no more battle
    // beats.
    matchEnded_ = true;
    // A battle beat sequence still playing finishes first; the post-battle beats follow it.
    if (sequenceLoopDone_ && !sequenceLoopDone_->isCompleted()) {
        playDetached(completeBattleAfterSequence(victory));
        return;
    }
    completeBattle(victory);
}

QCoro::Task<void> StoryController::completeBattleAfterSequence(bool victory) {
    const std::uint64_t generation = generation_;
    // Own reference, because runBattleBeatSequence resets the member once the loop is done.
    const std::shared_ptr<Completer<void>> sequenceDone = sequenceLoopDone_;
    co_await guard_(sequenceDone->future());
    // The wait may have outlasted the playback, so everything onBattleComplete checked is checked
    // again.
    if (generation != generation_ || !playback_ || playback_->currentScene().type != SceneType::battle)
        co_return;
    completeBattle(victory);
}

void StoryController::completeBattle(bool victory) {
    const StoryScene& scene = playback_->currentScene();
    battleCompleted_ = true;
    // Sticks once set: win, loss, win still leaves it true.
    battleLost_ = battleLost_ || !victory;
    // Reading skipped for an early action report belongs to the match; the result's beats are all read.
    fastForwarding_ = false;
    logBattle(std::string("onBattleComplete: victory=") + (victory ? "true" : "false") +
              ", postBeats exists=" + (scene.postBattleBeats ? "true" : "false"));
    if (scene.postBattleBeats) {
        const std::vector<StoryBeat>& beats = victory ? scene.postBattleBeats->victory : scene.postBattleBeats->defeat;
        logBattle("Post-battle beats count: " + std::to_string(beats.size()));
        // An empty list counts the same as no post-battle beats: the story moves straight on.
        if (!beats.empty()) {
            isPlaying_ = true;
            // Replaces the whole queue, so the index has to return to 0 with it.
            playback_->beatQueue = std::make_shared<const BeatQueue>(beats);
            playback_->beatIndex = 0;
            playDetached(processBeats());
            return;
        }
    }
    battleCompleted_ = false;
    isPlaying_ = true;
    // With 3 scenes, index 1 gives 2 < 3 and moves on, while index 2 gives 3 < 3 and ends the
    // episode.
    if (playback_->sceneIndex + 1 < playback_->episode->scenes.size()) {
        playDetached(advanceToNextScene());
    } else {
        handleEpisodeComplete(victory);
    }
}

}  // namespace quorvane

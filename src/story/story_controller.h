#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QObject>

#include "foundation/clock.h"
#include "foundation/completer.h"
#include "foundation/task_guard.h"
#include "story/story_beat_actions.h"
#include "story/story_game_event.h"
#include "story/story_playback_state.h"
#include "story/story_state.h"

namespace quorvane {

// Plays one story episode beat by beat. Each beat either acts at once (characters, background,
// highlights) or parks the beat loop until it is answered: a dialogue line or illustration by
// advanceDialogue, a choice by selectChoice, a wait-for-action beat by onActionPerformed, timed beats by
// the clock. A battle scene's pre-battle beats end by handing the scene to the owner, which runs the match;
// match events then fire the scene's battle beats, and the match result its post-battle beats.
//
// The controller keeps a working copy of the story progress (flags, fired battle beats) that is never
// stored. `changed()` tells the views to re-read it.
class StoryController : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t kBattleBeatInputLockMs = 1500;

    // Callback slots, filled by the owner; an empty one is skipped.
    std::function<void(const std::string& characterId, const std::string& expression, const std::string& position,
                       bool visible)>
        onCharacterChange;
    std::function<void(const std::string& backgroundId)> onBackgroundChange;
    std::function<void(const std::string& target, const std::optional<std::string>& filter, bool active)> onHighlight;
    std::function<void(const std::string& path, const std::optional<std::string>& caption, const std::string& position,
                       double scale, const std::string& transition, bool visible)>
        onIllustration;
    std::function<QCoro::Task<void>(const std::string& action, const std::optional<Json>& params)> onGameAction;
    std::function<void(bool paused)> onPauseGame;
    std::function<void(const StoryScene& scene)> onSceneComplete;
    std::function<void(const StoryEpisode& episode, bool victory)> onEpisodeComplete;

    explicit StoryController(QObject* parent = nullptr);
    ~StoryController() override;

    // Prepares the first scene of the episode without playing it. An episode without scenes is refused.
    void loadEpisode(std::shared_ptr<const StoryEpisode> episode);
    // Plays from the current beat; completes when the loop stops (battle scene reached, episode complete,
    // playback stopped). It stays pending while a beat waits.
    QCoro::Task<void> startPlayback();
    // Jumps over the reading before the first battle scene: playback stands at the end of that scene's
    // pre-battle beats, waiting for its match's result. False (nothing changes) when there is none.
    bool skipToFirstBattle();
    // Stops playing and releases every waiting beat.
    void stopPlayback();
    // stopPlayback, then drops every listener of changed().
    void dispose();

    // Answers from the reader; ignored when nothing of that kind waits.
    void advanceDialogue();
    void selectChoice(int index);
    // A player action happened in the match ("placeChampion", "placeCastle").
    void onActionPerformed(const std::string& action);
    void setActionExecutor(std::unique_ptr<StoryBeatActions> executor);

    // Match side (battle scenes).
    void onGameEvent(const StoryGameEvent& event);
    void markBattleUiReady();
    void onBattleComplete(bool victory);

    const StoryState& storyState() const { return storyState_; }
    const std::optional<StoryPlaybackState>& playbackState() const { return playback_; }
    bool isPlaying() const { return isPlaying_; }
    bool isShowingDialogue() const { return isShowingDialogue_; }
    bool isBattleBeatSequenceActive() const { return isBattleBeatSequenceActive_; }
    // Board input is refused for a while after a game-pausing battle beat fires.
    bool isStoryInputLocked() const;
    // Completed when the battle beat sequence in progress ends; null when none is in progress.
    std::shared_ptr<Completer<void>> battleBeatSequenceCompleter() const { return battleBeatSequenceCompleter_; }
    // The beat in progress (or next to play); null when there is none.
    const StoryBeat* currentBeat() const;

Q_SIGNALS:
    void changed();

private:
    struct ActiveSequence {
        bool pausesGameFlow = false;
        std::shared_ptr<Completer<void>> completer;
    };

    void notify();
    static std::vector<StoryBeat> sceneBeats(const StoryScene& scene);
    bool evaluateCondition(const std::string& condition) const;
    bool waitForActionAhead(const std::string& action) const;

    // Beat loop and scene flow.
    QCoro::Task<void> processBeats();
    QCoro::Task<void> processBeat(const StoryBeat& beat);
    QCoro::Task<void> handleSceneComplete();
    QCoro::Task<void> advanceToNextScene();
    void handleEpisodeComplete(bool victory);

    // Beat handlers.
    QCoro::Task<void> processLine(const StoryBeat& beat, bool withSpeaker);
    QCoro::Task<void> processChoice(const StoryBeat& beat);
    QCoro::Task<void> processAction(const StoryBeat& beat);
    void processHighlight(const StoryBeat& beat);
    QCoro::Task<void> processWaitForAction(const StoryBeat& beat);
    void processSceneTransition(const StoryBeat& beat);
    void processCharacterEnter(const StoryBeat& beat);
    void processCharacterExit(const StoryBeat& beat);
    QCoro::Task<void> processEffect(const StoryBeat& beat);
    QCoro::Task<void> processIllustration(const StoryBeat& beat);
    QCoro::Task<void> pause(std::int64_t ms);
    void updateCharacterExpression(const std::string& characterId, const std::string& expression);
    void clearHighlights();

    // Battle beats.
    void checkBattleBeatsForEvent(const StoryGameEvent& event);
    void queueBattleBeats(const BattleBeat& battleBeat);
    QCoro::Task<void> runBattleBeatSequence(std::optional<std::int64_t> delayMs);
    void finishBattleBeatSequences();
    QCoro::Task<void> completeBattleAfterSequence(bool victory);
    void completeBattle(bool victory);
    void playDetached(QCoro::Task<void> task);

    StoryState storyState_ = StoryState::initial();
    std::optional<StoryPlaybackState> playback_;
    bool isPlaying_ = false;
    bool isShowingDialogue_ = false;
    bool battleCompleted_ = false;
    // The current battle scene's match has ended; its result may still wait for a battle beat sequence.
    // The scene's match is never asked for again.
    bool matchEnded_ = false;
    bool battleLost_ = false;  // a match of this episode was lost: the episode ends in defeat
    std::shared_ptr<Completer<void>> dialogueCompleter_;
    std::shared_ptr<Completer<int>> choiceCompleter_;
    std::shared_ptr<Completer<void>> actionCompleter_;
    tsl::ordered_set<std::string> preCompletedActions_;
    bool fastForwarding_ = false;
    std::optional<std::int64_t> inputLockedUntilMicros_;
    std::unique_ptr<StoryBeatActions> actionExecutor_;
    bool isBattleBeatSequenceActive_ = false;
    std::shared_ptr<Completer<void>> battleBeatSequenceCompleter_;
    std::vector<ActiveSequence> activeSequences_;
    // Completed when the beat loop started for battle beats has ended; the post-battle beats wait for it.
    std::shared_ptr<Completer<void>> sequenceLoopDone_;
    bool firstBloodFired_ = false;
    bool battleUiReady_ = false;
    std::vector<StoryGameEvent> bufferedEvents_;
    // Raised by stopPlayback and loadEpisode: a loop of an earlier generation ends when it resumes.
    std::uint64_t generation_ = 0;
    ScopedTimer autoAdvanceTimer_;
    TaskGuard guard_;
};

}  // namespace quorvane

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "controller/owned_match.h"
#include "foundation/task_guard.h"
#include "story/battle_config.h"

namespace quorvane {

class UnifiedGameController;

class MatchContext;
class Random;
class StoryController;
class StoryGameBridge;
class GameState;

// The match of one story battle scene: the person on seat 1 against the computer, joined to the story
// by a `StoryGameBridge`. `start` sets the match up with the scene's battle configuration (forced hand,
// deck filtering and backfill, Flow values, no mulligan, skipped set-up), waits for the pre-battle intro
// and then lets match events fire the scene's battle beats. At game over the bridge is detached, the
// result (a draw counts as a defeat) goes to the story once, and `onFinished` is called with it.
// Destroying the battle disposes its match and ends every wait of it.
class StoryBattle {
public:
    using CardPool = OwnedMatch::CardPool;

    // The computer personality of a battle's opponent name (any unknown name plays the first one).
    static std::string personalityIdFor(std::string_view opponent);
    // Flow values, then player 1's forced starting hand with its deck filtering and backfill, on a match
    // freshly set up and not yet running. Prints its "[StoryGameplay] " lines.
    static void applyConfig(GameState& state, const BattleConfig& config, const CardPool& pool, Random& random);

    StoryBattle(StoryController& story, BattleConfig config, std::string episodeTitle,
                std::shared_ptr<MatchContext> context = nullptr);
    ~StoryBattle();
    StoryBattle(const StoryBattle&) = delete;
    StoryBattle& operator=(const StoryBattle&) = delete;

    // Sets the match up and starts it; throws what its set-up throws. The match controller exists from
    // the first step on, so that a screen can show its loading state.
    QCoro::Task<void> start(CardPool pool);

    UnifiedGameController* controller() const { return controller_.get(); }
    // The match as its owning screen drives it; null before the match exists.
    OwnedMatch* match() const;
    StoryGameBridge* bridge() const { return bridge_.get(); }
    const BattleConfig& config() const { return config_; }
    bool isCompleted() const { return completed_; }
    // Whether the intro wait has ended and the story now hears the match's events.
    bool isUiReady() const { return uiReady_; }

    // Told once, with victory, when the match ends.
    void setOnFinished(std::function<void(bool victory)> handler) { onFinished_ = std::move(handler); }

private:
    QCoro::Task<void> waitForIntroThenReady(bool withSetupEvent);
    void hookTurnStartFlow();
    void onControllerChanged();
    void complete(bool victory);

    StoryController& story_;
    BattleConfig config_;
    std::string episodeTitle_;
    std::shared_ptr<MatchContext> context_;
    std::shared_ptr<UnifiedGameController> controller_;
    std::unique_ptr<StoryGameBridge> bridge_;
    bool completed_ = false;
    bool uiReady_ = false;
    bool playerFlowReapplied_ = false;
    bool opponentFlowReapplied_ = false;
    std::function<void(bool victory)> onFinished_;
    TaskGuard guard_;
};

}  // namespace quorvane

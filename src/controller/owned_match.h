#pragma once

#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "controller/game_screen_hooks.h"
#include "controller/match_screen.h"
#include "controller/match_status.h"
#include "match/action_result.h"
#include "model/game_action.h"

namespace quorvane {

class MatchContext;
class MatchSession;
class UnifiedGameController;
struct CardModel;
struct GameModeConfig;

// What a screen that owns a match (created with `OwnedMatch::create`) does with it: set it up from a card
// pool, start its turn loop, hand its body the match screen, listen through the view and dispose of it.
// The match's session and status are the owner's to set (the seed, the rating, an error of the set-up);
// the acts of its seats go through `post`. Implemented by the game controller, which the controller
// layer's links (the network link, the game start) take as `controller()`.
class OwnedMatch {
public:
    using CardPool = std::vector<std::shared_ptr<const CardModel>>;

    // A match of the mode; `context` gives its clock, generator, ids and diagnostics (null: one on the
    // process-wide clock with an unseeded generator and the built-in board).
    static std::unique_ptr<OwnedMatch> create(GameModeConfig config, std::shared_ptr<MatchContext> context = nullptr);
    virtual ~OwnedMatch() = default;

    // ---- Life ----

    // Sets up the match; never throws: a failure is recorded in `status().initError()`.
    virtual QCoro::Task<void> initialize(CardPool cardPool) = 0;
    virtual QCoro::Task<void> startTurnProcessing() = 0;
    // Ends everything the match started; no callback of the screen runs afterwards.
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
    // Tells the screens to read again.
    virtual void notify() = 0;

    // ---- What the screen shows ----

    virtual MatchScreen screen() = 0;
    virtual const MatchViewParts& viewParts() const = 0;
    // The view of the match (over `viewParts`).
    MatchView view() const;
    // The screen's callbacks (errors, the automatic restart) and audio.
    virtual GameScreenHooks& screenHooks() = 0;
    // Shows the match as a spectator does (both seats' sight to choose from).
    virtual void enableSpectatorMode() = 0;

    // ---- The match ----

    virtual const GameModeConfig& config() const = 0;
    virtual const std::shared_ptr<MatchContext>& context() const = 0;
    virtual MatchSession& session() = 0;
    virtual MatchStatus& status() = 0;
    // An act of a seat, through the match's one path.
    virtual ActionResult post(const GameAction& action) = 0;
    virtual UnifiedGameController& controller() = 0;
};

}  // namespace quorvane

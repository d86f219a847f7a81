#pragma once

#include <memory>

#include "model/game_state.h"

namespace quorvane {

// A watcher beside the owner of a match (a story told over it): told of the match's turns, phases, set-up
// and chain events after the match's own wiring has handled them. A facade has at most one watcher at a
// time (`GameManager::watch`). Each default does nothing.
class MatchWatcher {
public:
    using CardRef = std::shared_ptr<const CardModel>;

    MatchWatcher() = default;
    MatchWatcher(const MatchWatcher&) = delete;
    MatchWatcher& operator=(const MatchWatcher&) = delete;
    virtual ~MatchWatcher() = default;

    virtual void turnStarted(Player /*seat*/) {}
    // The seat's turn-start effects have run (after its Flow was renewed for the turn).
    virtual void turnStartEffectsApplied(Player /*seat*/) {}
    virtual void phaseChanged(GamePhase /*phase*/) {}
    virtual void setupSubPhaseChanged(SetupSubPhase /*phase*/) {}
    // Both champions and castles stand; told before the match starts its first turn.
    virtual void setupCompleting() {}
    virtual void unitSummoned(const UnitRef& /*unit*/, const CardRef& /*card*/) {}
    virtual void unitDied(const UnitRef& /*deadUnit*/, const UnitRef& /*killerUnit*/) {}
    virtual void attackDeclared(const UnitRef& /*attacker*/, const UnitRef& /*defender*/) {}
    virtual void spellCast(const CardRef& /*spell*/, Player /*caster*/) {}
};

}  // namespace quorvane

#pragma once

#include "match/game_manager.h"

namespace quorvane {

// The tests' look inside a match facade: the turn loop, the executors and the systems it wires, for
// tests that arrange a board or check the wiring itself.
struct GameManagerProbe {
    static TurnManager& turns(GameManager& game) { return game.turnManager; }
    static SetupExecutor& setup(GameManager& game) { return *game.setupExecutor; }
    static SpellEffectExecutor& spells(GameManager& game) { return *game.spellEffectExecutor; }
    static ItemSystemExecutor& items(GameManager& game) { return *game.itemSystemExecutor; }
    static BattleActionExecutor& battleActions(GameManager& game) { return *game.battleActionExecutor; }
    static ChainController& chain(GameManager& game) { return game.chainController; }
    static GameAnimationHelper& animations(GameManager& game) { return game.animationHelper; }
    static CardActivationManager& activations(GameManager& game) { return game.activationManager; }
};

}  // namespace quorvane

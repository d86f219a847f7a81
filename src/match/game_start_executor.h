#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "model/game_state.h"
#include "rules/game_start_system.h"

namespace quorvane {

// Applies what the game-start rules grant: Flow and cards from castles and relics when the match
// starts, cards from a castle and Flow from units at each turn start, the HP a castle gives a unit
// summoned next to it, and the first fog memory of the buildings on the board. The rules compute the
// amounts; this changes the seats and units, draws, plays the effects and writes the logs.
//
// One per match, made by the match facade; it holds references and owns nothing.
class GameStartExecutor {
public:
    using DrawVfxCallback = std::function<void(const DrawVfxInfo&, Player)>;

    // An empty `logCallback` writes to the match context's diagnostics slot.
    GameStartExecutor(GameState& gameState, LogCallback logCallback = {}, DrawVfxCallback onDrawVfx = {});

    // Castles of player 1 then player 2, then the relics of both.
    void processGameStartEffects();
    void processRelicGameStartEffects();
    void processCastleTurnStartEffects(Player player);
    void processUnitTurnStartEffects(Player player);
    // Remembers every building and champion on the board on its cell, for both sides.
    void initializeEnemyBuildingFog();
    void applySummonBonusHp(UnitOnBoard& unit, Position cell);

private:
    void processCastleGameStart(const UnitRef& castle, Player player, const std::string& label);
    void processRelicGameStart(Player player, const std::string& label, const std::shared_ptr<const CardModel>& relic);
    void applyGameStartResult(const GameStartResult& result, PlayerState& seat, const std::string& bonusLine);
    void playDrawVfx(const std::vector<DrawVfxInfo>& notifications, const UnitOnBoard& unit, Player player);
    void log(const std::string& line) const;

    GameState& gameState;
    LogCallback logCallback;
    DrawVfxCallback onDrawVfx;
};

}  // namespace quorvane

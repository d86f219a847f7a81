#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "match/action_result.h"
#include "match/executor_hooks.h"
#include "model/game_state.h"

namespace quorvane {

class ChainController;
class ContinuousSocketSystem;

// The second stage of a summon: where a unit card may stand, whether a chosen cell will do, and the one
// way a summoned unit enters the board. Whether the person places the unit after its card resolved, or
// the activation carries its cell (as a peer's play does), the unit is built alike: its id, category and
// blocking from the card, the card's passives, the summon HP of an adjacent castle; then the summon
// effect, vision, the logs, the chain's summon event, the continuous sockets and the auras follow.
//
// One per match, made by the match facade. It holds references to the match's state, chain and socket
// system and owns none of them.
class SummonExecutor {
public:
    // An empty `logCallback` writes to the match context's diagnostics slot.
    SummonExecutor(GameState& gameState, ChainController& chainController,
                   ContinuousSocketSystem& continuousSocketSystem, LogCallback logCallback = {},
                   ExecutorHooks* hooks = nullptr);

    // The hooks recalculate the auras after every unit that entered the board, name a seat for the match
    // log (none: the seat's player-state name) and show the card's summon at the cell (not awaited).

    // The anchors the seat (the current player when absent) may place the card on: the builder cells
    // for a card with a placement terrain; else the deployment-zone cells whose whole footprint lies in
    // the zone and is free, row by row. The cells of the `leaving` units (those the summon sacrifices
    // before its unit stands) count as free.
    std::vector<Position> getValidPlacementPositions(const CardModel& card, std::optional<Player> player = std::nullopt,
                                                     const std::vector<UnitRef>& leaving = {}) const;
    // Whether the current player's unit may stand with its anchor on the cell: its whole footprint in the
    // deployment zone (or the builder cells of a card with a placement terrain), asked first; then free of
    // units the seat knows ("Position occupied"), and on the board of units it could not see ("Something
    // unseen blocks this tile", which judged as the seat knows the board passes). The `leaving` units (those
    // the play sacrifices) leave their cells before the unit is placed.
    std::optional<std::string> validateUnitPosition(Position cell, const CardModel& card,
                                                    const std::vector<const UnitOnBoard*>& leaving = {},
                                                    Judged judged = Judged::onTheBoard) const;
    // Places the current player's unit whose card has resolved; spends no Flow and leaves the hand.
    std::optional<std::string> placeUnitAfterCast(const std::shared_ptr<const CardModel>& card, Position cell);

    // Builds the owner's unit of the card and puts it on the cell, followed by everything a summon
    // brings; the match log reads "<owner's name> <verb> <card name> at <cell>". Null when the board
    // refuses the unit (its id is spent and nothing else has changed).
    UnitRef summonUnit(const std::shared_ptr<const CardModel>& card, Player owner, Position cell,
                       const std::string& verb);

private:
    void applySummonBonusHp(UnitOnBoard& unit, Position cell);
    std::string playerName(Player seat) const;
    void log(const std::string& line) const;

    GameState& gameState;
    ChainController& chainController;
    ContinuousSocketSystem& continuousSocketSystem;
    LogCallback logCallback;
    ExecutorHooks& hooks_;
};

}  // namespace quorvane

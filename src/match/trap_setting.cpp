#include "match/trap_setting.h"

#include <nlohmann/json.hpp>

#include "foundation/enum_names.h"
#include "rules/trap_placement_system.h"

namespace quorvane {
namespace {

AllowedTrapTiles allowedTrapTilesOf(const CardModel& card) {
    if (!card.trapConfig || !card.trapConfig->allowedTiles)
        return std::nullopt;
    std::vector<TileType> types;
    for (const std::string& name : *card.trapConfig->allowedTiles)
        types.push_back(enumFromName<TileType>(name).value_or(TileType::grass));
    return types;
}

}  // namespace

std::optional<std::string> checkTrapCell(const GameState& state, const CardModel& card, Position cell, Player seat) {
    const Tile* tile = state.getTile(cell);
    if (!tile)
        return "Invalid tile position";
    std::optional<Player> occupantOwner;
    if (const UnitRef& occupant = state.getUnitAt(cell))
        occupantOwner = occupant->owner;
    const TrapPlacementResult placement = validateTrapPlacement(state.phase, occupantOwner, seat, *tile);
    if (!placement.isValid)
        return placement.errorMessage;
    const TrapPlacementResult terrain = validateTileTypeRestriction(allowedTrapTilesOf(card), tile->type);
    if (!terrain.isValid)
        return terrain.errorMessage;
    return std::nullopt;
}

bool setTrapOnTile(GameState& state, const CardModel& card, Position cell, Player seat, int cost) {
    Tile* tile = state.getTile(cell);
    if (!tile)
        return false;
    const TrapConfig config = card.trapConfig.value_or(TrapConfig{});
    TileTrap trap;
    trap.id = state.generateInstanceId("trap");
    trap.cardId = card.id;
    trap.cardName = card.name;
    trap.owner = seat;
    trap.trapType = config.trapType == "magical" ? TrapType::magical : TrapType::mechanical;
    for (const std::string& trigger : config.triggers)
        trap.triggerTypes.push_back(enumFromName<TrapTriggerType>(trigger).value_or(TrapTriggerType::onMove));
    trap.targetMode = enumFromName<TrapTargetMode>(config.targetMode).value_or(TrapTargetMode::opponent);
    trap.allowedTileTypes = allowedTrapTilesOf(card);
    trap.isRevealed = false;
    trap.placedTurn = state.turnNumber;
    trap.persistsAfterTrigger = config.persistsAfterTrigger;
    for (const CardEffect& effect : card.effects)
        trap.effects.push_back(effect.toJson());
    trap.cost = cost;
    return tile->addTrap(std::move(trap));
}

}  // namespace quorvane

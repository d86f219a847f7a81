/*
 * Checks whether a trap card may be set on a tile, turns the card into the tile's trap, and
 * charges for a card that ran into an unseen unit. checkTrapCell changes nothing and comes first;
 * after it a caller goes on to setTrapOnTile, or to loseCardToUnseenOccupant when the refusal was
 * the unseen unit. The check and the building read triggers and terrains through the same helpers,
 * so both understand a card alike.
 */
#include "match/trap_setting.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "chain/effect_resolver.h"
#include "chain/trap_trigger_system.h"
#include "foundation/enum_names.h"
#include "model/match_event_sink.h"
#include "model/seat_sight.h"
#include "rules/trap_placement_system.h"

namespace quorvane {
namespace {

// A terrain named by its value name ("riverOcean") or in snake_case ("river_ocean").
std::optional<TileType> trapTileTypeFromName(const std::string& name) {
    // "riverOcean" matches here at once; "river_ocean" does not and is normalized for a second
    // try.
    if (auto type = enumFromName<TileType>(name))
        return type;
    return enumFromName<TileType>(EffectResolver::normalizeEnumName(name));
}

// A card without a trap configuration and one with an empty trigger list are treated alike: both
// get the single trigger "on_move".
std::vector<std::string> trapTriggerTextsOf(const CardModel& card) {
    if (!card.trapConfig || card.trapConfig->triggers.empty())
        return {"on_move"};
    return card.trapConfig->triggers;
}

}  // namespace

// No value and an empty list differ: no value allows every terrain, while a list whose names are
// all unknown comes back empty. checkTrapConfiguration is what turns an unknown name into an
// error.
AllowedTrapTiles allowedTrapTilesOf(const CardModel& card) {
    if (!card.trapConfig || !card.trapConfig->allowedTiles)
        return std::nullopt;
    std::vector<TileType> types;
    for (const std::string& name : *card.trapConfig->allowedTiles)
        if (auto type = trapTileTypeFromName(name))
            types.push_back(*type);
    return types;
}

// Triggers are checked before terrains, so a card wrong in both reports its trigger.
std::optional<std::string> checkTrapConfiguration(const CardModel& card) {
    if (auto error = TrapTriggerSystem::readTriggerTypes(trapTriggerTextsOf(card)).error)
        return error;
    if (card.trapConfig && card.trapConfig->allowedTiles)
        for (const std::string& name : *card.trapConfig->allowedTiles)
            if (!trapTileTypeFromName(name))
                return "Unknown trap tile type \"" + name + "\"";
    return std::nullopt;
}

std::optional<std::string> checkTrapCell(const GameState& state, const CardModel& card, Position cell, Player seat) {
    const Tile* tile = state.getTile(cell);
    if (!tile)
        return "Invalid tile position";
    if (auto error = checkTrapConfiguration(card))
        return error;
    // The rules judge the cell as the seat sees it; a unit it cannot see stops the trap only after
    // everything the seat can see allowed it, in words that do not tell what stands there.
    const SeatSight sight(state, seat);
    // Stays empty when the seat sees nobody on the cell, even if a hidden unit stands there; that
    // case is left to the last test.
    std::optional<Player> occupantOwner;
    if (const UnitOnBoard* occupant = sight.occupantAt(cell).unit)
        occupantOwner = occupant->owner;
    const TrapPlacementResult placement = validateTrapPlacement(state.phase, occupantOwner, seat, *tile);
    if (!placement.isValid)
        return placement.errorMessage;
    const TrapPlacementResult terrain = validateTileTypeRestriction(allowedTrapTilesOf(card), tile->type);
    if (!terrain.isValid)
        return terrain.errorMessage;
    if (sight.hidesOccupantAt(cell))
        return TrapPlacementResult::unseenOccupant().errorMessage;
    return std::nullopt;
}

// Nothing is checked here: the caller must have found the unseen unit and made sure of the Flow,
// and a given slot must be a valid index. The slot or the hand gives up the card, and the scrap
// pile receives it in either case.
std::string loseCardToUnseenOccupant(GameState& state, const std::shared_ptr<const CardModel>& card, Player seat,
                                     int cost, std::optional<int> socketSlot) {
    PlayerState& player = state.getPlayerState(seat);
    player.spendFlow(cost);
    if (socketSlot)
        player.sockets[static_cast<std::size_t>(*socketSlot)].reset();
    else if (const auto held = std::find(player.hand.begin(), player.hand.end(), card); held != player.hand.end())
        player.hand.erase(held);
    player.scrapPile.push_back(card);
    state.log.push_back(player.name + " played " + card->name + " - fizzled (" + std::string(kUnseenOccupantRefusal) +
                        ")");
    state.context->report(
        match_events::Reported{.seat = seat, .sentence = {unseenOccupantLoss(*card, cost)}, .source = card});
    return std::string(kUnseenOccupantRefusal);
}

// For a card named "Pit" that costs 2 this gives "Something unseen blocks this tile: Pit and its 2
// Flow are spent".
std::string unseenOccupantLoss(const CardModel& card, int cost) {
    return std::string(kUnseenOccupantRefusal) + ": " + card.name + " and its " + std::to_string(cost) +
           " Flow are spent";
}

// The trap is completed as a local value and reaches the tile only in the last statement, so a
// false result leaves the tile without it.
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
    // Only the exact text "magical" gives a magical trap; any other text gives a mechanical one.
    trap.trapType = config.trapType == "magical" ? TrapType::magical : TrapType::mechanical;
    const TrapTriggerRead triggers = TrapTriggerSystem::readTriggerTypes(trapTriggerTextsOf(card));
    if (triggers.error)
        return false;
    trap.triggerTypes = triggers.triggerTypes;
    // An unknown target mode falls back to opponent without an error, unlike an unknown trigger,
    // which stops the trap.
    trap.targetMode = enumFromName<TrapTargetMode>(config.targetMode).value_or(TrapTargetMode::opponent);
    trap.allowedTileTypes = allowedTrapTilesOf(card);
    trap.isRevealed = false;
    trap.placedTurn = state.turnNumber;
    trap.persistsAfterTrigger = config.persistsAfterTrigger;
    // The effects are stored as JSON, so the trap carries its own description of them and keeps no
    // pointer to the card.
    for (const CardEffect& effect : card.effects)
        trap.effects.push_back(effect.toJson());
    trap.cost = cost;
    return tile->addTrap(std::move(trap));
}

}  // namespace quorvane

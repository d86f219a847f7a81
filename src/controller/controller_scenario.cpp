/*
 * Rearranges a freshly begun match into the position a scenario describes. Card ids are resolved
 * against the card pool, then hands and resources, terrain, champions, castles, units and socket
 * cards are set in that order. Vision and auras are worked out only once the board is complete,
 * and the starting phase comes last. Entries that cannot be honoured are skipped one by one, so a
 * faulty one does not stop the rest.
 */
#include <unordered_map>
#include <unordered_set>

#include "controller/unified_game_controller.h"
#include "model/board_layout.h"
#include "rules/vision_pass.h"
#include "scenarios/scenario_definition.h"

namespace quorvane {

namespace {

using ScenarioCardRef = std::shared_ptr<const CardModel>;

// Takes the starting walls off the cells the piece would cover, from both board indexes and from the fog
// memory of them: a scenario arranges its board from scratch, and its pieces go where it says.
void clearScenarioWalls(GameState& state, const UnitOnBoard& piece) {
    // Built once, on the first call, and kept for later ones; the ids tell a starting wall from
    // other units on a cell.
    static const std::unordered_set<std::string> wallIds = [] {
        std::unordered_set<std::string> ids;
        for (const board_layout::StartingWall& wall : startingWalls())
            ids.insert(wall.id);
        return ids;
    }();
    // Goes through the whole footprint, so a piece covering several cells clears the walls under
    // each of them.
    for (Position cell : piece.getOccupiedPositions()) {
        const UnitRef wall = state.getUnitAt(cell);
        // Anything that is not a starting wall stays where it is, including pieces this scenario
        // has already placed.
        if (!wall || !wallIds.contains(wall->instanceId))
            continue;
        state.unindexUnit(*wall);
        // The memory is matched by the wall object, not by cell, so every remembered entry for
        // this wall goes and those of other buildings stay.
        std::erase_if(state.lastKnownBuildings, [&](const auto& entry) { return entry.second == wall; });
    }
}

std::string scenarioCellText(Position cell) {
    return "(" + std::to_string(cell.row) + "," + std::to_string(cell.col) + ")";
}

}  // namespace

// Needs a match that has already begun: it edits that match's state in place and uses the champion
// cards chosen for it.
void UnifiedGameController::applyScenario(const ScenarioDefinition& scenario, const CardPool& cardPool) {
    GameState& state = match().arrangeState();
    const auto report = [&](const std::string& line) { logAs("Scenario", scenario.id + ": " + line); };

    std::unordered_map<std::string, ScenarioCardRef> byId;
    // If two cards in the pool share an id, the later one wins.
    for (const ScenarioCardRef& card : cardPool)
        byId[card->id] = card;
    const auto lookup = [&](const std::string& id, const std::string& where) -> ScenarioCardRef {
        auto found = byId.find(id);
        if (found != byId.end())
            return found->second;
        // A missing card is logged with the place that asked for it and comes back as null;
        // callers must test for that and pass over the entry.
        report("card " + id + " (" + where + ") is not in the card pool, skipped");
        return nullptr;
    };

    // Hands, scrap piles, Flow (not the cap), gold and the cycle counter.
    const auto fill = [&](std::vector<ScenarioCardRef>& pile, const std::vector<std::string>& ids,
                          const std::string& where) {
        for (const std::string& id : ids)
            if (ScenarioCardRef card = lookup(id, where))
                pile.push_back(std::move(card));
    };
    for (PlayerState* player : {&state.player1, &state.player2}) {
        const bool first = player == &state.player1;
        // The opening counts a seat as done with its mulligan by this flag, and the scenario's
        // hand replaces any dealt one.
        player->mulliganUsed = true;
        player->hand.clear();
        fill(player->hand, first ? scenario.player1Hand : scenario.player2Hand,
             std::string(enumName(player->player)) + " hand");
        // Unlike the hand, the scrap pile is not cleared first: the scenario's cards are added to
        // what it holds.
        fill(player->scrapPile, first ? scenario.player1ScrapPile : scenario.player2ScrapPile,
             std::string(enumName(player->player)) + " scrap pile");
        player->flow = first ? scenario.player1Flow : scenario.player2Flow;
        player->gold = first ? scenario.player1Gold : scenario.player2Gold;
    }
    state.turnNumber = scenario.turnNumber;
    // Read after the turn number is set, and passed to every equip and bonus calculation below.
    const bool sun = state.isSunCycle();

    // Terrain is changed before any piece is placed, so placement meets the scenario's tiles. An
    // override for a position without a tile is ignored.
    for (const ScenarioTileOverride& override : scenario.tileOverrides)
        if (Tile* tile = state.getTile(override.position))
            tile->type = override.tileType;

    // A piece that the board still refuses stays off it, and the log says so.
    const auto place = [&](const UnitRef& piece) {
        // The walls must go before placeUnit is tried, since they would still hold the cells.
        clearScenarioWalls(state, *piece);
        if (state.placeUnit(piece, piece->position))
            return true;
        report(piece->card->id + " refused at " + scenarioCellText(piece->position) + ", not placed");
        return false;
    };

    // Champions and castles: the cards the match chose, at the scenario's cells.
    for (PlayerState* player : {&state.player1, &state.player2}) {
        const bool first = player == &state.player1;
        const std::string side(enumName(player->player));
        if (player->championCard) {
            auto champion = std::make_shared<UnitOnBoard>(
                player->championCard, side + "_champion", player->player,
                first ? scenario.player1ChampionPosition : scenario.player2ChampionPosition,
                UnitPlacement{.category = UnitCategory::champion, .zIndex = 15});
            // The player's champion pointer changes only if the board took the piece, so it does
            // not point at a champion that was refused.
            if (place(champion))
                player->champion = champion;
        }
    }
    for (PlayerState* player : {&state.player1, &state.player2}) {
        const bool first = player == &state.player1;
        // Player 1's castle may be left out of a scenario, while player 2's position is given in
        // each one; the explicit optional gives both branches one type.
        const std::optional<Position> cell =
            first ? scenario.player1CastlePosition : std::optional<Position>(scenario.player2CastlePosition);
        if (!cell)
            continue;
        auto castle = std::make_shared<UnitOnBoard>(
            state.getCastleCardForPlayer(player->player), std::string(enumName(player->player)) + "_castle",
            player->player, *cell, UnitPlacement{.category = UnitCategory::building, .zIndex = 10});
        if (place(castle))
            player->castle = castle;
    }

    for (const ScenarioUnit& entry : scenario.units) {
        const std::string cell = scenarioCellText(entry.position);
        ScenarioCardRef card = lookup(entry.cardId, "unit at " + cell);
        if (!card)
            continue;
        // A card without stats is placed as an ordinary unit that blocks neither movement nor
        // sight.
        const bool structure = card->stats && card->stats->isStructure;
        // The cell keeps ids apart when several units are made in the same millisecond: at time
        // 5000, cells (3,4) and (3,5) end in _5000_3_4 and _5000_3_5.
        const std::string id = std::string(enumName(entry.owner)) + "_unit_" + std::to_string(clock().nowMs()) + "_" +
                               std::to_string(entry.position.row) + "_" + std::to_string(entry.position.col);
        auto unit = std::make_shared<UnitOnBoard>(
            card, id, entry.owner, entry.position,
            UnitPlacement{.category = structure ? UnitCategory::building : UnitCategory::unit,
                          .blocksMovement = structure,
                          .blocksVision = card->stats && card->stats->structureBlocksVision()});
        if (entry.currentHp)
            unit->currentHp = *entry.currentHp;
        for (const std::string& itemId : entry.equippedItems) {
            ScenarioCardRef item = lookup(itemId, "item of the unit at " + cell);
            if (!item || !unit->canEquipItem(*item))
                continue;
            // A negative slot means the item has no place on this unit; it is then dropped without
            // a log line, as is one the unit cannot equip.
            if (const std::int64_t slot = unit->findSlotForItem(*item); slot >= 0)
                unit->equipItem(item, slot, sun);
        }
        if (card->stats && card->stats->autoNova)
            unit->addStatusEffect("auto_nova");
        // Runs once after the last item, so the bonuses reflect the full equipment in the current
        // cycle.
        unit->recalculateItemBonuses(sun);
        place(unit);
    }

    for (const ScenarioSocketCard& entry : scenario.socketCards) {
        PlayerState& player = state.getPlayerState(entry.owner);
        // The slot is checked before the card is looked up. When two entries name the same slot
        // the first keeps it, and the second is passed over.
        if (entry.slotIndex < 0 || entry.slotIndex >= static_cast<int>(PlayerState::kSocketSlotCount) ||
            player.sockets[static_cast<std::size_t>(entry.slotIndex)])
            continue;
        ScenarioCardRef card = lookup(entry.cardId, "socket slot " + std::to_string(entry.slotIndex));
        if (!card)
            continue;
        const std::string slot = std::to_string(entry.slotIndex);
        SocketedCard socketed(player.name + "_socket_" + slot + "_" + std::to_string(state.turnNumber), card,
                              entry.owner, entry.slotIndex, state.turnNumber, entry.isFaceUp);
        socketed.isEnabled = entry.isEnabled;
        player.sockets[static_cast<std::size_t>(entry.slotIndex)] = std::move(socketed);
    }
    // Face-up continuous socket cards take effect as on a socketing.
    match().refreshSocketModifiers();

    // Both seats are computed after the last piece and tile are in place; an earlier pass would
    // miss what follows it.
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
    match().recalculateAuras();

    state.phase = scenario.startingPhase;
    // Setting the phase alone does not start a battle: it has to be prepared now and its loop
    // launched. Other starting phases need only the assignment.
    if (scenario.startingPhase == GamePhase::battlePhase) {
        match().prepareBattlePhase();
        spawnDetached(
            [](UnifiedGameController* self) -> QCoro::Task<void> {
                // The controller comes in as a parameter, not a capture: parameters are copied
                // into the coroutine frame, whereas a capture would vanish with the temporary
                // lambda at the first suspension.
                co_await self->guarded(self->clock().delay(kScenarioBattleStartMs));
                spawnDetached(self->match().runPreparedBattlePhase(), "UnifiedGameController");
            }(this),
            "UnifiedGameController");
    }
    notify();
}

}  // namespace quorvane

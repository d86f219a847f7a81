// The spells that change the board: tile upgrades, the hostile token, structures, karmic balance and
// position swaps.

#include <algorithm>

#include "foundation/clock.h"
#include "foundation/enum_names.h"
#include "foundation/random.h"
#include "match/effect_value_reader.h"
#include "match/executor_support.h"
#include "match/spell_effect_executor.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/match_requests.h"
#include "model/seat_sight.h"
#include "rules/win_condition.h"

namespace quorvane {
namespace {

using executor_support::asInt;

// Each handler checks its targets in turn and, if one is missing or no longer fits, logs the
// reason to both logs and leaves through co_return without reaching stateChanged. Otherwise it
// changes gameState directly, requests a visual effect at the cell, writes its log lines and ends
// with stateChanged. Token and upgrade ids come out of the effect's value, and token cards are
// then looked up through the hooks. Handlers that place something recalculate vision straight
// after the placement. Only the position swap suspends, for this many milliseconds, so it alone
// has to look at the board a second time before acting.
constexpr std::int64_t kSwapPauseMs = 400;

// The effect's own visual effect, else the default.
std::string boardSpellVfx(const CardEffect& effect, const char* fallback) {
    return effect.vfx ? effect.vfx->vfxId : std::string(fallback);
}

// A token or upgrade id: the effect's value taken as text; none when it carries no value.
std::optional<std::string> boardSpellValueId(const CardEffect& effect) {
    // The value is kept in a local because json points into it; the text has to be built before
    // this function returns.
    const EffectValue value = effect.effectiveValue();
    const Json* json = std::get_if<Json>(&value);
    // Two cases count as no value: a value that is not held as JSON at all, and a JSON null.
    if (!json || json->is_null())
        return std::nullopt;
    return EffectValueReader::text(*json);
}

// Before 12 and after 9 gives "(12 → 9)".
std::string hpChangeText(std::int64_t before, std::int64_t after) {
    return "(" + std::to_string(before) + " \u2192 " + std::to_string(after) + ")";
}

// White costs count for, black costs against; other karma counts nothing.
std::int64_t karmaTally(const std::vector<std::shared_ptr<const CardModel>>& cards) {
    // Whites costing 3 and 2 with a black costing 4 give 3 + 2 - 4 = 1. An empty pile gives 0, and
    // the result is negative when black outweighs white. Entries must not be null, since each one
    // is dereferenced.
    std::int64_t tally = 0;
    for (const auto& card : cards) {
        // The comparison is exact, so any other spelling or case of the colour falls through and
        // leaves the tally alone.
        if (card->karma == "white")
            tally += card->cost;
        else if (card->karma == "black")
            tally -= card->cost;
    }
    return tally;
}

// The fire totem's countdown: three battle phases, then it destroys itself.
BuffDebuffInstance fireTotemTimer(GameState& state, const CardModel& token) {
    // This only describes the countdown. Nothing here counts it down or removes the totem: the
    // duration mode, the remaining count and the expiry fields are data for the code that
    // processes buffs.
    BuffDebuffInstance timer;
    timer.id = state.generateInstanceId("buff");
    timer.type = BuffDebuffType::buff;
    timer.category = BuffDebuffCategory::magical;
    timer.name = "Fire Totem Timer";
    timer.description = "This totem will self-destruct when the timer expires";
    timer.sourceCardId = token.id;
    timer.sourceName = token.name;
    timer.iconId = "buff_fire_totem_timer";
    timer.durationMode = DurationMode::battleBased;
    // Remaining and maximum start equal, so a change to the length of the countdown has to be made
    // in both.
    timer.remainingDuration = 3;
    timer.maxDuration = 3;
    timer.stacks = 1;
    timer.canBeDispelled = false;
    timer.visibleToEnemy = true;
    timer.appliedTurn = state.turnNumber;
    timer.appliedBattlePhase = 0;
    timer.expireVfxId = "explosion_fire";
    // The expiry action is named by a string, so this text must match what the expiry code looks
    // for.
    timer.onExpireEffect = "destroy_unit";
    return timer;
}

}  // namespace

std::shared_ptr<const CardModel> SpellEffectExecutor::lookupToken(const std::string& id) const {
    // The result may be null for an unknown id; both callers test for that and fizzle.
    return hooks_.tokenCard(id);
}

bool SpellEffectExecutor::grantsBuilderRefund(Position cell, Player caster) const {
    // Only the four orthogonal neighbours count, not the diagonals. For cell (0, 3) these are (-1,
    // 3), (1, 3), (0, 2) and (0, 4), so at an edge getUnitAt is asked about a cell off the board
    // and has to answer with no unit.
    for (Position neighbour : {Position{cell.row - 1, cell.col}, Position{cell.row + 1, cell.col},
                               Position{cell.row, cell.col - 1}, Position{cell.row, cell.col + 1}}) {
        const UnitRef& unit = gameState.getUnitAt(neighbour);
        if (!unit || unit->owner != caster)
            continue;
        for (const CardEffect& effect : unit->card->effects) {
            // Both conditions are needed: a builder effect under another trigger gives no refund.
            if (effect.trigger.id() != EffectTrigger::passive || effect.effect.id() != EffectId::builder)
                continue;
            // The refund needs a JSON object with a "materials" list. A value of another shape is
            // skipped, and the unit's remaining effects are still examined.
            const EffectValue value = effect.effectiveValue();
            const Json* map = std::get_if<Json>(&value);
            if (!map || !map->is_object())
                continue;
            const std::vector<std::string> materials =
                EffectValueReader::stringList(EffectValueReader::at(*map, "materials"));
            // The first match ends the search, so two builders beside the same cell still earn a
            // single refund.
            if (std::find(materials.begin(), materials.end(), "wood") != materials.end())
                return true;
        }
    }
    return false;
}

QCoro::Task<void> SpellEffectExecutor::executePlaceTileUpgradeEffect(const CardEffect& effect, Player caster,
                                                                     const CardActivation& activation) {
    if (!activation.targetPosition) {
        log("[SpellEffect] place_tile_upgrade: No target position (fizzle)");
        matchLog("Tile upgrade spell fizzled (no position)");
        co_return;
    }
    const Position cell = *activation.targetPosition;
    // The pointer leads into the match's own board, so writing through it below changes the tile
    // in play.
    Tile* tile = gameState.getTile(cell);
    if (!tile) {
        log("[SpellEffect] place_tile_upgrade: No tile at " + cell.toString() + " (fizzle)");
        matchLog("Tile upgrade spell fizzled (no tile)");
        co_return;
    }
    // A tile holds one upgrade at a time; the existing one stays, whichever player placed it.
    if (tile->upgrade) {
        log("[SpellEffect] place_tile_upgrade: Tile already has upgrade (fizzle)");
        matchLog("Tile upgrade spell fizzled (tile already upgraded)");
        co_return;
    }
    // An effect without a value leaves this empty. An empty optional equals neither id, so that
    // case ends in the unknown-upgrade branch and is logged as "null".
    const std::optional<std::string> upgradeId = boardSpellValueId(effect);
    TileUpgrade upgrade;
    if (upgradeId == TileUpgrade::kWoodBridge) {
        upgrade = TileUpgrade::woodBridge(caster);
    } else if (upgradeId == TileUpgrade::kBush) {
        upgrade = TileUpgrade::bush(caster);
    } else {
        log("[SpellEffect] place_tile_upgrade: Unknown upgrade ID: " + upgradeId.value_or("null"));
        matchLog("Tile upgrade spell fizzled (unknown upgrade)");
        co_return;
    }
    // The tile is written only after every check has passed, so a fizzle leaves it untouched.
    tile->upgrade = upgrade;
    requestEffect(*gameState.context, boardSpellVfx(effect, "summon_structure"), cell);
    // Vision is worked out after the upgrade is on the tile, so that the calculation reads the new
    // board.
    recalculateVision();
    log("[SpellEffect] place_tile_upgrade: Placed " + upgrade.displayName() + " at " + cell.toString());
    matchLog("Placed " + upgrade.displayName() + " at " + cell.toString());

    // A bush never earns the refund; only the wood bridge does, and only beside a wood builder
    // owned by the caster.
    if (upgrade.type == TileUpgrade::kWoodBridge && grantsBuilderRefund(cell, caster)) {
        PlayerState& player = gameState.getPlayerState(caster);
        // With a cap of 5, Flow 3 becomes 4 and Flow 5 stays 5. The inner max keeps the upper
        // bound from falling below 0, because std::clamp is undefined when its bounds are
        // reversed.
        player.flow = std::clamp(player.flow + 1, 0, std::max(player.flowCap, 0));
        log("[SpellEffect] Builder refund: +1 Flow (now " + std::to_string(player.flow) + ")");
        matchLog("Builder refund: +1 Flow");
    }
    stateChanged();
}

std::vector<Position> SpellEffectExecutor::getHostileTokenSpawnPositions() const {
    // Walls of both seats go into one set, so cells reached from several walls are stored once and
    // each lookup below is a single test.
    PositionSet excluded;
    for (Player seat : {Player::player1, Player::player2}) {
        for (Position wall : gameState.getWallPositions(seat)) {
            excluded.insert(wall);
            for (Position neighbour : wall.allNeighbors())
                excluded.insert(neighbour);
        }
    }
    std::vector<Position> cells;
    // The order of this scan matters: the summoning spell picks by index into the list, so another
    // order would put the token on a different cell for the same random number.
    for (int row = 0; row < board_layout::kBoardSize; ++row) {
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            const Tile* tile = gameState.getTile(cell);
            // The null test has to come first, since the tile's type is read right after it.
            if (tile && tile->type == TileType::grass && !excluded.contains(cell) && !gameState.getUnitAt(cell))
                cells.push_back(cell);
        }
    }
    return cells;
}

QCoro::Task<void> SpellEffectExecutor::executeSummonHostileTokenEffect(const CardEffect& effect, Player caster) {
    const std::optional<std::string> tokenId = boardSpellValueId(effect);
    if (!tokenId) {
        log("[SpellEffect] summon_hostile_token: No token ID in effect");
        matchLog("Haunted Grounds fizzled (no token ID)");
        co_return;
    }
    std::shared_ptr<const CardModel> tokenCard = lookupToken(*tokenId);
    if (!tokenCard) {
        log("[SpellEffect] summon_hostile_token: Token card not found: " + *tokenId);
        matchLog("Haunted Grounds fizzled (token not found)");
        co_return;
    }
    const std::vector<Position> candidates = getHostileTokenSpawnPositions();
    // The spawn cell comes from the match's generator, so that every copy of a seeded match agrees.
    const Position cell = candidates.empty() ? Position{}
                                             : candidates[static_cast<std::size_t>(gameState.context->random->nextInt(
                                                   static_cast<int>(candidates.size())))];
    // With no free cell, nothing is drawn from the generator and no instance id is used up; the
    // default cell above is then only a filler that the null token keeps from being used.
    auto token = candidates.empty() ? nullptr
                                    : std::make_shared<UnitOnBoard>(
                                          tokenCard, gameState.generateInstanceId("hostile_token"), caster, cell);
    if (token) {
        // Passives and the status are applied before placement, so the token is already hostile
        // when the board first holds it. Its owner is still the caster; the hostility comes from
        // the status alone.
        token->applyCardPassives();
        token->addStatusEffect("hostile_to_all");
    }
    // A token larger than one cell may not fit where a single cell is free.
    if (!token || !gameState.placeUnit(token, cell)) {
        // An empty candidate list and a refused placement both end here, with the same message.
        log("[SpellEffect] summon_hostile_token: No valid grass tiles available");
        matchLog("Haunted Grounds fizzled (no valid tiles)");
        co_return;
    }
    requestEffect(*gameState.context, boardSpellVfx(effect, "summon_portal_black"), cell);
    recalculateVision();
    // Sight is tested after the vision recalculation, so the answer takes the newly placed token
    // into account.
    const bool visible = SeatSight(gameState, caster).sees(cell);
    // The match log gives the cell only when the caster can see it; otherwise the line just says
    // that something appeared.
    matchLog(visible ? "A Restless Specter materialized at " + cell.toString() + "!"
                     : std::string("A Restless Specter materialized somewhere on the battlefield..."));
    log("[SpellEffect] summon_hostile_token: Placed " + tokenCard->name + " at " + cell.toString() +
        " (visible to caster: " + executor_support::flagText(visible) + ")");
    stateChanged();
}

QCoro::Task<void> SpellEffectExecutor::executeSummonStructureEffect(const CardEffect& effect, Player caster,
                                                                    const CardActivation& activation) {
    if (!activation.targetPosition) {
        log("[SpellEffect] summon_structure: No target position (fizzle)");
        matchLog("Structure spell fizzled (no position)");
        co_return;
    }
    const Position cell = *activation.targetPosition;
    // Occupancy is tested before the token is looked up, so an occupied cell is reported as such
    // even when the effect also lacks a token id.
    if (gameState.getUnitAt(cell)) {
        log("[SpellEffect] summon_structure: Position occupied (fizzle)");
        matchLog("Structure spell fizzled (position occupied)");
        co_return;
    }
    const std::optional<std::string> tokenId = boardSpellValueId(effect);
    if (!tokenId) {
        log("[SpellEffect] summon_structure: No token ID in effect");
        matchLog("Structure spell fizzled (no token ID)");
        co_return;
    }
    std::shared_ptr<const CardModel> tokenCard = lookupToken(*tokenId);
    if (!tokenCard) {
        log("[SpellEffect] summon_structure: Token card not found: " + *tokenId);
        matchLog("Structure spell fizzled (token not found)");
        co_return;
    }
    // The id prefix carries the seat's name. The handler shares ownership of the token with the
    // board, because it still adds a status and a buff after placement.
    auto token = std::make_shared<UnitOnBoard>(
        tokenCard, gameState.generateInstanceId(std::string(enumName(caster)) + "_token"), caster, cell);
    // The board refuses a cell off the board, a blocked tile or a footprint that runs into another unit.
    if (!gameState.placeUnit(token, cell)) {
        log("[SpellEffect] summon_structure: Cannot place " + tokenCard->name + " at " + cell.toString() + " (fizzle)");
        matchLog("Structure spell fizzled (position blocked)");
        co_return;
    }
    requestEffect(*gameState.context, boardSpellVfx(effect, "summon_structure"), cell);
    // Tokens whose stats ask for auto nova get both the status and the self-destruct timer. This
    // follows placement, so a refused token never uses up a buff id.
    if (tokenCard->stats && tokenCard->stats->autoNova) {
        token->addStatusEffect("auto_nova");
        token->addBuff(fireTotemTimer(gameState, *tokenCard));
    }
    recalculateVision();
    log("[SpellEffect] summon_structure: Placed " + tokenCard->name + " at " + cell.toString());
    matchLog("Summoned " + tokenCard->name + " at " + cell.toString());
    stateChanged();
}

QCoro::Task<void> SpellEffectExecutor::executeKarmicBalanceEffect(const CardEffect& effect, UnitRef target) {
    if (!target) {
        log("[SpellEffect] karmic_balance: No target (fizzle)");
        matchLog("Karmic Balance fizzled (no target)");
        co_return;
    }
    // The target is looked up again by position and then compared by instance id, so a different
    // unit now standing on that cell is not hit in its place.
    const UnitRef& standing = gameState.getUnitAt(target->position);
    if (!standing || standing->instanceId != target->instanceId) {
        log("[SpellEffect] karmic_balance: Target no longer exists (fizzle)");
        matchLog("Karmic Balance fizzled (target removed)");
        co_return;
    }
    // This copy shares ownership, so the unit and the card name referred to below outlive its
    // removal from the board.
    const UnitRef unit = standing;
    // Both scrap piles are counted whoever casts the spell, so the outcome does not depend on the
    // caster.
    const std::int64_t p1 = karmaTally(gameState.player1.scrapPile);
    const std::int64_t p2 = karmaTally(gameState.player2.scrapPile);
    // Tallies of 5 and -8 leave -3, which deals 3 damage; tallies of 4 and 2 leave 6, which heals
    // up to 6.
    const std::int64_t remainder = p1 + p2;
    log("[SpellEffect] karmic_balance: p1=" + std::to_string(p1) + ", p2=" + std::to_string(p2) +
        ", remainder=" + std::to_string(remainder));
    matchLog("Karma tally: P1=" + std::to_string(p1) + ", P2=" + std::to_string(p2) +
             ", remainder=" + std::to_string(remainder));
    const std::string& name = unit->card->name;
    if (remainder >= 1) {
        requestEffect(*gameState.context, boardSpellVfx(effect, "ability_heal_large"), unit->position);
        const std::int64_t before = unit->currentHp;
        unit->heal(remainder);
        // The gain is measured rather than assumed: if HP goes from 8 to 10 under a heal of 6, the
        // log and the event both say 2.
        const std::int64_t gained = unit->currentHp - before;
        matchLog("Karmic Balance healed " + name + " for " + std::to_string(gained) + " HP " +
                 hpChangeText(before, unit->currentHp));
        gameState.context->report(
            match_events::Healed{.unitId = unit->instanceId, .cell = unit->position, .amount = asInt(gained)});
    } else if (remainder <= -1) {
        // The sign is turned so that the damage is positive: a remainder of -3 becomes 3.
        const std::int64_t damage = -remainder;
        requestEffect(*gameState.context, boardSpellVfx(effect, "ability_damage_large"), unit->position);
        const std::int64_t before = unit->currentHp;
        unit->takeRawDamage(damage);
        matchLog("Karmic Balance dealt " + std::to_string(damage) + " psychic damage to " + name + " " +
                 hpChangeText(before, unit->currentHp));
        // The event is reported before the death check, so it comes ahead of whatever the unit's
        // death sets off.
        gameState.context->report(match_events::Damaged{
            .unitId = unit->instanceId, .cell = unit->position, .amount = asInt(damage), .raw = true});
        if (unit->currentHp < 1) {
            matchLog(name + " was destroyed!");
            // It leaves through the match's death path (death effects, items, overlays) when there is one.
            if (!hooks_.defeatUnit(unit, nullptr))
                executor_support::removeFromBoard(gameState, unit);
            // The end of the match is tested once the dead unit has been dealt with. The rules are
            // consulted here only when the hook answers false; the log line and the phase change
            // are then made on the spot.
            if (!hooks_.checkGameOver() && isGameOver(gameState)) {
                gameState.log.push_back(getGameOverReason(gameState).value_or("Game Over!"));
                gameState.phase = GamePhase::gameOver;
            }
        }
    } else {
        log("[SpellEffect] karmic_balance: Remainder is 0, fizzle");
        matchLog("Karmic Balance fizzled (karma in perfect balance)");
        // The balanced case plays a fixed effect and ignores the spell's own one, and it still
        // reaches the stateChanged below.
        requestEffect(*gameState.context, "default_damage", unit->position);
    }
    stateChanged();
}

QCoro::Task<void> SpellEffectExecutor::executeSwapPositionsEffect(const CardEffect& effect,
                                                                  const CardActivation& activation) {
    if (!activation.targetUnit || !activation.swapTargetUnit) {
        log("[SpellEffect] swap_positions: Missing swap targets");
        matchLog("Planar Swap fizzled (missing targets)");
        co_return;
    }
    // These are owning copies, so both units stay valid through the wait even if one leaves the
    // board meanwhile.
    UnitRef first = gameState.getUnitAt(activation.targetUnit->position);
    UnitRef second = gameState.getUnitAt(activation.swapTargetUnit->position);
    if (!first || !second) {
        log("[SpellEffect] swap_positions: Target unit no longer exists (fizzle)");
        matchLog("Planar Swap fizzled (target removed)");
        co_return;
    }
    // One unit cannot trade places with itself (both targets naming it, or both cells under one piece).
    if (first == second) {
        log("[SpellEffect] swap_positions: Missing swap targets");
        matchLog("Planar Swap fizzled (missing targets)");
        co_return;
    }
    // The starting cells are saved now because three later steps need them: the visual effects,
    // the check after the wait and the closing log line.
    const Position firstCell = first->position;
    const Position secondCell = second->position;
    // Unlike the other board spells, the swap has no default effect; without one of its own it
    // shows nothing.
    if (effect.vfx) {
        requestEffect(*gameState.context, effect.vfx->vfxId, firstCell);
        requestEffect(*gameState.context, effect.vfx->vfxId, secondCell);
    }
    // The effect and the activation are references and are not read past this point; what follows
    // works on locals kept in the coroutine.
    co_await guard_(gameState.context->clock.delay(kSwapPauseMs));
    // The wait let other work run: both units must still stand where they stood.
    if (!executor_support::isOnBoard(gameState, first) || !executor_support::isOnBoard(gameState, second) ||
        first->position != firstCell || second->position != secondCell) {
        log("[SpellEffect] swap_positions: Target unit no longer exists (fizzle)");
        matchLog("Planar Swap fizzled (target removed)");
        co_return;
    }
    // The swap can still be refused, for instance when the footprints do not fit, and nothing is
    // marked or announced in that case.
    if (!executor_support::swapAnchors(gameState, first, second)) {
        log("[SpellEffect] swap_positions: No room to swap " + first->card->name + " and " + second->card->name +
            " (fizzle)");
        matchLog("Planar Swap fizzled (no room)");
        co_return;
    }
    // Both units are marked as having attacked, whichever side owns them.
    first->hasAttacked = true;
    second->hasAttacked = true;
    matchLog("Swapped " + first->card->name + " and " + second->card->name + "!");
    // The cells printed are the ones the units stood on before the swap, not their present ones.
    log("[SpellEffect] swap_positions: Swapped " + first->card->name + " at " + firstCell.toString() + " with " +
        second->card->name + " at " + secondCell.toString());
    stateChanged();
}

}  // namespace quorvane

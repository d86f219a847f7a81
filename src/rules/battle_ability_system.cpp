/*
 * Decides whether a unit may use the battle ability on its card, where that ability can be aimed,
 * and carries out the use. canUseBattleAbility asks whether the cost can be met and some target
 * exists. checkBattleAbility starts from that answer, judges one concrete use with its target,
 * card and chosen Flow, and collects what the use aims at without touching the match.
 * useBattleAbility repeats that check, places a summoned token, takes the payment, applies the
 * effect and marks the unit as having acted. The target queries at the end serve both checks, so
 * what is offered and what is accepted follow the same filters.
 */
#include "rules/battle_ability_system.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "model/board_layout.h"
#include "model/buff_debuff.h"
#include "model/seat_sight.h"
#include "rules/effect_values.h"
#include "rules/placement_room.h"

namespace quorvane {
namespace {

bool onBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

// True only for a JSON boolean true: a missing key, a number or the text "true" counts as false.
// The type is tested before get, which throws on a value of another type.
bool paramIsTrue(const Json& params, std::string_view key) {
    auto found = params.find(key);
    return found != params.end() && found->is_boolean() && found->get<bool>();
}

// A value that is not text is treated like a missing key, so callers can fall back to a default
// with value_or.
std::optional<std::string> paramText(const Json& params, std::string_view key) {
    auto found = params.find(key);
    if (found == params.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// Walks from the caster's anchor in one direction for the ability's line length; the cell that stops the
// walk is not part of the line.
void walkLine(const UnitOnBoard& unit, const GameState& state, const BattleAbility& ability, Position step,
              std::vector<Position>& cells) {
    const Json& params = ability.params();
    // Three cells when the card gives no length. From row 4, column 2 with the step {-1, 0} that
    // is rows 3, 2 and 1 of column 2. A length of zero or less adds nothing.
    const std::int64_t length = wholeNumberAt(params, "line_length").value_or(3);
    const bool stopsAtWater = paramIsTrue(params, "stops_at_water");
    const bool stopsAtStructures = paramIsTrue(params, "stops_at_structures");
    // Counting starts at 1 because step 0 is the caster's own anchor. Cells go in from nearest to
    // farthest, and each stop below returns at once, so a line has no gaps and nothing behind an
    // obstacle is hit.
    for (std::int64_t i = 1; i <= length; ++i) {
        const Position cell{unit.position.row + static_cast<int>(i) * step.row,
                            unit.position.col + static_cast<int>(i) * step.col};
        if (!onBoard(cell))
            return;
        // A cell for which no tile is returned does not stop the line; blocked terrain stops it
        // whatever the ability's parameters say.
        const Tile* tile = state.getTile(cell);
        if (tile && tile->type == TileType::blocked)
            return;
        // Bridged water lets the line through even when the ability stops at water.
        if (stopsAtWater && tile && tile->isWater() && !tile->hasBridge())
            return;
        if (stopsAtStructures) {
            // The occupant is asked for through the caster's seat, not read from the raw board, so
            // the cells offered to a player follow what that seat knows. Only buildings stop the
            // walk; other units stand inside the line.
            const UnitOnBoard* standing = SeatSight(state, unit.owner).occupantAt(cell).unit;
            if (standing && standing->category == UnitCategory::building)
                return;
        }
        cells.push_back(cell);
    }
}

// The category named by the ability; names are matched exactly, anything else is magical.
BuffDebuffCategory categoryOf(const Json& params) {
    if (auto name = paramText(params, "category"))
        return enumFromName<BuffDebuffCategory>(*name).value_or(BuffDebuffCategory::magical);
    return BuffDebuffCategory::magical;
}

// The value names, plus "battle_based" and "turn_based"; anything else counts in turns.
DurationMode durationModeOf(const Json& params) {
    const std::string name = paramText(params, "duration_mode").value_or("turn_based");
    if (name == "battle_based")
        return DurationMode::battleBased;
    if (name == "turn_based")
        return DurationMode::turnBased;
    return enumFromName<DurationMode>(name).value_or(DurationMode::turnBased);
}

// Builds the instance for both the enemy debuff and the self buff; the type decides only the
// stored type and the fallback name. Each call draws a new id from the match context, so call it
// only once the effect is really going to be applied.
BuffDebuffInstance buildFromParams(const UnitOnBoard& caster, const GameState& state, const BattleAbility& ability,
                                   BuffDebuffType type) {
    const Json& params = ability.params();
    const bool debuff = type == BuffDebuffType::debuff;
    // One when the card names no duration. The same number fills the remaining and the maximum
    // duration, so the instance starts at full length; durationMode says what it is counted in.
    const std::int64_t duration = wholeNumberAt(params, "duration").value_or(1);
    BuffDebuffInstance instance{
        .id = state.context->ids.nextBuffDebuffId(),
        .type = type,
        .category = categoryOf(params),
        .name = paramText(params, "name").value_or(debuff ? "Debuff" : "Buff"),
        .sourceCardId = caster.card->id,
        .sourceName = caster.card->name,
        .iconId = paramText(params, "icon_id"),
        .durationMode = durationModeOf(params),
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .maxStacks = wholeNumberAt(params, "max_stacks"),
        .canBeDispelled = true,
        .visibleToEnemy = true,
        .appliedTurn = state.turnNumber,
        .appliedBattlePhase = state.turnNumber,
    };
    // Modifiers are read entry by entry: one whose amount wholeNumber cannot read is dropped while
    // the others still apply. Without a "stats" object the instance carries no modifiers from the
    // card.
    auto stats = params.find("stats");
    if (stats != params.end() && stats->is_object())
        for (const auto& [stat, amount] : stats->items())
            if (auto whole = wholeNumber(amount))
                instance.statModifiers[stat] = *whole;
    return instance;
}

// Manhattan distance from the caster's anchor to the nearest cell the target covers: a larger unit is
// reached at any of its cells.
int abilityDistance(const UnitOnBoard& caster, const UnitOnBoard& target) {
    // Only the target's footprint counts, the caster is measured from its anchor alone. With a
    // caster at (0, 0) and a target covering (0, 3) and (0, 2), the distance is 2.
    int nearest = caster.position.distanceTo(target.position);
    for (Position covered : target.getOccupiedPositions())
        nearest = std::min(nearest, caster.position.distanceTo(covered));
    return nearest;
}

// Compares references, not unit contents, so it finds the very same unit object and not one that
// merely looks equal.
bool contains(const std::vector<UnitRef>& units, const UnitRef& unit) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

void diagnose(const GameState& state, const std::string& message) {
    state.context->diagnose("BattleAbility", message);
}

}  // namespace

// Leaves the payment fields at zero and empty, which holds for its uses here because each of them
// comes before payment.
BattleAbilityResult BattleAbilityResult::failure(std::string text) {
    BattleAbilityResult result;
    result.message = std::move(text);
    return result;
}

// Returns a new value built from the card on every call. Code that keeps a reference to its
// costType or effectType must keep the returned ability alive as long as that reference.
std::optional<BattleAbility> BattleAbilitySystem::getBattleAbility(const UnitOnBoard& unit) {
    for (const CardEffect& effect : unit.card->effects)
        if (effect.trigger.id() == EffectTrigger::battleAbility)
            return BattleAbility::fromEffect(effect);
    return std::nullopt;
}

// Answers for the unit as a whole, before a target, a card or a Flow amount is chosen. The cost is
// tested before the targets, so a unit lacking both reports the cost.
BattleAbilityCheckResult BattleAbilitySystem::canUseBattleAbility(const UnitOnBoard& unit, const GameState& state) {
    auto ability = getBattleAbility(unit);
    if (!ability)
        return BattleAbilityCheckResult::failure("Unit has no battle ability");

    const PlayerState& owner = state.getPlayerState(unit.owner);
    const std::int64_t cost = ability->costAmount();
    const std::string& costType = ability->costType();
    // An empty hand is refused even at a cost of 0, since a use with this cost type has to name a
    // card.
    if (costType == "discard_card") {
        if (owner.hand.empty())
            return BattleAbilityCheckResult::failure("No cards in hand to discard");
        if (static_cast<std::int64_t>(owner.hand.size()) < cost)
            return BattleAbilityCheckResult::failure("Need " + std::to_string(cost) + " cards to discard, only have " +
                                                     std::to_string(owner.hand.size()));
    } else if (costType == "pay_flow") {
        // Tests the fixed cost or the minimum of a variable one. A higher amount picked later is
        // tested again in checkBattleAbility.
        if (owner.flow < cost)
            return BattleAbilityCheckResult::failure("Need " + std::to_string(cost) + " Flow, only have " +
                                                     std::to_string(owner.flow));
    } else if (costType == "sacrifice_hp") {
        // The unit must survive its own payment: with 3 HP a cost of 3 is refused and a cost of 2
        // leaves 1.
        if (cost >= unit.currentHp)
            return BattleAbilityCheckResult::failure("Would kill unit (need " + std::to_string(cost) + " HP, have " +
                                                     std::to_string(unit.currentHp) + ")");
    }

    const std::string& kind = ability->effectType();
    if (kind == "summon_token") {
        auto cells = getValidTokenPlacements(unit, state);
        if (cells.empty())
            return BattleAbilityCheckResult::failure("No valid placement positions");
        return BattleAbilityCheckResult::success(std::move(cells));
    }
    if (kind == "heal_target") {
        if (getValidHealTargets(unit, state, *ability).empty())
            return BattleAbilityCheckResult::failure("No valid heal targets in range");
        return BattleAbilityCheckResult::success();
    }
    if (kind == "apply_debuff") {
        if (getValidDebuffTargets(unit, state, *ability).empty())
            return BattleAbilityCheckResult::failure("No valid targets in range");
        return BattleAbilityCheckResult::success();
    }
    if (kind == "line_aoe_damage") {
        // One open direction is enough to pass here. The cells of all four directions are returned
        // together, so the direction actually clicked still has to be checked on its own.
        auto cells = getValidLineAoePositions(unit, state, *ability);
        if (cells.empty())
            return BattleAbilityCheckResult::failure("No valid directions for flame wave");
        return BattleAbilityCheckResult::success(std::move(cells));
    }
    // A self buff needs no target and ends here. So does an effect type none of the branches
    // knows; checkBattleAbility is the one that refuses it.
    return BattleAbilityCheckResult::success();
}

// Fields are filled as the checks go on, so a refused result may already hold a token or a target
// unit. Callers must look at refusal first and use the rest only when it is empty.
BattleAbilityCheck BattleAbilitySystem::checkBattleAbility(const UnitOnBoard& unit, const GameState& state,
                                                           const std::shared_ptr<const CardModel>& cardToDiscard,
                                                           std::optional<Position> target,
                                                           const TokenCardLookup& tokenLookup,
                                                           std::optional<std::int64_t> chosenCost) {
    BattleAbilityCheck aimed;
    const auto refuse = [&aimed](std::string text) {
        aimed.refusal = std::move(text);
        return aimed;
    };
    auto ability = getBattleAbility(unit);
    if (!ability)
        return refuse("Unit has no battle ability");
    BattleAbilityCheckResult check = canUseBattleAbility(unit, state);
    if (!check.canUse)
        return refuse(check.reason.value_or("Cannot use ability"));

    // The chosen Flow comes from the player, the computer or a remote peer: it must be a cost the
    // ability allows.
    const std::string& costType = ability->costType();
    // With a minimum of 1 and a maximum of 4, the amounts 0 and 5 are refused. A negative minimum
    // is raised to 0 so that no use can gain Flow by picking a negative amount, and a missing
    // maximum counts as 0.
    if (chosenCost && costType == "pay_flow") {
        const bool allowed = ability->isVariableCost()
                                 ? *chosenCost >= std::max<std::int64_t>(0, ability->minCost().value_or(0)) &&
                                       *chosenCost <= ability->maxCost().value_or(0)
                                 : *chosenCost == ability->costAmount();
        if (!allowed)
            return refuse("Invalid cost amount");
    }

    // The target is checked before anything is paid, as the cost amount is: a refused use costs nothing. The
    // seat aims as it knows the board: a unit it could not see is no target, and a token sent onto one is
    // refused last, in words that do not tell what stands there.
    const std::string& kind = ability->effectType();
    bool meetsUnseen = false;
    if (kind == "summon_token") {
        if (!target)
            return refuse("No target position selected");
        // Uses the cells canUseBattleAbility has just computed, so the list shown to the player
        // and the test made here cannot differ for the same state.
        if (std::find(check.validPositions.begin(), check.validPositions.end(), *target) == check.validPositions.end())
            return refuse("Invalid placement position");
        auto tokenId = ability->tokenId();
        if (!tokenId)
            return refuse("No token ID specified in ability");
        // An empty lookup would throw when called, so it is treated like one that does not know
        // the id.
        aimed.token = tokenLookup ? tokenLookup(*tokenId) : nullptr;
        if (!aimed.token)
            return refuse("Token card not found: " + *tokenId);
        // The placement query looks neither at the terrain nor at a larger token's footprint.
        const PlacementRoom room =
            placementRoom(state, unit.owner, UnitOnBoard(aimed.token, {}, unit.owner, *target).getOccupiedPositions());
        // The unit built for this query exists only to work out which cells the token would cover
        // from the target cell; it is never placed. Known obstacles are refused here by name, an
        // unseen one is only remembered.
        if (room == PlacementRoom::blocked)
            return refuse("Cannot place " + aimed.token->name + " at " + target->toString());
        meetsUnseen = room == PlacementRoom::unseen;
    } else if (kind == "heal_target" || kind == "apply_debuff") {
        if (!target)
            return refuse("No target selected");
        const UnitRef& standing = state.getUnitAt(*target);
        // Stricter than the target lists: those accept a unit when the seat knows any of its
        // cells, while here the seat must know it on the very cell that was clicked.
        if (!standing || !SeatSight(state, unit.owner).knowsUnitAt(*standing, *target))
            return refuse("No unit at target position");
        aimed.targetUnit = standing;
        // The offered list filters by range as well. Testing it first gives a distant unit the
        // more exact message instead of "Invalid target".
        if (abilityDistance(unit, *standing) > ability->abilityRange())
            return refuse("Target out of range");
        // The target must be one the ability offers: of the side its mode names, alive, and (for a
        // debuff) not the caster itself.
        const auto offered = kind == "heal_target" ? getValidHealTargets(unit, state, *ability)
                                                   : getValidDebuffTargets(unit, state, *ability);
        if (!contains(offered, standing))
            return refuse("Invalid target");
    } else if (kind == "line_aoe_damage") {
        if (!target)
            return refuse("No direction selected");
        // The click only gives a direction and may lie beyond the line's end. The result is empty
        // when the click is off the caster's row and column, on its anchor, or when the first cell
        // already stops the walk.
        aimed.lineCells = getLineFromClickedPosition(unit, state, *ability, *target);
        if (aimed.lineCells.empty())
            return refuse("Invalid direction");
    } else if (kind != "apply_buff_self") {
        return refuse("Unknown battle ability effect: " + kind);
    }

    // The cost is checked in full before anything changes: a use refused for its cost costs nothing.
    const PlayerState& owner = state.getPlayerState(unit.owner);
    // Without a chosen amount the ability's own cost applies, which for a variable cost is its
    // minimum.
    const std::int64_t flowCost = chosenCost.value_or(ability->costAmount());
    if (costType == "discard_card") {
        if (!cardToDiscard)
            return refuse("Must select a card to discard");
        if (std::find(owner.hand.begin(), owner.hand.end(), cardToDiscard) == owner.hand.end())
            return refuse("Card not in hand");
        if (!owner.hasFreeCopyInHand(cardToDiscard))
            return refuse("Card is already being played");
    } else if (costType == "pay_flow") {
        // Needed although canUseBattleAbility has tested Flow: with a minimum of 1, a choice of 4
        // and 2 Flow in stock, that test passes and this one refuses.
        if (owner.flow < flowCost)
            return refuse("Not enough Flow");
    } else if (costType == "sacrifice_hp") {
        if (ability->costAmount() >= unit.currentHp)
            return refuse("Would kill unit");
    }
    // When the cost fails too, its message has already been returned, so this text appears only
    // for a use that was otherwise acceptable.
    if (meetsUnseen)
        return refuse(std::string(kUnseenOccupantRefusal));
    return aimed;
}

// Runs in a fixed order: check, place a token, pay, apply. Every failure return sits above the
// payment, so a step added below it that can fail would have to give the cost back.
BattleAbilityResult BattleAbilitySystem::useBattleAbility(const UnitRef& unitRef, GameState& state,
                                                          const std::shared_ptr<const CardModel>& cardToDiscard,
                                                          std::optional<Position> target,
                                                          const TokenCardLookup& tokenLookup,
                                                          std::optional<std::int64_t> chosenCost) {
    UnitOnBoard& unit = *unitRef;
    const BattleAbilityCheck aimed = checkBattleAbility(unit, state, cardToDiscard, target, tokenLookup, chosenCost);
    if (aimed.refusal)
        return BattleAbilityResult::failure(*aimed.refusal);
    // The optional holds a value here because the check refuses a unit without an ability. The
    // copy is kept for the whole call since costType and kind refer into it.
    const BattleAbility ability = *getBattleAbility(unit);
    const std::string& costType = ability.costType();
    const std::string& casterName = unit.card->name;
    const std::string& kind = ability.effectType();
    const std::shared_ptr<const CardModel>& tokenCard = aimed.token;
    const UnitRef& targetUnit = aimed.targetUnit;
    PlayerState& owner = state.getPlayerState(unit.owner);
    const std::int64_t flowCost = chosenCost.value_or(ability.costAmount());

    // A token enters the board before the cost is paid: a token that finds no room is refused unpaid.
    UnitRef token;
    if (kind == "summon_token") {
        const std::string id = state.generateInstanceId(std::string(enumName(unit.owner)) + "_token");
        token = std::make_shared<UnitOnBoard>(tokenCard, id, unit.owner, *target);
        // Passives are applied before the token is placed, so it does not stand on the board
        // without them.
        token->applyCardPassives();
        if (!state.placeUnit(token, *target))
            return BattleAbilityResult::failure("Cannot place " + tokenCard->name + " at " + target->toString());
    }

    // Payment.
    BattleAbilityResult paid;
    // What was taken is noted in paid, from which succeed copies it into the result. A cost type
    // matching none of the branches takes nothing.
    if (costType == "discard_card") {
        owner.discardCard(cardToDiscard);
        paid.discardedCards.push_back(cardToDiscard);
    } else if (costType == "pay_flow") {
        owner.flow -= static_cast<int>(flowCost);
        paid.flowPaid = flowCost;
    } else if (costType == "sacrifice_hp") {
        // The check has made sure the cost is below the current HP, so at least 1 HP remains.
        unit.currentHp -= ability.costAmount();
        paid.hpSacrificed = ability.costAmount();
    }

    // Builds the result of every successful use and ends the unit's action by setting both
    // hasAttacked and hasMoved. A new effect branch must return through it, or the unit could act
    // again and the payment would go unreported.
    auto succeed = [&](std::string text) {
        BattleAbilityResult result;
        result.message = std::move(text);
        result.discardedCards = paid.discardedCards;
        result.flowPaid = paid.flowPaid;
        result.hpSacrificed = paid.hpSacrificed;
        result.success = true;
        unit.hasAttacked = true;
        unit.hasMoved = true;
        return result;
    };

    if (kind == "summon_token") {
        BattleAbilityResult result = succeed(casterName + " summoned " + tokenCard->name + " at " + target->toString());
        result.summonedUnit = std::move(token);
        return result;
    }

    if (kind == "heal_target") {
        // A variable cost heals in proportion to the Flow picked: 3 Flow with a scale of 2 gives
        // 6. If the choice or the scale is missing, the ability's plain heal amount is used.
        const std::int64_t amount = ability.isVariableCost() && chosenCost && ability.scaleEffect()
                                        ? *chosenCost * *ability.scaleEffect()
                                        : ability.healAmount();
        // Read after payment, so a caster that gives up HP and then heals itself reports the full
        // heal: 5 HP minus 3 leaves 2, and rising to 6 counts as 4. The difference is reported,
        // not the requested amount.
        const std::int64_t before = targetUnit->currentHp;
        targetUnit->heal(amount);
        const std::int64_t gain = targetUnit->currentHp - before;
        diagnose(state, casterName + " healed " + targetUnit->card->name + " for " + std::to_string(gain) +
                            " HP (cost: " + std::to_string(paid.flowPaid) + " Flow)");
        BattleAbilityResult result =
            succeed(casterName + " healed " + targetUnit->card->name + " for " + std::to_string(gain) + " HP");
        result.healedAmount = gain;
        result.targetPosition = *target;
        result.targetUnitId = targetUnit->instanceId;
        return result;
    }

    if (kind == "apply_debuff") {
        BuffDebuffInstance debuff = buildFromParams(unit, state, ability, BuffDebuffType::debuff);
        // Name and duration are copied out first because the debuff is moved into the target on
        // the next step and must not be read afterwards.
        const std::string name = debuff.name;
        const std::int64_t duration = debuff.maxDuration.value_or(0);
        targetUnit->addDebuff(std::move(debuff));
        diagnose(state, casterName + " applied " + name + " to " + targetUnit->card->name + " for " +
                            std::to_string(duration) + " turns");
        BattleAbilityResult result = succeed(casterName + " applied " + name + " to " + targetUnit->card->name);
        result.targetPosition = *target;
        result.targetUnitId = targetUnit->instanceId;
        return result;
    }

    if (kind == "apply_buff_self") {
        BuffDebuffInstance buff = buildFromParams(unit, state, ability, BuffDebuffType::buff);
        const std::string name = buff.name;
        const std::int64_t duration = buff.maxDuration.value_or(0);
        const bool battleBased = buff.durationMode == DurationMode::battleBased;
        unit.addBuff(std::move(buff));
        // The buff's name is also recorded as a status effect on the caster, so both records carry
        // the same text.
        unit.addStatusEffect(name);
        diagnose(state, casterName + " applied " + name + " to self for " + std::to_string(duration) +
                            (battleBased ? " battle phases" : " turns"));
        BattleAbilityResult result = succeed(casterName + " gained " + name);
        result.targetPosition = unit.position;
        result.targetUnitId = unit.instanceId;
        return result;
    }

    // Only a line ability gets this far, as the check refuses unknown effect types and the other
    // branches have returned. No HP changes here: the cells are handed on in the result.
    diagnose(state, casterName + " used Flame Wave targeting " + std::to_string(aimed.lineCells.size()) + " tiles");
    BattleAbilityResult result = succeed(casterName + " unleashed Flame Wave!");
    result.linePositions = aimed.lineCells;
    return result;
}

std::vector<Position> BattleAbilitySystem::getLineFromClickedPosition(const UnitOnBoard& unit, const GameState& state,
                                                                      const BattleAbility& ability, Position clicked) {
    const Position anchor = unit.position;
    Position step;
    // Exactly one axis may differ from the anchor. A diagonal click or a click on the anchor
    // itself matches no case and gives no line.
    if (clicked.col == anchor.col && clicked.row < anchor.row)
        step = {-1, 0};
    else if (clicked.col == anchor.col && clicked.row > anchor.row)
        step = {1, 0};
    else if (clicked.row == anchor.row && clicked.col < anchor.col)
        step = {0, -1};
    else if (clicked.row == anchor.row && clicked.col > anchor.col)
        step = {0, 1};
    else
        return {};
    std::vector<Position> cells;
    walkLine(unit, state, ability, step, cells);
    return cells;
}

std::vector<Position> BattleAbilitySystem::getValidLineAoePositions(const UnitOnBoard& unit, const GameState& state,
                                                                    const BattleAbility& ability) {
    // The four arms share only the anchor, which walkLine leaves out, so no cell appears twice.
    // With length 3 and nothing in the way the result has 12 cells.
    std::vector<Position> cells;
    for (Position step : {Position{-1, 0}, Position{1, 0}, Position{0, -1}, Position{0, 1}})
        walkLine(unit, state, ability, step, cells);
    return cells;
}

std::vector<UnitRef> BattleAbilitySystem::getValidDebuffTargets(const UnitOnBoard& unit, const GameState& state,
                                                                const BattleAbility& ability) {
    // When neither flag is set, the side filter below lets units of both seats through.
    const bool allies = ability.aimsAtAllies();
    const bool enemies = ability.aimsAtEnemies();
    const Json& params = ability.params();
    const bool excludeStructures = paramIsTrue(params, "exclude_structures");
    std::optional<std::string> uniqueName;
    auto maxStacks = params.find("max_stacks");
    // Both 1 and 1.0 count as a single stack. Such a debuff is not offered on a unit that already
    // bears its name, while with a limit of 3 the unit stays a target. The type test comes first
    // because get throws on a value that is not a number.
    if (maxStacks != params.end() && maxStacks->is_number() && maxStacks->get<double>() == 1.0)
        uniqueName = paramText(params, "name");
    const std::int64_t range = ability.abilityRange();

    // Only units the caster's seat sees: one hidden from it is no target.
    const SeatSight sight(state, unit.owner);
    std::vector<UnitRef> targets;
    for (const UnitRef& other : state.allUnits()) {
        // The caster is recognised by its instance id and left out, even when the target word
        // names allies.
        if (other->currentHp < 1 || other->instanceId == unit.instanceId || !sight.knowsAnyCellOf(*other))
            continue;
        if (abilityDistance(unit, *other) > range)
            continue;
        if ((allies && other->owner != unit.owner) || (enemies && other->owner == unit.owner))
            continue;
        if (excludeStructures &&
            ((other->card->stats && other->card->stats->isCastle) || other->card->subtype == "structure"))
            continue;
        if (uniqueName && other->hasDebuffNamed(*uniqueName))
            continue;
        targets.push_back(other);
    }
    return targets;
}

std::vector<UnitRef> BattleAbilitySystem::getValidHealTargets(const UnitOnBoard& unit, const GameState& state,
                                                              const BattleAbility& ability) {
    const bool allies = ability.aimsAtAllies();
    const bool enemies = ability.aimsAtEnemies();
    const std::int64_t range = ability.abilityRange();

    const SeatSight sight(state, unit.owner);
    std::vector<UnitRef> targets;
    for (const UnitRef& other : state.allUnits()) {
        // Unlike the debuff list, this one does not leave out the caster: at distance 0 a wounded
        // caster can heal itself unless the target word asks for enemies.
        if (other->currentHp < 1 || abilityDistance(unit, *other) > range || !sight.knowsAnyCellOf(*other))
            continue;
        if ((allies && other->owner != unit.owner) || (enemies && other->owner == unit.owner))
            continue;
        // Units at full HP are not offered, so when nobody in range is hurt the ability cannot be
        // used and no cost is spent on an empty heal.
        if (other->currentHp >= other->maxHp())
            continue;
        targets.push_back(other);
    }
    return targets;
}

std::vector<Position> BattleAbilitySystem::getValidTokenPlacements(const UnitOnBoard& unit, const GameState& state) {
    const Position anchor = unit.position;
    // The free cells as the caster's seat sees them: a token sent onto a unit it could not see is refused.
    const SeatSight sight(state, unit.owner);
    std::vector<Position> cells;
    // Only the anchor's four neighbours are tried, whatever the size of the token. The board test
    // comes first so that the seat's sight is not asked about a cell off the board; an anchor on
    // an edge therefore has fewer choices.
    for (Position cell : {Position{anchor.row, anchor.col - 1}, Position{anchor.row, anchor.col + 1},
                          Position{anchor.row - 1, anchor.col}, Position{anchor.row + 1, anchor.col}})
        if (onBoard(cell) && !sight.occupantAt(cell).unit)
            cells.push_back(cell);
    return cells;
}

}  // namespace quorvane

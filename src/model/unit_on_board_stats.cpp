// Effective statistics, the bonus layers the unit rebuilds itself, and the choice of attack kinds.

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// `length` must not exceed the text's size, as the subtraction is unsigned and would wrap; callers
// prove it with `ends_with` first. "fireAtk" less 3 gives "fire". The result is a view into the
// caller's key, so it lives no longer than that key.
std::string_view withoutSuffix(std::string_view text, std::size_t length) {
    return text.substr(0, text.size() - length);
}

// An item effect's phase condition: "sun" and "moon" restrict it to their phase; anything else applies.
bool passesPhase(const CardEffect& effect, bool isSunPhase) {
    // No condition means that the effect applies in both phases.
    if (!effect.phaseCondition)
        return true;
    if (*effect.phaseCondition == "sun")
        return isSunPhase;
    if (*effect.phaseCondition == "moon")
        return !isSunPhase;
    return true;
}

// A stat map of an item effect, each integer times `multiplier`: the flat names, then "<kind>Atk",
// "<kind>Def" and, for equip and passive values, "<kind>Effectiveness" and "<kind>Eff". Only JSON
// integers count; the suffixes are case-sensitive, so "atk" is a flat name only.
void addItemValue(ItemBonus& layer, const Json& value, std::int64_t multiplier, bool withEffectiveness) {
    // A bare number or string carries no stat names, so it adds nothing here.
    if (!value.is_object())
        return;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_number_integer())
            continue;
        // Scaling happens before the key is sorted into a map, so flat and per-kind stats grow
        // alike: 2 per kill with 3 kills enters as 6.
        const std::int64_t amount = multiplier * entry.get<std::int64_t>();
        // A key that `addNamed` takes is finished; without the `continue` it would go on to the
        // suffix tests.
        if (layer.addNamed(key, amount))
            continue;
        // Each number cut off is the length of the suffix just tested and must change with it:
        // "fireEffectiveness" less 13 leaves "fire". Both effectiveness spellings feed the same
        // map entry, and a key that fits no suffix is dropped.
        if (std::string_view(key).ends_with("Atk"))
            addStat(layer.manifestAtk, withoutSuffix(key, 3), amount);
        else if (std::string_view(key).ends_with("Def"))
            addStat(layer.manifestDef, withoutSuffix(key, 3), amount);
        else if (withEffectiveness && std::string_view(key).ends_with("Effectiveness"))
            addStat(layer.effectiveness, withoutSuffix(key, 13), amount);
        else if (withEffectiveness && std::string_view(key).ends_with("Eff"))
            addStat(layer.effectiveness, withoutSuffix(key, 3), amount);
    }
}

// A buff's per-kind attack counts in the buff layer only when it carries no combat condition: a
// conditioned buff's attack counts against the defenders that meet its condition, through
// `getCombatConditionalManifestAtk`, and must not be counted a second time for every defender.
// Debuffs are never consulted for conditional attack, so theirs always counts.
bool buffCountsInLayerAttack(const BuffDebuffInstance& buff) {
    return !buff.combatCondition;
}

// `countManifestAtk` holds back only the per-kind attack. A conditioned buff's flat stats,
// per-kind defence and abilities still enter the layer for every defender. Two stacks of a
// modifier of 3 add 6.
void applyModifier(BuffBonus& layer, const BuffDebuffInstance& instance, bool countManifestAtk) {
    // Per stack, as `getEffective...Modifiers` give them, without building those maps.
    for (const auto& [key, value] : instance.statModifiers)
        layer.addNamed(key, value * instance.stacks);
    if (countManifestAtk)
        addStats(layer.manifestAtk, instance.manifestAtkModifiers, instance.stacks);
    addStats(layer.manifestDef, instance.manifestDefModifiers, instance.stacks);
    // Abilities do not scale with stacks. Grants and removals are gathered in separate lists, so
    // nothing is cancelled out at this point.
    for (const auto& ability : instance.grantedAbilities)
        addUnique(layer.grantedAbilities, ability);
    for (const auto& ability : instance.removedAbilities)
        addUnique(layer.removedAbilities, ability);
}

}  // namespace

// ---- Effective statistics ----

std::int64_t UnitOnBoard::effectiveAtkWithItems() const {
    // No floor is applied, so negative modifiers can carry the sum below zero.
    return atk + socketBonus.atk + itemBonus.atk + shieldBonus.atk + buffBonus.atk + permanentBonus.atk;
}

std::int64_t UnitOnBoard::effectiveDefWithItems() const {
    return def + socketBonus.def + itemBonus.def + shieldBonus.def + buffBonus.def + permanentBonus.def;
}

std::int64_t UnitOnBoard::effectiveSpeedWithItems() const {
    return speed + socketBonus.speed + itemBonus.speed + shieldBonus.speed + buffBonus.speed + permanentBonus.speed;
}

// Only an upper limit: a waterlogged unit that cannot fly, hover or move through water goes from 5
// to 1, while 0 or a negative value stays as it is.
std::int64_t UnitOnBoard::capForWaterlogged(std::int64_t value) const {
    if (isWaterlogged() && !hasFlying() && !hasHover() && !hasWaterMovement())
        return std::min<std::int64_t>(value, 1);
    return value;
}

// Counts the unit's own move and its sockets only; `effectiveMoveWithItems` builds on this already
// capped value.
std::int64_t UnitOnBoard::effectiveMove() const {
    return capForWaterlogged(move + socketBonus.move);
}

// The cap applies twice. For a waterlogged unit with move 4 and items worth +2, the inner cap
// gives 1, the sum 3 and the outer cap 1. With a layer of -2 instead, the inner 1 falls to -1,
// which the outer cap leaves alone.
std::int64_t UnitOnBoard::effectiveMoveWithItems() const {
    return capForWaterlogged(effectiveMove() + itemBonus.move + shieldBonus.move + buffBonus.move +
                             permanentBonus.move);
}

// Reads one kind without building a map. It must sum the same layers as `effectiveManifestAtk`, or
// the two answers drift apart. Attack that depends on the defender is not in it;
// `getCombatConditionalManifestAtk` gives that part.
std::int64_t UnitOnBoard::getEffectiveManifestAtk(std::string_view kind) const {
    return statOf(manifestAtk, kind) + statOf(socketBonus.manifestAtk, kind) + statOf(itemBonus.manifestAtk, kind) +
           statOf(shieldBonus.manifestAtk, kind) + statOf(buffBonus.manifestAtk, kind) +
           statOf(permanentBonus.manifestAtk, kind);
}

std::int64_t UnitOnBoard::getEffectiveManifestDef(std::string_view kind) const {
    return statOf(manifestDef, kind) + statOf(socketBonus.manifestDef, kind) + statOf(itemBonus.manifestDef, kind) +
           statOf(shieldBonus.manifestDef, kind) + statOf(buffBonus.manifestDef, kind) +
           statOf(permanentBonus.manifestDef, kind);
}

// Starts from a copy, so the unit's base map stays untouched while the five layers are added to
// it.
StatMap UnitOnBoard::effectiveManifestAtk() const {
    StatMap result = manifestAtk;
    for (const StatMap* layer : {&socketBonus.manifestAtk, &itemBonus.manifestAtk, &shieldBonus.manifestAtk,
                                 &buffBonus.manifestAtk, &permanentBonus.manifestAtk})
        addStats(result, *layer);
    return result;
}

StatMap UnitOnBoard::effectiveManifestDef() const {
    StatMap result = manifestDef;
    for (const StatMap* layer : {&socketBonus.manifestDef, &itemBonus.manifestDef, &shieldBonus.manifestDef,
                                 &buffBonus.manifestDef, &permanentBonus.manifestDef})
        addStats(result, *layer);
    return result;
}

// Of the layers only items add effectiveness, so a socket, shield, buff or permanent gain leaves
// it alone.
std::int64_t UnitOnBoard::getEffectiveEffectiveness(std::string_view kind) const {
    return statOf(effectiveness, kind) + statOf(itemBonus.effectiveness, kind);
}

StatMap UnitOnBoard::effectiveEffectiveness() const {
    StatMap result = effectiveness;
    addStats(result, itemBonus.effectiveness);
    return result;
}

// A card without stats has no printed maximum, so the current hit points stand in and the result
// moves with them. With 20 on the card and a permanent +5 the maximum is 25.
std::int64_t UnitOnBoard::maxHp() const {
    return (card->stats ? card->stats->hp : currentHp) + permanentBonus.hp;
}

// ---- Layer upkeep ----

void UnitOnBoard::recalculateItemBonuses(bool isSunPhase) {
    // Starting from an empty layer makes repeated calls give the same result and drops what an
    // unequipped item used to add. The outcome holds for the given phase only, so a phase change
    // needs another call.
    itemBonus = ItemBonus{};
    for (const auto& [slot, item] : equippedItems) {
        for (const CardEffect& effect : item.card->effects) {
            const bool inPhase = passesPhase(effect, isSunPhase);
            const std::string& trigger = effect.trigger;
            if ((trigger == "on_equip" || trigger == "passive" || trigger == "passive_while_equipped") && inPhase &&
                effect.value)
                addItemValue(itemBonus, *effect.value, 1, true);
            // Kill rewards ignore the phase condition and never add effectiveness. With 3 stacks,
            // a value of {"atk": 2} adds 6.
            if (trigger == "on_equipped_unit_kills" && item.killStacks > 0 && effect.value && effect.value->is_object())
                addItemValue(itemBonus, *effect.value, item.killStacks, false);
            // The trigger is not asked here: an effect in phase grants its abilities even when its
            // value did not count above.
            if (inPhase && effect.abilities)
                for (const auto& ability : *effect.abilities)
                    addUnique(itemBonus.grantedAbilities, ability);
        }
    }
}

// Shields have neither stacks nor phases: two equal shields add their stats twice, but an ability
// they share is listed once.
void UnitOnBoard::recalculateShieldBonuses() {
    shieldBonus = ShieldBonus{};
    for (const ShieldInstance& shield : shields) {
        for (const auto& [key, value] : shield.grantedStats)
            shieldBonus.addNamed(key, value);
        addStats(shieldBonus.manifestAtk, shield.grantedManifestAtk);
        addStats(shieldBonus.manifestDef, shield.grantedManifestDef);
        for (const auto& ability : shield.grantedAbilities)
            addUnique(shieldBonus.grantedAbilities, ability);
    }
}

// Buffs and debuffs share one layer, rebuilt from nothing. Code that changes either list must call
// this afterwards, or the effective statistics keep the old sums.
void UnitOnBoard::recalculateBuffDebuffBonuses() {
    buffBonus = BuffBonus{};
    for (const auto& buff : buffs)
        applyModifier(buffBonus, buff, buffCountsInLayerAttack(buff));
    for (const auto& debuff : debuffs)
        applyModifier(buffBonus, debuff, true);
}

void UnitOnBoard::clearAuraBonuses() {
    // The aura entries must leave the lists before the rebuild, which would otherwise add them to
    // the layer again.
    removeAuraGrants();
    recalculateBuffDebuffBonuses();
}

// Aura grants sit among the ordinary buffs and debuffs and are told apart only by the "aura:"
// prefix of their source. This leaves `buffBonus` as it was, so a caller has to recalculate it, as
// `clearAuraBonuses` does.
void UnitOnBoard::removeAuraGrants() {
    auraBonus = AuraBonus{};
    auto fromAura = [](const BuffDebuffInstance& instance) {
        return instance.sourceCardId && instance.sourceCardId->starts_with("aura:");
    };
    std::erase_if(buffs, fromAura);
    std::erase_if(debuffs, fromAura);
}

// ---- Combat queries ----

std::int64_t UnitOnBoard::getCombatConditionalManifestAtk(std::string_view kind, const UnitOnBoard& defender) const {
    // Takes exactly the buffs that `buffCountsInLayerAttack` leaves out, so the layer and this
    // total never overlap. Two stacks of +3 give 6 against a defender that meets the condition and
    // 0 against others.
    std::int64_t total = 0;
    for (const auto& buff : buffs)
        if (buff.combatCondition && buff.combatCondition->isMet(defender))
            total += statOf(buff.manifestAtkModifiers, kind) * buff.stacks;
    return total;
}

std::optional<std::string> UnitOnBoard::selectBestManifestForTarget(Position cell) const {
    std::vector<std::string> inRange = getManifestsInRange(cell);
    if (inRange.empty())
        return std::nullopt;
    // A sole kind in range is returned without looking at its attack, so it may be 0 or less.
    if (inRange.size() == 1)
        return inRange.front();
    std::optional<std::string> best;
    // Starting at 0 with a strict comparison means that only positive attack can win and that the
    // first of equals stays: 4, 6, 6 picks the second kind. If no kind is above 0, the result is
    // empty although several are in range.
    std::int64_t bestAttack = 0;
    for (auto& kind : inRange) {
        const std::int64_t attack = getEffectiveManifestAtk(kind);
        if (attack > bestAttack) {
            bestAttack = attack;
            best = std::move(kind);
        }
    }
    return best;
}

// The card's preferred kind wins whenever it reaches the attacker, even if another kind hits
// harder. Out of range, or with no preference, the choice falls back to the strongest kind.
std::optional<std::string> UnitOnBoard::selectRetaliateManifest(Position attackerCell) const {
    if (card->stats && card->stats->retaliateManifest) {
        const std::string& preferred = *card->stats->retaliateManifest;
        if (contains(getManifestsInRange(attackerCell), preferred))
            return preferred;
    }
    return selectBestManifestForTarget(attackerCell);
}

}  // namespace quorvane

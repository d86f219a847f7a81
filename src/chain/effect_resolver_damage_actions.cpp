// Damage from card effects: to the killer of a fallen unit, to an area, to the enemies the caster sees,
// to every enemy and to one target. Effect damage changes HP directly and bypasses shields; units
// brought below 1 HP are defeated, after every unit of the action has taken its damage.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/effect_parameters.h"
#include "chain/effect_resolver.h"
#include "model/damage_kind.h"
#include "model/game_state.h"
#include "model/match_requests.h"
#include "model/seat_sight.h"
#include "rules/line_of_sight.h"

namespace quorvane {
namespace {

// A damage amount as the floating numbers take it.
int shown(std::int64_t amount) {
    // The bounds are symmetric and the clamp comes before the cast, so a 64-bit amount too large
    // for an int is shown as kIntMax instead of wrapping to some other value.
    return static_cast<int>(std::clamp<std::int64_t>(amount, -kIntMax, kIntMax));
}

// Reads a strict JSON boolean. An absent key, the number 1 or the text "true" all count as false,
// so a switch in the card data has to be a real true.
bool flag(const Json& map, const char* key) {
    const Json* value = entry(map, key);
    return value && value->is_boolean() && value->get<bool>();
}

// The damage kind a card effect names: its "value_map" "damage_type" when that is a manifest kind, else
// the first of its tags that is one.
std::optional<std::string> damageKindOf(const CardEffect& effect) {
    if (effect.valueMap && effect.valueMap->is_object()) {
        const Json* kind = entry(*effect.valueMap, "damage_type");
        // A "damage_type" that is not a manifest kind is passed over instead of returned, which
        // gives the tags below their turn.
        if (kind && kind->is_string() && isManifestKind(kind->get<std::string>()))
            return kind->get<std::string>();
    }
    // The order of the tags matters: with two manifest kinds among them, the earlier one wins.
    if (effect.tags)
        for (const std::string& tag : *effect.tags)
            if (isManifestKind(tag))
                return tag;
    return std::nullopt;
}

// The kind of the card's first "damage" or "deal_damage" effect that names one.
std::optional<std::string> cardDamageKind(const CardModel* card) {
    if (!card)
        return std::nullopt;
    // An effect that names no kind does not end the search, so a later damage effect of the same
    // card can still supply it.
    for (const CardEffect& effect : card->effects)
        if (effect.effect.id() == EffectId::damage || effect.effect.id() == EffectId::dealDamage)
            if (auto kind = damageKindOf(effect))
                return kind;
    return std::nullopt;
}

// The parameters of an area hit.
struct AreaParameters {
    int damage = 0;
    // None means no limit on distance, which differs from 0, a range that reaches no further than
    // distance 0.
    std::optional<int> range;
    // Any text from the card data is kept here, without the isManifestKind check that damageKindOf
    // makes. None means that no defence is subtracted.
    std::optional<std::string> kind;
    bool blockedByBuildings = false;
    bool hitsStructures = false;
    bool requiresVisibility = false;
};

// Reads the effect value in two shapes: a bare whole number sets the damage alone and leaves the
// other fields at their defaults, while an object can set each of them.
AreaParameters areaParameters(const std::optional<Json>& value) {
    AreaParameters area;
    if (!value || !value->is_object()) {
        area.damage = EffectResolver::getIntValue(value).value_or(0);
    } else {
        area.damage = truncatedNumber(entry(*value, "damage")).value_or(0);
        area.range = truncatedNumber(entry(*value, "range"));
        if (const Json* kind = entry(*value, "damage_type"); kind && kind->is_string())
            area.kind = kind->get<std::string>();
        // Two keys for one rule: either of them being true turns the line of sight test on.
        area.blockedByBuildings = flag(*value, "blocked_by_structures") || flag(*value, "blocked_by_walls");
        area.hitsStructures = flag(*value, "hits_structures");
        area.requiresVisibility = flag(*value, "requires_visibility");
    }
    // Negative damage would heal.
    area.damage = std::max(area.damage, 0);
    return area;
}

std::string countText(std::size_t count) {
    return std::to_string(count);
}

// Steps shared by the two "every enemy" actions: each target loses the amount (floor 0, nothing while
// damage immune) and shows it. Answers the number hit and the fallen, whom the caller defeats.
std::size_t hitEnemies(const GameState& state, const std::vector<UnitRef>& targets, int amount,
                       std::vector<UnitRef>& destroyed) {
    std::size_t hit = 0;
    for (const UnitRef& unit : targets) {
        // Buildings are neither hurt nor counted. There is no champion test here, unlike in
        // resolveDealDamageArea.
        if (unit->category == UnitCategory::building)
            continue;
        // The count and the event below follow for each unit that gets here, whatever HP it really
        // lost, so the event carries the nominal amount.
        unit->takeRawDamage(amount);
        ++hit;
        state.context->report(
            match_events::Damaged{.unitId = unit->instanceId, .cell = unit->position, .amount = amount, .raw = true});
        // The fallen are only collected. They stay on the board while the loop runs, so no death
        // handling can disturb the targets still to come.
        if (unit->currentHp < 1)
            destroyed.push_back(unit);
    }
    return hit;
}

}  // namespace

EffectResolutionResult EffectResolver::resolveDamageKiller(const ChainLink& link, GameState& state) {
    const ContextData* context = link.context();
    // The killer named by the death, else the link's target.
    std::shared_ptr<UnitOnBoard> killer = context ? contextUnit(*context, "killerUnit") : nullptr;
    // The fallback to the link's target applies only when the context names no killer. A named
    // killer that is no longer the unit on its anchor makes the action fizzle, even if the link
    // has a target.
    std::shared_ptr<UnitOnBoard> victim = getCurrentUnit(killer ? killer : link.targetUnit, state);
    if (!victim)
        return EffectResolutionResult::fizzled("Killer unit no longer exists or not found");

    // This 3 stands when the value asks for the dead unit's ATK but the context holds neither the
    // number nor the unit.
    int amount = 3;
    const std::optional<Json>& value = link.effect.value;
    if (value && value->is_string() && value->get<std::string>() == "equal_to_unit_atk") {
        // The number recorded in the context comes first. The ATK of the dead unit itself is read
        // only when that number is absent, and is clamped because it has to fit an int.
        if (auto atk = context ? contextValue<int>(*context, "deadUnitAtk") : std::nullopt) {
            amount = *atk;
            log("Using dead unit ATK from context: " + std::to_string(amount));
        } else if (auto dead = context ? contextUnit(*context, "deadUnit") : nullptr) {
            amount = static_cast<int>(std::clamp<std::int64_t>(dead->atk, -kIntMax, kIntMax));
            log("Using dead unit ATK from unit: " + std::to_string(amount));
        }
    } else {
        // A value of 5 gives 5, an object with "amount" 4 gives 4, and a missing or unreadable
        // value gives 3.
        amount = getIntValue(value).value_or(3);
    }
    // A negative amount would heal the killer.
    amount = std::max(amount, 0);

    victim->takeRawDamage(amount);
    state.context->report(
        match_events::Damaged{.unitId = victim->instanceId, .cell = victim->position, .amount = amount, .raw = true});
    // Taken before the defeat, since the result text and data need it afterwards. The local shared
    // pointer keeps the victim usable once it has left the board.
    const bool killed = victim->currentHp < 1;
    if (killed)
        defeatUnit(victim, getCurrentUnit(link.effect.sourceUnit, state), state);
    return EffectResolutionResult::success("Dealt " + std::to_string(amount) + " vengeful damage to " +
                                               victim->card->name + (killed ? " (destroyed)" : ""),
                                           ContextData{{"killed", killed}, {"damage", amount}});
}

EffectResolutionResult EffectResolver::resolveDealDamageArea(const ChainLink& link, GameState& state) {
    const AreaParameters area = areaParameters(link.effect.value);
    const std::shared_ptr<UnitOnBoard>& source = link.effect.sourceUnit;
    // Without a source unit there is no centre, and the range, line of sight and visibility tests
    // below are all passed over.
    const std::optional<Position> centre = source ? std::optional<Position>(source->position) : std::nullopt;
    auto coveredByBuilding = [&state](Position cell) {
        const UnitRef& unit = state.getUnitAt(cell);
        return unit && unit->category == UnitCategory::building;
    };

    std::size_t hit = 0;
    std::vector<UnitRef> destroyed;
    // No owner is compared, so units of both seats are hit. Defeats wait until the loop is done,
    // which also means that a building brought to 0 HP still blocks the line of sight to units
    // tested after it.
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->category == UnitCategory::champion)
            continue;
        const bool building = unit->category == UnitCategory::building;
        if (building && !area.hitsStructures)
            continue;
        // Compared by instance id, not by pointer, so the source is spared even if the link holds
        // another object for the same unit.
        if (source && unit->instanceId == source->instanceId)
            continue;
        // The edge is included: with range 2, a unit at distance 2 is hit and one at distance 3 is
        // not.
        if (area.range && centre && centre->distanceTo(unit->position) > *area.range)
            continue;
        // Applies to units alone; a building that is itself a target is not tested for cover.
        if (area.blockedByBuildings && centre && !building &&
            !hasLineOfSight(*centre, unit->position, coveredByBuilding))
            continue;
        // Sight is judged for the seat that owns the source unit, not for the seat that activated
        // the link.
        if (area.requiresVisibility && source && !SeatSight(state, source->owner).sees(unit->position))
            continue;

        std::int64_t damage = area.damage;
        // The defence can absorb the whole hit but cannot raise it: damage 10 against defence 4
        // deals 6, against 15 deals 0, and against -3 stays at 10. The upper bound must not lie
        // below 0, which the floor in areaParameters ensures.
        if (area.kind)
            damage = std::clamp<std::int64_t>(area.damage - unit->getManifestDef(*area.kind), 0, area.damage);
        unit->takeRawDamage(damage);
        ++hit;
        // A fully absorbed hit shows no number, yet the unit has already been counted in the
        // result.
        if (damage > 0)
            state.context->report(match_events::Damaged{
                .unitId = unit->instanceId, .cell = unit->position, .amount = shown(damage), .raw = true});
        if (unit->currentHp < 1)
            destroyed.push_back(unit);
    }
    // The blow is credited to the source only while it is still on the board; otherwise the killer
    // is null.
    defeatUnits(destroyed, getCurrentUnit(source, state), state);

    const std::string kindText = area.kind ? " " + *area.kind : "";
    const std::string rangeText = area.range ? " within range " + std::to_string(*area.range) : "";
    return EffectResolutionResult::success(
        "Dealt " + std::to_string(area.damage) + kindText + " damage to " + countText(hit) + " units" + rangeText +
            " (" + countText(destroyed.size()) + " destroyed)",
        ContextData{{"killed", static_cast<int>(destroyed.size())},
                    {"damage_type", area.kind ? ContextValue(*area.kind) : ContextValue()}});
}

EffectResolutionResult EffectResolver::resolveDamageAllVisibleEnemies(const ChainLink& link, GameState& state) {
    const int amount = std::max(getIntValue(link.effect.value).value_or(0), 0);
    const ActivatableEffect& effect = link.effect;
    // This block is presentation only, and the damage below does not depend on it. With no source
    // unit the effect is placed at the fixed cell {7, 7}.
    if (presentationWatches(*state.context) && effect.sourceCard) {
        const Position at = effect.sourceUnit ? effect.sourceUnit->position : Position{7, 7};
        requestEffect(*state.context, effect.sourceCard->impactVfxId().value_or("burst_plague_storm"), at);
    }
    std::vector<UnitRef> fallen;
    const Player seat = link.activatingPlayer;
    // Sight is worked out once, before any damage, and narrows the opponent's units to those the
    // acting seat knows of. hitEnemies then treats them as it does for
    // resolveDealDamageAllEnemies.
    const std::size_t hit =
        hitEnemies(state, SeatSight(state, seat).keepKnown(state.getPlayerUnits(opponentOf(seat))), amount, fallen);
    defeatUnits(fallen, getCurrentUnit(effect.sourceUnit, state), state);
    // Counts the units brought below 1 HP, including one that defeatUnits passed over because an
    // earlier death had already taken it off the board.
    const std::size_t destroyed = fallen.size();
    log("Plague Storm: Dealt " + std::to_string(amount) + " damage to " + countText(hit) + " visible enemies");
    return EffectResolutionResult::success("Dealt " + std::to_string(amount) + " damage to " + countText(hit) +
                                               " visible enemy units (" + countText(destroyed) + " destroyed)",
                                           ContextData{{"killed", static_cast<int>(destroyed)}});
}

EffectResolutionResult EffectResolver::resolveDealDamageAllEnemies(const ChainLink& link, GameState& state) {
    // A missing or negative value becomes 0. The action then still succeeds and reports hits of 0.
    const int amount = std::max(getIntValue(link.effect.value).value_or(0), 0);
    std::vector<UnitRef> fallen;
    // Takes the opponent's whole list with no sight filter, which is the one difference in
    // targeting from resolveDamageAllVisibleEnemies.
    const std::size_t hit = hitEnemies(state, state.getPlayerUnits(opponentOf(link.activatingPlayer)), amount, fallen);
    defeatUnits(fallen, getCurrentUnit(link.effect.sourceUnit, state), state);
    const std::size_t destroyed = fallen.size();
    return EffectResolutionResult::success("Dealt " + std::to_string(amount) + " damage to " + countText(hit) +
                                               " enemy units (" + countText(destroyed) + " destroyed)",
                                           ContextData{{"killed", static_cast<int>(destroyed)}});
}

EffectResolutionResult EffectResolver::resolveDealDamage(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> victim = getCurrentUnit(link.targetUnit, state);
    if (!victim)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = link.effect;
    std::int64_t amount = std::max(getIntValue(effect.value).value_or(0), 0);
    // Looked up before the damage and used twice: as the origin of the visual effect and as the
    // killer. If the source has left the board, both are empty and the damage is still dealt.
    std::shared_ptr<UnitOnBoard> attacker = getCurrentUnit(effect.sourceUnit, state);

    if (effect.sourceCard)
        requestDamageEffect(*state.context, effect.sourceCard->impactVfxId().value_or("default_damage"),
                            victim->position, attacker ? std::optional<Position>(attacker->position) : std::nullopt);

    // The kind belongs to the card, not to the effect being resolved, so it may come from another
    // damage effect on the same card. Without a source card there is no kind.
    const std::optional<std::string> kind = cardDamageKind(effect.sourceCard.get());
    // A hit with a kind deals at least 1, unlike the area hit, which can drop to 0. Amount 5
    // against defence 3 deals 2, and against defence 9 deals 1. Without a kind the amount stays as
    // it is and may be 0.
    if (kind)
        amount = std::max<std::int64_t>(1, amount - victim->getEffectiveManifestDef(*kind));
    victim->takeRawDamage(amount);
    // The event reports the amount after defence, and marks the hit as raw exactly when no kind
    // was found.
    state.context->report(match_events::Damaged{.unitId = victim->instanceId,
                                                .cell = victim->position,
                                                .amount = shown(amount),
                                                .raw = !kind,
                                                .damageKind = kind});
    const bool killed = victim->currentHp < 1;
    if (killed)
        defeatUnit(victim, attacker, state);
    return EffectResolutionResult::success(
        "Dealt " + std::to_string(amount) + (kind ? " " + *kind : "") + " damage to " + victim->card->name +
            (killed ? " (destroyed)" : ""),
        ContextData{{"killed", killed}, {"damage_type", kind ? ContextValue(*kind) : ContextValue()}});
}

}  // namespace quorvane

/*
 * Rebuilds what the units' aura effects give to the units they reach, and pays out aura healing.
 * recalculateAuras wipes the old grants, walks each source's card effects, and hands a shared buff
 * or debuff to every unit that passes the reach test. Heal and damage reduction amounts are also
 * summed in the target's auraBonus. processAuraHeals reads only that sum, so it pays what the last
 * recalculation left there.
 */
#include "rules/aura_system.h"

#include <nlohmann/json.hpp>

#include "model/buff_debuff.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// Sides are told apart by owner, and the source itself by its address, so both arguments must be
// the very objects on the board. Distance is Chebyshev, so a diagonal neighbour is 1 away: from
// (2,2) to (3,3) is 1, to (4,3) is 2.
bool reaches(const AuraParams& aura, const UnitOnBoard& source, const UnitOnBoard& unit) {
    const bool self = &unit == &source;
    const bool ally = unit.owner == source.owner;
    const std::int64_t distance = source.position.chebyshevDistanceTo(unit.position);
    switch (aura.targetKind) {
        // Both kinds go by the aura's own radius, unlike the fixed distances of the kinds below.
        case AuraTargetKind::adjacentAllies:
        case AuraTargetKind::alliesInRange:
            return ally && !self && distance <= aura.radius;
        case AuraTargetKind::nearbyAlliesRange2:
            return ally && !self && distance <= 2;
        case AuraTargetKind::adjacentUnits:
            return !self && distance <= 1;
        // No self test is needed, as a unit shares its own owner and so is never its own enemy.
        case AuraTargetKind::adjacentEnemies:
            return !ally && distance <= 1;
        case AuraTargetKind::allAllies:
            return ally && !self;
        case AuraTargetKind::allAlliesIncludingSelf:
            return ally;
        case AuraTargetKind::allNonStructureAllies:
            return ally && !self && unit.isNonStructure();
        // Despite the name, only allies count. The source is not left out, so a white unit
        // receives its own aura; the black kind works alike.
        case AuraTargetKind::allWhiteUnits:
            return ally && unit.card->karma == "white";
        case AuraTargetKind::allBlackUnits:
            return ally && unit.card->karma == "black";
        case AuraTargetKind::allEnemies:
            return !ally;
        case AuraTargetKind::nobody:
            return false;
    }
    return false;
}

// What every unit an aura reaches receives, but its id.
BuffDebuffInstance instanceTemplate(const AuraParams& aura, const UnitOnBoard& source, std::int64_t turn,
                                    std::int64_t battlePhase) {
    const std::string& sourceName = source.card->name;
    // The duration is permanent because the grant ends by being wiped at the next recalculation,
    // not by running out.
    BuffDebuffInstance instance{
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::physical,
        .sourceCardId = "aura:" + source.card->id,
        .sourceName = sourceName,
        .iconId = "buff_power",
        .durationMode = DurationMode::permanent,
        .stacks = 1,
        .canBeDispelled = true,
        .statModifiers = aura.statModifiers,
        .manifestAtkModifiers = aura.manifestAtkModifiers,
        .manifestDefModifiers = aura.manifestDefModifiers,
        .visibleToEnemy = true,
        .appliedTurn = turn,
        .appliedBattlePhase = battlePhase,
    };
    const std::string amount = std::to_string(aura.amount);
    // Heal and damage reduction return early with a description that states the amount, such as
    // "+2 HP per turn from " and the source's name for an amount of 2. The other families break
    // out and share the plain "From" text below.
    switch (aura.family) {
        case AuraFamily::heal:
            instance.category = BuffDebuffCategory::spiritual;
            instance.name = "Healing Aura";
            instance.description = "+" + amount + " HP per turn from " + sourceName;
            instance.iconId = "buff_regen";
            return instance;
        case AuraFamily::damageReduction:
            instance.name = "Protection Aura";
            instance.description = "-" + amount + " damage taken from " + sourceName;
            instance.iconId = "buff_shield";
            return instance;
        case AuraFamily::defence:
            instance.name = "Defensive Aura";
            break;
        case AuraFamily::attack:
            instance.name = "Offensive Aura";
            break;
        case AuraFamily::speed:
            instance.name = "Haste Aura";
            break;
        case AuraFamily::manifestDef:
            instance.name = "Protective Aura";
            break;
        case AuraFamily::manifestAtk:
            instance.name = "War Banner";
            break;
        case AuraFamily::manifestAll:
        case AuraFamily::buffAll:
            instance.name = "Commander Aura";
            break;
        case AuraFamily::enemyDefReduction:
        case AuraFamily::enemyAtkReduction:
            // The type also decides where the instance goes: applyAuraEffect puts a debuff in the
            // target's debuffs and anything else in its buffs.
            instance.type = BuffDebuffType::debuff;
            instance.category = BuffDebuffCategory::curse;
            instance.name = aura.family == AuraFamily::enemyDefReduction ? "Weakening Aura" : "Suppression Aura";
            instance.iconId = "debuff_weak";
            break;
        case AuraFamily::none:
            break;
    }
    instance.description = "From " + sourceName;
    return instance;
}

}  // namespace

std::int64_t AuraSystem::parseIntValue(const Json* value) {
    return auraIntValue(value);
}

void AuraSystem::recalculateAuras(const Units& units, std::int64_t turn, std::int64_t battlePhase) {
    if (isRecalculating_)
        return;
    isRecalculating_ = true;
    // Lowers the flag however the function is left. If an exception left it raised, every later
    // recalculation would be dropped.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{isRecalculating_};

    // Whom an aura reaches depends on places, owners and cards only, so each unit's buff layer is
    // rebuilt once, after every aura has been applied.
    for (const auto& unit : units)
        unit->removeAuraGrants();
    // Starts only after all units have been wiped: wiping and applying in one loop would strip
    // grants that an earlier source had just given to a later unit.
    for (const auto& unit : units)
        processAurasFromUnit(*unit, units, turn, battlePhase);
    for (const auto& unit : units)
        unit->recalculateBuffDebuffBonuses();
}

void AuraSystem::processAurasFromUnit(const UnitOnBoard& source, const Units& units, std::int64_t turn,
                                      std::int64_t battlePhase) {
    for (const CardEffect& effect : source.card->effects) {
        // An effect built or changed by code after reading carries no parameters; they are read here.
        std::optional<AuraParams> readNow;
        // Points either into the card's effect or at readNow, which is declared in the same loop
        // pass so that it outlives the pointer's use.
        const AuraParams* aura = effect.aura.params ? &*effect.aura.params : nullptr;
        if (!aura && (readNow = AuraParams::read(effect)))
            aura = &*readNow;
        if (!aura || aura->family == AuraFamily::none)
            continue;
        // Built at the first unit reached and copied for the rest, so an aura that reaches nobody
        // builds no texts.
        std::optional<BuffDebuffInstance> shared;
        for (const auto& unit : units) {
            if (!reaches(*aura, source, *unit))
                continue;
            if (!shared)
                shared = instanceTemplate(*aura, source, turn, battlePhase);
            applyAuraEffect(source, *unit, *aura, *shared);
        }
    }
}

void AuraSystem::applyAuraEffect(const UnitOnBoard& source, UnitOnBoard& target, const AuraParams& aura,
                                 const BuffDebuffInstance& shared) {
    // Amounts add up across sources: heal auras of 2 and 3 on one unit make healPerTurn 5. The
    // buff added below carries the name and text for the same aura.
    if (aura.family == AuraFamily::heal)
        target.auraBonus.healPerTurn += aura.amount;
    else if (aura.family == AuraFamily::damageReduction)
        target.auraBonus.damageReduction += aura.amount;
    const bool debuff = shared.type == BuffDebuffType::debuff;
    // The reference stays valid while the id is filled in, because nothing else is added to the
    // list in between.
    BuffDebuffInstance& instance = (debuff ? target.debuffs : target.buffs).emplace_back(shared);
    instance.id.reserve(aura.idPrefix.size() + source.instanceId.size() + 1 + target.instanceId.size());
    // The template has no id, so this builds the whole of it: prefix "p_", source "u1" and target
    // "u2" give "p_u1_u2". The 1 in the reserved size is the underscore.
    instance.id.append(aura.idPrefix).append(source.instanceId).append(1, '_').append(target.instanceId);
}

AuraHealResult AuraSystem::processAuraHeals(const Units& units) {
    AuraHealResult result;
    for (const auto& unit : units) {
        const std::int64_t amount = unit->auraBonus.healPerTurn;
        if (amount <= 0)
            continue;
        const std::int64_t maximum = unit->maxHp();
        // A unit at or above its maximum is passed over, so it is neither cut down to the maximum
        // nor reported.
        if (unit->currentHp >= maximum)
            continue;
        const std::int64_t before = unit->currentHp;
        // The upper bound is kept at 0 or more because std::clamp needs its low bound not to
        // exceed its high one. A unit at 7 of 10 HP with healing 5 ends at 10.
        unit->currentHp = std::clamp<std::int64_t>(unit->currentHp + amount, 0, std::max<std::int64_t>(maximum, 0));
        // Reports the HP really gained, not the aura's amount: 3 in the case of 7 healed by 5 to a
        // maximum of 10.
        const std::int64_t rise = unit->currentHp - before;
        if (rise > 0) {
            result.healedByUnitId[unit->instanceId] = rise;
            result.messages.push_back(unit->card->name + " healed " + std::to_string(rise) + " HP from aura");
        }
    }
    return result;
}

}  // namespace quorvane

#include "rules/aura_system.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "model/buff_debuff.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

bool isAuraEffect(const CardEffect& effect) {
    return effect.trigger.id() == EffectTrigger::passive &&
           (effect.effect.starts_with("aura_") || effect.effect.id() == EffectId::enemyDefReduction ||
            effect.effect.id() == EffectId::enemyAtkReduction);
}

// An int, or a text holding exactly an integer; anything else (a real, another text, nothing) is 1.
std::int64_t radiusOf(const CardEffect& effect) {
    if (!effect.radius)
        return 1;
    const Json& radius = *effect.radius;
    if (radius.is_number_integer())
        return radius.get<std::int64_t>();
    if (radius.is_string()) {
        const std::string text = radius.get<std::string>();
        try {
            std::size_t used = 0;
            const long long parsed = std::stoll(text, &used);
            if (used == text.size())
                return parsed;
        } catch (const std::exception&) {
        }
    }
    return 1;
}

std::int64_t truncated(const Json& number) {
    if (number.is_number_integer())
        return number.get<std::int64_t>();
    const double real = number.get<double>();
    return std::isfinite(real) ? static_cast<std::int64_t>(std::trunc(real)) : 0;
}

// Entries of a map whose value is a number and whose key ends in `suffix`, keyed by the kind before it.
StatMap suffixedEntries(const Json& value, std::string_view suffix) {
    StatMap result;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_number() || key.size() < suffix.size() || !key.ends_with(suffix))
            continue;
        result[key.substr(0, key.size() - suffix.size())] = truncated(entry);
    }
    return result;
}

StatMap numericEntries(const Json& value) {
    StatMap result;
    if (!value.is_object())
        return result;
    for (const auto& [key, entry] : value.items())
        if (entry.is_number())
            result[key] = truncated(entry);
    return result;
}

std::int64_t numberEntry(const Json& map, const char* key) {
    auto found = map.find(key);
    return found != map.end() && found->is_number() ? truncated(*found) : 0;
}

}  // namespace

std::int64_t AuraSystem::parseIntValue(const Json* value) {
    if (!value)
        return 0;
    if (value->is_number())
        return truncated(*value);
    if (value->is_object()) {
        auto found = value->find("amount");
        if (found != value->end())
            return parseIntValue(&*found);
    }
    return 0;
}

void AuraSystem::recalculateAuras(const Units& units, std::int64_t turn, std::int64_t battlePhase) {
    if (isRecalculating_)
        return;
    isRecalculating_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{isRecalculating_};

    for (const auto& unit : units)
        unit->clearAuraBonuses();
    for (const auto& unit : units)
        processAurasFromUnit(*unit, units, turn, battlePhase);
    for (const auto& unit : units)
        unit->recalculateBuffDebuffBonuses();
}

void AuraSystem::processAurasFromUnit(const UnitOnBoard& source, const Units& units, std::int64_t turn,
                                      std::int64_t battlePhase) {
    for (const CardEffect& effect : source.card->effects) {
        if (!isAuraEffect(effect))
            continue;
        const std::string kind = effect.target.value_or("adjacent_allies");
        for (UnitOnBoard* target : getAuraTargets(source, units, kind, radiusOf(effect)))
            applyAuraEffect(source, *target, effect, turn, battlePhase);
    }
}

std::vector<UnitOnBoard*> AuraSystem::getAuraTargets(const UnitOnBoard& source, const Units& units,
                                                     const std::string& kind, std::int64_t radius) {
    std::vector<UnitOnBoard*> targets;
    for (const auto& unit : units) {
        const bool self = unit.get() == &source;
        const bool ally = unit->owner == source.owner;
        const std::int64_t distance = source.position.chebyshevDistanceTo(unit->position);
        bool chosen = false;
        if (kind == "adjacent_allies" || kind == "allies_in_range")
            chosen = ally && !self && distance <= radius;
        else if (kind == "nearby_allies_range_2")
            chosen = ally && !self && distance <= 2;
        else if (kind == "adjacent_units")
            chosen = !self && distance <= 1;
        else if (kind == "adjacent_enemies")
            chosen = !ally && distance <= 1;
        else if (kind == "all_allies")
            chosen = ally && !self;
        else if (kind == "all_allies_including_self")
            chosen = ally;
        else if (kind == "all_non_structure_allies")
            chosen = ally && !self && unit->isNonStructure();
        else if (kind == "all_white_units")
            chosen = ally && unit->card->karma == "white";
        else if (kind == "all_black_units")
            chosen = ally && unit->card->karma == "black";
        else if (kind == "all_enemies")
            chosen = !ally;
        if (chosen)
            targets.push_back(unit.get());
    }
    return targets;
}

void AuraSystem::applyAuraEffect(const UnitOnBoard& source, UnitOnBoard& target, const CardEffect& aura,
                                 std::int64_t turn, std::int64_t battlePhase) {
    const CardEffectKey<EffectId>& action = aura.effect;
    const Json* value = aura.value ? &*aura.value : nullptr;
    const std::int64_t amount = parseIntValue(value);
    const std::string& sourceName = source.card->name;

    BuffDebuffInstance instance{
        .id = "aura_" + action + "_" + source.instanceId + "_" + target.instanceId,
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::physical,
        .description = "From " + sourceName,
        .sourceCardId = "aura:" + source.card->id,
        .sourceName = sourceName,
        .iconId = "buff_power",
        .durationMode = DurationMode::permanent,
        .stacks = 1,
        .canBeDispelled = true,
        .visibleToEnemy = true,
        .appliedTurn = turn,
        .appliedBattlePhase = battlePhase,
    };

    if (action.id() == EffectId::auraHeal) {
        target.auraBonus.healPerTurn += amount;
        instance.id = "aura_heal_" + source.instanceId + "_" + target.instanceId;
        instance.category = BuffDebuffCategory::spiritual;
        instance.name = "Healing Aura";
        instance.description =
            std::string("+").append(std::to_string(amount)).append(" HP per turn from ").append(sourceName);
        instance.iconId = "buff_regen";
    } else if (action.id() == EffectId::auraDamageReduction) {
        target.auraBonus.damageReduction += amount;
        instance.id = "aura_dr_" + source.instanceId + "_" + target.instanceId;
        instance.name = "Protection Aura";
        instance.description =
            std::string("-").append(std::to_string(amount)).append(" damage taken from ").append(sourceName);
        instance.iconId = "buff_shield";
    } else if (action.id() == EffectId::auraDefBoost || action.id() == EffectId::auraDef) {
        instance.name = "Defensive Aura";
        instance.statModifiers = {{"def", amount}};
    } else if (action.id() == EffectId::auraAtkBoost || action.id() == EffectId::auraAtk) {
        instance.name = "Offensive Aura";
        instance.statModifiers = {{"atk", amount}};
    } else if (action.id() == EffectId::auraSpeedBoost || action.id() == EffectId::auraSpeed) {
        instance.name = "Haste Aura";
        instance.statModifiers = {{"speed", amount}};
    } else if (action.id() == EffectId::auraManifestDef) {
        if (!value || !value->is_object())
            return;
        instance.name = "Protective Aura";
        instance.manifestDefModifiers = suffixedEntries(*value, "Def");
    } else if (action.id() == EffectId::auraManifestAtk) {
        if (!value || !value->is_object())
            return;
        instance.name = "War Banner";
        instance.manifestAtkModifiers = suffixedEntries(*value, "Atk");
    } else if (action.id() == EffectId::auraManifestAll) {
        if (!value || !value->is_object())
            return;
        instance.name = "Commander Aura";
        if (auto atk = value->find("manifest_atk"); atk != value->end())
            instance.manifestAtkModifiers = numericEntries(*atk);
        if (auto def = value->find("manifest_def"); def != value->end())
            instance.manifestDefModifiers = numericEntries(*def);
    } else if (action.id() == EffectId::auraBuffAll || action == "aura_buff_all_white" ||
               action == "aura_buff_all_black") {
        instance.name = "Commander Aura";
        // A non-numeric "atk" or "def" entry counts as 0, like an absent one.
        const bool isMap = value && value->is_object();
        const std::int64_t atk = isMap ? numberEntry(*value, "atk") : amount;
        const std::int64_t def = isMap ? numberEntry(*value, "def") : amount;
        instance.statModifiers = {{"atk", atk}, {"def", def}};
    } else if (action.id() == EffectId::enemyDefReduction || action.id() == EffectId::enemyAtkReduction) {
        const bool defence = action.id() == EffectId::enemyDefReduction;
        instance.type = BuffDebuffType::debuff;
        instance.category = BuffDebuffCategory::curse;
        instance.name = defence ? "Weakening Aura" : "Suppression Aura";
        instance.iconId = "debuff_weak";
        instance.statModifiers = {{defence ? "def" : "atk", -amount}};
        target.debuffs.push_back(std::move(instance));
        target.recalculateBuffDebuffBonuses();
        return;
    } else {
        return;
    }
    target.buffs.push_back(std::move(instance));
    target.recalculateBuffDebuffBonuses();
}

AuraHealResult AuraSystem::processAuraHeals(const Units& units) {
    AuraHealResult result;
    for (const auto& unit : units) {
        const std::int64_t amount = unit->auraBonus.healPerTurn;
        if (amount <= 0)
            continue;
        const std::int64_t maximum = unit->maxHp();
        if (unit->currentHp >= maximum)
            continue;
        const std::int64_t before = unit->currentHp;
        unit->currentHp = std::clamp<std::int64_t>(unit->currentHp + amount, 0, std::max<std::int64_t>(maximum, 0));
        const std::int64_t rise = unit->currentHp - before;
        if (rise > 0) {
            result.healedByUnitId[unit->instanceId] = rise;
            result.messages.push_back(unit->card->name + " healed " + std::to_string(rise) + " HP from aura");
        }
    }
    return result;
}

}  // namespace quorvane

/*
 * Runs the end-of-battle-phase effects of the living units and collects what they did. A single
 * pass visits the units in the given order and hands each matching effect to the heal or the
 * damage routine. Both change HP at once, so a later unit acts on the HP that earlier ones left,
 * and the order of the list affects the outcome. Their records are then gathered into maps by unit
 * id and a list of messages. The match's generator is drawn on only to settle a tied heal.
 */
#include "rules/end_of_battle_phase_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/random.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

constexpr const char* kHealVfx = "heal_pulse";

// These defaults stand for whatever the card leaves out: heal 1 HP, within 1 cell, wounded allies
// only, ties settled at random.
struct HealSettings {
    std::int64_t amount = 1;
    std::int64_t range = 1;
    bool excludeFullHp = true;
    bool randomOnTie = true;
};

// Entries of another type than the card data uses (a number, a bool) keep their defaults.
HealSettings healSettingsOf(const CardEffect& effect) {
    HealSettings settings;
    if (!effect.value)
        return settings;
    const Json& value = *effect.value;
    if (!value.is_object()) {
        // A bare value sets only the amount, and only when it is an integer: a bare 2.7 keeps the
        // default 1, while a "heal_amount" of 2.7 in a map is cut to 2.
        if (value.is_number_integer())
            settings.amount = wholeNumber(value).value_or(1);
        return settings;
    }
    auto number = [&value](const char* key, std::int64_t fallback) {
        auto found = value.find(key);
        return found == value.end() ? fallback : wholeNumber(*found).value_or(fallback);
    };
    auto flag = [&value](const char* key, bool fallback) {
        auto found = value.find(key);
        return found != value.end() && found->is_boolean() ? found->get<bool>() : fallback;
    };
    settings.amount = number("heal_amount", 1);
    settings.range = number("aura_range", 1);
    settings.excludeFullHp = flag("exclude_full_hp", true);
    settings.randomOnTie = flag("random_on_tie", true);
    return settings;
}

}  // namespace

void EndOfBattlePhaseSystem::logLine(const std::string& text) const {
    if (log_)
        log_("[EndOfBattlePhaseSystem] " + text);
}

EndOfBattlePhaseResult EndOfBattlePhaseSystem::processEndOfBattlePhaseEffects(const Units& units) {
    EndOfBattlePhaseResult result;
    logLine("Processing end_of_battle_phase effects for " + std::to_string(units.size()) + " units");
    for (const auto& unit : units) {
        // Brought down by an earlier unit of this pass: it does nothing more.
        if (unit->currentHp <= 0)
            continue;
        for (const CardEffect& effect : unit->card->effects) {
            if (effect.trigger.id() != EffectTrigger::endOfBattlePhase)
                continue;
            logLine("  Processing " + effect.effect + " from " + unit->card->name);
            if (effect.effect.id() == EffectId::healLowestHpAlly) {
                // Without a valid target there is no record, so neither the maps nor the messages
                // get an entry.
                if (auto heal = processHealLowestHpAlly(*unit, units, effect)) {
                    result.healsByUnitId[heal->unitId] = heal->amount;
                    result.messages.push_back(heal->message);
                    result.vfxByUnitId[heal->unitId] = heal->vfxId;
                }
            } else if (effect.effect.id() == EffectId::damageAllEnemies) {
                for (DamageResult& damage : processDamageAllEnemies(*unit, units, effect)) {
                    result.damageByUnitId[damage.unitId] = damage.amount;
                    result.messages.push_back(std::move(damage.message));
                }
            } else {
                logLine("    Unknown end_of_battle_phase effect: " + effect.effect);
            }
        }
    }
    return result;
}

std::optional<EndOfBattlePhaseSystem::HealResult> EndOfBattlePhaseSystem::processHealLowestHpAlly(
    const UnitOnBoard& source, const Units& units, const CardEffect& effect) {
    const HealSettings settings = healSettingsOf(effect);
    logLine("    Heal amount: " + std::to_string(settings.amount) + ", range: " + std::to_string(settings.range) +
            ", excludeFullHp: " + (settings.excludeFullHp ? "true" : "false"));

    std::vector<UnitOnBoard*> candidates;
    for (const auto& unit : units) {
        // The source never heals itself, and an ally already at 0 HP is not brought back.
        if (unit.get() == &source || unit->owner != source.owner || unit->currentHp <= 0)
            continue;
        // Chebyshev distance counts a diagonal step as 1, so range 1 covers the eight surrounding
        // cells.
        if (source.position.chebyshevDistanceTo(unit->position) > settings.range)
            continue;
        if (settings.excludeFullHp && unit->currentHp >= unit->maxHp())
            continue;
        candidates.push_back(unit.get());
    }
    if (candidates.empty()) {
        logLine("    No valid targets found");
        return std::nullopt;
    }
    logLine("    Found " + std::to_string(candidates.size()) + " candidates");

    // The lowest current HP decides, not the share of HP lost: an ally at 3 of 4 is chosen before
    // one at 5 of 20.
    const std::int64_t lowest =
        (*std::min_element(candidates.begin(), candidates.end(), [](const UnitOnBoard* a, const UnitOnBoard* b) {
            return a->currentHp < b->currentHp;
        }))->currentHp;
    // Keeps every ally tied for the lowest HP, still in board order, so the front one is the fixed
    // choice when random ties are off.
    std::erase_if(candidates, [lowest](const UnitOnBoard* unit) { return unit->currentHp != lowest; });
    UnitOnBoard* target = candidates.front();
    // A lone candidate must not draw a number: an extra draw would shift all later results of a
    // seeded match.
    if (candidates.size() > 1 && settings.randomOnTie)
        target = candidates[static_cast<std::size_t>(random_.nextInt(static_cast<int>(candidates.size())))];

    const std::int64_t before = target->currentHp;
    target->heal(settings.amount);
    // Measured from the HP before and after, so the log and result show what heal() really added,
    // not the amount asked for.
    const std::int64_t gained = target->currentHp - before;
    logLine("    Healed " + target->card->name + " for " + std::to_string(gained) + " HP");
    return HealResult{target->instanceId, gained,
                      source.card->name + " healed " + target->card->name + " for " + std::to_string(gained) + " HP",
                      kHealVfx};
}

std::vector<EndOfBattlePhaseSystem::DamageResult> EndOfBattlePhaseSystem::processDamageAllEnemies(
    const UnitOnBoard& source, const Units& units, const CardEffect& effect) {
    const std::int64_t amount = parseIntValue(effect.value ? &*effect.value : nullptr);
    std::vector<DamageResult> results;
    for (const auto& unit : units) {
        if (unit->owner == source.owner || unit->currentHp <= 0)
            continue;
        // An immune enemy keeps its HP but still gets a record and a message, with 0 damage.
        std::int64_t dealt = 0;
        if (!unit->hasAnyAbility("damage_immune")) {
            // HP stops at 0 while the full amount is reported: a unit at 3 HP hit for 5 ends at 0
            // with 5 dealt.
            unit->currentHp = std::max<std::int64_t>(unit->currentHp - amount, 0);
            dealt = amount;
        }
        results.push_back({unit->instanceId, dealt,
                           source.card->name + " dealt " + std::to_string(dealt) + " damage to " + unit->card->name});
    }
    return results;
}

std::int64_t EndOfBattlePhaseSystem::parseIntValue(const Json* value) {
    if (!value)
        return 0;
    if (value->is_number())
        return wholeNumber(*value).value_or(0);
    if (value->is_object()) {
        // The first key present settles the result even when it holds no number: an "amount" of
        // "x" beside a "damage" of 3 gives 0.
        for (const char* key : {"amount", "damage", "heal_amount"}) {
            auto found = value->find(key);
            if (found != value->end())
                return wholeNumber(*found).value_or(0);
        }
    }
    return 0;
}

}  // namespace quorvane

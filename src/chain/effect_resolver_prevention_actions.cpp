// The actions around damage in a chain: cancelling the damage that opened it, and the bursts that hit
// the enemies (and heal the allies) on the eight cells around a released spirit.

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "chain/effect_parameters.h"
#include "chain/effect_resolver.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/match_requests.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

constexpr int kDefaultReduction = 999;
constexpr int kDefaultBurstAmount = 3;
constexpr int kDefaultNearbyDamage = 2;

std::string valueText(const ContextValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(Player seat) const { return displayForm(seat); }
        std::string operator()(Position cell) const { return cell.toString(); }
        std::string operator()(const std::shared_ptr<UnitOnBoard>& unit) const {
            return unit ? unit->card->name : "null";
        }
        std::string operator()(const std::shared_ptr<const CardModel>& card) const {
            return card ? card->name : "null";
        }
        std::string operator()(const Json& json) const { return json.dump(); }
    };
    return std::visit(Visitor{}, value);
}

// "{defender: Knight, damage: 4}", or "null".
std::string contextMapText(const ContextData* data) {
    if (!data)
        return "null";
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : *data) {
        if (!first)
            text += ", ";
        first = false;
        text += key.text();
        text += ": ";
        text += valueText(value);
    }
    text += '}';
    return text;
}

std::string nameOrNull(const std::shared_ptr<UnitOnBoard>& unit, const char* absent = "null") {
    return unit ? unit->card->name : absent;
}

// A burst amount: never below 0 (a negative amount from card data would heal the enemies or wound the
// allies) and within the range of a floating number.
int burstAmount(std::int64_t amount) {
    return static_cast<int>(std::clamp<std::int64_t>(amount, 0, std::numeric_limits<int>::max()));
}

// A number of the burst's value map, a real cut toward zero; absent, of another kind or beyond the
// 32-bit range: the fallback.
int burstParam(const Json& params, std::string_view key, int fallback) {
    const Json& value = json::valueOrNull(params, key);
    if (!value.is_number())
        return fallback;
    try {
        return json::asTruncatedInt32(value, key);
    } catch (const JsonFormatError&) {
        return fallback;
    }
}

// What the two bursts read from the link's context.
struct BurstContext {
    std::optional<Position> cell{};
    Player owner = Player::player1;
    int bonus = 0;
};

BurstContext readBurstContext(const ChainLink& link) {
    BurstContext burst{.owner = link.activatingPlayer};
    if (const ContextData* context = link.context()) {
        burst.cell = contextValue<Position>(*context, "effectPosition");
        burst.owner = contextValue<Player>(*context, "itemOwner").value_or(link.activatingPlayer);
        burst.bonus = contextValue<int>(*context, "effectivenessBonus").value_or(0);
    }
    return burst;
}

// The units on the eight cells around the burst cell, each once, in neighbour order; buildings and
// empty cells are left out.
std::vector<std::shared_ptr<UnitOnBoard>> unitsAround(Position cell, const GameState& state) {
    std::vector<std::shared_ptr<UnitOnBoard>> units;
    std::unordered_set<std::string> seen;
    for (Position neighbour : cell.allNeighbors()) {
        const UnitRef& unit = state.getUnitAt(neighbour);
        if (!unit || unit->category == UnitCategory::building || !seen.insert(unit->instanceId).second)
            continue;
        units.push_back(unit);
    }
    return units;
}

// Lowers an enemy's HP by the burst's damage (an immune unit keeps its HP), shows the full damage and
// marks the unit when it has no HP left.
void hitEnemy(const GameState& state, const std::shared_ptr<UnitOnBoard>& enemy, int damage,
              std::vector<std::shared_ptr<UnitOnBoard>>& marked) {
    if (!enemy->isDamageImmune())
        enemy->currentHp = std::max<std::int64_t>(0, enemy->currentHp - damage);
    state.context->report(
        match_events::Damaged{.unitId = enemy->instanceId, .cell = enemy->position, .amount = damage, .raw = true});
    if (enemy->currentHp < 1)
        marked.push_back(enemy);
}

}  // namespace

EffectResolutionResult EffectResolver::resolvePreventDamageToDefender(const ChainLink& link, GameState& state) {
    log("=== _resolvePreventDamageToDefender CALLED ===");
    log("  link.contextData: " + contextMapText(link.contextData ? &*link.contextData : nullptr));
    log("  link.effect.contextData: " + contextMapText(link.effect.contextData ? &*link.effect.contextData : nullptr));
    log("  link.targetUnit: " + nameOrNull(link.targetUnit));
    const ContextData* context = link.context();
    log("  Merged contextData: " + contextMapText(context));

    // The champion entry counts only without a defender entry, also when the defender has left the board.
    std::shared_ptr<UnitOnBoard> candidate;
    auto defender = context ? contextUnit(*context, "defender") : nullptr;
    auto champion = context ? contextUnit(*context, "champion") : nullptr;
    if (defender) {
        candidate = getCurrentUnit(defender, state);
        log("  Found defender in context: " + defender->card->name);
        log("  Current defender on board: " + nameOrNull(candidate, "null (not found)"));
    } else if (champion) {
        candidate = getCurrentUnit(champion, state);
        log("  Found champion in context: " + champion->card->name);
        log("  Current champion on board: " + nameOrNull(candidate, "null (not found)"));
    } else {
        log("  No defender in context data");
    }
    if (!candidate) {
        log("  Trying fallback to link.targetUnit");
        candidate = getCurrentUnit(link.targetUnit, state);
        log("  Fallback defender: " + nameOrNull(candidate));
    }
    if (!candidate) {
        log("  ERROR: No defender found - effect fizzles");
        return EffectResolutionResult::fizzled("Defender no longer exists");
    }

    if (presentationWatches(*state.context)) {
        const std::string vfxId = cardVfxId(link.effect.sourceCard, "trigger").value_or("holy_barrier");
        log("  Playing VFX: " + vfxId + " at " + candidate->position.toString());
        requestEffect(*state.context, vfxId, candidate->position);
    }
    const std::optional<int> damage = context ? contextValue<int>(*context, "damage") : std::nullopt;
    state.context->report(
        match_events::Blocked{.unitId = candidate->instanceId, .cell = candidate->position, .amount = damage});

    // The unit's HP stays as it is: cancelling the damage is the caller's part.
    const std::string& name = candidate->card->name;
    log("  SUCCESS: Damage prevented for " + name + " (blocked " + (damage ? std::to_string(*damage) : "?") +
        " damage)");
    log("  Returning with preventDamage=true");
    ContextData data;
    data["preventDamage"] = true;
    data["protectedUnitId"] = candidate->instanceId;
    return EffectResolutionResult::success(link.effect.name + " protected " + name + " from damage", std::move(data));
}

EffectResolutionResult EffectResolver::resolveReduceDamage(const ChainLink& link, GameState&) {
    const std::optional<int> given = getIntValue(link.effect.value);
    const int amount = given.value_or(kDefaultReduction);
    // Only a reduction that leaves nothing of the damage prevents it: one without an amount of its own
    // (it takes it all), or one at least as large as the damage about to be dealt when that is known. Any
    // other lets the rest through; the chain's answer then says by how much the damage was cut.
    const ContextData* context = link.context();
    const std::optional<int> damage = context ? contextValue<int>(*context, "damage") : std::nullopt;
    const bool prevented = !given || (damage && amount >= *damage);
    ContextData data;
    data["reduceDamage"] = amount;
    if (prevented) {
        data["preventDamage"] = true;
        return EffectResolutionResult::success("Damage reduced to 0", std::move(data));
    }
    return EffectResolutionResult::success("Damage reduced by " + std::to_string(amount), std::move(data));
}

EffectResolutionResult EffectResolver::resolveSpiritLightBurst(const ChainLink& link, GameState& state) {
    const BurstContext burst = readBurstContext(link);
    if (!burst.cell)
        return EffectResolutionResult::fizzled("No position for spirit light burst");
    const Player enemy = opponentOf(burst.owner);

    int baseDamage = kDefaultBurstAmount;
    int baseHealing = kDefaultBurstAmount;
    std::string damageType = "shock";
    if (const std::optional<Json>& value = link.effect.value; value && value->is_object()) {
        baseDamage = burstParam(*value, "base_damage", kDefaultBurstAmount);
        baseHealing = burstParam(*value, "base_healing", kDefaultBurstAmount);
        const Json& type = json::valueOrNull(*value, "damage_type");
        if (!type.is_null())
            damageType = type.is_string() ? type.get<std::string>() : type.dump();
    }
    const int damage = burstAmount(std::int64_t{burst.bonus} + baseDamage);
    const int healing = burstAmount(std::int64_t{burst.bonus} + baseHealing);

    requestEffect(*state.context, cardVfxId(link.effect.sourceCard, "on_spirit_released").value_or("lightning_burst"),
                  *burst.cell);

    int hit = 0;
    int healed = 0;
    std::vector<std::shared_ptr<UnitOnBoard>> marked;
    for (const auto& unit : unitsAround(*burst.cell, state)) {
        if (unit->owner == enemy) {
            hitEnemy(state, unit, damage, marked);
            ++hit;
            continue;
        }
        const std::int64_t before = unit->currentHp;
        const std::int64_t max = unit->maxHp();
        if (before < max)
            unit->currentHp = std::min(before + healing, max);
        const std::int64_t gain = unit->currentHp - before;
        if (gain >= 1) {
            ++healed;
            state.context->report(match_events::Healed{
                .unitId = unit->instanceId, .cell = unit->position, .amount = static_cast<int>(gain)});
        }
    }
    defeatUnits(marked, getCurrentUnit(link.effect.sourceUnit, state), state);

    if (hit == 0 && healed == 0)
        return EffectResolutionResult::success("Spirit light burst released but no adjacent units affected");
    const int killed = static_cast<int>(marked.size());
    ContextData data;
    data["damage"] = damage;
    data["healing"] = healing;
    data["enemies_hit"] = hit;
    data["allies_healed"] = healed;
    data["killed"] = killed;
    return EffectResolutionResult::success("Spirit light burst: " + std::to_string(damage) + " " + damageType +
                                               " damage to " + std::to_string(hit) + " enemies (" +
                                               std::to_string(killed) + " killed), healed " + std::to_string(healed) +
                                               " allies for " + std::to_string(healing),
                                           std::move(data));
}

EffectResolutionResult EffectResolver::resolveDealDamageToEnemiesNearby(const ChainLink& link, GameState& state) {
    const BurstContext burst = readBurstContext(link);
    if (!burst.cell)
        return EffectResolutionResult::fizzled("No position for spirit release effect");
    const Player enemy = opponentOf(burst.owner);
    const int damage = burstAmount(getIntValue(link.effect.value).value_or(kDefaultNearbyDamage));

    requestDamageEffect(*state.context,
                        cardVfxId(link.effect.sourceCard, "on_spirit_released").value_or("explosion_shadow"),
                        *burst.cell);

    int hit = 0;
    std::vector<std::shared_ptr<UnitOnBoard>> marked;
    for (const auto& unit : unitsAround(*burst.cell, state)) {
        if (unit->owner != enemy)
            continue;
        hitEnemy(state, unit, damage, marked);
        ++hit;
    }
    defeatUnits(marked, getCurrentUnit(link.effect.sourceUnit, state), state);

    if (hit == 0)
        return EffectResolutionResult::success("Spirit released but no adjacent enemies to damage");
    const int killed = static_cast<int>(marked.size());
    ContextData data;
    data["killed"] = killed;
    data["damage"] = damage;
    return EffectResolutionResult::success("Spirit released, dealt " + std::to_string(damage) + " damage to " +
                                               std::to_string(hit) + " adjacent enemies (" + std::to_string(killed) +
                                               " destroyed)",
                                           std::move(data));
}

}  // namespace quorvane

#include "chain/effect_resolver.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "model/game_state.h"
#include "model/unit_on_board.h"

namespace quorvane {

namespace {

ResolverListener& unheardResolver() {
    static ResolverListener nobody;
    return nobody;
}

}  // namespace

EffectResolver::EffectResolver(ResolverListener* listener) : listener_(listener ? listener : &unheardResolver()) {
    registerHandlers();
}

void EffectResolver::registerHandlers() {
    handlers_ = {
        {"apply_buff", &EffectResolver::resolveApplyBuff},
        {"apply_debuff", &EffectResolver::resolveApplyDebuff},
        {"apply_shield", &EffectResolver::resolveApplyShield},
        {"dispel_buffs", &EffectResolver::resolveDispelBuffs},
        {"cleanse_debuffs", &EffectResolver::resolveCleanseDebuffs},
        {"grant_damage_immunity", &EffectResolver::resolveGrantDamageImmunity},
        {"immobilize", &EffectResolver::resolveImmobilize},

        {"prevent_damage_to_defender", &EffectResolver::resolvePreventDamageToDefender},
        {"prevent_damage", &EffectResolver::resolvePreventDamageToDefender},
        {"reduce_damage", &EffectResolver::resolveReduceDamage},
        {"spirit_light_burst", &EffectResolver::resolveSpiritLightBurst},
        {"deal_damage_to_enemies_nearby", &EffectResolver::resolveDealDamageToEnemiesNearby},

        {"steal_gold", &EffectResolver::resolveStealGold},
        {"drain_gold", &EffectResolver::resolveDrainGold},
        {"gain_gold", &EffectResolver::resolveGainGold},
        {"refund_flow", &EffectResolver::resolveRefundFlow},
        {"rally", &EffectResolver::resolveRally},
        {"buff_starting_champion_hp", &EffectResolver::resolveBuffStartingChampionHp},
        {"disarm_trap", &EffectResolver::resolveDisarmTrap},

        {"negate_spell", &EffectResolver::resolveNegateSpell},
        {"negate_effect", &EffectResolver::resolveNegateEffect},
        {"negate_attack", &EffectResolver::resolveNegateAttack},
        {"revive_corpse", &EffectResolver::resolveReviveCorpse},
        {"destroy_lumenar_socket", &EffectResolver::resolveDestroyLumenarSocket},
        {"destroy_all_attacking_units", &EffectResolver::resolveDestroyAllAttackingUnits},
        {"destroy_summoned_unit", &EffectResolver::resolveDestroySummonedUnit},
        {"destroy_if_condition", &EffectResolver::resolveDestroyIfCondition},
        {"destroy_target", &EffectResolver::resolveDestroyTarget},

        {"add_to_top_of_deck", &EffectResolver::resolveAddToTopOfDeck},
        {"add_to_bottom_of_deck", &EffectResolver::resolveAddToBottomOfDeck},
        {"search_deck", &EffectResolver::resolveSearchDeck},
        {"shuffle_deck", &EffectResolver::resolveShuffleDeck},
        {"discard_one_card", &EffectResolver::resolveForceDiscardOneCard},
        {"discard_cards", &EffectResolver::resolveDiscardCards},
        {"sacrifice_hp_draw", &EffectResolver::resolveSacrificeHpDraw},
        {"draw_cards", &EffectResolver::resolveDrawCards},

        {"damage_killer", &EffectResolver::resolveDamageKiller},
        {"deal_damage_area", &EffectResolver::resolveDealDamageArea},
        {"damage_all_visible_enemies", &EffectResolver::resolveDamageAllVisibleEnemies},
        {"deal_damage_all_enemies", &EffectResolver::resolveDealDamageAllEnemies},
        {"damage_all_enemies", &EffectResolver::resolveDealDamageAllEnemies},
        {"deal_damage", &EffectResolver::resolveDealDamage},
        {"damage", &EffectResolver::resolveDealDamage},

        {"heal_equipped_unit", &EffectResolver::resolveHealEquippedUnit},
        {"heal_lowest_ally", &EffectResolver::resolveHealLowestAlly},
        {"heal_lowest_hp_ally", &EffectResolver::resolveHealLowestAlly},
        {"heal_all_allies", &EffectResolver::resolveHealAllAllies},
        {"heal_target", &EffectResolver::resolveHealTarget},
        {"heal_self_and_adjacent", &EffectResolver::resolveHealSelfAndAdjacent},
        {"heal_adjacent", &EffectResolver::resolveHealAdjacent},

        {"buff_stats", &EffectResolver::resolveBuffStats},
        {"buff_target", &EffectResolver::resolveBuffTarget},
        {"buff_adjacent", &EffectResolver::resolveBuffAdjacent},
        {"debuff_target", &EffectResolver::resolveDebuffTarget},
    };
}

EffectResolutionResult EffectResolver::resolve(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    log("Resolving: " + effect.name + " (action: " + effect.action + ")");

    if (effect.sourceUnit && !sourceUnitExists(*effect.sourceUnit, state)) {
        log("Source unit " + effect.sourceUnit->instanceId + " no longer exists - effect fizzles");
        return EffectResolutionResult::fizzled("Source unit no longer on field");
    }

    auto handler = handlers_.find(effect.action);
    if (handler == handlers_.end()) {
        log("WARNING: No handler for effect action: " + effect.action);
        return EffectResolutionResult::fizzled("Unknown effect action: " + effect.action);
    }

    EffectResolutionResult result = (this->*handler->second)(link, state);
    log("Result: " + result.message);
    listener_->effectResolved(link, result);
    return result;
}

std::vector<std::string> EffectResolver::actionKeys() const {
    std::vector<std::string> keys;
    keys.reserve(handlers_.size());
    for (const auto& entry : handlers_)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool EffectResolver::sharesHandler(const std::string& key, const std::string& other) const {
    auto first = handlers_.find(key);
    auto second = handlers_.find(other);
    return first != handlers_.end() && second != handlers_.end() && first->second == second->second;
}

std::optional<int> EffectResolver::getIntValue(const std::optional<Json>& value) {
    if (!value)
        return std::nullopt;
    const Json* number = &*value;
    if (value->is_object()) {
        auto amount = value->find("amount");
        if (amount == value->end())
            return std::nullopt;
        number = &*amount;
    }
    if (!number->is_number_integer())
        return std::nullopt;
    // Whole numbers beyond the 32-bit range are malformed card data: treated as absent.
    if (number->is_number_unsigned()) {
        auto whole = number->get<std::uint64_t>();
        if (whole > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(whole);
    }
    auto whole = number->get<std::int64_t>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

std::string EffectResolver::normalizeEnumName(const std::string& text) {
    if (text.find('_') == std::string::npos)
        return text;
    std::string result;
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        if (first) {
            result += piece;
            first = false;
        } else if (!piece.empty()) {
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
            result += piece.substr(1);
        }
        start = end + 1;
    }
    return result;
}

std::shared_ptr<UnitOnBoard> EffectResolver::getCurrentUnit(const std::shared_ptr<UnitOnBoard>& unit,
                                                            const GameState& state) {
    if (!unit)
        return nullptr;
    const UnitRef& onBoard = state.getUnitAt(unit->position);
    if (onBoard && onBoard->instanceId == unit->instanceId)
        return onBoard;
    return nullptr;
}

bool EffectResolver::sourceUnitExists(const UnitOnBoard& unit, const GameState& state) {
    const UnitRef& onBoard = state.getUnitAt(unit.position);
    return onBoard && onBoard->instanceId == unit.instanceId && onBoard->currentHp > 0;
}

void EffectResolver::defeatUnit(const UnitRef& unit, const UnitRef& killer, GameState& state) {
    if (!getCurrentUnit(unit, state))
        return;
    if (!listener_->defeatUnit(unit, killer))
        state.removeUnit(unit);
}

void EffectResolver::defeatUnits(const std::vector<UnitRef>& units, const UnitRef& killer, GameState& state) {
    for (const UnitRef& unit : units)
        defeatUnit(unit, killer, state);
}

void EffectResolver::log(const std::string& text) const {
    listener_->resolverLog("[EffectResolver] " + text);
}

}  // namespace quorvane

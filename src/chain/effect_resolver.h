#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain/chain_link.h"
#include "chain/effect_resolution_result.h"
#include "chain/resolver_listener.h"
#include "foundation/json.h"
#include "model/card_effect_key.h"
#include "model/effect_id.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnitOnBoard;

// Turns one chain link into a change of the match: looks the effect's action id (`EffectId::dealDamage`,
// `EffectId::applyBuff`, ...) up in its action table and runs that action. The chain controller owns one per match
// and calls `resolve` for every link that is not negated, newest first. Actions report every expected
// failure as a fizzle; what they show (effects, overlays) is reported to the match's sink as typed
// events, and what is left (log lines, notices, deaths) goes to the resolver's one listener.
class EffectResolver {
public:
    using Handler = EffectResolutionResult (EffectResolver::*)(const ChainLink&, GameState&);
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    // `listener` (null: nobody listens, every default of ResolverListener holds) outlives the resolver. It
    // hears every log line, each resolved link, the notices, and every unit that an action brought to 0
    // HP or below, with the unit that dealt the blow (null when none did, as for HP paid by the unit
    // itself); the match points that at its death handling, which takes the unit off the board.
    explicit EffectResolver(ResolverListener* listener = nullptr);
    EffectResolver(const EffectResolver&) = delete;
    EffectResolver& operator=(const EffectResolver&) = delete;

    EffectResolutionResult resolve(const ChainLink& link, GameState& state);

    // The keys of the action table, sorted.
    std::vector<std::string> actionKeys() const;
    bool hasAction(const std::string& key) const { return handlerFor(CardEffectKey<EffectId>(key).id()) != nullptr; }
    // Both keys lead to the same handler (an alias and its action).
    bool sharesHandler(const std::string& key, const std::string& other) const;

    // ---- Shared routines of the actions ----

    // A whole number as it is; an object's "amount" when that is a whole number; otherwise none.
    static std::optional<int> getIntValue(const std::optional<Json>& value);
    // "turn_based" -> "turnBased": every piece after the first starts upper-case; nothing is lower-cased.
    static std::string normalizeEnumName(const std::string& text);
    // The unit the board holds on the given unit's anchor, when it is that same unit (by instance id).
    static std::shared_ptr<UnitOnBoard> getCurrentUnit(const std::shared_ptr<UnitOnBoard>& unit,
                                                       const GameState& state);
    // The board holds this unit on its anchor and its HP is above 0.
    static bool sourceUnitExists(const UnitOnBoard& unit, const GameState& state);

private:
    void registerHandlers();
    Handler handlerFor(EffectId id) const;
    void log(const std::string& text) const;
    // The one way out for a unit that an action brought to 0 HP or below: through the listener's death
    // path, or off the board when it has none. A unit that has already left the board (a death handled before
    // it in the same action took it along) is passed over.
    void defeatUnit(const UnitRef& unit, const UnitRef& killer, GameState& state);
    void defeatUnits(const std::vector<UnitRef>& units, const UnitRef& killer, GameState& state);

    // Status effects (effect_resolver_status_actions.cpp)
    EffectResolutionResult resolveApplyBuff(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveApplyDebuff(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveApplyShield(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDispelBuffs(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveCleanseDebuffs(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveGrantDamageImmunity(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveImmobilize(const ChainLink& link, GameState& state);

    // Damage prevention and bursts (effect_resolver_prevention_actions.cpp)
    EffectResolutionResult resolvePreventDamageToDefender(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveReduceDamage(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveSpiritLightBurst(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamageToEnemiesNearby(const ChainLink& link, GameState& state);

    // Economy, rally and champion (effect_resolver_economy_actions.cpp)
    EffectResolutionResult resolveStealGold(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDrainGold(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveGainGold(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveRefundFlow(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveRally(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveBuffStartingChampionHp(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDisarmTrap(const ChainLink& link, GameState& state);

    // Negation and destruction (effect_resolver_negation_actions.cpp)
    EffectResolutionResult resolveNegateSpell(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveNegateEffect(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveNegateAttack(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveReviveCorpse(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyLumenarSocket(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyAllAttackingUnits(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroySummonedUnit(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyIfCondition(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyTarget(const ChainLink& link, GameState& state);

    // Deck and hand (effect_resolver_deck_actions.cpp)
    EffectResolutionResult resolveAddToTopOfDeck(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveAddToBottomOfDeck(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveSearchDeck(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveShuffleDeck(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveForceDiscardOneCard(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDiscardCards(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveSacrificeHpDraw(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDrawCards(const ChainLink& link, GameState& state);

    // Damage (effect_resolver_damage_actions.cpp)
    EffectResolutionResult resolveDamageKiller(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamageArea(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDamageAllVisibleEnemies(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamageAllEnemies(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamage(const ChainLink& link, GameState& state);

    // Healing (effect_resolver_healing_actions.cpp)
    EffectResolutionResult resolveHealEquippedUnit(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealLowestAlly(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealAllAllies(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealTarget(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealSelfAndAdjacent(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealAdjacent(const ChainLink& link, GameState& state);

    // Stat changes (effect_resolver_stat_actions.cpp)
    EffectResolutionResult resolveBuffStats(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveBuffTarget(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveBuffAdjacent(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDebuffTarget(const ChainLink& link, GameState& state);

    ResolverListener* listener_;  // never null
    // Indexed by effect id; null where the id has no action (`EffectId::unknown` among them).
    std::array<Handler, static_cast<std::size_t>(EffectId::unknown) + 1> handlers_{};
};

}  // namespace quorvane

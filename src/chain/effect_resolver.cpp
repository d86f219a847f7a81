/*
 * Resolves one chain link at a time by looking up its action id in a table of member functions and
 * calling the one found. Before that, resolve makes sure a source unit is still alive on the
 * board; failing this, or finding no handler, the link fizzles without touching the match. The
 * helpers below read amounts and names from card data, find the board's current unit and take
 * defeated units off the board. Log lines, results and defeats go to a listener, which can take
 * over the removal of a unit.
 */
#include "chain/effect_resolver.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "model/game_state.h"
#include "model/unit_on_board.h"

namespace quorvane {

namespace {

// One shared listener for resolvers created without their own. Being static, it outlives them, and
// it lets the rest of the class call listener_ without a null test.
ResolverListener& unheardResolver() {
    static ResolverListener nobody;
    return nobody;
}

}  // namespace

// The listener is kept by address, so one passed in must outlive the resolver. The table is filled
// here, before any link can be resolved.
EffectResolver::EffectResolver(ResolverListener* listener) : listener_(listener ? listener : &unheardResolver()) {
    registerHandlers();
}

void EffectResolver::registerHandlers() {
    // Some ids are aliases that lead to the same function, such as damage and dealDamage;
    // sharesHandler relies on this. An action becomes usable only through a row here. If an id
    // were listed twice, the later row would win.
    const std::pair<EffectId, Handler> table[] = {
        {EffectId::applyBuff, &EffectResolver::resolveApplyBuff},
        {EffectId::applyDebuff, &EffectResolver::resolveApplyDebuff},
        {EffectId::applyShield, &EffectResolver::resolveApplyShield},
        {EffectId::dispelBuffs, &EffectResolver::resolveDispelBuffs},
        {EffectId::cleanseDebuffs, &EffectResolver::resolveCleanseDebuffs},
        {EffectId::grantDamageImmunity, &EffectResolver::resolveGrantDamageImmunity},
        {EffectId::immobilize, &EffectResolver::resolveImmobilize},

        {EffectId::preventDamageToDefender, &EffectResolver::resolvePreventDamageToDefender},
        {EffectId::preventDamage, &EffectResolver::resolvePreventDamageToDefender},
        {EffectId::reduceDamage, &EffectResolver::resolveReduceDamage},
        {EffectId::spiritLightBurst, &EffectResolver::resolveSpiritLightBurst},
        {EffectId::dealDamageToEnemiesNearby, &EffectResolver::resolveDealDamageToEnemiesNearby},

        {EffectId::stealGold, &EffectResolver::resolveStealGold},
        {EffectId::drainGold, &EffectResolver::resolveDrainGold},
        {EffectId::gainGold, &EffectResolver::resolveGainGold},
        {EffectId::refundFlow, &EffectResolver::resolveRefundFlow},
        {EffectId::rally, &EffectResolver::resolveRally},
        {EffectId::buffStartingChampionHp, &EffectResolver::resolveBuffStartingChampionHp},
        {EffectId::disarmTrap, &EffectResolver::resolveDisarmTrap},

        {EffectId::negateSpell, &EffectResolver::resolveNegateSpell},
        {EffectId::negateEffect, &EffectResolver::resolveNegateEffect},
        {EffectId::negateAttack, &EffectResolver::resolveNegateAttack},
        {EffectId::reviveCorpse, &EffectResolver::resolveReviveCorpse},
        {EffectId::destroyLumenarSocket, &EffectResolver::resolveDestroyLumenarSocket},
        {EffectId::destroyAllAttackingUnits, &EffectResolver::resolveDestroyAllAttackingUnits},
        {EffectId::destroySummonedUnit, &EffectResolver::resolveDestroySummonedUnit},
        {EffectId::destroyIfCondition, &EffectResolver::resolveDestroyIfCondition},
        {EffectId::destroyTarget, &EffectResolver::resolveDestroyTarget},

        {EffectId::addToTopOfDeck, &EffectResolver::resolveAddToTopOfDeck},
        {EffectId::addToBottomOfDeck, &EffectResolver::resolveAddToBottomOfDeck},
        {EffectId::searchDeck, &EffectResolver::resolveSearchDeck},
        {EffectId::shuffleDeck, &EffectResolver::resolveShuffleDeck},
        {EffectId::discardOneCard, &EffectResolver::resolveForceDiscardOneCard},
        {EffectId::discardCards, &EffectResolver::resolveDiscardCards},
        {EffectId::sacrificeHpDraw, &EffectResolver::resolveSacrificeHpDraw},
        {EffectId::drawCards, &EffectResolver::resolveDrawCards},

        {EffectId::damageKiller, &EffectResolver::resolveDamageKiller},
        {EffectId::dealDamageArea, &EffectResolver::resolveDealDamageArea},
        {EffectId::damageAllVisibleEnemies, &EffectResolver::resolveDamageAllVisibleEnemies},
        {EffectId::dealDamageAllEnemies, &EffectResolver::resolveDealDamageAllEnemies},
        {EffectId::damageAllEnemies, &EffectResolver::resolveDealDamageAllEnemies},
        {EffectId::dealDamage, &EffectResolver::resolveDealDamage},
        {EffectId::damage, &EffectResolver::resolveDealDamage},

        {EffectId::healEquippedUnit, &EffectResolver::resolveHealEquippedUnit},
        {EffectId::healLowestAlly, &EffectResolver::resolveHealLowestAlly},
        {EffectId::healLowestHpAlly, &EffectResolver::resolveHealLowestAlly},
        {EffectId::healAllAllies, &EffectResolver::resolveHealAllAllies},
        {EffectId::healTarget, &EffectResolver::resolveHealTarget},
        {EffectId::healSelfAndAdjacent, &EffectResolver::resolveHealSelfAndAdjacent},
        {EffectId::healAdjacent, &EffectResolver::resolveHealAdjacent},

        {EffectId::buffStats, &EffectResolver::resolveBuffStats},
        {EffectId::buffTarget, &EffectResolver::resolveBuffTarget},
        {EffectId::buffAdjacent, &EffectResolver::resolveBuffAdjacent},
        {EffectId::debuffTarget, &EffectResolver::resolveDebuffTarget},
    };
    for (const auto& [id, handler] : table)
        handlers_[static_cast<std::size_t>(id)] = handler;
}

// The id is used as an index with no range check, so handlers_ needs a slot for every id a key can
// yield, including the one an unrecognised text gets. An empty slot means that no action is
// registered.
EffectResolver::Handler EffectResolver::handlerFor(EffectId id) const {
    return handlers_[static_cast<std::size_t>(id)];
}

EffectResolutionResult EffectResolver::resolve(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    log("Resolving: " + effect.name + " (action: " + effect.action + ")");

    // An earlier link may have defeated or moved the source away since this one was added. Effects
    // without a source unit skip the test.
    if (effect.sourceUnit && !sourceUnitExists(*effect.sourceUnit, state)) {
        log("Source unit " + effect.sourceUnit->instanceId + " no longer exists - effect fizzles");
        return EffectResolutionResult::fizzled("Source unit no longer on field");
    }

    // The lookup goes by id, while the messages below use the action's text, so an unrecognised
    // action is still named as the card wrote it.
    const Handler handler = handlerFor(effect.action.id());
    if (!handler) {
        log("WARNING: No handler for effect action: " + effect.action);
        return EffectResolutionResult::fizzled("Unknown effect action: " + effect.action);
    }

    EffectResolutionResult result = (this->*handler)(link, state);
    log("Result: " + result.message);
    // Reached only when a handler ran. The listener therefore hears of a fizzle that the handler
    // itself returned, but not of the two early ones above.
    listener_->effectResolved(link, result);
    return result;
}

std::vector<std::string> EffectResolver::actionKeys() const {
    std::vector<std::string> keys;
    for (const auto& [id, name] : EnumTraits<EffectId>::values)
        if (handlerFor(id))
            keys.emplace_back(name);
    // The enum's order is no alphabetical order, so sorting gives callers a list that does not
    // change when ids are rearranged.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool EffectResolver::sharesHandler(const std::string& key, const std::string& other) const {
    const Handler first = handlerFor(CardEffectKey<EffectId>(key).id());
    // The first test matters when neither key has a handler: two empty slots are equal, yet such
    // keys must not count as sharing one.
    return first && first == handlerFor(CardEffectKey<EffectId>(other).id());
}

// Accepts a bare number or an object with "amount": 3 and {"amount": 3} both give 3. A real such
// as 2.5, a text such as "3" and an object lacking the key give none, leaving the fallback to the
// caller.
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
        // Read as unsigned before comparing, because 18446744073709551615 taken as a signed number
        // would become -1 and pass the range test.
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

// Joins the pieces in camel case: "vision_range" gives "visionRange". The first piece keeps its
// case, and empty pieces vanish, so "move_" gives "move". With a leading underscore the empty
// piece counts as the first, so "_range" gives "Range".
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
        // After the last piece end equals the text's size, so start moves one beyond it and the
        // loop stops.
        start = end + 1;
    }
    return result;
}

// Looks only at the position stored in the given unit and compares instance ids, so another unit
// now standing there is not mistaken for it. The result is the board's own object, which may
// differ from the one passed in. Hit points are not checked: a unit at 0 that still stands on the
// board is found, as defeatUnit needs.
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
    // Stricter than getCurrentUnit: a unit at 0 hit points that has not been removed yet no longer
    // counts as a source.
    return onBoard && onBoard->instanceId == unit.instanceId && onBoard->currentHp > 0;
}

void EffectResolver::defeatUnit(const UnitRef& unit, const UnitRef& killer, GameState& state) {
    // Makes a repeated call harmless: a unit that has already left the board is neither reported
    // nor removed a second time.
    if (!getCurrentUnit(unit, state))
        return;
    // A true answer means that the listener has dealt with the defeat; otherwise the unit is taken
    // off the board directly, without further consequences from here.
    if (!listener_->defeatUnit(unit, killer))
        state.removeUnit(unit);
}

void EffectResolver::defeatUnits(const std::vector<UnitRef>& units, const UnitRef& killer, GameState& state) {
    // Goes in list order, and defeatUnit tests each unit anew, so duplicates and units that an
    // earlier defeat already took away are skipped. The list must not be a container that removal
    // itself changes, or the loop's iterators would break.
    for (const UnitRef& unit : units)
        defeatUnit(unit, killer, state);
}

void EffectResolver::log(const std::string& text) const {
    listener_->resolverLog("[EffectResolver] " + text);
}

}  // namespace quorvane

/*
 * Turns the effects on a player's active continuous sockets into stat bonuses, aura buffs, ability
 * grants and start-of-turn actions. Modifiers are read from the cards again on each call, and
 * `applyPassiveModifiers` rebuilds each unit's `socketBonus` from zero, so repeated runs do not
 * add up. The bonus goes into `socketBonus`, while the aura buff names and describes its source;
 * the buff's id, built from socket and unit, lets a later run keep the buffs still due and remove
 * the others. Without a game state the queries return empty lists and the updates do nothing.
 */
#include "chain/continuous_socket_system.h"
#include "chain/effect_parameters.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "model/buff_debuff.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/player_state.h"
#include "model/socketed_card.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// Matches the two effect kinds that `getActiveStatModifiers` reads, but does not look at the
// amount: an effect with an amount of 0 passes here and yields no modifier there.
bool isPassiveStatEffect(const CardEffect& effect) {
    return effect.trigger.id() == EffectTrigger::passive &&
           (effect.effect.id() == EffectId::modifyStat || effect.effect.id() == EffectId::modifyManifestStats);
}

// "+2 fireAtk" ("-1 atk" without the "+").
std::string modifierText(const SocketStatModifier& modifier) {
    // Only the plus has to be added, since `std::to_string` writes the minus itself. A zero does
    // not get here, because `getActiveStatModifiers` drops it.
    std::string text = modifier.value < 1 ? "" : "+";
    text += std::to_string(modifier.value);
    text += ' ';
    text += modifier.stat;
    return text;
}

// Slots may be empty and are skipped. The result points into the player's own sockets, so it holds
// only as long as they are left alone.
const SocketedCard* findSocket(const PlayerState& player, const std::string& instanceId) {
    for (const auto& socket : player.sockets)
        if (socket && socket->instanceId == instanceId)
            return &*socket;
    return nullptr;
}

}  // namespace

void ContinuousSocketSystem::log(const std::string& text) const {
    if (log_)
        log_("[ContinuousSocketSystem] " + text);
}

// The most explicit source wins: the effect's `stat`, then the "stat" entry of its value, then the
// description. In the description the order of the tests decides, not the order of the words: "+1
// move and +1 attack" gives "atk", and one effect yields one stat.
std::optional<std::string> ContinuousSocketSystem::parseStatName(const CardEffect& effect) {
    if (effect.stat && !effect.stat->empty())
        return effect.stat;
    if (auto stat = textEntry(effect.value, "stat"))
        return stat;
    const std::string description = lowerCase(effect.description);
    if (contains(description, "atk") || contains(description, "attack"))
        return "atk";
    if (contains(description, "def") || contains(description, "defense"))
        return "def";
    if (contains(description, "vision"))
        return "visionRange";
    if (contains(description, "move"))
        return "move";
    if (contains(description, "speed"))
        return "speed";
    return std::nullopt;
}

// A text value is taken as it stands. An object value decides alone: without an "ability" entry
// the description is not consulted. For a missing value or one of another kind the description is
// searched in list order, so "flying and concealed" gives "concealed".
std::optional<std::string> ContinuousSocketSystem::parseAbilityName(const CardEffect& effect) {
    if (effect.value && effect.value->is_string())
        return effect.value->get<std::string>();
    if (effect.value && effect.value->is_object())
        return textEntry(effect.value, "ability");
    const std::string description = lowerCase(effect.description);
    for (const char* ability : {"concealed", "flying", "ranged"})
        if (contains(description, ability))
            return ability;
    return std::nullopt;
}

std::vector<SocketStatModifier> ContinuousSocketSystem::getActiveStatModifiers(Player player) const {
    std::vector<SocketStatModifier> modifiers;
    if (!gameState_)
        return modifiers;
    for (const SocketedCard* socket : gameState_->getPlayerState(player).getActiveContinuousSockets()) {
        for (const CardEffect& effect : socket->card->effects) {
            if (effect.trigger.id() != EffectTrigger::passive)
                continue;
            if (effect.effect.id() == EffectId::modifyStat) {
                auto stat = parseStatName(effect);
                // A value that yields no integer counts as 0, and the effect is then dropped like
                // a real 0.
                int amount = integerValue(effect.value).value_or(0);
                if (stat && amount != 0)
                    modifiers.push_back({socket->instanceId, *stat, amount, effect.target});
            } else if (effect.effect.id() == EffectId::modifyManifestStats && effect.value &&
                       effect.value->is_object()) {
                // Each entry becomes a modifier of its own, with its key as the stat: {"fireAtk":
                // 2, "iceDef": 0} yields only fireAtk +2.
                for (const auto& [stat, value] : effect.value->items()) {
                    int amount = integerValue(value).value_or(0);
                    if (amount != 0)
                        modifiers.push_back({socket->instanceId, stat, amount, effect.target});
                }
            }
        }
    }
    return modifiers;
}

// The target travels with the grant unchecked; unlike stat modifiers, grants are not matched
// against units here.
std::vector<SocketAbilityGrant> ContinuousSocketSystem::getActiveAbilityGrants(Player player) const {
    std::vector<SocketAbilityGrant> grants;
    if (!gameState_)
        return grants;
    for (const SocketedCard* socket : gameState_->getPlayerState(player).getActiveContinuousSockets())
        for (const CardEffect& effect : socket->card->effects)
            if (effect.trigger.id() == EffectTrigger::passive && effect.effect.id() == EffectId::grantAbility)
                if (auto ability = parseAbilityName(effect))
                    grants.push_back({socket->instanceId, *ability, effect.target});
    return grants;
}

// Only the two non-structure targets restrict anything; a missing target or any other word lets
// the modifier through. The side is not tested, because both callers pass only units of the player
// they work for.
bool ContinuousSocketSystem::modifierAppliesToUnit(const std::optional<CardEffectKey<TargetWord>>& target,
                                                   const UnitOnBoard& unit) {
    if (target &&
        (target->id() == TargetWord::allFriendlyNonStructures || target->id() == TargetWord::allNonStructures))
        return unit.isNonStructure();
    return true;
}

void ContinuousSocketSystem::applyStatModifier(UnitOnBoard& unit, const SocketStatModifier& modifier) const {
    const std::string& stat = modifier.stat;
    const std::string suffix = " to " + unit.card->name + " from socket " + modifier.socketInstanceId;
    const std::string amount = "+" + std::to_string(modifier.value);
    // The suffix is tested in its exact case, before the plain names: "fireAtk" adds to
    // `manifestAtk` under "fire", while "atk" falls through to the unit's general attack.
    if (stat.ends_with("Atk")) {
        std::string kind = stat.substr(0, stat.size() - 3);
        unit.socketBonus.manifestAtk[kind] += modifier.value;
        log("Applied " + kind + " ATK " + amount + suffix);
        return;
    }
    // The length test keeps a bare "Def" out of this branch, so it reaches the plain names below
    // and adds to `def`.
    if (stat.size() > 3 && stat.ends_with("Def")) {
        std::string kind = stat.substr(0, stat.size() - 3);
        unit.socketBonus.manifestDef[kind] += modifier.value;
        log("Applied " + kind + " DEF " + amount + suffix);
        return;
    }
    // Lower case makes "visionRange" and "visionrange" the same name. A name that matches none of
    // these adds no bonus.
    const std::string name = lowerCase(stat);
    if (name == "atk" || name == "attack")
        unit.socketBonus.atk += modifier.value;
    else if (name == "def" || name == "defense")
        unit.socketBonus.def += modifier.value;
    else if (name == "visionrange" || name == "vision")
        unit.socketBonus.visionRange += modifier.value;
    else if (name == "move" || name == "movement")
        unit.socketBonus.move += modifier.value;
    else if (name == "speed")
        unit.socketBonus.speed += modifier.value;
    log("Applied " + stat + " " + amount + suffix);
}

void ContinuousSocketSystem::applyPassiveModifiers() {
    if (!gameState_)
        return;
    // Collects the aura ids still due for both players. It must be complete before the cleanup,
    // which goes through both players' units and would otherwise strip auras not yet counted.
    std::unordered_set<std::string> expectedIds;
    for (Player player : {Player::player1, Player::player2}) {
        const PlayerState& playerState = gameState_->getPlayerState(player);
        // Read once per player; the groups below keep pointers into this list, so it must not
        // change while the units are handled.
        const std::vector<SocketStatModifier> modifiers = getActiveStatModifiers(player);
        for (const UnitRef& unit : gameState_->getPlayerUnits(player)) {
            // Cleared even when no modifier applies, so the bonus of a socket that has gone
            // disappears with this run.
            unit->socketBonus = SocketBonus{};
            // The applied modifiers grouped by socket, in the order the sockets first appear.
            std::vector<std::pair<std::string, std::vector<const SocketStatModifier*>>> bySocket;
            for (const SocketStatModifier& modifier : modifiers) {
                if (!modifierAppliesToUnit(modifier.target, *unit))
                    continue;
                applyStatModifier(*unit, modifier);
                auto group = std::find_if(bySocket.begin(), bySocket.end(), [&modifier](const auto& entry) {
                    return entry.first == modifier.socketInstanceId;
                });
                if (group == bySocket.end())
                    bySocket.push_back({modifier.socketInstanceId, {&modifier}});
                else
                    group->second.push_back(&modifier);
            }
            for (const auto& [socketId, applied] : bySocket) {
                // One buff per socket and unit, however many modifiers the socket gives: socket
                // "s1" on unit "u7" makes "aura_s1_u7".
                const std::string buffId = "aura_" + socketId + "_" + unit->instanceId;
                expectedIds.insert(buffId);
                bool present = std::any_of(unit->buffs.begin(), unit->buffs.end(),
                                           [&buffId](const BuffDebuffInstance& buff) { return buff.id == buffId; });
                // A buff already there is kept untouched, with its first `appliedTurn` and
                // description; only the bonus above is recalculated.
                if (present)
                    continue;
                const SocketedCard* socket = findSocket(playerState, socketId);
                std::string description;
                // Joins the socket's modifiers for this unit, for example "+2 atk, -1 def".
                for (const SocketStatModifier* modifier : applied)
                    description += (description.empty() ? "" : ", ") + modifierText(*modifier);
                BuffDebuffInstance buff;
                buff.id = buffId;
                buff.type = BuffDebuffType::buff;
                buff.category = BuffDebuffCategory::magical;
                buff.name = socket ? socket->card->name : "Socket Effect";
                buff.sourceName = buff.name;
                buff.description = description;
                if (socket)
                    buff.sourceCardId = socket->card->id;
                buff.iconId = "buff_aura";
                // No duration has to run out: the buff ends when a later run no longer expects its
                // id.
                buff.durationMode = DurationMode::permanent;
                buff.stacks = 1;
                buff.canBeDispelled = false;
                buff.visibleToEnemy = true;
                buff.appliedTurn = gameState_->turnNumber;
                buff.appliedBattlePhase = 0;
                unit->buffs.push_back(std::move(buff));
            }
        }
    }
    cleanupStaleAuraBuffs(expectedIds);
}

void ContinuousSocketSystem::cleanupStaleAuraBuffs(const std::unordered_set<std::string>& expectedIds) {
    for (Player player : {Player::player1, Player::player2}) {
        for (const UnitRef& unit : gameState_->getPlayerUnits(player)) {
            // Removes a buff only if all three tests hold. Buffs whose source card id starts with
            // "aura:" are spared, as their ids are not in the expected set; a buff without a
            // source card is still checked. Once socket "s1" is gone, "aura_s1_u7" is no longer
            // expected and goes.
            std::erase_if(unit->buffs, [&expectedIds](const BuffDebuffInstance& buff) {
                return buff.id.starts_with("aura_") &&
                       (!buff.sourceCardId || !buff.sourceCardId->starts_with("aura:")) &&
                       !expectedIds.contains(buff.id);
            });
        }
    }
}

void ContinuousSocketSystem::processStartOfTurnEffects(Player player) {
    if (!gameState_)
        return;
    PlayerState& playerState = gameState_->getPlayerState(player);
    // The turn state is reset before the active sockets are gathered, so the effects below run on
    // sockets already prepared for the new turn.
    playerState.resetSocketsTurnState();
    for (const SocketedCard* socket : playerState.getActiveContinuousSockets())
        for (const CardEffect& effect : socket->card->effects)
            if (effect.trigger.id() == EffectTrigger::startOfTurn)
                processStartOfTurnEffect(*socket, effect, playerState);
}

void ContinuousSocketSystem::processStartOfTurnEffect(const SocketedCard& socket, const CardEffect& effect,
                                                      PlayerState& playerState) {
    const std::string& name = socket.card->name;
    if (effect.effect.id() == EffectId::gainFlow) {
        // A missing amount counts as 1 here and for healing, unlike passive modifiers, where it
        // counts as 0.
        int amount = integerValue(effect.value).value_or(1);
        // Keeps flow between 0 and the cap: 9 flow plus 3 with a cap of 10 gives 10, and a
        // negative amount stops at 0.
        playerState.flow = std::max(0, std::min(playerState.flow + amount, playerState.flowCap));
        log(name + ": Gained " + std::to_string(amount) + " Flow (now " + std::to_string(playerState.flow) + ")");
    } else if (effect.effect.id() == EffectId::drawCard) {
        if (playerState.drawCard())
            log(name + ": Drew a card");
    } else if (effect.effect.id() == EffectId::healAll) {
        int amount = integerValue(effect.value).value_or(1);
        // Reaches each of the player's units, whatever the effect's target. Health stays between 0
        // and the maximum: 4 HP plus 3 with a maximum of 5 gives 5.
        for (const UnitRef& unit : gameState_->getPlayerUnits(playerState.player))
            unit->currentHp = std::max<std::int64_t>(0, std::min(unit->currentHp + amount, unit->maxHp()));
        log(name + ": Healed all units for " + std::to_string(amount));
    } else {
        log("Unknown start_of_turn effect: " + effect.effect);
    }
}

// Works from the card alone, so the card need not be in a socket. A unit reached by several of its
// effects is listed once, at the place where the first of them found it.
std::vector<std::shared_ptr<UnitOnBoard>> ContinuousSocketSystem::getAffectedUnitsForCard(const CardModel& card,
                                                                                          Player player) const {
    std::vector<std::shared_ptr<UnitOnBoard>> affected;
    if (!gameState_)
        return affected;
    const std::vector<UnitRef> units = gameState_->getPlayerUnits(player);
    for (const CardEffect& effect : card.effects) {
        if (!isPassiveStatEffect(effect))
            continue;
        for (const UnitRef& unit : units)
            if (modifierAppliesToUnit(effect.target, *unit) &&
                std::find(affected.begin(), affected.end(), unit) == affected.end())
                affected.push_back(unit);
    }
    return affected;
}

}  // namespace quorvane

/*
 * Works out what triggered card effects add to an attack, and hands the outcome back instead of
 * applying it. The attacker's card is scanned for on-attack and on-hit effects, the defender's
 * card for when-attacked ones, and each scan fills a result with messages and, depending on the
 * trigger, debuffs, damage or a new position. Amounts are read through triggerAmount and
 * getIntValue, push targets through calculatePushPosition. Units are only read, so the caller must
 * carry out the results; the id source is the shared object that new debuffs draw on.
 */
#include "rules/combat_trigger_system.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/match_id_source.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

// The kinds a curse lowers, in the order the debuff lists them.
constexpr std::string_view kCursedKinds[] = {"slash", "stab",   "crush",   "fire", "shock",
                                             "magic", "poison", "psychic", "void"};

// The fallback covers both a missing value and one without a usable number. A written 0 is kept,
// so a push of 0 stays 0 and calculatePushPosition then refuses it.
std::int64_t triggerAmount(const CardEffect& effect, std::int64_t fallback) {
    if (!effect.value)
        return fallback;
    return CombatTriggerSystem::getIntValue(*effect.value).value_or(fallback);
}

// Each comparison counts as 0 or 1, so -7 gives 0 - 1 = -1, 0 gives 0 and 7 gives 1.
int signOf(int value) {
    return (value > 0) - (value < 0);
}

// The pointer leads into the map itself, so it holds only while that map lives unchanged; do not
// pass a temporary. A missing key gives nullptr.
const Json* entryOf(const Json& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &*found;
}

std::optional<std::string> textEntry(const Json& map, const char* key) {
    const Json* entry = entryOf(map, key);
    if (!entry || !entry->is_string())
        return std::nullopt;
    return entry->get<std::string>();
}

// Only numbers stored as integers pass: 2 is taken, while 2.0 and "2" count as absent. getIntValue
// is wider and hands any JSON number to wholeNumber.
std::optional<std::int64_t> wholeEntry(const Json& map, const char* key) {
    const Json* entry = entryOf(map, key);
    if (!entry || !entry->is_number_integer())
        return std::nullopt;
    return wholeNumber(*entry);
}

// Entries that are not whole numbers are dropped one by one and the rest kept: {"a": -2, "b": "x"}
// yields only a. A missing or wrongly typed map yields an empty one.
StatMap wholeNumberMap(const Json& map, const char* key) {
    StatMap result;
    const Json* entry = entryOf(map, key);
    if (!entry || !entry->is_object())
        return result;
    for (const auto& [name, value] : entry->items())
        if (value.is_number_integer())
            if (auto number = wholeNumber(value))
                result[name] = *number;
    return result;
}

// Items that are not strings are skipped, and the remaining ones keep their order.
std::vector<std::string> textList(const Json& map, const char* key) {
    std::vector<std::string> result;
    const Json* entry = entryOf(map, key);
    if (!entry || !entry->is_array())
        return result;
    for (const Json& item : *entry)
        if (item.is_string())
            result.push_back(item.get<std::string>());
    return result;
}

// The amount is positive in the card and negated here, so 2 puts -2 on every listed kind. Without
// a stack limit the curse gets a limit of 1, unlike poison, which then has none.
BuffDebuffInstance curseDebuff(const CardModel& source, std::int64_t amount, std::optional<int> maxStacks,
                               std::int64_t turn, std::int64_t battlePhase, MatchIdSource& ids) {
    StatMap lowered;
    for (std::string_view kind : kCursedKinds)
        lowered[std::string(kind)] = -amount;
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // new field has to be inserted at its matching place. Building an instance uses up one id.
    return BuffDebuffInstance{.id = ids.nextBuffDebuffId(),
                              .type = BuffDebuffType::debuff,
                              .category = BuffDebuffCategory::curse,
                              .name = "Cursed",
                              .description = "All ATK manifests reduced by " + std::to_string(amount),
                              .sourceCardId = source.id,
                              .sourceName = source.name,
                              .iconId = "debuff_curse",
                              .durationMode = DurationMode::turnBased,
                              .remainingDuration = 2,
                              .maxDuration = 2,
                              .stacks = 1,
                              .maxStacks = maxStacks.value_or(1),
                              .canBeDispelled = true,
                              .manifestAtkModifiers = std::move(lowered),
                              .visibleToEnemy = true,
                              .appliedTurn = turn,
                              .appliedBattlePhase = battlePhase,
                              .applyVfxId = "curse_apply"};
}

BuffDebuffInstance poisonDebuff(const CardModel& source, std::int64_t damage, std::optional<int> maxStacks,
                                std::int64_t turn, std::int64_t battlePhase, MatchIdSource& ids) {
    // No limit stays an empty optional instead of becoming 1, because processOnHitEffects treats
    // an existing poison without a limit differently from one limited to 1.
    std::optional<std::int64_t> cap;
    if (maxStacks)
        cap = *maxStacks;
    // Poison is permanent, so no remaining or maximum duration is set; the damage per tick travels
    // in dotDamage.
    return BuffDebuffInstance{.id = ids.nextBuffDebuffId(),
                              .type = BuffDebuffType::debuff,
                              .category = BuffDebuffCategory::poison,
                              .name = "Poisoned",
                              .sourceCardId = source.id,
                              .sourceName = source.name,
                              .iconId = "debuff_poison",
                              .durationMode = DurationMode::permanent,
                              .stacks = 1,
                              .maxStacks = cap,
                              .canBeDispelled = true,
                              .dotDamage = damage,
                              .visibleToEnemy = true,
                              .appliedTurn = turn,
                              .appliedBattlePhase = battlePhase,
                              .tickVfxId = "poison_tick"};
}

}  // namespace

// Handles pushes and curses in the order of the card's effects. The defender is not moved here:
// newPosition counts only when pushed is true, and the caller has to apply it together with the
// debuffs.
OnAttackResult CombatTriggerSystem::processOnAttackEffects(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                                           const CellTest& canPushInto, std::int64_t turn,
                                                           std::int64_t battlePhase, MatchIdSource& ids) {
    OnAttackResult result;
    const CardModel& card = *attacker.card;
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger.id() != EffectTrigger::onAttack)
            continue;
        if (effect.effect.id() == EffectId::pushBack) {
            const std::int64_t distance = triggerAmount(effect, 1);
            // Every push starts from the defender's present position, so with two push effects the
            // later one that succeeds overwrites newPosition; the distances do not add up.
            const Position from = defender.position;
            std::optional<Position> target = calculatePushPosition(canPushInto, distance, attacker.position, from);
            // A push blocked at its first cell returns the starting cell, which counts as no push
            // and leaves no message.
            if (!target || *target == from)
                continue;
            result.newPosition = *target;
            result.pushed = true;
            // The larger of the two differences counts diagonal steps properly: from (3,3) to
            // (5,5) is 2 tiles, not 4.
            const int moved = std::max(std::abs(target->row - from.row), std::abs(target->col - from.col));
            result.messages.push_back(card.name + " pushed " + defender.card->name + " back " + std::to_string(moved) +
                                      " tile(s)");
        } else if (effect.effect.id() == EffectId::curse) {
            const std::int64_t amount = triggerAmount(effect, 1);
            result.debuffs.push_back(curseDebuff(card, amount, effect.maxStacks, turn, battlePhase, ids));
            result.messages.push_back(card.name + " cursed " + defender.card->name + " (-" + std::to_string(amount) +
                                      " to all ATK manifests until end of next turn)");
        }
    }
    return result;
}

// Sums the defender's thorns and counter-damage effects; values of 2 and 3 give 5 damage in total
// but two messages. The attacker is needed only for its name, as the distance comes in ready-made.
WhenAttackedResult CombatTriggerSystem::processWhenAttackedEffects(const UnitOnBoard& attacker, std::int64_t distance,
                                                                   const UnitOnBoard& defender) {
    WhenAttackedResult result;
    // An attack from more than one step away triggers none of these effects.
    if (distance > 1)
        return result;
    for (const CardEffect& effect : defender.card->effects) {
        if (effect.trigger.id() != EffectTrigger::whenAttacked ||
            (effect.effect.id() != EffectId::thorns && effect.effect.id() != EffectId::counterDamage))
            continue;
        const std::int64_t amount = triggerAmount(effect, 1);
        result.damage += amount;
        result.messages.push_back(defender.card->name + " dealt " + std::to_string(amount) + " counter damage to " +
                                  attacker.card->name);
    }
    return result;
}

// Gathers the debuffs an attacker's card puts on the unit it hit. The defender's debuff list is
// consulted as it stood before this call, since new instances go only into the result.
OnHitResult CombatTriggerSystem::processOnHitEffects(const UnitOnBoard& attacker, std::int64_t turn,
                                                     std::int64_t battlePhase, std::int64_t damage,
                                                     const UnitOnBoard& defender, MatchIdSource& ids) {
    OnHitResult result;
    // A hit that did no damage brings neither debuff nor poison, so the caller must pass the
    // damage that should count for this.
    if (damage < 1)
        return result;
    const CardModel& card = *attacker.card;
    for (const CardEffect& effect : card.effects) {
        // Passive effects are accepted as well, so a card that carries poison as a passive also
        // poisons on its hits.
        if (effect.trigger.id() != EffectTrigger::onHit && effect.trigger.id() != EffectTrigger::passive)
            continue;
        if (effect.effect.id() == EffectId::applyDebuff) {
            if (!effect.value || !effect.value->is_object())
                continue;
            // Battle phase comes before turn in this call, the reverse of poisonDebuff and
            // curseDebuff. Both are 64-bit integers, so swapping them would compile without
            // complaint.
            BuffDebuffInstance debuff =
                createDebuffFromValue(battlePhase, turn, card.id, card.name, *effect.value, ids);
            // The name is read before the debuff is moved into the result; after the move it could
            // no longer be relied on.
            result.messages.push_back(card.name + " applied " + debuff.name + " to " + defender.card->name);
            result.debuffs.push_back(std::move(debuff));
        } else if (effect.effect.id() == EffectId::poison) {
            const std::int64_t poisonDamage = triggerAmount(effect, 1);
            // Only poison from the same card id counts as existing, so poison from another card
            // does not stand in the way of a new instance.
            auto existing = std::find_if(defender.debuffs.begin(), defender.debuffs.end(), [&](const auto& debuff) {
                return debuff.category == BuffDebuffCategory::poison && debuff.sourceCardId == card.id;
            });
            // A limit of 1 or less on the existing poison lets a second instance be added beside
            // it. With a limit of 3, or none, no new instance is returned, and the caller learns
            // of the hit through poisoned and poisonStacks.
            if (existing == defender.debuffs.end() || (existing->maxStacks && *existing->maxStacks <= 1))
                result.debuffs.push_back(poisonDebuff(card, poisonDamage, effect.maxStacks, turn, battlePhase, ids));
            result.messages.push_back(card.name + " poisoned " + defender.card->name);
            result.poisoned = true;
            // Set rather than added, so a card with two poison effects still reports 1.
            result.poisonStacks = 1;
        }
    }
    return result;
}

// Accepts a bare number or an object, where the first key in the fixed order that holds a number
// decides: {"damage": 3, "amount": 2} reads the 2, and {"amount": "2", "value": 4} skips the text
// and reads the 4. Anything else gives no value, which lets triggerAmount use its fallback.
std::optional<std::int64_t> CombatTriggerSystem::getIntValue(const Json& value) {
    if (value.is_number())
        return wholeNumber(value);
    if (value.is_object()) {
        for (const char* key : {"amount", "value", "damage", "distance"}) {
            const Json* entry = entryOf(value, key);
            if (entry && entry->is_number())
                return wholeNumber(*entry);
        }
    }
    return std::nullopt;
}

// Starts from a complete magical, turn-based debuff and lets the description override it field by
// field, so a sparse description still yields a usable instance. A description that is no object
// returns those defaults, with an id already drawn.
BuffDebuffInstance CombatTriggerSystem::createDebuffFromValue(std::int64_t battlePhase, std::int64_t turn,
                                                              const std::string& sourceCardId,
                                                              const std::string& sourceCardName,
                                                              const Json& description, MatchIdSource& ids) {
    BuffDebuffInstance debuff{.id = ids.nextBuffDebuffId(),
                              .type = BuffDebuffType::debuff,
                              .category = BuffDebuffCategory::magical,
                              .name = "Debuff",
                              .sourceCardId = sourceCardId,
                              .sourceName = sourceCardName,
                              .durationMode = DurationMode::turnBased,
                              .canBeDispelled = true,
                              .visibleToEnemy = true,
                              .appliedTurn = turn,
                              .appliedBattlePhase = battlePhase};
    if (!description.is_object())
        return debuff;
    if (auto name = textEntry(description, "name"))
        debuff.name = *name;
    // An unknown category name becomes magical instead of failing.
    if (auto category = textEntry(description, "category"))
        debuff.category = enumFromName<BuffDebuffCategory>(*category).value_or(BuffDebuffCategory::magical);
    // Matched against the value names as they stand: "battle_based" is no mode and gives turnBased.
    if (auto mode = textEntry(description, "duration_mode"))
        debuff.durationMode = enumFromName<DurationMode>(*mode).value_or(DurationMode::turnBased);
    // Both durations start equal. Without a whole-number duration, neither is touched.
    if (auto duration = wholeEntry(description, "duration")) {
        debuff.remainingDuration = *duration;
        debuff.maxDuration = *duration;
    }
    // Absent maps and lists come back empty and so replace the field with nothing to apply.
    debuff.statModifiers = wholeNumberMap(description, "stat_modifiers");
    debuff.manifestAtkModifiers = wholeNumberMap(description, "manifest_atk_modifiers");
    debuff.manifestDefModifiers = wholeNumberMap(description, "manifest_def_modifiers");
    debuff.removedAbilities = textList(description, "removed_abilities");
    // Unlike the name, the optional fields have no substitute: a missing or wrongly typed entry
    // leaves them empty.
    debuff.dotDamage = wholeEntry(description, "dot_damage");
    debuff.dotManifest = textEntry(description, "dot_manifest");
    debuff.description = textEntry(description, "description");
    debuff.iconId = textEntry(description, "icon_id");
    // The 1 stands in only for a missing or unusable entry; a written 0 or negative number is
    // taken as it is.
    debuff.stacks = wholeEntry(description, "stacks").value_or(1);
    debuff.maxStacks = wholeEntry(description, "max_stacks");
    debuff.applyVfxId = textEntry(description, "apply_vfx");
    debuff.tickVfxId = textEntry(description, "tick_vfx");
    debuff.expireVfxId = textEntry(description, "expire_vfx");
    return debuff;
}

// Moves the target straight away from the pusher, one cell at a time. With the pusher at (4,2),
// the target at (4,3) and distance 2, the step is (0,1) and the target passes (4,4) to reach
// (4,5); if (4,5) is blocked it stops at (4,4).
std::optional<Position> CombatTriggerSystem::calculatePushPosition(const CellTest& canPushInto, std::int64_t distance,
                                                                   Position from, Position to) {
    if (distance <= 0)
        return std::nullopt;
    // Only the signs count, so a target that is not in line is pushed diagonally: from (2,2) to
    // (3,5) gives the step (1,1).
    const int rowStep = signOf(to.row - from.row);
    const int colStep = signOf(to.col - from.col);
    // Pusher and target on the same cell leave no direction to push in.
    if (rowStep == 0 && colStep == 0)
        return std::nullopt;
    Position reached = to;
    for (std::int64_t step = 0; step < distance; ++step) {
        const Position next{reached.row + rowStep, reached.col + colStep};
        // The board's edge is not tested here, so canPushInto has to refuse cells outside it. An
        // unset test counts as blocked.
        if (!canPushInto || !canPushInto(next))
            break;
        reached = next;
    }
    // This is the starting cell itself when the first step was blocked; an empty result is kept
    // for a distance below 1 or a missing direction.
    return reached;
}

}  // namespace quorvane

// Buff, debuff and shield bookkeeping, card passives and fog copies. Every change of the buff or debuff
// lists rebuilds `buffBonus`, every change of the shield list `shieldBonus`.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// Two applications are the same effect when their names match; ids are not compared. On a merge
// the entry on the unit keeps its own id and the incoming instance is dropped, so callers should
// read the id from the returned reference. That reference leads into the vector and does not
// survive later growth or removal.
BuffDebuffInstance& mergeOrAppend(std::vector<BuffDebuffInstance>& list, BuffDebuffInstance instance) {
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const BuffDebuffInstance& existing) { return existing.name == instance.name; });
    if (same == list.end())
        return list.emplace_back(std::move(instance));
    // A second application of the same effect stacks (when it may) and restarts the duration.
    if (!same->maxStacks || *same->maxStacks > 1)
        same->addStacks(instance.stacks);
    // Runs even when the effect may not stack: with a maximum of 1, a second application only
    // renews the duration.
    same->refreshDuration();
    return *same;
}

std::optional<BuffDebuffInstance> takeById(std::vector<BuffDebuffInstance>& list, std::string_view id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const BuffDebuffInstance& entry) { return entry.id == id; });
    if (it == list.end())
        return std::nullopt;
    BuffDebuffInstance removed = std::move(*it);
    list.erase(it);
    return removed;
}

// Removes the instances `expired` selects, in list order, appending their ids.
template <typename Predicate>
void removeWhere(std::vector<BuffDebuffInstance>& list, std::vector<std::string>& ids, Predicate&& expired) {
    std::erase_if(list, [&](BuffDebuffInstance& instance) {
        if (!expired(instance))
            return false;
        // The id is copied while the entry still exists, so callers can report what was removed.
        // Some predicates also count the instance down, so each entry must be tested just once per
        // call.
        ids.push_back(instance.id);
        return true;
    });
}

// The modes differ when no duration is set. An end-of-turn or until-action instance without one
// stays, while a turn-based, battle-based or stacking one counts as 0 and expires.
bool expiresAtEndOfTurn(const BuffDebuffInstance& instance) {
    switch (instance.durationMode) {
        case DurationMode::permanent:
            return false;
        case DurationMode::endOfTurn:
        case DurationMode::untilAction:
            return instance.remainingDuration && *instance.remainingDuration <= 0;
        case DurationMode::turnBased:
        case DurationMode::battleBased:
        case DurationMode::stacking:
            return instance.remainingDuration.value_or(0) <= 0;
    }
    return false;
}

// Counts down only battle-based instances and reports those that reach 0 in this tick: 2 becomes 1
// and stays, 1 becomes 0 and goes. One already at 0 is not reported here; `expireEndOfTurnBuffs`
// removes it.
bool tickBattlePhase(BuffDebuffInstance& instance) {
    if (instance.durationMode != DurationMode::battleBased || !instance.remainingDuration ||
        *instance.remainingDuration <= 0)
        return false;
    *instance.remainingDuration -= 1;
    return *instance.remainingDuration <= 0;
}

}  // namespace

BuffDebuffInstance& UnitOnBoard::addBuff(BuffDebuffInstance instance) {
    BuffDebuffInstance& onUnit = mergeOrAppend(buffs, std::move(instance));
    // Needed after a merge as well as after an append, since added stacks can change what the buff
    // grants.
    recalculateBuffDebuffBonuses();
    return onUnit;
}

BuffDebuffInstance& UnitOnBoard::addDebuff(BuffDebuffInstance instance) {
    BuffDebuffInstance& onUnit = mergeOrAppend(debuffs, std::move(instance));
    recalculateBuffDebuffBonuses();
    return onUnit;
}

// Hands the removed instance to the caller. An unknown id gives an empty result and causes no
// rebuild.
std::optional<BuffDebuffInstance> UnitOnBoard::removeBuff(std::string_view id) {
    auto removed = takeById(buffs, id);
    if (removed)
        recalculateBuffDebuffBonuses();
    return removed;
}

std::optional<BuffDebuffInstance> UnitOnBoard::removeDebuff(std::string_view id) {
    auto removed = takeById(debuffs, id);
    if (removed)
        recalculateBuffDebuffBonuses();
    return removed;
}

// Removes every buff with the name, not just the first. The result counts buffs only, so 0 may
// still mean that a status was taken away.
std::int64_t UnitOnBoard::removeBuffsByName(std::string_view name) {
    const auto removed = std::erase_if(buffs, [&](const BuffDebuffInstance& buff) { return buff.name == name; });
    // A keyword given as a status goes with the buff of the same name, and also without one.
    statusEffects.removeFirst(name);
    if (removed > 0)
        recalculateBuffDebuffBonuses();
    return static_cast<std::int64_t>(removed);
}

bool UnitOnBoard::hasDebuffNamed(std::string_view name) const {
    return std::any_of(debuffs.begin(), debuffs.end(),
                       [&](const BuffDebuffInstance& debuff) { return debuff.name == name; });
}

// A buff has to be dispellable and of the given category to go. The ids come back in list order,
// and an empty result means that nothing changed.
std::vector<std::string> UnitOnBoard::dispelBuffs(BuffDebuffCategory category) {
    std::vector<std::string> ids;
    removeWhere(buffs, ids,
                [&](const BuffDebuffInstance& buff) { return buff.canBeDispelled && buff.category == category; });
    if (!ids.empty())
        recalculateBuffDebuffBonuses();
    return ids;
}

// The counterpart of `dispelBuffs` for the debuff list, with the same two conditions.
std::vector<std::string> UnitOnBoard::cleanseDebuffs(BuffDebuffCategory category) {
    std::vector<std::string> ids;
    removeWhere(debuffs, ids,
                [&](const BuffDebuffInstance& debuff) { return debuff.canBeDispelled && debuff.category == category; });
    if (!ids.empty())
        recalculateBuffDebuffBonuses();
    return ids;
}

void UnitOnBoard::addShield(ShieldInstance shield) {
    // New shields go to the front. `processShieldedDamage` walks from there, so the newest
    // matching shield is drained first, and appending instead would reverse that order.
    shields.insert(shields.begin(), std::move(shield));
    recalculateShieldBonuses();
}

// Removes more than the end-of-turn mode: any non-permanent instance in either list whose duration
// has reached 0 goes as well. The ids of buffs come before those of debuffs.
std::vector<std::string> UnitOnBoard::expireEndOfTurnBuffs() {
    std::vector<std::string> ids;
    for (auto* list : {&buffs, &debuffs}) {
        // Forcing the duration to 0 first lets the shared expiry test catch these instances,
        // including those that had no duration set.
        for (auto& instance : *list)
            if (instance.durationMode == DurationMode::endOfTurn)
                instance.remainingDuration = 0;
        removeWhere(*list, ids, expiresAtEndOfTurn);
    }
    if (!ids.empty())
        recalculateBuffDebuffBonuses();
    return ids;
}

// `tickTurn` advances an instance and its result decides the removal, so calling this twice in a
// turn would count that turn twice. The bonus layer is rebuilt only when something has left.
std::vector<std::string> UnitOnBoard::tickBuffsDebuffsTurn() {
    std::vector<std::string> ids;
    removeWhere(buffs, ids, [](BuffDebuffInstance& instance) { return instance.tickTurn(); });
    removeWhere(debuffs, ids, [](BuffDebuffInstance& instance) { return instance.tickTurn(); });
    if (!ids.empty())
        recalculateBuffDebuffBonuses();
    return ids;
}

// Leaves the other duration modes untouched, so it can run beside the turn tick without counting
// an instance of those modes down.
std::vector<std::string> UnitOnBoard::tickBuffsDebuffsBattlePhase() {
    std::vector<std::string> ids;
    removeWhere(buffs, ids, tickBattlePhase);
    removeWhere(debuffs, ids, tickBattlePhase);
    if (!ids.empty())
        recalculateBuffDebuffBonuses();
    return ids;
}

std::vector<std::string> UnitOnBoard::tickShieldsBattlePhase() {
    std::vector<std::string> ids;
    // Each shield is ticked inside the removal test, so the pass both ages the list and drops what
    // has expired, recording ids in list order.
    std::erase_if(shields, [&ids](ShieldInstance& shield) {
        if (!shield.tickBattlePhase())
            return false;
        ids.push_back(shield.id);
        return true;
    });
    // A remaining decaying shield lost a point, which its grants do not depend on; the layer is rebuilt
    // all the same so that it always follows a changed list.
    const bool decayingLeft = std::any_of(shields.begin(), shields.end(), [](const ShieldInstance& shield) {
        return shield.type == ShieldType::decaying;
    });
    if (!ids.empty() || decayingLeft)
        recalculateShieldBonuses();
    return ids;
}

// Lists shields in the order in which they absorb damage.
std::vector<Json> UnitOnBoard::getShieldBreakdown() const {
    std::vector<Json> breakdown;
    breakdown.reserve(shields.size());
    for (const ShieldInstance& shield : shields) {
        Json entry = Json::object();
        entry["id"] = shield.id;
        entry["type"] = enumName(shield.type);
        entry["value"] = shield.currentValue;
        entry["maxValue"] = shield.maxValue;
        entry["isUniversal"] = shield.isUniversal();
        // Absent optionals are written as null instead of being left out, so every entry has the
        // same keys. Both branches are wrapped in `Json` because the conditional operator needs a
        // common type.
        entry["manifestFilter"] = shield.manifestFilter ? Json(*shield.manifestFilter) : Json(nullptr);
        entry["duration"] = shield.durationDisplay();
        entry["displayName"] = shield.displayName ? Json(*shield.displayName) : Json(nullptr);
        breakdown.push_back(std::move(entry));
    }
    return breakdown;
}

// Each passive's effect name is itself used as the status id; triggers other than "passive" are
// ignored.
void UnitOnBoard::applyCardPassives() {
    for (const CardEffect& effect : card->effects)
        if (effect.trigger == "passive" && !effect.effect.empty())
            addStatusEffect(effect.effect);
}

// Builds a separate unit field by field for the enemy's view. A field added to the unit has to be
// copied here and compared in `matchesFogCopy`, or the copy will lack it or go stale unnoticed.
UnitOnBoard UnitOnBoard::copyForFog() const {
    UnitOnBoard copy(card, instanceId, owner, position,
                     {.category = category,
                      .zIndex = zIndex,
                      .blocksMovement = blocksMovement,
                      .blocksVision = blocksVision,
                      .visionRange = visionRange});
    copy.currentHp = currentHp;
    copy.atk = atk;
    copy.def = def;
    copy.speed = speed;
    copy.move = move;
    copy.attackRange = attackRange;
    copy.level = level;
    copy.exp = exp;
    copy.manifestAtk = manifestAtk;
    copy.manifestDef = manifestDef;
    copy.effectiveness = effectiveness;
    copy.basicAttackManifests = basicAttackManifests;
    copy.suit = suit;
    copy.zodiacSign = zodiacSign;
    copy.hasMoved = hasMoved;
    copy.hasAttacked = hasAttacked;
    copy.isTapped = isTapped;
    copy.statusEffects = statusEffects;
    copy.socketBonus = socketBonus;
    copy.itemBonus = itemBonus;
    copy.shieldBonus = shieldBonus;
    copy.auraBonus = auraBonus;
    copy.permanentBonus = permanentBonus;
    copy.extraAttacks = extraAttacks;
    copy.counters = counters;
    for (const auto& [slot, item] : equippedItems)
        copy.equippedItems.insert({slot, item});
    copy.shields.reserve(shields.size());
    // Shields, buffs and debuffs go through their own `copyForFog` instead of a plain copy, so
    // each type decides what its fog version holds.
    for (const auto& shield : shields)
        copy.shields.push_back(shield.copyForFog());
    copy.buffs.reserve(buffs.size());
    for (const auto& buff : buffs)
        copy.buffs.push_back(buff.copyForFog());
    copy.debuffs.reserve(debuffs.size());
    for (const auto& debuff : debuffs)
        copy.debuffs.push_back(debuff.copyForFog());
    // The buff layer is the one bonus layer that is rebuilt, not copied, so that it follows the
    // lists of the copy. It has to come after both lists are filled, or it would miss entries.
    copy.recalculateBuffDebuffBonuses();
    copy.width = width;
    copy.height = height;
    return copy;
}

namespace {

// A buff or debuff of a fog copy is the live one seen by the enemy.
bool sameFogModifiers(const std::vector<BuffDebuffInstance>& live, const std::vector<BuffDebuffInstance>& copied) {
    // Passing both end iterators makes lists of different lengths unequal. A live entry hidden
    // from the enemy also fails the comparison, even if the copy holds an identical one.
    return std::equal(live.begin(), live.end(), copied.begin(), copied.end(),
                      [](const BuffDebuffInstance& mine, const BuffDebuffInstance& theirs) {
                          return mine.visibleToEnemy && mine == theirs;
                      });
}

}  // namespace

// Tells whether an existing fog copy still agrees with the live unit. Its fields mirror those set
// in `copyForFog`; one left out here would let an outdated copy pass as current. Buffs and debuffs
// need the helper for their visibility test, while shields are compared directly.
bool UnitOnBoard::matchesFogCopy(const UnitOnBoard& copy) const {
    // The copy's buff layer is rebuilt from its buffs and debuffs, so equal lists give an equal layer.
    return instanceId == copy.instanceId && card == copy.card && owner == copy.owner && position == copy.position &&
           category == copy.category && zIndex == copy.zIndex && currentHp == copy.currentHp && speed == copy.speed &&
           move == copy.move && attackRange == copy.attackRange && visionRange == copy.visionRange && atk == copy.atk &&
           def == copy.def && manifestAtk == copy.manifestAtk && manifestDef == copy.manifestDef &&
           effectiveness == copy.effectiveness && basicAttackManifests == copy.basicAttackManifests &&
           suit == copy.suit && zodiacSign == copy.zodiacSign && level == copy.level && exp == copy.exp &&
           hasMoved == copy.hasMoved && hasAttacked == copy.hasAttacked && isTapped == copy.isTapped &&
           statusEffects == copy.statusEffects && socketBonus == copy.socketBonus &&
           equippedItems == copy.equippedItems && itemBonus == copy.itemBonus && shieldBonus == copy.shieldBonus &&
           sameFogModifiers(buffs, copy.buffs) && sameFogModifiers(debuffs, copy.debuffs) &&
           auraBonus == copy.auraBonus && permanentBonus == copy.permanentBonus && extraAttacks == copy.extraAttacks &&
           counters == copy.counters && blocksMovement == copy.blocksMovement && blocksVision == copy.blocksVision &&
           width == copy.width && height == copy.height && shields == copy.shields;
}

// Recomputes the manifest attack part of the buff layer from the lists alone, without reading
// `buffBonus`. Buffs with a combat condition are left out, whereas debuffs are added without such
// a test.
StatMap UnitOnBoard::expectedBuffManifestAtk() const {
    BuffBonus expected;
    for (const auto& buff : buffs)
        if (!buff.combatCondition)
            for (const auto& [kind, value] : buff.getEffectiveManifestAtkModifiers())
                addStat(expected.manifestAtk, kind, value);
    for (const auto& debuff : debuffs)
        for (const auto& [kind, value] : debuff.getEffectiveManifestAtkModifiers())
            addStat(expected.manifestAtk, kind, value);
    return expected.manifestAtk;
}

// Compares only manifest attack, so a true result says nothing about the other bonuses. It reports
// a difference but does not repair it.
bool UnitOnBoard::debugVerifyBuffState() const {
    const StatMap expected = expectedBuffManifestAtk();
    // The size test finds kinds that exist only in the stored layer, which the loop over the
    // expected ones would miss. An extra kind with value 0 therefore counts as a difference too.
    if (expected.size() != buffBonus.manifestAtk.size())
        return false;
    for (const auto& [kind, value] : expected) {
        auto it = buffBonus.manifestAtk.find(kind);
        if (it == buffBonus.manifestAtk.end() || it->second != value)
            return false;
    }
    return true;
}

}  // namespace quorvane

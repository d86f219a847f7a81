// Damage, healing and shield absorption. These primitives never remove a dead unit and never log: the
// rules combine them in the order their event needs.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// One step of the shield walk: how much of `remaining` a shield of `value` takes.
std::int64_t absorbedBy(std::int64_t value, std::int64_t remaining) {
    // Eight damage against a shield of 5 gives 5, and 3 damage gives 3. The caller subtracts the
    // result from both the shield and the damage, so neither drops below 0 when both start
    // non-negative.
    return remaining > value ? value : remaining;
}

}  // namespace

// The result is the damage after defence, not the HP lost. With 3 HP and a defence of 4, a hit of
// 10 returns 6 although only 3 HP were left to lose.
std::int64_t UnitOnBoard::takeDamage(std::int64_t amount) {
    if (isDamageImmune())
        return 0;
    // Only the base defence counts here, and every hit deals at least 1.
    const std::int64_t damage = std::max<std::int64_t>(amount - def, 1);
    currentHp = std::max<std::int64_t>(currentHp - damage, 0);
    return damage;
}

// Skips defence and the minimum of 1, so an amount of 0 stays 0. Unlike `applyDamage`, it leaves
// stealth and invisibility in place.
std::int64_t UnitOnBoard::takeRawDamage(std::int64_t amount) {
    if (isDamageImmune())
        return 0;
    currentHp = std::max<std::int64_t>(currentHp - amount, 0);
    return amount;
}

std::int64_t UnitOnBoard::applyDamage(std::int64_t amount) {
    if (isDamageImmune())
        return 0;
    currentHp = std::max<std::int64_t>(currentHp - amount, 0);
    if (amount > 0) {
        // A hit that gets this far ends concealment. An immune unit returned earlier and an amount
        // of 0 fails the test, so both keep their statuses.
        statusEffects.removeFirst(StatusId::stealthed);
        statusEffects.removeFirst(StatusId::invisible);
    }
    return amount;
}

// Drains the matching shields in list order and returns what is left, without touching HP: the
// caller still has to apply the rest. Shields of 3 and 5 against 6 damage end at 0 and 2, and the
// result is 0.
std::int64_t UnitOnBoard::processShieldedDamage(std::int64_t amount, std::optional<std::string_view> kind) {
    if (shields.empty() || amount < 1)
        return amount;
    std::int64_t remaining = amount;
    bool anyEmptied = false;
    for (ShieldInstance& shield : shields) {
        if (remaining < 1)
            break;
        if (!shield.absorbs(kind))
            continue;
        const std::int64_t taken = absorbedBy(shield.currentValue, remaining);
        remaining -= taken;
        shield.currentValue -= taken;
        anyEmptied = anyEmptied || shield.currentValue <= 0;
    }
    // Emptied shields go by what they hold, not by id: two shields may share one.
    if (anyEmptied) {
        std::erase_if(shields, [](const ShieldInstance& shield) { return shield.currentValue <= 0; });
        // A removed shield must stop granting its bonuses, so the layer is rebuilt after the
        // erase. A shield that is only partly drained causes no rebuild.
        recalculateShieldBonuses();
    }
    return remaining;
}

// Returns the absorbed part first and the part that gets through second. It walks the shields in
// the same order and with the same tests as `processShieldedDamage`, so the two have to change
// together or the forecast will differ from the hit.
std::pair<std::int64_t, std::int64_t> UnitOnBoard::previewShieldedDamage(std::int64_t amount,
                                                                         std::optional<std::string_view> kind) const {
    if (shields.empty() || amount < 1)
        return {0, amount};
    std::int64_t remaining = amount;
    for (const ShieldInstance& shield : shields) {
        if (remaining < 1)
            break;
        if (shield.absorbs(kind))
            remaining -= absorbedBy(shield.currentValue, remaining);
    }
    return {amount - remaining, remaining};
}

void UnitOnBoard::heal(std::int64_t amount, bool allowOverheal) {
    if (allowOverheal) {
        currentHp += amount;
        return;
    }
    // The inner max keeps the upper bound at 0 or more, because `std::clamp` requires that its
    // bounds are not reversed.
    currentHp = std::clamp<std::int64_t>(currentHp + amount, 0, std::max<std::int64_t>(maxHp(), 0));
}

// Meant to run after HP has been reduced: a unit at 0 HP returns at once, so absorption cannot
// revive it. Each matching effect heals on its own, so two of them heal twice.
void UnitOnBoard::processOnDamaged(std::optional<std::string_view> kind) {
    if (!kind || currentHp < 1)
        return;
    for (const CardEffect& effect : card->effects) {
        if (effect.trigger != "on_damaged" || effect.effect != "rune_absorption" || !effect.valueMap)
            continue;
        const Json& values = *effect.valueMap;
        auto types = values.find("absorb_types");
        if (types == values.end() || !types->is_array())
            continue;
        const bool absorbs = std::any_of(types->begin(), types->end(), [&](const Json& type) {
            return type.is_string() && type.get<std::string>() == *kind;
        });
        if (!absorbs)
            continue;
        // A missing or non-numeric amount heals 1. A fractional one is cut towards zero, so 2.7
        // heals 2.
        std::int64_t healAmount = 1;
        auto amount = values.find("heal_amount");
        if (amount != values.end() && amount->is_number())
            healAmount = amount->is_number_integer() ? amount->get<std::int64_t>()
                                                     : static_cast<std::int64_t>(amount->get<double>());
        heal(healAmount);
    }
}

// Only computes the ticks and leaves HP alone. Each damaging debuff gives its own entry, in list
// order: 3 damage at 2 stacks becomes one entry of 6.
std::vector<DamageOverTimeEntry> UnitOnBoard::calculateDoT() const {
    std::vector<DamageOverTimeEntry> entries;
    for (const auto& debuff : debuffs) {
        if (!debuff.dotDamage || *debuff.dotDamage < 1)
            continue;
        const std::int64_t damage = *debuff.dotDamage * debuff.stacks;
        if (damage > 0)
            entries.push_back({damage, debuff.id, debuff.dotManifest});
    }
    return entries;
}

}  // namespace quorvane

/*
 * Resolves what a unit gains from killing another: base gold from the victim's card first, then
 * the killer's on-kill card effects in card order. Permanent stat bonuses and buffs are written
 * into the killer at once, while extra attacks, draws, healing, flow, gold and movement are only
 * recorded in the result. Stat keys such as "slashAtk" are resolved by one helper for both reading
 * and writing a bonus, so a cap is checked against the same field that is then raised.
 */
#include "rules/on_kill_system.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "model/buff_debuff.h"
#include "model/card_model.h"
#include "model/damage_kind.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

// The fallback covers both a missing value and one that wholeNumber cannot read, so each effect
// picks its own default: 1 for a rampage, 0 for healOnKill, which then heals nothing.
std::int64_t amountOf(const CardEffect& effect, std::int64_t fallback) {
    if (!effect.value)
        return fallback;
    return wholeNumber(*effect.value).value_or(fallback);
}

std::string asText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// An absent key and one that holds null give the same nullopt, so callers can chain value_or for a
// default. An empty string counts as present.
std::optional<std::string> optionalText(const Json& map, const char* key) {
    auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return std::nullopt;
    return asText(*found);
}

// Presence alone decides: when the first key exists, even with null, the fallback key is not
// consulted. The pointer refers into `map` and must not outlive it.
const Json* firstPresent(const Json& map, const char* key, const char* fallbackKey) {
    auto found = map.find(key);
    if (found == map.end())
        found = map.find(fallbackKey);
    return found == map.end() ? nullptr : &*found;
}

StatMap numericGainEntries(const Json* value) {
    StatMap result;
    if (!value || !value->is_object())
        return result;
    for (const auto& [key, entry] : value->items())
        if (auto number = wholeNumber(entry))
            result[key] = *number;
    return result;
}

// "+3"; built by appending, which also keeps GCC 12 from a false overlap warning on "+" + text.
std::string plus(std::int64_t value) {
    std::string text = "+";
    text += std::to_string(value);
    return text;
}

std::string upper(std::string text) {
    // The step through unsigned char matters: std::toupper is undefined for most negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The manifest a per-kind stat key addresses ("slashAtk" → "slash", "strikeDef" → "crush"), with the
// suffix it must carry.
std::optional<std::string> manifestOfKey(const std::string& key, std::string_view suffix) {
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string kind = key.substr(0, key.size() - suffix.size());
    // "strike" is another spelling of "crush", so strikeAtk and crushAtk share one bonus and its
    // cap. Starting from 0 with cap 3 and a gain of 2 under each key, the first adds 2 and the
    // second only 1.
    if (kind == "strike")
        return std::string("crush");
    if (isManifestKind(kind))
        return kind;
    return std::nullopt;
}

std::string labelOf(const std::string& key) {
    static const tsl::ordered_map<std::string, std::string> labels = {
        {"atk", "ATK"},
        {"def", "DEF"},
        {"hp", "HP"},
        {"speed", "Speed"},
        {"move", "Move"},
        {"slashAtk", "Slash ATK"},
        {"stabAtk", "Stab ATK"},
        {"crushAtk", "Crush ATK"},
        {"strikeAtk", "Crush ATK"},
        {"fireAtk", "Fire ATK"},
        {"shockAtk", "Shock ATK"},
        {"magicAtk", "Magic ATK"},
        {"slashDef", "Slash DEF"},
        {"stabDef", "Stab DEF"},
        {"crushDef", "Crush DEF"},
        {"strikeDef", "Crush DEF"},
        {"fireDef", "Fire DEF"},
        {"shockDef", "Shock DEF"},
        {"magicDef", "Magic DEF"},
    };
    auto found = labels.find(key);
    return found == labels.end() ? key : found->second;
}

}  // namespace

// The messages and the kill-stack fields do not count. Gold does, so a kill that earned nothing
// but the victim's base gold still reports an effect.
bool OnKillResult::hasEffects() const {
    return returnToHand || moveToTargetTile || extraAttacks > 0 || cardsToDraw > 0 || healAmount > 0 ||
           flowGained > 0 || goldEarned > 0 || !statGains.empty() || buffApplied;
}

void OnKillSystem::logLine(const std::string& text) const {
    if (log_)
        log_("[OnKillSystem] " + text);
}

// Changes `killer` as it goes, so an effect sees the bonuses and buffs that earlier effects on the
// same card have just added. Repeated draws, attacks, heals, flow and gold add up: draws of 1 and
// 2 leave cardsToDraw at 3.
OnKillResult OnKillSystem::processOnKillEffects(UnitOnBoard& killer, const UnitOnBoard& victim, std::int64_t turn) {
    OnKillResult result;
    const std::string& killerName = killer.card->name;
    logLine("Processing on-kill effects for " + killerName + " killing " + victim.card->name);

    // Killing a unit of the same owner earns no base gold, and a card without stats counts as 0.
    // The amount is assigned, not added, so this must come before the loop: goldOnKill 2 and then
    // a gainGold of 3 give 5, while the reverse order would lose the 3.
    if (killer.owner != victim.owner) {
        const std::int64_t gold = victim.card->stats ? victim.card->stats->goldOnKill : 0;
        if (gold >= 1) {
            result.goldEarned = gold;
            result.messages.push_back("Earned " + std::to_string(gold) + " gold for defeating " + victim.card->name);
            logLine("  Base gold from victim: +" + std::to_string(gold));
        }
    }

    for (const CardEffect& effect : killer.card->effects) {
        if (effect.trigger.id() != EffectTrigger::onKill)
            continue;
        const CardEffectKey<EffectId>& action = effect.effect;
        logLine("  Processing effect: " + action);
        if (action.id() == EffectId::rampage) {
            const std::int64_t n = amountOf(effect, 1);
            result.extraAttacks += n;
            result.messages.push_back(killerName + " goes on a rampage! +" + std::to_string(n) + " attack(s)");
            logLine("    -> Rampage: +" + std::to_string(n) + " extra attacks");
        } else if (action.id() == EffectId::permanentBuff) {
            const Gains gains = effect.value ? parseBuffValue(*effect.value) : Gains{};
            const std::int64_t cap = effect.maxStacks.value_or(0);
            const Gains applied = applyPermanentBuffsWithCap(killer, gains, cap);
            if (applied.empty()) {
                logLine("    -> Permanent buff: At max stacks, no buff applied");
            } else {
                for (const auto& [key, amount] : applied)
                    result.statGains[key] = amount;
                result.messages.push_back(killerName + " absorbed power: " + formatBuffs(applied));
                logLine("    -> Permanent buff: " + formatBuffs(applied));
            }
            // The stack count is read back after the gains were applied and is the highest bonus
            // among the effect's keys: atk at 3 and def at 5 report 5. It is set even when the cap
            // let nothing through; an effect without usable gains reports 0.
            std::optional<std::int64_t> highest;
            for (const auto& [key, gain] : gains) {
                const std::int64_t current = getCurrentStatBonus(killer, key);
                highest = highest ? std::max(*highest, current) : current;
            }
            result.killStackCount = highest.value_or(0);
            result.maxKillStacks = cap;
            result.killStackSourceId = killer.card->id;
        } else if (action.id() == EffectId::permanentBuffAtk) {
            const std::int64_t n = amountOf(effect, 1);
            // Written straight to the bonus without a cap, yet a capped permanentBuff on atk reads
            // the same field, so this gain uses up part of its room.
            killer.permanentBonus.atk += n;
            result.statGains["atk"] += n;
            result.messages.push_back(killerName + " gained +" + std::to_string(n) + " permanent ATK");
            logLine("    -> Permanent ATK buff: +" + std::to_string(n));
        } else if (action.id() == EffectId::permanentBuffDef) {
            const std::int64_t n = amountOf(effect, 1);
            killer.permanentBonus.def += n;
            result.statGains["def"] += n;
            result.messages.push_back(killerName + " gained +" + std::to_string(n) + " permanent DEF");
            logLine("    -> Permanent DEF buff: +" + std::to_string(n));
        } else if (action.id() == EffectId::returnToHand) {
            result.returnToHand = true;
            result.messages.push_back(killerName + " returns to hand");
            logLine("    -> Return to hand");
        } else if (action.id() == EffectId::drawCard || action.id() == EffectId::drawCards) {
            const std::int64_t n = amountOf(effect, 1);
            result.cardsToDraw += n;
            result.messages.push_back(killerName + " draws " + std::to_string(n) + " card(s)");
            logLine("    -> Draw " + std::to_string(n) + " card(s)");
        } else if (action.id() == EffectId::healOnKill) {
            const std::int64_t n = amountOf(effect, 0);
            // Without a positive value there is neither a total nor a message. The killer's HP is
            // not raised here; healAmount alone carries the healing.
            if (n > 0) {
                result.healAmount += n;
                result.messages.push_back(killerName + " heals for " + std::to_string(n) + " HP");
                logLine("    -> Heal " + std::to_string(n) + " HP");
            }
        } else if (action.id() == EffectId::gainHpOnKill) {
            const std::int64_t n = amountOf(effect, 1);
            applyStatBonus(killer, "hp", n);
            result.statGains["hp"] += n;
            result.messages.push_back(killerName + " gained +" + std::to_string(n) + " max HP");
            logLine("    -> Permanent HP gain: +" + std::to_string(n));
        } else if (action.id() == EffectId::gainFlow) {
            const std::int64_t n = amountOf(effect, 1);
            result.flowGained += n;
            result.messages.push_back(killerName + " absorbs " + std::to_string(n) + " flow");
            logLine("    -> Gain flow: +" + std::to_string(n));
        } else if (action.id() == EffectId::gainGold) {
            const std::int64_t n = amountOf(effect, 1);
            result.goldEarned += n;
            result.messages.push_back(killerName + " loots " + std::to_string(n) + " bonus gold");
            logLine("    -> Gain gold: +" + std::to_string(n));
        } else if (action.id() == EffectId::applyBuff) {
            ApplyBuffInfo info = applyBuffFromEffect(killer, effect, result.messages, turn);
            result.buffApplied = true;
            result.buffVfxId = std::move(info.vfxId);
            result.buffId = std::move(info.buffId);
            result.buffName = std::move(info.name);
            result.buffIconId = std::move(info.iconId);
        } else if (action.id() == EffectId::moveToTargetTile) {
            result.moveToTargetTile = true;
            result.messages.push_back(killerName + " tramples into position");
            logLine("    -> Move to target tile (trample)");
        } else {
            logLine("    -> Unknown on_kill effect: " + action);
        }
    }
    return result;
}

OnKillSystem::Gains OnKillSystem::parseBuffValue(const Json& value) {
    Gains gains;
    if (!value.is_object())
        return gains;
    for (const auto& [key, entry] : value.items())
        if (auto number = wholeNumber(entry))
            gains[key] = *number;
    return gains;
}

// Returns what was added, which can be less than asked. With cap 5, atk at 4 and a gain of 2, only
// 1 is added; at 5 the key is skipped. The cap counts the stat's whole permanent bonus, whatever
// effect it came from. With a cap of 0 or below, gains are applied in full, negative ones
// included.
OnKillSystem::Gains OnKillSystem::applyPermanentBuffsWithCap(UnitOnBoard& killer, const Gains& gains,
                                                             std::int64_t cap) {
    Gains applied;
    for (const auto& [key, gain] : gains) {
        std::int64_t amount = gain;
        if (cap > 0) {
            const std::int64_t current = getCurrentStatBonus(killer, key);
            if (current >= cap) {
                logLine("      Stat " + key + " at max stacks (" + std::to_string(current) +
                        " >= " + std::to_string(cap) + ")");
                continue;
            }
            amount = std::min(cap - current, gain);
            // The room is at least 1 at this point, so this drops only gains of zero or less; a
            // capped buff cannot lower a stat.
            if (amount < 1)
                continue;
        }
        applyStatBonus(killer, key, amount);
        applied[key] = amount;
    }
    return applied;
}

// Must resolve keys in the same way as applyStatBonus, or a cap would be measured on one field and
// the gain added to another. A new stat key needs a branch in both. Unknown keys read as 0.
std::int64_t OnKillSystem::getCurrentStatBonus(const UnitOnBoard& killer, const std::string& key) {
    const PermanentBonus& bonus = killer.permanentBonus;
    if (key == "atk")
        return bonus.atk;
    if (key == "def")
        return bonus.def;
    if (key == "hp")
        return bonus.hp;
    if (key == "speed")
        return bonus.speed;
    if (key == "move")
        return bonus.move;
    if (auto kind = manifestOfKey(key, "Atk"))
        return statOf(bonus.manifestAtk, *kind);
    if (auto kind = manifestOfKey(key, "Def"))
        return statOf(bonus.manifestDef, *kind);
    return 0;
}

void OnKillSystem::applyStatBonus(UnitOnBoard& killer, const std::string& key, std::int64_t amount) {
    PermanentBonus& bonus = killer.permanentBonus;
    if (key == "atk") {
        bonus.atk += amount;
    } else if (key == "def") {
        bonus.def += amount;
    } else if (key == "hp") {
        // Current HP rises with the bonus, so a unit at 4 HP that gains 2 stands at 6 and does not
        // look more wounded than before.
        bonus.hp += amount;
        killer.currentHp += amount;
    } else if (key == "speed") {
        bonus.speed += amount;
    } else if (key == "move") {
        bonus.move += amount;
    } else if (auto kind = manifestOfKey(key, "Atk")) {
        addStat(bonus.manifestAtk, *kind, amount);
    } else if (auto kind = manifestOfKey(key, "Def")) {
        addStat(bonus.manifestDef, *kind, amount);
    }
}

std::string OnKillSystem::formatBuffs(const Gains& gains) {
    std::string text;
    for (const auto& [key, value] : gains) {
        if (!text.empty())
            text += ", ";
        // Negative amounts already carry their sign from to_string, so only the others get a plus:
        // atk 2 and move -1 read "+2 ATK, -1 Move".
        text += value >= 0 ? plus(value) : std::to_string(value);
        text += " ";
        text += labelOf(key);
    }
    return text;
}

// Either refreshes a buff of the same name that the killer already has or builds and adds a new
// one. Both paths add one line to `messages` and return the touched buff's id. A value that is not
// an object leaves the killer unchanged and returns an empty info.
OnKillSystem::ApplyBuffInfo OnKillSystem::applyBuffFromEffect(UnitOnBoard& killer, const CardEffect& effect,
                                                              std::vector<std::string>& messages, std::int64_t turn) {
    if (!effect.value || !effect.value->is_object()) {
        logLine("    -> apply_buff: Invalid value (not a Map)");
        return {};
    }
    const Json& value = *effect.value;
    const std::string& killerName = killer.card->name;
    const std::string name = optionalText(value, "name").value_or("Buff");
    std::optional<std::int64_t> duration;
    // A duration that is missing or unreadable stays empty: a refresh message shows it as "?", and
    // the message for a new buff leaves it out.
    if (auto found = value.find("duration"); found != value.end())
        duration = wholeNumber(*found);
    const std::string durationText = duration ? std::to_string(*duration) : "?";
    const std::optional<std::string> iconId = optionalText(value, "icon_id");
    const std::optional<std::string> vfxId = optionalText(value, "vfx_apply");

    // Buffs are matched by name alone, so one of that name from another source is refreshed too.
    // This effect's stats are not read on this path. Without a match the code goes on to add a new
    // buff.
    if (optionalText(value, "stacking") == "refresh_duration") {
        auto existing = std::find_if(killer.buffs.begin(), killer.buffs.end(),
                                     [&](const BuffDebuffInstance& buff) { return buff.name == name; });
        if (existing != killer.buffs.end()) {
            existing->refreshDuration();
            // Copied before the recalculation, so the returned id does not depend on the iterator
            // afterwards.
            const std::string existingId = existing->id;
            killer.recalculateBuffDebuffBonuses();
            messages.push_back(killerName + "'s " + name + " refreshed (" + durationText + " turns)");
            logLine("    -> apply_buff: Refreshed existing \"" + name + "\" duration to " + durationText + " turns");
            return {vfxId, existingId, name, iconId};
        }
    }

    BuffDebuffCategory category = BuffDebuffCategory::magical;
    if (auto text = optionalText(value, "category"))
        category = enumFromName<BuffDebuffCategory>(*text).value_or(BuffDebuffCategory::magical);
    // The text is turned from snake case to camel case before the lookup. A missing or unknown
    // mode gives permanent, even when a duration is present.
    DurationMode mode = DurationMode::permanent;
    if (auto text = optionalText(value, "duration_mode"))
        mode = enumFromName<DurationMode>(camelFromSnake(*text)).value_or(DurationMode::permanent);
    std::optional<CombatCondition> condition;
    // The snake_case key wins over the camelCase one. Only a JsonFormatError is swallowed; another
    // exception would leave the method before an id is drawn or a buff added.
    if (const Json* map = firstPresent(value, "combat_condition", "combatCondition"); map && map->is_object()) {
        try {
            condition = CombatCondition::fromJson(*map);
        } catch (const JsonFormatError&) {
            condition.reset();  // a malformed condition counts as none
        }
    }

    // The id is drawn only after the refresh path has returned, so a refresh uses none up. The
    // contains test guards the lookup of "stats", since operator[] on a const JSON object is
    // undefined for a missing key. The initialisers have to keep the members' declaration order.
    BuffDebuffInstance buff{
        .id = ids_.nextBuffDebuffId(),
        .type = BuffDebuffType::buff,
        .category = category,
        .name = name,
        .sourceCardId = killer.card->id,
        .sourceName = killerName,
        .iconId = iconId,
        .durationMode = mode,
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .canBeDispelled = true,
        .statModifiers = numericGainEntries(value.contains("stats") ? &value["stats"] : nullptr),
        .manifestAtkModifiers = numericGainEntries(firstPresent(value, "manifest_atk", "manifestAtk")),
        .manifestDefModifiers = numericGainEntries(firstPresent(value, "manifest_def", "manifestDef")),
        .visibleToEnemy = true,
        .combatCondition = condition,
        .appliedTurn = turn,
        .appliedBattlePhase = turn,
        .applyVfxId = vfxId,
    };

    // The text must be built before `buff` is moved into the killer below. Fire attack 2 and def 1
    // with a duration of 3 read " (+2 fire ATK, +1 DEF) for 3 turns"; a buff without modifiers
    // gets no parentheses.
    std::vector<std::string> parts;
    for (const auto& [kind, amount] : buff.manifestAtkModifiers)
        parts.push_back(plus(amount) + " " + kind + " ATK");
    for (const auto& [kind, amount] : buff.manifestDefModifiers)
        parts.push_back(plus(amount) + " " + kind + " DEF");
    for (const auto& [stat, amount] : buff.statModifiers)
        parts.push_back(plus(amount) + " " + upper(stat));
    std::string description;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        description += i == 0 ? " (" : ", ";
        description += parts[i];
    }
    if (!parts.empty())
        description += ")";
    const std::string durationPart = duration ? " for " + std::to_string(*duration) + " turns" : "";

    const std::string buffId = killer.addBuff(std::move(buff)).id;
    messages.push_back(killerName + " gained " + name + description + durationPart);
    logLine("    -> apply_buff: Applied \"" + name + "\" to " + killerName + description + durationPart);
    return {vfxId, buffId, name, iconId};
}

}  // namespace quorvane

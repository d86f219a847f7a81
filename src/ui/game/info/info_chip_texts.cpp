/*
 * Turns a unit's buffs, debuffs, shields and aura bonuses into the short texts and tooltips of the
 * info panel's chips. One prefix test on the source card id splits each list into aura and other
 * entries, and the pickers, the aura check and the bonus chips all rest on it. Modifier maps go
 * through one formatter that skips zeros, so an empty result means there is nothing to show and
 * the caller drops that part. Nothing is stored between calls.
 */
#include "ui/game/info/info_chip_texts.h"

#include <regex>

#include "model/buff_debuff.h"
#include "model/shield.h"
#include "model/unit_on_board.h"
#include "ui/game/info/info_stat_rows.h"

namespace quorvane {
namespace {

// Searching backwards from position 0 can only match at the start, so this is a prefix test. An
// entry without a source card id counts as not an aura.
bool chipIsAura(const BuffDebuffInstance& buff) {
    return buff.sourceCardId && buff.sourceCardId->rfind("aura:", 0) == 0;
}

// The result keeps the list's order and points into it, so it is valid only while the unit's list
// is neither changed nor destroyed.
std::vector<const BuffDebuffInstance*> chipPick(const std::vector<BuffDebuffInstance>& list, bool aura) {
    std::vector<const BuffDebuffInstance*> result;
    for (const BuffDebuffInstance& buff : list)
        if (chipIsAura(buff) == aura)
            result.push_back(&buff);
    return result;
}

std::string chipSigned(std::int64_t value) {
    // Negative numbers bring their own sign, and 0 gets none.
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// "+2 Atk, -1 Speed" of the values that are not 0; `capitalize` the names or keep them as stored.
std::string chipModifierList(const StatMap& values, bool capitalizeNames, const std::string& suffix = {}) {
    // The suffix follows each name, not the whole list: with " ATK", values of 2 and -1 read "+2
    // Fire ATK, -1 Ice ATK". Entries follow the map's order.
    std::string text;
    for (const auto& [name, value] : values) {
        if (value == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += chipSigned(value) + " " + (capitalizeNames ? InfoStatRows::capitalize(name) : name.text()) + suffix;
    }
    return text;
}

const char* chipModeWords(DurationMode mode) {
    switch (mode) {
        case DurationMode::turnBased:
            return "turns";
        case DurationMode::battleBased:
            return "battle phases";
        case DurationMode::endOfTurn:
            return "end of turn";
        case DurationMode::untilAction:
            return "until action";
        case DurationMode::stacking:
            return "stacking";
        case DurationMode::permanent:
            break;
    }
    return "permanent";
}

bool chipAnyNamed(const std::vector<const BuffDebuffInstance*>& list, const std::string& name) {
    for (const BuffDebuffInstance* buff : list)
        if (buff->name == name)
            return true;
    return false;
}

}  // namespace

// With 1 left a battle-based entry gives "EOC", with 2 it gives "2B"; turn-based and stacking ones
// give "2T". "EOT" and "ACT" hide the number, yet still need a remaining duration to appear at
// all.
std::optional<std::string> InfoChipTexts::durationCode(const BuffDebuffInstance& buff) {
    if (buff.durationMode == DurationMode::permanent || !buff.remainingDuration)
        return std::nullopt;
    const std::string n = std::to_string(*buff.remainingDuration);
    switch (buff.durationMode) {
        case DurationMode::battleBased:
            return *buff.remainingDuration == 1 ? std::string("EOC") : n + "B";
        case DurationMode::endOfTurn:
            return std::string("EOT");
        case DurationMode::untilAction:
            return std::string("ACT");
        case DurationMode::turnBased:
        case DurationMode::stacking:
        case DurationMode::permanent:
            break;
    }
    return n + "T";
}

std::string InfoChipTexts::buffTooltip(const BuffDebuffInstance& buff) {
    std::vector<std::string> lines{buff.name};
    if (buff.description && !buff.description->empty())
        lines.push_back(*buff.description);
    if (buff.sourceName)
        lines.push_back("Source: " + *buff.sourceName);
    if (buff.stacks > 1)
        lines.push_back("Stacks: " + std::to_string(buff.stacks) +
                        (buff.maxStacks ? "/" + std::to_string(*buff.maxStacks) : std::string()));
    // The stored damage is per stack: 3 damage with 2 stacks shows "DOT: 6/turn".
    if (buff.dotDamage && *buff.dotDamage > 0)
        lines.push_back("DOT: " + std::to_string(*buff.dotDamage * buff.stacks) + "/turn");
    if (const std::string stats = chipModifierList(buff.statModifiers, true); !stats.empty())
        lines.push_back("Stats: " + stats);
    if (const std::string atk = chipModifierList(buff.manifestAtkModifiers, false); !atk.empty())
        lines.push_back("ATK Mods: " + atk);
    if (const std::string def = chipModifierList(buff.manifestDefModifiers, false); !def.empty())
        lines.push_back("DEF Mods: " + def);
    // The single last battle phase is worded as the end of the cycle, matching "EOC" in
    // durationCode. Otherwise the number precedes the mode, as in "Duration: 2 (turns)", with "?"
    // for a missing one; comparing an empty optional with 1 is simply false.
    if (buff.durationMode == DurationMode::permanent)
        lines.push_back("Duration: Permanent");
    else if (buff.durationMode == DurationMode::battleBased && buff.remainingDuration == 1)
        lines.push_back("Duration: End of Cycle");
    else
        lines.push_back(
            "Duration: " + (buff.remainingDuration ? std::to_string(*buff.remainingDuration) : std::string("?")) +
            " (" + chipModeWords(buff.durationMode) + ")");
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string InfoChipTexts::shieldText(const ShieldInstance& shield) {
    std::string text = std::to_string(shield.currentValue) + "/" + std::to_string(shield.maxValue);
    // A permanent shield shows no duration even if one is stored.
    if (shield.type != ShieldType::permanent && shield.remainingDuration)
        text += " (" + std::to_string(*shield.remainingDuration) + "T)";
    return text;
}

std::string InfoChipTexts::shieldTooltip(const ShieldInstance& shield) {
    // Indexed by the numeric value of the shield's type, so the names must keep the order of
    // ShieldType and cover each of its values.
    static const char* const kTypeNames[] = {"Decaying", "Timed", "Permanent"};
    std::string text = "Shield: " + std::to_string(shield.currentValue) + "/" + std::to_string(shield.maxValue) +
                       "\nType: " + kTypeNames[static_cast<int>(shield.type)];
    // A missing filter and an empty one are treated alike: no "Blocks" line.
    if (shield.manifestFilter && !shield.manifestFilter->empty()) {
        text += "\nBlocks: ";
        for (std::size_t index = 0; index < shield.manifestFilter->size(); ++index)
            text += (index ? ", " : "") + InfoStatRows::capitalize((*shield.manifestFilter)[index]);
    }
    text += "\nSource: " + shield.displayName.value_or("Shield");
    return text;
}

std::vector<const BuffDebuffInstance*> InfoChipTexts::nonAuraBuffs(const UnitOnBoard& unit) {
    return chipPick(unit.buffs, false);
}

std::vector<const BuffDebuffInstance*> InfoChipTexts::nonAuraDebuffs(const UnitOnBoard& unit) {
    return chipPick(unit.debuffs, false);
}

std::vector<const BuffDebuffInstance*> InfoChipTexts::auraBuffs(const UnitOnBoard& unit) {
    return chipPick(unit.buffs, true);
}

std::vector<const BuffDebuffInstance*> InfoChipTexts::auraDebuffs(const UnitOnBoard& unit) {
    return chipPick(unit.debuffs, true);
}

// The numeric bonuses count by themselves, so the aura section can appear for a unit that carries
// no aura entry.
bool InfoChipTexts::hasAuraEffects(const UnitOnBoard& unit) {
    return !auraBuffs(unit).empty() || !auraDebuffs(unit).empty() || unit.auraBonus.healPerTurn >= 1 ||
           unit.auraBonus.damageReduction >= 1;
}

std::vector<std::string> InfoChipTexts::auraBonusChips(const UnitOnBoard& unit) {
    // Only buffs are searched for the names, which must match exactly; renaming one of these auras
    // would make its bonus show twice.
    const auto buffs = auraBuffs(unit);
    std::vector<std::string> chips;
    if (unit.auraBonus.healPerTurn > 0 && !chipAnyNamed(buffs, "Healing Aura"))
        chips.push_back("+" + std::to_string(unit.auraBonus.healPerTurn) + " HP/turn");
    if (unit.auraBonus.damageReduction > 0 && !chipAnyNamed(buffs, "Protection Aura"))
        chips.push_back("-" + std::to_string(unit.auraBonus.damageReduction) + " DMG taken");
    return chips;
}

std::string InfoChipTexts::auraLabel(const BuffDebuffInstance& aura) {
    // Attack modifiers come first, then defence, then plain stats. Just the first two carry a
    // suffix, to tell them apart when they share a name.
    std::string parts = chipModifierList(aura.manifestAtkModifiers, true, " ATK");
    const auto append = [&parts](const std::string& more) {
        if (!more.empty())
            parts += (parts.empty() ? "" : ", ") + more;
    };
    append(chipModifierList(aura.manifestDefModifiers, true, " DEF"));
    append(chipModifierList(aura.statModifiers, true));
    if (!parts.empty())
        return parts;
    // Without modifiers the label is read from the description: "+5 HP per turn" gives "+5
    // HP/turn", and "-2 damage taken" gives "-2 DMG taken". A text that passes the first test but
    // not the pattern falls back to the name.
    if (!aura.description)
        return aura.name;
    const std::string& text = *aura.description;
    std::smatch match;
    if (!text.empty() && text[0] == '+' && text.find("HP per turn") != std::string::npos) {
        // Static, so the pattern is compiled on the first use only.
        static const std::regex heal(R"(\+(\d+) HP)");
        return std::regex_search(text, match, heal) ? "+" + match[1].str() + " HP/turn" : aura.name;
    }
    if (text.find("damage taken") != std::string::npos) {
        static const std::regex reduction(R"(-(\d+) damage)");
        return std::regex_search(text, match, reduction) ? "-" + match[1].str() + " DMG taken" : aura.name;
    }
    return aura.name;
}

}  // namespace quorvane

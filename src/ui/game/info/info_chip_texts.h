#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvane {

struct BuffDebuffInstance;
struct ShieldInstance;
class UnitOnBoard;

// The words of the info panel's buff, debuff, shield and aura chips, and which of a unit's buffs and
// debuffs belong to the aura section (their source card id begins "aura:") rather than to their own.
struct InfoChipTexts {
    // "(2T)"-style code without the brackets: none for a permanent one or one without a duration.
    static std::optional<std::string> durationCode(const BuffDebuffInstance& buff);
    // Name, description, source, stacks, damage over time, modifiers and duration, one per line.
    static std::string buffTooltip(const BuffDebuffInstance& buff);

    // "<current>/<max>" and, for a shield that runs out, " (<n>T)".
    static std::string shieldText(const ShieldInstance& shield);
    static std::string shieldTooltip(const ShieldInstance& shield);

    static std::vector<const BuffDebuffInstance*> nonAuraBuffs(const UnitOnBoard& unit);
    static std::vector<const BuffDebuffInstance*> nonAuraDebuffs(const UnitOnBoard& unit);
    static std::vector<const BuffDebuffInstance*> auraBuffs(const UnitOnBoard& unit);
    static std::vector<const BuffDebuffInstance*> auraDebuffs(const UnitOnBoard& unit);
    static bool hasAuraEffects(const UnitOnBoard& unit);
    // The aura section's plain chips: "+n HP/turn" and "-n DMG taken", each only when no aura buff of that
    // name already shows it.
    static std::vector<std::string> auraBonusChips(const UnitOnBoard& unit);
    // The short label of an aura buff or debuff: its modifiers, else the heal or reduction its
    // description names, else its name.
    static std::string auraLabel(const BuffDebuffInstance& aura);
};

}  // namespace quorvane

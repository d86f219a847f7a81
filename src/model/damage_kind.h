#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

struct CardEffect;

// The kinds of damage a unit deals and resists. The first nine are the "manifests", by which attack,
// defence and effectiveness are split on cards and units; `physical` is the plain attack-minus-defence
// damage of a unit without per-kind attack. Card records hold kinds as texts ("fire"); this enumeration
// gives those texts a typed form where code wants one.
enum class DamageKind { slash, stab, crush, fire, shock, magic, psychic, void_, poison, physical };

template <>
struct EnumTraits<DamageKind> {
    static constexpr std::string_view typeName = "DamageKind";
    static constexpr std::array values{
        std::pair{DamageKind::slash, std::string_view("slash")},
        std::pair{DamageKind::stab, std::string_view("stab")},
        std::pair{DamageKind::crush, std::string_view("crush")},
        std::pair{DamageKind::fire, std::string_view("fire")},
        std::pair{DamageKind::shock, std::string_view("shock")},
        std::pair{DamageKind::magic, std::string_view("magic")},
        std::pair{DamageKind::psychic, std::string_view("psychic")},
        std::pair{DamageKind::void_, std::string_view("void")},
        std::pair{DamageKind::poison, std::string_view("poison")},
        std::pair{DamageKind::physical, std::string_view("physical")},
    };
};

// The nine manifest kinds, always listed in this order.
inline constexpr std::array<std::string_view, 9> kManifestKinds{"slash", "stab",    "crush", "fire",  "shock",
                                                                "magic", "psychic", "void",  "poison"};

// The text of plain damage of a unit without per-kind attack.
inline constexpr std::string_view kPhysicalDamage = "physical";

// True for one of the nine manifest kinds (exact, lower case); "physical" is not one.
constexpr bool isManifestKind(std::string_view kind) {
    for (std::string_view candidate : kManifestKinds)
        if (candidate == kind)
            return true;
    return false;
}

// Position of a manifest kind in `kManifestKinds`, or none.
constexpr std::optional<std::size_t> manifestKindIndex(std::string_view kind) {
    for (std::size_t i = 0; i < kManifestKinds.size(); ++i)
        if (kManifestKinds[i] == kind)
            return i;
    return std::nullopt;
}

// The one rule for the damage kind of a card effect: its value map's "damage_type" when that names a
// manifest kind, else the first manifest kind among its tags; none when the damage is untyped.
std::optional<std::string> effectDamageKind(const CardEffect& effect);

}  // namespace quorvane

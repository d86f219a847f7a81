/*
 * Defines the kinds of combat number and the table that gives each its text. HitsplatStyle
 * switches on the kind to choose a look, and HitsplatEvent puts the kind's name into ids and
 * printed forms. The enum and the table are separate lists and have to be kept in step by hand.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// The kind of a floating combat number. Positions are fixed: damage 0, rawDamage 1, healing 4,
// blocked 6, goldGain 19; the kinds between them are never created by the match.
enum class HitsplatType {
    // Values are implicit and count up from 0, so a kind inserted or removed shifts those after
    // it; a new one added after goldGain leaves the fixed positions alone.
    damage,
    rawDamage,
    critical,
    // Distinct from the damage kind "poison", which is a manifest string on a damage number and
    // has its own colours; this type gets the default look.
    poison,
    healing,
    overheal,
    blocked,
    miss,
    dodge,
    burn,
    freeze,
    shock,
    bleed,
    drain,
    shieldDamage,
    experience,
    flowGain,
    cardDraw,
    levelUp,
    // Position 19, the last of twenty.
    goldGain
};

template <>
struct EnumTraits<HitsplatType> {
    // Prefix of the printed form, as in "HitsplatType.damage".
    static constexpr std::string_view typeName = "HitsplatType";
    // Holds one row per kind, in enum order. The array's size is deduced from the rows, so the
    // compiler does not report a kind that has none.
    static constexpr std::array values{
        std::pair{HitsplatType::damage, std::string_view("damage")},
        std::pair{HitsplatType::rawDamage, std::string_view("rawDamage")},
        std::pair{HitsplatType::critical, std::string_view("critical")},
        std::pair{HitsplatType::poison, std::string_view("poison")},
        std::pair{HitsplatType::healing, std::string_view("healing")},
        std::pair{HitsplatType::overheal, std::string_view("overheal")},
        std::pair{HitsplatType::blocked, std::string_view("blocked")},
        std::pair{HitsplatType::miss, std::string_view("miss")},
        std::pair{HitsplatType::dodge, std::string_view("dodge")},
        std::pair{HitsplatType::burn, std::string_view("burn")},
        std::pair{HitsplatType::freeze, std::string_view("freeze")},
        std::pair{HitsplatType::shock, std::string_view("shock")},
        std::pair{HitsplatType::bleed, std::string_view("bleed")},
        std::pair{HitsplatType::drain, std::string_view("drain")},
        std::pair{HitsplatType::shieldDamage, std::string_view("shieldDamage")},
        std::pair{HitsplatType::experience, std::string_view("experience")},
        std::pair{HitsplatType::flowGain, std::string_view("flowGain")},
        std::pair{HitsplatType::cardDraw, std::string_view("cardDraw")},
        std::pair{HitsplatType::levelUp, std::string_view("levelUp")},
        std::pair{HitsplatType::goldGain, std::string_view("goldGain")},
    };
};

}  // namespace quorvane

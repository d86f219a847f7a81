/*
 * Defines the closed sets of values used by effect and sound definitions, and gives each
 * enumeration a table linking its values to their text names. The tables are specialisations of
 * EnumTraits, so generic code can find the right one from the enumeration type alone. Each table
 * lists its values in declaration order and is separate from the enumeration, so adding, renaming
 * or removing a value means editing both places. Everything is constexpr, and the names view
 * string literals, which live for the whole program.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// The enumerations of effect and sound definitions. Their JSON form is the value name, case-sensitive;
// the declaration order is also the order on which the effect painter dispatches.

enum class VfxCategory { projectile, impact, aura, trail, screen, beam };

// The visual look, separate from VfxCategory even where a name such as trail occurs in both. Since
// declaration order matters to the painter, inserting a value in the middle shifts the number of
// each one after it; custom is currently 27.
enum class VfxStyle {
    fire,
    ice,
    lightning,
    holy,
    shadow,
    arcane,
    nature,
    blood,
    void_energy,
    slash,
    stab,
    crush,
    arrow,
    explosion,
    sparkle,
    smoke,
    mist,
    ripple,
    shatter,
    heal,
    buff,
    debuff,
    targeting,
    power,
    dust,
    trail,
    beacon,
    custom
};

// A value-initialised VfxMotion is none, because that is declared first and so has the value 0.
enum class VfxMotion { none, linear, arc, homing, spiral, bounce, scatter, orbit, pulse, wave };

// The value screen here is a blend mode and unrelated to VfxCategory::screen; scoped enumerations
// let both exist in one namespace.
enum class VfxBlend { normal, additive, multiply, screen, overlay };

// Shares linear and bounce with VfxMotion, but the types do not convert into each other, so mixing
// up an easing and a motion fails to compile.
enum class VfxEasing { linear, easeIn, easeOut, easeInOut, bounce, elastic, back };

// The number of a shared name differs between enumerations: spiral is 8 here but 4 in VfxMotion.
enum class VfxShape { point, circle, ring, cone, line, rectangle, cross, star, spiral };

// Not interchangeable with VfxCategory by number: projectile is 1 here and 0 there, and impact is
// 2 here and 1 there. Any mapping between the two has to go by name.
enum class SfxCategory { cast, projectile, impact, ambient, voice, ui };

// The pattern for the tables that follow: typeName holds the enumeration's own name as text, and
// values holds one pair per enumerator.
template <>
struct EnumTraits<VfxCategory> {
    static constexpr std::string_view typeName = "VfxCategory";
    // The array length is deduced from the entries, so a forgotten enumerator still compiles and
    // simply has no name in the table. The explicit string_view matters as well: a bare literal
    // would make the pair deduce a const char pointer instead.
    static constexpr std::array values{
        std::pair{VfxCategory::projectile, std::string_view("projectile")},
        std::pair{VfxCategory::impact, std::string_view("impact")},
        std::pair{VfxCategory::aura, std::string_view("aura")},
        std::pair{VfxCategory::trail, std::string_view("trail")},
        std::pair{VfxCategory::screen, std::string_view("screen")},
        std::pair{VfxCategory::beam, std::string_view("beam")},
    };
};

// Must stay in step with the 28 values of VfxStyle. The text void_energy keeps its underscore, as
// it has to match the enumerator's spelling.
template <>
struct EnumTraits<VfxStyle> {
    static constexpr std::string_view typeName = "VfxStyle";
    static constexpr std::array values{
        std::pair{VfxStyle::fire, std::string_view("fire")},
        std::pair{VfxStyle::ice, std::string_view("ice")},
        std::pair{VfxStyle::lightning, std::string_view("lightning")},
        std::pair{VfxStyle::holy, std::string_view("holy")},
        std::pair{VfxStyle::shadow, std::string_view("shadow")},
        std::pair{VfxStyle::arcane, std::string_view("arcane")},
        std::pair{VfxStyle::nature, std::string_view("nature")},
        std::pair{VfxStyle::blood, std::string_view("blood")},
        std::pair{VfxStyle::void_energy, std::string_view("void_energy")},
        std::pair{VfxStyle::slash, std::string_view("slash")},
        std::pair{VfxStyle::stab, std::string_view("stab")},
        std::pair{VfxStyle::crush, std::string_view("crush")},
        std::pair{VfxStyle::arrow, std::string_view("arrow")},
        std::pair{VfxStyle::explosion, std::string_view("explosion")},
        std::pair{VfxStyle::sparkle, std::string_view("sparkle")},
        std::pair{VfxStyle::smoke, std::string_view("smoke")},
        std::pair{VfxStyle::mist, std::string_view("mist")},
        std::pair{VfxStyle::ripple, std::string_view("ripple")},
        std::pair{VfxStyle::shatter, std::string_view("shatter")},
        std::pair{VfxStyle::heal, std::string_view("heal")},
        std::pair{VfxStyle::buff, std::string_view("buff")},
        std::pair{VfxStyle::debuff, std::string_view("debuff")},
        std::pair{VfxStyle::targeting, std::string_view("targeting")},
        std::pair{VfxStyle::power, std::string_view("power")},
        std::pair{VfxStyle::dust, std::string_view("dust")},
        std::pair{VfxStyle::trail, std::string_view("trail")},
        std::pair{VfxStyle::beacon, std::string_view("beacon")},
        std::pair{VfxStyle::custom, std::string_view("custom")},
    };
};

// Here none is an ordinary entry with its own name, so the absence of motion can be written out
// explicitly in a definition.
template <>
struct EnumTraits<VfxMotion> {
    static constexpr std::string_view typeName = "VfxMotion";
    static constexpr std::array values{
        std::pair{VfxMotion::none, std::string_view("none")},
        std::pair{VfxMotion::linear, std::string_view("linear")},
        std::pair{VfxMotion::arc, std::string_view("arc")},
        std::pair{VfxMotion::homing, std::string_view("homing")},
        std::pair{VfxMotion::spiral, std::string_view("spiral")},
        std::pair{VfxMotion::bounce, std::string_view("bounce")},
        std::pair{VfxMotion::scatter, std::string_view("scatter")},
        std::pair{VfxMotion::orbit, std::string_view("orbit")},
        std::pair{VfxMotion::pulse, std::string_view("pulse")},
        std::pair{VfxMotion::wave, std::string_view("wave")},
    };
};

// Only the names are defined here; how each mode combines colours is up to the code that paints.
template <>
struct EnumTraits<VfxBlend> {
    static constexpr std::string_view typeName = "VfxBlend";
    static constexpr std::array values{
        std::pair{VfxBlend::normal, std::string_view("normal")},
        std::pair{VfxBlend::additive, std::string_view("additive")},
        std::pair{VfxBlend::multiply, std::string_view("multiply")},
        std::pair{VfxBlend::screen, std::string_view("screen")},
        std::pair{VfxBlend::overlay, std::string_view("overlay")},
    };
};

// These names are in camel case, unlike void_energy among the styles. Because matching is
// case-sensitive, easeIn is a name in this table and easein is not.
template <>
struct EnumTraits<VfxEasing> {
    static constexpr std::string_view typeName = "VfxEasing";
    static constexpr std::array values{
        std::pair{VfxEasing::linear, std::string_view("linear")},
        std::pair{VfxEasing::easeIn, std::string_view("easeIn")},
        std::pair{VfxEasing::easeOut, std::string_view("easeOut")},
        std::pair{VfxEasing::easeInOut, std::string_view("easeInOut")},
        std::pair{VfxEasing::bounce, std::string_view("bounce")},
        std::pair{VfxEasing::elastic, std::string_view("elastic")},
        std::pair{VfxEasing::back, std::string_view("back")},
    };
};

// Renaming a string here changes the JSON form, so definition files that use the old name would
// have to change with it.
template <>
struct EnumTraits<VfxShape> {
    static constexpr std::string_view typeName = "VfxShape";
    static constexpr std::array values{
        std::pair{VfxShape::point, std::string_view("point")},
        std::pair{VfxShape::circle, std::string_view("circle")},
        std::pair{VfxShape::ring, std::string_view("ring")},
        std::pair{VfxShape::cone, std::string_view("cone")},
        std::pair{VfxShape::line, std::string_view("line")},
        std::pair{VfxShape::rectangle, std::string_view("rectangle")},
        std::pair{VfxShape::cross, std::string_view("cross")},
        std::pair{VfxShape::star, std::string_view("star")},
        std::pair{VfxShape::spiral, std::string_view("spiral")},
    };
};

// Keyed on the sound enumeration, so the texts projectile and impact resolve to SfxCategory values
// here and to VfxCategory values in the first table.
template <>
struct EnumTraits<SfxCategory> {
    static constexpr std::string_view typeName = "SfxCategory";
    static constexpr std::array values{
        std::pair{SfxCategory::cast, std::string_view("cast")},
        std::pair{SfxCategory::projectile, std::string_view("projectile")},
        std::pair{SfxCategory::impact, std::string_view("impact")},
        std::pair{SfxCategory::ambient, std::string_view("ambient")},
        std::pair{SfxCategory::voice, std::string_view("voice")},
        std::pair{SfxCategory::ui, std::string_view("ui")},
    };
};

}  // namespace quorvane

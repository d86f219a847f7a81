#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// How fast an effect is. speed2 and speed3 are fast: they may be offered in any window, at any phase
// point and to either player. Texts show a speed as its position plus one (1, 2, 3).
enum class SpellSpeed { speed1, speed2, speed3 };

// What kind of effect it is. Passive and continuous effects never enter a chain; mandatory triggers go
// on it without anybody choosing them; ignition effects are started by their owner in their main phase.
enum class EffectType { passive, continuous, counter, quick, triggerMandatory, triggerOptional, ignition };

// The event that opened a response window.
enum class ResponseTrigger { attack, damage, death, phaseEnd, phaseStart, spell, summon };

template <>
struct EnumTraits<SpellSpeed> {
    static constexpr std::string_view typeName = "SpellSpeed";
    static constexpr std::array values{std::pair{SpellSpeed::speed1, std::string_view("speed1")},
                                       std::pair{SpellSpeed::speed2, std::string_view("speed2")},
                                       std::pair{SpellSpeed::speed3, std::string_view("speed3")}};
};

template <>
struct EnumTraits<EffectType> {
    static constexpr std::string_view typeName = "EffectType";
    static constexpr std::array values{std::pair{EffectType::passive, std::string_view("passive")},
                                       std::pair{EffectType::continuous, std::string_view("continuous")},
                                       std::pair{EffectType::counter, std::string_view("counter")},
                                       std::pair{EffectType::quick, std::string_view("quick")},
                                       std::pair{EffectType::triggerMandatory, std::string_view("triggerMandatory")},
                                       std::pair{EffectType::triggerOptional, std::string_view("triggerOptional")},
                                       std::pair{EffectType::ignition, std::string_view("ignition")}};
};

template <>
struct EnumTraits<ResponseTrigger> {
    static constexpr std::string_view typeName = "ResponseTrigger";
    static constexpr std::array values{std::pair{ResponseTrigger::attack, std::string_view("attack")},
                                       std::pair{ResponseTrigger::damage, std::string_view("damage")},
                                       std::pair{ResponseTrigger::death, std::string_view("death")},
                                       std::pair{ResponseTrigger::phaseEnd, std::string_view("phaseEnd")},
                                       std::pair{ResponseTrigger::phaseStart, std::string_view("phaseStart")},
                                       std::pair{ResponseTrigger::spell, std::string_view("spell")},
                                       std::pair{ResponseTrigger::summon, std::string_view("summon")}};
};

// 1, 2 or 3.
constexpr int speedNumber(SpellSpeed speed) {
    return static_cast<int>(speed) + 1;
}

constexpr bool isFast(SpellSpeed speed) {
    return speed != SpellSpeed::speed1;
}

}  // namespace quorvane

#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// How a computer seat plays.
//   basic   the full decision procedure
//   passive the main-phase steps only wait; battle turns only wait
//   random  as basic, but summons and battle moves are drawn at random
//   skip    the main phase only waits one action delay; battle turns only wait
enum class AIMode { skip, passive, random, basic };

template <>
struct EnumTraits<AIMode> {
    static constexpr std::string_view typeName = "AIMode";
    static constexpr std::array values{
        std::pair{AIMode::skip, std::string_view("skip")},
        std::pair{AIMode::passive, std::string_view("passive")},
        std::pair{AIMode::random, std::string_view("random")},
        std::pair{AIMode::basic, std::string_view("basic")},
    };
};

// The run settings of one computer seat: its mode, its pacing and the limits its main phase obeys. A
// default-constructed value is the setting of a computer player built without any.
struct AIConfig {
    AIMode mode = AIMode::basic;
    int actionDelayMs = 500;   // pause after each action, divided by the animation speed factor
    int secondDelayMs = 300;   // carried
    double aggression = 0.5;   // carried: the decisions read the personality's aggression directly
    bool enableSpells = true;  // carried
    bool enableItems = true;   // carried
    // Keep spells cast in reaction for a response window instead of casting them in the main phase.
    bool holdReactiveSpells = true;
    int maxUnitsPerTurn = 2;          // summons per main phase
    double retreatThreshold = 0.3;    // carried
    double structureThreshold = 0.5;  // carried

    // The settings the match gives its computer seats when no personality replaces them.
    static AIConfig matchSeatDefaults();

    bool operator==(const AIConfig&) const = default;
};

}  // namespace quorvane

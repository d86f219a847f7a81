#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// The kind of a unit overlay; the value name is part of the overlay's id ("<unit>_buff_<source>").
// Positions are fixed: killStack 0, buff 1, status 3, shield 5; `debuff` and `aura` are never created.
enum class UnitOverlayType { killStack, buff, debuff, status, aura, shield };

// The look of kill-stack charges; orbs circling the unit is the only one drawn.
enum class KillStackStyle { orbitalCharges };

enum class UnitOverlayEventType { added, updated, removed };

template <>
struct EnumTraits<UnitOverlayType> {
    static constexpr std::string_view typeName = "UnitOverlayType";
    static constexpr std::array values{
        std::pair{UnitOverlayType::killStack, std::string_view("killStack")},
        std::pair{UnitOverlayType::buff, std::string_view("buff")},
        std::pair{UnitOverlayType::debuff, std::string_view("debuff")},
        std::pair{UnitOverlayType::status, std::string_view("status")},
        std::pair{UnitOverlayType::aura, std::string_view("aura")},
        std::pair{UnitOverlayType::shield, std::string_view("shield")},
    };
};

template <>
struct EnumTraits<KillStackStyle> {
    static constexpr std::string_view typeName = "KillStackStyle";
    static constexpr std::array values{
        std::pair{KillStackStyle::orbitalCharges, std::string_view("orbitalCharges")},
    };
};

template <>
struct EnumTraits<UnitOverlayEventType> {
    static constexpr std::string_view typeName = "UnitOverlayEventType";
    static constexpr std::array values{
        std::pair{UnitOverlayEventType::added, std::string_view("added")},
        std::pair{UnitOverlayEventType::updated, std::string_view("updated")},
        std::pair{UnitOverlayEventType::removed, std::string_view("removed")},
    };
};

}  // namespace quorvane

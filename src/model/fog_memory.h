#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "model/position.h"
#include "model/unit_on_board.h"

namespace quorvane {

// How a seat knows a unit: it sees it now, it remembers a fog copy of it, or it has never seen it.
enum class UnitVisibilityState { visible, fogged, unknown };

template <>
struct EnumTraits<UnitVisibilityState> {
    static constexpr std::string_view typeName = "UnitVisibilityState";
    static constexpr std::array values{std::pair{UnitVisibilityState::visible, std::string_view("visible")},
                                       std::pair{UnitVisibilityState::fogged, std::string_view("fogged")},
                                       std::pair{UnitVisibilityState::unknown, std::string_view("unknown")}};
};

// The computer player's view of one enemy unit it knows of.
struct AIUnitMemory {
    std::shared_ptr<const UnitOnBoard> unit;  // the live unit when visible, else its fog copy
    bool isVisible = false;
    Position position;        // its anchor when visible, else the cell where it was last seen
    double confidence = 0.0;  // 1.0 when visible, else fading with the turns since it was seen

    // "AIUnitMemory(Knight @ Position(3, 4), VISIBLE)" or "AIUnitMemory(Knight @ Position(3, 4), FOGGED, 70% conf)".
    std::string toString() const;
};

// How sure a seat is that a unit it last saw `age` turns ago is still where it was: 1.0 within the same
// turn, then 0.9, 0.8, 0.7, 0.5 (4-5 turns), 0.3 (6-7), 0.2 (8-10) and 0.1 beyond.
double foggedConfidenceForAge(int age);

}  // namespace quorvane

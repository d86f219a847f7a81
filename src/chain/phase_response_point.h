/*
 * Lists the moments of a turn at which a response window can be opened, and pairs each with its
 * spelling, so that enumName can write a point as text. The draw phase has an end point but no
 * start point.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// The points of a turn at which both seats may answer with effects.
enum class PhaseResponsePoint {
    drawPhaseEnd,
    standbyPhaseStart,
    standbyPhaseEnd,
    mainPhaseStart,
    mainPhaseEnd,
    endPhaseStart,
    endPhaseEnd
};

// The array takes its length from the pairs. Nothing in the table notices an enumerator that has
// no pair, so extend both together.
template <>
struct EnumTraits<PhaseResponsePoint> {
    static constexpr std::string_view typeName = "PhaseResponsePoint";
    static constexpr std::array values{
        std::pair{PhaseResponsePoint::drawPhaseEnd, std::string_view("drawPhaseEnd")},
        std::pair{PhaseResponsePoint::standbyPhaseStart, std::string_view("standbyPhaseStart")},
        std::pair{PhaseResponsePoint::standbyPhaseEnd, std::string_view("standbyPhaseEnd")},
        std::pair{PhaseResponsePoint::mainPhaseStart, std::string_view("mainPhaseStart")},
        std::pair{PhaseResponsePoint::mainPhaseEnd, std::string_view("mainPhaseEnd")},
        std::pair{PhaseResponsePoint::endPhaseStart, std::string_view("endPhaseStart")},
        std::pair{PhaseResponsePoint::endPhaseEnd, std::string_view("endPhaseEnd")}};
};

}  // namespace quorvane

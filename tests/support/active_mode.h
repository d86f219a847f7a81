#pragma once

#include "controller/board_interaction.h"

namespace quorvane::testing {

// The active mode of the interaction when it is a `Mode`, else an empty `Mode` (no card, unit,
// candidates or picks): a test reads a mode's data without checking first which mode is active.
template <typename Mode>
const Mode& modeOr(const BoardInteraction& interaction) {
    static const Mode none{};
    const Mode* active = interaction.activeMode<Mode>();
    return active ? *active : none;
}

}  // namespace quorvane::testing

#pragma once

namespace quorvane {

// How a scripted change of a seat's Flow meets the seat's Flow cap.
enum class FlowCap {
    clamp,   // the Flow stays within 0 .. the cap
    raise,   // the cap rises to the Flow when it is below it
    ignore,  // the Flow may pass the cap (a development aid)
};

// The numbers of a unit that a scripted action may change.
enum class UnitStat { hp, atk, def, speed, move };

}  // namespace quorvane

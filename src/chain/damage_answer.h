#pragma once

#include <algorithm>

namespace quorvane {

// What a chain opened by an attack or by damage to a champion did to that damage: cancelled it, or cut
// it by an amount. Only a full prevention cancels; a reduction lets the rest through.
struct DamageAnswer {
    bool prevented = false;
    int reduction = 0;  // never below 0

    // The damage that still lands.
    int apply(int damage) const { return prevented ? 0 : std::max(0, damage - std::max(0, reduction)); }
};

}  // namespace quorvane

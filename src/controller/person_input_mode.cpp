/*
 * Answers whether a unit, cell, slot or hand index is among a mode's candidates or picks. Each
 * answer is a linear search of the mode's own lists, so an empty list gives false. Units match by
 * pointer, instance id or position, depending on the mode.
 */
#include "controller/person_input_mode.h"

#include <algorithm>

#include "model/unit_on_board.h"

namespace quorvane::input_mode {

namespace {

// Compares positions, so another object at the same position still matches; a null unit or null
// entry does not.
bool holdsSameAnchor(const std::vector<ModeUnitRef>& units, const ModeUnitRef& unit) {
    return unit && std::any_of(units.begin(), units.end(), [&](const ModeUnitRef& candidate) {
               return candidate && candidate->position == unit->position;
           });
}

// Position plays no part here, so a unit that has moved still matches by its id.
bool holdsSameInstance(const std::vector<ModeUnitRef>& units, const ModeUnitRef& unit) {
    return unit && std::any_of(units.begin(), units.end(), [&](const ModeUnitRef& candidate) {
               return candidate && candidate->instanceId == unit->instanceId;
           });
}

template <typename Value>
bool holds(const std::vector<Value>& values, const Value& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Without the null check, a null unit would match a null entry, since holds compares the pointers
// themselves.
bool UnitTargeting::allows(const ModeUnitRef& unit) const {
    return unit && holds(candidates, unit);
}

bool CellTargeting::allows(Position cell) const {
    return holds(candidates, cell);
}

bool TrapPlacement::allows(Position cell) const {
    return holds(candidates, cell);
}

bool SwapTargeting::allows(const ModeUnitRef& unit) const {
    return holdsSameInstance(candidates, unit);
}

bool SwapTargeting::picked(const ModeUnitRef& unit) const {
    return holdsSameInstance(picks, unit);
}

bool SocketTargeting::allows(SocketReference socket) const {
    return holds(candidates, socket);
}

bool DualSocketTargeting::allows(SocketReference socket) const {
    return holds(candidates, socket);
}

bool DualSocketTargeting::picked(SocketReference socket) const {
    return holds(picks, socket);
}

bool TributeSelection::allows(const ModeUnitRef& unit) const {
    return holdsSameAnchor(candidates, unit);
}

bool TributeSelection::picked(const ModeUnitRef& unit) const {
    return holdsSameAnchor(picks, unit);
}

bool DiscardCostSelection::picked(int handIndex) const {
    return holds(picks, handIndex);
}

// Searches targets alone, while the Position overload searches cells; neither consults
// unitTargeting.
bool BattleAbilityTargeting::allows(const ModeUnitRef& unit) const {
    return holdsSameAnchor(targets, unit);
}

bool BattleAbilityTargeting::allows(Position cell) const {
    return holds(cells, cell);
}

bool AbilityPlacementTargeting::allows(Position cell) const {
    return holds(cells, cell);
}

}  // namespace quorvane::input_mode

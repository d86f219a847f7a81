/*
 * Records how well the opposing seat knows units, so that an event can name them later. One
 * mention comes from a sight test against the current board; a snapshot runs that test for every
 * unit up front and then answers lookups by id from its stored results.
 */
#include "model/unit_mention.h"

#include "model/game_state.h"
#include "model/seat_sight.h"
#include "model/unit_on_board.h"

namespace quorvane {

UnitMention UnitMention::of(const GameState& state, const UnitOnBoard& unit) {
    // As the board shows it to the other seat: any cell of the unit in its sight, and not concealed.
    return UnitMention{.id = unit.instanceId,
                       .card = unit.card,
                       .owner = unit.owner,
                       .knownToOtherSeat = SeatSight(state, opponentOf(unit.owner)).knowsAnyCellOf(unit)};
}

KnownUnits::KnownUnits(const GameState& state) {
    // Empty references are skipped, so the map holds entries for real units only.
    for (const UnitRef& unit : state.allUnits())
        if (unit)
            units_.emplace(unit->instanceId, UnitMention::of(state, *unit));
}

UnitMention KnownUnits::mention(const UnitOnBoard& unit) const {
    if (std::optional<UnitMention> known = mention(unit.instanceId))
        return *known;
    // The flag keeps its default of false, so only the owner and a reader without a seat know the
    // unit.
    return UnitMention{.id = unit.instanceId, .card = unit.card, .owner = unit.owner};
}

std::optional<UnitMention> KnownUnits::mention(const std::string& unitId) const {
    const auto found = units_.find(unitId);
    if (found == units_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace quorvane

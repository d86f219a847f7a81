#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class UnitOnBoard;

// One socket slot of one seat, as a targeting mode lists and picks it.
struct SocketReference {
    Player owner = Player::player1;
    int slotIndex = 0;  // 0 to 4

    friend bool operator==(const SocketReference&, const SocketReference&) = default;
};

// The targeting and selection modes of the person's input. Each mode holds its own card or unit, the
// candidates computed when it started and the picks made so far; the modes that a board click serves
// are marked. `allows` answers whether a unit, cell or slot is among the candidates and `picked` whether it
// is among the picks, each mode matching units as it says. At most one mode is active: `PersonInputMode` holds it, or
// `Idle`.
namespace input_mode {

using ModeUnitRef = std::shared_ptr<UnitOnBoard>;
using ModeCardRef = std::shared_ptr<const CardModel>;

// No targeting or selection: a board click selects, moves or attacks.
struct Idle {};

// A spell or an item aimed at a unit (also a socketed card cast from its slot). Board click.
struct UnitTargeting {
    ModeCardRef card;
    std::vector<ModeUnitRef> candidates;  // matched as the very objects

    bool allows(const ModeUnitRef& unit) const;
};

// A spell aimed at a cell. Board click.
struct CellTargeting {
    ModeCardRef card;
    std::vector<Position> candidates;

    bool allows(Position cell) const;
};

// A trap card set face down on a cell; nothing is paid before the cell is clicked. Board click.
struct TrapPlacement {
    ModeCardRef card;
    std::vector<Position> candidates;

    bool allows(Position cell) const;
};

// A spell that swaps two units. Board click; confirmed by the second pick.
struct SwapTargeting {
    ModeCardRef card;
    std::vector<ModeUnitRef> candidates;  // matched by instance id
    std::vector<ModeUnitRef> picks;       // at most 2, in order of picking

    bool allows(const ModeUnitRef& unit) const;
    bool picked(const ModeUnitRef& unit) const;
};

// A spell aimed at one socket slot, picked on the player panels.
struct SocketTargeting {
    ModeCardRef card;
    std::vector<SocketReference> candidates;

    bool allows(SocketReference socket) const;
};

// A spell aimed at two socket slots, picked on the player panels.
struct DualSocketTargeting {
    ModeCardRef card;
    std::vector<SocketReference> candidates;
    std::vector<SocketReference> picks;  // at most 2, in order of picking

    bool allows(SocketReference socket) const;
    bool picked(SocketReference socket) const;
};

// The units a card's cast cost sacrifices. Board click; confirmed on the action panel.
struct TributeSelection {
    ModeCardRef card;
    std::vector<ModeUnitRef> candidates;  // matched by anchor cell
    std::vector<ModeUnitRef> picks;
    int required = 0;

    bool allows(const ModeUnitRef& unit) const;
    bool picked(const ModeUnitRef& unit) const;
};

// The hand cards a card's cast cost discards, picked on the hand.
struct DiscardCostSelection {
    ModeCardRef card;
    int castCardIndex = 0;  // the card's own hand index, which cannot be picked
    int required = 0;
    std::vector<int> picks;

    bool picked(int handIndex) const;
};

// The Flow-amount popup of a variable-cost battle ability is open.
struct AbilityCostChoice {
    ModeUnitRef unit;
};

// A battle ability aimed at a unit or a cell. Board click. After a chosen Flow amount it holds that
// amount; an ability executed at once after its amount has no candidates.
struct BattleAbilityTargeting {
    ModeUnitRef unit;
    std::vector<ModeUnitRef> targets;  // unit targeting, matched by anchor cell
    std::vector<Position> cells;       // direction or placement targeting
    bool unitTargeting = false;
    std::optional<int> chosenCost;

    bool allows(const ModeUnitRef& unit) const;
    bool allows(Position cell) const;
};

// The cell of a unit's activated ability that places a token. Board click.
struct AbilityPlacementTargeting {
    ModeUnitRef unit;
    int abilityIndex = 0;
    std::vector<Position> cells;

    bool allows(Position cell) const;
};

}  // namespace input_mode

using PersonInputMode =
    std::variant<input_mode::Idle, input_mode::UnitTargeting, input_mode::CellTargeting, input_mode::SwapTargeting,
                 input_mode::SocketTargeting, input_mode::DualSocketTargeting, input_mode::TributeSelection,
                 input_mode::DiscardCostSelection, input_mode::AbilityCostChoice, input_mode::BattleAbilityTargeting,
                 input_mode::AbilityPlacementTargeting, input_mode::TrapPlacement>;

// A summoned unit card waiting for its cell after its activation resolved. It is no targeting mode: it
// outlasts them, and a board click serves an active targeting mode before the placement.
struct PendingUnitPlacement {
    input_mode::ModeCardRef card;
    std::vector<Position> cells;  // the anchors where it may be placed
};

}  // namespace quorvane

#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// What a card's play aims at. The target words of the effects that run when a card is played decide it,
// here and nowhere else: the card's `requires*` questions, the aim rules, the match's door, the person's
// aiming and the computer's choices all read it.
enum class AimKind {
    none,                // the play aims at nothing
    enemyUnit,           // a unit of the other seat that the seat sees
    allyUnit,            // one of the seat's own units
    anyUnit,             // any unit the seat sees, its own included
    anyNonChampionUnit,  // any unit the seat sees but a champion
    visibleCell,         // a cell the seat sees
    placementCell,       // a cell where the card puts something (a structure, a tile upgrade)
    socket,              // a socket slot that holds a card
    faceUpSocket,        // a socket slot that holds a face-up card
    twoSockets,          // two different socket slots that hold cards
    swap,                // two different units that may swap places
    equipCarrier,        // one of the seat's units that takes the item
};

// The kind a play effect's target word asks for; no value for a word the game does not know. A word that
// names a group or the card itself ("all_allies", "self") and an absent word aim at nothing.
std::optional<AimKind> aimKindOfTargetWord(std::string_view word);

// The play aims at one unit picked from those the seat knows (an item's carrier is not one of these).
constexpr bool aimsAtOneUnit(AimKind kind) {
    return kind == AimKind::enemyUnit || kind == AimKind::allyUnit || kind == AimKind::anyUnit ||
           kind == AimKind::anyNonChampionUnit;
}

template <>
struct EnumTraits<AimKind> {
    static constexpr std::string_view typeName = "AimKind";
    static constexpr std::array values{std::pair{AimKind::none, std::string_view("none")},
                                       std::pair{AimKind::enemyUnit, std::string_view("enemyUnit")},
                                       std::pair{AimKind::allyUnit, std::string_view("allyUnit")},
                                       std::pair{AimKind::anyUnit, std::string_view("anyUnit")},
                                       std::pair{AimKind::anyNonChampionUnit, std::string_view("anyNonChampionUnit")},
                                       std::pair{AimKind::visibleCell, std::string_view("visibleCell")},
                                       std::pair{AimKind::placementCell, std::string_view("placementCell")},
                                       std::pair{AimKind::socket, std::string_view("socket")},
                                       std::pair{AimKind::faceUpSocket, std::string_view("faceUpSocket")},
                                       std::pair{AimKind::twoSockets, std::string_view("twoSockets")},
                                       std::pair{AimKind::swap, std::string_view("swap")},
                                       std::pair{AimKind::equipCarrier, std::string_view("equipCarrier")}};
};

}  // namespace quorvane

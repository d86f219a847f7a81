#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "model/effect_id.h"

namespace quorvane {

// A card effect's target word: its "target" text, read into this value once when the card is read (the text
// is kept beside it, `CardEffectKey`). Each word says what a play aims at (`aimKindOf`) and whom or what the
// effect acts on (`reachOf`), in one table (card_aim.cpp); the rules ask these values, never the text. A text
// no table knows reads as `unknown`, which aims at nothing and reaches nothing: the tests over the packaged
// cards keep every word a card carries known.
enum class TargetWord {
    // One unit the play or the ability is aimed at.
    enemyUnit,
    targetEnemy,
    targetEnemyUnit,
    allyUnit,
    targetAlly,
    targetAllyUnit,
    equippedUnit,
    unit,
    anyUnit,
    targetUnit,
    anyNonChampionUnit,
    // One cell the play is aimed at.
    targetVisibleTile,
    emptyTileDeployOrBuilder,
    riverTileUnitAdjacent,
    grassTileAdjacent,
    emptyTileInVision,
    // Socket slots, two units.
    targetLumenarSocket,
    targetFaceUpLumenarSocket,
    targetTwoLumenarSockets,
    targetTwoNonChampionUnits,
    // The carrier, a group of units, cards.
    self,
    allAllies,
    allEnemies,
    allVisibleEnemies,
    lowestAlly,
    adjacentAllies,
    adjacentEnemies,
    adjacentUnits,
    alliesInRange,
    nearbyAlliesRange2,
    allAlliesIncludingSelf,
    allNonStructureAllies,
    allFriendlyNonStructures,
    allNonStructures,
    allWhiteUnits,
    allBlackUnits,
    whiteSpells,
    blackSpells,
    allSpells,
    spells,
    // A text no table knows.
    unknown
};

template <>
struct EnumTraits<TargetWord> {
    static constexpr std::string_view typeName = "TargetWord";
    static constexpr std::array values{
        std::pair{TargetWord::enemyUnit, std::string_view("enemy_unit")},
        std::pair{TargetWord::targetEnemy, std::string_view("target_enemy")},
        std::pair{TargetWord::targetEnemyUnit, std::string_view("target_enemy_unit")},
        std::pair{TargetWord::allyUnit, std::string_view("ally_unit")},
        std::pair{TargetWord::targetAlly, std::string_view("target_ally")},
        std::pair{TargetWord::targetAllyUnit, std::string_view("target_ally_unit")},
        std::pair{TargetWord::equippedUnit, std::string_view("equipped_unit")},
        std::pair{TargetWord::unit, std::string_view("unit")},
        std::pair{TargetWord::anyUnit, std::string_view("any_unit")},
        std::pair{TargetWord::targetUnit, std::string_view("target_unit")},
        std::pair{TargetWord::anyNonChampionUnit, std::string_view("any_non_champion_unit")},
        std::pair{TargetWord::targetVisibleTile, std::string_view("target_visible_tile")},
        std::pair{TargetWord::emptyTileDeployOrBuilder, std::string_view("empty_tile_deploy_or_builder")},
        std::pair{TargetWord::riverTileUnitAdjacent, std::string_view("river_tile_unit_adjacent")},
        std::pair{TargetWord::grassTileAdjacent, std::string_view("grass_tile_adjacent")},
        std::pair{TargetWord::emptyTileInVision, std::string_view("empty_tile_in_vision")},
        std::pair{TargetWord::targetLumenarSocket, std::string_view("target_lumenar_socket")},
        std::pair{TargetWord::targetFaceUpLumenarSocket, std::string_view("target_face_up_lumenar_socket")},
        std::pair{TargetWord::targetTwoLumenarSockets, std::string_view("target_two_lumenar_sockets")},
        std::pair{TargetWord::targetTwoNonChampionUnits, std::string_view("target_two_non_champion_units")},
        std::pair{TargetWord::self, std::string_view("self")},
        std::pair{TargetWord::allAllies, std::string_view("all_allies")},
        std::pair{TargetWord::allEnemies, std::string_view("all_enemies")},
        std::pair{TargetWord::allVisibleEnemies, std::string_view("all_visible_enemies")},
        std::pair{TargetWord::lowestAlly, std::string_view("lowest_ally")},
        std::pair{TargetWord::adjacentAllies, std::string_view("adjacent_allies")},
        std::pair{TargetWord::adjacentEnemies, std::string_view("adjacent_enemies")},
        std::pair{TargetWord::adjacentUnits, std::string_view("adjacent_units")},
        std::pair{TargetWord::alliesInRange, std::string_view("allies_in_range")},
        std::pair{TargetWord::nearbyAlliesRange2, std::string_view("nearby_allies_range_2")},
        std::pair{TargetWord::allAlliesIncludingSelf, std::string_view("all_allies_including_self")},
        std::pair{TargetWord::allNonStructureAllies, std::string_view("all_non_structure_allies")},
        std::pair{TargetWord::allFriendlyNonStructures, std::string_view("all_friendly_non_structures")},
        std::pair{TargetWord::allNonStructures, std::string_view("all_non_structures")},
        std::pair{TargetWord::allWhiteUnits, std::string_view("all_white_units")},
        std::pair{TargetWord::allBlackUnits, std::string_view("all_black_units")},
        std::pair{TargetWord::whiteSpells, std::string_view("white_spells")},
        std::pair{TargetWord::blackSpells, std::string_view("black_spells")},
        std::pair{TargetWord::allSpells, std::string_view("all_spells")},
        std::pair{TargetWord::spells, std::string_view("spells")}};
};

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

// Whom or what an effect acts on, by its target word: what the rules that carry effects out ask.
enum class EffectReach {
    aimedUnit,          // the one unit its play or its use was aimed at (whose unit: the word's `AimKind`)
    aimedCell,          // the cell its play was aimed at
    aimedSockets,       // the socket slot, or the two, its play was aimed at
    aimedPair,          // the two units its play was aimed at
    self,               // the unit or card that carries it
    allAllies,          // every unit of its seat
    allEnemies,         // every unit of the other seat
    allVisibleEnemies,  // every unit of the other seat that its seat sees
    lowestAlly,         // its seat's unit with the least HP
    group,              // the units an aura or a lasting effect reaches, around its carrier or of a kind
    spells,             // its seat's spells of a kind (a cost reduction)
    nothing,            // a word no table knows
};

// The kind a play effect's target word asks for; none for a word that names a group, the card itself or
// cards, and for `unknown`.
AimKind aimKindOf(TargetWord word);
// Whom or what an effect with the word acts on; `nothing` for `unknown`.
EffectReach reachOf(TargetWord word);
// An effect may carry no target word at all: it then aims at and acts on what its action asks for, as a
// second table (card_aim.cpp) says: a tile-area damage at a cell its seat sees and that cell, a swap at two
// units and that pair, a socket destruction at one or two socket slots and those. Any other action with no
// word aims at nothing and reaches nothing, as `unknown` does. The effect's word decides when it has one.
AimKind aimKindOf(const std::optional<TargetWord>& word, EffectId action);
EffectReach reachOf(const std::optional<TargetWord>& word, EffectId action);
// The kind of a target text; no value for a text no table knows.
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

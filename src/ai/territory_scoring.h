#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

// The bands of rows counted from a side's back edge.
enum class BoardZone { ownBase, ownTerritory, contested, enemyTerritory, enemyBase };

template <>
struct EnumTraits<BoardZone> {
    static constexpr std::string_view typeName = "BoardZone";
    static constexpr std::array values{
        std::pair{BoardZone::ownBase, std::string_view("ownBase")},
        std::pair{BoardZone::ownTerritory, std::string_view("ownTerritory")},
        std::pair{BoardZone::contested, std::string_view("contested")},
        std::pair{BoardZone::enemyTerritory, std::string_view("enemyTerritory")},
        std::pair{BoardZone::enemyBase, std::string_view("enemyBase")},
    };
};

class TerritoryScoring {
public:
    static BoardZone zoneOf(int row, Player seat);
    static double zoneValue(BoardZone zone);
    // The zone term of a move from `from` to `to` for `seat` in `cycle`.
    static double movementTerritoryBonus(Position from, Position to, Player seat, int cycle, double territoryWeight);
};

}  // namespace quorvane

#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// A seat at the table, not a person: player1's base is rows 12 to 14, player2's rows 0 to 2.
// Generated ids embed the value's name ("player1_wall_0").
enum class Player { player1, player2 };

// The phase of the whole match. Phase views and sound cues select by declaration index.
enum class GamePhase {
    mulligan,
    setup,
    standbyPhase,
    drawPhase,
    mainPhase,
    preCombatPhase,
    battlePhase,
    postCombatPhase,
    endPhase,
    gameOver
};

// Terrain of a board cell. The tile art registry picks a folder by declaration index, so keep the order.
enum class TileType { grass, stoneFloor, blocked, hazard, water, river, bridge, coast, ocean, riverOcean, bush };

// Ordinary units, buildings (walls, castles, structures) and champions.
enum class UnitCategory { unit, building, champion };

// What the seat placing during set-up places next.
enum class SetupSubPhase { placeChampion, placeCastle, complete };

constexpr Player opponentOf(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

// How board maps and art folders spell a terrain: "stone_floor", "river_ocean", ...
std::string_view tileTypeMapName(TileType type);
// The terrain a board map names; any unknown text is grass.
TileType tileTypeFromMapName(std::string_view text);

template <>
struct EnumTraits<Player> {
    static constexpr std::string_view typeName = "Player";
    static constexpr std::array values{std::pair{Player::player1, std::string_view("player1")},
                                       std::pair{Player::player2, std::string_view("player2")}};
};

template <>
struct EnumTraits<GamePhase> {
    static constexpr std::string_view typeName = "GamePhase";
    static constexpr std::array values{std::pair{GamePhase::mulligan, std::string_view("mulligan")},
                                       std::pair{GamePhase::setup, std::string_view("setup")},
                                       std::pair{GamePhase::standbyPhase, std::string_view("standbyPhase")},
                                       std::pair{GamePhase::drawPhase, std::string_view("drawPhase")},
                                       std::pair{GamePhase::mainPhase, std::string_view("mainPhase")},
                                       std::pair{GamePhase::preCombatPhase, std::string_view("preCombatPhase")},
                                       std::pair{GamePhase::battlePhase, std::string_view("battlePhase")},
                                       std::pair{GamePhase::postCombatPhase, std::string_view("postCombatPhase")},
                                       std::pair{GamePhase::endPhase, std::string_view("endPhase")},
                                       std::pair{GamePhase::gameOver, std::string_view("gameOver")}};
};

template <>
struct EnumTraits<TileType> {
    static constexpr std::string_view typeName = "TileType";
    static constexpr std::array values{std::pair{TileType::grass, std::string_view("grass")},
                                       std::pair{TileType::stoneFloor, std::string_view("stoneFloor")},
                                       std::pair{TileType::blocked, std::string_view("blocked")},
                                       std::pair{TileType::hazard, std::string_view("hazard")},
                                       std::pair{TileType::water, std::string_view("water")},
                                       std::pair{TileType::river, std::string_view("river")},
                                       std::pair{TileType::bridge, std::string_view("bridge")},
                                       std::pair{TileType::coast, std::string_view("coast")},
                                       std::pair{TileType::ocean, std::string_view("ocean")},
                                       std::pair{TileType::riverOcean, std::string_view("riverOcean")},
                                       std::pair{TileType::bush, std::string_view("bush")}};
};

template <>
struct EnumTraits<UnitCategory> {
    static constexpr std::string_view typeName = "UnitCategory";
    static constexpr std::array values{std::pair{UnitCategory::unit, std::string_view("unit")},
                                       std::pair{UnitCategory::building, std::string_view("building")},
                                       std::pair{UnitCategory::champion, std::string_view("champion")}};
};

template <>
struct EnumTraits<SetupSubPhase> {
    static constexpr std::string_view typeName = "SetupSubPhase";
    static constexpr std::array values{std::pair{SetupSubPhase::placeChampion, std::string_view("placeChampion")},
                                       std::pair{SetupSubPhase::placeCastle, std::string_view("placeCastle")},
                                       std::pair{SetupSubPhase::complete, std::string_view("complete")}};
};

}  // namespace quorvane

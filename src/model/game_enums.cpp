/*
 * Translates terrain types to their board map spelling and back, both through one table, so a new
 * TileType needs its entry in the same position.
 */
#include "model/game_enums.h"

namespace quorvane {
namespace {

// Indexed by the declaration order of TileType.
constexpr std::array<std::string_view, EnumTraits<TileType>::values.size()> kTileTypeMapNames{
    "grass", "stone_floor", "blocked", "hazard", "water", "river", "bridge", "coast", "ocean", "river_ocean", "bush"};

}  // namespace

std::string_view tileTypeMapName(TileType type) {
    return kTileTypeMapNames[enumIndex(type)];
}

TileType tileTypeFromMapName(std::string_view text) {
    // The match is exact: "stone_floor" is found, while the enum's own "stoneFloor" falls through
    // to grass.
    for (TileType type : allEnumValues<TileType>())
        if (tileTypeMapName(type) == text)
            return type;
    return TileType::grass;
}

}  // namespace quorvane

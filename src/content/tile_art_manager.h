#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "model/game_enums.h"
#include "model/position.h"
#include "model/tile_upgrade.h"

namespace quorvane {

class AssetBundle;

// The tile pictures under "assets/tile_art/<folder>/", grouped by folder. A terrain's folder is its map
// spelling ("stone_floor"); an upgrade's is "upgrade_" and its type ("upgrade_wood_bridge"). A folder may
// hold several variants; each cell picks one by a fixed formula of its row and column, so the same board
// always looks the same.
class TileArtManager {
public:
    TileArtManager() = default;

    // The process-wide registry.
    static TileArtManager& instance();

    // Collects the pictures of the program's asset bundle. Runs once: later calls do nothing, also after
    // a failure (which is printed and keeps whatever was collected).
    void initialize();
    void initialize(const AssetBundle& bundle);
    bool isInitialized() const { return initialized_; }

    // Back to the uninitialised, empty registry (tests).
    void reset();

    // Folder name -> asset paths, each list in ascending text order.
    const tsl::ordered_map<std::string, std::vector<std::string>>& artVariants() const { return artVariants_; }

    // The picture of a cell's terrain: the preferred file of the terrain's folder when the board map named
    // one that exists, else the cell's variant. None when the folder has no picture.
    std::optional<std::string> getBaseArtPath(TileType type, Position position,
                                              std::optional<std::string_view> preferredFileName = std::nullopt) const;
    // The picture of an upgrade on a cell; none when its folder has no picture.
    std::optional<std::string> getUpgradeArtPath(const TileUpgrade& upgrade, Position position) const;

    // The variant a cell shows among `count`: (row * 31 + col * 17) mod count, never negative; 0 when
    // there are no variants.
    static int deterministicIndex(int row, int col, int count);

    // The art folder of a terrain, chosen by the terrain's declaration order.
    static std::string_view folderFor(TileType type);

private:
    std::optional<std::string> pickVariant(const std::string& folder, Position position) const;

    tsl::ordered_map<std::string, std::vector<std::string>> artVariants_;
    bool initialized_ = false;
};

}  // namespace quorvane

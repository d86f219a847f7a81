/*
 * Checks how tile pictures are collected from a bundle and how a board cell gets one of them. The
 * manager scans the bundle once, groups the pictures by the folder directly under assets/tile_art,
 * and later picks from a group by the cell's row and column. The choice is pure arithmetic, so a
 * cell keeps its picture from one call to the next. Tests build the bundle from empty files, since
 * only the paths matter.
 */
#include "content/tile_art_manager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A bundle over a temporary folder holding empty files under the given asset keys.
class TileArtFixture : public ::testing::Test {
protected:
    void addAssets(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            fs::path file = fs::path(folder.path().toStdString()) / key;
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "";
        }
    }

    std::vector<std::string> initialize(TileArtManager& manager) {
        std::vector<std::string> lines;
        auto previous = Log::setCaptureHook([&lines](const std::string& line) { lines.push_back(line); });
        manager.initialize(AssetBundle(folder.path().toStdString()));
        Log::setCaptureHook(previous);
        return lines;
    }

    QTemporaryDir folder;
};

TEST_F(TileArtFixture, CollectsPicturesByFolderAndIgnoresTheRest) {
    // Five of these eight files count: three in grass, one in river, found although it lies a
    // folder deeper, and one in upgrade_bush. The text file, the picture outside a type folder and
    // the one under maps are skipped. Extensions match in either case.
    addAssets({"assets/tile_art/grass/c.jpg", "assets/tile_art/grass/a.png", "assets/tile_art/grass/b.PNG",
               "assets/tile_art/grass/notes.txt", "assets/tile_art/loose.png", "assets/tile_art/river/deep/x.webp",
               "assets/tile_art/upgrade_bush/bush.JPEG", "assets/maps/grass.png"});
    TileArtManager manager;
    const auto lines = initialize(manager);

    ASSERT_TRUE(manager.isInitialized());
    EXPECT_EQ(lines, std::vector<std::string>{"[TileArtManager] Initialized: 3 tile types, 5 total variants"});
    const auto& variants = manager.artVariants();
    // The variants are sorted by path, not kept in the order of creation. The order matters
    // because a cell's index points into this list.
    EXPECT_EQ(variants.at("grass"),
              (std::vector<std::string>{"assets/tile_art/grass/a.png", "assets/tile_art/grass/b.PNG",
                                        "assets/tile_art/grass/c.jpg"}));
    EXPECT_EQ(variants.at("river"), std::vector<std::string>{"assets/tile_art/river/deep/x.webp"});
    EXPECT_EQ(variants.at("upgrade_bush"), std::vector<std::string>{"assets/tile_art/upgrade_bush/bush.JPEG"});

    // Runs once: pictures added later are not seen.
    addAssets({"assets/tile_art/ocean/o.png"});
    // The second call returns before scanning and logs nothing, so the ocean folder stays unknown
    // to this manager.
    EXPECT_TRUE(initialize(manager).empty());
    EXPECT_FALSE(manager.getBaseArtPath(TileType::ocean, {0, 0}).has_value());
}

// The index is (31 * row + 17 * col) mod the number of variants. A preferred file name wins over
// it, but only if the cell's own type has that file; otherwise the formula decides as if no name
// were given.
TEST_F(TileArtFixture, CellsPickVariantsByAFixedFormula) {
    addAssets({"assets/tile_art/grass/g1.png", "assets/tile_art/grass/g2.png", "assets/tile_art/grass/g3.png",
               "assets/tile_art/stone_floor/s.png", "assets/tile_art/river_ocean/mouth.png",
               "assets/tile_art/upgrade_wood_bridge/w1.png", "assets/tile_art/upgrade_wood_bridge/w2.png"});
    TileArtManager manager;
    initialize(manager);

    struct Case {
        TileType type;
        Position cell;
        std::optional<std::string> preferred;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {TileType::grass, {0, 0}, {}, "assets/tile_art/grass/g1.png"},
        {TileType::grass, {1, 0}, {}, "assets/tile_art/grass/g2.png"},  // 31 mod 3 = 1
        {TileType::grass, {0, 1}, {}, "assets/tile_art/grass/g3.png"},  // 17 mod 3 = 2
        {TileType::grass, {0, 0}, "g3.png", "assets/tile_art/grass/g3.png"},
        {TileType::grass, {1, 0}, "missing.png", "assets/tile_art/grass/g2.png"},
        {TileType::grass, {0, 0}, "s.png", "assets/tile_art/grass/g1.png"},  // a file of another folder
        {TileType::stoneFloor, {9, 4}, {}, "assets/tile_art/stone_floor/s.png"},
        {TileType::riverOcean, {7, 13}, {}, "assets/tile_art/river_ocean/mouth.png"},
        {TileType::ocean, {0, 14}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayForm(c.type) + " " + c.cell.toString());
        std::optional<std::string_view> preferred;
        // The view borrows the string inside the case table, which outlives both calls.
        if (c.preferred)
            preferred = *c.preferred;
        EXPECT_EQ(manager.getBaseArtPath(c.type, c.cell, preferred), c.path);
        EXPECT_EQ(manager.getBaseArtPath(c.type, c.cell, preferred),
                  c.path);  // the same cell, the same picture
    }

    // Upgrades use the same formula on their own folder: 17 mod 2 = 1 picks the second of the two
    // pictures.
    EXPECT_EQ(manager.getUpgradeArtPath(TileUpgrade::woodBridge(), {0, 1}),
              "assets/tile_art/upgrade_wood_bridge/w2.png");
    EXPECT_FALSE(manager.getUpgradeArtPath(TileUpgrade::bush(), {0, 0}).has_value());
}

TEST(TileArtManager, DeterministicIndexAndTerrainFolders) {
    struct Case {
        int row, col, count, index;
    };
    // A count of zero or less gives index 0 instead of a division by zero. Negative coordinates
    // wrap upwards: -31 mod 3 is 2, because -31 = -11 * 3 + 2, and -17 mod 5 is 3, because -17 =
    // -4 * 5 + 3.
    const Case cases[] = {
        {0, 0, 3, 0},   {1, 0, 3, 1},  {0, 1, 3, 2},  {7, 13, 4, 2},  // 217 + 221 = 438
        {5, 5, 0, 0},   {5, 5, -2, 0}, {-1, 0, 3, 2}, {0, -1, 5, 3},  // never negative
        {14, 14, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileArtManager::deterministicIndex(c.row, c.col, c.count), c.index)
            << c.row << "," << c.col << " of " << c.count;

    // Indexed by enumIndex(), so the names must stay in the order of TileType, and a new type
    // needs its folder at the matching place.
    const char* folders[] = {"grass",  "stone_floor", "blocked", "hazard",      "water", "river",
                             "bridge", "coast",       "ocean",   "river_ocean", "bush"};
    for (TileType type : allEnumValues<TileType>())
        EXPECT_EQ(TileArtManager::folderFor(type), folders[enumIndex(type)]);
}

TEST_F(TileArtFixture, EmptyBundleLeavesEveryCellWithoutPicture) {
    TileArtManager manager;
    const auto lines = initialize(manager);
    EXPECT_EQ(lines, std::vector<std::string>{"[TileArtManager] Initialized: 0 tile types, 0 total variants"});
    // Finding no pictures is a normal result, not a failure: the manager counts as initialized and
    // lookups give no path.
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_FALSE(manager.getBaseArtPath(TileType::grass, {0, 0}).has_value());
}

}  // namespace
}  // namespace quorvane

/*
 * Checks how the default map is read from an asset bundle and what board the match gets from it.
 * Most tests write a map into a temporary folder, run the loader over it while capturing the log,
 * and pass mapData() on to createMatchBoard(). A null map, or one without tiles, leads to the
 * built-in board of 225 cells. The last test runs on the real assets in the source tree instead.
 */
#include "content/map_loader.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "model/board_layout.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class MapLoaderFixture : public ::testing::Test {
protected:
    void writeMap(const std::string& text) {
        fs::path file = fs::path(folder.path().toStdString()) / "assets/maps/default_pvp.json";
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a loader opens the file.
        std::ofstream(file) << text;
    }

    std::vector<std::string> initialize(MapLoader& loader) {
        std::vector<std::string> lines;
        // The hook refers to a local vector, so the previous one must be put back before this
        // function returns.
        auto previous = Log::setCaptureHook([&lines](const std::string& line) { lines.push_back(line); });
        loader.initialize(AssetBundle(folder.path().toStdString()));
        Log::setCaptureHook(previous);
        return lines;
    }

    QTemporaryDir folder;
};

TEST_F(MapLoaderFixture, LoadsTheMapDocument) {
    writeMap(R"({"tiles": [{"row": 0, "col": 0, "type": "blocked"}, {"row": 0, "col": 1, "type": "grass"}]})");
    MapLoader loader;
    EXPECT_EQ(loader.mapData(), nullptr);
    EXPECT_EQ(initialize(loader), std::vector<std::string>{"[MapLoader] Loaded map: default_pvp (2 tiles)"});
    EXPECT_TRUE(loader.isLoaded());
    ASSERT_NE(loader.mapData(), nullptr);
    // The board holds just the two listed tiles; cells the map leaves out are not filled in from
    // the built-in board.
    const BoardTiles board = createMatchBoard(loader.mapData());
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board.at({0, 0}).type, TileType::blocked);
}

TEST_F(MapLoaderFixture, MapWithoutTilesLoadsAndGivesTheBuiltInBoard) {
    writeMap(R"({"name": "empty"})");
    MapLoader loader;
    EXPECT_EQ(initialize(loader), std::vector<std::string>{"[MapLoader] Loaded map: default_pvp (0 tiles)"});
    // Unlike a failed load, a map without tiles still counts as a map, so the pointer is set; the
    // fallback happens in createMatchBoard().
    ASSERT_NE(loader.mapData(), nullptr);
    EXPECT_EQ(createMatchBoard(loader.mapData()).size(), 225u);
}

TEST_F(MapLoaderFixture, UnusableMapsAreReportedAndFallBackToTheBuiltInBoard) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no map file
        std::string reason;               // part of the reported error
    };
    const Case cases[] = {
        {"absent", std::nullopt, "assets/maps/default_pvp.json"},
        {"not JSON", "{\"tiles\": [", "malformed JSON"},
        {"not an object", "[1, 2]", "JSON object"},
        {"tiles not a list", R"({"tiles": "all"})", "'tiles'"},
        {"broken record",
         R"({"tiles": [{"row": 0, "col": 0, "type": "grass"}, {"row": "x", "col": 1, "type": "grass"}]})",
         "'tiles[1].row'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        // After the swap, fresh owns the previous case's folder and deletes it at the end of this
        // pass. Each case thus starts in an empty folder, which the absent case relies on.
        folder.swap(fresh);
        if (c.text)
            writeMap(*c.text);
        MapLoader loader;
        const auto lines = initialize(loader);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("[MapLoader] Warning: Failed to load map \"default_pvp\": ")) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "[MapLoader] Falling back to hardcoded board layout");
        // A failure also counts as loaded, which is why the second initialize() below does nothing
        // although the file is valid by then.
        EXPECT_TRUE(loader.isLoaded());
        EXPECT_EQ(loader.mapData(), nullptr);
        EXPECT_EQ(createMatchBoard(loader.mapData()).size(), 225u);

        // A failed load is not retried.
        writeMap(R"({"tiles": []})");
        EXPECT_TRUE(initialize(loader).empty());
        EXPECT_EQ(loader.mapData(), nullptr);
    }
}

TEST_F(MapLoaderFixture, ResetAllowsALaterLoad) {
    MapLoader loader;
    // No map has been written yet, so this first load fails and leaves the loader marked as
    // loaded.
    initialize(loader);
    EXPECT_EQ(loader.mapData(), nullptr);
    loader.reset();
    EXPECT_FALSE(loader.isLoaded());
    writeMap(R"({"tiles": []})");
    initialize(loader);
    EXPECT_NE(loader.mapData(), nullptr);
}

// The packaged map must give exactly the built-in board: scenarios and tests assume its layout.
TEST(PackagedMap, ReproducesTheBuiltInBoard) {
    MapLoader loader;
    std::vector<std::string> lines;
    auto previous = Log::setCaptureHook([&lines](const std::string& line) { lines.push_back(line); });
    loader.initialize(AssetBundle(QUORVANE_SOURCE_ROOT));
    Log::setCaptureHook(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"[MapLoader] Loaded map: default_pvp (225 tiles)"});
    ASSERT_NE(loader.mapData(), nullptr);

    const BoardTiles packaged = createMatchBoard(loader.mapData());
    const BoardTiles builtIn = createBoardTiles();
    // The loop below advances a second iterator without checking for its end, so equal sizes must
    // be established first.
    ASSERT_EQ(packaged.size(), builtIn.size());
    auto expected = builtIn.begin();
    for (const auto& [cell, tile] : packaged) {
        SCOPED_TRACE(cell.toString());
        // Both boards must list their cells in the same order; after a mismatch the remaining
        // pairs would compare unrelated tiles, so the test stops here.
        ASSERT_EQ(cell, expected->first);
        EXPECT_EQ(tile.type, expected->second.type);
        EXPECT_EQ(tile.upgrade, expected->second.upgrade);
        EXPECT_EQ(tile.artVariant, expected->second.artVariant);
        ++expected;
    }
}

}  // namespace
}  // namespace quorvane

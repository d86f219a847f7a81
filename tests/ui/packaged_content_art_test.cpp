// The packaged board art: every terrain and upgrade folder holds pictures the board can draw, the bush
// overlay is found by its fixed name, and the card-art fallback exists.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>

#include "content/tile_art_manager.h"
#include "foundation/asset_bundle.h"
#include "model/game_enums.h"

namespace quorvane {
namespace {

// Keys into the art manager's variants. The two with the upgrade_ prefix are overlays, which the
// colour comparison skips, leaving 11 terrains. A folder not listed here escapes both the size and
// the colour test.
constexpr std::array<const char*, 13> kArtFolders{"grass",       "stone_floor", "blocked", "hazard",
                                                  "water",       "river",       "bridge",  "coast",
                                                  "ocean",       "river_ocean", "bush",    "upgrade_wood_bridge",
                                                  "upgrade_bush"};

// Qt recognises the image format from the bytes. Bytes it cannot decode give a null image rather
// than an error, so callers can test isNull and name the key.
QImage load(const std::string& key) {
    const auto bytes = AssetBundle::instance().readBytes(key);
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

TEST(PackagedContentArt, EveryTileFolderHoldsDrawablePicturesAtTwiceTheCellSize) {
    TileArtManager manager;
    manager.initialize(AssetBundle::instance());
    for (const char* folder : kArtFolders) {
        // Stops the test with the folder's name before at() is reached with a key that is not
        // there.
        ASSERT_TRUE(manager.artVariants().contains(folder)) << folder;
        for (const std::string& key : manager.artVariants().at(folder)) {
            const QImage image = load(key);
            ASSERT_FALSE(image.isNull()) << key;
            // Twice a cell of 60 by 50, the size the colour test scales to.
            EXPECT_EQ(image.size(), QSize(120, 100)) << key;
        }
    }
    // Every terrain of the board finds a picture through its folder.
    for (TileType type : allEnumValues<TileType>())
        EXPECT_TRUE(manager.getBaseArtPath(type, Position{7, 7}).has_value()) << enumName(type);
}

TEST(PackagedContentArt, UpgradesAreOverlaysAndTheBushOverlayHasItsFixedName) {
    // Besides fixing the name, this guarantees that there is an upgrade picture; with an empty
    // listing the loop below would pass without checking anything.
    ASSERT_TRUE(AssetBundle::instance().contains("assets/tile_art/upgrade_bush/bush.png"));
    for (const std::string& key : AssetBundle::instance().list("assets/tile_art/upgrade_")) {
        const QImage image = load(key);
        ASSERT_FALSE(image.isNull()) << key;
        // An alpha channel alone proves little, since each pixel could still be opaque. The top
        // left corner must therefore be fully transparent as well.
        EXPECT_TRUE(image.hasAlphaChannel()) << key;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << key << ": the terrain below must show through";
    }
}

// Neighbouring terrains must be told apart at a glance: their average colours differ clearly.
TEST(PackagedContentArt, TerrainsDifferInColour) {
    TileArtManager manager;
    manager.initialize(AssetBundle::instance());
    std::vector<std::pair<std::string, std::array<double, 3>>> means;
    for (const char* folder : kArtFolders) {
        if (std::string(folder).starts_with("upgrade_"))
            continue;
        // Only the first picture stands for its folder. Scaled down, it has 60 * 50 = 3000 pixels
        // to add up.
        const QImage image = load(manager.artVariants().at(folder).front()).scaled(60, 50);
        std::array<double, 3> sum{};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                sum[0] += qRed(pixel), sum[1] += qGreen(pixel), sum[2] += qBlue(pixel);
            }
        // Turns the sums into averages from 0 to 255 per channel.
        for (double& channel : sum)
            channel /= image.width() * image.height();
        means.emplace_back(folder, sum);
    }
    // Starting j after i compares each pair once and no terrain with itself: 55 pairs for 11
    // terrains.
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j) {
            const auto& a = means[i].second;
            const auto& b = means[j].second;
            // Straight-line distance between two average colours. A difference of 7 in each
            // channel gives about 12.1 and passes; 6 in each gives about 10.4 and fails.
            const double distance = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            EXPECT_GT(distance, 12.0) << means[i].first << " and " << means[j].first << " look alike";
        }
}

TEST(PackagedContentArt, CardArtFallbackIsPackaged) {
    const QImage image = load("assets/placeholder.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.height(), image.width());  // card proportions
}

}  // namespace
}  // namespace quorvane

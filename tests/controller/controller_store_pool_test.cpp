// The screens hand the controller the card pool as the store gives it back after the card import.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "content/card_loader_service.h"
#include "content/database_fixture.h"
#include "controller_fixture.h"

namespace quorvane::testing {
namespace {

// Copies the packaged card files into the fixture's assets root, so that the loader imports the
// real cards into a store opened on the fixture's own databases folder.
class ControllerStorePoolTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(QUORVANE_SOURCE_ROOT) / "assets" / "cards",
                              assetsRoot_ / "assets" / "cards", std::filesystem::copy_options::recursive);
        // The reload follows the copy, so that the assets are read with the card files already in
        // place.
        reloadAssets();
        store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
    }
    void TearDown() override {
        // Released by hand because the member would otherwise be destroyed only after
        // `StoreFixture::TearDown` has run.
        store_.reset();
        StoreFixture::TearDown();
    }

    VirtualTime time;
    std::unique_ptr<DatabaseHelper> store_;
};

TEST_F(ControllerStorePoolTest, EveryModeInitialisesWithThePoolFromTheStore) {
    CardLoaderService loader(*store_);
    ASSERT_GT(loader.loadAllCards(), 0);
    const ControllerCardPool pool = loader.getAllCards();
    // A card lost or doubled on the way through the store changes the count and stops the test
    // before any mode is tried.
    ASSERT_EQ(pool.size(), packagedControllerPool().size());
    const GameModeConfig modes[] = {
        GameModeConfig::aiVsAi(true, nullptr, nullptr, 2.0),
        GameModeConfig::debugGameplay(nullptr, false),
        GameModeConfig::storyMode("The Road", nullptr),
        GameModeConfig::lanHost("Ann", "Bo"),
        GameModeConfig::lanClient("Bo", "Ann"),
        GameModeConfig::online("Ann", 2, "ws://127.0.0.1:1"),
        GameModeConfig::onlineBotTest(nullptr, 2, "ws://x"),
    };
    for (const GameModeConfig& mode : modes) {
        // A fresh harness for each mode, so nothing initialised for one mode carries over to the
        // next; only the clock and the pool are shared.
        ControllerHarness harness(time.clock(), mode);
        harness.initialize(pool);
        EXPECT_FALSE(harness->status().initError())
            << mode.modeName << ": " << harness->status().initError().value_or("");
        EXPECT_EQ(harness->status().statusMessage(), "Game ready!") << mode.modeName;
        EXPECT_TRUE(harness->match().arrangeState().player1.championCard) << mode.modeName;
    }
}

}  // namespace
}  // namespace quorvane::testing

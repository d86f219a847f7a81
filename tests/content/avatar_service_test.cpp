/*
 * Checks the loading of avatar items and configuration from a bundle and the keeping of the user's
 * loadout in the preference store. AvatarItemLoader reads the manifests; AvatarService holds the
 * result together with the saved loadout. The service, the bundle and the store are process-wide,
 * so the fixture swaps in its own, resets the service and puts the former ones back. Asynchronous
 * calls are run to their end with runTask.
 */
#include "content/avatar_service.h"

#include <gtest/gtest.h>

#include "build_paths.h"
#include "foundation/asset_bundle.h"
#include "foundation/preference_store.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

class AvatarServiceTest : public ::testing::Test {
protected:
    AvatarServiceTest() {
        previousStore_ = PreferenceStore::setInstance(store);
        useBundle("bundle");
        // An earlier test may have left the shared service filled. It is reset so that initialize
        // reads from the store and bundle installed above.
        AvatarService::resetForTesting();
    }
    ~AvatarServiceTest() override {
        // The service is emptied before its bundle and store are swapped away, so nothing loaded
        // here reaches the next test.
        AvatarService::resetForTesting();
        AssetBundle::setInstance(previousBundle_);
        PreferenceStore::setInstance(previousStore_);
    }
    void useBundle(const std::string& name) {
        auto bundle = std::make_shared<AssetBundle>(std::string(QUORVANE_TEST_DATA_DIR) + "/avatar/" + name);
        auto previous = AssetBundle::setInstance(bundle);
        // A test may call this again after the constructor did. Only the first replaced bundle is
        // remembered; otherwise the destructor would put back a bundle of this fixture instead of
        // the one from before it.
        if (!savedPreviousBundle_) {
            previousBundle_ = previous;
            savedPreviousBundle_ = true;
        }
    }
    // Keeps the registry's own order, so comparing the result checks the order of items as well as
    // their presence.
    static std::vector<std::string> ids(const AvatarItemRegistry& items) {
        std::vector<std::string> result;
        for (const auto& [id, item] : items)
            result.push_back(id);
        return result;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing::VirtualTime time;
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();

private:
    std::shared_ptr<PreferenceStore> previousStore_;
    std::shared_ptr<AssetBundle> previousBundle_;
    bool savedPreviousBundle_ = false;
};

TEST_F(AvatarServiceTest, LoadsEveryAvatarManifestSkippingWhatIsBroken) {
    const AvatarConfig config = testing::runTask(AvatarItemLoader::loadConfig());
    EXPECT_EQ(config.canvasWidth, 256);
    EXPECT_EQ(config.canvasHeight, 1024);
    // The configuration is passed in because it supplies the layer of each slot, which goes before
    // the manifest's own value.
    const AvatarItemRegistry items = testing::runTask(AvatarItemLoader::loadAllItems(config));

    // a: three items; b: replaces "shirt" in its place, then breaks at its third element; c is no list;
    // d breaks after its first item. Files outside the folder or without the suffix are not read.
    EXPECT_EQ(ids(items), (std::vector<std::string>{"hair_short", "shirt", "scarf", "hair_long", "cap"}));
    EXPECT_EQ(items.at("shirt").name, "Better Shirt");
    EXPECT_EQ(items.at("hair_short").defaultZOrder, 3);  // the slot's configured layer, not the manifest's 9
    EXPECT_EQ(items.at("shirt").defaultZOrder, 5);
    EXPECT_EQ(items.at("cap").defaultZOrder, 0);  // no configured layer for hats
    EXPECT_EQ(items.at("scarf").slot, AvatarSlot::accessory1);
}

TEST_F(AvatarServiceTest, WithoutAConfigurationTheDefaultOneIsUsed) {
    useBundle("no_config");
    AvatarService& service = AvatarService::instance();
    testing::runTask(service.initialize());
    EXPECT_EQ(service.config(), AvatarConfig{});
    ASSERT_EQ(service.items().size(), 1u);
    // The default configuration has no layer for any slot, so the item gets 0.
    EXPECT_EQ(service.items().at("boots").defaultZOrder, 0);
    EXPECT_TRUE(service.isInitialized());
}

TEST_F(AvatarServiceTest, InitialisesOnceWithTheSavedLoadout) {
    store->setString("avatar_loadout", R"({"body_type":"female","equipped":{"hair":"hair_long"}})");
    AvatarService& service = AvatarService::instance();
    testing::runTask(service.initialize());
    ASSERT_TRUE(service.currentLoadout().has_value());
    EXPECT_EQ(service.currentLoadout()->bodyType, AvatarBodyType::female);
    EXPECT_TRUE(service.hasActiveAvatar());
    EXPECT_EQ(service.getItemsForSlot(AvatarSlot::hair).size(), 2u);
    EXPECT_TRUE(service.getItemsForSlot(AvatarSlot::wings).empty());

    // Both sources are changed so that a second read would show: it would find one item instead of
    // five, and no loadout.
    store->remove("avatar_loadout");
    useBundle("no_config");
    testing::runTask(service.initialize());  // already initialised: nothing is read again
    EXPECT_EQ(service.items().size(), 5u);
    EXPECT_TRUE(service.currentLoadout().has_value());
}

TEST_F(AvatarServiceTest, AnUnreadableOrEmptySavedLoadoutIsNoActiveAvatar) {
    for (const char* saved : {"{not json", R"({"equipped":[]})", "{}"}) {
        // Without the reset the service would count as initialised after the first pass and never
        // read the next text.
        AvatarService::resetForTesting();
        store->setString("avatar_loadout", saved);
        AvatarService& service = AvatarService::instance();
        testing::runTask(service.initialize());
        // "{}" is a readable loadout with all defaults, so it becomes current, yet with nothing
        // equipped it is no active avatar. The other two texts leave no loadout at all.
        EXPECT_EQ(service.currentLoadout().has_value(), std::string(saved) == "{}") << saved;
        EXPECT_FALSE(service.hasActiveAvatar()) << saved;
    }
}

TEST_F(AvatarServiceTest, SavingMakesTheLoadoutCurrentAndStoresItsText) {
    AvatarService& service = AvatarService::instance();
    const AvatarLoadout loadout = AvatarLoadout{}.withEquipped(AvatarSlot::top, "shirt");
    // Saving needs no initialize beforehand.
    testing::runTask(service.saveLoadout(loadout));
    EXPECT_EQ(service.currentLoadout(), loadout);
    EXPECT_EQ(store->getString("avatar_loadout"), loadout.toJsonString());

    // The reset drops the copy in memory, so the loadout found afterwards must come from the
    // stored text.
    AvatarService::resetForTesting();
    testing::runTask(AvatarService::instance().initialize());
    EXPECT_EQ(AvatarService::instance().currentLoadout(), loadout);
}

TEST_F(AvatarServiceTest, PackagedContentLoadsWithBothBodiesAndEveryImage) {
    auto packaged = std::make_shared<AssetBundle>(QUORVANE_SOURCE_ROOT);
    // Set directly, past useBundle. The destructor still restores the right bundle, as the
    // constructor has already saved it.
    AssetBundle::setInstance(packaged);
    AvatarService& service = AvatarService::instance();
    testing::runTask(service.initialize());

    const AvatarConfig& config = service.config();
    ASSERT_EQ(config.bodyTypes.size(), 2u);
    // getBodyConfig would hand out the first body for a missing one, so the type of the result is
    // checked, not just its presence.
    EXPECT_EQ(config.getBodyConfig(AvatarBodyType::female)->bodyType, AvatarBodyType::female);
    // There must be as many layers as slots, since a slot without one would be drawn at 0.
    EXPECT_EQ(config.defaultSlotZOrder.size(), allEnumValues<AvatarSlot>().size());
    for (const AvatarBodyConfig& body : config.bodyTypes)
        EXPECT_TRUE(packaged->contains(body.assetPath));
    // In these slots the user must have a choice, so one item is not enough.
    for (AvatarSlot slot : {AvatarSlot::hair, AvatarSlot::top, AvatarSlot::bottom, AvatarSlot::shoes, AvatarSlot::eyes,
                            AvatarSlot::mouth, AvatarSlot::background})
        EXPECT_GE(service.getItemsForSlot(slot).size(), 2u) << enumName(slot);
    for (const auto& [id, item] : service.items())
        EXPECT_TRUE(packaged->contains(item.assetPath)) << id;
}

}  // namespace
}  // namespace quorvane

/*
 * Exercises three kinds of storage through real files or memory: typed preferences that must
 * survive reopening, a secret store whose calls run as tasks and can fail, and an asset tree read
 * by key. The file-based tests work in a temporary directory of their own, so they share no state.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "foundation/asset_bundle.h"
#include "foundation/preference_store.h"
#include "foundation/secure_store.h"
#include "foundation/settings_preference_store.h"
#include "support/virtual_time.h"

#include <fstream>

namespace quorvane {
namespace {

TEST(PreferenceStore, ValuesKeepTheirTypeAcrossReopening) {
    QTemporaryDir dir;
    auto file = std::filesystem::path(dir.path().toStdString()) / "prefs.ini";
    {
        // This scope ends the first store before the same file is opened again, so the values
        // checked below come from the file.
        SettingsPreferenceStore store(file);
        store.setInt("ui_hand_height", 140);
        store.setDouble("audio_music_volume", 0.6);
        store.setBool("audio_muted", true);
        // The text resembles a type tag with a number behind it and must still come back as a
        // plain string.
        store.setString("auth_username", "int:7 = not a number");
    }
    SettingsPreferenceStore reopened(file);
    EXPECT_EQ(reopened.getInt("ui_hand_height"), 140);
    EXPECT_EQ(reopened.getDouble("audio_music_volume"), 0.6);
    EXPECT_EQ(reopened.getBool("audio_muted"), true);
    EXPECT_EQ(reopened.getString("auth_username"), "int:7 = not a number");
    // Read as another type, or absent: no value.
    EXPECT_FALSE(reopened.getDouble("ui_hand_height").has_value());
    EXPECT_FALSE(reopened.getInt("missing").has_value());
    reopened.remove("audio_muted");
    EXPECT_FALSE(reopened.contains("audio_muted"));
}

TEST(SecureStore, MemoryStoreRoundTripAndUnavailableKeyring) {
    MemorySecureStore store;
    EXPECT_FALSE(testing::runTask(store.write("auth_token", "secret")).has_value());
    EXPECT_EQ(testing::runTask(store.read("auth_token")).value, "secret");
    // From here a read gives an error text and no value, and a write returns a filled optional;
    // the empty one returned above meant success.
    store.setUnavailable(true);
    auto failed = testing::runTask(store.read("auth_token"));
    EXPECT_FALSE(failed.value.has_value());
    EXPECT_FALSE(failed.error.empty());
    EXPECT_TRUE(testing::runTask(store.write("auth_token", "x")).has_value());
}

TEST(AssetBundle, ListsReadsAndReportsMissingAssets) {
    QTemporaryDir dir;
    std::filesystem::path root = dir.path().toStdString();
    std::filesystem::create_directories(root / "assets" / "cards" / "tokens");
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // the bundle reads them.
    std::ofstream(root / "assets" / "cards" / "tokens" / "wall.json") << R"({"id":"wall"})";
    std::ofstream(root / "assets" / "cards" / ".card_version") << "3";
    std::ofstream(root / "assets" / "readme.txt") << "x";

    AssetBundle bundle(root);
    EXPECT_EQ(bundle.list("assets/cards/"),
              (std::vector<std::string>{"assets/cards/.card_version", "assets/cards/tokens/wall.json"}));
    EXPECT_EQ(bundle.readText("assets/cards/.card_version"), "3");
    EXPECT_EQ(bundle.readBytes("assets/readme.txt").size(), 1u);
    try {
        bundle.readText("assets/cards/missing.json");
        // Reached just when readText returns instead of throwing.
        FAIL() << "no error";
    } catch (const AssetMissingError& error) {
        EXPECT_EQ(error.key(), "assets/cards/missing.json");
    }
}

}  // namespace
}  // namespace quorvane

/*
 * Checks how the shared VfxDatabase builds its catalogue from JSON asset files and built-in
 * effects, and how lookups fall back. The fixture makes a temporary asset folder and captures the
 * log; a test writes the files it wants, then calls the fixture's initialize(), which puts a
 * bundle over that folder and loads the catalogue. Files have to be written before that call,
 * because loading happens once. The log hook, the bundle and the catalogue belong to the whole
 * process, so TearDown puts back the first two and empties the third.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "presentation/vfx_database.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A catalogue over a temporary asset folder, with the log captured.
class VfxDatabaseTest : public ::testing::Test {
protected:
    // Prepares the folder and the log hook but not the bundle, so that a test can write its files
    // first. The catalogue is emptied here because an earlier test in the same process may have
    // filled it.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        root_ = folder_.path().toStdString();
        fs::create_directories(root_ / "assets");
        VfxDatabase::resetForTesting();
        previousHook_ = Log::setCaptureHook([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        // The capturing hook points at this fixture, so it has to be replaced before the fixture
        // is destroyed.
        Log::setCaptureHook(previousHook_);
        AssetBundle::setInstance(previousBundle_);
        VfxDatabase::resetForTesting();
    }

    // Makes the missing parent folders first. The stream is a temporary, so it is closed at the
    // end of its statement and the text is on disk before the catalogue reads it.
    void write(const std::string& key, const std::string& text) {
        fs::path file = root_ / key;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Call it once in a test, after the files are written. The bundle it replaces is saved for
    // TearDown to put back; a second call would save the test's own bundle over it.
    VfxDatabase& initialize() {
        previousBundle_ = AssetBundle::setInstance(std::make_shared<AssetBundle>(root_));
        VfxDatabase& database = VfxDatabase::instance();
        database.initialize();
        return database;
    }

    // Counts by prefix because failure lines go on with a reason after the path. rfind with a
    // start of 0 can match just at the beginning of the line.
    int countLines(std::string_view prefix) const {
        int count = 0;
        for (const std::string& line : lines_)
            if (line.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

    QTemporaryDir folder_;
    fs::path root_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> previousHook_;
    std::shared_ptr<AssetBundle> previousBundle_;
};

TEST_F(VfxDatabaseTest, WithoutAnyFileEveryBuiltInEffectIsRegistered) {
    VfxDatabase& database = initialize();
    EXPECT_TRUE(database.isInitialized());
    // One line for each missing file: five of effects and three of sounds. Missing files do not
    // stop the loading, and the 50 built-in effects are registered regardless.
    EXPECT_EQ(countLines("[VfxDatabase] Could not load VFX file assets/vfx/effects/"), 5);
    EXPECT_EQ(countLines("[VfxDatabase] Could not load SFX file assets/vfx/sounds/"), 3);
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.front(), "[VfxDatabase] Initializing VFX database...");
    EXPECT_EQ(lines_.back(), "[VfxDatabase] VFX database initialized: 50 VFX, 0 SFX");
    EXPECT_EQ(database.allVfx().size(), 50u);
    EXPECT_EQ(database.allVfx().front()->id, "default_damage");
    EXPECT_EQ(database.allVfx().back()->id, "ability_aoe_heal");
    EXPECT_FALSE(database.getSfx("dark_cast"));

    // With the log emptied, silence shows that a second initialize() returns without loading
    // again.
    lines_.clear();
    database.initialize();
    EXPECT_TRUE(lines_.empty());
}

TEST_F(VfxDatabaseTest, BuiltInsReplaceAssetsExceptTheThreeFallbacks) {
    // attack_slash and dark_bolt are built-ins that overwrite the asset version. default_damage is
    // a fallback, registered where the assets left its id free. death_fade is no built-in id, so
    // the total is 50 + 1 = 51.
    write("assets/vfx/effects/misc.json", R"({"effects": [
        {"id": "attack_slash", "name": "Asset Slash"},
        {"id": "default_damage", "name": "Asset Damage"},
        {"id": "dark_bolt", "name": "Asset Bolt"},
        {"id": "death_fade", "name": "Fade"}]})");
    VfxDatabase& database = initialize();
    EXPECT_EQ(database.getVfx("attack_slash")->name, "Slash Attack");
    EXPECT_EQ(database.getVfx("dark_bolt")->name, "Dark Bolt");
    EXPECT_EQ(database.getVfx("default_damage")->name, "Asset Damage");
    EXPECT_EQ(database.getVfx("death_fade")->name, "Fade");
    EXPECT_EQ(lines_.back(), "[VfxDatabase] VFX database initialized: 51 VFX, 0 SFX");
    // Replacing keeps the place where the id was first stored.
    EXPECT_EQ(database.allVfx().front()->id, "attack_slash");
}

TEST_F(VfxDatabaseTest, ALaterDefinitionOfAnIdReplacesTheEarlierOne) {
    // spark is defined twice within one file and ember in two, where attacks.json is read after
    // projectiles.json. The entry without an id is stored as "unknown", so the total is 50 + 3 =
    // 53.
    write("assets/vfx/effects/projectiles.json",
          R"({"effects": [{"id": "spark", "name": "First"}, {"id": "ember"}, {"id": "spark", "name": "Second"}]})");
    write("assets/vfx/effects/attacks.json", R"({"effects": [{"id": "ember", "name": "Later file"}, {"name": "x"}]})");
    write("assets/vfx/sounds/spells.json", R"({"sounds": [{"id": "zap", "volume": 0.2}]})");
    write("assets/vfx/sounds/ui.json", R"({"sounds": [{"id": "zap", "volume": 0.9}]})");
    VfxDatabase& database = initialize();
    EXPECT_EQ(database.getVfx("spark")->name, "Second");
    EXPECT_EQ(database.getVfx("ember")->name, "Later file");
    EXPECT_TRUE(database.getVfx("unknown"));
    EXPECT_DOUBLE_EQ(database.getSfx("zap")->volume, 0.9);
    EXPECT_EQ(countLines("[VfxDatabase] Loaded VFX: spark"), 2);
    EXPECT_EQ(countLines("[VfxDatabase] Loaded SFX: zap"), 2);
    EXPECT_EQ(lines_.back(), "[VfxDatabase] VFX database initialized: 53 VFX, 1 SFX");
    EXPECT_EQ(database.allVfx()[0]->id, "spark");
}

TEST_F(VfxDatabaseTest, ABadEntryCostsOnlyTheRestOfItsFile) {
    // The colour text of the third entry cannot be read, which ends this file: one and two stay
    // registered, four is not reached.
    write("assets/vfx/effects/projectiles.json", R"({"effects": [
        {"id": "one"}, {"id": "two"},
        {"id": "three", "layers": [{"colors": ["#nothex"]}]},
        {"id": "four"}]})");
    // Neither a top-level list nor an object under effects is an error: both files load nothing
    // and log nothing.
    write("assets/vfx/effects/impacts.json", R"([{"id": "listed"}])");
    write("assets/vfx/effects/auras.json", R"({"effects": {"id": "keyed"}})");
    write("assets/vfx/effects/misc.json", R"({"effects": [{"id": "five"}, 3]})");
    write("assets/vfx/effects/attacks.json", R"({"effects": [{"id": "six"}]})");
    // Broken JSON fails before any entry is read, so thud is lost although its own text is
    // complete.
    write("assets/vfx/sounds/combat.json", R"({"sounds": [{"id": "thud"}, )");
    VfxDatabase& database = initialize();

    EXPECT_TRUE(database.getVfx("one"));
    EXPECT_TRUE(database.getVfx("two"));
    EXPECT_FALSE(database.getVfx("three"));
    EXPECT_FALSE(database.getVfx("four"));
    EXPECT_FALSE(database.getVfx("listed"));
    EXPECT_FALSE(database.getVfx("keyed"));
    EXPECT_TRUE(database.getVfx("five"));
    EXPECT_TRUE(database.getVfx("six"));
    EXPECT_FALSE(database.getSfx("thud"));
    EXPECT_EQ(countLines("[VfxDatabase] Could not load VFX file assets/vfx/effects/projectiles.json: "), 1);
    EXPECT_EQ(countLines("[VfxDatabase] Could not load VFX file assets/vfx/effects/misc.json: "), 1);
    EXPECT_EQ(countLines("[VfxDatabase] Could not load VFX file assets/vfx/effects/impacts.json"), 0);
    EXPECT_EQ(countLines("[VfxDatabase] Could not load VFX file assets/vfx/effects/auras.json"), 0);
    EXPECT_EQ(countLines("[VfxDatabase] Could not load SFX file assets/vfx/sounds/combat.json: "), 1);
    // All five effect files are written in this test, so no line comes from a missing one; the two
    // are projectiles.json and misc.json.
    EXPECT_EQ(countLines("[VfxDatabase] Could not load VFX file "), 2);
    EXPECT_EQ(lines_.back(), "[VfxDatabase] VFX database initialized: 54 VFX, 0 SFX");
}

TEST_F(VfxDatabaseTest, RoleLookupsFallBackToTheirBuiltIns) {
    // An unknown or empty colour gives the neutral effect, and an unknown heal size the small one.
    // getVfx has no such fallback and finds nothing for an unknown id.
    VfxDatabase& database = initialize();
    EXPECT_EQ(database.getSummonEffect("white")->id, "summon_white");
    EXPECT_EQ(database.getSummonEffect("black")->id, "summon_black");
    EXPECT_EQ(database.getSummonEffect("crimson")->id, "summon_neutral");
    EXPECT_EQ(database.getSummonEffect("")->id, "summon_neutral");
    EXPECT_EQ(database.getAbilityCastEffect("black")->id, "ability_cast_black");
    EXPECT_EQ(database.getAbilityCastEffect("")->id, "ability_cast_neutral");
    EXPECT_EQ(database.getAbilityCastEffect("grey")->id, "ability_cast_neutral");
    EXPECT_EQ(database.getHealEffect("large")->id, "ability_heal_large");
    EXPECT_EQ(database.getHealEffect("beam")->id, "ability_heal_beam");
    EXPECT_EQ(database.getHealEffect("huge")->id, "ability_heal_small");
    EXPECT_EQ(database.getDamageEffect()->id, "ability_damage_small");
    EXPECT_FALSE(database.getVfx("no_such_effect"));
}

// Has its own suite name because GoogleTest does not allow TEST and TEST_F in one suite.
// instance() alone loads nothing, so even the built-ins behind the role lookups are absent and the
// results are empty.
TEST(VfxDatabaseLookups, AnEmptyCatalogueFindsNothingByRole) {
    VfxDatabase::resetForTesting();
    VfxDatabase& database = VfxDatabase::instance();
    EXPECT_FALSE(database.isInitialized());
    EXPECT_FALSE(database.getSummonEffect("white"));
    EXPECT_FALSE(database.getHealEffect("large"));
    EXPECT_FALSE(database.getDamageEffect());
}

// The length, travel and area flags of every built-in effect, as the board relies on them.
TEST_F(VfxDatabaseTest, BuiltInEffectsHaveTheirLengthsAndKinds) {
    struct Row {
        const char* id;
        double lasts;
        bool fromSource;
        bool area;
    };
    // Rows stand in the order of registration, which the end of the test compares. The length is
    // the one worked out from the layers, in seconds.
    const Row rows[] = {
        {"default_damage", 0.3, false, false},
        {"default_heal", 0.5, false, false},
        {"default_projectile", 0.4, true, false},
        {"dark_bolt", 1.0, true, false},
        {"holy_light", 1.1, true, false},
        {"shadow_nova", 2.3, false, true},
        {"attack_slash", 0.25, false, false},
        {"attack_stab", 0.2, false, false},
        {"attack_crush", 0.3, false, false},
        {"attack_fire", 0.4, false, false},
        {"attack_ice", 0.35, false, false},
        {"attack_arrow", 0.45, true, false},
        {"attack_ranged_arrow", 0.55, true, false},
        {"attack_magic_bolt", 0.7, true, false},
        {"attack_melee_strike", 0.3, true, false},
        {"summon_white", 0.8, false, false},
        {"summon_black", 0.8, false, false},
        {"summon_neutral", 0.6, false, false},
        {"socket_trigger_white", 0.65, false, false},
        {"socket_trigger_black", 0.65, false, false},
        {"socket_trigger_neutral", 0.7, false, false},
        {"socket_trigger", 0.3, false, false},
        {"lumenar_severance", 0.6, false, false},
        {"planar_swap", 0.5, false, false},
        {"socket_destroy", 0.5, false, false},
        {"execute_gleam", 0.3, false, false},
        {"target_indicator", 0.5, false, false},
        {"attack_windup", 0.4, false, false},
        {"damage_received", 0.25, false, false},
        {"movement_step", 0.3, false, false},
        {"movement_trail", 0.4, false, false},
        {"movement_destination", 0.6, false, false},
        {"ability_cast_white", 0.5, false, false},
        {"ability_cast_black", 0.5, false, false},
        {"ability_cast_neutral", 0.5, false, false},
        {"ability_heal_small", 0.5, false, false},
        {"ability_heal_large", 0.7, false, false},
        {"ability_heal_beam", 0.8, true, false},
        {"ability_heal_projectile", 0.9, true, false},
        {"ability_buff", 0.7, false, false},
        {"ability_debuff", 0.7, false, false},
        {"freeze_projectile", 1.6, true, false},
        {"freeze_apply", 1.1, false, false},
        {"ability_damage_small", 0.4, false, false},
        {"ability_damage_large", 0.6, false, false},
        {"ability_damage_beam", 0.65, true, false},
        {"ability_damage_projectile", 0.75, true, false},
        {"ability_drain", 0.9, true, false},
        {"ability_aoe_damage", 0.6, false, true},
        {"ability_aoe_heal", 0.8, false, true},
    };
    VfxDatabase& database = initialize();
    std::vector<std::string> order;
    for (const Row& row : rows) {
        VfxDefinitionPtr definition = database.getVfx(row.id);
        ASSERT_TRUE(definition) << row.id;
        order.push_back(row.id);
        // Sums of delays and durations are often inexact in binary, hence the tolerance.
        EXPECT_NEAR(definition->calculatedDuration(), row.lasts, 1e-9) << row.id;
        EXPECT_EQ(definition->requiresSource, row.fromSource) << row.id;
        EXPECT_EQ(definition->isAreaEffect, row.area) << row.id;
        EXPECT_TRUE(definition->requiresTarget) << row.id;
        // The stored total keeps its default of 1.0 throughout, so the differing lengths in the
        // table come from the layers.
        EXPECT_DOUBLE_EQ(definition->totalDuration, 1.0) << row.id;
        // Every built-in survives being written out and read back.
        EXPECT_EQ(VfxDefinition::fromJson(definition->toJson()), *definition) << row.id;
    }
    std::vector<std::string> registered;
    for (const VfxDefinitionPtr& definition : database.allVfx())
        registered.push_back(definition->id);
    // Equal lists also mean that no built-in is missing from the table: a new one needs a row, at
    // the place where it is registered.
    EXPECT_EQ(registered, order);
}

TEST_F(VfxDatabaseTest, BuiltInScreenEffectsAndFadingStops) {
    VfxDatabase& database = initialize();

    // The reference points into a definition that the catalogue has to keep alive, since the
    // returned pointer is gone after this line. at() throws if the layer is absent.
    const VfxLayer& hit = database.getVfx("damage_received")->layers.at(0);
    ASSERT_TRUE(hit.screen);
    EXPECT_FALSE(hit.screen->flash);
    EXPECT_TRUE(hit.screen->shake);
    EXPECT_DOUBLE_EQ(hit.screen->shakeIntensity, 3);
    EXPECT_DOUBLE_EQ(hit.screen->shakeDuration, 0.12);
    EXPECT_DOUBLE_EQ(hit.screen->shakeFrequency, 30);

    const VfxLayer& ring = database.getVfx("ability_aoe_damage")->layers.at(1);
    EXPECT_DOUBLE_EQ(ring.delay, 0.2);
    ASSERT_TRUE(ring.screen);
    EXPECT_EQ(ring.screen->flashColor, 0xFFFF4444u);
    EXPECT_DOUBLE_EQ(ring.screen->flashIntensity, 0.3);
    EXPECT_DOUBLE_EQ(ring.screen->flashDuration, 0.1);
    EXPECT_TRUE(ring.screen->shake);
    EXPECT_DOUBLE_EQ(ring.screen->shakeIntensity, 6);
    EXPECT_DOUBLE_EQ(ring.screen->shakeDuration, 0.25);
    EXPECT_FALSE(ring.screen->vignette);

    for (const char* id : {"movement_step", "movement_trail"}) {
        const VfxLayer& layer = database.getVfx(id)->layers.at(0);
        // The last stop is transparent black. A gradient made from one stop would end in that
        // stop's own colour with zero alpha instead.
        EXPECT_EQ(layer.gradientColors().back(), 0x00000000u) << id;
    }
    const VfxLayer& cast = database.getVfx("dark_bolt")->layers.at(0);
    EXPECT_EQ(cast.colors, (std::vector<VfxColor>{{0xFF4B0082, 0.0}, {0xFF8B008B, 0.5}, {0xFF000000, 1.0}}));
    EXPECT_EQ(database.getVfx("dark_bolt")->layers.at(1).motion, VfxMotion::linear);
    // The end colour is the green of the start with its alpha byte cleared, 0xFF44FF44 to
    // 0x0044FF44, so the hue stays the same while it fades.
    EXPECT_EQ(database.getVfx("default_heal")->layers.at(0).gradientColors(),
              (std::vector<Argb>{0xFF44FF44, 0x0044FF44}));
}

}  // namespace
}  // namespace quorvane

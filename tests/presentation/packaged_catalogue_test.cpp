/*
 * Loads the effect and sound catalogue that ships with the program and checks that it is complete.
 * The fixture clears the installed asset bundle, resets the database and hooks the log before
 * initializing, so each test starts from a fresh load whose log lines are at hand. The tests then
 * search those lines for complaints, look up fixed lists of ids, follow the sound ids named by
 * effect layers, and read the header of the sound files. Bundle, database and log hook are
 * process-wide, so what SetUp replaces has to be put back in TearDown.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "presentation/vfx_database.h"

namespace quorvane {
namespace {

// The catalogue as the client loads it: the packaged effect and sound files through the program's
// asset bundle.
class PackagedCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bundle and the database are both reset before initialize(), so that nothing an
        // earlier test installed or loaded is still there when the catalogue is read.
        previousBundle_ = AssetBundle::setInstance(nullptr);
        VfxDatabase::resetForTesting();
        // Installed ahead of initialize(), because the lines printed during loading are the ones
        // EveryFileLoads inspects.
        previousHook_ = Log::setCaptureHook([this](const std::string& line) { lines_.push_back(line); });
        VfxDatabase::instance().initialize();
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before lines_ is destroyed; a later
        // log line would otherwise be written into a dead vector.
        Log::setCaptureHook(previousHook_);
        AssetBundle::setInstance(previousBundle_);
        VfxDatabase::resetForTesting();
    }

    const VfxDatabase& database() const { return VfxDatabase::instance(); }

    std::vector<std::string> lines_;
    std::function<void(const std::string&)> previousHook_;
    std::shared_ptr<AssetBundle> previousBundle_;
};

// Problems during loading show up as log text, so the test searches each line for the two markers,
// wherever in the line they stand, and prints the line that matched.
TEST_F(PackagedCatalogueTest, EveryFileLoads) {
    for (const std::string& line : lines_) {
        EXPECT_EQ(line.find("Could not load"), std::string::npos) << line;
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
}

TEST_F(PackagedCatalogueTest, EveryEffectPlayedByFixedNameResolves) {
    const char* ids[] = {
        // Played by name with no built-in definition.
        "summon_default",
        "death_fade",
        "level_up_white",
        "level_up_black",
        "level_up_neutral",
        "heal_burst",
        "explosion_fire",
        "explosion_shadow",
        "meteor_impact",
        "burst_plague_storm",
        "fire_nova_impact",
        "lightning_burst",
        "holy_barrier",
        "divine_intervention",
        "dispel_dark",
        "cleanse_light",
        "buff_apply",
        "debuff_apply",
        "shield_apply",
        "buff_light",
        "buff_dark",
        "equipment_equip",
        "summon_structure",
        "summon_portal_black",
        "unit_death",
        "blood_sacrifice",
        "card_draw_gold",
        "flow_gain_sparkle",
        "attack_generic",
        "heal_pulse",
        "sacrifice_unit",
        "curse_apply",
        "poison_tick",
        "buff_stealth",
        // Built in, played by name.
        "default_damage",
        "damage_received",
        "attack_slash",
        "summon_white",
        "summon_black",
        "summon_neutral",
        "socket_trigger_white",
        "socket_trigger_black",
        "socket_trigger_neutral",
        "ability_heal_large",
        "ability_damage_large",
        "ability_debuff",
    };
    // EXPECT rather than ASSERT lets the loop go on, so a single run names every missing id.
    for (const char* id : ids)
        EXPECT_TRUE(database().getVfx(id)) << id;
}

TEST_F(PackagedCatalogueTest, EverySoundNamedByEffectsSpotsAndScriptsResolves) {
    std::vector<std::string> ids = {
        // Sound spots.
        "ui_confirm",
        "card_play",
        "turn_start_player",
        "turn_start_opponent",
        "phase_draw",
        "phase_main",
        "phase_battle",
        "phase_end",
        "game_victory",
        "game_defeat",
        "unit_summon_white",
        "unit_summon_neutral",
        // A scripted sound beat without an id.
        "default",
    };
    // A layer's sound id may be absent or present but empty, and both are skipped. An id shared by
    // several layers is added again, which merely repeats the lookup.
    for (const VfxDefinitionPtr& effect : database().allVfx())
        for (const VfxLayer& layer : effect->layers)
            if (layer.sfxId && !layer.sfxId->empty())
                ids.push_back(*layer.sfxId);
    for (const std::string& id : ids)
        EXPECT_TRUE(database().getSfx(id)) << id;
}

// Every sound points at a packaged mono 16-bit PCM WAV file at 22050 Hz.
TEST_F(PackagedCatalogueTest, EverySoundPointsAtAPlayableWaveFile) {
    const AssetBundle& bundle = AssetBundle::instance();
    std::vector<std::string> soundIds;
    // These ids are checked whether or not an effect layer names them; the ids from the layers are
    // added below.
    for (const char* id : {"dark_cast", "ice_whoosh", "slash_swing", "coin", "default", "phase_end", "game_defeat"})
        soundIds.push_back(id);
    for (const VfxDefinitionPtr& effect : database().allVfx())
        for (const VfxLayer& layer : effect->layers)
            if (layer.sfxId && !layer.sfxId->empty())
                soundIds.push_back(*layer.sfxId);

    // Combines two bytes, low byte first, as WAV files store numbers: 0x22 followed by 0x56 gives
    // 0x5622, which is 22050. Neither index is checked, so the caller must make sure the bytes
    // exist.
    auto readU16 = [](const std::vector<std::byte>& bytes, std::size_t at) {
        return static_cast<unsigned>(bytes[at]) | static_cast<unsigned>(bytes[at + 1]) << 8;
    };
    auto readU32 = [&](const std::vector<std::byte>& bytes, std::size_t at) {
        return readU16(bytes, at) | readU16(bytes, at + 2) << 16;
    };
    for (const std::string& id : soundIds) {
        SfxDefinitionPtr sound = database().getSfx(id);
        // ASSERT is needed here, since the next line dereferences the definition.
        ASSERT_TRUE(sound) << id;
        ASSERT_TRUE(bundle.contains(sound->assetPath)) << id << ": " << sound->assetPath;
        std::vector<std::byte> bytes = bundle.readBytes(sound->assetPath);
        // The fixed offsets below reach up to byte 35, so a short file has to end the test before
        // they are read. The limit also demands at least one byte after a plain 44-byte header.
        ASSERT_GT(bytes.size(), 44u) << sound->assetPath;
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0) << sound->assetPath;
        // Eight bytes from offset 8 cover both the form name and the name of the first chunk. With
        // the format chunk in first place, its fields sit at the offsets read below.
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0) << sound->assetPath;
        EXPECT_EQ(readU16(bytes, 20), 1u) << sound->assetPath;      // PCM
        EXPECT_EQ(readU16(bytes, 22), 1u) << sound->assetPath;      // mono
        EXPECT_EQ(readU32(bytes, 24), 22050u) << sound->assetPath;  // sample rate
        EXPECT_EQ(readU16(bytes, 34), 16u) << sound->assetPath;     // bits per sample
    }
}

}  // namespace
}  // namespace quorvane

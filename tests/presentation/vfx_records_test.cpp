/*
 * Covers the JSON form of the effect and sound records: reading with defaults, refusing wrong
 * kinds, key order on writing, and full round trips. Reading is lenient in some places and strict
 * in others. Entries of a foreign kind in the layer and colour lists are skipped and unknown
 * enumeration names fall back, while a wrong kind in a plain field throws JsonFormatError with the
 * path to the key. Tests of reading parse a literal and compare fields; those of writing start
 * from records filled in code.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "presentation/sfx_definition.h"
#include "presentation/vfx_definition.h"

namespace quorvane {
namespace {

// Relies on items() walking an object in the order its keys were added; the order checks below
// would fail with a Json type that sorts its keys.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(VfxDefinitionJson, AnObjectWithOnlyAnIdTakesEveryDefault) {
    VfxDefinition definition = VfxDefinition::fromJson(Json::parse(R"({"id": "spark"})"));
    EXPECT_EQ(definition.id, "spark");
    EXPECT_EQ(definition.name, "Unknown Effect");
    EXPECT_FALSE(definition.description);
    EXPECT_TRUE(definition.tags.empty());
    EXPECT_TRUE(definition.layers.empty());
    EXPECT_FALSE(definition.requiresSource);
    EXPECT_TRUE(definition.requiresTarget);
    EXPECT_FALSE(definition.isAreaEffect);
    EXPECT_DOUBLE_EQ(definition.calculatedDuration(), 1.0);
    EXPECT_EQ(VfxDefinition::fromJson(Json::object()).id, "unknown");
}

TEST(VfxDefinitionJson, LayersDecideTheDurationWhateverTheTotalSays) {
    // The two entries that are not objects are dropped. The others end at 0.2 + 0.4 = 0.6 and 0.6
    // + 0.4 = 1.0, and the later end wins over the stated total of 3.0. A looping layer counts for
    // one pass.
    VfxDefinition definition = VfxDefinition::fromJson(Json::parse(R"({
        "total_duration": 3.0,
        "layers": [{"delay": 0.2, "duration": 0.4}, "not a layer", 7, {"delay": 0.6, "duration": 0.4, "loop": true}]})"));
    ASSERT_EQ(definition.layers.size(), 2u);
    EXPECT_DOUBLE_EQ(definition.calculatedDuration(), 1.0);

    // With the latest layer end at 0 there is no length to take from the layers, so total_duration
    // is used.
    VfxDefinition zeroLength =
        VfxDefinition::fromJson(Json::parse(R"({"total_duration": 2.5, "layers": [{"delay": 0, "duration": 0}]})"));
    EXPECT_DOUBLE_EQ(zeroLength.calculatedDuration(), 2.5);
    EXPECT_TRUE(VfxDefinition::fromJson(Json::parse(R"({"layers": 5})")).layers.empty());
}

TEST(VfxLayerJson, EnumerationsMatchExactNamesAndFallBackOtherwise) {
    struct Case {
        const char* json;
        VfxCategory category;
        VfxEasing easing;
    };
    // Case and underscores matter, so Beam and ease_in_out are unknown names. Unknown names, wrong
    // kinds and missing keys lead to the same defaults, impact and easeOut.
    const Case cases[] = {
        {R"({"category": "beam", "easing": "easeInOut"})", VfxCategory::beam, VfxEasing::easeInOut},
        {R"({"category": "Beam", "easing": "ease_in_out"})", VfxCategory::impact, VfxEasing::easeOut},
        {R"({"category": 5, "easing": null})", VfxCategory::impact, VfxEasing::easeOut},
        {R"({})", VfxCategory::impact, VfxEasing::easeOut},
    };
    for (const Case& c : cases) {
        VfxLayer layer = VfxLayer::fromJson(Json::parse(c.json));
        EXPECT_EQ(layer.category, c.category) << c.json;
        EXPECT_EQ(layer.easing, c.easing) << c.json;
    }
    VfxLayer defaults = VfxLayer::fromJson(Json::object());
    EXPECT_EQ(defaults.style, VfxStyle::custom);
    EXPECT_EQ(defaults.blend, VfxBlend::additive);
    EXPECT_EQ(defaults.motion, VfxMotion::none);
    EXPECT_EQ(VfxLayer::fromJson(Json::parse(R"({"style": "void_energy"})")).style, VfxStyle::void_energy);
}

TEST(VfxColorText, ReadsTheAcceptedForms) {
    struct Case {
        const char* text;
        Argb color;
    };
    // The value is alpha, red, green, blue. Six digits get an alpha of FF; eight are taken as they
    // stand. Three digits are read as a plain number, so #FFF becomes 0x00000FFF with alpha 0. The
    // hash is dropped wherever it stands: 44#4B0082 reads as 444B0082.
    const Case cases[] = {
        {"#FF0000", 0xFFFF0000},  {"FF0000", 0xFFFF0000}, {"FFFF0000", 0xFFFF0000},  {"#ffff0000", 0xFFFF0000},
        {"80FF0000", 0x80FF0000}, {"#FFF", 0x00000FFF},   {"#00000000", 0x00000000}, {"44#4B0082", 0x444B0082},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VfxColor::parseHexColor(c.text), c.color) << c.text;
}

TEST(VfxColorText, RefusesTextThatIsNoColour) {
    // Nothing is left of # once the hash is gone, ten digits exceed 32 bits, and neither an x nor
    // a space is a hex digit.
    for (const char* text : {"", "#", "red", "#GG0000", "FF 000", "#FFFFFFFFFF", "0x00FF00"})
        EXPECT_THROW(VfxColor::parseHexColor(text), JsonFormatError) << text;
}

TEST(VfxColorStops, BareTextsAndObjectsAreStopsOtherEntriesAreSkipped) {
    // The entries 5 and null are skipped. 4294901760 is 0xFFFF0000 written as a number. A colour
    // that is neither text nor number becomes white, and the stop keeps its position.
    VfxLayer layer = VfxLayer::fromJson(
        Json::parse(R"({"colors": ["#00FF00", 5, {"color": 4294901760}, {"color": true, "position": 0.5}, null]})"));
    ASSERT_EQ(layer.colors.size(), 3u);
    EXPECT_EQ(layer.colors[0], (VfxColor{0xFF00FF00, 0.0}));
    EXPECT_EQ(layer.colors[1], (VfxColor{0xFFFF0000, 0.0}));
    EXPECT_EQ(layer.colors[2], (VfxColor{kWhite, 0.5}));
    EXPECT_TRUE(VfxLayer::fromJson(Json::parse(R"({"colors": "#FF0000"})")).colors.empty());
}

TEST(VfxColorStops, GradientAlwaysHasTwoColours) {
    VfxLayer layer;
    EXPECT_EQ(layer.gradientColors(), (std::vector<Argb>{0xFFFFFFFF, 0x00FFFFFF}));
    EXPECT_EQ(layer.primaryColor(), kWhite);
    layer.colors = {VfxColor{0xFF4B0082, 0.0}};
    // A single stop gets a partner by clearing its alpha byte: 0xFF4B0082 gives 0x004B0082.
    EXPECT_EQ(layer.gradientColors(), (std::vector<Argb>{0xFF4B0082, 0x004B0082}));
    layer.colors.push_back(VfxColor{0x00000000, 1.0});
    layer.colors.push_back(VfxColor{0xFF123456, 0.2});
    // Colours come in stored order, not sorted by position: the stop at 1.0 stays before the one
    // at 0.2.
    EXPECT_EQ(layer.gradientColors(), (std::vector<Argb>{0xFF4B0082, 0x00000000, 0xFF123456}));
    EXPECT_EQ(layer.primaryColor(), 0xFF4B0082u);
}

TEST(VfxLayerJson, EmptyNestedObjectsTakeTheirDefaults) {
    VfxLayer layer = VfxLayer::fromJson(Json::parse(R"({"particles": {}, "screen": {"flash": true}})"));
    // An empty object creates a config full of defaults, whereas null, as in the last check,
    // leaves the field empty.
    ASSERT_TRUE(layer.particles);
    EXPECT_EQ(*layer.particles, VfxParticleConfig{});
    EXPECT_EQ(layer.particles->count, 10);
    EXPECT_DOUBLE_EQ(layer.particles->emitSpread, 360.0);
    EXPECT_EQ(layer.particles->emitShape, VfxShape::point);
    ASSERT_TRUE(layer.screen);
    EXPECT_TRUE(layer.screen->flash);
    EXPECT_FALSE(layer.screen->flashColor);
    EXPECT_DOUBLE_EQ(layer.screen->flashIntensity, 0.3);
    EXPECT_DOUBLE_EQ(layer.screen->flashDuration, 0.1);
    EXPECT_FALSE(layer.screen->shake);
    EXPECT_FALSE(VfxLayer::fromJson(Json::parse(R"({"particles": null})")).particles);
}

// A value of the wrong kind fails the whole definition, naming where it was.
TEST(VfxDefinitionJson, WrongKindsFailWithTheirKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Keys are paths with indexes from 0. Integer fields refuse 2.0 as well as 2.5. flash_color
    // has to be text: the same number that a colour stop accepts is refused here.
    const Case cases[] = {
        {R"({"name": 5})", "name"},
        {R"({"tags": "spell"})", "tags"},
        {R"({"tags": ["spell", 3]})", "tags[1]"},
        {R"({"requires_source": 1})", "requires_source"},
        {R"({"total_duration": "1"})", "total_duration"},
        {R"({"layers": [{}, {"loop_count": 2.5}]})", "layers[1].loop_count"},
        {R"({"layers": [{"delay": "0"}]})", "layers[0].delay"},
        {R"({"layers": [{"particles": 3}]})", "layers[0].particles"},
        {R"({"layers": [{"particles": {"count": 2.0}}]})", "layers[0].particles.count"},
        {R"({"layers": [{"screen": []}]})", "layers[0].screen"},
        {R"({"layers": [{"screen": {"flash_color": 4294901760}}]})", "layers[0].screen.flash_color"},
        {R"({"layers": [{"screen": {"vignette_color": "dusk"}}]})", "layers[0].screen.vignette_color"},
        {R"({"layers": [{"colors": ["#00FF00", "#zz0000"]}]})", "layers[0].colors[1]"},
        {R"({"layers": [{"colors": [{"color": "blue"}]}]})", "layers[0].colors[0].color"},
        {R"({"layers": [{"anchor": 1}]})", "layers[0].anchor"},
        {R"({"layers": [{"frame_count": 1.5}]})", "layers[0].frame_count"},
    };
    for (const Case& c : cases) {
        try {
            VfxDefinition::fromJson(Json::parse(c.json));
            // Reached when nothing was thrown, which would otherwise let the case pass.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), c.key) << c.json;
        }
    }
    EXPECT_THROW(VfxDefinition::fromJson(Json::array()), JsonFormatError);
}

TEST(VfxDefinitionJson, WritesKeysInTheirDocumentedOrder) {
    VfxDefinition definition;
    definition.id = "glow";
    EXPECT_EQ(keysOf(definition.toJson()),
              (std::vector<std::string>{"id", "name", "tags", "layers", "total_duration", "requires_source",
                                        "requires_target", "is_area_effect"}));
    definition.description = "A soft glow";
    // An optional field is written once it is set, and in its fixed place: description goes
    // between name and tags.
    EXPECT_EQ(keysOf(definition.toJson())[2], "description");

    VfxLayer layer;
    EXPECT_EQ(keysOf(layer.toJson()),
              (std::vector<std::string>{"id", "category", "style", "motion", "blend", "easing", "delay", "duration",
                                        "loop", "loop_count", "colors", "opacity", "scale", "rotation"}));
    // Set in the reverse of the order expected below, as the writer decides where keys go. The
    // empty sfxId is written too: what counts is that it is set, not that it holds text.
    layer.anchor = "source";
    layer.sfxId = "";
    layer.impactRadius = 12;
    layer.screen = VfxScreenConfig{};
    EXPECT_EQ(keysOf(layer.toJson()),
              (std::vector<std::string>{"id", "category", "style", "motion", "blend", "easing", "delay", "duration",
                                        "loop", "loop_count", "colors", "opacity", "scale", "rotation", "screen",
                                        "impact_radius", "sfx_id", "anchor"}));
    EXPECT_FALSE(VfxScreenConfig{}.toJson().contains("flash_color"));
    EXPECT_EQ(keysOf(VfxParticleConfig{}.toJson()).size(), 18u);
}

TEST(VfxDefinitionJson, WrittenRecordsReadBackUnchanged) {
    // Fields are moved away from defaults such as impact, additive and none, so that one lost in
    // writing or reading breaks the equality at the end.
    VfxLayer layer;
    layer.id = "burst";
    layer.category = VfxCategory::aura;
    layer.style = VfxStyle::void_energy;
    layer.motion = VfxMotion::spiral;
    layer.blend = VfxBlend::screen;
    layer.easing = VfxEasing::back;
    layer.delay = 0.25;
    layer.duration = 0.7;
    layer.loop = true;
    layer.loopCount = 3;
    layer.colors = {VfxColor{0xFF4B0082, 0.0}, VfxColor{0x00000000, 1.0}};
    layer.opacity = 0.6;
    layer.scale = 1.5;
    layer.rotation = -45;
    layer.spriteSheet = "sheets/burst.png";
    layer.frameCount = 8;
    layer.frameRate = 24;
    layer.particles = VfxParticleConfig{};
    layer.particles->emitShape = VfxShape::ring;
    layer.particles->gravity = -30;
    layer.screen = VfxScreenConfig{};
    // A colour of 0 is set, not absent, and has to come back that way. The false projectileHoming
    // and the empty description test the same distinction.
    layer.screen->flashColor = 0x00000000;
    layer.screen->vignetteColor = 0x80112233;
    layer.projectileSpeed = 400;
    layer.projectileArc = 20;
    layer.projectileHoming = false;
    layer.projectileRotation = 720;
    layer.impactRadius = 35;
    layer.impactGrow = true;
    layer.auraRadius = 28;
    layer.auraRotation = 90;
    layer.auraPulse = 4;
    layer.sfxId = "dark_cast";
    layer.anchor = "source";

    VfxDefinition definition;
    definition.id = "void_burst";
    definition.name = "Void Burst";
    definition.description = "";
    definition.tags = {"black", "aoe"};
    // The second layer keeps its defaults, which checks that unset optional fields come back
    // unset.
    definition.layers = {layer, VfxLayer{}};
    definition.totalDuration = 2;
    definition.requiresSource = true;
    definition.requiresTarget = false;
    definition.isAreaEffect = true;

    Json written = definition.toJson();
    // Colours are written as a hash and eight lower-case digits, alpha first. Keeping the leading
    // zeros matters, because six digits would be read back as opaque.
    EXPECT_EQ(written["layers"][0]["colors"][1]["color"], "#00000000");
    EXPECT_EQ(written["layers"][0]["colors"][0]["color"], "#ff4b0082");
    EXPECT_EQ(written["layers"][0]["screen"]["flash_color"], "#00000000");
    // Goes through text as well, so numbers such as 0.7 have to survive printing; the library
    // prints doubles with enough digits for that.
    EXPECT_EQ(VfxDefinition::fromJson(Json::parse(written.dump())), definition);
}

TEST(SfxDefinitionJson, ReadsDefaultsAndRoundTrips) {
    SfxDefinition defaults = SfxDefinition::fromJson(Json::object());
    EXPECT_EQ(defaults.id, "unknown");
    EXPECT_EQ(defaults.name, "Unknown Sound");
    EXPECT_EQ(defaults.category, SfxCategory::impact);
    EXPECT_EQ(defaults.assetPath, "");
    EXPECT_DOUBLE_EQ(defaults.maxDistance, 500.0);

    // volume and rolloff are given as integers, which a floating-point field accepts.
    SfxDefinition sound = SfxDefinition::fromJson(Json::parse(
        R"({"id": "click", "category": "ui", "asset_path": "assets/audio/sfx/click.wav", "volume": 1,
            "pitch_variance": 0.05, "loop": true, "rolloff": 2})"));
    EXPECT_EQ(sound.category, SfxCategory::ui);
    EXPECT_DOUBLE_EQ(sound.volume, 1.0);
    Json written = sound.toJson();
    // Fields absent from the input, such as fade_in, are written out with their defaults.
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "name", "category", "asset_path", "volume", "pitch", "pitch_variance",
                                        "loop", "fade_in", "fade_out", "positional", "max_distance", "rolloff"}));
    EXPECT_EQ(SfxDefinition::fromJson(written), sound);
    EXPECT_THROW(SfxDefinition::fromJson(Json::parse(R"({"asset_path": 3})")), JsonFormatError);
}

}  // namespace
}  // namespace quorvane

// The story stage: where characters stand, the background's cross-fade and the illustration frame.

#include <tuple>

#include <gtest/gtest.h>

#include "foundation/asset_bundle.h"
#include "story_view_fixture.h"
#include "ui/shell/animation_controller.h"
#include "ui/story/background_layer.h"
#include "ui/story/character_layer.h"
#include "ui/story/dialogue_overlay.h"
#include "ui/story/illustration_overlay.h"

namespace quorvane::testing {
namespace {

using StageViewsTest = StoryViewTest;

// Each text goes through parseCharacterPosition and then the layer's layout, so a spelling that
// parses to the wrong place shows up as a wrong left edge. Case and the underscore make no
// difference: four spellings of far left all give 0.
TEST_F(StageViewsTest, PositionTextsPlaceCharactersInAnySpelling) {
    CharacterLayer layer;
    layer.resize(1280, 720);
    struct Case {
        std::string text;
        double left;
    };
    // Taken from the layer after the resize, because the sprite's size depends on the stage's
    // height and the expected right-hand positions are worked out from it.
    const double width = layer.spriteSize().width();
    const double centred = (1280 - width) / 2;
    // The far positions touch the stage's edges, and left and right keep a margin of 50 from them.
    // With a width W, "right" therefore starts at 1230 - W and "far_right" at 1280 - W.
    for (const Case& c : {Case{"far_left", 0}, Case{"Far_Left", 0}, Case{"FARLEFT", 0}, Case{"farLeft", 0},
                          Case{"left", 50}, Case{"middle", centred}, Case{"center", centred},
                          Case{"right", 1280 - 50 - width}, Case{"far_right", 1280 - width}}) {
        layer.setCharacters(
            {CharacterDisplayConfig{
                .characterId = "eris", .expression = "calm", .position = parseCharacterPosition(c.text)}},
            std::nullopt);
        const QRectF sprite = layer.spriteRect("eris");
        EXPECT_DOUBLE_EQ(sprite.left(), c.left) << c.text;
        EXPECT_DOUBLE_EQ(sprite.bottom(), 720 - DialogueOverlay::kBoxBand) << c.text;
    }
    // Two characters may hold the same position. The layer neither moves one aside nor drops it.
    layer.setCharacters(
        {CharacterDisplayConfig{.characterId = "eris", .expression = "calm", .position = CharacterPosition::left},
         CharacterDisplayConfig{.characterId = "fool", .expression = "sly", .position = CharacterPosition::left}},
        "fool");
    EXPECT_EQ(layer.spriteRect("eris"), layer.spriteRect("fool")) << "a shared position stacks";
    // The characters keep the order in which they were given, so index 0 is eris and index 1 is
    // the speaker, fool.
    EXPECT_FALSE(layer.characters()[0].speaking);
    EXPECT_TRUE(layer.characters()[1].speaking);
    // Both an underscore and a capital inside the id begin a new word, and each word gets a
    // capital first letter.
    EXPECT_EQ(formatCharacterName("oldKing_guard"), "Old King Guard");
}

// The cards stand whole on the stage, on the dialogue box's band, so that the box hides none of them: at
// full size where there is room, smaller on a low stage, never under half size.
TEST_F(StageViewsTest, CardsStandWholeAboveTheDialogueBox) {
    CharacterLayer layer;
    // The cast is set once, before the first resize in the loop, so each resize alone has to fit
    // the sprites to the new stage.
    layer.setCharacters(
        {CharacterDisplayConfig{.characterId = "eris", .expression = "calm", .position = CharacterPosition::center}},
        "eris");
    struct Case {
        QSize stage;
        double height;
    };
    // Full height is 500. At 720 the card gets what is left above the band, less a gap of 8. At
    // 360 that would be under half size, so the floor of 250 holds. The width follows at 0.6 of
    // the height, 300 for 500 and 150 for 250.
    for (const Case& c :
         {Case{{1920, 1080}, 500}, Case{{1280, 720}, 720 - DialogueOverlay::kBoxBand - 8}, Case{{640, 360}, 250}}) {
        layer.resize(c.stage);
        const QRectF sprite = layer.spriteRect("eris");
        EXPECT_DOUBLE_EQ(sprite.height(), c.height) << c.stage.height();
        EXPECT_DOUBLE_EQ(sprite.width(), c.height * 0.6) << c.stage.height();
        EXPECT_GE(sprite.top(), 0) << c.stage.height();
        EXPECT_LE(sprite.bottom(), c.stage.height()) << c.stage.height();
        // On the 360 stage the half-size floor takes precedence over standing on the band, so
        // there the card only has to stay within the stage.
        if (c.stage.height() >= 720) {
            EXPECT_DOUBLE_EQ(sprite.bottom(), c.stage.height() - DialogueOverlay::kBoxBand) << c.stage.height();
        }
    }
}

// The layer holds two ids while it fades, the new picture as the current one and the old one as
// fading out, and drops the second when the fade ends.
TEST_F(StageViewsTest, ANewBackgroundCrossFadesOverHalfASecond) {
    BackgroundLayer background;
    background.resize(640, 360);
    background.setBackground("library");
    // Ends the first picture's own fade, so that what is seen below comes from the change to
    // "void" alone.
    background.fade().jumpToEnd();
    EXPECT_FALSE(background.fadingOutId());

    background.setBackground("void");
    EXPECT_EQ(background.backgroundId(), "void");
    EXPECT_EQ(background.fadingOutId(), "library");
    EXPECT_TRUE(background.fade().isRunning());
    EXPECT_EQ(background.fade().durationMs(), 500);
    background.fade().jumpToEnd();
    EXPECT_FALSE(background.fadingOutId()) << "the old picture is gone once the fade ends";
    // A place without a picture is painted as a gradient: "void" is black at both ends, and an id
    // the layer does not know starts from dark grey.
    EXPECT_EQ(BackgroundLayer::fallbackGradient("void"), std::pair(QColor(Qt::black), QColor(Qt::black)));
    EXPECT_EQ(BackgroundLayer::fallbackGradient("unknown_place").first, QColor(0x21, 0x21, 0x21));
}

TEST_F(StageViewsTest, IllustrationFrameLimitsAndAMissingPicture) {
    // The bundle is shared by the whole process, so the former one is kept and put back in the
    // last line. The checks between are all EXPECT, which lets a failed one still reach that line.
    const auto previous =
        AssetBundle::setInstance(std::make_shared<AssetBundle>(std::string(QUORVANE_TEST_DATA_DIR) + "/story/bundle"));
    IllustrationOverlay overlay;
    overlay.resize(1280, 720);
    overlay.setIllustration({"observatory.svg", "The old observatory", "center", 1.0, "fade", true});
    // At scale 1.0 the frame may take 70% of the width and 50% of the height, here 896 by 360. At
    // 0.5 both limits halve to 448 by 180.
    EXPECT_EQ(overlay.frameLimits(), QSizeF(0.7 * 1280, 0.5 * 720));
    EXPECT_TRUE(overlay.missingImageText().isEmpty());
    EXPECT_LE(overlay.frameRect().height(), 0.5 * 720);
    overlay.setIllustration({"observatory.svg", "The old observatory", "center", 0.5, "fade", true});
    EXPECT_EQ(overlay.frameLimits(), QSizeF(0.35 * 1280, 0.25 * 720));
    EXPECT_LE(overlay.frameRect().width(), 0.35 * 1280);

    overlay.setIllustration({"missing/picture.png", std::nullopt, "center", 1.0, "fade", true});
    EXPECT_EQ(overlay.missingImageText(), QStringLiteral("Image not found:\nmissing/picture.png"));
    // With no picture to measure, the frame takes a fixed size that holds the message.
    EXPECT_EQ(overlay.frameRect().size(), QSizeF(300, 200));
    EXPECT_TRUE(overlay.transition().isRunning());

    // The fade started by the previous call is still running here, so hiding with "none" has to
    // stop it as well as skip a new one.
    overlay.setIllustration({"missing/picture.png", std::nullopt, "center", 1.0, "none", false});
    EXPECT_FALSE(overlay.isShowing());
    EXPECT_FALSE(overlay.transition().isRunning()) << "\"none\" hides at once";
    AssetBundle::setInstance(previous);
}

// The speaker's sprite brightens and the former speaker's dims over 200 ms, each from what it shows.
TEST_F(StageViewsTest, ANewSpeakerFadesInAndTheFormerOneOut) {
    CharacterLayer layer;
    layer.resize(1280, 720);
    // The same cast is passed every time, so later calls change the speaker and nothing else.
    const std::vector<CharacterDisplayConfig> cast{
        {.characterId = "eris", .expression = "neutral", .position = CharacterPosition::left},
        {.characterId = "fool", .expression = "neutral", .position = CharacterPosition::right}};
    layer.setCharacters(cast, "eris");
    EXPECT_DOUBLE_EQ(layer.opacityOf("eris"), 1.0) << "a character who just came shows at once";
    EXPECT_DOUBLE_EQ(layer.opacityOf("fool"), CharacterLayer::kIdleOpacity);

    layer.setCharacters(cast, "fool");
    EXPECT_EQ(layer.speakerFade().durationMs(), 200);
    // Fade value, eris, fool. The blend is linear between 1.0 and the idle 0.6, so halfway both
    // stand at 1.0 - 0.5 * 0.4 = 0.8.
    const std::vector<std::tuple<double, double, double>> timeline{{0.0, 1.0, 0.6}, {0.5, 0.8, 0.8}, {1.0, 0.6, 1.0}};
    for (const auto& [t, eris, fool] : timeline) {
        // Setting the value by hand shows the opacity at an exact point without waiting for the
        // clock.
        layer.speakerFade().setValue(t);
        EXPECT_NEAR(layer.opacityOf("eris"), eris, 1e-6) << t;
        EXPECT_NEAR(layer.opacityOf("fool"), fool, 1e-6) << t;
    }
    // Turned back halfway: the fade starts where the sprites stand.
    layer.speakerFade().setValue(0.5);
    // The new fade takes the 0.8 now shown as its start. Starting from the idle opacity instead
    // would make eris jump from 0.8 to 0.6 before brightening.
    layer.setCharacters(cast, "eris");
    EXPECT_NEAR(layer.opacityOf("eris"), 0.8, 1e-6);
    layer.speakerFade().setValue(1.0);
    EXPECT_NEAR(layer.opacityOf("eris"), 1.0, 1e-6);
    EXPECT_NEAR(layer.opacityOf("fool"), 0.6, 1e-6);
}

}  // namespace
}  // namespace quorvane::testing

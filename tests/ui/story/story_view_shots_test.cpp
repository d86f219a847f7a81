// Writes the story views' states as PNG pictures at 1280x720 and 1920x1080 when QUORVANE_SCREENSHOT_DIR
// names a folder: two characters with the speaker lit and a half-typed line, the choice panel, and an
// illustration with its caption.

#include <QDir>

#include <gtest/gtest.h>

#include "foundation/asset_bundle.h"
#include "story_view_fixture.h"
#include "ui/picture_test_fixture.h"
#include "ui/shell/animation_controller.h"
#include "ui/story/background_layer.h"
#include "ui/story/character_layer.h"
#include "ui/story/dialogue_box.h"
#include "ui/story/dialogue_overlay.h"
#include "ui/story/illustration_overlay.h"

namespace quorvane::testing {
namespace {

// The stage as the story screen stacks it: background, characters, illustration, dialogue.
struct StoryStage {
    explicit StoryStage(StoryController& story, QSize size)
        : background(&host), characters(&host), illustration(&host), overlay(story, true, &host) {
        host.resize(size);
        // There is no layout, so each layer takes the host's rectangle by hand, which is why the
        // host is resized first.
        for (QWidget* layer : std::initializer_list<QWidget*>{&background, &characters, &illustration, &overlay})
            layer->setGeometry(host.rect());
        host.show();
    }
    // Copies the controller's present state into the background and character layers. They don't
    // track the story themselves, so this has to be called again after the story moves on.
    void follow(const StoryController& story) {
        const auto& playback = *story.playbackState();
        background.setBackground(playback.currentBackground);
        // Ends the fade at once, so a picture can't catch the background halfway.
        background.fade().jumpToEnd();
        std::vector<CharacterDisplayConfig> shown;
        for (const auto& [id, character] : playback.visibleCharacters)
            shown.push_back({.characterId = id,
                             .expression = character.expression,
                             .position = parseCharacterPosition(character.position)});
        const StoryBeat* beat = story.currentBeat();
        characters.setCharacters(shown, beat ? beat->speaker : std::nullopt);
    }

    // The host comes first because the layers are its children: they are built after it and
    // destroyed before it, so it never tries to delete these members itself. The order of the
    // layers is also their stacking order, later ones on top.
    QWidget host;
    BackgroundLayer background;
    CharacterLayer characters;
    IllustrationOverlay illustration;
    DialogueOverlay overlay;
};

using StoryViewShots = StoryViewTest;

TEST_F(StoryViewShots, WritesTheStoryStates) {
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    const StartUpAssets assets(std::make_shared<AssetBundle>(std::string(QUORVANE_TEST_DATA_DIR) + "/story/bundle"));
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        // The width in the name keeps the two sizes apart, as in story_02_choices_1280.png and
        // story_02_choices_1920.png.
        auto save = [&](StoryStage& stage, const QString& name) {
            settle();
            const QString file = QDir(folder).filePath(QStringLiteral("story_%1_%2.png").arg(name).arg(size.width()));
            EXPECT_TRUE(stage.host.grab().save(file)) << file.toStdString();
        };
        // Declared before the stage, so it outlives the overlay that was given it.
        StoryController story;
        StoryStage stage(story, size);
        play(story, "dialogue_only_episode.json");
        stage.follow(story);
        // The clock doesn't advance by itself, so exactly 22 typewriter intervals pass and the
        // line is caught at the same point on each run.
        advance(22 * DialogueBox::kTypewriterMs);
        save(stage, QStringLiteral("01_speaker_half_typed"));

        story.advanceDialogue();
        settle();
        story.advanceDialogue();
        settle();
        stage.follow(story);
        save(stage, QStringLiteral("02_choices"));

        // Set directly on the layer, without a story beat behind it.
        stage.illustration.setIllustration(
            {"observatory.svg", "Beyond the library, the old observatory keeps watch.", "center", 1.0, "none", true});
        // The dialogue lies above the illustration and would cover part of it.
        stage.overlay.hide();
        save(stage, QStringLiteral("03_illustration"));
        // Playback was started detached, so it is ended and its events handled while the
        // controller and stage still exist.
        story.dispose();
        settle();
    }
}

}  // namespace
}  // namespace quorvane::testing

// The dialogue box, choice panel and dialogue overlay answering a story controller as a reader would.

#include <QEnterEvent>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "story_view_fixture.h"
#include "ui/shell/animation_controller.h"
#include "ui/story/choice_panel.h"
#include "ui/story/dialogue_box.h"
#include "ui/story/dialogue_overlay.h"

namespace quorvane::testing {
namespace {

// Answers of the reader, as the headless controller and the views receive them.
struct Outcome {
    // Read just before the last advance, while that beat is still current.
    std::string finalBeat;
    StoryFlagSet flags;
    std::vector<int> chosen;
    bool completed = false;
};

class DialogueViewsTest : public StoryViewTest {
protected:
    // QTest::keyClick() has no way to mark a key as repeated, so the event is built by hand with
    // the repeat flag as its last argument.
    static void sendRepeatedEnter(QWidget& widget) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&widget, &press);
    }
};

TEST_F(DialogueViewsTest, AnEpisodeAnsweredThroughTheViewsEndsLikeTheHeadlessController) {
    // The episode is played twice, first by direct calls on the controller and then by keys and
    // clicks on the views. This first run gives the outcome the second must match.
    Outcome headless;
    {
        StoryController story;
        story.onEpisodeComplete = [&](const StoryEpisode&, bool) { headless.completed = true; };
        play(story, "dialogue_only_episode.json");
        // settle() follows each answer, so the next beat is current before the next answer is
        // given.
        auto answer = [&](auto step) {
            step();
            settle();
        };
        answer([&] { story.advanceDialogue(); });  // greeting
        answer([&] { story.advanceDialogue(); });  // narration
        headless.chosen.push_back(0);
        answer([&] { story.selectChoice(0); });
        answer([&] { story.advanceDialogue(); });  // polite reply
        // Index 2 counts the hidden choice as well. The views must report the same index from the
        // second of two visible buttons.
        headless.chosen.push_back(2);
        answer([&] { story.selectChoice(2); });
        headless.finalBeat = beatId(story);
        answer([&] { story.advanceDialogue(); });  // farewell
        // Copied before dispose(), so the result does not depend on what the controller keeps
        // afterwards.
        headless.flags = story.storyState().flags;
        story.dispose();
        settle();
    }

    Outcome viewed;
    StoryController story;
    story.onEpisodeComplete = [&](const StoryEpisode&, bool) { viewed.completed = true; };
    QWidget host;
    host.resize(1280, 720);
    // The overlay is a local variable with a parent, so it must be declared after host. It is then
    // destroyed first and leaves host's list of children; in the other order host would delete an
    // object on the stack.
    DialogueOverlay overlay(story, true, &host);
    overlay.resize(host.size());
    host.show();
    play(story, "dialogue_only_episode.json");
    DialogueBox& box = *overlay.dialogueBox();
    ChoicePanel& panel = *overlay.choicePanel();
    // The overlay has already set onSelect, and the test wraps it. The handler is copied because
    // the next statement replaces the original, and it must still be called or the story would
    // stay at the choice.
    const auto select = panel.onSelect;
    panel.onSelect = [&](int index) {
        viewed.chosen.push_back(index);
        select(index);
    };

    ASSERT_EQ(beatId(story), "greeting");
    ASSERT_TRUE(box.isVisible());
    ASSERT_EQ(overlay.portraits().size(), 2u);
    EXPECT_TRUE(overlay.portraits()[0]->isSpeaking()) << "eris, at the left, speaks";
    EXPECT_FALSE(overlay.portraits()[1]->isSpeaking());
    EXPECT_TRUE(box.isTyping());
    // One letter appears per kTypewriterMs, so three ticks show the first three letters.
    advance(3 * DialogueBox::kTypewriterMs);
    EXPECT_EQ(box.shownText(), QStringLiteral("Wel"));
    // Enter has two uses: during typing it shows the rest of the line, and on a complete line it
    // advances the story.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isTyping()) << "Enter completes the line";
    EXPECT_EQ(box.shownText(), QStringLiteral("Welcome to the library, traveller. Mind the <b>dust</b>."))
        << "script text is plain text";
    EXPECT_EQ(beatId(story), "greeting");
    // The line is complete by now, so a fresh Enter would advance the story and the repeat flag
    // alone holds it back.
    sendRepeatedEnter(box);
    settle();
    EXPECT_EQ(beatId(story), "greeting") << "a key repeat is ignored";
    QTest::keyClick(&box, Qt::Key_Return);
    settle();

    ASSERT_EQ(beatId(story), "narration");
    EXPECT_EQ(box.speakerTabText(), QString()) << "a narrator beat shows no name, even with a speaker";
    EXPECT_EQ(box.borderColor(), QColor(0x75, 0x75, 0x75));
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    settle();

    ASSERT_EQ(beatId(story), "first_choice");
    ASSERT_TRUE(panel.isVisible());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(panel.promptText(), QStringLiteral("What do you say?"));
    ASSERT_EQ(panel.buttons().size(), 3u);
    EXPECT_EQ(panel.buttons()[2]->text(), QStringLiteral("<i>Leave</i>"));
    QTest::mouseClick(panel.buttons()[0], Qt::LeftButton);
    settle();

    ASSERT_EQ(beatId(story), "polite_reply");
    // Space advances like Return, and so does the keypad's Enter at the farewell.
    QTest::keyClick(&box, Qt::Key_Space);
    settle();

    ASSERT_EQ(beatId(story), "second_choice");
    ASSERT_EQ(panel.buttons().size(), 2u) << "the choice for a reader without the flag is hidden";
    // A badge shows the index in the full list plus one, so with the middle choice hidden 1 and 3
    // stand for the indices 0 and 2.
    EXPECT_EQ(panel.buttons()[0]->badgeText(), QStringLiteral("1"));
    EXPECT_EQ(panel.buttons()[1]->badgeText(), QStringLiteral("3"));
    QTest::mouseClick(panel.buttons()[1], Qt::LeftButton);
    settle();
    viewed.finalBeat = beatId(story);
    QTest::keyClick(&box, Qt::Key_Enter);
    settle();
    viewed.flags = story.storyState().flags;

    // The runs are compared with each other and with fixed values, so a mistake common to both
    // would still show.
    EXPECT_EQ(viewed.finalBeat, headless.finalBeat);
    EXPECT_EQ(viewed.finalBeat, "farewell");
    EXPECT_EQ(viewed.chosen, headless.chosen);
    EXPECT_EQ(viewed.chosen, (std::vector<int>{0, 2}));
    EXPECT_EQ(viewed.flags, headless.flags);
    EXPECT_TRUE(viewed.flags.contains("bowed"));
    EXPECT_TRUE(viewed.completed);
    EXPECT_TRUE(headless.completed);
    EXPECT_FALSE(overlay.isShowingContent()) << "nothing waits for the reader any more";
    story.dispose();
    settle();
}

// The portraits dim and brighten over 200 ms as the speaker changes, each from the opacity it shows.
TEST_F(DialogueViewsTest, PortraitsFadeOverTwoHundredMillisecondsWhenTheSpeakerChanges) {
    StoryController story;
    QWidget host;
    host.resize(1280, 720);
    DialogueOverlay overlay(story, true, &host);
    overlay.resize(host.size());
    host.show();
    play(story, "dialogue_only_episode.json");
    const auto opacities = [&] {
        std::vector<double> shown;
        for (const CharacterPortrait* portrait : overlay.portraits())
            shown.push_back(portrait->opacity());
        return shown;
    };
    // The values come in the order of portraits(), eris first and the fool second. A failed
    // ASSERT_EQ leaves this lambda and not the whole test, but it does keep the two index reads
    // from running on a shorter list.
    const auto expectOpacities = [&](double eris, double fool, const char* when) {
        const std::vector<double> shown = opacities();
        ASSERT_EQ(shown.size(), 2u) << when;
        EXPECT_NEAR(shown[0], eris, 1e-6) << when;
        EXPECT_NEAR(shown[1], fool, 1e-6) << when;
    };
    ASSERT_EQ(beatId(story), "greeting");
    expectOpacities(1.0, 0.7, "portraits that just came show at once");
    EXPECT_FALSE(overlay.portraitFade().isRunning());
    // A fade announces its start by setting its value to 0; the frames after it follow the wall clock.
    bool faded = false;
    // Connected after the portraits first came, so the flag tells of changes from here on.
    QObject::connect(&overlay.portraitFade(), &AnimationController::ticked, &overlay, [&] { faded = true; });

    story.advanceDialogue();
    settle();
    ASSERT_EQ(beatId(story), "narration");
    EXPECT_FALSE(faded) << "the same speaker changes nothing";
    story.advanceDialogue();
    settle();
    ASSERT_EQ(beatId(story), "first_choice");
    EXPECT_TRUE(faded);
    EXPECT_EQ(overlay.portraitFade().durationMs(), 200);
    // Setting the value by hand gives exact opacities whatever real frames may have come before.
    overlay.portraitFade().setValue(0.0);
    expectOpacities(1.0, 0.7, "a choice has no speaker: eris dims from full");
    // Halfway from 1.0 to 0.7 is 0.85. The fool is already at 0.7 and has nowhere to go.
    overlay.portraitFade().setValue(0.5);
    expectOpacities(0.85, 0.7, "halfway");

    // Turned halfway: eris goes on dimming from where she stands while the fool brightens.
    story.selectChoice(0);
    settle();
    ASSERT_EQ(beatId(story), "polite_reply");
    // The new fade must take 0.85 as its start for eris. Starting again from 1.0, or going
    // straight to 0.7, would show as a jump.
    overlay.portraitFade().setValue(0.0);
    expectOpacities(0.85, 0.7, "each from what it shows");
    overlay.portraitFade().setValue(1.0);
    expectOpacities(0.7, 1.0, "the fool speaks");
    story.dispose();
    settle();
}

TEST_F(DialogueViewsTest, OnlyTypewriterLinesAreTypedAndClosingMidLineStopsTheTimer) {
    struct Case {
        std::optional<std::string> effect;
        bool types;
    };
    for (const Case& c : {Case{"typewriter", true}, Case{std::nullopt, false}, Case{"fade", false}}) {
        StoryBeat beat;
        beat.speaker = "eris";
        beat.text = "abcdef";
        beat.textEffect = c.effect;
        auto box = std::make_unique<DialogueBox>();
        box->setBeat(&beat);
        EXPECT_EQ(box->isTyping(), c.types) << c.effect.value_or("none");
        // A typed line starts empty and needs the clock, while the other lines are whole at once.
        EXPECT_EQ(box->shownText(), c.types ? QString() : QStringLiteral("abcdef"));
        if (!c.types)
            continue;
        advance(DialogueBox::kTypewriterMs);
        EXPECT_EQ(box->shownText(), QStringLiteral("a"));
        box->setBeat(&beat);  // the same beat object leaves the line as it is
        // Two more ticks after "a" give "abc". Had the second setBeat() started the line again,
        // they would give "ab".
        advance(2 * DialogueBox::kTypewriterMs);
        EXPECT_EQ(box->shownText(), QStringLiteral("abc"));
        box.reset();  // closed mid-line
        // Three letters were still to come, so a timer that outlived the box would fire into a
        // destroyed object here.
        advance(10 * DialogueBox::kTypewriterMs);
    }
    EXPECT_EQ(time.clock().pendingTimers(), 0u);
}

TEST_F(DialogueViewsTest, AStoryClosedMidLineLeavesTheOverlayEmptyAndNothingTicks) {
    QWidget host;
    host.resize(1280, 720);
    // Held by pointer so that the story can be destroyed while the overlay built on it lives on.
    auto story = std::make_unique<StoryController>();
    // With false the overlay lets taps outside the dialogue through to what lies below it, as the
    // checks with the board show.
    DialogueOverlay overlay(*story, false, &host);
    overlay.resize(host.size());
    host.show();
    play(*story, "dialogue_only_episode.json");
    advance(5 * DialogueBox::kTypewriterMs);
    ASSERT_TRUE(overlay.dialogueBox()->isTyping());
    // Over a match only the dialogue takes taps; the board below gets the rest.
    QWidget* board = new QWidget(&host);
    board->setGeometry(host.rect());
    // childAt() gives the topmost child that takes the mouse at a point. With the board at the
    // bottom, it is found just where the overlay lets the tap pass.
    board->lower();
    board->show();
    EXPECT_EQ(host.childAt(QPoint(640, 100)), board);
    EXPECT_NE(host.childAt(overlay.dialogueBox()->geometry().center()), board);
    story->dispose();
    // The controller is gone before settle() runs, so the overlay has to finish clearing itself
    // without a story to ask.
    story.reset();
    settle();
    EXPECT_FALSE(overlay.isShowingContent());
    // The same point gave the dialogue before; once the overlay is empty it must no longer keep
    // taps from the board.
    EXPECT_EQ(host.childAt(overlay.dialogueBox()->geometry().center()), board);
    EXPECT_FALSE(overlay.dialogueBox()->isVisible());
    EXPECT_FALSE(overlay.dialogueBox()->isTyping());
    EXPECT_EQ(time.clock().pendingTimers(), 0u);
    QTest::keyClick(overlay.dialogueBox(), Qt::Key_Return);  // reaches no story
}

TEST_F(DialogueViewsTest, SpeakerNamesAndColoursFollowTheCharacterTable) {
    struct Case {
        std::optional<std::string> speaker;
        QString tab;
        QColor border;
    };
    // The border expected for eris keeps the hue and saturation of her pink and takes the
    // lightness 0.35.
    const QColor eris =
        QColor::fromHslF(QColor(0xE9, 0x1E, 0x63).hslHueF(), QColor(0xE9, 0x1E, 0x63).hslSaturationF(), 0.35);
    // The fool and a beat without a speaker share one grey border, and the name tab tells them
    // apart.
    for (const Case& c :
         {Case{"eris", "Eris The Discord", eris}, Case{"narrator", "Narrator", QColor(0x9E, 0x9E, 0x9E)},
          Case{"the_fool", "The Fool", QColor(0x61, 0x61, 0x61)},
          Case{std::nullopt, QString(), QColor(0x61, 0x61, 0x61)}}) {
        StoryBeat beat;
        beat.speaker = c.speaker;
        beat.text = "line";
        DialogueBox box;
        box.setBeat(&beat);
        EXPECT_EQ(box.speakerTabText(), c.tab) << c.speaker.value_or("none");
        if (c.speaker == "narrator")
            continue;  // its grey is turned to lightness 0.35 like any other colour
        // Compared by name, which is the #rrggbb text, because QColor's own comparison treats a
        // colour held as HSL as different from the same colour held as RGB.
        EXPECT_EQ(box.borderColor().name(), c.border.name()) << c.speaker.value_or("none");
    }
}

// A choice button takes its hovered look over 150 ms and gives it back from wherever it stood.
TEST_F(DialogueViewsTest, AChoiceButtonsHoverLookRunsBothWays) {
    ChoiceButton button(0, QStringLiteral("Go"));
    button.resize(600, 56);
    EXPECT_EQ(button.hoverAnimation().durationMs(), 150);
    EXPECT_DOUBLE_EQ(button.hoverAmount(), 0.0);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    // Entering starts the animation but shows nothing yet; the look follows the animation's value.
    EXPECT_DOUBLE_EQ(button.hoverAmount(), 0.0);
    button.hoverAnimation().setValue(0.6);
    EXPECT_DOUBLE_EQ(button.hoverAmount(), 0.6);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_DOUBLE_EQ(button.hoverAmount(), 0.6) << "leaving starts where the look stands";
    // The value is progress and not the look itself: after the leave, 1.0 means the look is fully
    // given back, so the amount has gone from 0.6 to 0.
    button.hoverAnimation().setValue(1.0);
    EXPECT_DOUBLE_EQ(button.hoverAmount(), 0.0);

    // lookAt(0) is the plain look, black at 191 of 255 or about three quarters opaque, and
    // lookAt(1) the hovered one in opaque amber. The checks at 0.5 pin the blend between them.
    EXPECT_EQ(ChoiceButton::lookAt(0).fill, QColor(0, 0, 0, 191));
    EXPECT_EQ(ChoiceButton::lookAt(1).fill, QColor(0xFF, 0xC1, 0x07));
    EXPECT_EQ(ChoiceButton::lookAt(1).text, QColor(0x21, 0x21, 0x21));
    EXPECT_DOUBLE_EQ(ChoiceButton::lookAt(0.5).glow, 0.25);
    EXPECT_EQ(ChoiceButton::lookAt(0.5).badgeText, QColor::fromRgbF(0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace quorvane::testing

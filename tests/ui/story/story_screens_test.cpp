// The story's screens through their widgets: the episode list from "/story-mode", an episode played
// through the dialogue box, the choice buttons and a battle on the game screen, and the result stored.

#include <filesystem>
#include <fstream>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "build_paths.h"
#include "content/app_mode_config.h"
#include "content/database_helper.h"
#include "content/database_sql.h"
#include "controller/story_battle.h"
#include "controller/story_game_bridge.h"
#include "foundation/asset_bundle.h"
#include "story/story_controller.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/dev/dev_page.h"
#include "ui/dev/dev_screen_fixture.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_prompt_model.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/player_info_card.h"
#include "ui/game/player_panel.h"
#include "ui/game/player_portrait.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/in_window_dialog.h"
#include "ui/picture_test_fixture.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/animation_controller.h"
#include "ui/shell/router.h"
#include "ui/story/background_layer.h"
#include "ui/story/character_layer.h"
#include "ui/story/choice_panel.h"
#include "ui/story/dialogue_box.h"
#include "ui/story/dialogue_overlay.h"
#include "ui/story/episode_card.h"
#include "ui/story/story_action_panel.h"
#include "ui/story/story_demo_footer.h"
#include "ui/story/story_gameplay_screen.h"
#include "ui/story/story_info_panel.h"
#include "ui/story/story_mode_screen.h"
#include "ui/story/story_store_fixture.h"

namespace quorvane::testing {
namespace {

// The story's screens under a router of their own.
class StoryScreensTest : public StoryStoreTest {
protected:
    // The router has to be shown, since isVisible() is false for widgets in a window that is not,
    // and the helpers below choose what to answer by it. The plain widget stands at the bottom as
    // the main menu that the story's pages return to.
    StoryScreensTest() {
        router.resize(1280, 720);
        router.show();
        router.push(new QWidget, "/main-menu");
    }
    // Closes every page above the menu while the base fixture still exists, as this destructor
    // runs before the base's. The time passed afterwards lets work the closed screens had delayed
    // come due here and not in the next test.
    ~StoryScreensTest() override {
        while (router.depth() > 1)
            router.pop();
        processEvents();
        advance(3000);
    }

    // The list, open from "/story-mode" and loaded.
    StoryModeScreen* openList() {
        // The route builds a new list each time, so a list opened after a pop reads the stored
        // progress afresh.
        router.registerRoute("/story-mode", [](const std::any&) { return new StoryModeScreen(); });
        router.pushNamed("/story-mode");
        auto* list = qobject_cast<StoryModeScreen*>(router.currentPage());
        // The result of the wait is not checked here; a list that never loads fails in the
        // caller's checks on its cards.
        waitFor([&] { return !list->isLoading(); }, 20, 10);
        return list;
    }

    // Null when the page on top is of another type, for example the list after a click on a locked
    // card.
    StoryGameplayScreen* storyScreen() const { return qobject_cast<StoryGameplayScreen*>(router.currentPage()); }

    // Plays the episode from its card and waits for the story screen.
    StoryGameplayScreen* play(StoryModeScreen* list, const std::string& id) {
        // If the click opens no story screen, the list stays on top and play() returns null, so
        // callers assert on the result before they use it.
        click(list->card(id));
        StoryGameplayScreen* screen = storyScreen();
        if (screen)
            waitFor([&] { return screen->view() != StoryGameplayScreen::View::loading; }, 20, 10);
        return screen;
    }

    // Answers the story: Enter for lines, the given choice button for choices; stops at a battle.
    void read(StoryGameplayScreen* screen, int choice) {
        // The step limit keeps a stuck story from hanging the test. The loop also ends when the
        // view leaves the story, so a line shown over a battle is not answered here.
        for (int step = 0; step < 20 && screen->view() == StoryGameplayScreen::View::story; ++step) {
            DialogueOverlay* overlay = screen->dialogueOverlay();
            if (overlay->choicePanel()->isVisible() && !overlay->choicePanel()->buttons().empty()) {
                // The same index is pressed on every choice panel met on the way, so it must exist
                // in each of them.
                click(overlay->choicePanel()->buttons()[static_cast<std::size_t>(choice)]);
            } else if (overlay->dialogueBox()->isVisible()) {
                QTest::keyClick(overlay->dialogueBox(), Qt::Key_Return);
                processEvents();
            } else {
                // Nothing to answer yet: a timed beat or a fade is given time to run.
                advance(50);
            }
        }
    }

    // Plays the open episode on to its completion dialog: the story is read (first choices), the set-up
    // placements it waits for are reported as the match reports them, and the match, once the story hears
    // it, ends with the given result as a match that is over does.
    InWindowDialog* finish(StoryGameplayScreen* screen, bool win) {
        // Makes sure the result is given once, since the battle can still be there for several
        // steps after it has ended.
        bool ended = false;
        // An idle step passes 50 ms, so the limit is at most 100 seconds of test time. If it runs
        // out, the function returns null.
        for (int step = 0; step < 2000 && !screen->completionDialog(); ++step) {
            DialogueOverlay* overlay = screen->dialogueOverlay();
            StoryBattle* battle = screen->battle();
            const auto& playback = screen->storyController().playbackState();
            // Looked at first, because a story that waits for an action goes on only when that
            // action is reported. The type is read from the playback state and handed back to the
            // controller, with no piece placed on the board.
            if (playback && playback->isWaitingForAction && playback->waitingForActionType) {
                screen->storyController().onActionPerformed(*playback->waitingForActionType);
                processEvents();
            } else if (overlay->choicePanel()->isVisible() && !overlay->choicePanel()->buttons().empty()) {
                click(overlay->choicePanel()->buttons().front());
            } else if (overlay->dialogueBox()->isVisible()) {
                QTest::keyClick(overlay->dialogueBox(), Qt::Key_Return);
                processEvents();
            } else if (!ended && battle && battle->isUiReady() && battle->bridge()) {
                // Reached only when there is nothing to answer and the battle is ready, so the
                // lines over the set-up have been read before the match ends.
                ended = true;
                win ? battle->bridge()->winBattle() : battle->bridge()->loseBattle();
                processEvents();
            } else {
                advance(50);
            }
        }
        return screen->completionDialog();
    }

    // Belongs to this class, so it is destroyed before the base fixture and its store.
    Router router;
};

// The episode is played once through the widgets and once on a bare controller with the same
// answers. The flags, the stored status and the victory must agree, so the screens add nothing to
// the story's outcome and lose nothing of it.
TEST_F(StoryScreensTest, AnEpisodePlayedThroughTheScreensStoresWhatTheHeadlessStoryDoes) {
    StoryModeScreen* list = openList();
    ASSERT_NE(list->card("ep_screen_test"), nullptr);
    StoryGameplayScreen* screen = play(list, "ep_screen_test");
    ASSERT_NE(screen, nullptr);
    // Opening the episode is enough to store it as in progress, before any line is answered.
    EXPECT_EQ(stored().getEpisodeProgress("ep_screen_test").status, EpisodeStatus::inProgress);
    // Presses the second button, the choice that sets the "reluctant" flag checked further down.
    read(screen, 1);
    // The battle: the match on the game screen, won by the script once the intro has run.
    ASSERT_TRUE(waitFor([&] { return screen->view() == StoryGameplayScreen::View::battle; }));
    EXPECT_TRUE(screen->infoPanel()->texts().contains(QStringLiteral("IN BATTLE")));
    // Over the match the information lines cover none of its panels' cards.
    const auto onScreen = [&](const QWidget* widget) { return QRect(widget->mapTo(screen, QPoint()), widget->size()); };
    ASSERT_TRUE(screen->body() && screen->body()->playerPanel());
    EXPECT_EQ(screen->infoPanel()->parentWidget(), static_cast<QWidget*>(screen->actionPanel()));
    EXPECT_FALSE(onScreen(screen->infoPanel()).intersects(onScreen(screen->body()->playerPanel())));
    // After the match the episode either reaches its dialog by itself or stops at something to
    // read. Both are accepted here, and the next lines answer whatever is left.
    ASSERT_TRUE(waitFor([&] { return screen->completionDialog() != nullptr; }, 400, 50) ||
                screen->dialogueOverlay()->isShowingContent());
    read(screen, 0);
    // read() does nothing while the battle view is up, so a line shown over the match is answered
    // directly.
    if (screen->view() == StoryGameplayScreen::View::battle)
        QTest::keyClick(screen->dialogueOverlay()->dialogueBox(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return screen->completionDialog() != nullptr; }));
    InWindowDialog* dialog = screen->completionDialog();
    EXPECT_EQ(dialog->title(), QStringLiteral("Episode Complete!"));
    EXPECT_EQ(dialog->text(), QStringLiteral("You have completed \"The Screen Test\"."));
    // A copy, taken before the end is reported a second time, so that report cannot change what is
    // compared.
    const StoryState flagsSeen = screen->storyController().storyState();
    // The story reporting its end once more opens no second dialog and stores no second completion (the
    // list below still says "1 time").
    ASSERT_TRUE(screen->storyController().playbackState() && screen->storyController().playbackState()->episode);
    screen->storyController().onEpisodeComplete(*screen->storyController().playbackState()->episode, true);
    advance(500);
    // Counted under the whole router, which would also find a second dialog hidden behind the
    // first.
    EXPECT_EQ(router.findChildren<InWindowDialog*>().size(), 1u);
    EXPECT_EQ(screen->completionDialog(), dialog);

    // The same answers and result, headless.
    StoryController headless;
    headless.loadEpisode(runTask(StoryLoaderService::instance().loadEpisode("ep_screen_test")));
    // Playback runs on by itself and is not awaited, as it pauses for answers that are given only
    // below. The events processed after each call let it reach its next stop.
    spawnDetached(headless.startPlayback(), "test");
    processEvents();
    headless.advanceDialogue();
    processEvents();
    headless.selectChoice(1);
    processEvents();
    // Without a screen nobody else tells the controller that the battle can be seen, so the test
    // does it before giving the result.
    headless.markBattleUiReady();
    headless.onBattleComplete(true);
    processEvents();
    EXPECT_EQ(flagsSeen.flags, headless.storyState().flags);
    EXPECT_TRUE(flagsSeen.hasFlag("reluctant"));
    headless.dispose();

    // A store in a folder of its own, so the service's plain start and completion can be compared
    // with what the screens stored.
    DatabaseHelper otherStore(root_ / "other");
    StoryProgressService other(otherStore);
    runTask(other.startEpisode("ep_screen_test"));
    runTask(other.completeEpisode("ep_screen_test", true));
    EXPECT_EQ(stored().getEpisodeProgress("ep_screen_test").status,
              runTask(other.getState()).getEpisodeProgress("ep_screen_test").status);
    EXPECT_EQ(stored().getEpisodeProgress("ep_screen_test").victoryAchieved, true);
    // This victory unlocks one achievement; the tutorial's belongs to another episode.
    EXPECT_EQ(achievements(), std::vector<std::string>{"first_victory"});

    click(dialog->button(QStringLiteral("Continue")));
    processEvents();
    // Continue goes back to the very list the episode was opened from, not to a new one, so that
    // list has to read the progress again.
    EXPECT_EQ(router.currentPage(), list);
    waitFor(
        [&] {
            return list->card("ep_screen_test") && list->card("ep_screen_test")->status() == EpisodeStatus::completed;
        },
        20, 10);
    EXPECT_EQ(list->card("ep_screen_test")->completedText(), QStringLiteral("Completed 1 time"));
}

TEST_F(StoryScreensTest, TheOpeningEpisodesStoreTheResultOfTheirBattle) {
    struct Case {
        std::string id;
        bool win;
        QString title;
        std::vector<std::string> unlocked;
    };
    // A lost episode unlocks nothing and has another title, yet it counts as completed like a won
    // one.
    const std::vector<Case> cases{
        {"ep_01_awakening", false, QStringLiteral("Episode Ended"), {}},
        {"ep_01_awakening", true, QStringLiteral("Episode Complete!"), {"first_victory", "tutorial_complete"}},
        {"ep_demo_tutorial", false, QStringLiteral("Episode Ended"), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.id + (test.win ? " won" : " lost"));
        // Every case starts from a first start's progress, so the order of the cases does not
        // matter.
        runTask(progress_->updateState(StoryState::initial()));
        // The achievements lie in a table of their own and are cleared separately. Otherwise the
        // two unlocked by the second case would still be found in the third, which expects none.
        sql::run(store_->database(), "UPDATE story_achievements SET is_unlocked = 0", {});
        StoryModeScreen* list = openList();
        StoryGameplayScreen* screen = play(list, test.id);
        ASSERT_NE(screen, nullptr);
        InWindowDialog* dialog = finish(screen, test.win);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title(), test.title);
        // The word appears exactly when the battle was lost.
        EXPECT_EQ(dialog->text().contains(QStringLiteral("defeated")), !test.win) << dialog->text().toStdString();
        // What the store holds as the completion shows, read by the next run as if this one were killed
        // now: no time has passed for a delayed save.
        DatabaseHelper afterKill(root_ / "databases");
        StoryProgressService nextRun(afterKill);
        // From here to the end of the loop body this name hides the fixture's stored(), which
        // reads through the open store and not through the new one.
        const EpisodeProgress stored = runTask(nextRun.getState()).getEpisodeProgress(test.id);
        // Completed means played to its end; whether it was won is kept in victoryAchieved alone.
        EXPECT_EQ(stored.status, EpisodeStatus::completed);
        EXPECT_EQ(stored.victoryAchieved, test.win);
        EXPECT_EQ(achievements(), test.unlocked);
        click(dialog->button(QStringLiteral("Continue")));
        processEvents();
        EXPECT_EQ(router.currentPage(), list);
        // Takes the list away too, so the next case opens its own on top of the menu.
        router.pop();
        processEvents();
    }
}

TEST_F(StoryScreensTest, SkipToBattlePlaysTheBattleSceneAndKeepsTheEarlierCompletion) {
    // Gives the episode one completion with a victory, since the option to skip is offered for an
    // episode already completed.
    runTask(progress_->startEpisode("ep_01_awakening"));
    runTask(progress_->completeEpisode("ep_01_awakening", true));
    StoryModeScreen* list = openList();
    InWindowDialog* options =
        list->showEpisodeOptions(std::make_shared<const StoryEpisode>(list->card("ep_01_awakening")->episode()));
    ASSERT_NE(options, nullptr);
    click(options->button(QStringLiteral("Skip to Battle")));
    ASSERT_TRUE(waitFor([&] { return storyScreen() != nullptr; }, 20, 10));
    StoryGameplayScreen* screen = storyScreen();
    // An ordinary first start stores inProgress. Here the earlier completion must not be taken
    // back by playing again.
    EXPECT_EQ(stored().getEpisodeProgress("ep_01_awakening").status, EpisodeStatus::completed);
    ASSERT_TRUE(waitFor([&] { return screen->view() == StoryGameplayScreen::View::battle; }));
    ASSERT_TRUE(screen->storyController().playbackState());
    // Playback begins at the battle's scene, with the scenes before it left out.
    EXPECT_EQ(screen->storyController().playbackState()->currentScene().id, "first_lesson");
    // Lost on purpose, to show that a worse result does not replace a better one.
    InWindowDialog* dialog = finish(screen, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Episode Ended"));
    const EpisodeProgress progress = stored().getEpisodeProgress("ep_01_awakening");
    EXPECT_EQ(progress.status, EpisodeStatus::completed);
    // One play from the set-up above and one from this battle.
    EXPECT_EQ(progress.playCount, 2);
    EXPECT_TRUE(progress.victoryAchieved) << "the earlier victory stays";
}

// Follows the list from a first start to stored progress: which cards are open, how a locked one
// refuses, and what a card offers once its episode has been completed.
TEST_F(StoryScreensTest, TheListShowsEachEpisodesStatusAndRefusesLockedOnes) {
    runTask(progress_->updateState(StoryState::initial()));  // a first start
    StoryModeScreen* list = openList();
    EXPECT_EQ(list->chapterLabels(), (QStringList{QStringLiteral("Prologue"), QStringLiteral("Chapter 1")}));
    for (EpisodeCard* card : list->cards()) {
        const std::string& id = card->episode().id;
        // The episodes open from the start. Every other card must be locked, so an episode added
        // to the test's data has to be named here if it is to start open.
        const bool open = id == "ep_00_test" || id == "ep_01_awakening" || id == "ep_demo_tutorial";
        EXPECT_EQ(card->status(), open ? EpisodeStatus::unlocked : EpisodeStatus::locked) << id;
        EXPECT_FALSE(card->hasMoreOptions()) << id;
    }
    // A locked card does nothing; playing it is refused.
    EpisodeCard* locked = list->card("ep_screen_test");
    click(locked);
    EXPECT_EQ(router.currentPage(), list);
    // Calls the list directly, past the card that ignores clicks, so the list's own refusal is
    // reached.
    runTask(list->playEpisode(std::make_shared<const StoryEpisode>(locked->episode())));
    // With no message bar the text is empty and the check fails, instead of a null pointer being
    // followed.
    EXPECT_EQ(shownMessageBar(list) ? shownMessageBar(list)->text() : QString(),
              QStringLiteral("This episode is locked"));
    EXPECT_EQ(stored().getEpisodeProgress("ep_screen_test").playCount, 0);

    // Completed twice, in progress after leaving: the list reads the stored progress on return.
    runTask(progress_->startEpisode("ep_01_awakening"));
    // These calls write through the service while the list is open; its cards show them once the
    // list is returned to.
    runTask(progress_->completeEpisode("ep_01_awakening", true));
    runTask(progress_->startEpisode("ep_01_awakening"));
    runTask(progress_->completeEpisode("ep_01_awakening", true));
    StoryGameplayScreen* screen = play(list, "ep_00_test");
    ASSERT_NE(screen, nullptr);
    // Leaves the episode before its end, which must leave it in progress and not completed.
    router.pop();
    processEvents();
    waitFor([&] { return list->card("ep_00_test")->status() == EpisodeStatus::inProgress; }, 20, 10);
    EXPECT_EQ(list->card("ep_00_test")->status(), EpisodeStatus::inProgress);
    // The count of completions is shown only after the first one; a start alone does not add to
    // it.
    EXPECT_TRUE(list->card("ep_00_test")->completedText().isEmpty());
    EpisodeCard* awakening = list->card("ep_01_awakening");
    EXPECT_EQ(awakening->completedText(), QStringLiteral("Completed 2 times"));
    ASSERT_TRUE(awakening->hasMoreOptions());
    EXPECT_FALSE(list->card("ep_demo_tutorial")->hasMoreOptions());
    InWindowDialog* options = list->showEpisodeOptions(std::make_shared<const StoryEpisode>(awakening->episode()));
    ASSERT_NE(options, nullptr);
    EXPECT_NE(options->button(QStringLiteral("Skip to Battle")), nullptr);
    // Closed before the next options are opened, so the two dialogs never lie over each other.
    options->dismiss();
    processEvents();
    InWindowDialog* plain =
        list->showEpisodeOptions(std::make_shared<const StoryEpisode>(list->card("ep_demo_tutorial")->episode()));
    EXPECT_NE(plain->button(QStringLiteral("Play Episode")), nullptr);
    // This episode has a battle too, but it has not been completed, so there is nothing to skip
    // yet.
    EXPECT_EQ(plain->button(QStringLiteral("Skip to Battle")), nullptr);
    plain->dismiss();
    processEvents();
}

TEST_F(StoryScreensTest, TheDemoBuildListsOnlyDemoEpisodesWithItsPanels) {
    // Set before the list is opened, so that the list is built for the demo.
    AppModeConfig::setCurrentForTesting(AppMode::demo);
    StoryModeScreen* list = openList();
    // Asserted, because the next line takes the first card and an empty list has none.
    ASSERT_EQ(list->cards().size(), 1u);
    EXPECT_EQ(list->cards().front()->episode().id, "ep_demo_tutorial");
    ASSERT_NE(list->demoFooter(), nullptr);
    EXPECT_TRUE(static_cast<StoryDemoFooter*>(list->demoFooter())
                    ->texts()
                    .contains(QStringLiteral("21 Major Arcana opponents to battle")));
}

TEST_F(StoryScreensTest, ABattleThatCannotStartShowsItsReasonAndStoresNoResult) {
    // The screen is pushed without the list, so the episode is marked as started by hand. The same
    // inProgress must still be there at the end.
    runTask(progress_->updateState(StoryState::initial().startEpisode("ep_broken_battle")));
    router.push(new StoryGameplayScreen("ep_broken_battle", false), "/story-gameplay");
    StoryGameplayScreen* screen = storyScreen();
    ASSERT_TRUE(waitFor([&] { return screen->view() == StoryGameplayScreen::View::error; }, 20, 10));
    EXPECT_TRUE(screen->page()->texts().join(' ').contains(QStringLiteral("broken")));
    EXPECT_NE(screen->page()->button(QStringLiteral("Back")), nullptr);
    // Gives a late completion time to arrive, so the checks below would see a result stored after
    // the error.
    advance(3000);
    EXPECT_EQ(stored().getEpisodeProgress("ep_broken_battle").status, EpisodeStatus::inProgress);
    EXPECT_TRUE(achievements().empty());
    EXPECT_EQ(screen->completionDialog(), nullptr);
}

// No input is given: both duels are ended by the episode itself, and the test only waits for the
// dialog.
TEST_F(StoryScreensTest, TwoBattlesInARowArePlayedOneAfterTheOther) {
    router.push(new StoryGameplayScreen("ep_two_battles", false), "/story-gameplay");
    StoryGameplayScreen* screen = storyScreen();
    ASSERT_TRUE(waitFor([&] { return screen->completionDialog() != nullptr; }, 800, 50));
    // The title follows the last battle's result.
    EXPECT_EQ(screen->completionDialog()->title(), QStringLiteral("Episode Ended")) << "the second duel was lost";
    // The log line proves that the second scene started a match of its own and did not just take
    // over the first one's result.
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "[StoryGameplay] Starting battle for scene: second_duel") !=
                lines.end());
}

// A scripted moment ends the match and still has a line to say; the finished match is cleared away while
// the line waits. Answered, the line leads to the result's beats: the scene's match is not started again,
// and the completion dialog lies on top and takes the click.
TEST_F(StoryScreensTest, ABattleThatEndsWhileAScriptedMomentPlaysIsNotStartedAgain) {
    router.push(new StoryGameplayScreen("ep_scripted_end", false), "/story-gameplay");
    StoryGameplayScreen* screen = storyScreen();
    // Catches the moment when the match is over but the scripted line still waits for its answer.
    ASSERT_TRUE(waitFor([&] {
        return screen->battle() && screen->battle()->isCompleted() && screen->storyController().isShowingDialogue();
    }));
    // The match is cleared away with the line unanswered, which brings the screen back to its
    // story view.
    ASSERT_TRUE(waitFor([&] { return screen->battle() == nullptr; }));
    EXPECT_EQ(screen->view(), StoryGameplayScreen::View::story);
    for (int step = 0; step < 200 && !screen->completionDialog(); ++step) {
        DialogueBox* line = screen->dialogueOverlay()->dialogueBox();
        if (line->isVisible())
            EXPECT_TRUE(clickOnTop(line));
        else
            advance(50);
    }
    InWindowDialog* dialog = screen->completionDialog();
    ASSERT_NE(dialog, nullptr);
    // Twice the clean-up's delay, so a match started again by the late clean-up would be there to
    // be seen.
    advance(StoryGameplayScreen::kBattleCleanupMs * 2);
    EXPECT_EQ(screen->battle(), nullptr);
    // The story returns to the same scene after the line, so a second start would leave a second
    // entry in the log.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[StoryGameplay] Starting battle for scene: duel"), 1);
    EXPECT_EQ(dialog->title(), QStringLiteral("Episode Complete!"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(clickOnTop(dialog->button(QStringLiteral("Continue"))));
    processEvents();
    // The screen was pushed straight onto the menu, so closing it leads there and not to a list.
    EXPECT_EQ(router.currentRouteName(), "/main-menu");
}

TEST_F(StoryScreensTest, ClosingDuringAWaitChangesNothing) {
    // Closed during the intro wait, during the clean-up after the match, and before the dialog opens.
    for (std::int64_t closeAfterMs : {std::int64_t{100}, std::int64_t{7200}, std::int64_t{7450}}) {
        SCOPED_TRACE(closeAfterMs);
        // Each round starts afresh, so a completion left by one closing time cannot be mistaken
        // for another's.
        runTask(progress_->updateState(StoryState::initial()));
        router.push(new StoryGameplayScreen("ep_two_battles", false), "/story-gameplay");
        // A QPointer turns null when its object is deleted, so it can be asked about the screen
        // after the pop.
        QPointer<StoryGameplayScreen> screen = storyScreen();
        advance(closeAfterMs);
        ASSERT_TRUE(screen);
        // Early in the intro there may be no battle yet, and then there is no match to follow.
        QPointer<UnifiedGameController> match = screen->battle() ? screen->battle()->controller() : nullptr;
        router.pop();
        processEvents();
        // Much longer than the closing times above, so whatever was still waiting comes due with
        // the screen already gone.
        advance(20000);
        EXPECT_FALSE(screen);
        // A match that was never made, or has been deleted, passes; one that still exists must
        // have been disposed of.
        EXPECT_TRUE(!match || match->isDisposed() || !match);
        EXPECT_NE(stored().getEpisodeProgress("ep_two_battles").status, EpisodeStatus::completed);
    }
}

// While a battle beat's line shows over the set-up, the board lights no base cell and the "Place Your
// CHAMPION" banner gives way to it; both come back once the line is answered and the story waits for the
// champion.
TEST_F(StoryScreensTest, TheSetUpCuesGiveWayToTheStorysLinesAndComeBack) {
    StoryGameplayScreen* screen = play(openList(), "ep_01_awakening");
    ASSERT_NE(screen, nullptr);
    read(screen, 0);
    StoryController& story = screen->storyController();
    // All four must hold at once: the battle view can be up before its line is shown, and the cues
    // are to be counted under the line.
    ASSERT_TRUE(waitFor([&] {
        return screen->view() == StoryGameplayScreen::View::battle && story.isBattleBeatSequenceActive() &&
               story.isShowingDialogue() && screen->dialogueOverlay()->isShowingContent();
    }));
    // Returns the number of lit base cells and of set-up banners. Events are processed first, so
    // the board and the prompts have taken in the story's latest state.
    const auto setupCues = [&] {
        processEvents();
        UnifiedGameScreenBody& body = *screen->body();
        const BoardViewModel& board = body.board()->model();
        const auto lit = std::count_if(board.cells.begin(), board.cells.end(), [](const BoardCellModel& cell) {
            return cell.highlight == CellHighlight::placementTarget;
        });
        const auto banners =
            std::count_if(body.prompts()->prompts().begin(), body.prompts()->prompts().end(),
                          [](const GamePrompt& prompt) { return prompt.kind == GamePrompt::Kind::setup; });
        // std::count_if returns a signed difference type, so both counts are cast to match the
        // pairs of int they are compared with.
        return std::pair{static_cast<int>(lit), static_cast<int>(banners)};
    };
    ASSERT_TRUE(screen->battle()->controller()->match().isInSetup());
    EXPECT_EQ(setupCues(), (std::pair{0, 0})) << "under the story's line";

    // The opponent's card names the Fool whole, at both sizes of the window.
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        router.resize(size);
        processEvents();
        const QRectF portrait = screen->body()->playerPanel()->card(true)->portraitRect();
        ASSERT_FALSE(portrait.isEmpty()) << size.width();
        // The lines are broken for the portrait's size, so each window size is tried. Joined with
        // spaces they must give the full name, which a shortened line would not.
        const PortraitNameLines name = portraitNameLines(QStringLiteral("Zephyr 0 - The Fool"), portrait);
        EXPECT_EQ(name.lines.join(QChar(' ')).toStdString(), "Zephyr 0 - The Fool") << size.width();
    }
    // Back to the fixture's size before the rest of the set-up is checked.
    router.resize(1280, 720);

    // A beat can have several lines, so Enter is repeated until none is showing; the limit ends
    // the loop if one never goes away.
    for (int step = 0; step < 20 && story.isShowingDialogue(); ++step) {
        QTest::keyClick(screen->dialogueOverlay()->dialogueBox(), Qt::Key_Return);
        advance(50);
    }
    ASSERT_FALSE(story.isShowingDialogue());
    // The match must still wait for its placements, or the returning cues would have no reason to
    // show.
    ASSERT_TRUE(screen->battle()->controller()->match().isInSetup());
    const auto [lit, banners] = setupCues();
    EXPECT_GT(lit, 0) << "the base cells light again";
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(screen->body()->prompts()->prompts().front().title, QStringLiteral("Place Your CHAMPION"));
}

// Writes the story screens as PNG pictures at 1280x720 and 1920x1080 when QUORVANE_SCREENSHOT_DIR names a
// folder: the list (normal and demo), the story view, a battle with dialogue and a highlighted panel, and
// the completion dialogs of a won and a lost episode.
TEST_F(StoryScreensTest, WritesTheStoryScreenShots) {
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    // The cards' pictures too, as the packaged client shows them.
    std::filesystem::copy(std::filesystem::path(QUORVANE_SOURCE_ROOT) / "assets" / "card_art",
                          root_ / "assets" / "card_art", std::filesystem::copy_options::recursive);
    // Puts the test's folder in place as the client's assets; kept until the end of the test, as
    // every picture below is drawn from it.
    const StartUpAssets assets(std::make_shared<AssetBundle>(root_));
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        router.resize(size);
        const QString suffix = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        // Names a picture after its view and the window's size, for example
        // story_list_1280x720.png.
        auto save = [&](const QString& name) {
            processEvents();
            // Ends a running cross-fade, so the picture shows one background and not a blend of
            // two.
            if (StoryGameplayScreen* shown = storyScreen())
                shown->backgroundLayer()->fade().jumpToEnd();
            router.grab().save(folder + QStringLiteral("/story_") + name + suffix);
        };
        // One completed episode, so the list also shows a card with its completion.
        runTask(progress_->startEpisode("ep_00_test"));
        runTask(progress_->completeEpisode("ep_00_test", true));
        StoryModeScreen* list = openList();
        save(QStringLiteral("list"));

        StoryGameplayScreen* screen = play(list, "ep_01_awakening");
        ASSERT_NE(screen, nullptr);
        // Longer than the background's fade of 500 ms.
        advance(600);
        save(QStringLiteral("story_view"));
        // The first character on the stage, speaking.
        for (int step = 0; step < 20 && screen->characterLayer()->characters().empty(); ++step) {
            // Reads on line by line only until somebody stands on the stage; read() would go on to
            // the battle.
            QTest::keyClick(screen->dialogueOverlay()->dialogueBox(), Qt::Key_Return);
            advance(50);
        }
        advance(3000);
        save(QStringLiteral("stage_character"));
        read(screen, 0);
        for (int step = 0; step < 300 && !(screen->view() == StoryGameplayScreen::View::battle &&
                                           screen->dialogueOverlay()->isShowingContent());
             ++step)
            advance(50);
        // Lets the battle's opening movements settle before the picture is taken.
        advance(2000);
        save(QStringLiteral("battle_dialogue"));
        router.pop();
        processEvents();

        screen = play(list, "ep_screen_test");
        read(screen, 0);
        // read() stopped at the battle. The episode's script ends the match, and the story view
        // coming back shows that its last lines can be read.
        waitFor([&] { return screen->view() == StoryGameplayScreen::View::story; }, 400, 50);
        read(screen, 0);
        waitFor([&] { return screen->completionDialog() != nullptr; });
        advance(500);
        save(QStringLiteral("completion"));
        // Two pages are closed, the story screen and the list under it, so the next part opens its
        // list from the menu again.
        router.pop();
        router.pop();
        processEvents();

        // "Chapter 1: Awakening" lost in its battle.
        list = openList();
        screen = play(list, "ep_01_awakening");
        ASSERT_NE(screen, nullptr);
        // Asserted, so that no picture of an episode still under way is saved as the lost one's
        // dialog.
        ASSERT_NE(finish(screen, false), nullptr);
        advance(500);
        save(QStringLiteral("completion_lost"));
        router.pop();
        router.pop();
        processEvents();

        AppModeConfig::setCurrentForTesting(AppMode::demo);
        openList();
        save(QStringLiteral("list_demo"));
        router.pop();
        processEvents();
        // Set back for the next window size. In the demo build the list holds a single episode,
        // and the ones played at the top of the loop would have no cards.
        AppModeConfig::setCurrentForTesting(AppMode::debug);
    }
}

}  // namespace
}  // namespace quorvane::testing

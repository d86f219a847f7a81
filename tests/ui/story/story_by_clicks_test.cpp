// A story episode played as a person plays it, by clicks only: from the client's menu to the story list,
// "Chapter 1: Awakening" read through its lines and choices, its tutorial battle against the Fool played on
// the game screen under the story's lines, its result stored and shown in the completion dialog, and the
// dialog's Continue. When QUORVANE_SCREENSHOT_DIR names a folder, the battle's set-up, a battle turn and its
// end are written there as 1280x720 pictures.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QDir>

#include "controller/story_battle.h"
#include "story/story_controller.h"
#include "support/scripted_person.h"
#include "ui/client_window.h"
#include "ui/game/clicking_person_driver.h"
#include "ui/game/tribute_by_clicks.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/in_window_dialog.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/shell/localization.h"
#include "ui/story/choice_panel.h"
#include "ui/story/dialogue_box.h"
#include "ui/story/dialogue_overlay.h"
#include "ui/story/episode_card.h"
#include "ui/story/story_gameplay_screen.h"
#include "ui/story/story_mode_screen.h"
#include "ui/story/story_store_fixture.h"

namespace quorvane::testing {
namespace {

constexpr const char* kAwakening = "ep_01_awakening";

// How the person plays the battle: to win, or without a fight (nothing cast, no unit moved or attacking),
// which the Fool wins.
enum class Play { toWin, withoutAFight };

struct StoryRun {
    std::uint64_t seed;
    Play play;
    bool won;
    // The match ends while one of the story's moments in the battle still plays.
    bool endsDuringAMoment;
    // Whether Eris warns that the champion is badly hurt (none: either may be right for the run).
    std::optional<bool> warnsOfTheChampion = std::nullopt;
};

class StoryByClicksTest : public StoryStoreTest {
protected:
    StoryByClicksTest() {
        // The story's timed moments and the match's announcements run at top speed.
        AnimationConfig::instance().setSpeedMultiplier(AnimationConfig::kMinMultiplier);
    }

    void advanceSlice() { advance(kSliceMs); }

    // Menu, Story Mode, the episode's card: the story screen, loaded.
    StoryGameplayScreen* openAwakening() {
        auto* menu = window.page<MainMenuScreen>();
        if (!menu)
            return nullptr;
        menu->entryController().jumpToEnd();
        processEvents();
        EXPECT_TRUE(clickOnTop(menu->entry(i18n("main_menu.story_mode"))));
        auto* list = window.page<StoryModeScreen>();
        if (!list || !waitFor([&] { return !list->isLoading() && list->card(kAwakening); }))
            return nullptr;
        EXPECT_TRUE(clickOnTop(list->card(kAwakening)));
        auto* screen = window.page<StoryGameplayScreen>();
        if (!screen || !waitFor([&] { return screen->view() != StoryGameplayScreen::View::loading; }))
            return nullptr;
        return screen;
    }

    // The person's answer to the story: the first choice, else the line shown. False when the story shows
    // nothing to answer.
    bool answerTheStory(StoryGameplayScreen& screen) {
        DialogueOverlay* overlay = screen.dialogueOverlay();
        if (!overlay || !overlay->isShowingContent())
            return false;
        ChoicePanel* choices = overlay->choicePanel();
        if (choices->isVisible() && !choices->buttons().empty()) {
            EXPECT_TRUE(clickOnTop(choices->buttons().front()));
            return true;
        }
        if (!overlay->dialogueBox()->isVisible())
            return false;
        EXPECT_TRUE(clickOnTop(overlay->dialogueBox()));
        return true;
    }

    // A decision of the scripted person, kept as it is to win, or turned into a pass without a fight.
    static std::optional<PersonDecision> withoutAFight(std::optional<PersonDecision> decision) {
        using Kind = PersonDecision::Kind;
        if (!decision)
            return decision;
        switch (decision->kind) {
            case Kind::move:
            case Kind::attack:
            case Kind::useBattleAbility:
                decision->kind = Kind::wait;
                return decision;
            case Kind::castCard:
            case Kind::socketCard:
            case Kind::placeTrap:
            case Kind::useUnitAbility:
            case Kind::useItem:
                decision->kind = Kind::endTurn;
                return decision;
            default:
                return decision;
        }
    }

    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QSize before = window.router.size();
        window.router.resize(1280, 720);
        processEvents();
        EXPECT_TRUE(window.router.grab().save(
            QDir(folder).filePath(QStringLiteral("story_by_clicks_%1_1280x720.png").arg(name))));
        window.router.resize(before);
        processEvents();
    }

    // The person's clicks in the battle of the screen, through its window, waiting while the story speaks.
    std::unique_ptr<ClickingPersonDriver> clickingDriver(StoryGameplayScreen& screen, UnifiedGameController& c) {
        auto driver = std::make_unique<ClickingPersonDriver>(*screen.body(), c, time.clock());
        driver->throughWindow = true;
        driver->waitStepMs = 50;
        StoryController& story = screen.storyController();
        driver->answerAwaited = [&story] { return story.isShowingDialogue(); };
        return driver;
    }

    // The episode from the menu to the completion dialog's Continue, by clicks; then the store, opened
    // afresh, holds the result.
    void playAwakening(const StoryRun& run) {
        seed = run.seed;
        StoryGameplayScreen* screen = openAwakening();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(stored().getEpisodeProgress(kAwakening).status, EpisodeStatus::inProgress);

        ScriptedPerson person;
        std::unique_ptr<ClickingPersonDriver> driver;
        StoryController& story = screen->storyController();
        bool shotSetup = false, shotTurn = false;
        std::optional<std::string> opponent;
        for (int slice = 0; slice < kSliceLimit && !screen->completionDialog(); ++slice) {
            if (StoryBattle* shown = screen->battle(); !shotSetup && shown && shown->isUiReady() &&
                                                       screen->view() == StoryGameplayScreen::View::battle &&
                                                       shown->controller()->match().isInSetup()) {
                shotSetup = true;
                shoot(QStringLiteral("setup"));
            }
            if (answerTheStory(*screen)) {
                advanceSlice();
                continue;
            }
            StoryBattle* battle = screen->battle();
            if (screen->view() == StoryGameplayScreen::View::battle && battle && !battle->isCompleted()) {
                UnifiedGameController& c = *battle->controller();
                if (!driver) {
                    driver = clickingDriver(*screen, c);
                    opponent = c.match().getPlayerName(Player::player2);
                }
                const GameState& match = c.match().state();
                if (!shotTurn && match.phase == GamePhase::battlePhase && c.focus().currentBattleUnit() &&
                    c.focus().currentBattleUnit()->owner == Player::player1) {
                    shotTurn = true;
                    shoot(QStringLiteral("battle_turn"));
                }
                // A person waits while the story holds the board.
                if (story.isStoryInputLocked() || story.isShowingDialogue()) {
                    advanceSlice();
                    continue;
                }
                std::optional<PersonDecision> decision = person.decide(c);
                if (run.play == Play::withoutAFight)
                    decision = withoutAFight(decision);
                if (decision)
                    driver->carryOut(*decision);
            }
            advanceSlice();
        }
        InWindowDialog* dialog = screen->completionDialog();
        ASSERT_NE(dialog, nullptr) << "the story stands at " << (lines.empty() ? "" : lines.back());

        // The match was the Fool's, started once, and ended as the run expects.
        EXPECT_EQ(opponent, "Zephyr 0 - The Fool");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[StoryGameplay] Starting battle for scene: first_lesson"), 1);
        const auto printed = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(printed(std::string("[StoryGameplay] Battle complete: victory=") + (run.won ? "true" : "false")));
        EXPECT_EQ(printed("[StoryController] Battle scene - match ended, its result follows"), run.endsDuringAMoment);
        if (run.warnsOfTheChampion) {
            EXPECT_EQ(printed("[StoryController] Trigger matched: champion_in_danger"), *run.warnsOfTheChampion);
        }

        // The tutorial's set-up in its order: the champion's step is told and the champion placed while the
        // story waits for it, then the castle's step and the castle, then the first turn. A click that came
        // before the story told what to do would have placed the champion first.
        const std::vector<std::string> steps{
            "[StoryController] Trigger matched: place_champion",
            "[StoryController] Completing active waitForAction: placeChampion",
            "[StoryController] Trigger matched: place_castle",
            "[StoryController] Completing active waitForAction: placeCastle",
            "[StoryController] Trigger matched: first_turn",
        };
        std::vector<std::ptrdiff_t> at;
        for (const std::string& step : steps)
            at.push_back(std::find(lines.begin(), lines.end(), step) - lines.begin());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_LT(at[i], static_cast<std::ptrdiff_t>(lines.size())) << steps[i];
            if (i > 0) {
                EXPECT_LT(at[i - 1], at[i]) << steps[i - 1] << " comes before " << steps[i];
            }
        }
        for (const char* action : {"placeChampion", "placeCastle"})
            EXPECT_FALSE(
                printed(std::string("[StoryController] Pre-completing action (beat not waiting yet): ") + action));

        // The dialog is shown over everything and takes the click.
        advance(StoryGameplayScreen::kBattleCleanupMs * 2);
        EXPECT_EQ(screen->battle(), nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->title(), run.won ? QStringLiteral("Episode Complete!") : QStringLiteral("Episode Ended"));
        EXPECT_TRUE(dialog->text().contains(QStringLiteral("\"Chapter 1: Awakening\"")))
            << dialog->text().toStdString();
        shoot(run.won ? QStringLiteral("end_won") : QStringLiteral("end_lost"));
        EXPECT_TRUE(clickOnTop(dialog->button(QStringLiteral("Continue"))));
        processEvents();
        auto* list = window.page<StoryModeScreen>();
        ASSERT_NE(list, nullptr) << window.router.currentRouteName();

        // What the store holds for the next start of the client.
        EpisodeProgress kept;
        ASSERT_TRUE(waitFor([&] {
            DatabaseHelper reopened(storeFolder());
            StoryProgressService service(reopened);
            kept = runTask(service.getState()).getEpisodeProgress(kAwakening);
            return kept.status == EpisodeStatus::completed;
        }));
        EXPECT_EQ(kept.victoryAchieved, run.won);
        EXPECT_EQ(kept.playCount, 1);
        ASSERT_TRUE(waitFor(
            [&] { return list->card(kAwakening) && list->card(kAwakening)->status() == EpisodeStatus::completed; }));
    }

    static constexpr std::int64_t kSliceMs = 200;
    static constexpr int kSliceLimit = 2'000'000 / kSliceMs;
    // Small while nobody looks: a frame at 1280x720 paints twice the pixels.
    ClientWindow window{QSize(960, 540)};
};

TEST_F(StoryByClicksTest, AwakeningWon) {
    playAwakening({.seed = 5, .play = Play::toWin, .won = true, .endsDuringAMoment = false});
}

TEST_F(StoryByClicksTest, AwakeningLost) {
    playAwakening({.seed = 2, .play = Play::withoutAFight, .won = false, .endsDuringAMoment = false});
}

// The Fool's last blow leaves the champion below the warning's HP: the match is over, so Eris does not warn
// (and no moment of the battle plays on after its result).
TEST_F(StoryByClicksTest, AwakeningLostByABlowThatLeavesTheChampionBadlyHurtBringsNoWarning) {
    playAwakening({.seed = 7,
                   .play = Play::withoutAFight,
                   .won = false,
                   .endsDuringAMoment = false,
                   .warnsOfTheChampion = false});
}

// In the battle's first free main phase of the person, a tribute card is summoned by clicks: the card,
// TRIBUTE, two units on the board, SUMMON on the strip, the unit's cell.
TEST_F(StoryByClicksTest, ATributeCardIsSummonedByClicksInTheBattle) {
    seed = 5;
    StoryGameplayScreen* screen = openAwakening();
    ASSERT_NE(screen, nullptr);
    ScriptedPerson person;
    std::unique_ptr<ClickingPersonDriver> driver;
    StoryController& story = screen->storyController();
    // Lets time pass, the story answered, until the condition holds.
    const auto waitUntil = [&](const std::function<bool()>& condition) {
        for (int slice = 0; slice < 200 && !condition(); ++slice) {
            answerTheStory(*screen);
            advanceSlice();
        }
        return condition();
    };
    for (int slice = 0; slice < kSliceLimit && !screen->completionDialog(); ++slice) {
        if (answerTheStory(*screen)) {
            advanceSlice();
            continue;
        }
        StoryBattle* battle = screen->battle();
        if (screen->view() == StoryGameplayScreen::View::battle && battle && !battle->isCompleted()) {
            UnifiedGameController& c = *battle->controller();
            if (!driver)
                driver = clickingDriver(*screen, c);
            if (story.isStoryInputLocked() || story.isShowingDialogue()) {
                advanceSlice();
                continue;
            }
            const GameState& match = c.match().state();
            const std::vector<Position> cells = tribute_by_clicks::freeCells(c, Player::player1);
            if (match.phase == GamePhase::mainPhase && match.currentPlayer == Player::player1 &&
                !c.isAnyAnimationActive() && !c.focus().pendingPlacementCard() &&
                c.interaction()->activeMode<input_mode::Idle>() && cells.size() == 2) {
                tribute_by_clicks::stage(c.match().arrangeState(), Player::player1, cells);
                screen->body()->refreshNow();
                tribute_by_clicks::summon(*driver, c, cells, waitUntil);
                EXPECT_TRUE(tribute_by_clicks::summoned(match, Player::player1));
                return;
            }
            if (std::optional<PersonDecision> decision = person.decide(c))
                driver->carryOut(*decision);
        }
        advanceSlice();
    }
    FAIL() << "the person never had a free main phase";
}

}  // namespace
}  // namespace quorvane::testing

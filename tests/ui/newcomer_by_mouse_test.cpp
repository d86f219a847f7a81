// A newcomer uses the demo client by mouse from its own start: the splash, every page the menu opens and
// the way back from it (the back arrow and Escape), and a match against the computer where a trap is set
// through its strip and a discard choice longer than its popup scrolls. When QUORVANE_SCREENSHOT_DIR names a
// folder, what the newcomer sees at each step is written there as 1280x720 pictures.

#include <algorithm>
#include <optional>
#include <vector>

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "controller/controller_fixture.h"
#include "picture_test_fixture.h"
#include "rules/vision_pass.h"
#include "support/active_mode.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/scripted_person.h"
#include "support/unit_fixtures.h"
#include "support/widgets/packaged_gameplay_sources.h"
#include "ui/game/action_panel.h"
#include "ui/game/clicking_person_driver.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/player_panel.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_dialog.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/shell/localization.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"
#include "ui/splash/splash_screen.h"

namespace quorvane::testing {
namespace {

class NewcomerByMouseTest : public PictureTest {
protected:
    NewcomerByMouseTest() {
        AppModeConfig::setCurrentForTesting(AppMode::demo);
        DebugGameplayScreen::setSourcesForTesting(packagedGameplaySources(time.clock(), 3));
        app.resize(1280, 720);
        app.show();
    }
    ~NewcomerByMouseTest() override {
        driver.reset();
        DebugGameplayScreen::setSourcesForTesting(std::nullopt);
    }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    // Waits in match time and, for the page transitions that run on wall time, in wall time too.
    template <typename Condition>
    bool waitFor(Condition condition, int limitMs = 30'000) {
        return QTest::qWaitFor(
            [&] {
                advance(50);
                return condition();
            },
            limitMs);
    }
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processEvents();
    }
    void shoot(const QString& name) {
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        processEvents();
        const QString file = QDir(folder).filePath(QStringLiteral("newcomer_%1_1280x720.png").arg(name));
        EXPECT_TRUE(app.grab().save(file)) << file.toStdString();
    }

    // From the splash, by a key, to the menu shown whole.
    MainMenuScreen* reachMenu() {
        advance(SplashScreen::kPauseMs + 50);
        QTest::keyClick(app.router().currentPage(), Qt::Key_Space);
        return waitForMenu();
    }
    MainMenuScreen* waitForMenu() {
        auto* menu = qobject_cast<MainMenuScreen*>(app.router().currentPage());
        const bool shown = waitFor([&] {
            menu = qobject_cast<MainMenuScreen*>(app.router().currentPage());
            return menu && menu->isVisible();
        });
        return shown ? menu : nullptr;
    }

    UnifiedGameController& c() { return *screen->controller(); }
    UnifiedGameScreenBody& body() { return *screen->body(); }
    GameState& arrange() { return c().match().arrangeState(); }
    PlayerState& me() { return arrange().getPlayerState(c().interaction()->humanPlayer()); }
    bool personsMainPhase() {
        const GameState& game = c().match().state();
        return game.phase == GamePhase::mainPhase && game.currentPlayer == c().interaction()->humanPlayer() &&
               c().match().turns().hasActionCompleter() && !c().isAnyAnimationActive() &&
               !c().personInput().personPrompt();
    }
    void settle() {
        c().notify();
        for (int turn = 0; turn < 4; ++turn)
            processEvents();
    }
    GameActionButton* visibleButton(const QString& label) {
        for (GameActionButton* button : body().findChildren<GameActionButton*>())
            if (button->isVisible() && button->text() == label)
                return button;
        return nullptr;
    }
    void press(const QString& label) {
        GameActionButton* button = visibleButton(label);
        ASSERT_NE(button, nullptr) << label.toStdString();
        ASSERT_TRUE(button->isEnabled()) << label.toStdString();
        driver->clickButton(button);
    }
    const GamePrompt* strip() {
        for (const GamePrompt& prompt : body().prompts()->prompts())
            if (prompt.shape == GamePrompt::Shape::strip)
                return &prompt;
        return nullptr;
    }

    // Play Demo, START GAME with its defaults, and the mulligan and set-up by clicks up to the first main
    // phase of the person.
    void startAMatch(MainMenuScreen& menu) {
        click(menu.entry(i18n("main_menu.gameplay_demo")));
        auto* dialog = app.findChild<GameModeDialog*>();
        ASSERT_NE(dialog, nullptr);
        processEvents();
        ASSERT_TRUE(dialog->canStart());
        click(dialog->startButton());
        ASSERT_TRUE(waitFor([&] { return app.router().currentRouteName() == "/debug-gameplay"; }));
        screen = qobject_cast<DebugGameplayScreen*>(app.router().currentPage());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitFor([&] { return screen->body() && !screen->isLoading(); }));
        driver = std::make_unique<ClickingPersonDriver>(body(), *screen->controller(), time.clock());
        ScriptedPerson person;
        for (int slice = 0; slice < 4000 && !personsMainPhase(); ++slice) {
            if (const std::optional<PersonDecision> decision = person.decide(c()))
                driver->carryOut(*decision);
            advance(50);
        }
        ASSERT_TRUE(personsMainPhase());
    }

    MyApp app;
    DebugGameplayScreen* screen = nullptr;
    std::unique_ptr<ClickingPersonDriver> driver;
    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

// Each page the menu opens has its title bar; its back arrow and Escape both lead back to the menu.
TEST_F(NewcomerByMouseTest, EveryPageTheMenuOpensLeadsBackByItsArrowAndByEscape) {
    MainMenuScreen* menu = reachMenu();
    ASSERT_NE(menu, nullptr);
    menu->entryController().jumpToEnd();  // the menu shown whole
    shoot(QStringLiteral("menu"));
    // Online Play talks to servers; its page and its way back are walked over stand-in servers elsewhere.
    for (const char* key : {"main_menu.lan_play", "main_menu.story_demo", "main_menu.deck_builder",
                            "main_menu.avatar_builder", "main_menu.settings"}) {
        SCOPED_TRACE(key);
        for (const bool byEscape : {false, true}) {
            click(menu->entry(i18n(key)));
            ASSERT_TRUE(waitFor([&] { return app.router().currentRouteName() != "/main-menu"; }));
            QWidget* page = app.router().currentPage();
            ASSERT_TRUE(waitFor([&] { return page->isVisible(); }));
            QAbstractButton* back = Router::backControlOf(page);
            ASSERT_NE(back, nullptr) << app.router().currentRouteName();
            EXPECT_TRUE(back->isVisible());
            if (!byEscape) {
                shoot(QString::fromLatin1(key).section('.', 1));
                click(back);
            } else {
                QTest::keyClick(page, Qt::Key_Escape);
            }
            menu = waitForMenu();
            ASSERT_NE(menu, nullptr) << "still on " << app.router().currentRouteName();
        }
    }
}

// A trap set through SET TRAP, its strip and CANCEL; then a discard choice longer than its popup, which
// scrolls so that its last card and CANCEL can be reached.
TEST_F(NewcomerByMouseTest, ATrapIsSetAndALongDiscardChoiceScrollsInAMatchFromTheMenu) {
    MainMenuScreen* menu = reachMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(startAMatch(*menu));
    const auto snare = packagedCard("minor_arcana/trap_snare_net");
    std::vector<std::shared_ptr<const CardModel>> hand{snare};
    for (int index = 0; index < 9; ++index)
        hand.push_back(makeSpellCard(1, "neutral", "spare_" + std::to_string(index)));
    me().hand = hand;
    me().flow = 10;
    me().flowCap = 10;
    settle();
    shoot(QStringLiteral("main_phase"));

    // The trap: its popup offers SET TRAP; the strip says what to click and CANCEL gives up.
    driver->clickHandCardOnce(0);
    ASSERT_TRUE(body().popup()->isVisible());
    shoot(QStringLiteral("trap_popup"));
    press(QStringLiteral("SET TRAP"));
    ASSERT_NE(strip(), nullptr);
    EXPECT_TRUE(strip()->subtitle.startsWith(QStringLiteral("Click")));
    shoot(QStringLiteral("trap_strip"));
    press(QStringLiteral("CANCEL"));
    EXPECT_TRUE(c().interaction()->activeMode<input_mode::Idle>());
    EXPECT_EQ(strip(), nullptr);
    EXPECT_EQ(me().hand.size(), hand.size());
    driver->clickHandCardOnce(0);
    press(QStringLiteral("SET TRAP"));
    const std::vector<Position> cells = modeOr<input_mode::TrapPlacement>(*c().interaction()).candidates;
    ASSERT_FALSE(cells.empty());
    driver->clickCellAt(cells.front());
    EXPECT_TRUE(arrange().getTile(cells.front())->getTrapForPlayer(c().interaction()->humanPlayer()));
    EXPECT_EQ(me().hand.size(), hand.size() - 1);
    shoot(QStringLiteral("trap_set"));

    // A unit whose ability costs a hand card: its discard choice lists nine cards, more than fit.
    Position cell;
    for (const Position free : c().match().validSummonPlacements(*packagedCard("minor_arcana/unit_black_009"),
                                                                 c().interaction()->humanPlayer()))
        cell = free;
    auto unit =
        std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_049"), arrange().generateInstanceId("test"),
                                      c().interaction()->humanPlayer(), cell);
    ASSERT_TRUE(arrange().placeUnit(unit, cell));
    settle();
    driver->clickCellAt(cell);
    SelectionPopup& popup = *body().popup();
    ASSERT_TRUE(popup.isVisible());
    auto* use = popup.findChild<GameActionButton*>(QStringLiteral("ability:0"));
    ASSERT_NE(use, nullptr);
    driver->clickButton(use);
    ASSERT_TRUE(popup.isVisible());
    ASSERT_EQ(popup.model().kind, SelectionPopupModel::Kind::discardCard);
    ASSERT_EQ(popup.panels().size(), me().hand.size());
    shoot(QStringLiteral("discard_choice_top"));
    GameActionButton* cancel = popup.button(QStringLiteral("CANCEL"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->visibleRegion().isEmpty()) << "the choice is longer than its popup";
    // The wheel brings the rest into view.
    auto* scroll = popup.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    for (int turn = 0; turn < 20 && scroll->verticalScrollBar()->value() < scroll->verticalScrollBar()->maximum();
         ++turn) {
        const QPointF at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        processEvents();
    }
    EXPECT_EQ(cancel->visibleRegion().boundingRect().size(), cancel->size());
    shoot(QStringLiteral("discard_choice_scrolled"));
    driver->clickButton(cancel);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(me().hand.size(), hand.size() - 1);
}

// Unmaking by mouse ("Destroy a unit": any unit its seat sees): with no enemy in sight its aiming offers the
// person's own units alone, and CANCEL spends nothing; with one in sight, CAST, a click on the enemy, and the
// enemy is destroyed.
TEST_F(NewcomerByMouseTest, UnmakingDestroysAnEnemyInSightByMouse) {
    MainMenuScreen* menu = reachMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(startAMatch(*menu));
    const Player person = c().interaction()->humanPlayer();
    const auto unmaking = packagedCard("minor_arcana/spell_black_052");
    me().hand = {unmaking};
    me().flow = 10;
    me().flowCap = 10;
    for (const UnitRef& unit : arrange().getPlayerUnits(opponentOf(person)))
        ASSERT_FALSE(arrange().isVisibleTo(unit->position, person)) << "an enemy stands in sight already";
    settle();

    driver->clickHandCardOnce(0);
    ASSERT_TRUE(body().popup()->isVisible());
    press(QStringLiteral("CAST"));
    const auto* ownOnly = std::get_if<input_mode::UnitTargeting>(&c().interaction()->inputMode());
    ASSERT_NE(ownOnly, nullptr) << "CAST opened no aiming";
    ASSERT_FALSE(ownOnly->candidates.empty());
    for (const UnitRef& unit : ownOnly->candidates)
        EXPECT_EQ(unit->owner, person) << unit->instanceId << " is offered out of sight";
    shoot(QStringLiteral("unmaking_own_units"));
    press(QStringLiteral("CANCEL"));
    EXPECT_EQ(me().hand.size(), 1u);
    EXPECT_EQ(me().flow, 10);

    // An enemy beside the person's champion, in its sight.
    const UnitRef champion = me().champion;
    std::optional<Position> beside;
    for (const Position cell : champion->position.allNeighbors())
        if (arrange().getTile(cell) && arrange().cellsAreFree({cell}, nullptr) && !beside)
            beside = cell;
    ASSERT_TRUE(beside);
    auto enemy = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_009"), "unmade_enemy",
                                               opponentOf(person), *beside);
    ASSERT_TRUE(arrange().placeUnit(enemy, *beside));
    calculateVision(arrange(), Player::player1);
    calculateVision(arrange(), Player::player2);
    settle();

    driver->clickHandCardOnce(0);
    press(QStringLiteral("CAST"));
    const auto* aim = std::get_if<input_mode::UnitTargeting>(&c().interaction()->inputMode());
    ASSERT_NE(aim, nullptr) << "CAST opened no aiming";
    EXPECT_NE(std::find(aim->candidates.begin(), aim->candidates.end(), enemy), aim->candidates.end());
    shoot(QStringLiteral("unmaking_aim"));
    driver->clickCellAt(enemy->position);
    ASSERT_TRUE(waitFor([&] { return !arrange().getUnitById("unmade_enemy") && !c().isAnyAnimationActive(); }));
    EXPECT_TRUE(me().hand.empty());
    EXPECT_EQ(std::count(me().scrapPile.begin(), me().scrapPile.end(), unmaking), 1);
    EXPECT_EQ(me().flow, 10 - unmaking->cost);
    shoot(QStringLiteral("unmaking_done"));
}

// A cell spell socketed by mouse is cast from its slot through the same aiming as from the hand: CAST on the
// socketed card opens the cell aiming, CANCEL leaves the card in its slot with its Flow, and a click on a
// highlighted cell casts it from there.
TEST_F(NewcomerByMouseTest, ASocketedCellSpellIsAimedFromItsSlotAndItsCancelKeepsIt) {
    MainMenuScreen* menu = reachMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(startAMatch(*menu));
    const Player person = c().interaction()->humanPlayer();
    const auto meteor = packagedCard("minor_arcana/spell_neutral_meteor_call");
    me().hand = {meteor};
    me().flow = 10;
    me().flowCap = 10;
    settle();

    driver->clickHandCardOnce(0);
    press(QStringLiteral("SOCKET"));
    ASSERT_NE(body().socketDialog(), nullptr);
    click(body().socketDialog()->slotButton(0));
    settle();
    ASSERT_TRUE(me().sockets[0] && me().sockets[0]->card == meteor);
    EXPECT_EQ(me().flow, 10) << "socketing costs nothing";

    SocketSlotTile* tile = body().playerPanel()->sockets(person == Player::player2)->tile(0);
    const auto castFromTile = [&] {
        driver->clickWidget(tile, tile->tileRect().center().toPoint());
        press(QStringLiteral("CAST"));
    };
    ASSERT_NO_FATAL_FAILURE(castFromTile());
    const auto* aim = std::get_if<input_mode::CellTargeting>(&c().interaction()->inputMode());
    ASSERT_NE(aim, nullptr) << "CAST from the slot opened no cell aiming";
    ASSERT_FALSE(aim->candidates.empty());
    shoot(QStringLiteral("socketed_meteor_aim"));
    press(QStringLiteral("CANCEL"));
    ASSERT_TRUE(me().sockets[0] && me().sockets[0]->card == meteor) << "the cancelled card left its slot";
    EXPECT_EQ(me().flow, 10);

    ASSERT_NO_FATAL_FAILURE(castFromTile());
    aim = std::get_if<input_mode::CellTargeting>(&c().interaction()->inputMode());
    ASSERT_NE(aim, nullptr);
    driver->clickCellAt(aim->candidates.front());
    ASSERT_TRUE(waitFor([&] { return !me().sockets[0] && !c().isAnyAnimationActive(); }));
    EXPECT_EQ(me().flow, 10 - meteor->cost);
    EXPECT_EQ(std::count(me().scrapPile.begin(), me().scrapPile.end(), meteor), 1);
    EXPECT_TRUE(std::any_of(c().match().state().log.begin(), c().match().state().log.end(),
                            [](const std::string& line) { return line.find("Meteor Call") != std::string::npos; }));
}

}  // namespace
}  // namespace quorvane::testing

// The older stand-alone board over a store in a temporary folder: its loading failure, the match it builds
// from the newest saved deck, and its taps straight on the match facade.

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include "content/card_loader_service.h"
#include "content/database_fixture.h"
#include "controller/controller_fixture.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "support/unit_fixtures.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/dev/dev_page.h"
#include "ui/dev/gameplay_screen.h"
#include "ui/game/selection_popup.h"
#include "ui/picture_test_fixture.h"
#include "ui/shell/router.h"

namespace quorvane {

// Gives the tests a writable reference to the running match's state, where the other tests read it
// as const through game(). It goes through game_, so the tests call it only after the screen has
// reached its match view.
struct GameplayScreenProbe {
    static GameState& arrange(GameplayScreen& screen) { return screen.game_->arrangeState(); }
};

namespace testing {
namespace {

// A store in a temporary folder, debug mode and virtual time for each test. The router owns the
// pages pushed on it, the screen among them, and the screen works on the store through a plain
// pointer, so the store has to outlive the router.
class GameplayScreenTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        AppModeConfig::setCurrentForTesting(AppMode::debug);
        store = std::make_unique<DatabaseHelper>(databasesFolder_);
    }
    // The order matters: the router goes first and takes the screen with it, settle() then carries
    // out deletions that were only posted, and only after that is the store closed. The base class
    // comes last, as its set-up ran first.
    void TearDown() override {
        delete router;
        router = nullptr;
        settle();
        store.reset();
        AppModeConfig::resetForTesting();
        StoreFixture::TearDown();
    }
    // Handling one event can post another, hence several rounds. Deferred deletions are sent by
    // hand because processEvents() alone does not deliver them when no event loop is running, as
    // in a test.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The packaged cards in the store, and a saved deck of the first champion and twelve units three times.
    void saveDeck() {
        tsl::ordered_map<std::string, std::string> texts;
        DeckCardCounts counts;
        std::string champion;
        for (const auto& card : pool) {
            texts[card->id] = card->toJson().dump();
            const bool hero = card->stats && card->stats->isHeroUnit;
            const bool castle = card->stats && card->stats->isCastle;
            // Only the first hero becomes the champion. Later heroes fall through to the second
            // branch, where !hero keeps them out of the deck, as the other conditions do with
            // castles and tokens.
            if (hero && champion.empty())
                champion = card->id;
            else if (card->isUnit() && !hero && !castle && !card->isToken() && counts.size() < 12)
                counts[card->id] = 3;
        }
        // Added after the loop so that it takes none of the twelve places. No card text is stored
        // under this id, so the saved deck holds 12 x 3 = 36 known cards and 2 that cannot be
        // found.
        counts["no_such_card"] = 2;
        CardLoaderService(*store).loadCardsFromJsonStrings(texts);
        store->saveDeck(counts, std::nullopt, "Thorns", champion, std::nullopt, {});
    }
    // Builds a new router on each call and overwrites the member, so a test that opens twice must
    // delete the first router itself. The returned screen belongs to the router.
    GameplayScreen* open() {
        router = new Router;
        router->resize(1280, 720);
        // A bare page stands in for the menu, so the screen is the second page and leaving it has
        // somewhere to return to.
        router->push(new QWidget, "/main-menu");
        auto* screen = new GameplayScreen(store.get());
        router->push(screen, "/gameplay");
        router->show();
        // At most 50 steps of 10 ms, that is 500 ms of virtual time, ending early once loading is
        // over. Running out is not reported here, so callers check view() before they go on.
        for (int i = 0; i < 50 && screen->view() == GameplayScreen::View::loading; ++i) {
            time.clock().advance(10);
            settle();
        }
        return screen;
    }

    VirtualTime time;
    ControllerCardPool pool = packagedControllerPool();
    std::unique_ptr<DatabaseHelper> store;
    // Deleted in TearDown(), not by a smart pointer, so that it goes before the store.
    Router* router = nullptr;
};

TEST_F(GameplayScreenTest, WithoutASavedDeckItShowsTheFailureAndLeaves) {
    GameplayScreen* screen = open();
    ASSERT_EQ(screen->view(), GameplayScreen::View::error);
    EXPECT_EQ(screen->errorText(),
              "Failed to initialize game: Exception: No decks available. Please create a deck first.");
    EXPECT_EQ(screen->titleText(), QStringLiteral("Error"));
    GameActionButton* back = screen->button(QStringLiteral("Back to Menu"));
    ASSERT_TRUE(back);
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    // The click's work may wait on the virtual clock, which stands still unless moved, so events
    // are run both before and after the step.
    time.clock().advance(10);
    settle();
    // Two pages were pushed, so a depth of 1 means that only the menu is left.
    EXPECT_EQ(router->depth(), 1);
}

TEST_F(GameplayScreenTest, TheNewestDeckGivesBothSeatsTheirMatchInTheMulliganPhase) {
    saveDeck();
    GameplayScreen* screen = open();
    ASSERT_EQ(screen->view(), GameplayScreen::View::match) << screen->errorText().value_or("");
    EXPECT_EQ(screen->titleText(), QStringLiteral("Quorvane - Turn 1"));
    EXPECT_EQ(screen->flowText(), QStringLiteral("Flow: 3/10"));
    EXPECT_EQ(screen->phaseLabel(), QStringLiteral("Mulligan Phase"));
    const GameState& state = screen->game().state();
    // Hand and deck are added up below because dealing only moves cards between them: 4 in hand
    // leave 32 in the deck. Counting the unknown id's 2 copies would give 38.
    EXPECT_EQ(state.player1.hand.size(), 4u);
    EXPECT_EQ(state.player2.hand.size(), 4u);
    // The unknown id is left out of both decks.
    EXPECT_EQ(state.player1.hand.size() + state.player1.deck.size(), 36u);
    EXPECT_EQ(state.player2.hand.size() + state.player2.deck.size(), 36u);
    EXPECT_TRUE(screen->button(QStringLiteral("End Turn")));
    // Nothing is selected yet. The tap test finds this button once a unit of the current player
    // has been tapped.
    EXPECT_FALSE(screen->button(QStringLiteral("Move")));
    // Of the board only the first 9 rows and columns are cells.
    EXPECT_FALSE(screen->cellRect({8, 8}).isEmpty());
    // Rows and columns count from 0, so {8, 8} is the last cell; if it lies inside the screen, the
    // board is not cut off at 1280 x 720.
    EXPECT_TRUE(screen->rect().contains(screen->cellRect({8, 8})));
}

// The taps of the older board, in the order the screen tries them.
TEST_F(GameplayScreenTest, TapsTryMoveAttackPlayAndSelectInTurn) {
    saveDeck();
    GameplayScreen* screen = open();
    ASSERT_EQ(screen->view(), GameplayScreen::View::match);
    // A reference into the live match: units placed through it are on the board at once, without
    // being played from a hand.
    GameState& state = GameplayScreenProbe::arrange(*screen);
    auto own = std::make_shared<UnitOnBoard>(makeUnit({}, "own", Player::player1, {6, 2}));
    auto other = std::make_shared<UnitOnBoard>(makeUnit({}, "other", Player::player1, {6, 4}));
    auto enemy = std::make_shared<UnitOnBoard>(makeUnit({}, "enemy", Player::player2, {2, 2}));
    for (const auto& unit : {own, other, enemy})
        ASSERT_TRUE(state.placeUnit(unit, unit->position));
    // Looks at the hand when it is called, not when the table is built, and gives -1 if the hand
    // holds no unit.
    const auto unitCardIndex = [&] {
        for (std::size_t i = 0; i < state.player1.hand.size(); ++i)
            if (state.player1.hand[i]->isUnit())
                return static_cast<int>(i);
        return -1;
    };

    struct Case {
        const char* name;
        std::function<void()> arrange;
        Position tapped;
        std::string selectedUnit;  // "" none
        bool cardSelected;
        bool moveMode;
        bool refused;  // a red message
    };
    const std::vector<Case> cases{
        {"an empty cell with nothing selected does nothing", [] {}, {4, 4}, "", false, false, false},
        {"an opponent's unit with nothing selected does nothing", [] {}, {2, 2}, "", false, false, false},
        {"the current player's unit becomes selected", [] {}, {6, 2}, "own", false, false, false},
        {"a unit card outside the main phase is refused and stays selected",
         [&] { screen->tapHandCard(unitCardIndex()); },
         {8, 6},
         "",
         true,
         false,
         true},
        {"a refused move onto an own unit selects that unit and ends move mode",
         [&] {
             // Selecting the unit first is what brings up the Move button. The tap on {6, 4} then
             // meets the other unit: the move is refused with a message, and the same tap goes on
             // to select that unit.
             screen->tapCell({6, 2});
             QTest::mouseClick(screen->button(QStringLiteral("Move")), Qt::LeftButton);
             ASSERT_TRUE(screen->moveMode());
         },
         {6, 4},
         "other",
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the mulligan phase this press does not move the match on, as the check after the loop
        // confirms, so each case starts in the same phase with the same units on the board.
        QTest::mouseClick(screen->button(QStringLiteral("End Turn")), Qt::LeftButton);  // clears everything
        settle();
        c.arrange();
        // A real click on the screen, so turning a point back into a cell is tested too, which the
        // direct calls in the arrange steps pass over.
        QTest::mouseClick(screen, Qt::LeftButton, {}, screen->cellRect(c.tapped).center());
        settle();
        EXPECT_EQ(screen->selectedUnit() ? screen->selectedUnit()->instanceId : "", c.selectedUnit);
        EXPECT_EQ(screen->selectedCard() != nullptr, c.cardSelected);
        EXPECT_EQ(screen->moveMode(), c.moveMode);
        EXPECT_EQ(!screen->messageText().isEmpty(), c.refused) << screen->messageText().toStdString();
        // A message left over from one case would count as a refusal in the next, so virtual time
        // passes between them.
        time.clock().advance(2500);
        settle();
    }
    EXPECT_EQ(screen->phaseLabel(), QStringLiteral("Mulligan Phase"));
}

// The pictures for review at both sizes (QUORVANE_SCREENSHOT_DIR): the failure view, the board as loaded,
// and a unit selected with a hand card chosen and the refusal of a tap.
TEST_F(GameplayScreenTest, WritesTheOlderBoardShots) {
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    const StartUpAssets assets;
    // Every run deals the same hands.
    DevMatchSources seeded = DevMatchSources::fromStores();
    // Each call makes a new generator with the same seed, so a match does not depend on how many
    // were built before it.
    seeded.makeContext = [] { return std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(7)); };
    DevMatchSources::setForTesting(seeded);
    // Also runs when an ASSERT ends the test early; otherwise the seeded sources would stay in
    // place for later tests.
    const auto unseed = qScopeGuard([] { DevMatchSources::setForTesting(std::nullopt); });
    const auto shoot = [&](const QString& name) {
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            router->resize(size);
            settle();
            const QString file =
                QDir(folder).filePath(QStringLiteral("gameplay_%1_%2.png").arg(name).arg(size.width()));
            EXPECT_TRUE(router->grab().save(file)) << file.toStdString();
        }
    };
    // No deck has been saved yet, which is what brings up the failure view.
    open();
    shoot(QStringLiteral("01_error"));
    delete router;
    router = nullptr;
    settle();

    saveDeck();
    GameplayScreen* screen = open();
    ASSERT_EQ(screen->view(), GameplayScreen::View::match);
    shoot(QStringLiteral("02_board"));
    GameState& state = GameplayScreenProbe::arrange(*screen);
    auto own = std::make_shared<UnitOnBoard>(makeUnit({}, "own", Player::player1, {6, 2}));
    ASSERT_TRUE(state.placeUnit(own, own->position));
    screen->tapCell({6, 2});
    for (std::size_t i = 0; i < state.player1.hand.size(); ++i)
        if (state.player1.hand[i]->isUnit()) {
            screen->tapHandCard(static_cast<int>(i));
            break;
        }
    // The cell is worked out at the window's present size, which the last picture left at 1920 x
    // 1080. The match is still in its mulligan phase, so the chosen unit card is refused.
    QTest::mouseClick(screen, Qt::LeftButton, {}, screen->cellRect({8, 6}).center());
    settle();
    shoot(QStringLiteral("03_selected_refused"));
}

}  // namespace
}  // namespace testing
}  // namespace quorvane

// The person's input by clicks on the real game screen, in a match against the computer started through the
// screen: END TURN while a summoned unit waits for its cell, the acting unit's popup, the strips of the
// aiming modes and their CANCEL, the hand after a cast, an own unit without actions; and the strip of every
// mode of the board-interaction state.

#include <QDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clicking_person_driver.h"
#include "controller/casting_candidates.h"
#include "controller/controller_fixture.h"
#include "controller/match_view.h"
#include "match/spell_aim.h"
#include "support/active_mode.h"
#include "support/packaged_cards.h"
#include "support/scripted_person.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/board_view_model.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/targeting_strip_model.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class PersonInputClicksTest : public UiTest {
protected:
    PersonInputClicksTest() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
        sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(5));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    ~PersonInputClicksTest() override {
        driver.reset();
        screen.reset();
        DebugGameplayScreen::setSourcesForTesting(std::nullopt);
    }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    template <typename Condition>
    bool waitFor(Condition condition, std::int64_t limitMs = 60'000) {
        for (std::int64_t waited = 0; waited < limitMs && !condition(); waited += 50)
            advance(50);
        return condition();
    }

    UnifiedGameController& c() { return *screen->controller(); }
    UnifiedGameScreenBody& body() { return *screen->body(); }
    GameState& arrange() { return c().match().arrangeState(); }
    PlayerState& me() { return arrange().getPlayerState(c().interaction()->humanPlayer()); }
    PlayerState& computer() { return arrange().getPlayerState(opponentOf(c().interaction()->humanPlayer())); }

    // The person's first main phase, the turn loop waiting for the person and nothing shown over the board.
    bool personsMainPhase() {
        const GameState& game = c().match().state();
        return game.phase == GamePhase::mainPhase && game.currentPlayer == c().interaction()->humanPlayer() &&
               c().match().turns().hasActionCompleter() && !c().isAnyAnimationActive() &&
               !c().personInput().personPrompt();
    }

    // Starts the screen and lets the scripted person click through the mulligan and the set-up up to the
    // person's first main phase; there the person holds `hand` with 10 Flow.
    void startInMainPhase(std::vector<std::shared_ptr<const CardModel>> hand) {
        screen = std::make_unique<DebugGameplayScreen>(GameModeSelection{});
        screen->resize(1280, 720);
        screen->show();
        ASSERT_TRUE(waitFor([&] { return screen->body() && !screen->isLoading(); }));
        driver = std::make_unique<ClickingPersonDriver>(body(), *screen->controller(), time.clock());
        ScriptedPerson person;
        for (int slice = 0; slice < 4000 && !personsMainPhase(); ++slice) {
            if (const std::optional<PersonDecision> decision = person.decide(c()))
                driver->carryOut(*decision);
            advance(50);
        }
        ASSERT_TRUE(personsMainPhase());
        me().hand = std::move(hand);
        me().flow = 10;
        me().flowCap = 10;
        settle();
    }
    // Lets the screen recompute and the board report where the selection is (a few turns of the loop).
    void settle() {
        c().notify();
        for (int turn = 0; turn < 4; ++turn)
            processEvents();
    }

    // A free cell of the person's deployment zone.
    Position freeDeploymentCell() {
        for (const Position cell : c().match().validSummonPlacements(*packagedCard("minor_arcana/unit_black_009"),
                                                                     c().interaction()->humanPlayer()))
            return cell;
        ADD_FAILURE() << "no free deployment cell";
        return {};
    }
    UnitRef placeOwn(std::shared_ptr<const CardModel> card) {
        const Position cell = freeDeploymentCell();
        auto unit = std::make_shared<UnitOnBoard>(std::move(card), arrange().generateInstanceId("test"),
                                                  c().interaction()->humanPlayer(), cell);
        EXPECT_TRUE(arrange().placeUnit(unit, cell));
        settle();
        return unit;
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
    void castHandCard(int index) {
        driver->clickHandCardOnce(index);
        press(QStringLiteral("CAST"));
    }
    const GamePrompt* strip() {
        for (const GamePrompt& prompt : body().prompts()->prompts())
            if (prompt.shape == GamePrompt::Shape::strip)
                return &prompt;
        return nullptr;
    }
    bool popupShows() { return body().popup()->isVisible(); }

    std::unique_ptr<DebugGameplayScreen> screen;
    std::unique_ptr<ClickingPersonDriver> driver;
};

TEST_F(PersonInputClicksTest, EndTurnWaitsUntilTheSummonedUnitIsPlaced) {
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({imp}));
    castHandCard(0);
    ASSERT_TRUE(waitFor([&] { return c().focus().pendingPlacementCard() != nullptr && !c().isAnyAnimationActive(); }));
    const int flowAfterCast = me().flow;

    // The turn cannot end while the card is between the hand and the board: the button says what is asked.
    EXPECT_EQ(visibleButton(QStringLiteral("END TURN")), nullptr);
    GameActionButton* held = visibleButton(QStringLiteral("PLACE UNIT"));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isEnabled());
    c().actions().endTurn();
    advance(1000);
    EXPECT_TRUE(personsMainPhase()) << "the turn ended with the unit unplaced";
    EXPECT_EQ(c().focus().pendingPlacementCard(), imp);

    // Placed, the unit stands on the board and END TURN ends the turn.
    driver->clickCellAt(c().interaction()->pendingPlacement().value_or(PendingUnitPlacement{}).cells.front());
    EXPECT_EQ(c().focus().pendingPlacementCard(), nullptr);
    const auto units = c().match().state().getPlayerUnits(c().interaction()->humanPlayer());
    EXPECT_TRUE(std::any_of(units.begin(), units.end(), [&](const UnitRef& unit) { return unit->card == imp; }));
    EXPECT_EQ(me().flow, flowAfterCast);
    press(QStringLiteral("END TURN"));
    EXPECT_FALSE(personsMainPhase());
}

// Hex Witch, Sanctified Healer and Irinya aim only with their battle abilities. In the opening turn, with no
// enemy in sight and no ally hurt, each is summoned by its CAST and a click on its cell all the same.
TEST_F(PersonInputClicksTest, UnitsWhoseBattleAbilitiesAimAreSummonedWithNothingToAimAt) {
    const std::vector<std::shared_ptr<const CardModel>> cards = {packagedCard("minor_arcana/unit_black_041"),
                                                                 packagedCard("minor_arcana/unit_white_014"),
                                                                 packagedCard("minor_arcana/hero_king_hearts")};
    ASSERT_NO_FATAL_FAILURE(startInMainPhase(cards));
    me().flow = 20;
    const Player seat = c().interaction()->humanPlayer();
    // Irinya is summoned as a unit: the person's champion is another hero.
    for (const UnitRef& own : arrange().getPlayerUnits(seat))
        if (own->category == UnitCategory::champion) {
            own->card = packagedCard("minor_arcana/hero_king_clubs");
            own->currentHp = own->maxHp();
        }
    settle();
    for (const auto& card : cards)
        ASSERT_TRUE(spell_aim::unitTargets(c().match().state(), *card, seat).empty())
            << card->name << "'s battle ability has a target already";
    for (const auto& card : cards) {
        SCOPED_TRACE(card->name);
        castHandCard(0);
        ASSERT_TRUE(waitFor([&] { return c().focus().pendingPlacementCard() == card && !c().isAnyAnimationActive(); }));
        driver->clickCellAt(c().interaction()->pendingPlacement().value_or(PendingUnitPlacement{}).cells.front());
        const auto units = c().match().state().getPlayerUnits(seat);
        EXPECT_TRUE(std::any_of(units.begin(), units.end(), [&](const UnitRef& unit) { return unit->card == card; }));
    }
    EXPECT_TRUE(me().hand.empty());
}

// Demon Overlord with the person's deployment zone full of walls and its two sacrifices standing before it: the
// unit would have nowhere to stand, so TRIBUTE is greyed and says why.
TEST_F(PersonInputClicksTest, TributeIsGreyedWithItsReasonWhenTheSummonedUnitCouldNotStand) {
    const auto overlord = packagedCard("minor_arcana/unit_black_036");
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({overlord}));
    const Player seat = c().interaction()->humanPlayer();
    const auto fodder = packagedCard("minor_arcana/unit_black_009");
    const auto wall = makeUnitCard({.id = "wall", .name = "Wall", .isStructure = true});
    while (!c().match().validSummonPlacements(*fodder, seat).empty())
        placeOwn(wall);
    int before = 0;
    for (int col = 0; col < 15 && before < 2; ++col)
        if (const Position cell{10, col}; arrange().getTile(cell) && arrange().cellsAreFree({cell}, nullptr)) {
            ASSERT_TRUE(arrange().placeUnit(
                std::make_shared<UnitOnBoard>(fodder, "before_" + std::to_string(before++), seat, cell), cell));
        }
    settle();
    driver->clickHandCardOnce(0);
    ASSERT_TRUE(popupShows());
    GameActionButton* tribute = body().popup()->button(QStringLiteral("TRIBUTE"));
    ASSERT_NE(tribute, nullptr);
    EXPECT_FALSE(tribute->isEnabled());
    EXPECT_EQ(tribute->toolTip(), QStringLiteral("No valid placement positions for Demon Overlord"));
    if (const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        screen->grab().save(QDir(folder).filePath(QStringLiteral("tribute_nowhere_to_stand_1280.png")));
    }
}

TEST_F(PersonInputClicksTest, TheActingUnitsPopupOpensAlsoWhenItWasSelectedBefore) {
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({}));
    // The fastest unit on the board acts first; the computer has nothing to play.
    const UnitRef swift = placeOwn(makeUnitCard({.id = "unit_swift", .name = "Swift Scout", .speed = 99, .move = 2}));
    computer().hand.clear();
    computer().flow = 0;
    computer().flowCap = 0;
    settle();

    // In the main phase a unit without actions says so, with a way out.
    driver->clickCellAt(swift->position);
    ASSERT_TRUE(popupShows());
    EXPECT_EQ(body().popup()->model().kind, SelectionPopupModel::Kind::ownUnit);
    ASSERT_NE(body().popup()->button(QStringLiteral("CLOSE")), nullptr);
    driver->clickButton(body().popup()->button(QStringLiteral("CLOSE")));
    EXPECT_FALSE(popupShows());
    EXPECT_EQ(c().interaction()->selectedUnit(), nullptr);

    // Clicked last in the main phase, it is still selected when its battle turn begins.
    driver->clickCellAt(swift->position);
    press(QStringLiteral("END TURN"));
    // Whatever the computer shows meanwhile, the unit is selected again until its turn begins.
    ASSERT_TRUE(waitFor([&] {
        if (!c().focus().currentBattleUnit() && c().interaction()->selectedUnit() != swift &&
            c().interaction()->activeMode<input_mode::Idle>() && !c().overlays().announcingPhase() &&
            !c().overlays().showActivationOverlay() && !c().overlays().showingLumenarShift())
            driver->clickCellAt(swift->position);
        return c().focus().currentBattleUnit() == swift && !c().isAnyAnimationActive();
    })) << "the swift unit never acted";
    settle();
    EXPECT_TRUE(popupShows());
    EXPECT_EQ(body().popup()->model().kind, SelectionPopupModel::Kind::battle);
    EXPECT_NE(body().popup()->button(QStringLiteral("WAIT")), nullptr);

    // With its popup gone, a click on the acting unit brings it back.
    c().focus().setSelectedElementRect({});
    settle();
    EXPECT_FALSE(popupShows());
    driver->clickCellAt(swift->position);
    EXPECT_TRUE(popupShows());
    press(QStringLiteral("WAIT"));
    EXPECT_EQ(c().focus().currentBattleUnit(), nullptr);
}

TEST_F(PersonInputClicksTest, CellAndSwapSpellsShowTheirStripAndItsCancelKeepsTheCard) {
    const auto barricade = packagedCard("minor_arcana/spell_neutral_stone_barricade");
    const auto swap = packagedCard("minor_arcana/spell_neutral_planar_swap");
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({barricade, swap}));
    placeOwn(packagedCard("minor_arcana/unit_black_009"));
    placeOwn(packagedCard("minor_arcana/unit_black_009"));

    struct Case {
        int index;
        GamePrompt::Kind kind;
        const char* label;
        const char* instruction;
    };
    for (const Case& aim :
         {Case{0, GamePrompt::Kind::cellTargeting, "TARGETING: Stone Barricade", "Click a highlighted tile"},
          Case{1, GamePrompt::Kind::swapTargeting, "SWAP: Planar Swap",
               "Click two highlighted units to swap (0 of 2 chosen)"}}) {
        castHandCard(aim.index);
        const GamePrompt* shown = strip();
        ASSERT_NE(shown, nullptr) << aim.label;
        EXPECT_EQ(shown->kind, aim.kind);
        EXPECT_EQ(shown->title, QString::fromUtf8(aim.label));
        EXPECT_EQ(shown->subtitle, QString::fromUtf8(aim.instruction));
        ASSERT_TRUE(shown->count);
        EXPECT_GT(*shown->count, 0u) << aim.label;
        press(QStringLiteral("CANCEL"));
        EXPECT_TRUE(c().interaction()->activeMode<input_mode::Idle>()) << aim.label;
        EXPECT_EQ(strip(), nullptr) << aim.label;
        EXPECT_EQ(me().hand.size(), 2u) << aim.label;
        EXPECT_EQ(me().flow, 10) << aim.label;
    }

    // END TURN during an aim ends the aim as CANCEL would, and then the turn.
    castHandCard(0);
    ASSERT_NE(strip(), nullptr);
    press(QStringLiteral("END TURN"));
    EXPECT_TRUE(c().interaction()->activeMode<input_mode::Idle>());
    EXPECT_EQ(strip(), nullptr);
    EXPECT_NE(std::find(me().hand.begin(), me().hand.end(), barricade), me().hand.end());
    EXPECT_FALSE(personsMainPhase());
}

TEST_F(PersonInputClicksTest, ATrapIsSetFaceDownOnAHighlightedCellAndItsCancelReturnsTheCard) {
    const auto snare = packagedCard("minor_arcana/trap_snare_net");
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({snare}));
    const Player person = c().interaction()->humanPlayer();
    // An enemy on a grass cell the person cannot see: it may not keep that cell out of the choices.
    std::optional<Position> hidden;
    for (int row = 0; row < 15 && !hidden; ++row)
        for (int col = 0; col < 15 && !hidden; ++col) {
            const Position cell{row, col};
            const Tile* tile = arrange().getTile(cell);
            if (tile && tile->type == TileType::grass && !arrange().getUnitAt(cell) &&
                !arrange().isVisibleTo(cell, person))
                hidden = cell;
        }
    ASSERT_TRUE(hidden);
    auto lurker = std::make_shared<UnitOnBoard>(makeUnitCard({.id = "unit_lurker", .name = "Lurker"}),
                                                arrange().generateInstanceId("test"), opponentOf(person), *hidden);
    ASSERT_TRUE(arrange().placeUnit(lurker, *hidden));
    settle();

    // The card's popup offers SET TRAP with its cost; the strip says what to click and how many cells.
    const auto aim = [&] {
        driver->clickHandCardOnce(0);
        ASSERT_TRUE(popupShows());
        press(QStringLiteral("SET TRAP"));
    };
    ASSERT_NO_FATAL_FAILURE(aim());
    const std::vector<Position> cells = modeOr<input_mode::TrapPlacement>(*c().interaction()).candidates;
    ASSERT_FALSE(cells.empty());
    EXPECT_NE(std::find(cells.begin(), cells.end(), *hidden), cells.end());
    const GamePrompt* shown = strip();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, QStringLiteral("SET TRAP: Snare Net"));
    EXPECT_EQ(shown->subtitle, QStringLiteral("Click a highlighted tile to set the trap face down"));
    EXPECT_EQ(shown->count, cells.size());
    settle();
    EXPECT_EQ(body().board()->model().at(cells.front()).highlight, CellHighlight::effectTarget);

    // CANCEL: the card and the Flow stay as they were.
    press(QStringLiteral("CANCEL"));
    EXPECT_TRUE(c().interaction()->activeMode<input_mode::Idle>());
    EXPECT_EQ(strip(), nullptr);
    EXPECT_EQ(me().hand, std::vector<std::shared_ptr<const CardModel>>{snare});
    EXPECT_EQ(me().flow, 10);
    EXPECT_FALSE(arrange().getTile(cells.front())->getTrapForPlayer(person));

    // A click on a highlighted cell sets the trap there and pays for it.
    ASSERT_NO_FATAL_FAILURE(aim());
    const Position cell = modeOr<input_mode::TrapPlacement>(*c().interaction()).candidates.back();
    driver->clickCellAt(cell);
    EXPECT_TRUE(c().interaction()->activeMode<input_mode::Idle>());
    EXPECT_EQ(strip(), nullptr);
    EXPECT_TRUE(me().hand.empty());
    EXPECT_EQ(me().flow, 10 - snare->cost);
    EXPECT_TRUE(arrange().getTile(cell)->getTrapForPlayer(person));

    // Face down: the other seat's sight knows of no trap there, the person's does.
    c().interaction()->enableSpectatorMode();
    c().interaction()->setVisionMode(person == Player::player1 ? SpectatorVisionMode::player2Vision
                                                               : SpectatorVisionMode::player1Vision);
    EXPECT_TRUE(MatchView(c()).board().trapsAt(cell).empty());
    c().interaction()->setVisionMode(person == Player::player1 ? SpectatorVisionMode::player1Vision
                                                               : SpectatorVisionMode::player2Vision);
    EXPECT_EQ(MatchView(c()).board().trapsAt(cell).size(), 1u);
}

TEST_F(PersonInputClicksTest, TheCardThatSlidesIntoACastCardsPlaceOpensItsPopupAtTheFirstClick) {
    const auto burst = packagedCard("minor_arcana/spell_neutral_burst_of_speed");
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({burst, imp}));
    castHandCard(0);
    ASSERT_FALSE(modeOr<input_mode::UnitTargeting>(*c().interaction()).candidates.empty());
    driver->clickCellAt(modeOr<input_mode::UnitTargeting>(*c().interaction()).candidates.front()->position);
    ASSERT_TRUE(waitFor([&] { return me().hand.size() == 1 && !c().isAnyAnimationActive(); }));
    settle();
    EXPECT_FALSE(body().hand()->model().cards.empty() || body().hand()->model().cards.front().selected)
        << "the next card shows as selected";
    driver->clickHandCardOnce(0);
    EXPECT_EQ(c().interaction()->selectedCard(), imp);
    EXPECT_TRUE(popupShows());
    EXPECT_EQ(body().popup()->model().kind, SelectionPopupModel::Kind::card);
}

// While a played card is on show, another card's CAST is off (pressing it could do nothing), and the card
// picked meanwhile stays the selected one when the shown card leaves the hand before it.
TEST_F(PersonInputClicksTest, ACardPickedWhileAnotherIsOnShowStaysSelectedWhenThatOneLeaves) {
    const auto burst = packagedCard("minor_arcana/spell_neutral_burst_of_speed");
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    const auto rain = packagedCard("minor_arcana/spell_white_042");
    ASSERT_NO_FATAL_FAILURE(startInMainPhase({burst, imp, rain}));
    castHandCard(0);
    ASSERT_FALSE(modeOr<input_mode::UnitTargeting>(*c().interaction()).candidates.empty());
    driver->clickCellAt(modeOr<input_mode::UnitTargeting>(*c().interaction()).candidates.front()->position);
    ASSERT_TRUE(MatchView(c()).overlays().activationOverlayShown()) << "the cast card is not on show";

    driver->clickHandCardOnce(1);
    ASSERT_TRUE(popupShows());
    GameActionButton* cast = visibleButton(QStringLiteral("CAST"));
    ASSERT_NE(cast, nullptr);
    EXPECT_FALSE(cast->isEnabled()) << "CAST is offered while it can do nothing";
    ASSERT_NE(visibleButton(QStringLiteral("SOCKET")), nullptr);
    EXPECT_FALSE(visibleButton(QStringLiteral("SOCKET"))->isEnabled());
    driver->clickButton(cast);
    ASSERT_TRUE(waitFor([&] { return me().hand.size() == 2 && !c().isAnyAnimationActive(); }));
    settle();

    // The shown card left from before the picked one: the pick moved with its card.
    EXPECT_EQ(c().interaction()->selectedCard(), imp);
    ASSERT_EQ(body().hand()->model().cards.size(), 2u);
    EXPECT_TRUE(body().hand()->model().cards[0].selected);
    EXPECT_FALSE(body().hand()->model().cards[1].selected) << "the card that slid into the picked place is selected";
    // The card after it is picked at the first click, and its CAST is on again (Gentle Rain has a hurt ally
    // to heal).
    const UnitRef hurt = c().match().state().getPlayerUnits(Player::player1).front();
    hurt->currentHp = hurt->maxHp() - 1;
    driver->clickHandCardOnce(1);
    EXPECT_EQ(c().interaction()->selectedCard(), rain);
    ASSERT_TRUE(popupShows());
    ASSERT_NE(visibleButton(QStringLiteral("CAST")), nullptr);
    EXPECT_TRUE(visibleButton(QStringLiteral("CAST"))->isEnabled());

    // A selected card that leaves the hand leaves no selection behind.
    me().hand.erase(me().hand.begin() + 1);
    settle();
    EXPECT_EQ(c().interaction()->selectedCard(), nullptr);
    EXPECT_FALSE(c().interaction()->selectedCardIndex().has_value());
    EXPECT_FALSE(body().hand()->model().cards.front().selected);
}

// Every aiming or choosing mode shows a strip that says what to click, and its CANCEL ends the mode.
TEST(TargetingStrip, EveryModeHasItsStripWithAnInstructionAndACancel) {
    VirtualTime time;
    PersonMainPhase match(time.clock());
    const auto spell = makeUnitCard({.id = "spell_aim", .name = "Aimed Spell"}, [](CardModel& card) {
        card.type = "spell";
        card.stats.reset();
    });
    const UnitRef unit = match.harness.place(makeUnitCard({.name = "Adept"}), Player::player1, {10, 2});
    match.hold({spell, spell, spell});
    BoardInteraction& input = match.input();
    UnifiedGameController& c = *match.harness;
    struct Case {
        const char* name;
        std::function<void()> start;
        GamePrompt::Kind kind;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"unit",
         [&] {
             input.start(input_mode::UnitTargeting{spell, {unit}});
         },
         GamePrompt::Kind::spellTargeting, "TARGETING: Aimed Spell"},
        {"cell",
         [&] {
             input.start(input_mode::CellTargeting{spell, {{7, 7}}});
         },
         GamePrompt::Kind::cellTargeting, "TARGETING: Aimed Spell"},
        {"swap",
         [&] {
             input.start(input_mode::SwapTargeting{spell, {unit, unit}, {}});
         },
         GamePrompt::Kind::swapTargeting, "SWAP: Aimed Spell"},
        {"socket",
         [&] {
             input.start(input_mode::SocketTargeting{spell, {{Player::player2, 0}}});
         },
         GamePrompt::Kind::socketTargeting, "TARGETING: Aimed Spell"},
        {"two sockets",
         [&] {
             input.start(input_mode::DualSocketTargeting{spell, {{Player::player2, 0}, {Player::player1, 1}}, {}});
         },
         GamePrompt::Kind::socketTargeting, "TARGETING: Aimed Spell"},
        {"tribute",
         [&] {
             input.start(input_mode::TributeSelection{spell, {unit}, {}, 1});
         },
         GamePrompt::Kind::tributeSelection, "TRIBUTE: Aimed Spell"},
        {"discard cost",
         [&] {
             input.start(input_mode::DiscardCostSelection{spell, 0, 2, {}});
         },
         GamePrompt::Kind::discardCost, "DISCARD COST: Aimed Spell"},
        {"flow amount", [&] { input.start(input_mode::AbilityCostChoice{unit}); }, GamePrompt::Kind::abilityCost,
         "BATTLE ABILITY: Adept"},
        {"battle ability",
         [&] {
             input.start(input_mode::BattleAbilityTargeting{unit, {}, {{11, 7}}, false, std::nullopt});
         },
         GamePrompt::Kind::abilityTargeting, "BATTLE ABILITY: Adept"},
        {"trap",
         [&] {
             input.start(input_mode::TrapPlacement{spell, {{7, 7}}});
         },
         GamePrompt::Kind::cellTargeting, "SET TRAP: Aimed Spell"},
        {"ability placement",
         [&] {
             input.start(input_mode::AbilityPlacementTargeting{unit, 0, {{11, 7}}});
         },
         GamePrompt::Kind::abilityPlacement, "ABILITY: Adept"},
    };
    for (const Case& mode : cases) {
        mode.start();
        ASSERT_FALSE(input.activeMode<input_mode::Idle>()) << mode.name;
        const std::optional<GamePrompt> strip = makeTargetingStrip(c, c.actions(), c.personInput(), false);
        ASSERT_TRUE(strip) << mode.name;
        EXPECT_EQ(strip->kind, mode.kind) << mode.name;
        EXPECT_EQ(strip->title, QString::fromUtf8(mode.label)) << mode.name;
        EXPECT_TRUE(strip->subtitle.startsWith(QStringLiteral("Click")) ||
                    strip->subtitle.startsWith(QStringLiteral("Choose")))
            << mode.name;
        // The tribute waits for its picks to be confirmed: SUMMON after CANCEL, greyed while none is picked.
        const bool tribute = mode.kind == GamePrompt::Kind::tributeSelection;
        ASSERT_EQ(strip->buttons.size(), tribute ? 2u : 1u) << mode.name;
        EXPECT_EQ(strip->buttons.front().label, QStringLiteral("CANCEL")) << mode.name;
        if (tribute) {
            EXPECT_EQ(strip->buttons.back().label, QStringLiteral("SUMMON"));
            EXPECT_FALSE(strip->buttons.back().enabled);
        }
        // Narrow: the bare name and "X".
        const std::optional<GamePrompt> compact = makeTargetingStrip(c, c.actions(), c.personInput(), true);
        EXPECT_EQ(compact->buttons.front().label, QStringLiteral("X")) << mode.name;
        EXPECT_FALSE(compact->title.contains(QLatin1Char(':'))) << mode.name;
        strip->buttons.front().press();
        EXPECT_TRUE(input.activeMode<input_mode::Idle>()) << mode.name;
        EXPECT_FALSE(makeTargetingStrip(c, c.actions(), c.personInput(), false)) << mode.name;
    }
    // The counts: two picks still to make, two cards that may pay the discard.
    input.start(input_mode::DiscardCostSelection{spell, 0, 2, {}});
    EXPECT_EQ(makeTargetingStrip(c, c.actions(), c.personInput(), false)->count, 2u);
    EXPECT_EQ(makeTargetingStrip(c, c.actions(), c.personInput(), false)->subtitle,
              QStringLiteral("Click 2 cards in your hand to discard (0 of 2 chosen)"));
}

// While a spell's effects run, no play is taken: another card's buttons are greyed with the match's words,
// shown in the popup, which stays open; they come back by themselves once the spell has resolved, and the
// press then plays the card once. For each spell whose effects take their time.
TEST_F(PersonInputClicksTest, APressWhileASpellResolvesIsNotLostAndPlaysTheCardOnce) {
    struct Row {
        const char* file;
        // Aims the spell once its CAST was pressed.
        std::function<void()> aim;
    };
    const auto clickFirstCandidates = [this](std::size_t count) {
        for (std::size_t picked = 0; picked < count; ++picked) {
            std::vector<UnitRef> candidates;
            if (const auto* unit = std::get_if<input_mode::UnitTargeting>(&c().interaction()->inputMode()))
                candidates = unit->candidates;
            if (const auto* swap = std::get_if<input_mode::SwapTargeting>(&c().interaction()->inputMode()))
                candidates = swap->candidates;
            ASSERT_GT(candidates.size(), picked);
            driver->clickCellAt(candidates[picked]->position);
        }
    };
    const auto pickSockets = [this](std::size_t count) {
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (count == 1)
                c().personInput().confirmLumenarSocketTarget(opponentOf(c().interaction()->humanPlayer()), 0);
            else
                c().personInput().handleDualLumenarSocketSelection(opponentOf(c().interaction()->humanPlayer()),
                                                                   static_cast<int>(slot));
        }
    };
    const std::vector<Row> rows = {
        {"spell_white_045", [&] { clickFirstCandidates(1); }},
        {"spell_neutral_planar_swap", [&] { clickFirstCandidates(2); }},
        {"spell_neutral_lumenar_severance", [&] { pickSockets(1); }},
        {"spell_neutral_twin_severance", [&] { pickSockets(2); }},
        {"spell_neutral_jokers_gambit", [] {}},
    };
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto spell = packagedCard(std::string("minor_arcana/") + row.file);
        ASSERT_NO_FATAL_FAILURE(startInMainPhase({spell, imp}));
        me().flow = me().flowCap = 20;
        placeOwn(makeUnitCard({.name = "Squire"}));
        placeOwn(makeUnitCard({.name = "Page"}));
        for (int slot = 0; slot < 2; ++slot)
            computer().sockets[static_cast<std::size_t>(slot)] =
                SocketedCard("socket_" + std::to_string(slot), packagedCard("minor_arcana/socket_white_051"),
                             opponentOf(c().interaction()->humanPlayer()), slot, 1);
        settle();

        castHandCard(0);
        ASSERT_NO_FATAL_FAILURE(row.aim());
        // The spell's effects run (the gambit's while its dialog is open).
        ASSERT_TRUE(waitFor(
            [&] { return c().match().turns().playEffectsRunning() && !c().overlays().showActivationOverlay(); }));

        const auto impAt = std::find(me().hand.begin(), me().hand.end(), imp);
        ASSERT_NE(impAt, me().hand.end());
        settle();
        driver->clickHandCardOnce(static_cast<int>(impAt - me().hand.begin()));
        ASSERT_TRUE(popupShows());
        EXPECT_EQ(c().interaction()->selectedCard(), imp);
        GameActionButton* cast = visibleButton(QStringLiteral("CAST"));
        ASSERT_NE(cast, nullptr);
        EXPECT_FALSE(cast->isEnabled()) << "CAST is lit while the match takes no play";
        const std::vector<QString> texts = body().popup()->model().texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("The last spell is still resolving")),
                  texts.end());
        driver->clickButton(cast);
        EXPECT_TRUE(popupShows()) << "the greyed press closed the popup";
        EXPECT_EQ(std::count(me().hand.begin(), me().hand.end(), imp), 1);

        if (c().dialogs().pendingPokerGambit())
            c().actions().answerPokerGambit(
                {.selectedIndices = std::nullopt, .skipped = true, .seat = c().interaction()->humanPlayer()});
        // Nothing but the end of the effects tells the screen: the buttons come back by themselves.
        ASSERT_TRUE(waitFor([&] { return !c().match().turns().playEffectsRunning(); }));
        for (int turn = 0; turn < 4; ++turn)
            processEvents();
        ASSERT_TRUE(popupShows()) << "the popup did not stay open";
        cast = visibleButton(QStringLiteral("CAST"));
        ASSERT_NE(cast, nullptr);
        EXPECT_TRUE(cast->isEnabled()) << "CAST did not come back by itself";
        driver->clickButton(cast);
        EXPECT_TRUE(c().overlays().showActivationOverlay());
        ASSERT_TRUE(waitFor([&] { return !c().isAnyAnimationActive(); }));
        EXPECT_EQ(std::count(me().hand.begin(), me().hand.end(), imp), 0) << "the card was not played";
        EXPECT_EQ(c().focus().pendingPlacementCard(), imp) << "the card was not played once";
        EXPECT_EQ(std::count(me().scrapPile.begin(), me().scrapPile.end(), spell), 1) << "the spell was played once";
        driver.reset();
        screen.reset();
    }
}

}  // namespace
}  // namespace quorvane::testing

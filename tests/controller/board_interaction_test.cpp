#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/board_interaction.h"
#include "controller_fixture.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

// A state on a running match of a person (seat 1) against the computer, counting its change callbacks.
class BoardInteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        state = std::make_unique<BoardInteraction>((*harness)->match(), [this] { ++callbacks; });
    }
    GameState& match() { return (*harness)->match().arrangeState(); }

    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    std::unique_ptr<BoardInteraction> state;
    int callbacks = 0;
};

TEST_F(BoardInteractionTest, SelectedUnitFollowsTheBoardAndSelectedCardTheHand) {
    auto big = harness->place(makeUnitCard({.width = 2, .height = 2}), Player::player1, {7, 7});
    state->setSelectedPosition(Position{8, 8});  // a footprint cell, not the anchor
    EXPECT_EQ(state->selectedUnit(), big);
    state->selectUnit(big);
    EXPECT_EQ(state->selectedPosition(), (Position{7, 7}));
    match().unindexUnit(*big);
    EXPECT_EQ(state->selectedUnit(), nullptr) << "the unit left the cell";
    auto other = harness->place(makeUnitCard(), Player::player2, {7, 7});
    EXPECT_EQ(state->selectedUnit(), other) << "whatever stands on the cell now";

    std::vector<std::shared_ptr<const CardModel>>& hand = match().player1.hand;
    ASSERT_GE(hand.size(), 2u);
    state->selectCard(static_cast<int>(hand.size()) - 1);
    state->setHoveredCardIndex(static_cast<int>(hand.size()) - 1);
    EXPECT_EQ(state->selectedCard(), hand.back());
    EXPECT_FALSE(state->selectedPosition()) << "selecting a card drops the board selection";
    hand.pop_back();
    EXPECT_EQ(state->selectedCard(), nullptr);
    EXPECT_EQ(state->hoveredCard(), nullptr);
    state->selectCard(-1);
    EXPECT_EQ(state->selectedCard(), nullptr);
}

TEST_F(BoardInteractionTest, PicksStopAtTheirLimitButStillReport) {
    auto card = makeSpellCard();
    std::vector<UnitRef> units;
    for (int col : {3, 5, 7})
        units.push_back(harness->place(makeUnitCard(), Player::player1, {7, col}));

    state->startSwapTargeting(card, units);
    for (const UnitRef& unit : units)
        state->toggleSwapSelection(unit);
    EXPECT_EQ(state->selectedSwapUnits(), (std::vector<UnitRef>{units[0], units[1]}));
    state->toggleSwapSelection(units[0]);
    EXPECT_EQ(state->selectedSwapUnits(), (std::vector<UnitRef>{units[1]})) << "a second pick removes it";

    state->startDualLumenarSocketTargeting(card, {{Player::player1, 0}, {Player::player2, 1}, {Player::player2, 2}});
    state->toggleDualSocketSelection(Player::player1, 0);
    state->toggleDualSocketSelection(Player::player2, 1);
    state->toggleDualSocketSelection(Player::player2, 2);
    EXPECT_EQ(state->selectedDualSocketTargets(),
              (std::vector<SocketReference>{{Player::player1, 0}, {Player::player2, 1}}));
    EXPECT_TRUE(state->isValidDualSocketTarget(Player::player2, 2));
    EXPECT_FALSE(state->isValidDualSocketTarget(Player::player1, 2));

    state->startTributeSelection(card, {units[0], units[1]}, 1);
    state->toggleTributeSelection(units[0]);
    state->toggleTributeSelection(units[1]);
    EXPECT_EQ(state->selectedTributeUnits(), (std::vector<UnitRef>{units[0]}));
    // Each tap above reported, also those that added nothing; a unit that is no candidate changes nothing
    // and stays silent, as does the discard pick of the card being cast below.
    int before = callbacks;
    state->toggleTributeSelection(units[2]);
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(state->selectedTributeUnits().size(), 1u);

    state->startDiscardCostSelection(card, 2, 1);
    state->toggleDiscardSelection(0);
    state->toggleDiscardSelection(1);
    EXPECT_EQ(state->selectedDiscardIndices(), (std::vector<int>{0}));
    before = callbacks;
    state->toggleDiscardSelection(2);
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(state->selectedDiscardIndices().size(), 1u);
}

TEST_F(BoardInteractionTest, CandidatesMatchByIdentityIdOrAnchorAsEachModeDefines) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    // A second object for the same unit, as a fog copy or a refreshed list would hold.
    auto twin = std::make_shared<UnitOnBoard>(unit->card, unit->instanceId, unit->owner, unit->position);
    auto sameCellOtherId = std::make_shared<UnitOnBoard>(unit->card, "other", unit->owner, unit->position);

    state->startSpellTargeting(makeSpellCard(), {unit});
    EXPECT_TRUE(state->isValidSpellTarget(unit));
    EXPECT_FALSE(state->isValidSpellTarget(twin)) << "unit targeting holds the very object";
    state->startSwapTargeting(makeSpellCard(), {unit});
    EXPECT_TRUE(state->isValidSwapTarget(twin));
    EXPECT_FALSE(state->isValidSwapTarget(sameCellOtherId));
    state->startTributeSelection(makeSpellCard(), {unit}, 1);
    EXPECT_TRUE(state->isValidTributeTarget(sameCellOtherId)) << "tribute compares anchors";
    state->startBattleAbilityUnitTargeting(unit, {unit});
    EXPECT_TRUE(state->isValidBattleAbilityTarget(sameCellOtherId));
    EXPECT_FALSE(state->spellTargetingCard()) << "starting a mode ends the one before";
    EXPECT_FALSE(state->isValidTributeTarget(unit));
}

// Every start of a mode ends whichever mode was active, its candidates and picks with it; a summoned unit
// waiting for its cell is no mode and stays.
TEST_F(BoardInteractionTest, StartingAModeEndsWhicheverModeWasActive) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto other = harness->place(makeUnitCard(), Player::player1, {7, 9});
    auto card = makeSpellCard();
    struct Mode {
        const char* name;
        std::function<void()> start;
        std::function<bool()> active;  // through the readers named after the mode's data
    };
    const std::vector<Mode> modes{
        {"unit targeting", [&] { state->startSpellTargeting(card, {unit}); },
         [&] { return state->spellTargetingCard() && state->isValidSpellTarget(unit); }},
        {"cell targeting",
         [&] {
             state->startSpellTileTargeting(card, {{5, 5}});
         },
         [&] {
             return state->spellTileTargetingCard() && state->isValidSpellPlacementPosition({5, 5});
         }},
        {"swap",
         [&] {
             state->startSwapTargeting(card, {unit, other});
             state->toggleSwapSelection(unit);
         },
         [&] { return state->swapTargetingCard() && state->isSwapSelected(unit); }},
        {"socket",
         [&] {
             state->startLumenarSocketTargeting(card, {{Player::player2, 0}});
         },
         [&] { return state->lumenarSocketTargetingCard() && !state->validLumenarSocketTargets().empty(); }},
        {"two sockets",
         [&] {
             state->startDualLumenarSocketTargeting(card, {{Player::player2, 0}, {Player::player2, 1}});
             state->toggleDualSocketSelection(Player::player2, 0);
         },
         [&] { return state->dualLumenarSocketTargetingCard() && state->selectedDualSocketTargets().size() == 1; }},
        {"tribute",
         [&] {
             state->startTributeSelection(card, {unit}, 1);
             state->toggleTributeSelection(unit);
         },
         [&] { return state->tributeCard() && state->isTributeSelected(unit) && state->requiredTributeCount() == 1; }},
        {"discard cost",
         [&] {
             state->startDiscardCostSelection(card, 0, 1);
             state->toggleDiscardSelection(1);
         },
         [&] { return state->discardCostCard() && state->isDiscardSelected(1) && state->requiredDiscardCount() == 1; }},
        {"ability cost", [&] { state->startAbilityCostChoice(unit); },
         [&] { return state->isChoosingAbilityCost() && state->battleAbilityUnit() == unit; }},
        {"ability unit aim", [&] { state->startBattleAbilityUnitTargeting(unit, {unit}); },
         [&] { return state->isBattleAbilityUnitTargeting() && state->isValidBattleAbilityTarget(unit); }},
        {"ability cell aim",
         [&] {
             state->startBattleAbilityTargeting(unit, {{6, 7}});
         },
         [&] {
             return state->battleAbilityUnit() && state->isValidBattleAbilityPosition({6, 7});
         }},
        {"ability placement",
         [&] {
             state->startActivatedAbilityPlacementTargeting(unit, 0, {{6, 6}});
         },
         [&] {
             return state->activatedAbilityPlacementUnit() && state->isValidActivatedAbilityPlacementPosition({6, 6});
         }},
    };
    for (const Mode& before : modes)
        for (const Mode& after : modes) {
            state->clearSelection();
            state->startUnitPlacement(card, {{12, 7}});
            before.start();
            ASSERT_TRUE(before.active()) << before.name;
            after.start();
            EXPECT_TRUE(after.active()) << before.name << " then " << after.name;
            if (&before != &after) {
                EXPECT_FALSE(before.active()) << before.name << " stays beside " << after.name;
            }
            EXPECT_EQ(state->placementCard(), card) << "the waiting unit outlasts " << after.name;
        }
}

TEST_F(BoardInteractionTest, ClearSelectionEndsEveryModeButTheWaitingPlacementAndKeepsWhatThePanelShowsOnRequest) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto card = makeSpellCard();
    const auto startEverything = [&] {
        state->setViewingCard(card, std::nullopt);
        state->selectUnit(unit);
        state->toggleAttacks();
        state->selectAttackType("slash");
        state->startSwapTargeting(card, {unit});
        state->selectUnit(unit);
        state->startTributeSelection(card, {unit}, 1);
        state->setViewingCard(card, std::nullopt);
        state->selectUnit(unit);
        state->startDiscardCostSelection(card, 0, 1);
        state->startAbilityCostChoice(unit);
        state->chooseAbilityCost(3);
        state->startUnitPlacement(card, {{7, 8}});
        state->setActingBattleUnit(unit);
        state->setHoveredPosition(Position{1, 1});
    };
    startEverything();
    const int before = callbacks;
    state->clearSelection(true);
    EXPECT_EQ(callbacks, before + 1);
    EXPECT_EQ(state->selectedUnit(), unit);
    EXPECT_EQ(state->viewingCard(), card);
    EXPECT_FALSE(state->showAttacks());
    EXPECT_FALSE(state->selectedManifest());
    EXPECT_FALSE(state->swapTargetingCard());
    EXPECT_FALSE(state->tributeCard());
    EXPECT_EQ(state->requiredTributeCount(), 0);
    EXPECT_FALSE(state->discardCostCard());
    EXPECT_FALSE(state->isChoosingAbilityCost());
    EXPECT_FALSE(state->chosenAbilityCost());
    // The summoned unit still waits for its cell (the card has left the hand): its cells stay offered.
    EXPECT_EQ(state->placementCard(), card);
    EXPECT_EQ(state->validPlacementPositions(), (std::vector<Position>{{7, 8}}));
    EXPECT_EQ(state->actingBattleUnit(), unit);
    EXPECT_EQ(state->hoveredPosition(), (Position{1, 1}));

    state->clearSelection();
    EXPECT_FALSE(state->selectedPosition());
    EXPECT_FALSE(state->viewingCard());
    EXPECT_EQ(state->actingBattleUnit(), unit);
    EXPECT_TRUE(state->isPlacingUnit()) << "a click that deselects a hand card leaves the placement";
    state->endUnitPlacement();
    EXPECT_FALSE(state->isPlacingUnit());
}

// A cancel ends its own mode and leaves another: cancelling single-socket targeting also ends two-socket
// and swap targeting, cancelling the battle ability's aim also closes its Flow-amount popup.
TEST_F(BoardInteractionTest, ACancelEndsOnlyTheModesItNames) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto card = makeSpellCard();
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<void()> cancel;
        bool ends;
    };
    const auto socket = [&] { state->startLumenarSocketTargeting(card, {{Player::player2, 0}}); };
    const auto dual = [&] { state->startDualLumenarSocketTargeting(card, {{Player::player2, 0}}); };
    const auto swap = [&] { state->startSwapTargeting(card, {unit}); };
    const auto cells = [&] { state->startSpellTileTargeting(card, {{5, 5}}); };
    const auto tribute = [&] { state->startTributeSelection(card, {unit}, 1); };
    const auto costChoice = [&] { state->startAbilityCostChoice(unit); };
    const auto cancelSocket = [&] { state->cancelLumenarSocketTargeting(); };
    const auto cancelAbility = [&] { state->cancelBattleAbilityTargeting(); };
    const std::vector<Case> cases{
        {"socket by the socket cancel", socket, cancelSocket, true},
        {"two sockets by the socket cancel", dual, cancelSocket, true},
        {"swap by the socket cancel", swap, cancelSocket, true},
        {"cells by the socket cancel", cells, cancelSocket, false},
        {"two sockets by its own cancel", dual, [&] { state->cancelDualLumenarSocketTargeting(); }, true},
        {"socket by the two-socket cancel", socket, [&] { state->cancelDualLumenarSocketTargeting(); }, false},
        {"tribute by the unit-aim cancel", tribute, [&] { state->cancelSpellTargeting(); }, false},
        {"tribute by its own cancel", tribute, [&] { state->cancelTributeSelection(); }, true},
        {"cost popup by the ability cancel", costChoice, cancelAbility, true},
        {"cost popup by abandoning", costChoice, [&] { state->abandonBattleAbility(); }, true},
        {"tribute by abandoning an ability", tribute, [&] { state->abandonBattleAbility(); }, false},
        {"ability placement by the ability cancel",
         [&] {
             state->startActivatedAbilityPlacementTargeting(unit, 0, {{6, 6}});
         },
         cancelAbility, false},
    };
    for (const Case& c : cases) {
        state->clearSelection();
        c.start();
        ASSERT_FALSE(state->isIdle()) << c.name;
        const std::size_t started = state->inputMode().index();
        c.cancel();
        EXPECT_EQ(state->isIdle(), c.ends) << c.name;
        if (!c.ends) {
            EXPECT_EQ(state->inputMode().index(), started) << c.name;
        }
    }
}

TEST_F(BoardInteractionTest, VisionPlayerAndActionLogFollowTheSpectatorChoice) {
    struct Case {
        bool spectator;
        SpectatorVisionMode mode;
        std::optional<Player> vision;
    };
    const std::vector<Case> cases{
        {false, SpectatorVisionMode::showAll, Player::player1},
        {false, SpectatorVisionMode::player2Vision, Player::player1},
        {true, SpectatorVisionMode::showAll, std::nullopt},
        {true, SpectatorVisionMode::player1Vision, Player::player1},
        {true, SpectatorVisionMode::player2Vision, Player::player2},
    };
    for (const Case& c : cases) {
        BoardInteraction fresh((*harness)->match(), nullptr);
        if (c.spectator)
            fresh.enableSpectatorMode();
        fresh.setVisionMode(c.mode);
        EXPECT_EQ(fresh.visionPlayer(), c.vision) << c.spectator << " " << enumName(c.mode);
        EXPECT_EQ(fresh.actionLog().viewingPlayer(), c.mode == SpectatorVisionMode::showAll ? std::nullopt
                                                     : c.mode == SpectatorVisionMode::player1Vision
                                                         ? std::optional<Player>(Player::player1)
                                                         : std::optional<Player>(Player::player2));
    }
}

TEST_F(BoardInteractionTest, SocketCastShowsTheSocketedCardAndDropsOtherAims) {
    PlayerState& me = match().player1;
    auto socketCard = makeSpellCard(2, "neutral", "spell_socketed");
    me.hand.push_back(socketCard);
    ASSERT_TRUE(me.socketCard(socketCard, 3, 1, true));
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    state->startSpellTargeting(makeSpellCard(), {unit});
    state->selectSocketedCardForCast(3);
    EXPECT_EQ(state->selectedSocketIndex(), 3);
    EXPECT_EQ(state->viewingCard(), socketCard);
    EXPECT_EQ(state->viewingCardLabel(), me.name);
    EXPECT_FALSE(state->spellTargetingCard());
    state->selectSocketedCardForCast(4);
    EXPECT_EQ(state->viewingCard(), socketCard) << "an empty slot leaves the viewed card";
}

}  // namespace
}  // namespace quorvane::testing

/*
 * Checks the state behind the debug screen's selections and targeting modes against a real,
 * initialised match. A board selection is kept as a cell and a card selection as a hand index;
 * both are looked up in the live match when read, so they follow what the match does. Targeting
 * modes are started with a card and its candidates, collect picks up to a limit, and can be open
 * side by side until a cancel or `clearSelection` ends them. The change callback is counted,
 * because which calls report is part of what is checked.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/debug_gameplay_state.h"
#include "controller_fixture.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

// A state on a running match of a person (seat 1) against the computer, counting its change callbacks.
class DebugGameplayStateTest : public ::testing::Test {
protected:
    // The harness is initialised before the state is built, because the state takes a reference to
    // the controller's game manager.
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        state = std::make_unique<DebugGameplayState>(*(*harness)->gameManager, [this] { ++callbacks; });
    }
    GameState& match() { return (*harness)->gameManager->arrangeState(); }

    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    // Declared after `harness`, so it is destroyed first, while the game manager it refers to
    // still exists.
    std::unique_ptr<DebugGameplayState> state;
    int callbacks = 0;
};

TEST_F(DebugGameplayStateTest, SelectedUnitFollowsTheBoardAndSelectedCardTheHand) {
    // Anchored at {7, 7}, a unit of 2 by 2 covers rows 7 and 8 and columns 7 and 8, so {8, 8} is
    // its far corner.
    auto big = harness->place(makeUnitCard({.width = 2, .height = 2}), Player::player1, {7, 7});
    state->selectedPosition = Position{8, 8};  // a footprint cell, not the anchor
    EXPECT_EQ(state->selectedUnit(), big);
    state->selectUnit(big);
    // Selecting by unit stores the anchor, replacing the footprint cell set before.
    EXPECT_EQ(state->selectedPosition, (Position{7, 7}));
    // The unit leaves the board's cell lookup while the selected cell stays set, so the lookup now
    // finds nobody.
    match().unindexUnit(*big);
    EXPECT_EQ(state->selectedUnit(), nullptr) << "the unit left the cell";
    auto other = harness->place(makeUnitCard(), Player::player2, {7, 7});
    EXPECT_EQ(state->selectedUnit(), other) << "whatever stands on the cell now";

    std::vector<std::shared_ptr<const CardModel>>& hand = match().player1.hand;
    ASSERT_GE(hand.size(), 2u);
    // The last index is chosen so that removing one card puts it out of range: in a hand of five,
    // index 4 is valid, and after `pop_back` it names nothing. Reading it must then give null, as
    // must index -1.
    state->selectCard(static_cast<int>(hand.size()) - 1);
    state->hoveredCardIndex = static_cast<int>(hand.size()) - 1;
    EXPECT_EQ(state->selectedCard(), hand.back());
    EXPECT_FALSE(state->selectedPosition) << "selecting a card drops the board selection";
    hand.pop_back();
    EXPECT_EQ(state->selectedCard(), nullptr);
    EXPECT_EQ(state->hoveredCard(), nullptr);
    state->selectCard(-1);
    EXPECT_EQ(state->selectedCard(), nullptr);
}

TEST_F(DebugGameplayStateTest, PicksStopAtTheirLimitButStillReport) {
    auto card = makeSpellCard();
    std::vector<UnitRef> units;
    for (int col : {3, 5, 7})
        units.push_back(harness->place(makeUnitCard(), Player::player1, {7, col}));

    state->startSwapTargeting(card, units);
    for (const UnitRef& unit : units)
        state->toggleSwapSelection(unit);
    // A swap takes two units: the third tap finds the list full and adds nothing.
    EXPECT_EQ(state->selectedSwapUnits, (std::vector<UnitRef>{units[0], units[1]}));
    state->toggleSwapSelection(units[0]);
    EXPECT_EQ(state->selectedSwapUnits, (std::vector<UnitRef>{units[1]})) << "a second pick removes it";

    state->startDualLumenarSocketTargeting(card, {{Player::player1, 0}, {Player::player2, 1}, {Player::player2, 2}});
    state->toggleDualSocketSelection(Player::player1, 0);
    state->toggleDualSocketSelection(Player::player2, 1);
    state->toggleDualSocketSelection(Player::player2, 2);
    EXPECT_EQ(state->selectedDualSocketTargets,
              (std::vector<SocketReference>{{Player::player1, 0}, {Player::player2, 1}}));
    EXPECT_TRUE(state->isValidDualSocketTarget(Player::player2, 2));
    // Owner and slot must match together: slot 2 is a candidate for player 2 only, and player 1 is
    // a candidate with slot 0 only.
    EXPECT_FALSE(state->isValidDualSocketTarget(Player::player1, 2));

    state->startTributeSelection(card, {units[0], units[1]}, 1);
    state->toggleTributeSelection(units[0]);
    state->toggleTributeSelection(units[1]);
    EXPECT_EQ(state->selectedTributeUnits, (std::vector<UnitRef>{units[0]}));

    // The last argument is the number of cards to discard, so the second of the two taps below is
    // not added.
    state->startDiscardCostSelection(card, 2, 1);
    state->toggleDiscardSelection(0);
    state->toggleDiscardSelection(1);
    EXPECT_EQ(state->selectedDiscardIndices, (std::vector<int>{0}));

    // Each tap above reported, also those that added nothing; these two change nothing and stay silent.
    const int before = callbacks;
    // `units[2]` was not among the tribute candidates, and index 2 is the one handed to
    // `startDiscardCostSelection` with the card. Both lists are already full, yet a tap on a valid
    // candidate would still report; the silence shows that these two are turned away earlier.
    state->toggleTributeSelection(units[2]);
    state->toggleDiscardSelection(2);
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(state->selectedTributeUnits.size(), 1u);
    EXPECT_EQ(state->selectedDiscardIndices.size(), 1u);
}

TEST_F(DebugGameplayStateTest, CandidatesMatchByIdentityIdOrAnchorAsEachModeDefines) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    // A second object for the same unit, as a fog copy or a refreshed list would hold.
    auto twin = std::make_shared<UnitOnBoard>(unit->card, unit->instanceId, unit->owner, unit->position);
    // Shares the cell with `unit` but not the id, so together with `twin` it tells apart a
    // comparison by object, by id and by anchor.
    auto sameCellOtherId = std::make_shared<UnitOnBoard>(unit->card, "other", unit->owner, unit->position);

    state->startSpellTargeting(makeSpellCard(), {unit});
    EXPECT_TRUE(state->isValidSpellTarget(unit));
    EXPECT_FALSE(state->isValidSpellTarget(twin)) << "unit targeting holds the very object";
    state->startSwapTargeting(makeSpellCard(), {unit});
    // Swap compares instance ids: the twin passes with the same id, while the other object on the
    // same cell does not.
    EXPECT_TRUE(state->isValidSwapTarget(twin));
    EXPECT_FALSE(state->isValidSwapTarget(sameCellOtherId));
    state->startTributeSelection(makeSpellCard(), {unit}, 1);
    EXPECT_TRUE(state->isValidTributeTarget(sameCellOtherId)) << "tribute compares anchors";
    state->startBattleAbilityUnitTargeting(unit, {unit});
    // Battle abilities accept it despite the different id, so here too the cell decides.
    EXPECT_TRUE(state->isValidBattleAbilityTarget(sameCellOtherId));
    EXPECT_TRUE(state->spellTargetingCard) << "starting a mode leaves the others active";
}

TEST_F(DebugGameplayStateTest, ClearSelectionEndsEveryModeAndKeepsWhatThePanelShowsOnRequest) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto card = makeSpellCard();
    // Opens as many modes as possible at once. The unit and the viewed card are set again between
    // the starts, so that both are in place when `clearSelection` runs, whatever an earlier start
    // did to them.
    const auto startEverything = [&] {
        state->selectUnit(unit);
        state->toggleAttacks();
        state->selectAttackType("slash");
        state->viewingCard = card;
        state->startSwapTargeting(card, {unit});
        state->selectUnit(unit);
        state->startTributeSelection(card, {unit}, 1);
        state->selectUnit(unit);
        state->viewingCard = card;
        state->startDiscardCostSelection(card, 0, 1);
        state->isChoosingAbilityCost = true;
        state->chosenAbilityCost = 3;
        state->placementCard = card;
        state->validPlacementPositions = {{7, 8}};
        state->isPlacingUnit = true;
        state->actingBattleUnit = unit;
        state->setHoveredPosition(Position{1, 1});
    };
    startEverything();
    const int before = callbacks;
    // With `true` the selected unit and the viewed card survive, while the targeting modes, the
    // cost choice and the placement end. All of that is reported by a single callback.
    state->clearSelection(true);
    EXPECT_EQ(callbacks, before + 1);
    EXPECT_EQ(state->selectedUnit(), unit);
    EXPECT_EQ(state->viewingCard, card);
    EXPECT_FALSE(state->showAttacks);
    EXPECT_FALSE(state->selectedManifest);
    EXPECT_FALSE(state->swapTargetingCard);
    EXPECT_FALSE(state->tributeCard);
    EXPECT_EQ(state->requiredTributeCount, 0);
    EXPECT_FALSE(state->discardCostCard);
    EXPECT_FALSE(state->isChoosingAbilityCost);
    EXPECT_FALSE(state->chosenAbilityCost);
    EXPECT_FALSE(state->placementCard);
    EXPECT_TRUE(state->validPlacementPositions.empty());
    EXPECT_FALSE(state->isPlacingUnit);
    // The acting unit and the hovered cell are not part of the selection: they stay here, and the
    // acting unit also stays after the full clear below.
    EXPECT_EQ(state->actingBattleUnit, unit);
    EXPECT_EQ(state->hoveredPosition, (Position{1, 1}));

    state->clearSelection();
    EXPECT_FALSE(state->selectedPosition);
    EXPECT_FALSE(state->viewingCard);
    EXPECT_EQ(state->actingBattleUnit, unit);
}

TEST_F(DebugGameplayStateTest, CancellingSingleSocketTargetingEndsTheOtherSocketAndSwapModes) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto card = makeSpellCard();
    state->startLumenarSocketTargeting(card, {{Player::player2, 0}});
    state->startDualLumenarSocketTargeting(card, {{Player::player2, 0}, {Player::player2, 1}});
    state->toggleDualSocketSelection(Player::player2, 0);
    state->startSwapTargeting(card, {unit});
    state->startSpellTileTargeting(card, {{5, 5}});
    // This one cancel also ends the dual socket mode with its picks and the swap mode.
    state->cancelLumenarSocketTargeting();
    EXPECT_FALSE(state->lumenarSocketTargetingCard);
    EXPECT_FALSE(state->dualLumenarSocketTargetingCard);
    EXPECT_TRUE(state->selectedDualSocketTargets.empty());
    EXPECT_FALSE(state->swapTargetingCard);
    EXPECT_EQ(state->spellTileTargetingCard, card) << "cell targeting is not a socket mode";
}

TEST_F(DebugGameplayStateTest, VisionPlayerAndActionLogFollowTheSpectatorChoice) {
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
        // A new state for each case, so no spectator choice carries over; it is built without a
        // callback, and changing the vision mode must work all the same.
        DebugGameplayState fresh(*(*harness)->gameManager, nullptr);
        if (c.spectator)
            fresh.enableSpectatorMode();
        fresh.setVisionMode(c.mode);
        EXPECT_EQ(fresh.visionPlayer(), c.vision) << c.spectator << " " << enumName(c.mode);
        // The log follows the vision mode alone. In the second case, not a spectator with
        // `player2Vision`, the board is seen as player 1 while the log is viewed as player 2.
        EXPECT_EQ(fresh.actionLog.viewingPlayer(), c.mode == SpectatorVisionMode::showAll ? std::nullopt
                                                   : c.mode == SpectatorVisionMode::player1Vision
                                                       ? std::optional<Player>(Player::player1)
                                                       : std::optional<Player>(Player::player2));
    }
}

TEST_F(DebugGameplayStateTest, SocketCastShowsTheSocketedCardAndDropsOtherAims) {
    PlayerState& me = match().player1;
    auto socketCard = makeSpellCard(2, "neutral", "spell_socketed");
    me.hand.push_back(socketCard);
    // The card sits in slot 3, the slot selected below; slot 4 is left empty for the last check.
    ASSERT_TRUE(me.socketCard(socketCard, 3, 1, true));
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    state->startSpellTargeting(makeSpellCard(), {unit});
    state->selectSocketedCardForCast(3);
    EXPECT_EQ(state->selectedSocketIndex, 3);
    EXPECT_EQ(state->viewingCard, socketCard);
    // The label beside the card is the name of the player who owns the socket.
    EXPECT_EQ(state->viewingCardLabel, me.name);
    EXPECT_FALSE(state->spellTargetingCard);
    state->selectSocketedCardForCast(4);
    EXPECT_EQ(state->viewingCard, socketCard) << "an empty slot leaves the viewed card";
}

}  // namespace
}  // namespace quorvane::testing

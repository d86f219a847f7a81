/*
 * Tests which selection, input mode and viewed side a BoardInteraction holds while a real match
 * runs beneath it. Each fixture test starts its own match, changes board and hand directly through
 * the mutable game state, and then asks the interaction object what is selected, hovered or
 * pickable. Modes are entered with start, fed with togglePick and left through cancel,
 * clearSelection or the start of another mode. Mode data is mostly read through modeOr, which
 * yields an empty mode when the requested type is not the active one. A shared callback counter
 * shows which calls report a change.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/board_interaction.h"
#include "controller_fixture.h"
#include "support/active_mode.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

// A state on a running match of a person (seat 1) against the computer, counting its change callbacks.
class BoardInteractionTest : public ::testing::Test {
protected:
    // The harness comes first because the interaction object is built on its match, and initialize
    // runs before that match is handed over. The callback captures the fixture itself, which
    // outlives the state it owns.
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        state = std::make_unique<BoardInteraction>((*harness)->match(), [this] { ++callbacks; });
    }
    // Gives write access to the running match, so a test can alter units and hands without going
    // through BoardInteraction, which must then notice the change on its next lookup.
    GameState& match() { return (*harness)->match().arrangeState(); }

    // Declaration order matters: members are destroyed in reverse, so the interaction goes before
    // the harness whose match it was built on, and the harness before the time source whose clock
    // it was given.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    std::unique_ptr<BoardInteraction> state;
    // Grows during a whole test and is not reset, so checks compare it with a value saved just
    // before the call in question.
    int callbacks = 0;
};

// A selection is remembered as a cell or a hand index and resolved at each lookup, so removing a
// unit or card needs no extra call to keep the selection from returning it.
TEST_F(BoardInteractionTest, SelectedUnitFollowsTheBoardAndSelectedCardTheHand) {
    auto big = harness->place(makeUnitCard({.width = 2, .height = 2}), Player::player1, {7, 7});
    // The 2 by 2 unit anchored at (7,7) covers (7,7), (7,8), (8,7) and (8,8), so the far corner
    // must resolve to the same unit.
    state->setSelectedPosition(Position{8, 8});  // a footprint cell, not the anchor
    EXPECT_EQ(state->selectedUnit(), big);
    // Selecting by unit stores its anchor, which moves the stored cell from (8,8) to (7,7).
    state->selectUnit(big);
    EXPECT_EQ(state->selection().selectedPosition, (Position{7, 7}));
    // Takes the unit out of the cell lookup only. The stored cell stays (7,7), which is why the
    // unit placed there next becomes the selected one without a new selection.
    match().unindexUnit(*big);
    EXPECT_EQ(state->selectedUnit(), nullptr) << "the unit left the cell";
    auto other = harness->place(makeUnitCard(), Player::player2, {7, 7});
    EXPECT_EQ(state->selectedUnit(), other) << "whatever stands on the cell now";

    // Must be a reference: the pop_back below has to shorten the match's own hand, not a copy.
    std::vector<std::shared_ptr<const CardModel>>& hand = match().player1.hand;
    ASSERT_GE(hand.size(), 2u);
    // Selects and hovers the last index. With five cards that is 4; after the pop only 0 to 3
    // exist, so both lookups must return null instead of reading past the end.
    state->selectCard(static_cast<int>(hand.size()) - 1);
    state->setHoveredCardIndex(static_cast<int>(hand.size()) - 1);
    EXPECT_EQ(state->selectedCard(), hand.back());
    EXPECT_FALSE(state->selection().selectedPosition) << "selecting a card drops the board selection";
    hand.pop_back();
    EXPECT_EQ(state->selectedCard(), nullptr);
    EXPECT_EQ(state->hoveredCard(), nullptr);
    // A negative index counts as no card and must not reach the hand as a huge unsigned index.
    state->selectCard(-1);
    EXPECT_EQ(state->selectedCard(), nullptr);
}

TEST_F(BoardInteractionTest, PicksStopAtTheirLimitButStillReport) {
    auto card = makeSpellCard();
    std::vector<UnitRef> units;
    // Three units, one more than a swap takes, so that the last tap meets a full list.
    for (int col : {3, 5, 7})
        units.push_back(harness->place(makeUnitCard(), Player::player1, {7, col}));

    // The third tap is dropped: the first two picks stay in tap order and the oldest is not pushed
    // out.
    state->start(input_mode::SwapTargeting{card, units, {}});
    for (const UnitRef& unit : units)
        state->togglePick(unit);
    EXPECT_EQ(modeOr<input_mode::SwapTargeting>(*state).picks, (std::vector<UnitRef>{units[0], units[1]}));
    // A full list still accepts the removal of a pick, leaving only the second unit.
    state->togglePick(units[0]);
    EXPECT_EQ(modeOr<input_mode::SwapTargeting>(*state).picks, (std::vector<UnitRef>{units[1]}))
        << "a second pick removes it";

    state->start(
        input_mode::DualSocketTargeting{card, {{Player::player1, 0}, {Player::player2, 1}, {Player::player2, 2}}, {}});
    state->togglePick(SocketReference{Player::player1, 0});
    state->togglePick(SocketReference{Player::player2, 1});
    state->togglePick(SocketReference{Player::player2, 2});
    EXPECT_EQ(modeOr<input_mode::DualSocketTargeting>(*state).picks,
              (std::vector<SocketReference>{{Player::player1, 0}, {Player::player2, 1}}));
    // Membership depends on the candidates, not on room for another pick: this socket was refused
    // above because two were already taken, yet it is still allowed.
    EXPECT_TRUE(modeOr<input_mode::DualSocketTargeting>(*state).allows({Player::player2, 2}));
    // Seat and slot must match together: player1 and slot 2 both occur among the candidates, but
    // not as one pair.
    EXPECT_FALSE(modeOr<input_mode::DualSocketTargeting>(*state).allows({Player::player1, 2}));

    // The final 1 is the required number of tributes and acts as the limit, so the second tap
    // neither adds nor replaces.
    state->start(input_mode::TributeSelection{card, {units[0], units[1]}, {}, 1});
    state->togglePick(units[0]);
    state->togglePick(units[1]);
    EXPECT_EQ(modeOr<input_mode::TributeSelection>(*state).picks, (std::vector<UnitRef>{units[0]}));
    // Each tap above reported, also those that added nothing; a unit that is no candidate changes nothing
    // and stays silent, as does the discard pick of the card being cast below.
    int before = callbacks;
    // This unit was a swap candidate but is not in the tribute list, so the tap must be ignored
    // even though the unit is on the board.
    state->togglePick(units[2]);
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(modeOr<input_mode::TributeSelection>(*state).picks.size(), 1u);

    // The card being cast sits at hand index 2 and one discard is required. Index 0 is picked,
    // index 1 is refused by the limit, and index 2 is refused because a card cannot pay for
    // itself.
    state->start(input_mode::DiscardCostSelection{card, 2, 1, {}});
    state->togglePick(0);
    state->togglePick(1);
    EXPECT_EQ(modeOr<input_mode::DiscardCostSelection>(*state).picks, (std::vector<int>{0}));
    // Saved again after the taps on 0 and 1, so that only the tap on the cast card is measured.
    before = callbacks;
    state->togglePick(2);
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(modeOr<input_mode::DiscardCostSelection>(*state).picks.size(), 1u);
}

// Three objects separate the three ways of comparing: the unit itself, a twin with the same id and
// cell, and a stranger with the same cell but another id. Code that refreshes candidate lists must
// know which comparison a mode uses.
TEST_F(BoardInteractionTest, CandidatesMatchByIdentityIdOrAnchorAsEachModeDefines) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    // A second object for the same unit, as a fog copy or a refreshed list would hold.
    auto twin = std::make_shared<UnitOnBoard>(unit->card, unit->instanceId, unit->owner, unit->position);
    auto sameCellOtherId = std::make_shared<UnitOnBoard>(unit->card, "other", unit->owner, unit->position);

    state->start(input_mode::UnitTargeting{makeSpellCard(), {unit}});
    EXPECT_TRUE(modeOr<input_mode::UnitTargeting>(*state).allows(unit));
    EXPECT_FALSE(modeOr<input_mode::UnitTargeting>(*state).allows(twin)) << "unit targeting holds the very object";
    // Swap compares instance ids, so the twin passes while the stranger on the same cell does not.
    state->start(input_mode::SwapTargeting{makeSpellCard(), {unit}, {}});
    EXPECT_TRUE(modeOr<input_mode::SwapTargeting>(*state).allows(twin));
    EXPECT_FALSE(modeOr<input_mode::SwapTargeting>(*state).allows(sameCellOtherId));
    state->start(input_mode::TributeSelection{makeSpellCard(), {unit}, {}, 1});
    EXPECT_TRUE(modeOr<input_mode::TributeSelection>(*state).allows(sameCellOtherId)) << "tribute compares anchors";
    // A battle ability aimed at units also accepts whatever shares a candidate's anchor, whatever
    // its id.
    state->start(input_mode::BattleAbilityTargeting{unit, {unit}, {}, true, std::nullopt});
    EXPECT_TRUE(modeOr<input_mode::BattleAbilityTargeting>(*state).allows(sameCellOtherId));
    EXPECT_FALSE(modeOr<input_mode::UnitTargeting>(*state).card) << "starting a mode ends the one before";
    // The unit was a tribute candidate a moment ago; with that mode ended, the empty mode allows
    // nobody.
    EXPECT_FALSE(modeOr<input_mode::TributeSelection>(*state).allows(unit));
}

// Every start of a mode ends whichever mode was active, its candidates and picks with it; a summoned unit
// waiting for its cell is no mode and stays.
TEST_F(BoardInteractionTest, StartingAModeEndsWhicheverModeWasActive) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto other = harness->place(makeUnitCard(), Player::player1, {7, 9});
    auto card = makeSpellCard();
    // One row of the table. Start also makes a pick where the mode has picks, so active can check
    // that candidates and picks belong to this mode.
    struct Mode {
        const char* name;
        std::function<void()> start;
        std::function<bool()> active;  // through the mode's own data and membership
    };
    // Eleven rows whose lambdas share the fixture's state by reference. A new mode belongs here
    // too, since the loops below pair each row with every other.
    const std::vector<Mode> modes{
        {"unit targeting",
         [&] {
             state->start(input_mode::UnitTargeting{card, {unit}});
         },
         [&] {
             return modeOr<input_mode::UnitTargeting>(*state).card &&
                    modeOr<input_mode::UnitTargeting>(*state).allows(unit);
         }},
        {"cell targeting",
         [&] {
             state->start(input_mode::CellTargeting{card, {{5, 5}}});
         },
         [&] {
             return modeOr<input_mode::CellTargeting>(*state).card &&
                    modeOr<input_mode::CellTargeting>(*state).allows({5, 5});
         }},
        {"swap",
         [&] {
             // In the swap-then-swap pair the fresh mode must begin without picks: if the earlier
             // pick survived, this toggle would remove it and active would be false.
             state->start(input_mode::SwapTargeting{card, {unit, other}, {}});
             state->togglePick(unit);
         },
         [&] {
             return modeOr<input_mode::SwapTargeting>(*state).card &&
                    modeOr<input_mode::SwapTargeting>(*state).picked(unit);
         }},
        {"socket",
         [&] {
             state->start(input_mode::SocketTargeting{card, {{Player::player2, 0}}});
         },
         [&] {
             return modeOr<input_mode::SocketTargeting>(*state).card &&
                    !modeOr<input_mode::SocketTargeting>(*state).candidates.empty();
         }},
        {"two sockets",
         [&] {
             state->start(input_mode::DualSocketTargeting{card, {{Player::player2, 0}, {Player::player2, 1}}, {}});
             state->togglePick(SocketReference{Player::player2, 0});
         },
         [&] {
             return modeOr<input_mode::DualSocketTargeting>(*state).card &&
                    modeOr<input_mode::DualSocketTargeting>(*state).picks.size() == 1;
         }},
        {"tribute",
         [&] {
             state->start(input_mode::TributeSelection{card, {unit}, {}, 1});
             state->togglePick(unit);
         },
         [&] {
             return modeOr<input_mode::TributeSelection>(*state).card &&
                    modeOr<input_mode::TributeSelection>(*state).picked(unit) &&
                    modeOr<input_mode::TributeSelection>(*state).required == 1;
         }},
        {"discard cost",
         [&] {
             // The cast card has index 0, so the pick uses index 1, which the mode accepts.
             state->start(input_mode::DiscardCostSelection{card, 0, 1, {}});
             state->togglePick(1);
         },
         [&] {
             return modeOr<input_mode::DiscardCostSelection>(*state).card &&
                    modeOr<input_mode::DiscardCostSelection>(*state).picked(1) &&
                    modeOr<input_mode::DiscardCostSelection>(*state).required == 1;
         }},
        {"ability cost", [&] { state->start(input_mode::AbilityCostChoice{unit}); },
         [&] { return modeOr<input_mode::AbilityCostChoice>(*state).unit == unit; }},
        {"ability unit aim",
         [&] {
             state->start(input_mode::BattleAbilityTargeting{unit, {unit}, {}, true, std::nullopt});
         },
         [&] {
             return modeOr<input_mode::BattleAbilityTargeting>(*state).unitTargeting &&
                    modeOr<input_mode::BattleAbilityTargeting>(*state).allows(unit);
         }},
        {"ability cell aim",
         [&] {
             // This row and the one before share a mode type and differ only in data. Going from
             // unit aim to cell aim is seen by the cleared unitTargeting flag, the reverse by the
             // cell (6,7) no longer being allowed.
             state->start(input_mode::BattleAbilityTargeting{unit, {}, {{6, 7}}, false, std::nullopt});
         },
         [&] {
             return modeOr<input_mode::BattleAbilityTargeting>(*state).unit &&
                    modeOr<input_mode::BattleAbilityTargeting>(*state).allows({6, 7});
         }},
        {"ability placement",
         [&] {
             state->start(input_mode::AbilityPlacementTargeting{unit, 0, {{6, 6}}});
         },
         [&] {
             return modeOr<input_mode::AbilityPlacementTargeting>(*state).unit &&
                    modeOr<input_mode::AbilityPlacementTargeting>(*state).allows({6, 6});
         }},
    };
    // Runs all 121 ordered pairs, including each mode followed by itself.
    for (const Mode& before : modes)
        for (const Mode& after : modes) {
            // Ends the mode left by the previous pair. The placement is then offered before either
            // start, so both starts have the chance to disturb it.
            state->clearSelection();
            state->startUnitPlacement(card, {{12, 7}});
            before.start();
            // Without this check a mode that never started would satisfy the later test that it
            // has ended.
            ASSERT_TRUE(before.active()) << before.name;
            after.start();
            EXPECT_TRUE(after.active()) << before.name << " then " << after.name;
            // Compares addresses, so a mode restarted after itself is expected to stay active.
            if (&before != &after) {
                EXPECT_FALSE(before.active()) << before.name << " stays beside " << after.name;
            }
            // An absent placement falls back to an empty one, so the check fails on the card
            // instead of reading an empty optional.
            EXPECT_EQ(state->pendingPlacement().value_or(PendingUnitPlacement{}).card, card)
                << "the waiting unit outlasts " << after.name;
        }
}

TEST_F(BoardInteractionTest, ClearSelectionEndsEveryModeButTheWaitingPlacementAndKeepsWhatThePanelShowsOnRequest) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto card = makeSpellCard();
    // Fills as much state as possible. Each start replaces the mode before it, and the card and
    // unit are set again between starts so that both are present when the clearing begins.
    const auto startEverything = [&] {
        state->setViewingCard(card, std::nullopt);
        state->selectUnit(unit);
        state->toggleAttacks();
        state->selectAttackType("slash");
        state->start(input_mode::SwapTargeting{card, {unit}, {}});
        state->selectUnit(unit);
        state->start(input_mode::TributeSelection{card, {unit}, {}, 1});
        state->setViewingCard(card, std::nullopt);
        state->selectUnit(unit);
        state->start(input_mode::DiscardCostSelection{card, 0, 1, {}});
        state->start(input_mode::AbilityCostChoice{unit});
        state->chooseAbilityCost(3);
        state->startUnitPlacement(card, {{7, 8}});
        state->setHoveredPosition(Position{1, 1});
    };
    startEverything();
    // Saved after the setup, whose own calls report as well.
    const int before = callbacks;
    state->clearSelection(true);
    // Clearing several things at once reports a single time.
    EXPECT_EQ(callbacks, before + 1);
    EXPECT_EQ(state->selectedUnit(), unit);
    EXPECT_EQ(state->selection().viewingCard, card);
    EXPECT_FALSE(state->selection().showAttacks);
    EXPECT_FALSE(state->selection().selectedManifest);
    EXPECT_FALSE(modeOr<input_mode::SwapTargeting>(*state).card);
    EXPECT_FALSE(modeOr<input_mode::TributeSelection>(*state).card);
    // Zero is the value of an empty tribute mode, so the earlier requirement of 1 has not
    // lingered.
    EXPECT_EQ(modeOr<input_mode::TributeSelection>(*state).required, 0);
    EXPECT_FALSE(modeOr<input_mode::DiscardCostSelection>(*state).card);
    // The cost chosen during setup must not survive in either ability mode: the choice is closed
    // and the aim holds no cost.
    EXPECT_FALSE(state->activeMode<input_mode::AbilityCostChoice>());
    EXPECT_FALSE(modeOr<input_mode::BattleAbilityTargeting>(*state).chosenCost);
    // The summoned unit still waits for its cell (the card has left the hand): its cells stay offered.
    EXPECT_EQ(state->pendingPlacement().value_or(PendingUnitPlacement{}).card, card);
    EXPECT_EQ(state->pendingPlacement().value_or(PendingUnitPlacement{}).cells, (std::vector<Position>{{7, 8}}));
    // The hovered cell is not part of what this clearing drops.
    EXPECT_EQ(state->selection().hoveredPosition, (Position{1, 1}));

    // Without the argument the selected cell and the viewed card go too.
    state->clearSelection();
    EXPECT_FALSE(state->selection().selectedPosition);
    EXPECT_FALSE(state->selection().viewingCard);
    EXPECT_TRUE(state->pendingPlacement().has_value()) << "a click that deselects a hand card leaves the placement";
    // Ending the placement takes its own call, since neither form of clearing above did it.
    state->endUnitPlacement();
    EXPECT_FALSE(state->pendingPlacement().has_value());
}

// A cancel ends its own mode and leaves another: cancelling single-socket targeting also ends two-socket
// and swap targeting, cancelling the battle ability's aim also closes its Flow-amount popup.
TEST_F(BoardInteractionTest, ACancelEndsOnlyTheModesItNames) {
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    auto card = makeSpellCard();
    // The ends flag tells whether the cancel must lead back to Idle; when false, the started mode
    // must remain.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<void()> cancel;
        bool ends;
    };
    const auto socket = [&] { state->start(input_mode::SocketTargeting{card, {{Player::player2, 0}}}); };
    const auto dual = [&] { state->start(input_mode::DualSocketTargeting{card, {{Player::player2, 0}}, {}}); };
    const auto swap = [&] { state->start(input_mode::SwapTargeting{card, {unit}, {}}); };
    const auto cells = [&] { state->start(input_mode::CellTargeting{card, {{5, 5}}}); };
    const auto tribute = [&] { state->start(input_mode::TributeSelection{card, {unit}, {}, 1}); };
    const auto costChoice = [&] { state->start(input_mode::AbilityCostChoice{unit}); };
    const auto cancelSocket = [&] { state->cancel<input_mode::SocketTargeting>(); };
    const auto cancelAbility = [&] { state->cancel<input_mode::BattleAbilityTargeting>(); };
    // The relation is one-sided: cancelling single-socket targeting ends the two-socket mode, but
    // cancelling the two-socket mode leaves single-socket targeting running.
    const std::vector<Case> cases{
        {"socket by the socket cancel", socket, cancelSocket, true},
        {"two sockets by the socket cancel", dual, cancelSocket, true},
        {"swap by the socket cancel", swap, cancelSocket, true},
        {"cells by the socket cancel", cells, cancelSocket, false},
        {"two sockets by its own cancel", dual, [&] { state->cancel<input_mode::DualSocketTargeting>(); }, true},
        {"socket by the two-socket cancel", socket, [&] { state->cancel<input_mode::DualSocketTargeting>(); }, false},
        {"tribute by the unit-aim cancel", tribute, [&] { state->cancel<input_mode::UnitTargeting>(); }, false},
        {"tribute by its own cancel", tribute, [&] { state->cancel<input_mode::TributeSelection>(); }, true},
        {"cost popup by the ability cancel", costChoice, cancelAbility, true},
        {"cost popup by abandoning", costChoice, [&] { state->abandonBattleAbility(); }, true},
        {"tribute by abandoning an ability", tribute, [&] { state->abandonBattleAbility(); }, false},
        {"ability placement by the ability cancel",
         [&] {
             // Placement is a mode of its own, so cancelling the ability's aim must not touch it.
             state->start(input_mode::AbilityPlacementTargeting{unit, 0, {{6, 6}}});
         },
         cancelAbility, false},
    };
    for (const Case& c : cases) {
        // Cases that expect no ending leave their mode active, so each round starts by clearing
        // it.
        state->clearSelection();
        c.start();
        // A start that left the state idle would make every case expecting an end pass without the
        // cancel doing anything.
        ASSERT_FALSE(state->activeMode<input_mode::Idle>() != nullptr) << c.name;
        // Remembers which kind of mode is active, because not being idle would also hold if the
        // cancel had switched to a different mode.
        const std::size_t started = state->inputMode().index();
        c.cancel();
        EXPECT_EQ(state->activeMode<input_mode::Idle>() != nullptr, c.ends) << c.name;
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
    // Without spectating the vision stays with player1 whatever mode is set; as a spectator it
    // follows the mode, and showAll means no single viewpoint.
    const std::vector<Case> cases{
        {false, SpectatorVisionMode::showAll, Player::player1},
        {false, SpectatorVisionMode::player2Vision, Player::player1},
        {true, SpectatorVisionMode::showAll, std::nullopt},
        {true, SpectatorVisionMode::player1Vision, Player::player1},
        {true, SpectatorVisionMode::player2Vision, Player::player2},
    };
    for (const Case& c : cases) {
        // A new object per case keeps spectator mode from carrying over, and the null callback
        // requires both setters to work with nobody listening.
        BoardInteraction fresh((*harness)->match(), nullptr);
        if (c.spectator)
            fresh.enableSpectatorMode();
        fresh.setVisionMode(c.mode);
        EXPECT_EQ(fresh.visionPlayer(), c.vision) << c.spectator << " " << enumName(c.mode);
        // The action log follows the mode even without spectating. In the second case the board is
        // seen as player1 while the log is viewed as player2.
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
    // Slot 3 has to be filled for the first selection below to find a card, so a refusal ends the
    // test here.
    ASSERT_TRUE(me.socketCard(socketCard, 3, 1, true));
    auto unit = harness->place(makeUnitCard(), Player::player1, {7, 7});
    // Gives the socket selection an active aim to end.
    state->start(input_mode::UnitTargeting{makeSpellCard(), {unit}});
    state->selectSocketedCardForCast(3);
    EXPECT_EQ(state->selection().selectedSocketIndex, 3);
    EXPECT_EQ(state->selection().viewingCard, socketCard);
    // The label is the name of the player who owns the socket.
    EXPECT_EQ(state->selection().viewingCardLabel, me.name);
    EXPECT_FALSE(modeOr<input_mode::UnitTargeting>(*state).card);
    // Nothing was socketed in slot 4, so there is no card to show and the earlier one must stay in
    // view instead of being replaced by null.
    state->selectSocketedCardForCast(4);
    EXPECT_EQ(state->selection().viewingCard, socketCard) << "an empty slot leaves the viewed card";
}

}  // namespace
}  // namespace quorvane::testing

/*
 * Drives the controller's cell clicks through a headless harness and checks what each one does to
 * the board selection, the match and the actions sent to the peer. A test places units, arms a
 * mode on the board, taps a cell, and then reads the selection, the reported errors and the
 * actions taken from the sent messages. The state is shared: the tests write into the running
 * match directly, so the phase, the acting unit and the armed mode have to be in place before the
 * tap. Movement runs on virtual time and finishes when a test advances it.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "model/footprint.h"
#include "net/game_action_message.h"
#include "support/active_mode.h"
#include "support/game_manager_probe.h"
#include "support/match_digest.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

// getIf yields a null pointer for a message of another kind, so those are skipped. The actions are
// copied out in the order sent, which lets tests compare them by index.
std::vector<GameActionMessage> actionsIn(const std::vector<GameMessage>& sent) {
    std::vector<GameActionMessage> actions;
    for (const GameMessage& message : sent) {
        if (const auto* action = message.getIf<GameActionMessage>())
            actions.push_back(*action);
    }
    return actions;
}

// A person (seat 1) against the computer, in seat 1's main phase, with the actions sent to the peer kept.
class CellTapTest : public ::testing::Test {
protected:
    // The phase and the current seat are written after initialize(), so they replace whatever the
    // start of the match left there. The list of sent messages is also attached after it, before a
    // test makes its first tap.
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        harness->sendActionsTo(sent);
        match().phase = GamePhase::mainPhase;
        match().currentPlayer = Player::player1;
    }
    UnifiedGameController& controller() { return **harness; }
    BoardInteraction& board() { return *controller().interaction(); }
    // Gives tests a writable reference to the running match, so they can set the phase, hands and
    // visible cells without playing up to that point.
    GameState& match() { return controller().match().arrangeState(); }
    // The unit is looked up at the moment of the tap, so the handler gets a cell and an occupant
    // that agree. For an empty cell the unit is null.
    void tap(Position cell) { runTask(controller().personInput().onCellTap(cell, match().getUnitAt(cell))); }
    std::vector<GameActionMessage> actions() const { return actionsIn(sent); }
    // The unit's battle turn, as the turn loop hands it to the person.
    void act(const UnitRef& unit) {
        // The phase, the match's acting unit and the controller's current battle unit are set
        // together. The controller keeps its own record of who is acting, so arranging the match
        // alone would leave the two disagreeing.
        match().phase = GamePhase::battlePhase;
        (controller().match()).arrangeBattleUnit(unit);
        controller().focus().setCurrentBattleUnit(unit);
    }
    // Marks rows and columns 0 to 14 as visible to the seat. Tests that attack need this because a
    // click on an enemy the seat doesn't know of is treated differently from one on a seen enemy.
    void seeAll(Player seat) {
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                match().visiblePositions[seat].insert({row, col});
    }

    // Declared before the harness because members are destroyed in reverse order: the clock handed
    // to the harness has to outlive it.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    std::vector<GameMessage> sent;
};

// Every row arms a move for the unit at (8, 4) and then clicks. A blocked click has to leave that
// selection and the change counter alone, while an inspecting click selects the clicked unit. In
// both cases the unit stays where it is and no action is sent.
TEST_F(CellTapTest, ClicksWaitForWhatIsOnScreen) {
    auto own = harness->place(makeUnitCard(), Player::player1, {8, 4});
    auto seen = harness->place(makeUnitCard(), Player::player2, {6, 4});
    auto hidden = harness->place(makeUnitCard(), Player::player2, {6, 10});
    // Of the two enemies, only the one at (6, 4) gets its cell added to the visible set. The one
    // at (6, 10) stands for a unit the person has not seen, and clicking it must not reveal it
    // through the selection.
    match().visiblePositions[Player::player1].insert({6, 4});

    struct Case {
        std::string name;
        std::function<void(UnifiedGameController&)> arrange;
        UnitRef clicked;
        std::optional<Position> selected;  // none: the click changed nothing
        bool enemy = false;
    };
    const std::vector<Case> cases{
        {"input locked", [](auto& c) { c.screenHooks().tapFilter = [] { return true; }; }, own, std::nullopt},
        {"phase announced", [](auto& c) { c.overlays().setAnnouncingPhase(GamePhase::battlePhase); }, own,
         std::nullopt},
        {"shift announced", [](auto& c) { c.overlays().setShowingLumenarShift(true); }, own, std::nullopt},
        {"unit moving",
         [&](auto& c) {
             // Starts the animation without advancing time, so the unit is still moving when the
             // click arrives. The match keeps it at (8, 4) meanwhile, which is why the position
             // check at the end of the loop holds for this row too.
             c.movementAnimator()->startMovement(own, {7, 4});
             EXPECT_TRUE(c.movementAnimator()->isAnimating());
         },
         own, std::nullopt},
        {"activation shows: own", [](auto& c) { c.overlays().setShowActivationOverlay(true); }, own, Position{8, 4}},
        {"activation shows: seen enemy", [](auto& c) { c.overlays().setShowActivationOverlay(true); }, seen,
         Position{6, 4}, true},
        {"activation shows: unknown enemy", [](auto& c) { c.overlays().setShowActivationOverlay(true); }, hidden,
         std::nullopt},
        {"remote unit acts",
         [](auto& c) {
             c.mirror().setRemoteActingStatus(std::pair{std::string("t"), std::string("t")});
         },
         seen, Position{6, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one controller, so each blocking state a row can set is undone here
        // before the next row is arranged. A new row that sets some other state needs its reset
        // added, or it will leak into the rows after it.
        controller().screenHooks().tapFilter = nullptr;
        controller().overlays().setAnnouncingPhase({});
        controller().overlays().setShowingLumenarShift({});
        controller().movementAnimator()->cleanup();
        controller().overlays().setShowActivationOverlay(false);
        controller().mirror().setRemoteActingStatus(std::nullopt);
        board().clearSelection();
        c.arrange(controller());
        // A move armed before: an ignored click must not start it, an inspecting click must not either.
        board().selectUnit(own);
        board().toggleMoves();
        // Read after the move is armed, since selecting and toggling may count as changes
        // themselves. From here on a difference can come only from the click.
        const int changes = harness->changes;
        runTask(controller().personInput().onCellTap(c.clicked->position, c.clicked));
        if (c.selected) {
            EXPECT_EQ(board().selection().selectedPosition, c.selected);
            EXPECT_EQ(board().selection().selectedIsEnemy, c.enemy);
        } else {
            // This is the selection made while arming the move, not a result of the click: an
            // ignored click neither clears nor replaces it.
            EXPECT_EQ(board().selection().selectedPosition, (Position{8, 4}));
            EXPECT_EQ(harness->changes, changes);
        }
        EXPECT_EQ(own->position, (Position{8, 4}));
    }
    EXPECT_TRUE(actions().empty());
}

// The screen's filter is asked at each tap: while it locks the board the tap is dropped, while it lets
// input through the tap selects the person's unit.
TEST_F(CellTapTest, TheScreensTapFilterIsAskedAndDecides) {
    auto own = harness->place(makeUnitCard(), Player::player1, {8, 4});
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        board().clearSelection();
        int asked = 0;
        controller().screenHooks().tapFilter = [&] {
            ++asked;
            return locked;
        };
        tap({8, 4});
        // One tap asks the filter exactly once, whether the answer is to drop the tap or to let it
        // through.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(board().selectedUnit(), locked ? nullptr : own);
    }
    EXPECT_TRUE(actions().empty());
}

// A pending placement comes before an armed move: the click goes to the waiting card even though
// another unit is selected with its moves shown. A cell with no room reports an error and keeps
// the card pending, and a cell inside a valid footprint places the unit.
TEST_F(CellTapTest, SummonedUnitWaitingForPlacementTakesTheClick) {
    auto big = makeUnitCard({.id = "unit_big", .name = "Big", .width = 2, .height = 2});
    auto own = harness->place(makeUnitCard(), Player::player1, {8, 4});
    board().selectUnit(own);
    board().toggleMoves();
    // The card has to be known in three places: the match's waiting list, the controller's focus
    // and the board's placement cells. The match's list is what permits the placement, as the
    // refusals at the end of the test show.
    match().player1.cardsAwaitingPlacement.push_back(big);  // its summon resolved without a cell
    controller().focus().setPendingPlacementCard(big);
    board().startUnitPlacement(big, controller().match().validSummonPlacements(*big));
    ASSERT_FALSE(board().pendingPlacement().value_or(PendingUnitPlacement{}).cells.empty());
    // An anchor is the top left cell of the footprint. With an anchor at (9, 3), a 2 by 2 unit
    // covers (9, 3), (9, 4), (10, 3) and (10, 4), so the cell tried below would be (10, 4).
    const Position anchor = board().pendingPlacement().value_or(PendingUnitPlacement{}).cells.front();
    // The lower right cell of the first anchor's footprint is no anchor itself when nothing lies below.
    const Position inside{anchor.row + 1, anchor.col + 1};

    tap({0, 0});
    EXPECT_EQ(harness->errors.back(), "Not enough room for this unit here");
    EXPECT_TRUE(controller().focus().pendingPlacementCard());

    const bool insideIsAnchor =
        std::find(board().pendingPlacement().value_or(PendingUnitPlacement{}).cells.begin(),
                  board().pendingPlacement().value_or(PendingUnitPlacement{}).cells.end(),
                  inside) != board().pendingPlacement().value_or(PendingUnitPlacement{}).cells.end();
    tap(insideIsAnchor ? anchor : inside);
    const UnitRef placed = match().getUnitAt(anchor);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->card, big);
    EXPECT_EQ(placed->position, anchor) << "the click snapped to the anchor that covers it";
    EXPECT_EQ(own->position, (Position{8, 4})) << "the armed move waited";
    EXPECT_FALSE(controller().focus().pendingPlacementCard());
    EXPECT_FALSE(board().pendingPlacement().has_value());
    EXPECT_TRUE(board().pendingPlacement().value_or(PendingUnitPlacement{}).cells.empty());
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0], GameActionMessage::summon("unit_big", std::nullopt, anchor.row, anchor.col));

    // One summon places one unit: the card cannot be placed a second time.
    const std::size_t units = match().unitsById.size();
    // The cells are still valid for a unit of this size, so the refusal comes from the empty
    // waiting list and not from the position. The unit count confirms that no attempt added
    // anything.
    for (const Position& cell : controller().match().validSummonPlacements(*big))
        EXPECT_EQ(GameManagerProbe::placeUnitAfterCast(controller().match(), big, cell),
                  "No unit waiting to be placed");
    EXPECT_EQ(match().unitsById.size(), units);
}

// Here the board is given no placement cells, so the tap reaches the match, whose own refusal text
// is shown. The card must stay in focus after the refusal, or the person would lose the chance to
// place it elsewhere.
TEST_F(CellTapTest, PlacementRefusedByTheMatchStaysPending) {
    auto card = makeUnitCard();
    match().player1.cardsAwaitingPlacement.push_back(card);
    controller().focus().setPendingPlacementCard(card);
    tap({2, 7});  // the other seat's side: no deployment zone of the current player
    EXPECT_EQ(harness->errors, (std::vector<std::string>{"Can only place units in your deployment zone"}));
    EXPECT_EQ(controller().focus().pendingPlacementCard(), card);
    EXPECT_TRUE(actions().empty());
}

TEST_F(CellTapTest, TargetingModesAcceptTheirCandidatesAndEndOnAMissedClick) {
    auto target = harness->place(makeUnitCard(), Player::player1, {8, 4});
    auto bystander = harness->place(makeUnitCard(), Player::player1, {8, 6});
    auto spell = makeSpellCard();
    auto& c = controller();
    // One click in one targeting mode. Without a message the click must report no error at all.
    // stillActive reads the mode back after the click; a null card or unit in it means that the
    // mode has ended.
    struct Case {
        std::string name;
        std::function<void()> start;
        Position clicked;
        std::optional<std::string> message;
        std::function<bool()> stillActive;
    };
    // Missed clicks differ by mode. In unit targeting and swap, a unit that is no candidate leaves
    // the mode running, with an error in the first and silently in the second, while an empty cell
    // cancels. A battle ability is cancelled by a wrong unit as well.
    const std::vector<Case> cases{
        {"unit targeting, no candidate",
         [&] {
             board().start(input_mode::UnitTargeting{spell, {target}});
         },
         {8, 6},
         "Invalid target",
         [&] { return modeOr<input_mode::UnitTargeting>(board()).card != nullptr; }},
        {"unit targeting, empty cell",
         [&] {
             board().start(input_mode::UnitTargeting{spell, {target}});
         },
         {9, 9},
         "Targeting cancelled",
         [&] { return modeOr<input_mode::UnitTargeting>(board()).card != nullptr; }},
        {"tile targeting, outside",
         [&] {
             board().start(input_mode::CellTargeting{spell, {{9, 9}}});
         },
         {8, 6},
         "Tile targeting cancelled",
         [&] { return modeOr<input_mode::CellTargeting>(board()).card != nullptr; }},
        {"swap, empty cell",
         [&] {
             board().start(input_mode::SwapTargeting{spell, {target, bystander}, {}});
         },
         {9, 9},
         "Swap targeting cancelled",
         [&] { return modeOr<input_mode::SwapTargeting>(board()).card != nullptr; }},
        {"swap, candidate",
         [&] {
             // One pick does not finish a swap: the mode stays open with the first unit
             // remembered, so the check asks for the pick and not just for an active mode.
             board().start(input_mode::SwapTargeting{spell, {target, bystander}, {}});
         },
         {8, 4},
         std::nullopt,
         [&] { return modeOr<input_mode::SwapTargeting>(board()).picked(target); }},
        {"swap, no candidate",
         [&] {
             board().start(input_mode::SwapTargeting{spell, {target}, {}});
         },
         {8, 6},
         std::nullopt,
         [&] {
             return modeOr<input_mode::SwapTargeting>(board()).card != nullptr &&
                    modeOr<input_mode::SwapTargeting>(board()).picks.empty();
         }},
        {"tribute, empty cell",
         [&] {
             board().start(input_mode::TributeSelection{spell, {target}, {}, 1});
         },
         {9, 9},
         "Tribute selection cancelled",
         [&] { return modeOr<input_mode::TributeSelection>(board()).card != nullptr; }},
        {"tribute, candidate",
         [&] {
             board().start(input_mode::TributeSelection{spell, {target}, {}, 1});
         },
         {8, 4},
         std::nullopt,
         [&] { return modeOr<input_mode::TributeSelection>(board()).picked(target); }},
        {"ability placement, outside",
         [&] {
             board().start(input_mode::AbilityPlacementTargeting{target, 0, {{9, 9}}});
         },
         {9, 8},
         "Ability placement cancelled",
         [&] { return modeOr<input_mode::AbilityPlacementTargeting>(board()).unit != nullptr; }},
        {"battle ability cell, outside",
         [&] {
             board().start(input_mode::BattleAbilityTargeting{target, {}, {{9, 9}}, false, std::nullopt});
         },
         {9, 8},
         "Battle ability cancelled",
         [&] { return modeOr<input_mode::BattleAbilityTargeting>(board()).unit != nullptr; }},
        {"battle ability unit, no candidate",
         [&] {
             board().start(input_mode::BattleAbilityTargeting{target, {target}, {}, true, std::nullopt});
         },
         {8, 6},
         "Battle ability cancelled",
         [&] { return modeOr<input_mode::BattleAbilityTargeting>(board()).unit != nullptr; }},
    };
    // Matched to the cases by index, so a case that is added, removed or moved needs the same
    // change here. For example, entry 4 is true because the swap keeps its first pick, and entry 6
    // is false because an empty cell ends the tribute.
    const bool expectActive[] = {true, false, false, false, true, true, false, true, false, false, false};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& kase = cases[i];
        SCOPED_TRACE(kase.name);
        // Clears what the previous case left selected, and the errors with it, so that the exact
        // comparison below sees only the message from this click.
        board().clearSelection();
        harness->errors.clear();
        kase.start();
        tap(kase.clicked);
        if (kase.message)
            EXPECT_EQ(harness->errors, std::vector<std::string>{*kase.message});
        else
            EXPECT_TRUE(harness->errors.empty());
        EXPECT_EQ(kase.stillActive(), expectActive[i]);
        EXPECT_FALSE(board().selection().selectedPosition) << "a targeting click selects nothing";
    }
    // The error hook is connected, so an empty error list above means that nothing was reported.
    EXPECT_TRUE(c.screenHooks().onError != nullptr);
    EXPECT_TRUE(actions().empty());
}

TEST_F(CellTapTest, ItemAimedAtACandidateIsEquippedAndSent) {
    auto knight = harness->place(makeUnitCard({.itemSlots = 1}), Player::player1, {8, 4});
    auto sword = makeItemCard({.id = "item_sword"});
    match().player1.hand.push_back(sword);
    // Taken before the tap, because the action names the slot the card held when it was played.
    // With five cards already in hand the sword is the sixth, so the index is 5.
    const int index = static_cast<int>(match().player1.hand.size()) - 1;
    board().start(input_mode::UnitTargeting{sword, {knight}});
    tap({8, 4});
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    EXPECT_FALSE(modeOr<input_mode::UnitTargeting>(board()).card);
    EXPECT_FALSE(knight->equippedItems.empty());
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].action, "equip_item");
    EXPECT_EQ(actions()[0].cardIndex, index);
    EXPECT_EQ(actions()[0].unitId, knight->instanceId);
    EXPECT_EQ(actions()[0].cardId, "item_sword");
}

// A click on any cell the large unit would cover counts as a move to the first valid anchor
// covering that cell. The test looks for a cell that is no anchor itself, since clicking an anchor
// would not show the snapping.
TEST_F(CellTapTest, MoveModeSnapsLargeUnitsAndRefusesUnreachableCells) {
    match().phase = GamePhase::battlePhase;
    auto giant = harness->place(makeUnitCard({.move = 2, .width = 2, .height = 2}), Player::player1, {9, 4});
    act(giant);
    board().selectUnit(giant);
    board().toggleMoves();
    const std::vector<Position> allowed = controller().match().getValidMovePositions(giant);
    ASSERT_FALSE(allowed.empty());
    // A clicked cell that no anchor is but the first anchor's footprint covers.
    std::optional<Position> clicked;
    Position expected{};
    for (const Position& anchor : allowed) {
        for (const Position& cell : computeFootprint(anchor, 2, 2)) {
            const bool isAnchor = std::find(allowed.begin(), allowed.end(), cell) != allowed.end();
            // Occupied cells are left out, including those under the giant itself, because the tap
            // would then carry a unit and would no longer be a plain click on empty ground.
            if (!isAnchor && !match().getUnitAt(cell) && !clicked) {
                // The first anchor in the list covering this cell is the one to expect.
                for (const Position& first : allowed) {
                    if (isInFootprint(cell, first, 2, 2)) {
                        expected = first;
                        break;
                    }
                }
                clicked = cell;
            }
        }
    }
    ASSERT_TRUE(clicked);
    tap(*clicked);
    EXPECT_TRUE(controller().movementAnimator()->isAnimating());
    EXPECT_EQ(giant->position, (Position{9, 4})) << "the match changes at the end of the movement";
    // Moves the virtual clock on far enough for the animation to end. Only then is the new
    // position written and the action sent, followed by the end of the unit's turn.
    harness->advance(5000);
    EXPECT_EQ(giant->position, expected);
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[0], GameActionMessage::move(giant->instanceId, expected.row, expected.col));
    EXPECT_EQ(actions()[1].action, "skip_battle") << "with nobody in reach the unit's turn ends after the move";
}

TEST_F(CellTapTest, MissedMoveShowsTheReasonThenSelectsWhatWasClicked) {
    match().phase = GamePhase::battlePhase;
    auto runner = harness->place(makeUnitCard({.move = 1}), Player::player1, {9, 4});
    auto far = harness->place(makeUnitCard(), Player::player1, {9, 10});
    act(runner);

    board().selectUnit(runner);
    board().toggleMoves();
    tap({5, 12});
    EXPECT_EQ(harness->errors, std::vector<std::string>{"Cannot move there"});
    EXPECT_FALSE(board().selection().selectedPosition) << "an empty cell clears the selection";

    // The first miss cleared the selection and its move mode, so both are set up again for the
    // click on a unit.
    board().selectUnit(runner);
    board().toggleMoves();
    tap({9, 10});
    EXPECT_EQ(board().selectedUnit(), far) << "a unit out of reach becomes the selection";
    EXPECT_EQ(runner->position, (Position{9, 4}));
    EXPECT_TRUE(actions().empty());
}

// The refusal has to come from the turn order alone. The enemy at (8, 6) is one row from the idle
// unit, well within its range of 3, so distance cannot be the reason. Each refusal also clears the
// selection, both modes and the popup's rectangle.
TEST_F(CellTapTest, OnlyTheActingUnitMovesOrAttacksInTheBattlePhase) {
    match().phase = GamePhase::battlePhase;
    auto acting = harness->place(makeUnitCard(), Player::player1, {9, 4});
    auto idle = harness->place(makeUnitCard({.attackRange = 3}), Player::player1, {9, 6});
    auto enemy = harness->place(makeUnitCard(), Player::player2, {8, 6});
    act(acting);
    for (bool attack : {false, true}) {
        harness->errors.clear();
        board().selectUnit(idle);
        attack ? board().toggleAttacks() : board().toggleMoves();
        // Gives the popup a rectangle first, so that finding none after the tap shows the refusal
        // removed it.
        controller().focus().setSelectedElementRect(QRectF(0, 0, 10, 10));
        tap(attack ? Position{8, 6} : Position{10, 6});
        EXPECT_EQ(harness->errors, std::vector<std::string>{"Not this unit's turn"});
        EXPECT_FALSE(board().selection().selectedPosition);
        EXPECT_FALSE(board().selection().showMoves || board().selection().showAttacks);
        EXPECT_FALSE(controller().focus().selectedElementRect());
    }
    EXPECT_EQ(enemy->currentHp, enemy->card->stats->hp);
    EXPECT_EQ(idle->position, (Position{9, 6}));
}

TEST_F(CellTapTest, AttackTestsTheChosenDamageKindsRangeFromTheNearestCell) {
    match().phase = GamePhase::battlePhase;
    // A 2 by 2 attacker at (9, 4) covers rows 9-10 and columns 4-5; a slash reach of 2.
    auto attacker = harness->place(
        makeUnitCard({.atk = 3,
                      .attackRange = 1,
                      .manifestAtk = {{"slash", 3}},
                      .basicAttackManifests = {"slash"},
                      .width = 2,
                      .height = 2},
                     [](CardModel& card) {
                         // The per-kind configurations are optional and must be created before the
                         // map is written through the dereference. The slash range of 2 set here
                         // differs from the card's general range of 1, so the test can tell which
                         // one is used.
                         card.stats->manifestAttackConfigs.emplace();
                         (*card.stats->manifestAttackConfigs)["slash"] = ManifestAttackConfig{
                             .range = 2, .isProjectile = false, .gfxType = "slash", .soundType = std::nullopt};
                     }),
        Player::player1, {9, 4});
    // Measured from the anchor (9, 4) this target would be 3 away and out of reach; measured from
    // the nearest covered cell it is 2 away and can be hit. The next enemy, at column 8, is 3 away
    // even from the nearest cell.
    auto near = harness->place(makeUnitCard({.hp = 30}), Player::player2, {9, 7});  // 2 from (9, 5)
    auto beyond = harness->place(makeUnitCard({.hp = 30}), Player::player2, {9, 8});
    seeAll(Player::player1);
    act(attacker);
    ASSERT_EQ(attacker->getAttackRangeForManifest("slash"), 2);

    board().selectUnit(attacker);
    controller().personInput().onAttackTypeSelected("slash");
    tap({9, 8});
    EXPECT_EQ(harness->errors, std::vector<std::string>{"Target out of slash range"});
    EXPECT_EQ(beyond->currentHp, 30);
    EXPECT_TRUE(board().selection().showAttacks) << "nothing changed";

    // The refused click left the attack armed, so the second tap needs no new selection of unit or
    // damage kind.
    tap({9, 7});
    // The one error is still that of the first tap; the list is not cleared in between, so a
    // second entry would mean that this attack was refused.
    ASSERT_EQ(harness->errors.size(), 1u) << harness->errors.back();
    EXPECT_LT(near->currentHp, 30);
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[0], GameActionMessage::attack(attacker->instanceId, near->instanceId, "slash"));
    EXPECT_EQ(actions()[1].action, "skip_battle") << "the end of the unit's turn follows its attack";
    EXPECT_FALSE(controller().focus().currentBattleUnit());
    EXPECT_EQ(board().selectedUnit(), attacker) << "the attacker stays shown";
    EXPECT_FALSE(board().selection().showAttacks);
}

// In a match played here only the seat whose set-up it is places, through the door like a tap.
TEST_F(CellTapTest, SetUpPlacementsOfTheOtherSeatAreRefusedAndChangeNothing) {
    GameManager& game = controller().match();
    match().phase = GamePhase::mulligan;
    GameManagerProbe::setup(game).endMulliganPhase();
    ASSERT_TRUE(game.isInSetup());
    const Position cell = game.validChampionPositions().front();
    // A digest of the whole match taken beforehand lets one comparison catch any change a refused
    // action makes, whichever field it touches.
    const std::string before = matchDigest(match());
    for (const GameAction& action : {GameAction{game_action::PlaceChampion{Player::player2, cell}},
                                     GameAction{game_action::PlaceCastle{Player::player2, cell}}}) {
        // The castle is tried while set-up still waits for a champion, yet the refusal is about
        // whose turn it is: the seat is judged before the step.
        const ActionResult result = game.apply(action);
        ASSERT_TRUE(result.refusal);
        EXPECT_EQ(result.refusal->kind, RefusalKind::notYourTurn);
        EXPECT_EQ(matchDigest(match()), before);
    }
    // The same cell is accepted for seat 1, so the refusals above were due to the seat and not to
    // the position.
    EXPECT_EQ(game.apply(game_action::PlaceChampion{Player::player1, cell}).error(), std::nullopt);
}

// Walks through set-up in its fixed order: end the mulligan, place the champion on the exact cell
// clicked, then place the castle, where a click inside the footprint snaps to an anchor. Each
// sub-phase is asserted before the next tap because the same kind of tap means something different
// in each.
TEST_F(CellTapTest, SetUpPlacesTheChampionOnTheCellAndTheCastleAtTheCoveringAnchor) {
    auto& setup = GameManagerProbe::setup(controller().match());
    match().phase = GamePhase::mulligan;
    setup.endMulliganPhase();
    ASSERT_TRUE(controller().match().isInSetup());
    ASSERT_EQ(setup.subPhase(), SetupSubPhase::placeChampion);
    const std::vector<Position> championCells = setup.getValidChampionPositions();
    ASSERT_FALSE(championCells.empty());
    const Position championCell = championCells.back();
    tap(championCell);
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    ASSERT_TRUE(match().player1.champion);
    EXPECT_EQ(match().player1.champion->position, championCell);
    ASSERT_EQ(setup.subPhase(), SetupSubPhase::placeCastle);

    // The packaged castles stand on one cell; a larger one shows the snapping.
    match().player1.castleCard =
        makeUnitCard({.id = "castle_test", .name = "Keep", .isCastle = true, .width = 2, .height = 2});
    const int width = 2;
    const int height = 2;
    const std::vector<Position> castleCells = setup.getValidCastlePositions();
    std::optional<Position> clicked;
    Position expected{};
    for (const Position& anchor : castleCells) {
        for (const Position& cell : computeFootprint(anchor, width, height)) {
            // Takes the first covered cell that is not an anchor. The expected position is then
            // the earliest anchor in the list whose footprint contains it, since several 2 by 2
            // footprints can overlap on one cell.
            if (!clicked && std::find(castleCells.begin(), castleCells.end(), cell) == castleCells.end()) {
                clicked = cell;
                for (const Position& first : castleCells) {
                    if (isInFootprint(cell, first, width, height)) {
                        expected = first;
                        break;
                    }
                }
            }
        }
    }
    ASSERT_TRUE(clicked);
    tap(*clicked);
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    ASSERT_TRUE(match().player1.castle);
    EXPECT_EQ(match().player1.castle->position, expected);
    const std::vector<GameActionMessage> sentActions = actions();
    // A lower bound, because more actions may follow once set-up is over; the first two are the
    // person's placements, in the order they were made.
    ASSERT_GE(sentActions.size(), 2u);
    EXPECT_EQ(sentActions[0], GameActionMessage::placeChampion(championCell.row, championCell.col));
    EXPECT_EQ(sentActions[1], GameActionMessage::placeCastle(expected.row, expected.col));
    EXPECT_EQ(std::count(harness->sounds.begin(), harness->sounds.end(), "unit_summon_white"), 1);
    EXPECT_EQ(std::count(harness->sounds.begin(), harness->sounds.end(), "unit_summon_neutral"), 1);
    EXPECT_TRUE(controller().status().turnProcessingStarted()) << "the computer placed at once, so set-up is complete";
}

TEST_F(CellTapTest, PopupAnchorIgnoresMovesOfAtMostOnePixel) {
    controller().personInput().onSelectedElementPositionChanged(QRectF(10, 10, 40, 40));
    const int changes = harness->changes;
    // Left, top and height each differ by exactly 1 from the stored rectangle, which is still
    // ignored. The next call changes the width from 40 to 41.5, and that 1.5 is enough to store
    // the new rectangle and signal one change.
    controller().personInput().onSelectedElementPositionChanged(QRectF(11, 9, 40, 41));
    EXPECT_EQ(harness->changes, changes);
    controller().personInput().onSelectedElementPositionChanged(QRectF(10, 10, 41.5, 40));
    EXPECT_EQ(harness->changes, changes + 1);
    EXPECT_EQ(controller().focus().selectedElementRect(), QRectF(10, 10, 41.5, 40));
}

// A secondary click replaces the unit selection with a tile selection, and the popup's rectangle
// goes with the unit it belonged to. Leaving it would keep an anchor for something no longer
// selected.
TEST_F(CellTapTest, SecondaryClickInspectsTheTile) {
    auto own = harness->place(makeUnitCard(), Player::player1, {8, 4});
    board().selectUnit(own);
    controller().focus().setSelectedElementRect(QRectF(0, 0, 1, 1));
    controller().personInput().onCellSecondaryTap({5, 5});
    EXPECT_EQ(board().selection().selectedTile, (Position{5, 5}));
    EXPECT_FALSE(board().selection().selectedPosition);
    EXPECT_FALSE(controller().focus().selectedElementRect());
}

}  // namespace
}  // namespace quorvane::testing

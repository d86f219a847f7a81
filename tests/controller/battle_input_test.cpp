/*
 * Drives a unit's battle turn through the person's input handlers, then checks the open input
 * mode, the match and the messages sent. The fixture builds a controller on a virtual clock and
 * writes the battle phase straight into the match. A test places its units, gives one the turn
 * with act(), and presses buttons or clicks cells with tap(). An accepted wait or ability closes
 * the turn and sends "skip_battle"; a refused one leaves its words in the harness's errors. Units
 * belong to the harness that placed them, so make() must come before any placing.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/action_post.h"
#include "controller_fixture.h"
#include "net/game_action_message.h"
#include "support/active_mode.h"
#include "support/game_manager_probe.h"
#include "support/match_digest.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

// A person (seat 1) against the computer in the battle phase; units come from the packaged cards.
class BattleInputTest : public ::testing::Test {
protected:
    void SetUp() override { make(GameModeConfig::debugGameplay(nullptr, true)); }
    // SetUp has already called this once when a test calls it for another mode, so it must leave
    // nothing of the earlier match behind: harness, messages, phase, Flow and sight are all set
    // anew.
    void make(GameModeConfig config) {
        config.showPreBattleIntro = false;
        // Dropped before the new one is built; the assignment below alone would construct the
        // second harness while the first still lived on the same clock. It also goes before the
        // list it reports to is cleared.
        harness.reset();
        sent.clear();
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        // Recording starts after initialize(), so the message counts in the tests cover only what
        // is sent from here on.
        harness->sendActionsTo(sent);
        match().phase = GamePhase::battlePhase;
        match().currentPlayer = Player::player1;
        // The cost tests count from this figure: paying a chosen amount of 2 must leave 3.
        match().player1.flow = 5;
        // Seat 1 sees rows and columns 0 to 14, so a target is not refused for being out of sight.
        // A test about vision has to clear this set first.
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                match().visiblePositions[Player::player1].insert({row, col});
    }
    UnifiedGameController& controller() { return **harness; }
    BoardInteraction& board() { return *controller().interaction(); }
    // Refers to the current harness's match, so a reference kept from before make() would dangle.
    GameState& match() { return controller().match().arrangeState(); }
    // The turn loop hands the unit's battle turn to the person.
    void act(const UnitRef& unit) {
        (controller().match()).arrangeBattleUnit(unit);
        // The match learns whose turn it is before the input does. A second act() simply hands the
        // turn to another unit, which the refusal test relies on.
        controller().personInput().handleBattlePhaseUnitTurn(unit);
    }
    // The unit is looked up at the moment of the click, so it follows earlier moves, and an empty
    // cell passes null.
    void tap(Position cell) { runTask(controller().personInput().onCellTap(cell, match().getUnitAt(cell))); }
    // Builds a fresh copy at each call, in sending order and without other kinds of message, so
    // index 0 is the first act sent and a later call sees later acts.
    std::vector<GameActionMessage> actions() const {
        std::vector<GameActionMessage> out;
        for (const GameMessage& message : sent) {
            if (const auto* action = message.getIf<GameActionMessage>())
                out.push_back(*action);
        }
        return out;
    }
    // Leaves the selected unit out on purpose, as the panel may go on showing it after the turn.
    // The messages are not looked at either; each test checks those itself.
    void expectTurnEnded() {
        EXPECT_FALSE(controller().focus().currentBattleUnit());
        EXPECT_FALSE(board().activeMode<input_mode::BattleAbilityTargeting>() ||
                     board().activeMode<input_mode::AbilityCostChoice>());
        EXPECT_FALSE(controller().focus().selectedElementRect());
    }

    // Declared before the harness, which runs on its clock, so that it is destroyed after it.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    std::vector<GameMessage> sent;
};

TEST_F(BattleInputTest, PersonsUnitIsSelectedAndTheBoardAskedForItsRectangleAgain) {
    auto knight = harness->place(makeUnitCard(), Player::player1, {9, 4});
    // Selected already (clicked last in the main phase): the selection does not change, the request does.
    board().selectUnit(knight);
    // A rectangle is planted so that finding none after act() proves it was dropped, not that it
    // was never set.
    controller().focus().setSelectedElementRect(QRectF(0, 0, 5, 5));
    const int before = harness->changes;
    // Compared as a number that must grow, since an unchanged selection gives the board nothing
    // else to notice.
    const std::uint64_t request = controller().focus().selectionAnchorRequest();
    act(knight);
    EXPECT_EQ(controller().focus().currentBattleUnit(), knight);
    EXPECT_EQ(board().selectedUnit(), knight);
    EXPECT_FALSE(board().selection().selectedIsEnemy);
    EXPECT_FALSE(controller().focus().selectedElementRect());
    EXPECT_GT(harness->changes, before);
    EXPECT_GT(controller().focus().selectionAnchorRequest(), request);
}

TEST_F(BattleInputTest, SpectatorSeesAUnitsCardOnlyWhenTheChosenVisionSeesIt) {
    make(GameModeConfig::aiVsAi(false, nullptr, nullptr));
    auto lurker = harness->place(makeUnitCard({.name = "Lurker"}), Player::player2, {3, 3});
    // make() opened the whole board to seat 1; without this the first case would show the unit
    // too.
    match().visiblePositions[Player::player1].clear();
    board().enableSpectatorMode();
    struct Case {
        SpectatorVisionMode mode;
        bool shown;
    };
    for (const Case& c : {Case{SpectatorVisionMode::player1Vision, false},
                          Case{SpectatorVisionMode::player2Vision, true}, Case{SpectatorVisionMode::showAll, true}}) {
        // Wipes the card shown by the previous case; otherwise showAll could pass on what
        // player2Vision left behind.
        board().clearSelection();
        board().setVisionMode(c.mode);
        match().visiblePositions[Player::player2].insert({3, 3});
        // Calls the input handler alone, without making the unit the match's current one as act()
        // does, because only the display is checked.
        controller().personInput().handleBattlePhaseUnitTurn(lurker);
        EXPECT_EQ(board().selection().viewingCard != nullptr, c.shown) << enumName(c.mode);
        if (c.shown) {
            EXPECT_EQ(board().selection().viewingCardLabel, controller().match().getPlayerName(Player::player2));
        }
        EXPECT_FALSE(board().selection().selectedPosition) << "a computer's unit is never selected";
    }
}

// The computer's acting unit is shown, not selected for commands; WAIT, ABILITY, MOVE and ATTACK given for it
// through the person's input, as if its popup had offered them, are refused with words: nothing moves, nothing
// is applied or sent, and its turn still waits for the computer.
TEST_F(BattleInputTest, TheComputersActingUnitTakesNoCommandFromThePerson) {
    match().currentPlayer = Player::player2;
    const UnitRef witch = harness->place(packagedCard("minor_arcana/unit_black_041"), Player::player2, {8, 4});
    const UnitRef knight = harness->place(makeUnitCard({.hp = 30}), Player::player1, {9, 4});
    // The computer's seat gets the same full sight, so its ability has a visible target in the
    // knight one row away.
    match().visiblePositions[Player::player2] = match().visiblePositions[Player::player1];
    act(witch);
    EXPECT_EQ(controller().focus().currentBattleUnit(), witch);
    EXPECT_NE(board().selectedUnit(), witch);
    // The ability and at least one move are legal for the unit by the rules, so the refusals below
    // can only come from whose unit it is.
    ASSERT_TRUE(controller().match().canUseBattleAbility(witch).canUse);
    const std::vector<Position> cells = controller().match().getValidMovePositions(witch);
    ASSERT_FALSE(cells.empty());
    const std::string before = matchDigest(match());
    PersonInput& input = controller().personInput();
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"WAIT", [&] { input.onWaitBattleAction(); }},
        {"ABILITY", [&] { runTask(input.onUseBattleAbility(witch)); }},
        {"MOVE",
         [&] {
             // Selected by hand because handing over the turn did not do it, as checked above; the
             // move and attack displays work on the selected unit.
             board().selectUnit(witch, false);
             board().toggleMoves();
             tap(cells.front());
         }},
        {"ATTACK",
         [&] {
             board().selectUnit(witch, false);
             board().toggleAttacks();
             tap(knight->position);
         }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // Cleared for each command, so that each must produce exactly one refusal of its own.
        harness->errors.clear();
        command();
        EXPECT_EQ(harness->errors, std::vector<std::string>{std::string(ActionPost::kNotYours)});
        EXPECT_FALSE(controller().isAnyAnimationActive());
        EXPECT_TRUE(board().activeMode<input_mode::Idle>());
        board().clearSelection();
    }
    EXPECT_TRUE(sent.empty());
    // One digest taken before the loop covers all four commands together, so a change made by any
    // of them shows here.
    EXPECT_EQ(matchDigest(match()), before);
    EXPECT_EQ(controller().match().turns().currentBattleUnit(), witch);
}

TEST_F(BattleInputTest, WaitingIsIgnoredWhileSomethingShowsAndOtherwiseEndsTheTurn) {
    auto knight = harness->place(makeUnitCard(), Player::player1, {9, 4});
    act(knight);
    // The two displays are raised one after the other, never together, so each is shown to block
    // waiting by itself.
    controller().overlays().setAnnouncingPhase(GamePhase::battlePhase);
    controller().personInput().onWaitBattleAction();
    controller().overlays().setAnnouncingPhase({});
    controller().overlays().setShowActivationOverlay(true);
    controller().personInput().onWaitBattleAction();
    controller().overlays().setShowActivationOverlay(false);
    EXPECT_EQ(controller().focus().currentBattleUnit(), knight);
    EXPECT_TRUE(actions().empty());

    // The same call with nothing showing now goes through, which proves that the displays stopped
    // the earlier two.
    controller().personInput().onWaitBattleAction();
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].action, "skip_battle");
    expectTurnEnded();
    EXPECT_EQ(board().selectedUnit(), knight) << "the panel keeps showing the unit";
}

TEST_F(BattleInputTest, AbilityButtonRefusals) {
    auto witch = harness->place(packagedCard("minor_arcana/unit_black_041"), Player::player1, {9, 4});
    auto plain = harness->place(makeUnitCard(), Player::player1, {9, 8});
    act(plain);
    // The witch is pressed while the other unit holds the turn, which gives the first of the three
    // errors compared below.
    runTask(controller().personInput().onUseBattleAbility(witch));
    act(witch);
    const int changes = harness->changes;
    runTask(controller().personInput().onUseBattleAbility(witch));  // no enemy in reach
    EXPECT_EQ(harness->changes, changes) << "the popup stays as it was";
    act(plain);
    runTask(controller().personInput().onUseBattleAbility(plain));
    // The whole list is compared in order, so a missing, extra or swapped refusal fails as well.
    EXPECT_EQ(harness->errors, (std::vector<std::string>{"Not this unit's turn", "No valid targets in range",
                                                         "Unit has no battle ability"}));
    EXPECT_FALSE(board().activeMode<input_mode::BattleAbilityTargeting>() ||
                 board().activeMode<input_mode::AbilityCostChoice>());
}

TEST_F(BattleInputTest, UnitTargetedAbilityIsAimedThenUsedOnTheClickedCandidate) {
    auto witch = harness->place(packagedCard("minor_arcana/unit_black_041"), Player::player1, {9, 4});
    auto victim = harness->place(makeUnitCard({.hp = 20}), Player::player2, {8, 4});
    act(witch);
    runTask(controller().personInput().onUseBattleAbility(witch));
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry, so front() is never called on an empty list.
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    EXPECT_EQ(modeOr<input_mode::BattleAbilityTargeting>(board()).unit, witch);
    EXPECT_TRUE(modeOr<input_mode::BattleAbilityTargeting>(board()).unitTargeting);
    EXPECT_TRUE(modeOr<input_mode::BattleAbilityTargeting>(board()).allows(victim));
    EXPECT_TRUE(harness->printed("Battle ability unit targeting started - 1 valid targets"));

    tap({8, 4});
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    EXPECT_FALSE(victim->debuffs.empty());
    // Order matters to the peer: the ability must arrive before the message that ends the unit's
    // turn.
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[0].action, "battle_ability");
    EXPECT_EQ(actions()[1].action, "skip_battle") << "the peer ends the unit's turn when this side does";
    EXPECT_EQ(actions()[0].unitId, witch->instanceId);
    EXPECT_EQ(actions()[0].position, (Position{8, 4}));
    // A fixed cost leaves this field empty; only a chosen amount fills it, as the next test shows.
    EXPECT_FALSE(actions()[0].cardIndex);
    expectTurnEnded();
}

TEST_F(BattleInputTest, VariableCostAmountTravelsWithTheAimedAbility) {
    auto healer = harness->place(packagedCard("minor_arcana/hero_king_hearts"), Player::player1, {9, 4});
    auto hurt = harness->place(makeUnitCard({.hp = 20}), Player::player1, {9, 5});
    // Wounded to 5 of 20, so that healing has room to show.
    hurt->currentHp = 5;
    act(healer);
    runTask(controller().personInput().onUseBattleAbility(healer));
    EXPECT_TRUE(board().activeMode<input_mode::AbilityCostChoice>());
    EXPECT_EQ(modeOr<input_mode::AbilityCostChoice>(board()).unit, healer);

    // Picking the amount does not use the ability yet: it closes the choice and opens the aim,
    // which carries the 2 as chosenCost until a cell is clicked.
    controller().personInput().onAbilityCostSelected(2);
    EXPECT_FALSE(board().activeMode<input_mode::AbilityCostChoice>());
    EXPECT_EQ(modeOr<input_mode::BattleAbilityTargeting>(board()).chosenCost, 2);
    ASSERT_TRUE(modeOr<input_mode::BattleAbilityTargeting>(board()).allows(hurt));
    tap({9, 5});
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    // 5 Flow less the chosen 2.
    EXPECT_EQ(match().player1.flow, 3);
    EXPECT_GT(hurt->currentHp, 5);
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[0].cardIndex, 2) << "the amount goes as card index";
    expectTurnEnded();
}

TEST_F(BattleInputTest, CancellingTheCostChoiceDropsTheAbility) {
    auto healer = harness->place(packagedCard("minor_arcana/hero_king_hearts"), Player::player1, {9, 4});
    // The same wounded ally as in the test above, so the cost choice opens in the same way and
    // only the cancelling differs.
    harness->place(makeUnitCard({.hp = 20}), Player::player1, {9, 5})->currentHp = 5;
    act(healer);
    runTask(controller().personInput().onUseBattleAbility(healer));
    controller().personInput().onAbilityCostCancelled();
    EXPECT_FALSE(board().activeMode<input_mode::AbilityCostChoice>());
    EXPECT_FALSE(board().activeMode<input_mode::BattleAbilityTargeting>() ||
                 board().activeMode<input_mode::AbilityCostChoice>());
    EXPECT_EQ(controller().focus().currentBattleUnit(), healer) << "the unit may still act";
}

TEST_F(BattleInputTest, VariableCostAbilityNotAimedAtUnitsIsUsedAtOnceOnTheUnitsCell) {
    Json json = packagedCardJson("minor_arcana/unit_black_042");
    // As packaged this unit pays 2 HP and asks for nothing, as the self-only test shows. A Flow
    // cost from 1 to 3 is written over its first effect's cost, giving an ability that needs an
    // amount but no aim.
    json["effects"][0]["cost_config"] = Json{
        {"type", "pay_flow_variable"}, {"amount", 1}, {"params", Json{{"min", 1}, {"max", 3}, {"scale_effect", 1}}}};
    auto golem = harness->place(std::make_shared<const CardModel>(CardModel::fromJson(json)), Player::player1, {9, 4});
    act(golem);
    runTask(controller().personInput().onUseBattleAbility(golem));
    ASSERT_TRUE(board().activeMode<input_mode::AbilityCostChoice>());
    controller().personInput().onAbilityCostSelected(2);
    // The choice above is not run as a task, so the clock is moved on to let the use it started
    // finish.
    harness->advance(1);
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    EXPECT_EQ(match().player1.flow, 3);
    ASSERT_EQ(actions().size(), 2u);
    // With a chosen amount the message names the unit's own cell; the fixed-cost self-only ability
    // below sends no position at all.
    EXPECT_EQ(actions()[0].position, (Position{9, 4}));
    EXPECT_EQ(actions()[0].cardIndex, 2);
    expectTurnEnded();
}

TEST_F(BattleInputTest, SelfOnlyAbilityIsUsedAtOnce) {
    auto golem = harness->place(packagedCard("minor_arcana/unit_black_042"), Player::player1, {9, 4});
    const auto hp = golem->currentHp;
    act(golem);
    runTask(controller().personInput().onUseBattleAbility(golem));
    ASSERT_TRUE(harness->errors.empty()) << harness->errors.front();
    EXPECT_EQ(golem->currentHp, hp - 2) << "the HP cost was paid";
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[0].action, "battle_ability");
    EXPECT_EQ(actions()[0].unitId, golem->instanceId);
    EXPECT_FALSE(actions()[0].position);
    EXPECT_TRUE(harness->printed("Self-only battle ability executed successfully"));
    expectTurnEnded();
}

TEST_F(BattleInputTest, DiscardCostWithAnEmptiedHandEndsTheAimWithoutUsingIt) {
    auto imp = harness->place(packagedCard("minor_arcana/unit_black_009"), Player::player1, {9, 4});
    act(imp);
    runTask(controller().personInput().onUseBattleAbility(imp));
    // This check can fail with no error recorded, so the list is tested for emptiness before its
    // first entry is read.
    ASSERT_FALSE(modeOr<input_mode::BattleAbilityTargeting>(board()).cells.empty())
        << (harness->errors.empty() ? "" : harness->errors[0]);
    // Copied out now, because the tap closes the mode that holds the list.
    const Position cell = modeOr<input_mode::BattleAbilityTargeting>(board()).cells.front();
    const std::size_t units = match().unitsById.size();
    // Emptied only after the aim has opened, so the discard cost fails at the click and not at the
    // button press.
    match().player1.hand.clear();
    tap(cell);
    EXPECT_EQ(harness->errors, std::vector<std::string>{"No cards to discard"});
    EXPECT_FALSE(board().activeMode<input_mode::BattleAbilityTargeting>() ||
                 board().activeMode<input_mode::AbilityCostChoice>());
    EXPECT_EQ(match().unitsById.size(), units);
    EXPECT_EQ(controller().focus().currentBattleUnit(), imp) << "the turn stays open";
    EXPECT_TRUE(actions().empty());
}

TEST_F(BattleInputTest, ChosenDamageKindArmsTheAttack) {
    auto knight = harness->place(makeUnitCard(), Player::player1, {9, 4});
    act(knight);
    // Opened first, so that the last check shows the choice of a damage kind closing the menu.
    board().setMenuOpen(UnitMenu::attackType, true);
    controller().personInput().onAttackTypeSelected("pierce");
    EXPECT_EQ(board().selection().selectedManifest, "pierce");
    EXPECT_TRUE(board().selection().showAttacks);
    EXPECT_FALSE(board().selection().isAttackTypeMenuOpen);
}

// While a berserk unit's turn runs by itself, the person's wait, move and ability reach nothing, and its
// own move does not end the turn as a person's move would.
TEST_F(BattleInputTest, ABerserkUnitsTurnTakesNoInputFromThePerson) {
    // With a move of 2 and a reach of 1, the brute on row 9 can step to row 7, next to the prey on
    // row 6; that is the cell expected at the end.
    auto brute = harness->place(makeUnitCard({.name = "Brute",
                                              .move = 2,
                                              .attackRange = 1,
                                              .manifestAtk = {{"slash", 2}},
                                              .basicAttackManifests = {"slash"}}),
                                Player::player1, {9, 4});
    harness->place(makeUnitCard({.name = "Prey", .hp = 20}), Player::player2, {6, 4});
    brute->addStatusEffect("berserk");
    act(brute);
    // The task is held unfinished while the person's commands are tried, so the match still counts
    // the unit as under its berserk action.
    QCoro::Task<void> berserk = GameManagerProbe::battleActions(controller().match()).executeBerserkAction(brute);

    controller().personInput().onWaitBattleAction();
    board().toggleMoves();
    tap({9, 5});
    runTask(controller().personInput().onUseBattleAbility(brute));
    EXPECT_EQ(brute->position, Position(9, 4));
    // One refusal each for the wait, the clicked move and the ability.
    EXPECT_EQ(harness->errors, std::vector<std::string>(3, "Berserked units act on their own"));

    // Runs the held action to its end; the task is moved in because it cannot be copied.
    runTask(std::move(berserk));
    EXPECT_EQ(brute->position, Position(7, 4)) << "its own move went through";
    // Other messages are allowed here, and so is an empty list; only the end of the turn must not
    // be among them.
    for (const GameActionMessage& action : actions())
        EXPECT_NE(action.action, "skip_battle");
    // The mark must go when the action finishes, or the unit would go on refusing the person's
    // commands.
    EXPECT_FALSE(controller().match().isUnderBerserkAction(brute));
}

}  // namespace
}  // namespace quorvane::testing

/*
 * Runs battle abilities, berserk actions, fire novas and end-of-phase effects on small boards, and
 * checks what they return as well as what they leave behind in HP, Flow, unit flags, logs and
 * shown numbers. A fixture wires the executor to its turn manager, rule systems and hooks. For an
 * ability, a test places a unit, makes it the acting one and runs the task to its end; an empty
 * result means success and a text is the refusal. Tests that need a clean log or their own
 * diagnostics build a second board and executor, which still share the fixture's virtual clock and
 * presentation.
 */
#include "match/battle_action_executor.h"

#include <nlohmann/json.hpp>

#include "chain/response_manager.h"
#include "executor_fixture.h"
#include "foundation/task_guard.h"
#include "match/turn_manager.h"
#include "model/card_effect.h"
#include "presentation/game_animation_helper.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/vision_pass.h"
#include "support/packaged_cards.h"
#include "support/presenting_hooks.h"
#include "support/slot_executor_hooks.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::runTask;
using Lines = std::vector<std::string>;

// Abilities are written as JSON so that the reading of keys such as cost_config and value_map is
// exercised along with the ability itself.
CardEffect abilityEffect(const std::string& json) {
    return CardEffect::fromJson(Json::parse(json));
}

class BattleActionTest : public ExecutorFixture {
protected:
    BattleActionTest() {
        match.phase(GamePhase::battlePhase);
        // The executor was already built with a pointer to hooks, so callbacks filled in here
        // still reach it.
        hooks.onCheckGameOver = [this] { ++gameOverChecks; };
        hooks.onShowSummon = [this](std::shared_ptr<const CardModel> card, Position at) {
            summoned.push_back(card->name + " at " + at.toString());
        };
        // The registration order matters to the token lookup test, which expects the ids listed as
        // token_zombie, token_wall.
        executor.registerTokenCards(
            {testing::packagedCard("tokens/token_zombie"), testing::packagedCard("tokens/token_wall")});
    }

    // Places a unit with a single ability and makes it the acting unit, without which
    // useBattleAbility refuses. The id is fixed so that number lines can be compared as text, such
    // as "healing 2 on adept"; call it once per board, since a second unit would ask for the same
    // id.
    UnitRef actor(const std::string& abilityJson, Position at = {7, 7}) {
        auto unit = match.place(
            {.card = {.name = "Adept", .hp = 10, .effects = {abilityEffect(abilityJson)}}, .at = at, .id = "adept"});
        turns.arrangeBattleUnit(unit);
        return unit;
    }

    // Runs the ability to its end and hands back its refusal, or nullopt on success. The target
    // comes first here because most tests pass just that, while the executor takes the discard
    // before it.
    std::optional<std::string> use(const UnitRef& unit, std::optional<Position> target = std::nullopt,
                                   std::shared_ptr<const CardModel> discard = nullptr,
                                   std::optional<std::int64_t> amount = std::nullopt) {
        return runTask(executor.useBattleAbility(unit, std::move(discard), target, amount));
    }

    TurnManager turns;
    BerserkSystem berserk;
    EndOfBattlePhaseSystem endOfBattle{*match.context().random};
    GameAnimationHelper animations{vfx, time.clock()};
    testing::PresentingHooks shown{vfx, animations};
    testing::SlotExecutorHooks hooks;
    // Declared after the objects it is given, because members are constructed in declaration order
    // and destroyed in reverse. Moving it up would pass it objects that do not exist yet.
    BattleActionExecutor executor{match.state(), turns, shown, berserk, endOfBattle, diagnosticsSink(), &hooks};
    int gameOverChecks = 0;
    Lines summoned;
};

TEST_F(BattleActionTest, AbilitiesNeedTheBattlePhaseTheActingUnitAndACellOnTheBoard) {
    auto adept = actor(R"({"trigger":"battle_ability","effect":"apply_buff_self","cost":{"type":"flow","amount":2}})");
    auto other = match.place({.at = {9, 9}});
    match.flow(Player::player1, 5);
    match.phase(GamePhase::mainPhase);
    EXPECT_EQ(use(adept), "Can only use battle abilities during Battle Phase");
    match.phase(GamePhase::battlePhase);
    EXPECT_EQ(use(other), "Not this unit's turn in battle phase");
    EXPECT_EQ(use(nullptr), "Not this unit's turn in battle phase");
    // What a peer sends is checked before anything is paid.
    EXPECT_EQ(use(adept, Position{15, 7}), "Invalid target position");
    // The board has rows 0 to 14, so the two targets lie one row past the end and one row before
    // the start.
    EXPECT_EQ(use(adept, Position{-1, 0}), "Invalid target position");
    // None of the five refusals so far may take Flow, mark the unit as moved or write to the log.
    EXPECT_EQ(match->player1.flow, 5);
    EXPECT_FALSE(adept->hasMoved);
    EXPECT_TRUE(match->log.empty());

    // A unit that left the board is no longer the acting unit, whatever the loop still holds.
    match->removeUnit(adept);
    EXPECT_EQ(use(adept), "Not this unit's turn in battle phase");
}

TEST_F(BattleActionTest, PaidCostsAreLoggedFromWhatWasActuallyPaid) {
    auto adept = actor(R"({"trigger":"battle_ability","effect":"apply_buff_self",
                           "cost_config":{"type":"sacrifice_hp","amount":3}})");
    // A Flow amount sent along with an ability that costs HP pays and logs no Flow.
    EXPECT_EQ(use(adept, std::nullopt, nullptr, 4), std::nullopt);
    const Lines log = newLog();
    // One entry for the ability and one for the HP paid; a Flow entry for the 4 sent along would
    // make three.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "  → Sacrificed 3 HP");
    EXPECT_EQ(numbers(), Lines{"rawDamage 3 on adept"});
    EXPECT_TRUE(adept->hasMoved && adept->hasAttacked);
}

TEST_F(BattleActionTest, ATokenAbilitySucceedsOnlyWithItsTokenOnTheBoard) {
    const char* ability =
        R"({"trigger":"battle_ability","effect":"summon_token","value_map":{"token_id":"token_zombie"}})";
    auto adept = actor(ability);
    // The blocked cell makes the placement fail. The refusal is returned and logged as the same
    // text, and no summon is shown.
    match->tiles[Position{7, 6}].type = TileType::blocked;
    const auto refused = use(adept, Position{7, 6});
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->starts_with("Cannot place ")) << *refused;
    EXPECT_EQ(newLog(), Lines{*refused});
    EXPECT_TRUE(summoned.empty());

    // A token that cannot enter the board (its id is taken) refuses the ability unpaid.
    const auto costly =
        match.place({.card = {.name = "Summoner", .effects = {abilityEffect(R"({"trigger":"battle_ability",
        "effect":"summon_token","cost_config":{"type":"pay_flow","amount":2},"value_map":{"token_id":"token_zombie"}})")}},
                     .at = {3, 3},
                     .id = "summoner"});
    turns.arrangeBattleUnit(costly);
    match.flow(Player::player1, 5);
    // Works out the id the next token will get, so that a unit can occupy it beforehand. Generated
    // ids end in a running number, and substr(6) cuts off "probe" and its separator: a probe
    // ending in 12 makes the next token player1_token_13. Nothing may generate another id between
    // this line and the ability, or the token would get a free id and enter the board.
    const std::string probe = match->generateInstanceId("probe");
    const std::string nextToken = "player1_token_" + std::to_string(std::stoi(probe.substr(6)) + 1);
    match.place({.at = {1, 1}, .id = nextToken});
    const auto unpaid = use(costly, Position{3, 4});
    ASSERT_TRUE(unpaid);
    EXPECT_TRUE(unpaid->starts_with("Cannot place ")) << *unpaid;
    EXPECT_EQ(match->player1.flow, 5);
    EXPECT_FALSE(match->getUnitAt({3, 4}));
    newLog();

    // The summoner took over as the acting unit, so adept must be arranged again. Its earlier
    // refusal does not keep it from summoning on a free cell.
    turns.arrangeBattleUnit(adept);
    EXPECT_EQ(use(adept, Position{7, 8}), std::nullopt);
    const UnitRef token = match->getUnitAt({7, 8});
    ASSERT_TRUE(token);
    EXPECT_EQ(summoned, Lines{token->card->name + " at Position(7, 8)"});
    // The test never calculates vision itself, so the summon has to leave the token's cell visible
    // to its owner.
    EXPECT_TRUE(match->isVisibleTo({7, 8}, Player::player1));
}

TEST_F(BattleActionTest, HealsAndDebuffsShowTheirVisualsAndNumbers) {
    auto healer = actor(R"({"trigger":"battle_ability","effect":"heal_target","int_value":2,
                            "target":"target_ally","value_map":{"range":2}})");
    // The healer targets its own cell, which counts as an ally: 4 + 2 = 6, below its maximum of
    // 10.
    healer->currentHp = 4;
    EXPECT_EQ(use(healer, Position{7, 7}), std::nullopt);
    EXPECT_EQ(numbers(), Lines{"healing 2 on adept"});
    EXPECT_EQ(healer->currentHp, 6);

    testing::MatchFixture board{testing::MatchFixture::Options{.clock = &time.clock()}};
    board.phase(GamePhase::battlePhase);
    TurnManager loop;
    Lines lines;
    showEffectsOf(board);
    // This executor gets its own log callback, so lines holds its diagnostics apart from those of
    // the fixture's executor.
    BattleActionExecutor local{board.state(), loop,        shown,
                               berserk,       endOfBattle, [&](const std::string& line) { lines.push_back(line); }};
    auto witch = board.place(
        {.card = {.name = "Witch", .effects = {abilityEffect(R"({"trigger":"battle_ability","effect":"apply_debuff",
                                           "value_map":{"range":4,"vfx_apply":"curse_mark"}})")}},
         .at = {7, 7}});
    auto orc = board.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {7, 9}});
    // Calculated once both units stand, so that player1's view takes in the current board. The orc
    // is two columns away, within the range of 4.
    calculateVision(board.state(), Player::player1);
    loop.arrangeBattleUnit(witch);
    EXPECT_EQ(runTask(local.useBattleAbility(witch, nullptr, orc->position, std::nullopt)), std::nullopt);
    EXPECT_FALSE(orc->debuffs.empty());
    // Looks for one line instead of comparing the whole list, so other diagnostics may surround
    // it.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[BattleAbility] Playing debuff VFX: curse_mark from Position(7, 7) to Position(7, 9)"),
              lines.end());
}

TEST_F(BattleActionTest, ALineAbilityHitsEachCellByTheTargetsDefenceOfItsKind) {
    // One target in the mage's line. The field lines holds the log expected after the ability's
    // first entry, and hitsFriendly makes a difference just for a target on the mage's side,
    // player1.
    struct Case {
        std::string name;
        bool hitsFriendly;
        Player owner;
        int fireDef;
        int hp;
        Lines lines;
        bool removed;
    };
    // Damage here is 2 less the target's fire DEF, but at least 1: DEF 0 loses 2, DEF 1 loses 1,
    // and DEF 5 also loses 1 instead of going below zero. With 1 HP left the log still names the
    // full 2 damage, while HP stops at 0.
    const std::vector<Case> cases{
        {"DEF 1", false, Player::player2, 1, 10, {"  Flame Wave dealt 1 fire damage to Target (10 → 9)"}, false},
        {"DEF 5", false, Player::player2, 5, 10, {"  Flame Wave dealt 1 fire damage to Target (10 → 9)"}, false},
        {"last HP",
         false,
         Player::player2,
         0,
         1,
         {"  Flame Wave dealt 2 fire damage to Target (1 → 0)", "  → Target was destroyed by Flame Wave!"},
         true},
        {"ally passed over", false, Player::player1, 0, 10, {}, false},
        {"ally hit", true, Player::player1, 0, 10, {"  Flame Wave dealt 2 fire damage to Target (10 → 8)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MatchFixture board{testing::MatchFixture::Options{.clock = &time.clock()}};
        board.phase(GamePhase::battlePhase);
        TurnManager loop;
        showEffectsOf(board);
        testing::SlotExecutorHooks localHooks;
        BattleActionExecutor local{board.state(), loop, shown, berserk, endOfBattle, {}, &localHooks};
        int checks = 0;
        localHooks.onCheckGameOver = [&] { ++checks; };
        Json effect = {{"trigger", "battle_ability"},
                       {"effect", "line_aoe_damage"},
                       {"value_map", {{"line_length", 2}, {"hits_friendly", c.hitsFriendly}}}};
        auto mage = board.place({.card = {.name = "Mage", .effects = {CardEffect::fromJson(effect)}}, .at = {7, 7}});
        auto target = board.place({.card = {.name = "Target", .hp = 10, .manifestDef = {{"fire", c.fireDef}}},
                                   .owner = c.owner,
                                   .at = {6, 7}});
        target->currentHp = c.hp;
        loop.arrangeBattleUnit(mage);
        // A QCoro task starts when it is called and runs to its first wait. Keeping it in a
        // variable lets the checks below see the board in the middle of the wave; runTask then
        // takes it over and finishes it.
        QCoro::Task<std::optional<std::string>> wave =
            local.useBattleAbility(mage, nullptr, Position{5, 7}, std::nullopt);
        // The flames have reached the first cell and wait before the next: nothing is struck until they
        // are through.
        EXPECT_EQ(target->currentHp, c.hp);
        EXPECT_NE(board->getUnitById(target->instanceId), nullptr);
        EXPECT_EQ(runTask(std::move(wave)), std::nullopt);
        // Skips the first entry, which is present even when the wave passes over an ally and logs
        // no damage.
        const Lines log(board->log.begin() + 1, board->log.end());
        EXPECT_EQ(log, c.lines);
        EXPECT_EQ(board->getUnitById(target->instanceId) == nullptr, c.removed);
        // The game-over check runs once per wave, whether or not anything was hit or destroyed.
        EXPECT_EQ(checks, 1);
    }
}

TEST_F(BattleActionTest, ABerserkUnitActsOnItsOwnAndEndsItsTurn) {
    auto brute = match.place({.card = {.name = "Brute", .atk = 3, .move = 0, .attackRange = 1}, .at = {7, 7}});
    brute->addStatusEffect("berserk");
    UnitRef attacked;
    // Records the chosen target and refuses the attack, which shows below that a berserk unit's
    // turn ends even when its attack does not go through.
    hooks.onAttack = [&](UnitRef, UnitRef target) -> QCoro::Task<std::optional<std::string>> {
        attacked = target;
        co_return "refused";
    };
    runTask(executor.executeBerserkAction(brute));
    EXPECT_EQ(newLog(), (Lines{"Brute goes BERSERK!", "Brute seethes with rage!"}));
    EXPECT_TRUE(brute->hasMoved && brute->hasAttacked);

    // Cleared so that the flags checked after the second run must have been set by that run.
    brute->hasMoved = brute->hasAttacked = false;
    auto orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {6, 7}});
    calculateVision(match.state(), Player::player1);
    runTask(executor.executeBerserkAction(brute));
    EXPECT_EQ(newLog(), Lines{"Brute goes BERSERK!"});
    EXPECT_EQ(attacked, orc);
    EXPECT_TRUE(brute->hasMoved && brute->hasAttacked);

    auto calm = match.place({.card = {.name = "Calm"}, .at = {9, 9}});
    // Without the berserk status the call changes nothing: no log entry and no spent move.
    runTask(executor.executeBerserkAction(calm));
    EXPECT_TRUE(newLog().empty());
    EXPECT_FALSE(calm->hasMoved);
}

TEST_F(BattleActionTest, AFireNovaBurnsEnemiesAroundItAndTheUpgradesBeside) {
    auto totem = match.place({.card = {.name = "Totem"}, .at = {7, 7}});
    totem->addStatusEffect("auto_nova");
    auto plain = match.place({.card = {.name = "Plain", .hp = 5}, .owner = Player::player2, .at = {6, 7}});
    auto soft = match.place({.card = {.name = "Soft", .hp = 5}, .owner = Player::player2, .at = {8, 7}});
    // A negative DEF adds to the damage: the nova's 1 becomes 1 + 2 = 3, so Soft goes from 5 to 2.
    soft->setManifestDef("fire", -2);
    // The two protections differ in the log. Warded, with the immunity passive, is passed over
    // without an entry, while Stone, with the damage_immune status, gets a damage entry but stays
    // at 5 HP.
    CardEffect immunity = testing::makeEffect("passive", "immunity");
    match.place({.card = {.name = "Warded", .hp = 5, .effects = {immunity}}, .owner = Player::player2, .at = {7, 6}});
    auto stone = match.place({.card = {.name = "Stone", .hp = 5}, .owner = Player::player2, .at = {7, 8}});
    stone->addStatusEffect("damage_immune");
    auto friendly = match.place({.card = {.name = "Friend", .hp = 5}, .at = {6, 6}});
    auto weak = match.place({.card = {.name = "Weak", .hp = 5}, .owner = Player::player2, .at = {8, 8}});
    weak->currentHp = 1;
    TileUpgrade bridge = TileUpgrade::woodBridge();
    bridge.hp = 1;
    match->tiles[Position{6, 8}].upgrade = bridge;

    runTask(executor.executeAutoNovaAction(totem));
    // The order is part of the check: the straight neighbours come first, then the diagonal ones,
    // where the bridge at (6, 8) falls before Weak at (8, 8). Friend has no entry, as the nova
    // spares its own side.
    EXPECT_EQ(newLog(),
              (Lines{"Totem erupts with flame!", "  → Fire nova dealt 1 fire damage to Plain (5 → 4)",
                     "  → Fire nova dealt 3 fire damage to Soft (5 → 2)",
                     "  → Fire nova dealt 1 fire damage to Stone (5 → 5)", "  → Wood Bridge destroyed by fire nova!",
                     "  → Fire nova dealt 1 fire damage to Weak (1 → 0)", "  → Weak was destroyed by fire nova!"}));
    EXPECT_EQ(friendly->currentHp, 5);
    EXPECT_FALSE(match->getTile({6, 8})->upgrade);
    EXPECT_FALSE(match->getUnitById(weak->instanceId));
    EXPECT_TRUE(totem->hasMoved && totem->hasAttacked);
    // Asked once for the whole nova, not once per unit hit.
    EXPECT_EQ(gameOverChecks, 1);
    (void)plain;
    (void)soft;
}

TEST_F(BattleActionTest, TheEndOfTheBattlePhaseShowsItsHealsAndRemovesItsDead) {
    const auto start = time.clock().nowMicros();
    runTask(executor.processEndOfBattlePhaseEffects());
    // With no effect to resolve, the phase ends without a pause or a game-over check.
    EXPECT_EQ(time.clock().nowMicros(), start);
    EXPECT_EQ(gameOverChecks, 0);

    CardEffect scorch = abilityEffect(R"({"trigger":"end_of_battle_phase","effect":"damage_all_enemies","value":3})");
    match.place({.card = {.name = "Pyre", .effects = {scorch}}, .at = {7, 7}});
    // Stands far from the Pyre, since this damage has no range limit, and has exactly the 3 HP
    // that it takes.
    auto victim = match.place({.card = {.name = "Victim", .hp = 3}, .owner = Player::player2, .at = {2, 2}, .id = "v"});
    runTask(executor.processEndOfBattlePhaseEffects());
    const Lines log = newLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Victim was destroyed!");
    EXPECT_FALSE(match->getUnitById(victim->instanceId));
    EXPECT_EQ(numbers(), Lines{"rawDamage 3 on v"});
    EXPECT_EQ(gameOverChecks, 1);
    // The clock counts microseconds here, so this is one pause of 300 ms; the empty run before it
    // added nothing.
    EXPECT_EQ(time.clock().nowMicros() - start, 300'000);
}

// The turn loop leaves the end-of-battle task running on its own; when the match goes while the task
// pauses, the task ends there and reaches nothing of the match afterwards.
TEST_F(BattleActionTest, TheEndOfBattleTaskEndsWhenItsMatchGoesDuringItsPause) {
    CardEffect scorch = abilityEffect(R"({"trigger":"end_of_battle_phase","effect":"damage_all_enemies","value":3})");
    match.place({.card = {.name = "Pyre", .effects = {scorch}}, .at = {7, 7}});
    match.place({.card = {.name = "Victim", .hp = 3}, .owner = Player::player2, .at = {2, 2}, .id = "v"});
    // Shared with the callback, so the count can be read whatever has become of the executor.
    auto checks = std::make_shared<int>(0);
    testing::SlotExecutorHooks doomedHooks;
    doomedHooks.onCheckGameOver = [checks] { ++*checks; };
    auto doomed = std::make_unique<BattleActionExecutor>(match.state(), turns, shown, berserk, endOfBattle,
                                                         LogCallback{}, &doomedHooks);
    spawnDetached(doomed->processEndOfBattlePhaseEffects(), "test");
    // The task has run as far as its pause: the victim is already removed, but the game-over check
    // is still to come.
    ASSERT_EQ(newLog().front(), "Victim was destroyed!");

    doomed.reset();
    // Waits 1000 ms, well past the 300 ms pause, so a task that was still alive would have made
    // its check by now.
    runTask([](Clock& clock) -> QCoro::Task<void> { co_await clock.delay(1'000); }(time.clock()));
    EXPECT_EQ(*checks, 0);
}

TEST_F(BattleActionTest, TokenCardsAreKeptByIdAndUnknownIdsAreNamed) {
    EXPECT_TRUE(executor.getTokenCardById("token_zombie"));
    // Drops earlier lines, so the comparison below sees just the two that the failed lookup
    // writes.
    diagnostics.clear();
    EXPECT_FALSE(executor.getTokenCardById("token_dragon"));
    EXPECT_EQ(diagnostics, (Lines{"[BattleAbility] Token card not found: token_dragon",
                                  "[BattleAbility] Available tokens: token_zombie, token_wall"}));
}

}  // namespace
}  // namespace quorvane

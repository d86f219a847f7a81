/*
 * Exercises attacks between two units through an animated coroutine and a plain call, along with
 * the death path that both share. The fixture connects the combat executor to turn, chain, item,
 * kill and death systems, with recorders behind the presentation, so a test can read HP, log
 * lines, shown numbers and deaths. An attacker must be the acting unit in the battle phase, which
 * the fixture's helper arranges. Time is virtual: delayed effects appear when a test lets the
 * clock run. The last test runs the same fights down both paths and compares the outcomes line by
 * line.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "chain/chain_controller.h"
#include "chain/response_manager.h"
#include "executor_fixture.h"
#include "match/combat_executor.h"
#include "match/item_system_executor.h"
#include "match/turn_manager.h"
#include "presentation/action_log_sink.h"
#include "presentation/game_action_log.h"
#include "presentation/game_animation_helper.h"
#include "presentation/unit_overlay_controller.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"
#include "support/packaged_cards.h"
#include "support/presenting_hooks.h"
#include "support/slot_chain_listener.h"
#include "support/slot_executor_hooks.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnitCard;
using testing::packagedCard;
using testing::runTask;

// Lets virtual time run on for `ms` milliseconds.
void runFor(std::int64_t ms) {
    // The time is passed as a parameter and not captured, because coroutine parameters are kept in
    // the coroutine's own frame while captures live in the lambda object. This is how tests reach
    // effects that are shown some time after the act that caused them.
    runTask([](std::int64_t wait) -> QCoro::Task<void> { co_await Clock::instance().delay(wait); }(ms));
}
using testing::UnitCardRecipe;

// A melee unit that attacks with slash.
std::shared_ptr<const CardModel> fighter(const std::string& name, int slash, int hp,
                                         std::vector<CardEffect> effects = {}, bool hero = false) {
    // The same slash value serves for the attack and for the counter, and range 1 means the two
    // units must stand side by side. The id equals the name, which keeps recipes short. The hero
    // flag decides whether kills earn experience.
    return makeUnitCard({.id = name,
                         .name = name,
                         .hp = hp,
                         .attackRange = 1,
                         .manifestAtk = {{"slash", slash}},
                         .basicAttackManifests = {"slash"},
                         .isHeroUnit = hero,
                         .effects = std::move(effects)});
}

class CombatExecutorTest : public testing::ExecutorFixture {
protected:
    // Wires the recorders into the match context and starts in the battle phase, because attacks
    // in another phase are refused. The counters for game-over checks and aura recalculations
    // replace the real work, so tests can tell how often an attack asked for them.
    CombatExecutorTest() {
        chain.setGameState(&match.state());
        listener.onUnitDied = [this](const UnitRef& dead, const UnitRef&) { died.push_back(dead->card->name); };
        match.context().events = std::make_shared<ActionLogSink>(&actions);
        const auto presenter = testing::presentEvents(match.context());
        presenter->numbers = &hitsplats;
        presenter->effects = &vfx;
        presenter->overlays = &overlays;
        presenter->animations = &animations;
        hooks.onCheckGameOver = [this] { ++gameOverChecks; };
        hooks.onRecalculateAuras = [this] { ++auraRecalculations; };
        match.phase(GamePhase::battlePhase);
    }

    // The acting battle unit of player1, at (7, 7).
    UnitRef actor(std::shared_ptr<const CardModel> card, Position at = {7, 7}) {
        // Placing alone is not enough: a unit that is not arranged as the battle unit is refused
        // with "Not this unit's turn in battle phase". Calling this again makes the new unit the
        // acting one, which lets one test run several fights.
        UnitRef unit = match.place({.cardRef = std::move(card), .at = at});
        turns.arrangeBattleUnit(unit);
        return unit;
    }
    // The default cell is directly in front of the actor's (7, 7), within range 1.
    UnitRef enemy(std::shared_ptr<const CardModel> card, Position at = {6, 7}) {
        return match.place({.cardRef = std::move(card), .owner = Player::player2, .at = at});
    }

    std::optional<std::string> attackAnimated(const UnitRef& attacker, const UnitRef& defender,
                                              std::optional<std::string> manifest = std::nullopt) {
        // Runs the coroutine to its end, so the effects that the attack itself waits for are over
        // when this returns. Rewards shown later still need the clock to run on.
        return runTask(combat.attackAnimated(attacker, defender, std::move(manifest)));
    }

    // Returns all the actions since the fixture was built. Unlike newLog it does not start afresh
    // after each call, so tests with several fights look at the tail or remember the earlier size.
    std::vector<std::string> actionLines() const {
        std::vector<std::string> lines;
        for (const ActionLogEntry& action : actions.actions())
            lines.push_back(action.message);
        return lines;
    }
    bool diagnosed(const std::string& line) const {
        return std::find(diagnostics.begin(), diagnostics.end(), line) != diagnostics.end();
    }
    // The separator is part of the suffix, so an id that merely ends like another does not match.
    // This keeps numbers of earlier fights in the same test out of the result.
    std::vector<std::string> numbersOn(const UnitRef& unit) const {
        std::vector<std::string> shown;
        for (const std::string& line : numbers())
            if (line.ends_with(" on " + unit->instanceId))
                shown.push_back(line);
        return shown;
    }
    // Compares the object as well as the id, so a different unit found under that id would not
    // pass.
    bool onBoard(const UnitRef& unit) { return match->getUnitById(unit->instanceId) == unit; }

    // Members are constructed in the order written, and later ones take references to earlier
    // ones. The combat executor uses nearly all of them, so it has to stay below them.
    TurnManager turns;
    testing::SlotChainListener listener;
    ChainController chain{&listener};
    OnKillSystem onKill{match.context().ids};
    OnDeathSystem onDeath;
    UnitOverlayController overlays;
    // The item executor has hooks of its own, apart from the combat hooks. A unit felled by an
    // item reaches the combat death path only in a test that connects the two.
    testing::SlotExecutorHooks itemHooks;
    ItemSystemExecutor items{match.state(), {}, &itemHooks};
    GameAnimationHelper animations{vfx, time.clock()};
    testing::PresentingHooks shown{vfx, animations};
    GameActionLog actions;
    testing::SlotExecutorHooks hooks;
    CombatExecutor combat{match.state(), turns, chain, shown, onKill, onDeath, items, diagnosticsSink(), &hooks};
    std::vector<std::string> died;
    int gameOverChecks = 0;
    int auraRecalculations = 0;
};

TEST_F(CombatExecutorTest, ChecksRefuseTheAttackAndChangeNothing) {
    UnitRef knight = actor(fighter("Knight", 3, 10));
    UnitRef squire = match.place({.cardRef = fighter("Squire", 2, 10), .at = {8, 7}});
    UnitRef goblin = enemy(fighter("Goblin", 2, 10));
    UnitRef gone = enemy(fighter("Ghost", 2, 10), {6, 8});
    // The unit is placed and then taken off, so the reference is valid but points to nobody on the
    // board.
    match->removeUnit(gone);

    struct Case {
        const char* name;
        UnitRef attacker;
        UnitRef defender;
        GamePhase phase;
        std::string error;
    };
    // A missing defender is refused with the text for own units, so null is caught by a check
    // before anything reads the defender. Each other row breaks the rule named in its text. The
    // phase is part of the row because the loop sets it anew for each one.
    const std::vector<Case> cases{
        {"enemy attacker", goblin, knight, GamePhase::battlePhase, "Not your unit"},
        {"own defender", knight, squire, GamePhase::battlePhase, "Cannot attack your own units"},
        {"main phase", knight, goblin, GamePhase::mainPhase, "Can only attack during Battle Phase"},
        {"not the acting unit", squire, goblin, GamePhase::battlePhase, "Not this unit's turn in battle phase"},
        {"defender off the board", knight, gone, GamePhase::battlePhase, "Target is not on the board"},
        {"no defender", knight, nullptr, GamePhase::battlePhase, "Cannot attack your own units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        match.phase(c.phase);
        // Both entries are asked, since each must make the same checks before it touches a unit.
        EXPECT_EQ(attackAnimated(c.attacker, c.defender), c.error);
        EXPECT_EQ(combat.attack(c.attacker, c.defender), c.error);
    }
    EXPECT_EQ(goblin->currentHp, 10);
    EXPECT_EQ(knight->currentHp, 10);
    EXPECT_FALSE(knight->hasAttacked);
    EXPECT_TRUE(newLog().empty());
    EXPECT_TRUE(actionLines().empty());
}

TEST_F(CombatExecutorTest, AnimatedExchangeLogsShowsNumbersAndTakesTheCounter) {
    UnitRef knight = actor(fighter("Knight", 4, 10));
    UnitRef goblin = enemy(fighter("Goblin", 3, 10));
    EXPECT_EQ(attackAnimated(knight, goblin), std::nullopt);
    // The knight's 4 takes the goblin from 10 to 6, and the surviving goblin's 3 takes the knight
    // from 10 to 7.
    EXPECT_EQ(goblin->currentHp, 6);
    EXPECT_EQ(knight->currentHp, 7);
    EXPECT_TRUE(knight->hasAttacked);
    EXPECT_EQ(newLog(), std::vector<std::string>{"Knight attacked Goblin"});
    EXPECT_EQ(actionLines(), std::vector<std::string>{"Knight attacks Goblin"});
    EXPECT_EQ(numbers(), (std::vector<std::string>{"damage 4 slash on " + goblin->instanceId,
                                                   "damage 3 slash on " + knight->instanceId}));
    // The game-over check is made even though nobody died. Auras are recalculated only where a
    // unit left the board, so that count stays at 0.
    EXPECT_EQ(gameOverChecks, 1);
    EXPECT_EQ(auraRecalculations, 0);
}

TEST_F(CombatExecutorTest, StrikeCountAndAuraReductionDecideTheNumbersShown) {
    struct Case {
        int slash;
        std::int64_t reduction;
        std::vector<int> shown;
        int hpLost;
    };
    const CardEffect doubleStrike = makeEffect("passive", "double_strike");
    int column = 1;
    // Two strikes of 4 make 8, and a reduction of 1 leaves 7, shown as 3 and 4: the reduction is
    // taken once per attack, not once per strike. With slash 1 and reduction 5 a single 1 is shown
    // and 1 HP lost, so a large reduction does not cancel the attack and no zero appears. Without
    // reduction both numbers are 3.
    for (const Case& c : {Case{4, 1, {3, 4}, 7}, Case{1, 5, {1}, 1}, Case{3, 0, {3, 3}, 6}}) {
        SCOPED_TRACE(c.slash);
        UnitRef knight = actor(fighter("Knight", c.slash, 10, {doubleStrike}), {7, column});
        UnitRef dummy = enemy(fighter("Dummy", 0, 20), {6, column});
        // The pairs of earlier rounds stay on the board, so the next one is set three columns
        // away, where it is not adjacent to them.
        column += 3;
        // Set directly on the unit after placing, without a source for the aura. Recalculation is
        // just counted in this fixture, so it does not reset the value.
        dummy->auraBonus.damageReduction = c.reduction;
        EXPECT_EQ(attackAnimated(knight, dummy), std::nullopt);
        std::vector<std::string> expected;
        for (int n : c.shown)
            expected.push_back("damage " + std::to_string(n) + " slash on " + dummy->instanceId);
        EXPECT_EQ(numbersOn(dummy), expected);
        EXPECT_EQ(dummy->currentHp, 20 - c.hpLost);
    }
}

TEST_F(CombatExecutorTest, FirstStrikeThatKillsTakesNoCounter) {
    struct Case {
        bool firstStrike;
        std::int64_t attackerHp;
    };
    int column = 1;
    // The goblin dies in both rounds, 5 damage against 4 HP. With first strike the knight keeps 10
    // HP. Without it the blows count as simultaneous, so the dying goblin still counters for 3 and
    // leaves 7.
    for (const Case& c : {Case{true, 10}, Case{false, 7}}) {
        SCOPED_TRACE(c.firstStrike);
        std::vector<CardEffect> effects;
        if (c.firstStrike)
            effects.push_back(makeEffect("passive", "first_strike"));
        UnitRef knight = actor(fighter("Knight", 5, 10, effects), {7, column});
        UnitRef goblin = enemy(fighter("Goblin", 3, 4), {6, column});
        column += 3;
        EXPECT_EQ(attackAnimated(knight, goblin), std::nullopt);
        EXPECT_EQ(knight->currentHp, c.attackerHp);
        EXPECT_FALSE(onBoard(goblin));
    }
}

TEST_F(CombatExecutorTest, PackagedCombatAbilities) {
    // Lifesteal: the thrall heals what it dealt.
    UnitRef thrall = actor(packagedCard("unit_black_017"), {7, 1});
    thrall->currentHp = 3;
    UnitRef dummy = enemy(fighter("Dummy", 1, 20), {6, 1});
    attackAnimated(thrall, dummy);
    EXPECT_EQ(dummy->currentHp, 18);
    EXPECT_EQ(thrall->currentHp, 4);  // +2 lifesteal, −1 counter
    EXPECT_EQ(newLog(),
              (std::vector<std::string>{"Vampire Thrall attacked Dummy", "Vampire Thrall healed 2 HP (lifesteal)"}));
    EXPECT_TRUE(diagnosed("[Attack] Lifesteal: Vampire Thrall healed 2 HP"));
    // The order of the numbers matters here: the healing is applied and shown before the counter
    // lands.
    EXPECT_EQ(numbersOn(thrall), (std::vector<std::string>{"healing 2 on " + thrall->instanceId,
                                                           "damage 1 slash on " + thrall->instanceId}));

    // Thorns: the fiend pricks an adjacent attacker for 1 raw damage while it lives.
    UnitRef knight = actor(fighter("Knight", 2, 10), {7, 5});
    UnitRef fiend = enemy(packagedCard("unit_black_004"), {6, 5});
    attackAnimated(knight, fiend);
    EXPECT_TRUE(diagnosed("[Attack] Thorns: Thorn Fiend dealt 1 damage to Knight"));
    // Thorns come after the ordinary counter, so the raw damage is the last number shown on the
    // attacker.
    EXPECT_EQ(numbersOn(knight).back(), "rawDamage 1 on " + knight->instanceId);

    // On-hit: the rat poisons what it hits.
    UnitRef rat = actor(packagedCard("unit_black_002"), {7, 9});
    UnitRef target = enemy(fighter("Target", 1, 20), {6, 9});
    newLog();
    attackAnimated(rat, target);
    EXPECT_FALSE(target->debuffs.empty());

    // On-attack: the griffin pushes its target back one cell before the hit.
    UnitRef griffin = actor(packagedCard("unit_white_012"), {7, 12});
    UnitRef pushed = enemy(fighter("Pushed", 1, 20), {6, 12});
    attackAnimated(griffin, pushed);
    // The direction follows from the attacker's cell: from (7, 12) to (6, 12) the row falls by
    // one, so the push leads on to (5, 12).
    EXPECT_EQ(pushed->position, (Position{5, 12}));
    // The cell lookup has to agree with the unit's own position. A push that changed one without
    // the other would leave the unit reachable under its old cell.
    EXPECT_EQ(match->getUnitAt({5, 12}), pushed);
    EXPECT_EQ(match->getUnitAt({6, 12}), nullptr);
    EXPECT_TRUE(diagnosed("[Attack] Push back: Pushed pushed from Position(6, 12) to Position(5, 12)"));
}

TEST_F(CombatExecutorTest, StealthIsLostToDamageButNotToAFullyAbsorbedHit) {
    // Stealth is set up as a status and as a buff of the same name. Losing it must remove both,
    // which is why the first half checks the status list and the buff list separately.
    auto stealthed = [](UnitOnBoard& unit) {
        unit.addStatusEffect("Stealthed");
        BuffDebuffInstance buff;
        buff.id = "stealth_1";
        buff.name = "Stealthed";
        unit.addBuff(buff);
    };
    UnitRef knight = actor(fighter("Knight", 3, 10), {7, 1});
    UnitRef rogue = enemy(fighter("Rogue", 1, 10), {6, 1});
    stealthed(*rogue);
    attackAnimated(knight, rogue);
    EXPECT_FALSE(rogue->hasStatus("Stealthed"));
    EXPECT_TRUE(rogue->buffs.empty());
    EXPECT_TRUE(diagnosed("[Stealth] Rogue lost Stealthed (took damage)"));

    UnitRef second = actor(fighter("Squire", 3, 10), {7, 5});
    UnitRef shielded = enemy(fighter("Shade", 1, 10), {6, 5});
    stealthed(*shielded);
    ShieldInstance shield;
    shield.id = "shield_1";
    shield.currentValue = 10;
    shield.maxValue = 10;
    shielded->addShield(shield);
    attackAnimated(second, shielded);
    // The shield of 10 takes the whole 3, so no HP is lost and stealth stays. The number shown is
    // the blocked amount instead of damage, which tells the two outcomes apart on screen.
    EXPECT_EQ(shielded->currentHp, 10);
    EXPECT_TRUE(shielded->hasStatus("Stealthed"));
    EXPECT_EQ(numbersOn(shielded), std::vector<std::string>{"blocked 3 on " + shielded->instanceId});
}

TEST_F(CombatExecutorTest, TheChainsAnswersPreventOrCutTheDamage) {
    // Stands in for the answer of a response chain: the executor awaits this hook before it deals
    // damage. An ordinary unit is protected here, so the hook applies to more than champions.
    hooks.onAttackDeclared = [](UnitRef, UnitRef) -> QCoro::Task<DamageAnswer> {
        co_return DamageAnswer{.prevented = true};
    };
    UnitRef knight = actor(fighter("Knight", 4, 10), {7, 1});
    UnitRef goblin = enemy(fighter("Goblin", 3, 10), {6, 1});
    attackAnimated(knight, goblin);
    EXPECT_EQ(goblin->currentHp, 10);
    EXPECT_EQ(knight->currentHp, 7);  // the counter still lands
    EXPECT_TRUE(knight->hasAttacked);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"Goblin was protected by Holy Barrier!", "Knight attacked Goblin"}));
    EXPECT_TRUE(diagnosed("[Attack] Defender damage prevented by socket trigger (Holy Barrier)"));

    // A reduction lets the rest through; a champion's own answer can still prevent its counter.
    hooks.onAttackDeclared = nullptr;
    std::vector<std::string> asked;
    // The hook records what it is asked by reference, so the list has to live until the attack is
    // over. It keys its answer on the owner: the enemy champion gets a reduction of 3, the
    // attacker's own a full prevention.
    hooks.onChampionDamage = [&](UnitRef champion, int damage, UnitRef) -> QCoro::Task<DamageAnswer> {
        asked.push_back(champion->card->name + " " + std::to_string(damage));
        co_return champion->owner == Player::player2 ? DamageAnswer{.reduction = 3} : DamageAnswer{.prevented = true};
    };
    UnitRef hero = match.placeChampion(
        Player::player1, {7, 5},
        {.name = "Hero", .hp = 20, .attackRange = 1, .manifestAtk = {{"slash", 5}}, .basicAttackManifests = {"slash"}});
    turns.arrangeBattleUnit(hero);
    UnitRef rival = match.placeChampion(Player::player2, {6, 5},
                                        {.name = "Rival",
                                         .hp = 20,
                                         .attackRange = 1,
                                         .manifestAtk = {{"slash", 4}},
                                         .basicAttackManifests = {"slash"}});
    attackAnimated(hero, rival);
    // The hook is told the damage before its own answer is applied. The rival is asked about 5 and
    // loses 5 - 3 = 2, from 20 to 18. The hero is asked about the counter of 4 and loses nothing.
    // The question for the hit comes before the one for the counter.
    EXPECT_EQ(asked, (std::vector<std::string>{"Rival 5", "Hero 4"}));
    EXPECT_EQ(rival->currentHp, 18);
    EXPECT_EQ(hero->currentHp, 20);
    EXPECT_EQ(newLog().back(), "Hero's counter-damage was prevented!");
}

TEST_F(CombatExecutorTest, WhenBothDieTheDefenderGoesFirstAndNeitherEarnsMoreThanKillStacks) {
    auto blade = packagedCard("item_shadow_blade");
    // The knight is a hero so that the missing experience line means something: an ordinary unit
    // would earn none in any case. With 3 HP against 5 damage, and 5 damage against the goblin's 4
    // HP, both fall in one exchange.
    UnitRef knight = actor(makeUnitCard({.id = "knight",
                                         .name = "Knight",
                                         .hp = 3,
                                         .attackRange = 1,
                                         .manifestAtk = {{"slash", 5}},
                                         .basicAttackManifests = {"slash"},
                                         .isHeroUnit = true,
                                         .itemSlots = 1}));
    ASSERT_TRUE(knight->equipItem(blade, 0, true));
    UnitRef goblin = enemy(fighter("Goblin", 5, 4));
    attackAnimated(knight, goblin);
    EXPECT_FALSE(onBoard(goblin));
    EXPECT_FALSE(onBoard(knight));
    EXPECT_EQ(actionLines(),
              (std::vector<std::string>{"Knight attacks Goblin", "Goblin was destroyed", "Knight was destroyed"}));
    EXPECT_EQ(died, (std::vector<std::string>{"Goblin", "Knight"}));
    // The blade gains its stack from the kill although its bearer is dying, and is then lost with
    // him. No experience line may stand between the two.
    const std::vector<std::string> log = newLog();
    EXPECT_EQ(log, (std::vector<std::string>{"Knight attacked Goblin",
                                             "  \u2192 Hungering Shadow Blade absorbed essence (+1 Slash ATK, +1 "
                                             "Stab ATK) [1/10]",
                                             "Hungering Shadow Blade was lost!"}));
    // Two units left the board, but the recalculation and the game-over check are each made once,
    // for the attack as a whole.
    EXPECT_EQ(auraRecalculations, 1);
    EXPECT_EQ(gameOverChecks, 1);
}

TEST_F(CombatExecutorTest, KillStacksStopAtTheirMaximum) {
    UnitRef knight = actor(makeUnitCard({.id = "knight",
                                         .name = "Knight",
                                         .hp = 30,
                                         .attackRange = 1,
                                         .manifestAtk = {{"slash", 9}},
                                         .basicAttackManifests = {"slash"},
                                         .itemSlots = 1}));
    ASSERT_TRUE(knight->equipItem(packagedCard("item_shadow_blade"), 0, true));
    // Starts at the maximum instead of reaching it by ten kills. A capped kill leaves the count
    // alone and writes no absorption line either, so the log holds just the attack.
    knight->getEquippedItem(0)->killStacks = 10;
    UnitRef goblin = enemy(fighter("Goblin", 1, 2));
    attackAnimated(knight, goblin);
    EXPECT_EQ(knight->getEquippedItem(0)->killStacks, 10);
    EXPECT_EQ(newLog(), std::vector<std::string>{"Knight attacked Goblin"});
}

TEST_F(CombatExecutorTest, AHeroEarnsExperienceAndLevelsOncePerLevelGained) {
    UnitRef hero = actor(fighter("Akazu", 9, 30, {}, true));
    UnitRef victim = enemy(makeUnitCard({.id = "ogre", .name = "Ogre", .hp = 3, .level = 3}));
    const std::int64_t exp = victim->expValueOnKill();
    ASSERT_EQ(exp, 15);
    // Just short of level 3: this kill raises two levels.
    hero->exp = hero->expThresholds()[2] - exp;
    // A precondition on the level table: the start must also lie below the level 2 threshold,
    // otherwise this kill would raise one level and the test would not show two separate level-up
    // lines.
    ASSERT_LT(hero->exp, hero->expThresholds()[1]);
    attackAnimated(hero, victim);
    EXPECT_EQ(newLog(), (std::vector<std::string>{"Akazu attacked Ogre", "Akazu gained 15 EXP",
                                                  "Akazu leveled up to Level 2!", "Akazu leveled up to Level 3!"}));
    EXPECT_EQ(hero->level, 3);
    EXPECT_EQ(played().back(), "level_up_neutral");

    // An ordinary unit earns none.
    UnitRef grunt = actor(fighter("Grunt", 9, 30), {9, 1});
    UnitRef prey = enemy(fighter("Prey", 1, 1), {8, 1});
    attackAnimated(grunt, prey);
    EXPECT_EQ(newLog(), std::vector<std::string>{"Grunt attacked Prey"});
}

TEST_F(CombatExecutorTest, OnKillRewardsReachTheKillersOwner) {
    // Gold numbers are shown to the side of the human player, so the first part plays from the
    // killer's seat and the last part from the other.
    hooks.humanPlayer = Player::player1;
    // The draw needs a card to draw, so the deck gets exactly one.
    match.deck(Player::player1, {fighter("Drawn", 1, 1)});
    UnitRef knightErrant = actor(packagedCard("unit_white_020"), {7, 1});
    UnitRef goblin = enemy(fighter("Goblin", 1, 1), {6, 1});
    attackAnimated(knightErrant, goblin);
    EXPECT_EQ(match->player1.hand.size(), 1u);
    EXPECT_TRUE(diagnosed("[OnKill] Knight-Errant drew 1 card(s)"));

    UnitRef thief = actor(packagedCard("unit_black_005"), {7, 5});
    UnitRef victim = enemy(fighter("Victim", 1, 1), {6, 5});
    // The amount gained is not fixed here. The test measures the difference and expects the shown
    // number to match it.
    const int goldBefore = match->player1.gold;
    attackAnimated(thief, victim);
    EXPECT_GT(match->player1.gold, goldBefore);
    auto goldNumbers = [&](const UnitRef& killer) {
        std::vector<std::string> shown;
        for (const std::string& line : numbersOn(killer))
            if (line.starts_with("goldGain"))
                shown.push_back(line);
        return shown;
    };
    // The gold has already reached the owner at this point, but its number is held back. It
    // appears within the 600 ms the clock then runs, so state and display must not be checked at
    // the same moment.
    EXPECT_TRUE(goldNumbers(thief).empty());
    runFor(600);
    EXPECT_EQ(goldNumbers(thief),
              std::vector<std::string>{"goldGain " + std::to_string(match->player1.gold - goldBefore) + " on " +
                                       thief->instanceId});

    // Flow gained on a kill stops at the cap; a Flow already above the cap is left as it is.
    for (const auto& [flow, cap, expected] :
         {std::tuple{15, 15, 15}, std::tuple{9, 10, 10}, std::tuple{4, 10, 5}, std::tuple{12, 10, 12}}) {
        // The kill brings 1 Flow: 4 becomes 5, and 9 reaches the cap of 10. At 15 of 15 nothing is
        // added. With 12 over a cap of 10 the value stays 12, so capping must not be done by
        // simply taking the smaller of Flow and cap.
        match->player1.flow = flow;
        match->player1.flowCap = cap;
        UnitRef keeper = actor(packagedCard("unit_white_027"), {7, 11});  // Vow Keeper: absorbs 1 flow
        UnitRef prey = enemy(fighter("Prey", 1, 1), {6, 11});
        attackAnimated(keeper, prey);
        EXPECT_EQ(match->player1.flow, expected) << flow << " of " << cap;
        // The prey is gone after the kill, but the keeper survives and would occupy the cell
        // needed by the next round.
        match->removeUnit(keeper);
    }

    // The number is for the killer's side to see only.
    hooks.humanPlayer = Player::player2;
    UnitRef second = actor(packagedCard("unit_black_005"), {7, 9});
    UnitRef other = enemy(fighter("Other", 1, 1), {6, 9});
    attackAnimated(second, other);
    // Waits as long as the first case did, so a missing number is due to the seat and not to the
    // delay.
    runFor(600);
    EXPECT_TRUE(goldNumbers(second).empty());
}

TEST_F(CombatExecutorTest, OnDeathEffectsOfPackagedUnits) {
    // Doom Herald's death hurts every enemy unit; one that falls goes through the death path too.
    UnitRef knight = actor(fighter("Knight", 20, 30), {7, 1});
    UnitRef herald = enemy(packagedCard("unit_black_019"), {6, 1});
    // One HP and a cell far from the fight: this unit can fall to the herald's death effect but
    // not to the attack itself.
    UnitRef frail = match.place({.cardRef = fighter("Frail", 1, 1), .at = {9, 9}});
    attackAnimated(knight, herald);
    EXPECT_FALSE(onBoard(herald));
    EXPECT_FALSE(onBoard(frail));
    EXPECT_EQ(actionLines(), (std::vector<std::string>{"Knight attacks Doom Herald", "Doom Herald was destroyed",
                                                       "Frail was destroyed"}));
    // The herald's death is announced before that of its victim, so the death caused by the effect
    // is handled inside the first one and still gets its own report and its own scrap entry.
    EXPECT_EQ(died, (std::vector<std::string>{"Doom Herald", "Frail"}));
    EXPECT_EQ(match->player1.scrapPile.back(), frail->card);

    // Bone Archer strikes back at its killer as it falls.
    UnitRef slayer = actor(fighter("Slayer", 20, 30), {7, 5});
    UnitRef archer = enemy(packagedCard("unit_black_037"), {6, 5});
    attackAnimated(slayer, archer);
    // The archer was felled in one blow and its answer is the last number on the slayer, after any
    // counter.
    EXPECT_EQ(numbersOn(slayer).back(), "rawDamage 2 on " + slayer->instanceId);

    // The Revenant goes back to its owner's hand, on both paths, and its card is nowhere else.
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        // Each path gets its own column, because the reaper of the first round survives and
        // remains on the board.
        const Position cell{6, animated ? 9 : 12};
        UnitRef reaper = actor(fighter("Reaper", 20, 30), {7, cell.col});
        UnitRef revenant = enemy(packagedCard("unit_black_035"), cell);
        match->player2.hand.clear();
        // The herald and the archer fell in this test before, so the pile is cleared. It has to
        // end empty to prove that the Revenant's card was not both returned and scrapped.
        match->player2.scrapPile.clear();
        if (animated)
            attackAnimated(reaper, revenant);
        else
            EXPECT_EQ(combat.attack(reaper, revenant), std::nullopt);
        EXPECT_FALSE(onBoard(revenant));
        // The hand must hold the very card object of the fallen unit and nothing else, not a new
        // copy of it.
        EXPECT_EQ(match->player2.hand, std::vector<std::shared_ptr<const CardModel>>{revenant->card});
        EXPECT_TRUE(match->player2.scrapPile.empty());
        EXPECT_TRUE(diagnosed("[OnDeath] Revenant returned to hand instead of being destroyed"));
    }
}

TEST_F(CombatExecutorTest, EveryDeathGoesThroughTheOneDeathPath) {
    UnitRef caster = match.place({.cardRef = fighter("Caster", 1, 10, {}, true), .at = {9, 9}});
    UnitRef victim = enemy(fighter("Victim", 1, 5), {3, 3});
    BuffDebuffInstance buff;
    buff.id = "bd_1";
    buff.name = "Valor";
    // An overlay tied to the victim's instance id, so that the count below can show whether the
    // death also cleans up what was displayed on the unit.
    overlays.updateBuffOverlay("bd_1", "physical", 1, 1, victim->instanceId);
    ASSERT_EQ(overlays.overlayCount(), 1u);

    // A living unit is left alone.
    combat.handleUnitDefeated(victim, caster);
    EXPECT_TRUE(onBoard(victim));
    EXPECT_EQ(gameOverChecks, 0);

    victim->currentHp = 0;
    combat.handleUnitDefeated(victim, caster);
    // The second call finds the unit already handled. Without that guard the card would be
    // scrapped twice and the killer rewarded twice.
    combat.handleUnitDefeated(victim, caster);  // once only
    EXPECT_FALSE(onBoard(victim));
    EXPECT_EQ(match->player2.scrapPile, std::vector<std::shared_ptr<const CardModel>>{victim->card});
    EXPECT_EQ(actionLines(), std::vector<std::string>{"Victim was destroyed"});
    EXPECT_EQ(died, std::vector<std::string>{"Victim"});
    EXPECT_EQ(overlays.overlayCount(), 0u);
    EXPECT_EQ(gameOverChecks, 1);
    EXPECT_EQ(auraRecalculations, 1);
    EXPECT_EQ(played().front(), "death_fade");

    // The killer's rewards come with the death, so that a peer's act never meets the match between the two;
    // only a level-up is shown later.
    EXPECT_EQ(caster->exp, victim->expValueOnKill());

    UnitRef ogre = enemy(makeUnitCard({.id = "ogre", .name = "Ogre", .hp = 3, .level = 3}), {4, 4});
    // Sets the caster exactly one such kill short of level 2, so the level rises as soon as the
    // death is handled.
    caster->exp = caster->expThresholds()[1] - ogre->expValueOnKill();
    ogre->currentHp = 0;
    const std::size_t shownBefore = played().size();
    combat.handleUnitDefeated(ogre, caster);
    EXPECT_EQ(caster->level, 2);
    EXPECT_EQ(played().back(), "death_fade");
    runFor(400);
    EXPECT_EQ(played().back(), "level_up_neutral");
    // Two effects in all: the fade at once and the level-up within the next 400 ms. The level
    // itself was already 2 before the clock moved.
    EXPECT_EQ(played().size(), shownBefore + 2);
}

// Two bearers of possessed blades side by side: the first one's spirit fells the second, whose spirit
// would strike the first again. Each dies once, one after the other, and each card is scrapped once.
TEST_F(CombatExecutorTest, SpiritsThatFellEachOthersBearersEndEachDeathOnce) {
    // Connects item damage to the combat death path. A unit felled by a spirit is now reported
    // back while the first death is still being handled, so the method is entered a second time
    // from within itself.
    itemHooks.onUnitDefeated = [this](const UnitRef& unit, const UnitRef& killer) {
        combat.handleUnitDefeated(unit, killer);
    };
    // With 2 HP a bearer falls to a single spirit strike of 2. Each bearer gets a card from its
    // own recipe, so its card can be counted by pointer.
    const auto bearer = [this](std::string name, Player owner, Position at) {
        return match.place({.card = {.name = std::move(name), .hp = 2, .itemSlots = 1, .itemSlotTypes = {"any"}},
                            .owner = owner,
                            .at = at});
    };
    UnitRef first = bearer("First", Player::player1, {7, 7});
    UnitRef second = bearer("Second", Player::player2, {6, 7});
    const auto blade = packagedCard("item_shadow_blade");  // its spirit deals 2 damage to nearby enemies
    ASSERT_TRUE(first->equipItem(blade, first->findSlotForItem(*blade), true));
    ASSERT_TRUE(second->equipItem(blade, second->findSlotForItem(*blade), true));
    first->currentHp = 0;
    // A death without a killer is allowed: nobody is rewarded. First's spirit takes Second from 2
    // to 0, whose spirit then looks for enemies while First's death is still under way. First must
    // not be handled again at that point.
    combat.handleUnitDefeated(first, nullptr);
    EXPECT_FALSE(onBoard(first));
    EXPECT_FALSE(onBoard(second));
    EXPECT_EQ(actionLines(), (std::vector<std::string>{"First was destroyed", "Second was destroyed"}));
    EXPECT_EQ(died, (std::vector<std::string>{"First", "Second"}));
    // Counts the unit's own card and ignores other cards in the pile, such as anything the
    // equipped blade may leave there.
    const auto count = [](const std::vector<std::shared_ptr<const CardModel>>& pile, const UnitRef& unit) {
        return std::count(pile.begin(), pile.end(), unit->card);
    };
    EXPECT_EQ(count(match->player1.scrapPile, first), 1);
    EXPECT_EQ(count(match->player2.scrapPile, second), 1);
}

TEST_F(CombatExecutorTest, InVirtualTimeTheSequencesRunAtOnceAndInOrder) {
    auto card = makeUnitCard({.id = "lancer",
                              .name = "Lancer",
                              .hp = 10,
                              .attackRange = 1,
                              .manifestAtk = {{"slash", 9}},
                              .basicAttackManifests = {"slash"}},
                             [](CardModel& model) {
                                 // The attack effect lasts 400 ms, which puts the hit at 200 ms.
                                 // The victim's card below carries a death effect of 500 ms, so
                                 // the whole sequence should end at 900 ms.
                                 model.vfxConfig = Json{{"attack", {{"vfx_id", "lance"}, {"duration_ms", 400}}}};
                             });
    auto victimCard = makeUnitCard({.id = "wisp", .name = "Wisp", .hp = 2}, [](CardModel& model) {
        model.vfxConfig = Json{{"death", {{"vfx_id", "fade_out"}, {"duration_ms", 500}}}};
    });
    UnitRef lancer = actor(card);
    UnitRef wisp = enemy(victimCard);
    std::vector<std::string> events;
    const std::int64_t start = time.clock().nowMs();
    // Replaces the fixture's recorder, so deaths go into the timed list of this test and not into
    // the usual one.
    listener.onUnitDied = [&](const UnitRef& dead, const UnitRef&) {
        events.push_back(std::to_string(time.clock().nowMs() - start) + " died " + dead->card->name);
    };
    // The coroutine uses its captures after it has been suspended. The lambda therefore has a name
    // and lives to the end of the test, as does the one below.
    auto run = [&]() -> QCoro::Task<void> {
        co_await combat.attackAnimated(lancer, wisp);
        events.push_back(std::to_string(time.clock().nowMs() - start) +
                         " attack done, wisp on board: " + (onBoard(wisp) ? "yes" : "no"));
    };
    auto watch = [&](std::int64_t at) -> QCoro::Task<void> {
        co_await time.clock().delay(at);
        events.push_back(std::to_string(at) + " wisp hp " + std::to_string(wisp->currentHp) +
                         (onBoard(wisp) ? ", on board" : ", gone"));
    };
    // The moments lie just before and after the expected hit at 200 ms and just before the end at
    // 900 ms. The watchers are started ahead of the attack, so their delays are measured from the
    // same start.
    for (std::int64_t at : {199, 201, 899})
        spawnDetached(watch(at), "test");
    runTask(run());
    // The hit lands halfway through the 400 ms attack; the death is announced when the attack has
    // played, and the unit leaves the board when its 500 ms death effect has.
    EXPECT_EQ(events, (std::vector<std::string>{"199 wisp hp 2, on board", "201 wisp hp 0, on board", "400 died Wisp",
                                                "899 wisp hp 0, on board", "900 attack done, wisp on board: no"}));
}

TEST_F(CombatExecutorTest, PlainAttackRunsTheStepsAndPaysTheRewardsAtOnce) {
    UnitRef knight = actor(fighter("Knight", 4, 10, {}, true), {7, 1});
    UnitRef goblin = enemy(fighter("Goblin", 3, 10), {6, 1});
    EXPECT_EQ(combat.attack(knight, goblin), std::nullopt);
    EXPECT_EQ(goblin->currentHp, 6);
    EXPECT_EQ(knight->currentHp, 7);
    EXPECT_EQ(newLog(), std::vector<std::string>{"Knight attacked Goblin"});
    EXPECT_EQ(actionLines(), std::vector<std::string>{"Knight attacks Goblin"});
    EXPECT_EQ(numbers(), (std::vector<std::string>{"damage 4 slash on " + goblin->instanceId,
                                                   "damage 3 slash on " + knight->instanceId}));
    // The call has returned, but the attack effect is still queued: this path starts it without
    // waiting. The label is made of the attacker's name and the target cell.
    EXPECT_EQ(animations.animationQueue().activeLabels(), std::vector<std::string>{"attack_vfx_Knight_6_1"});

    // What the combat rules refuse: out of reach, or reached by no kind of the attacker (its range reaches
    // two cells, its slash only one).
    knight->hasAttacked = false;
    UnitRef far = enemy(fighter("Far", 1, 10), {2, 1});
    auto swordCard = makeUnitCard(
        {.name = "Swordsman",
         .hp = 10,
         .attackRange = 2,
         .manifestAtk = {{"slash", 4}},
         .basicAttackManifests = {"slash"}},
        [](CardModel& c) {
            // Gives the slash a configuration of its own. The card's attack range of 2 says the
            // unit could reach the target, while the reach of the slash falls short, so both have
            // to be consulted.
            ManifestAttackConfig slash;
            slash.gfxType = "slash";
            c.stats->manifestAttackConfigs = tsl::ordered_map<std::string, ManifestAttackConfig>{{"slash", slash}};
        });
    // From (11, 9) to (9, 9) is two rows, inside the unit's range but beyond its slash.
    UnitRef swordsman = match.place({.cardRef = swordCard, .at = {11, 9}});
    UnitRef beyond = enemy(fighter("Beyond", 1, 10), {9, 9});
    for (const auto& [attacker, defender] : {std::pair{knight, far}, std::pair{swordsman, beyond}}) {
        SCOPED_TRACE(attacker->card->name);
        turns.arrangeBattleUnit(attacker);
        EXPECT_EQ(combat.attack(attacker, defender), "Cannot attack");
        // A refused attack must neither hurt the target nor use up the attacker's action. The
        // knight relies on that, since he attacks again further down.
        EXPECT_EQ(defender->currentHp, 10);
        EXPECT_FALSE(attacker->hasAttacked);
    }
    EXPECT_TRUE(newLog().empty());

    // A kill: the unit leaves at once with its death effect and the killer's experience.
    turns.arrangeBattleUnit(knight);
    // The cell (7, 2) is beside the knight in the same row. With 2 HP against 4 damage the prey
    // dies in one hit.
    UnitRef prey = enemy(fighter("Prey", 1, 2), {7, 2});
    EXPECT_EQ(combat.attack(knight, prey), std::nullopt);
    EXPECT_FALSE(onBoard(prey));
    // The goblin of the first exchange survived with 6 HP, so the prey is player2's first loss in
    // this test and the pile holds nothing else.
    EXPECT_EQ(match->player2.scrapPile, std::vector<std::shared_ptr<const CardModel>>{prey->card});
    EXPECT_EQ(actionLines().back(), "Prey was destroyed");
    EXPECT_EQ(knight->exp, prey->expValueOnKill());
    EXPECT_EQ(newLog().back(), "Knight gained " + std::to_string(prey->expValueOnKill()) + " EXP");

    // Both fall: the defender's death first, each card scrapped once.
    UnitRef brawler = actor(fighter("Brawler", 5, 2), {11, 3});
    UnitRef rival = enemy(fighter("Rival", 5, 2), {10, 3});
    EXPECT_EQ(combat.attack(brawler, rival), std::nullopt);
    EXPECT_FALSE(onBoard(brawler));
    EXPECT_FALSE(onBoard(rival));
    const std::vector<std::string> lines = actionLines();
    // The action log keeps the lines of the earlier fights, so the last two are taken. They show
    // the defender's death reported before the attacker's.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Rival was destroyed", "Brawler was destroyed"}));
    EXPECT_EQ(std::count(match->player1.scrapPile.begin(), match->player1.scrapPile.end(), brawler->card), 1);
    EXPECT_EQ(std::count(match->player2.scrapPile.begin(), match->player2.scrapPile.end(), rival->card), 1);
}

// With no answer from the chain, the animated and the plain attack carry out the same steps: the same
// state, lines and numbers, whatever the units bring to the fight.
TEST_F(CombatExecutorTest, BothPathsCarryOutTheSameAttack) {
    // Returns a setup that remembers the points by value, because the parameter of the outer
    // lambda is gone by the time the setup runs on a unit.
    const auto shielded = [](std::int64_t points) {
        return [points](UnitOnBoard& unit) {
            ShieldInstance shield;
            shield.id = "shield_" + std::to_string(points);
            shield.currentValue = points;
            shield.maxValue = points;
            unit.addShield(shield);
        };
    };
    // Needs both the status and the buff, like the setup in the stealth test, so that a path which
    // clears just one of them would differ from the other.
    const auto stealthed = [](UnitOnBoard& unit) {
        unit.addStatusEffect("Stealthed");
        unit.addBuff(BuffDebuffInstance{.id = "stealth_1", .name = "Stealthed"});
    };
    using Setup = std::function<void(UnitOnBoard&)>;
    struct Case {
        const char* name;
        std::shared_ptr<const CardModel> attacker;
        std::shared_ptr<const CardModel> defender;
        Setup attackerSetup;
        Setup defenderSetup;
    };
    // Each row brings one feature or a combination that could be handled in a different order on
    // the two paths. The expected numbers are not written down: a row only needs to behave alike
    // both times, so new abilities can be added without working out their results.
    const std::vector<Case> cases{
        {"exchange", fighter("Knight", 4, 10), fighter("Goblin", 3, 10), {}, {}},
        {"lifesteal",
         packagedCard("unit_black_017"),
         fighter("Dummy", 1, 20),
         [](UnitOnBoard& u) { u.currentHp = 3; },
         {}},
        {"thorns", fighter("Knight", 2, 10), packagedCard("unit_black_004"), {}, {}},
        {"on-hit", packagedCard("unit_black_002"), fighter("Target", 1, 20), {}, {}},
        {"push", packagedCard("unit_white_012"), fighter("Pushed", 1, 20), {}, {}},
        {"double strike into reduction and shield",
         fighter("Twin", 4, 10, {makeEffect("passive", "double_strike")}),
         fighter("Dummy", 0, 20),
         {},
         [&](UnitOnBoard& u) {
             // Reduction and shield act on the same double strike, so a path that applied them in
             // another order, or spread them differently over the two strikes, would give
             // different numbers.
             u.auraBonus.damageReduction = 1;
             shielded(3)(u);
         }},
        {"counter into shield", fighter("Knight", 2, 10), fighter("Brute", 5, 20), shielded(3), {}},
        {"lethal first strike",
         fighter("Lancer", 5, 10, {makeEffect("passive", "first_strike")}, true),
         fighter("Goblin", 3, 4),
         {},
         {}},
        {"mutual kill", fighter("Knight", 5, 2, {}, true), fighter("Goblin", 5, 2), {}, {}},
        {"stealthed defender", fighter("Knight", 3, 10), fighter("Rogue", 1, 10), {}, stealthed},
        {"on death back to hand", fighter("Reaper", 20, 30), packagedCard("unit_black_035"), {}, {}},
    };
    // Adds up the remaining points of all the shields, so a shield that was partly used shows in
    // the comparison.
    const auto points = [](const UnitOnBoard& unit) {
        std::int64_t total = 0;
        for (const ShieldInstance& shield : unit.shields)
            total += shield.currentValue;
        return total;
    };
    const auto shownOn = [this](const UnitRef& unit) {
        std::vector<std::string> shown = numbersOn(unit);
        // The two rounds place different units with different ids, which would make equal numbers
        // look unequal. The suffix is cut off, 4 characters for the separator and then the id, so
        // "damage 4 slash on x" becomes "damage 4 slash".
        for (std::string& line : shown)
            line.resize(line.size() - unit->instanceId.size() - 4);  // " on <id>"
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> results;
        for (bool animated : {true, false}) {
            // New units are placed for each path from the same cards, so damage, debuffs and spent
            // actions of the animated round do not carry over into the plain one.
            UnitRef attacker = actor(c.attacker, {7, 7});
            UnitRef defender = enemy(c.defender, {6, 7});
            // Many rows leave the setup empty, and calling an empty std::function throws.
            if (c.attackerSetup)
                c.attackerSetup(*attacker);
            if (c.defenderSetup)
                c.defenderSetup(*defender);
            newLog();
            diagnostics.clear();
            // Hand and scrap pile are counted in the result, so cards from the previous round,
            // including those of survivors taken off at its end, must be gone first.
            match->player2.hand.clear();
            match->player2.scrapPile.clear();
            const std::size_t actionsBefore = actionLines().size();
            if (animated) {
                EXPECT_EQ(attackAnimated(attacker, defender), std::nullopt);
            } else {
                EXPECT_EQ(combat.attack(attacker, defender), std::nullopt);
                // The plain attack returns without waiting, so anything it shows with a delay is
                // given time to appear before the two rounds are compared.
                runFor(400);
            }
            // What the attack left, one line per aspect, and what it wrote and showed.
            std::vector<std::string> result{
                "hp " + std::to_string(attacker->currentHp) + " / " + std::to_string(defender->currentHp),
                "shields " + std::to_string(points(*attacker)) + " / " + std::to_string(points(*defender)),
                std::string("on board ") + (onBoard(attacker) ? "yes" : "no") + " / " +
                    (onBoard(defender) ? "yes" : "no"),
                "defender at " + defender->position.toString(),
                std::string("attacked ") + (attacker->hasAttacked ? "yes" : "no"),
                "defender's seat: hand " + std::to_string(match->player2.hand.size()) + ", scrap pile " +
                    std::to_string(match->player2.scrapPile.size())};
            for (const BuffDebuffInstance& debuff : defender->debuffs)
                result.push_back("debuff " + debuff.name);
            for (const std::string& line : newLog())
                result.push_back("log " + line);
            for (const std::string& line : diagnostics)
                result.push_back("diagnostic " + line);
            const std::vector<std::string> actions = actionLines();
            // Starts at the size noted before the attack, which leaves out the lines of earlier
            // rows and of the other path.
            for (std::size_t i = actionsBefore; i < actions.size(); ++i)
                result.push_back("action " + actions[i]);
            for (const std::string& line : shownOn(attacker))
                result.push_back("on the attacker " + line);
            for (const std::string& line : shownOn(defender))
                result.push_back("on the defender " + line);
            results.push_back(std::move(result));
            // Survivors are taken off so that (7, 7) and (6, 7) are free for the next round. They
            // are removed by reference, which also finds a defender that was pushed to another
            // cell.
            for (const UnitRef& unit : {attacker, defender})
                if (onBoard(unit))
                    match->removeUnit(unit);
        }
        EXPECT_EQ(results[0], results[1]);
        // Index 4 is the line about the attacker's action. Two rounds in which nothing happened
        // would also be equal, so this makes sure that an attack took place.
        EXPECT_EQ(results[0][4], "attacked yes");
    }
}

}  // namespace
}  // namespace quorvane

/*
 * Checks how the computer seat picks a target, a direction or a card to discard for a battle
 * ability, and how it then uses or declines that ability. The choice tests call static selectors
 * on loose units that stand on no board, so ties and filters can be set up exactly. The use tests
 * build a ComputerSeatFixture, place pieces, give one unit the battle turn, run useBattleAbilityAI
 * to its end, and compare the log, the seat's Flow and the actions sent to the peer. Tests whose
 * result depends on tagged threat or priority are skipped while the evaluator does not read tags.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_card_evaluator.h"
#include "computer/ai_controller_fixture.h"
#include "rules/battle_ability_system.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// A unit card whose AI tags fix its threat level and priority.
CardRef tagged(const std::string& name, int threat, int priority = 5, bool champion = false) {
    return makeUnitCard({.id = name, .name = name, .hp = 10, .atk = 2, .isHeroUnit = champion}, [&](CardModel& card) {
        // The tags are optional and have to be filled with an empty set before single fields can
        // be written.
        card.aiTags = AITags{};
        card.aiTags->threatLevel = threat;
        card.aiTags->priority = priority;
    });
}

// Sets the current HP and leaves the card's 10 HP as the maximum, so a unit made with 3 stands at
// a ratio of 0.3. The champion category belongs to the unit and is given apart from the card's
// hero flag.
UnitRef loose(const CardRef& card, Player owner, std::string id, std::int64_t hp,
              UnitCategory category = UnitCategory::unit) {
    auto unit = std::make_shared<UnitOnBoard>(card, std::move(id), owner, Position(7, 7), UnitPlacement{category});
    unit->currentHp = hp;
    return unit;
}

TEST(AIControllerAbilityTargetTest, DebuffAndDiscardChoicesFollowTheTags) {
    if (!cardEvaluatorReadsTags())
        GTEST_SKIP() << "the card evaluator does not read AI tags yet";
    // Full HP everywhere, so threat and category are what tells these four apart.
    const auto low = loose(tagged("Low", 3), Player::player2, "a", 10);
    const auto high = loose(tagged("High", 8), Player::player2, "b", 10);
    const auto alsoHigh = loose(tagged("AlsoHigh", 8), Player::player2, "c", 10);
    const auto chief = loose(tagged("Chief", 1, 5, true), Player::player2, "d", 10, UnitCategory::champion);
    EXPECT_EQ(AIController::selectBestDebuffTarget({}), nullptr);
    EXPECT_EQ(AIController::selectBestDebuffTarget({low, high, alsoHigh}), high) << "a tie keeps list order";
    // Chief has a threat of 1 against 8 for the others, so being a champion has to outrank threat
    // and not just add a little to it.
    EXPECT_EQ(AIController::selectBestDebuffTarget({low, high, chief}), chief) << "a champion comes first";

    const CardRef keep = tagged("Keep", 5, 7);
    const CardRef first = tagged("First", 5, 2);
    const CardRef second = tagged("Second", 5, 2);
    // The lowest priority is given up: 2 goes before 7. First and Second tie at 2, and the earlier
    // one in the hand is taken.
    EXPECT_EQ(AIController::selectDiscardForAbility({keep, first, second}), first);
}

TEST(AIControllerAbilityTargetTest, HealChoices) {
    struct HealCase {
        std::string name;
        std::vector<UnitRef> targets;
        UnitRef chosen;
    };
    const auto hurt = loose(tagged("Hurt", 5), Player::player1, "h1", 5);            // 0.5
    const auto scratched = loose(tagged("Scratched", 5), Player::player1, "h2", 8);  // 0.8: passed over
    const auto worse = loose(tagged("Worse", 5), Player::player1, "h3", 3);          // 0.3
    const auto sameAsHurt = loose(tagged("Same", 5), Player::player1, "h4", 5);
    // At 7 of 10 HP its ratio is 0.7. Lowered by 0.5 it counts as 0.2 and beats the 0.3 of Worse;
    // cutting it in half would give 0.35 and lose.
    const auto ownChief = loose(tagged("OwnChief", 5, 5, true), Player::player1, "h5", 7, UnitCategory::champion);
    // At 0.1 this would be the neediest of all, so the last case fails if units of the other seat
    // are not filtered out.
    const auto enemy = loose(tagged("Enemy", 5), Player::player2, "h6", 1);
    const std::vector<HealCase> heals = {
        {"empty", {}, nullptr},
        {"all at 80 % or more", {scratched}, nullptr},
        {"lowest ratio", {hurt, worse}, worse},
        {"a tie keeps list order", {hurt, sameAsHurt}, hurt},
        {"a champion counts half lower", {worse, ownChief}, ownChief},
        {"only the owner's units", {enemy, hurt}, hurt},
    };
    for (const HealCase& c : heals)
        EXPECT_EQ(AIController::selectBestHealTarget(c.targets, Player::player1), c.chosen) << c.name;
}

// The result is the cell next to the unit in the chosen direction, not the cell of the enemy. With
// the unit at (10, 7), an enemy two steps left at (10, 5) gives (10, 6).
TEST(AIControllerAbilityTargetTest, LineDirectionScoresWhatTheSeatSees) {
    struct Case {
        std::string name;
        std::function<void(ComputerSeatFixture&)> board;
        std::optional<Position> chosen;
    };
    const std::vector<Case> cases = {
        {"the line with enemies",
         [](ComputerSeatFixture& f) {
             // The ally stands up the board and the enemy to the right, so the two lines share no
             // piece and the enemy's side wins.
             f.put({.name = "Ally", .hp = 10}, Player::player1, {9, 7});
             f.put({.name = "Foe", .hp = 10}, Player::player2, {10, 8});
         },
         Position(10, 8)},
        {"an enemy behind an ally loses to a clean line",
         [](ComputerSeatFixture& f) {
             // Up the board the line crosses an ally before it reaches Foe. To the left it meets
             // an enemy alone, and that line scores higher.
             f.put({.name = "Ally", .hp = 10}, Player::player1, {9, 7});
             f.put({.name = "Foe", .hp = 10}, Player::player2, {8, 7});
             f.put({.name = "Other", .hp = 10}, Player::player2, {10, 5});
         },
         Position(10, 6)},
        {"a kill and a champion outweigh harm to a healthy ally; a tie keeps the earlier direction",
         [](ComputerSeatFixture& f) {
             f.put({.name = "Ally", .hp = 10}, Player::player1, {9, 7});
             // The board of the case before, except that this enemy has 2 HP instead of 10. The
             // kill lifts the upward line level with the left one, and the tie goes to the
             // direction tried first.
             f.put({.name = "Frail", .hp = 2}, Player::player2, {8, 7});
             f.put({.name = "Other", .hp = 10}, Player::player2, {10, 5});
         },
         Position(9, 7)},
        {"only allies in reach: no direction",
         [](ComputerSeatFixture& f) {
             // A line that would harm allies and no enemy is worse than none, so the answer is
             // empty and not the least bad direction.
             f.put({.name = "Ally", .hp = 10}, Player::player1, {11, 7});
         },
         std::nullopt},
        {"a concealed enemy counts as an empty cell",
         [](ComputerSeatFixture& f) {
             f.put({.name = "Shade", .hp = 10}, Player::player2, {11, 7})->statusEffects.push_back("Invisible");
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        ComputerSeatFixture f;
        c.board(f);
        const UnitRef djinn = f.put(packagedCard("minor_arcana/unit_black_043"), Player::player1, {10, 7});
        f.battleTurnOf(djinn);
        const auto ability = BattleAbilitySystem::getBattleAbility(*djinn);
        // The ability is dereferenced below, so a card without one has to stop the test here.
        ASSERT_TRUE(ability);
        EXPECT_EQ(f.controller->selectBestLineAoeDirection(*djinn, *ability), c.chosen) << c.name;
    }
}

TEST(AIControllerAbilityUseTest, DiscardCostNeedsTwoCardsInHand) {
    if (!cardEvaluatorReadsTags())
        GTEST_SKIP() << "the card evaluator does not read AI tags yet";
    ComputerSeatFixture f;
    // The token card must be known to the match before the ability can put a sentry on the board
    // in the second half of the test.
    f.game.registerTokenCards({packagedToken("token_sentry_ward")});
    const UnitRef imp = f.put(packagedCard("minor_arcana/unit_black_009"), Player::player1, {7, 7});
    f.battleTurnOf(imp);
    // One card is refused, so the seat does not give up the last card of its hand for the ability.
    f.state().player1.hand = {tagged("Only", 5, 3)};
    EXPECT_FALSE(runTask(f.controller->useBattleAbilityAI(imp)));
    EXPECT_TRUE(f.logged("  Cannot afford discard cost (hand too small)"));
    EXPECT_TRUE(f.actions.empty());

    const CardRef cheap = tagged("Cheap", 5, 1);
    f.state().player1.hand = {tagged("Dear", 5, 9), cheap};
    // Clears the log of the refused attempt, so the ordered check below sees lines of the second
    // one alone.
    f.lines.clear();
    EXPECT_TRUE(runTask(f.controller->useBattleAbilityAI(imp)));
    EXPECT_TRUE(inOrder(
        f.lines, {"  Discarding Cheap for ability cost", "  Summon position: Position(7, 6)",
                  "  USING BATTLE ABILITY: summon_token at Position(7, 6)", "  Battle ability used successfully!"}))
        << joined(f.lines);
    // One action in total: the refusal above sent nothing, and the discard is not sent as an
    // action of its own.
    ASSERT_EQ(f.actions.size(), 1u);
    EXPECT_EQ(f.actions[0].action, "battle_ability");
    EXPECT_EQ(f.actions[0].position, Position(7, 6));
    EXPECT_EQ(f.actions[0].unitId, imp->instanceId);
    // No amount was chosen for this ability, so the card index stays empty; the variable heal
    // below uses that field for the Flow paid.
    EXPECT_FALSE(f.actions[0].cardIndex);
}

TEST(AIControllerAbilityUseTest, SummonWithoutAFreeCellIsStillHandedToTheFacade) {
    ComputerSeatFixture f;
    // Closes the four cells around (7, 7), which leaves the summon nowhere to go.
    f.fence({{6, 7}, {8, 7}, {7, 6}, {7, 8}});
    const UnitRef imp = f.put(packagedCard("minor_arcana/unit_black_009"), Player::player1, {7, 7});
    f.battleTurnOf(imp);
    f.state().player1.hand = {tagged("A", 5, 2), tagged("B", 5, 3)};
    EXPECT_FALSE(runTask(f.controller->useBattleAbilityAI(imp)));
    // The announcement carries no position, unlike the successful summon above. The attempt is
    // made and refused afterwards, which is why the result is false and the peer hears nothing.
    EXPECT_TRUE(f.logged("  USING BATTLE ABILITY: summon_token")) << joined(f.lines);
    EXPECT_FALSE(f.logged("  No valid target for battle ability"));
    EXPECT_TRUE(f.actions.empty());
}

// Each Flow heals 2 HP. Missing 5 HP asks for 3 Flow, since 2 would give 4; with 2 Flow at hand
// the seat pays 2 and the ally ends at 9.
TEST(AIControllerAbilityUseTest, VariableHealPaysWhatTheWoundNeedsAndTheFlowAllows) {
    struct Case {
        int flow;
        std::int64_t paid;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{{10, 3, "  Variable cost: 3 Flow -> Heal 6 HP (missing 5 HP)"},
                                           {2, 2, "  Variable cost: 2 Flow -> Heal 4 HP (missing 5 HP)"}}) {
        ComputerSeatFixture f;
        const UnitRef ally = f.put({.name = "Ally", .hp = 10}, Player::player1, {7, 8});
        ally->currentHp = 5;
        const UnitRef healer = f.put(packagedCard("minor_arcana/hero_king_hearts"), Player::player1, {7, 7});
        f.battleTurnOf(healer);
        f.state().player1.flow = c.flow;

        EXPECT_TRUE(runTask(f.controller->useBattleAbilityAI(healer))) << joined(f.lines);
        EXPECT_TRUE(inOrder(f.lines, {"  Heal target: Ally (5/10 HP)", c.line,
                                      "  USING BATTLE ABILITY: heal_target at Position(7, 8)"}))
            << joined(f.lines);
        EXPECT_EQ(f.state().player1.flow, c.flow - c.paid);
        // Three Flow heal 6 on a wound of 5, and the surplus is lost: 5 + 6 stops at the maximum
        // of 10.
        EXPECT_EQ(ally->currentHp, std::min<std::int64_t>(10, 5 + 2 * c.paid));
        ASSERT_EQ(f.actions.size(), 1u);
        EXPECT_EQ(f.actions[0].cardIndex, c.paid) << "the peer reads the amount back from the card index";
    }
}

// A card whose variable heal gives no HP per Flow would divide by zero: its scale counts as 1.
TEST(AIControllerAbilityUseTest, VariableHealWithoutAScaleCountsOnePerFlow) {
    // Works on the packaged card's JSON and changes the scale of its battle ability alone, so
    // everything else about the card stays as in the test above.
    Json json = packagedCardJson("minor_arcana/hero_king_hearts");
    for (Json& effect : json["effects"])
        if (effect["trigger"] == "battle_ability")
            effect["cost_config"]["params"]["scale_effect"] = 0;
    ComputerSeatFixture f;
    const UnitRef ally = f.put({.name = "Ally", .hp = 10}, Player::player1, {7, 8});
    ally->currentHp = 5;
    const UnitRef healer = f.put(CardModel::sharedFromJson(json), Player::player1, {7, 7});
    f.battleTurnOf(healer);
    f.state().player1.flow = 10;
    runTask(f.controller->useBattleAbilityAI(healer));
    // At 1 HP per Flow the wound would take 5, and 10 are at hand, yet 3 are paid: the amount is
    // held down by something other than the wound or the seat's Flow.
    EXPECT_TRUE(f.logged("  Variable cost: 3 Flow -> Heal 3 HP (missing 5 HP)")) << joined(f.lines);
}

TEST(AIControllerAbilityUseTest, NoTargetNoUse) {
    ComputerSeatFixture f;
    f.put({.name = "Ally", .hp = 10}, Player::player1, {7, 8});  // unhurt
    const UnitRef healer = f.put(packagedCard("minor_arcana/hero_king_hearts"), Player::player1, {7, 7});
    f.battleTurnOf(healer);
    f.state().player1.flow = 5;
    healer->currentHp = 16;
    EXPECT_FALSE(runTask(f.controller->useBattleAbilityAI(healer)));
    EXPECT_TRUE(f.logged("  No valid target for battle ability"));
    // The ability is dropped before anything is paid, so the Flow is untouched.
    EXPECT_EQ(f.state().player1.flow, 5);
}

// A line attack with nowhere to go is not used: used without a direction it would fail after its cost.
TEST(AIControllerAbilityUseTest, LineAttackWithoutADirectionIsNotUsed) {
    ComputerSeatFixture f;
    const UnitRef djinn = f.put(packagedCard("minor_arcana/unit_black_043"), Player::player1, {0, 0});
    // In the corner two directions leave the board. Blocking the other two leaves no line at all,
    // while the seat has Flow to spend, so cost is not what stops the ability.
    f.state().getTile({1, 0})->type = TileType::blocked;
    f.state().getTile({0, 1})->type = TileType::blocked;
    f.battleTurnOf(djinn);
    f.state().player1.flow = 5;
    EXPECT_FALSE(runTask(f.controller->useBattleAbilityAI(djinn)));
    EXPECT_TRUE(f.logged("  No valid target for battle ability")) << joined(f.lines);
    EXPECT_EQ(f.state().player1.flow, 5);
}

TEST(AIControllerAbilityUseTest, DebuffAimsAtTheMostThreateningEnemyInSight) {
    if (!cardEvaluatorReadsTags())
        GTEST_SKIP() << "the card evaluator does not read AI tags yet";
    ComputerSeatFixture f;
    f.put(tagged("Grunt", 3), Player::player2, {6, 7});
    const UnitRef brute = f.put(tagged("Brute", 8), Player::player2, {7, 8});
    // Shade has the highest threat, 10, and stands next to the witch, but it is concealed. The
    // choice is then between 8 and 3, and Brute is taken.
    const UnitRef shade = f.put(tagged("Shade", 10), Player::player2, {8, 7});
    shade->statusEffects.push_back("Invisible");
    const UnitRef witch = f.put(packagedCard("minor_arcana/unit_black_041"), Player::player1, {7, 7});
    f.battleTurnOf(witch);
    EXPECT_TRUE(runTask(f.controller->useBattleAbilityAI(witch))) << joined(f.lines);
    EXPECT_TRUE(f.logged("  Debuff target: Brute"));
    EXPECT_FALSE(brute->debuffs.empty());
    EXPECT_TRUE(shade->debuffs.empty());
}

// The ability is weighed against the best attack from where the unit stands; a tie attacks.
TEST(AIControllerAbilityUseTest, AbilityAgainstAttackThresholds) {
    ComputerSeatFixture f;
    const UnitRef attacker = f.put({.name = "Striker", .hp = 10, .atk = 4, .attackRange = 1}, Player::player1, {7, 7});
    const UnitRef weak = f.put(tagged("Weak", 2), Player::player2, {6, 7});
    weak->currentHp = 3;
    const UnitRef sturdy = f.put(tagged("Sturdy", 4), Player::player2, {7, 8});
    sturdy->def = 1;
    const UnitRef zeroAtk = f.put({.name = "Pacifist", .hp = 10, .atk = 0, .attackRange = 1}, Player::player1, {9, 9});
    // Reads the threat from the evaluator instead of the tags, so the sums hold whether or not
    // tags are read and the test needs no skip.
    const auto threat = [](const UnitRef& unit) { return 3.0 * AICardEvaluator::getThreatLevel(*unit->card); };
    EXPECT_EQ(AIController::bestAttackEstimate(*attacker, {}), 0);
    // A kill is worth 45 and a hit that leaves the target alive 20, each plus three times its
    // threat. With a threat of 2 the kill comes to 45 + 6 = 51.
    EXPECT_EQ(AIController::bestAttackEstimate(*attacker, {weak}), 45 + threat(weak)) << "4 damage kills 3 HP";
    // Attack 4 less defence 1 is 3 damage, which is no kill on 10 HP. The same 3 damage on exactly
    // 3 HP is one.
    EXPECT_EQ(AIController::bestAttackEstimate(*attacker, {sturdy}), 20 + threat(sturdy)) << "3 damage leaves 7";
    sturdy->currentHp = 3;
    EXPECT_EQ(AIController::bestAttackEstimate(*attacker, {sturdy}), 45 + threat(sturdy)) << "3 damage kills 3 HP";
    EXPECT_EQ(AIController::bestAttackEstimate(*zeroAtk, {weak}), 20 + threat(weak)) << "an attack of 0 estimates 1";
    weak->currentHp = 1;
    EXPECT_EQ(AIController::bestAttackEstimate(*zeroAtk, {weak}), 45 + threat(weak));
    // The estimate is that of the best target and not a sum: the weak unit beside the champion
    // adds nothing.
    EXPECT_EQ(AIController::bestAttackEstimate(*attacker, {weak, f.state().player2.champion}), 180);
    EXPECT_EQ(AIController::bestAttackEstimate(*attacker, {f.state().player2.castle}), 100);

    struct Case {
        double ability;
        double attack;
        bool useAbility;
    };
    // The ability needs a score above the attack and also above zero. At -3 against -5 it is the
    // better of the two and still not used, while 0.5 against 0 is enough.
    for (const Case& c : std::vector<Case>{
             {51, 51, false}, {52, 51, true}, {50, 51, false}, {0, 0, false}, {-3, -5, false}, {0.5, 0, true}})
        EXPECT_EQ(AIController::battleAbilityBeatsAttack(c.ability, c.attack), c.useAbility)
            << c.ability << " vs " << c.attack;
}

}  // namespace
}  // namespace quorvane::testing

// Which unit, pair of units or socket slot a spell goes to.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/ai_spell_fixture.h"

namespace quorvane::testing {
namespace {

// The name is used as the card id too. The threat goes into the card's tags, where the target
// choice reads it when units are ranked.
CardRef enemyUnit(const char* name, int hp, int threat) {
    return taggedUnit({.id = name, .name = name, .hp = hp}, {{"threat_level", threat}});
}

// The bolt deals 4 base damage, the number behind the kill and efficiency lines in the table
// below.
CardRef boltWithRole(const char* role) {
    return taggedCard("minor_arcana/spell_black_046", {{"role", role}});
}

// One choice of a unit target: the spell, the board and the unit it goes to (or none).
struct UnitTargetCase {
    const char* name;
    std::function<CardRef()> card;
    std::function<void(AISpellTest&)> scene;
    // Empty means that the choice must come back with no unit at all.
    std::optional<std::string> target;
    // Checked only when set; rows without it judge the chosen unit alone.
    std::optional<std::string> reason{};
};

void PrintTo(const UnitTargetCase& entry, std::ostream* out) {
    *out << entry.name;
}

class AISpellUnitTargetTest : public AISpellTest, public ::testing::WithParamInterface<UnitTargetCase> {};

// Each scene puts a tempting wrong choice beside the right one, usually a unit that would win
// under the next rule down. The units' HP, threat and order of placement are therefore part of the
// test, and changing one number can leave a row passing for the wrong reason.
const std::vector<UnitTargetCase> kUnitTargets = {
    // Damage: champion, then the castle, then the most threatening unit the spell kills, then efficiency.
    {"DamageGoesToTheChampionEvenWhenAUnitBesideItWouldDie", [] { return boltWithRole("attacker"); },
     [](AISpellTest& t) {
         // The imp has 1 HP and the higher threat, 9 against 5, so it would win under the kill
         // rule; the champion comes first although 4 damage barely dents its 30 HP.
         t.place(enemyUnit("Imp", 1, 9), Player::player2, {4, 4});
         t.place(enemyUnit("Warlord", 30, 5), Player::player2, {4, 5}, UnitCategory::champion);
     },
     "Warlord", "  -> Spell target: Champion (highest priority, 4 perceived dmg)"},
    {"DamageGoesToTheCastleBeforeKillableUnits", [] { return boltWithRole("finisher"); },
     [](AISpellTest& t) {
         // Again a sure kill with a high threat, which the castle has to outrank even though it
         // survives the bolt.
         t.place(enemyUnit("Imp", 1, 9), Player::player2, {4, 4});
         t.place(UnitCardRecipe{.id = "castle_jack_diamonds", .name = "Keep", .hp = 30, .isCastle = true},
                 Player::player2, {1, 7}, UnitCategory::building);
     },
     "Keep", "  -> Spell target: Castle"},
    {"CastleIsPassedOverWithLowCastlePriority", [] { return boltWithRole("finisher"); },
     [](AISpellTest& t) {
         // The lambda is called on the spot to make a changed copy of the shared personality. With
         // a castle priority of 0.4 the castle loses its place ahead of ordinary units.
         t.useController(std::make_shared<const AIPersonality>([] {
             AIPersonality p = *eagerCaster();
             p.targeting.castlePriority = 0.4;
             return p;
         }()));
         t.place(UnitCardRecipe{.id = "castle_jack_diamonds", .name = "Keep", .hp = 30, .isCastle = true},
                 Player::player2, {1, 7}, UnitCategory::building);
         // With the castle passed over, the choice falls through to the kill rule: 4 damage
         // against 1 HP.
         t.place(enemyUnit("Imp", 1, 2), Player::player2, {4, 4});
     },
     "Imp", "  -> Spell target: Killable Imp (4 dmg vs 1 HP)"},
    {"DamageKillsTheMostThreateningItCan", [] { return boltWithRole("control"); },
     [](AISpellTest& t) {
         // The ogre is the biggest threat but survives 4 damage with 9 HP, so it drops out of the
         // kill rule.
         t.place(enemyUnit("Ogre", 9, 9), Player::player2, {3, 3});
         t.place(enemyUnit("Imp", 2, 3), Player::player2, {4, 4});
         // Damage equal to the HP counts as a kill, 4 against 4. Of the two units the bolt can
         // kill, this one has the higher threat, 7 against 3.
         t.place(enemyUnit("Shade", 4, 7), Player::player2, {4, 5});
     },
     "Shade", "  -> Spell target: Killable Shade (4 dmg vs 4 HP)"},
    {"DamageWithoutAKillGoesByEfficiency", [] { return boltWithRole("attacker"); },
     [](AISpellTest& t) {
         // Neither unit dies from 4 damage, so the score is the threat plus five times the share
         // of HP the bolt takes. The ogre has the higher threat but loses on that share.
         t.place(enemyUnit("Ogre", 20, 6), Player::player2, {3, 3});  // 6 + 4/20*5 = 7
         t.place(enemyUnit("Brute", 5, 4), Player::player2, {4, 4});  // 4 + 4/5*5 = 8
     },
     "Brute", "  -> Spell target: Best efficiency Brute (4 perceived dmg)"},
    // Armour counts as much as the personality sees it: 4 × 0.4 + 1 × 0.6 = 2.2, taken as 2.
    {"PerceivedDamageBlendsBaseAndEffectiveDamage",
     [] {
         Json json = packagedCardJson("minor_arcana/spell_black_046");
         // The fire tag is what brings the fire defence of the two targets into play.
         json["effects"][0]["tags"] = {"fire"};
         json["ai_tags"] = {{"role", "attacker"}};
         return std::make_shared<const CardModel>(CardModel::fromJson(json));
     },
     [](AISpellTest& t) {
         // A defence of 3 leaves 1 effective damage. The blended 2 is below this unit's 3 HP, so
         // it is not seen as killable, although the bare 4 would be enough and its threat of 9
         // would then win.
         t.place(
             taggedUnit({.id = "golem", .name = "Golem", .hp = 3, .manifestDef = {{"fire", 3}}}, {{"threat_level", 9}}),
             Player::player2, {3, 3});
         // With 2 HP it is exactly killable by the perceived 2, so it is chosen in spite of a
         // threat of 1.
         t.place(taggedUnit({.id = "salamander", .name = "Salamander", .hp = 2, .manifestDef = {{"fire", 3}}},
                            {{"threat_level", 1}}),
                 Player::player2, {4, 4});
     },
     "Salamander", "  -> Spell target: Killable Salamander (2 dmg vs 2 HP)"},
    // Debuffs: the first champion, else the most threatening.
    {"DebuffGoesToTheChampion",
     [] {
         return taggedCard("minor_arcana/spell_black_047", {{"role", "control"}});
     },
     [](AISpellTest& t) {
         // The ogre's threat of 9 far exceeds the champion's 2, so ranking by threat alone would
         // pick the wrong unit.
         t.place(enemyUnit("Ogre", 9, 9), Player::player2, {3, 3});
         t.place(enemyUnit("Warlord", 30, 2), Player::player2, {4, 5}, UnitCategory::champion);
     },
     "Warlord"},
    {"DebuffWithoutAChampionGoesToTheBiggestThreat",
     [] {
         return taggedCard("minor_arcana/spell_black_047", {{"role", "control"}});
     },
     [](AISpellTest& t) {
         t.place(enemyUnit("Imp", 1, 2), Player::player2, {3, 3});
         t.place(enemyUnit("Ogre", 9, 8), Player::player2, {4, 5});
     },
     "Ogre"},
    // Enemy targets are only what the seat sees, and hidden units are not targets.
    {"UnseenEnemiesAreNoTargets", [] { return boltWithRole("attacker"); },
     [](AISpellTest& t) {
         t.place(enemyUnit("Imp", 1, 2), Player::player2, {3, 3});
         t.place(enemyUnit("Warlord", 30, 5), Player::player2, {4, 5}, UnitCategory::champion);
         // Sight is cut down to the imp's cell. The champion, which would otherwise come first, is
         // then no candidate.
         t.seeOnly({{3, 3}});
     },
     "Imp"},
    // Ally spells: the lowest share of HP, else the first own unit.
    {"AllySpellGoesToTheLowestHpShare",
     [] {
         return taggedCard("minor_arcana/spell_neutral_sharpen_blade", {{"role", "support"}});
     },
     [](AISpellTest& t) {
         // The squire has the fewest HP left, 2, but half of its total, so comparing bare HP would
         // choose wrongly.
         t.place(UnitCardRecipe{.name = "Squire", .hp = 4}, Player::player1, {10, 4})->currentHp = 2;   // 0.5
         t.place(UnitCardRecipe{.name = "Knight", .hp = 10}, Player::player1, {10, 5})->currentHp = 3;  // 0.3
         // The own champion is a candidate here as well. It misses the most HP, 12, yet its share
         // of 0.4 is above the knight's 0.3.
         t.place(UnitCardRecipe{.name = "Hero", .hp = 20}, Player::player1, {11, 5}, UnitCategory::champion)
             ->currentHp = 8;  // 0.4
     },
     "Knight"},
    {"AllySpellWithNobodyHurtGoesToTheFirstUnit",
     [] {
         return taggedCard("minor_arcana/spell_neutral_sharpen_blade", {{"role", "support"}});
     },
     [](AISpellTest& t) {
         // Nobody is hurt, so the shares are equal and the unit placed first is kept.
         t.place(UnitCardRecipe{.name = "Squire"}, Player::player1, {10, 4});
         t.place(UnitCardRecipe{.name = "Knight"}, Player::player1, {10, 5});
     },
     "Squire"},
    {"StructuresAreFilteredOutWhenTheSpellSaysSo",
     [] {
         // The filter is written into the card's first effect, since that is where the target
         // choice looks for it.
         Json json = packagedCardJson("minor_arcana/spell_neutral_sharpen_blade");
         json["effects"][0]["target_filter"] = {{"exclude_structures", true}};
         json["ai_tags"] = {{"role", "support"}};
         return std::make_shared<const CardModel>(CardModel::fromJson(json));
     },
     [](AISpellTest& t) {
         // One of ten HP would be the lowest share on the board, so the filter must act before the
         // shares are compared.
         t.place(UnitCardRecipe{.name = "Barricade", .hp = 10, .isStructure = true}, Player::player1, {10, 4})
             ->currentHp = 1;
         t.place(UnitCardRecipe{.name = "Knight"}, Player::player1, {10, 5});
     },
     "Knight"},
    {"ManifestFilterLeavesNobody",
     [] {
         return taggedCard("minor_arcana/spell_neutral_tempered_edge", {{"role", "support"}});
     },
     [](AISpellTest& t) {
         // A fire attack does not match the spell's filter. The fallback to the first own unit
         // must not bring back a unit the filter has removed, so the result is none.
         t.place(UnitCardRecipe{.name = "Mage", .basicAttackManifests = {"fire"}}, Player::player1, {10, 4});
     },
     std::nullopt, "  -> No valid visible targets for spell"},
};

TEST_P(AISpellUnitTargetTest, ChoosesTheTarget) {
    const UnitTargetCase& entry = GetParam();
    entry.scene(*this);
    const CardRef card = entry.card();
    // Cleared after the scene and the card are ready, so a matching reason can only come from the
    // choice itself.
    console.clear();

    // Calls the choice directly, without casting: price, roll and role gates play no part, and the
    // board stays as the scene left it.
    const UnitRef target = AISpellStepAccess::spellTarget(*ai, *card);

    // A null unit is turned into an empty optional, so "no target" and a card name can be compared
    // in one check.
    EXPECT_EQ(target ? std::optional<std::string>(target->card->name) : std::nullopt, entry.target);
    if (entry.reason) {
        EXPECT_TRUE(logged(*entry.reason)) << ::testing::PrintToString(lines());
    }
}

INSTANTIATE_TEST_SUITE_P(SpellTargets, AISpellUnitTargetTest, ::testing::ValuesIn(kUnitTargets),
                         [](const ::testing::TestParamInfo<UnitTargetCase>& info) { return info.param.name; });

// ---- Karmic Balance: what is left over after both scrap piles' karma decides heal or damage ----

TEST_F(AISpellTest, KarmicBalanceHealsOrHurtsByTheRemainder) {
    // Only cost and karma matter for these cards: white adds its cost to the sum, black subtracts
    // it, and neutral leaves it alone.
    const auto scrap = [](int cost, const char* karma) { return makeSpellCard(cost, karma, "scrap"); };
    struct Case {
        const char* name;
        std::vector<CardRef> alicePile;
        std::vector<CardRef> bobPile;
        std::optional<std::string> target;
        std::string reason;
    };
    // Both piles go into one sum. The first case gives 3 - 5 = -2, so 2 damage, which kills the
    // imp. With -4 both the imp and the lizard would die, and the lizard's threat of 4 beats 1. In
    // the fourth case 3 + 0 - 2 leaves 1, and below 2 in either direction the spell is not worth
    // casting.
    const std::vector<Case> cases = {
        {"+3 and -5: damage 2, the 2-HP enemy dies",
         {scrap(3, "white")},
         {scrap(5, "black")},
         "Imp",
         "  -> Karmic Balance: damage target (killable) Imp"},
        {"-4: the most threatening of those it kills",
         {scrap(4, "black")},
         {},
         "Lizard",
         "  -> Karmic Balance: damage target (killable) Lizard"},
        {"balanced piles fizzle",
         {scrap(2, "white")},
         {scrap(2, "black")},
         std::nullopt,
         "  -> Karmic Balance: remainder=0, would fizzle, skip"},
        {"a remainder of 1 is too little",
         {scrap(3, "white"), scrap(1, "neutral")},
         {scrap(2, "black")},
         std::nullopt,
         "  -> Karmic Balance: |remainder|=1 < 2, too low value"},
        {"a remainder of -1 is too little",
         {scrap(1, "black")},
         {},
         std::nullopt,
         "  -> Karmic Balance: |remainder|=1 < 2, too low value"},
        {"+2: the ally missing the most HP",
         {scrap(2, "white")},
         {},
         "Knight",
         "  -> Karmic Balance: heal target Knight (missing 6 HP)"},
    };
    place(enemyUnit("Ogre", 9, 9), Player::player2, {3, 3});
    place(enemyUnit("Imp", 2, 1), Player::player2, {3, 4});
    place(enemyUnit("Lizard", 3, 4), Player::player2, {3, 5});
    // With 1 HP and a threat of 10 this champion would win the damage cases if champions were not
    // left out.
    place(enemyUnit("Warlord", 1, 10), Player::player2, {2, 7}, UnitCategory::champion);
    place(UnitCardRecipe{.name = "Squire", .hp = 4}, Player::player1, {10, 4})->currentHp = 3;
    // Missing 6 HP against the squire's 1, so the knight is the heal target.
    place(UnitCardRecipe{.name = "Knight", .hp = 10}, Player::player1, {10, 5})->currentHp = 4;
    // Missing 29 HP, the hero would win the heal case if own champions counted.
    place(UnitCardRecipe{.name = "Hero", .hp = 30}, Player::player1, {11, 5}, UnitCategory::champion)->currentHp = 1;

    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The piles are replaced for each case, while the units are placed once: asking for a
        // target changes nothing on the board.
        alice().scrapPile = entry.alicePile;
        bob().scrapPile = entry.bobPile;
        console.clear();
        const UnitRef target = AISpellStepAccess::karmicTarget(*ai);
        EXPECT_EQ(target ? std::optional<std::string>(target->card->name) : std::nullopt, entry.target);
        EXPECT_TRUE(logged(entry.reason)) << ::testing::PrintToString(lines());
    }
}

TEST_F(AISpellTest, KarmicBalanceHurtsTheBiggestThreatWhenNobodyDies) {
    // The remainder is -3, so 3 damage, which leaves even the imp with 1 of its 4 HP; the kill
    // rule finds nobody and threat decides, 9 against 1.
    alice().scrapPile = {makeSpellCard(3, "black")};
    place(enemyUnit("Imp", 4, 1), Player::player2, {3, 4});
    place(enemyUnit("Ogre", 9, 9), Player::player2, {3, 3});
    const UnitRef target = AISpellStepAccess::karmicTarget(*ai);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->card->name, "Ogre");
    EXPECT_TRUE(logged("  -> Karmic Balance: damage target (threat) Ogre"));
}

TEST_F(AISpellTest, KarmicBalanceWithoutAnyoneToActOn) {
    alice().scrapPile = {makeSpellCard(3, "black")};
    // The damage of 3 would kill this unit, but it is a champion and the sole enemy, so nothing is
    // left to choose.
    place(UnitCardRecipe{.name = "Warlord", .hp = 1}, Player::player2, {2, 7}, UnitCategory::champion);
    EXPECT_EQ(AISpellStepAccess::karmicTarget(*ai), nullptr);
    EXPECT_TRUE(logged("  -> Karmic Balance: damage mode but no visible non-champion enemies"));

    // The assignment replaces the black card, which turns the remainder from -3 to +3 and the
    // spell from damage to heal.
    alice().scrapPile = {makeSpellCard(3, "white")};
    place(UnitCardRecipe{.name = "Hero", .hp = 30}, Player::player1, {11, 5}, UnitCategory::champion)->currentHp = 1;
    EXPECT_EQ(AISpellStepAccess::karmicTarget(*ai), nullptr);
    EXPECT_TRUE(logged("  -> Karmic Balance: heal mode but no injured non-champion allies"));
}

// ---- Position swap: worth it only from a score of 10 ----

TEST_F(AISpellTest, SwapIsCastFromAScoreOfTen) {
    struct Case {
        const char* name;
        int ownThreat;
        // The enemy's threat counts three times: a threat of 3 gives 9, one short of the limit,
        // and a threat of 2 gives 6. When both units are weak, as with threats 1 and 2, 20 is
        // taken off.
        int enemyThreat;
        // Adds a hero at (6, 4). The enemy at (8, 4) is 2 cells from it and the knight at (10, 4)
        // is 4, so driving the enemy back by those 2 cells earns 24, and 6 - 20 + 24 reaches 10
        // exactly.
        bool ownChampion;
        bool cast;
        // In the last case the pair itself scores 6 - 20 = -14, but the logged best score is 0,
        // because a negative score does not replace the starting value.
        std::string line;
    };
    // Own knight at (10, 4), enemy at (8, 4); the own champion at (6, 4) is 2 nearer the enemy.
    const std::vector<Case> cases = {
        {"threat 3 alone scores 9", 5, 3, false, false, "  Swap candidate: Knight <-> Raider score=9"},
        {"two weak units near home score 6 - 20 + 24", 1, 2, true, true,
         "  Swap candidate: Knight <-> Raider score=10"},
        {"two weak units alone score below 0", 1, 2, false, false,
         "  Swap: Best score 0 below threshold 10 \u2014 not worth casting"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The units are copied into a list first, because removeUnit changes the collection that
        // allUnits walks over.
        std::vector<UnitRef> everyone(state().allUnits().begin(), state().allUnits().end());
        for (const UnitRef& unit : everyone)
            state().removeUnit(unit);
        // The threat is part of the card, so both units are made afresh for each case.
        place(taggedUnit({.id = "knight", .name = "Knight"}, {{"threat_level", entry.ownThreat}}), Player::player1,
              {10, 4});
        place(taggedUnit({.id = "raider", .name = "Raider"}, {{"threat_level", entry.enemyThreat}}), Player::player2,
              {8, 4});
        if (entry.ownChampion)
            place(UnitCardRecipe{.name = "Hero"}, Player::player1, {6, 4}, UnitCategory::champion);
        console.clear();

        // The pair holds the own unit first and the enemy second, the same order as in the pool
        // test's swap row.
        const auto pair = AISpellStepAccess::swapTargets(*ai);

        EXPECT_EQ(pair.has_value(), entry.cast);
        if (pair) {
            EXPECT_EQ(pair->first->card->name, "Knight");
            EXPECT_EQ(pair->second->card->name, "Raider");
        }
        EXPECT_TRUE(logged(entry.line)) << ::testing::PrintToString(lines());
    }
}

TEST_F(AISpellTest, SwapBringsTheOwnUnitNearestTheEnemyChampion) {
    // The rearguard is 12 cells from the enemy champion and the raider 4, so trading places gains
    // 8 cells: 8 × 15, plus 15 for the raider's threat of 5, makes 135. The vanguard at 8 cells
    // gains only 4 and scores 75.
    place(taggedUnit({.id = "rear", .name = "Rearguard"}, {{"threat_level", 5}}), Player::player1, {13, 4});
    place(taggedUnit({.id = "front", .name = "Vanguard"}, {{"threat_level", 5}}), Player::player1, {9, 4});
    place(taggedUnit({.id = "raider", .name = "Raider"}, {{"threat_level", 5}}), Player::player2, {5, 4});
    place(UnitCardRecipe{.name = "Warlord"}, Player::player2, {1, 4}, UnitCategory::champion);
    place(UnitCardRecipe{.name = "Castle guard", .isStructure = true}, Player::player2, {6, 4});

    const auto pair = AISpellStepAccess::swapTargets(*ai);

    // Stops the test here if there is no pair, since the lines below dereference it.
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->first->card->name, "Rearguard") << "(12 - 4) × 15 + 15 beats (8 - 4) × 15 + 15";
    EXPECT_EQ(pair->second->card->name, "Raider") << "champions and structures are never swapped";
}

// ---- Socket slots ----

TEST_F(AISpellTest, SocketSpellTakesTheMostValuableOpponentSlot) {
    // The kind of card matters once it is face up: a continuous one then scores 100 and a trigger
    // 40 while cooling down. Face down and cooling down, both score 60.
    const CardRef continuous = packagedCard("minor_arcana/socket_white_076");
    const CardRef trigger = packagedCard("minor_arcana/socket_white_053");
    const auto socket = [](Player owner, int slot, const CardRef& card, bool faceUp, bool ready) {
        SocketedCard socketed("socket_" + std::to_string(slot), card, owner, slot, 1, faceUp);
        // Cooldown is set by hand, so that readiness can vary independently of whether the card is
        // face up.
        socketed.isInCooldown = !ready;
        return socketed;
    };
    bob().sockets[0] = socket(Player::player2, 0, trigger, true, false);       // 40
    bob().sockets[1] = socket(Player::player2, 1, trigger, false, false);      // 60
    // Being ready adds 20 to the 60 of the same face-down trigger in slot 1, which makes this the
    // best slot until slot 4 is turned over.
    bob().sockets[2] = socket(Player::player2, 2, trigger, false, true);       // 80, ready to fire
    bob().sockets[4] = socket(Player::player2, 4, continuous, false, false);   // 60
    // Face up and continuous, this would score 100 and win if own slots were considered.
    alice().sockets[3] = socket(Player::player1, 3, continuous, true, false);  // never: own slot

    const auto any = AISpellStepAccess::socketTarget(*ai, false);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->owner, Player::player2);
    EXPECT_EQ(any->slotIndex, 2);
    EXPECT_TRUE(logged("  Socket target candidate: slot 2 Crown's Mercy score=80"));

    // The flag limits the choice to face-up cards. Slot 0 is the only such opponent slot at this
    // point, so it wins in spite of having the lowest score.
    const auto faceUp = AISpellStepAccess::socketTarget(*ai, true);
    ASSERT_TRUE(faceUp.has_value());
    EXPECT_EQ(faceUp->slotIndex, 0) << "face-down cards are passed over";

    // Turning the continuous card face up lifts slot 4 from 60 to 100, past the 80 of slot 2.
    bob().sockets[4] = socket(Player::player2, 4, continuous, true, false);  // 100
    EXPECT_EQ(AISpellStepAccess::socketTarget(*ai, false)->slotIndex, 4);

    // Alice's socket is still filled, so the empty result also shows that her slot is no fallback
    // for the one-socket spell.
    bob().sockets = {};
    console.clear();
    EXPECT_FALSE(AISpellStepAccess::socketTarget(*ai, false).has_value());
    EXPECT_TRUE(logged("  No opponent sockets to target"));
}

TEST_F(AISpellTest, TwoSocketSpellFillsUpWithOwnSlotsOnlyWhenTheOpponentHasTooFew) {
    const CardRef continuous = packagedCard("minor_arcana/socket_white_076");
    const CardRef trigger = packagedCard("minor_arcana/socket_white_053");
    // The 200 added to opponent slots puts even the weakest of them above an own slot: 240 here
    // against 100 for the best of Alice's.
    bob().sockets[2] = SocketedCard("b2", trigger, Player::player2, 2, 1, true);       // 40 + 200
    alice().sockets[0] = SocketedCard("a0", trigger, Player::player1, 0, 1, false);    // 60
    // Bob has a single slot, so the second place goes to one of Alice's, and this one beats her
    // slot 0 by 100 to 60.
    alice().sockets[3] = SocketedCard("a3", continuous, Player::player1, 3, 1, true);  // 100

    const auto pair = AISpellStepAccess::dualSocketTargets(*ai);
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->first.owner, Player::player2);
    EXPECT_EQ(pair->first.slotIndex, 2);
    EXPECT_EQ(pair->second.owner, Player::player1);
    EXPECT_EQ(pair->second.slotIndex, 3);
    EXPECT_TRUE(logged("  Dual socket candidate: opponent slot 2 Crown's Mercy score=240"));

    // Now two opponent slots are available, scoring 260 and 240. They fill both places, higher
    // score first, and Alice's slot with 100 is no longer touched.
    bob().sockets[4] = SocketedCard("b4", trigger, Player::player2, 4, 1, false);  // 60 + 200
    const auto opponentOnly = AISpellStepAccess::dualSocketTargets(*ai);
    ASSERT_TRUE(opponentOnly.has_value());
    EXPECT_EQ(opponentOnly->first.slotIndex, 4);
    EXPECT_EQ(opponentOnly->second.slotIndex, 2);
    EXPECT_EQ(opponentOnly->second.owner, Player::player2);
}

}  // namespace
}  // namespace quorvane::testing

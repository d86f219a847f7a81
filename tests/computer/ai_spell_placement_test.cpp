// Where the computer puts a structure, a tile upgrade or an area spell.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/ai_spell_fixture.h"

namespace quorvane::testing {
namespace {

// One cell choice: the spell, the board, the cell chosen (or none) and a line the choice logs.
struct PlacementCase {
    // Also becomes part of the test's name, so it must be unique and contain only letters and
    // digits.
    const char* name;
    const char* card;  // a packaged card
    std::function<void(AISpellTest&)> scene;
    // No value means that the computer should find no cell worth using.
    std::optional<Position> cell;
    std::optional<std::string> line{};
};

// Lets GoogleTest show a failing case by its name; without it the parameter would be printed as
// raw bytes.
void PrintTo(const PlacementCase& entry, std::ostream* out) {
    *out << entry.name;
}

class AISpellPlacementTest : public AISpellTest, public ::testing::WithParamInterface<PlacementCase> {};

constexpr const char* kBridge = "minor_arcana/spell_neutral_raise_bridge";
constexpr const char* kBush = "minor_arcana/spell_neutral_overgrowth";
constexpr const char* kBarricade = "minor_arcana/spell_neutral_stone_barricade";
constexpr const char* kTotem = "minor_arcana/spell_neutral_fire_totem";

UnitRef own(AISpellTest& t, Position at, bool structure = false) {
    return t.place(UnitCardRecipe{.name = "Ally", .isStructure = structure}, Player::player1, at);
}
UnitRef enemy(AISpellTest& t, Position at, int hp = 5) {
    return t.place(UnitCardRecipe{.name = "Foe", .hp = hp}, Player::player2, at);
}

// The river is row 7 (a river mouth at (7, 13), ocean in column 14, bridges at (7, 2) and (7, 6) to
// (7, 8)); the bushes of the board are at (5, 2), (5, 11), (9, 2) and (9, 11); player 1's base is rows
// 12 to 14, columns 5 to 9.
const std::vector<PlacementCase> kPlacements = {
    {"BridgeNeedsARiverBesideAnOwnUnit", kBridge,
     [](AISpellTest& t) {
         // The four cells beside (9, 4) are in rows 8 to 10, and none is on the river in row 7.
         own(t, {9, 4});
     },
     std::nullopt},
    {"BridgeNeverOnABridgedOrCoveredRiverCell", kBridge,
     [](AISpellTest& t) {
         // (7, 6) already has a bridge and the foe stands on (7, 4). The free river cell (7, 5)
         // touches both allies only diagonally, and the expected empty result shows that this does
         // not count.
         own(t, {8, 6});
         own(t, {8, 4});
         enemy(t, {7, 4});
     },
     std::nullopt},
    {"BridgeOverTheRiverMouth", kBridge,
     [](AISpellTest& t) {
         own(t, {8, 13});
     },
     Position{7, 13}},
    {"BridgeNeverOnTheOcean", kBridge,
     [](AISpellTest& t) {
         own(t, {8, 14});
     },
     std::nullopt},
    {"BridgeBesideAnAllyThreeFromTheEnemyScoresTen", kBridge,
     [](AISpellTest& t) {
         // Both cells follow one sum, 10 minus the distance plus 3: 10 - 9 + 3 = 4 for (7, 10) and
         // 10 - 3 + 3 = 10 for (7, 4).
         own(t, {8, 10});  // (7, 10): 9 from the enemy, 1 + 3
         own(t, {8, 4});   // (7, 4): 3 from the enemy, 10 - 3 + 3
         enemy(t, {4, 4});
     },
     Position{7, 4}},
    {"BridgeWithoutEnemiesTakesTheFirstCell", kBridge,
     [](AISpellTest& t) {
         // Without an enemy the two cells are equal, and the unit placed first decides: (7, 10)
         // wins although (7, 4) has the lower column.
         own(t, {8, 10});
         own(t, {8, 4});
     },
     Position{7, 10}},
    // (9, 5), (8, 5) and (10, 5) are 3 or 4 from the foe; (9, 3) and its row have a bush beside them.
    {"BushWhereEnemiesWillPass", kBush,
     [](AISpellTest& t) {
         own(t, {9, 4});
         enemy(t, {9, 8});
     },
     Position{9, 5}},
    {"BushOnlyOnGrass", kBush,
     [](AISpellTest& t) {
         // There is grass elsewhere on the board, but only cells near an own unit are considered,
         // and those around (13, 7) have none.
         own(t, {13, 7});
     },
     std::nullopt},
    {"StructureBesideTheCastleWhenNoEnemyIsInSight", kBarricade,
     [](AISpellTest& t) {
         // (12, 6) is the first cell in row order that touches the castle, diagonally. It beats
         // (12, 5), the first cell of the base, which is chosen when there is no castle.
         t.place(UnitCardRecipe{.id = "castle_keep", .name = "Keep", .hp = 30}, Player::player1, {13, 7},
                 UnitCategory::building);
     },
     Position{12, 6}},
    {"StructureOnTheFirstBaseCellWithoutCastle", kBarricade, [](AISpellTest&) {}, Position{12, 5}},
    {"StructureTwoFromTheEnemyScoresEight", kBarricade,
     [](AISpellTest& t) {
         // (12, 5) comes first but is only 1 from the foe. (12, 6) is 1 + 1 = 2 away and wins;
         // (13, 5) is also 2 away but comes later.
         enemy(t, {11, 5});
     },
     Position{12, 6}},
    {"StructureNextToTheEnemyBeatsFarAway", kBarricade,
     [](AISpellTest& t) {
         enemy(t, {11, 5});
         // Only two free base cells are in sight: (12, 5) at distance 1 and (14, 9) at distance 3
         // + 4 = 7.
         t.seeOnly({{11, 5}, {12, 5}, {14, 9}});
     },
     Position{12, 5}},
    {"StructureBesideABuilderOutsideTheBase", kBarricade,
     [](AISpellTest& t) {
         // A stone builder opens cells outside the base for the barricade. (8, 4) is beside the
         // mason and exactly 2 from the foe at (6, 4), the distance that the earlier row prefers.
         t.game.registerTokenCards({packagedToken("token_stone_barricade")});
         t.place(makeUnitCard({.id = "mason",
                               .name = "Mason",
                               .effects = {effectFromJson(R"({"trigger": "passive", "effect": "builder",
                                                              "value_map": {"materials": ["stone"]}})")}}),
                 Player::player1, {9, 4});
         enemy(t, {6, 4});
     },
     Position{8, 4}},
    {"StructureWithoutAFreeSeenBaseCell", kBarricade, [](AISpellTest& t) { t.seeOnly({}); }, std::nullopt},
    {"TotemBetweenTwoEnemies", kTotem,
     [](AISpellTest& t) {
         // (4, 6), (5, 6) and (6, 6) all touch both foes when diagonals count, and the first of
         // them in row order is taken.
         enemy(t, {5, 5});
         enemy(t, {5, 7});
     },
     Position{4, 6}},
    {"TotemWithoutEnemiesOnTheFirstDryCell", kTotem,
     [](AISpellTest& t) {
         // (7, 3) is river and (7, 6) is a bridge, so both are passed over although they come
         // first.
         t.seeOnly({{7, 3}, {7, 6}, {8, 3}});
     },
     Position{8, 3}},
    // Area damage with the packaged meteor: 3 at the centre, 1 crush, 1 splash.
    {"MeteorOnALoneWeakEnemy", "minor_arcana/spell_neutral_meteor_call",
     [](AISpellTest& t) {
         // Scores one more than the same foe does in the plain test at the end, 7 against 6; the
         // difference is the 1 crush.
         enemy(t, {5, 5}, 1);
     },
     Position{5, 5}, "  -> Best meteor target: Position(5, 5) (score: 7)"},
    {"MeteorHeldNextToAnAlly", "minor_arcana/spell_neutral_meteor_call",
     [](AISpellTest& t) {
         // The foe survives with 5 hp and the ally on (5, 6) is caught by the splash, so the best
         // score is 2, under the 5 needed to cast.
         enemy(t, {5, 5});
         own(t, {5, 6});
         t.seeOnly({{5, 5}, {5, 6}});
     },
     std::nullopt, "  -> Best meteor score 2 at Position(5, 5) \u2014 below threshold 5, holding"},
    {"MeteorWithNothingToHit", "minor_arcana/spell_neutral_meteor_call",
     [](AISpellTest& t) {
         // No cell scores above 0, so no best cell is ever recorded and the log prints null in its
         // place.
         own(t, {5, 6});
         t.seeOnly({{5, 5}, {5, 6}});
     },
     std::nullopt, "  -> Best meteor score 0 at null \u2014 below threshold 5, holding"},
    {"MeteorOnTheEnemyChampion", "minor_arcana/spell_neutral_meteor_call",
     [](AISpellTest& t) {
         // Neither target dies: 3 + 1 is less than 9 and far less than 30. The champion still
         // scores 9 and is chosen over the ordinary foe.
         t.place(UnitCardRecipe{.name = "Warlord", .hp = 30}, Player::player2, {3, 3}, UnitCategory::champion);
         enemy(t, {9, 9}, 9);
     },
     Position{3, 3}, "  -> Best meteor target: Position(3, 3) (score: 9)"},
};

TEST_P(AISpellPlacementTest, ChoosesTheCell) {
    const PlacementCase& entry = GetParam();
    entry.scene(*this);
    const CardRef card = packagedCard(entry.card);
    // Clears what the scene may have logged, so the expected line has to come from the choice
    // itself.
    console.clear();

    // A card that targets a visible tile goes to the area spell selector; bridges, bushes,
    // barricades and totems all go through the structure selector.
    const std::optional<Position> cell = card->requiresVisibleTileTarget()
                                             ? AISpellStepAccess::meteorTarget(*ai, *card)
                                             : AISpellStepAccess::structurePlacement(*ai, *card);

    EXPECT_EQ(cell, entry.cell);
    if (entry.line) {
        EXPECT_TRUE(logged(*entry.line)) << ::testing::PrintToString(lines());
    }
}

INSTANTIATE_TEST_SUITE_P(SpellPlacement, AISpellPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

// The default area damage (3 at the centre, no crush, 1 splash) of a card that names none.
TEST_F(AISpellTest, PlainAreaDamageScoresAKillOnItsOwn) {
    Json json = packagedCardJson("minor_arcana/spell_neutral_meteor_call");
    // Removes both places where the card states its damage, so the choice has to use the defaults.
    json["effects"][0].erase("value");
    json["effects"][0].erase("value_map");
    const CardModel plain = CardModel::fromJson(json);
    enemy(*this, {5, 5}, 1);
    enemy(*this, {10, 10}, 5);
    own(*this, {10, 11});
    EXPECT_EQ(AISpellStepAccess::meteorTarget(*ai, plain), Position(5, 5));
    EXPECT_TRUE(logged("  -> Best meteor target: Position(5, 5) (score: 6)"));

    // With the weak foe gone and only (10, 10) in sight, the one target left is the foe beside an
    // ally. It scores 1, under the threshold of 5, so the spell is held.
    state().removeUnit(state().getUnitAt({5, 5}));
    seeOnly({{10, 10}});
    console.clear();
    EXPECT_EQ(AISpellStepAccess::meteorTarget(*ai, plain), std::nullopt);
    EXPECT_TRUE(logged("  -> Best meteor score 1 at Position(10, 10) \u2014 below threshold 5, holding"));
}

}  // namespace
}  // namespace quorvane::testing

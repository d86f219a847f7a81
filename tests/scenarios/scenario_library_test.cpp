/*
 * Checks the joined scenario library as data: its size, order, unique ids and names, categories,
 * tags, board cells and card ids. The group functions supply the expected order, getScenarioTags
 * derives tags from a definition, and the packaged card pool confirms that named cards exist. Many
 * expectations are exact counts or literal rows, so adding or changing a scenario usually means
 * updating the numbers here too.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/board_layout.h"
#include "scenarios/scenario_groups.h"
#include "scenarios/scenario_library.h"
#include "scenarios/scenario_tags.h"
#include "support/packaged_card_pool.h"

namespace quorvane::testing {
namespace {

// Turns a failed lookup into an exception naming the id, so a renamed scenario fails its test
// instead of dereferencing null. The reference points into the library; copy it before editing.
const ScenarioDefinition& scenario(const std::string& id) {
    const ScenarioDefinition* found = ScenarioLibrary::find(id);
    if (!found)
        throw std::logic_error("no scenario " + id);
    return *found;
}

// Takes a plain function pointer, so callers must pass lambdas without captures. The tags are
// worked out from each definition during the count.
std::size_t countWhere(bool (*predicate)(const std::vector<ScenarioTag>&)) {
    const auto& all = ScenarioLibrary::scenarios();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const ScenarioDefinition& s) { return predicate(getScenarioTags(s)); }));
}

bool has(const std::vector<ScenarioTag>& tags, ScenarioTag tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

TEST(ScenarioLibraryTest, JoinsTheEighteenGroupsInOrderWithUniqueIdsAndNames) {
    // Bound by reference so that the address check below can show that a second call returns the
    // same vector.
    const auto& all = ScenarioLibrary::scenarios();
    ASSERT_EQ(all.size(), 99u);
    EXPECT_EQ(&ScenarioLibrary::scenarios(), &all) << "built once";

    // Each group is paired with its expected size. The sizes add up to the 99 asserted above,
    // which keeps the running index below inside the joined list.
    const std::vector<std::pair<const std::vector<ScenarioDefinition>*, std::size_t>> groups = {
        {&battleAbilityScenarios(), 16}, {&akazukenScenarios(), 4},    {&multiAttackScenarios(), 8},
        {&itemScenarios(), 10},          {&sunBladeScenarios(), 4},    {&moonPlateScenarios(), 3},
        {&whiteSpellScenarios(), 4},     {&blackSpellScenarios(), 4},  {&neutralSpellScenarios(), 8},
        {&shieldScenarios(), 3},         {&soulShieldScenarios(), 2},  {&holyBarrierScenarios(), 3},
        {&battleBannerScenarios(), 2},   {&socketComboScenarios(), 3}, {&scriptedAIScenarios(), 6},
        {&waterMovementScenarios(), 3},  {&multiTileScenarios(), 4},   {&goldScenarios(), 12}};
    // Runs on across groups: the first group covers 0 to 15, so the second starts at 16.
    std::size_t at = 0;
    for (const auto& [group, size] : groups) {
        ASSERT_EQ(group->size(), size) << group->front().id;
        for (const ScenarioDefinition& entry : *group)
            EXPECT_EQ(all[at++].id, entry.id);
    }

    // insert().second is false when the value is already in the set, which is how a duplicate
    // shows up.
    std::set<std::string> ids, names;
    for (const ScenarioDefinition& entry : all) {
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }

    // Eighteen groups give fifteen categories, because a category is not tied to one group.
    // Entries 4 and 8 both lie in the first group of 16, yet carry different categories.
    EXPECT_EQ(ScenarioLibrary::categories(),
              (std::vector<std::string>{"Battle Abilities", "Tribute Summon", "Multi-Attack", "Item System",
                                        "Sun Knight's Blade", "Moonlit Ward Plate", "Spells - White", "Spells - Black",
                                        "Spells - Neutral", "Shield System", "Lumenar Sockets", "Scripted AI",
                                        "Water Movement", "Multi-Tile Units", "Gold System"}));
    EXPECT_EQ(all[4].category, "Tribute Summon");
    EXPECT_EQ(all[8].category, "Battle Abilities");
}

TEST(ScenarioLibraryTest, TagsOfSingleScenarios) {
    using enum ScenarioTag;
    // Vectors are compared element by element, so the order of the tags counts: the phase first,
    // then the AI tag, then items or sockets, then units, then sandbox, each where it applies.
    const std::vector<std::pair<std::string, std::vector<ScenarioTag>>> cases = {
        {"item_on_death", {battlePhase, aiActive, hasItems, hasUnits}},
        {"item_unequip", {mainPhase, hasItems}},
        {"gold_champion_bounty", {battlePhase, scriptedAI, sandbox}},
        {"personality_override", {battlePhase, aiActive, hasUnits}},
        {"multi_attack_basic", {battlePhase, hasUnits}},
        {"multi_tile_dragon_summon", {mainPhase, scriptedAI, hasUnits, sandbox}},
        {"spell_lumenar_severance_test", {mainPhase, scriptedAI, hasSockets, hasUnits, sandbox}},
        {"spell_soul_bargain_test", {mainPhase, scriptedAI, sandbox}},
        {"socket_combo_all_three", {battlePhase, scriptedAI, hasSockets, hasUnits, sandbox}},
        {"moonplate_moon_phase", {battlePhase, scriptedAI, hasItems, hasUnits, sandbox}},
    };
    for (const auto& [id, tags] : cases)
        EXPECT_EQ(getScenarioTags(scenario(id)), tags) << id;
}

TEST(ScenarioLibraryTest, TagRulesAtTheirEdges) {
    // A copy, so the edits below leave the shared library untouched for other tests.
    ScenarioDefinition edge = scenario("multi_attack_ai");
    // Settings present, neither scripted nor with a personality: no AI tag, whatever `aiEnabled` says.
    edge.aiSettings = ScenarioAISettings{};
    EXPECT_FALSE(has(getScenarioTags(edge), ScenarioTag::aiActive));
    // Only player 1's hand counts for items.
    edge.player2Hand = {"item_health_potion"};
    EXPECT_FALSE(has(getScenarioTags(edge), ScenarioTag::hasItems));
    // The item stands second in the hand, so the rule has to look past the first card.
    edge.player1Hand = {"unit_white_001", "item_health_potion"};
    EXPECT_TRUE(has(getScenarioTags(edge), ScenarioTag::hasItems));
}

TEST(ScenarioLibraryTest, ScenariosPerTag) {
    // Exact totals over the whole library; a new scenario or a changed tag rule moves them.
    EXPECT_EQ(countWhere([](const auto& tags) { return has(tags, ScenarioTag::scriptedAI); }), 78u);
    EXPECT_EQ(countWhere([](const auto& tags) { return has(tags, ScenarioTag::aiActive); }), 3u);
    EXPECT_EQ(countWhere([](const auto& tags) { return has(tags, ScenarioTag::hasItems); }), 17u);
    EXPECT_EQ(countWhere([](const auto& tags) {
                  return has(tags, ScenarioTag::battlePhase) && has(tags, ScenarioTag::hasSockets);
              }),
              10u);
    const auto& all = ScenarioLibrary::scenarios();
    // 65 scenarios use the passive settings and the count below finds 20 without settings, which
    // leaves 14 of the 99 with settings of their own.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& s) { return s.aiSettings == passiveAISettings(); }),
              65);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& s) { return !s.aiSettings; }), 20);
}

TEST(ScenarioLibraryTest, EveryCellLiesOnTheBoardAndNoTwoPiecesShareAnAnchor) {
    for (const ScenarioDefinition& entry : ScenarioLibrary::scenarios()) {
        // Both champions and player 2's castle are plain fields, while player 1's castle is
        // optional and is added only when present.
        std::vector<Position> cells = {entry.player1ChampionPosition, entry.player2ChampionPosition,
                                       entry.player2CastlePosition};
        if (entry.player1CastlePosition)
            cells.push_back(*entry.player1CastlePosition);
        for (const ScenarioUnit& unit : entry.units)
            cells.push_back(unit.position);
        // Keyed by row and column as a pair, which already has an ordering. Only anchor cells go
        // in, so the further cells of a multi-tile unit are not compared.
        std::set<std::pair<int, int>> seen;
        for (Position cell : cells) {
            EXPECT_TRUE(board_layout::isOnBoard(cell)) << entry.id << " " << cell.toString();
            EXPECT_TRUE(seen.insert({cell.row, cell.col}).second) << entry.id << " " << cell.toString();
        }
        // Slot indexes run from 0 to 4.
        for (const ScenarioSocketCard& socket : entry.socketCards)
            EXPECT_TRUE(socket.slotIndex >= 0 && socket.slotIndex < 5) << entry.id;
    }
}

TEST(ScenarioLibraryTest, EveryCardIdNamedIsInThePackagedPool) {
    const PackagedCardPool& pool = PackagedCardPool::instance();
    // Checked first, because a card file that could not be read would otherwise show up below as a
    // missing id.
    ASSERT_TRUE(pool.readErrors.empty());
    const std::vector<std::string> ids = ScenarioLibrary::cardIds();
    // A lower bound, so the loop cannot pass merely because the list came back empty or nearly so.
    EXPECT_GT(ids.size(), 50u);
    for (const std::string& id : ids)
        EXPECT_NE(pool.find(id), nullptr) << id;
}

TEST(ScenarioLibraryTest, RowsGivenInFull) {
    const ScenarioDefinition& channel = scenario("water_movement_channel");
    // The size is asserted before entries 4 and 7 are read.
    ASSERT_EQ(channel.tileOverrides.size(), 8u);
    EXPECT_EQ(channel.tileOverrides[4].position, Position(8, 3));
    EXPECT_EQ(channel.tileOverrides[7].position, Position(9, 4));

    const ScenarioDefinition& severance = scenario("spell_lumenar_severance_test");
    ASSERT_EQ(severance.socketCards.size(), 4u);
    // Both cards sit in slot 0 but belong to different players, so a slot is identified by owner
    // and index together.
    EXPECT_EQ(severance.socketCards[0], (ScenarioSocketCard{"socket_white_067", Player::player2, 0, true, true}));
    EXPECT_EQ(severance.socketCards[3], (ScenarioSocketCard{"socket_white_063", Player::player1, 0, false, true}));

    const ScenarioDefinition& market = scenario("gold_black_market_ability");
    // A scenario may leave player 1 without a castle; the cell check above allows for this.
    EXPECT_FALSE(market.player1CastlePosition);
    EXPECT_EQ(market.player1Gold, 5);
    EXPECT_EQ(market.startingPhase, GamePhase::mainPhase);

    const ScenarioDefinition& stacking = scenario("shadow_blade_stacking");
    // Position takes the row first, so this is row 14, column 0.
    EXPECT_EQ(stacking.player1ChampionPosition, Position(14, 0));
    EXPECT_EQ(stacking.player2CastlePosition, Position(0, 1));
    ASSERT_EQ(stacking.units.size(), 11u);
    // Entry 10 is the last of the eleven units, so a row lost or added before it would shift this
    // check.
    EXPECT_EQ(stacking.units[10].position, Position(3, 7));
    EXPECT_EQ(stacking.units[10].currentHp, 1);

    // Spot checks of single fields, each in a different scenario.
    EXPECT_EQ(scenario("akazuken_kill_chain").player1Flow, 15);
    EXPECT_EQ(scenario("socket_combo_all_three").player2Flow, 15);
    EXPECT_EQ(scenario("sunblade_moon_phase_test").turnNumber, 4);
}

}  // namespace
}  // namespace quorvane::testing

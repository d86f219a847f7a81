/*
 * Checks where the AI puts a new piece, from the legal cells to the final choice. The tests cover
 * the stages separately: which anchor cells fit a footprint, how much a cell costs when it cuts
 * off the seat's own movers, and which candidate wins with what printed breakdown. The choice
 * tests pass their own candidates, so they do not depend on the legal-cell search. The last test
 * reads the token id out of a structure spell's effects. Fog memory, heatmap and personality are
 * set by hand where a case needs them.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "ai/ai_tactics.h"
#include "ai/threat_heatmap.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::makeUnitCard;
using testing::MatchFixture;
using testing::packagedCard;
using testing::UnitCardRecipe;

// Collects the printed lines while it lives.
class SummonLogLines {
public:
    // The hook captures this, so the object must stay where it was built for as long as the hook
    // is installed. The hook it replaces is kept for the destructor.
    SummonLogLines() {
        previous_ = Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); });
    }
    // Putting the earlier hook back keeps later log lines from reaching a destroyed object. Nested
    // captures have to end in reverse order.
    ~SummonLogLines() { Log::setCaptureHook(previous_); }

    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

// A card whose role is fixed by its AI tag.
std::shared_ptr<const CardModel> roleCard(const char* role, UnitCardRecipe recipe = {.name = "Recruit", .move = 2}) {
    return makeUnitCard(recipe, [role](CardModel& card) {
        card.aiTags.emplace();
        card.aiTags->role = role;
    });
}

// The seat remembers the unit at `cell`, as last seen in cycle `lastSeen`.
void remember(MatchFixture& match, const UnitRef& unit, Player seat, int lastSeen, Position cell) {
    // The stored copy keeps the unit as it is now, while `cell` may differ from where it really
    // stands. Tests use that gap to tell memory from truth.
    match->lastKnownUnitStates[unit->instanceId] = std::make_shared<const UnitOnBoard>(unit->copyForFog());
    match->lastSeenTurns[seat][unit->instanceId] = lastSeen;
    match->lastKnownPositions[unit->instanceId] = cell;
}

AIPersonality packagedPersonality(const std::string& id) {
    const std::string path = std::string(AIPersonalityManager::kFolder) + "/" + id + ".json";
    return AIPersonality::fromJson(json::parse(AssetBundle::instance().readText(path), path));
}

TEST(AITacticsSummon, ValidCellsAreFreeZoneCellsWhereTheWholeFootprintFits) {
    struct Case {
        const char* name;
        Player seat;
        int height;
        int width;
        std::vector<Position> occupied;
        std::vector<Position> expected;
    };
    // The zone is three rows by columns 5 to 9: rows 12 to 14 for player1, 0 to 2 for player2.
    // Results are compared in order, row by row. With (13, 9) taken, a 2 by 2 piece loses the
    // anchors in column 8, and column 9 and row 14 fall out because the footprint would leave the
    // zone. A 3 by 3 piece needs the middle row and columns 6 to 8.
    const Case cases[] = {
        {"player1, 1 by 1, one cell taken",
         Player::player1,
         1,
         1,
         {{13, 6}},
         {{12, 5},
          {12, 6},
          {12, 7},
          {12, 8},
          {12, 9},
          {13, 5},
          {13, 7},
          {13, 8},
          {13, 9},
          {14, 5},
          {14, 6},
          {14, 7},
          {14, 8},
          {14, 9}}},
        {"player2, 1 by 1, a unit outside the zone changes nothing",
         Player::player2,
         1,
         1,
         {{3, 7}},
         {{0, 5},
          {0, 6},
          {0, 7},
          {0, 8},
          {0, 9},
          {1, 5},
          {1, 6},
          {1, 7},
          {1, 8},
          {1, 9},
          {2, 5},
          {2, 6},
          {2, 7},
          {2, 8},
          {2, 9}}},
        // A 2 by 2 piece covers its anchor and the cells right of and below it.
        {"player1, 2 by 2, one cell taken",
         Player::player1,
         2,
         2,
         {{13, 9}},
         {{12, 5}, {12, 6}, {12, 7}, {13, 5}, {13, 6}, {13, 7}}},
        {"player2, 3 by 3, centred on its anchor", Player::player2, 3, 3, {}, {{1, 6}, {1, 7}, {1, 8}}},
        {"player2, 3 by 3, the middle row blocked", Player::player2, 3, 3, {{1, 5}}, {{1, 7}, {1, 8}}},
        {"player1, 2 tall",
         Player::player1,
         2,
         1,
         {{12, 9}},
         {{12, 5}, {12, 6}, {12, 7}, {12, 8}, {13, 5}, {13, 6}, {13, 7}, {13, 8}, {13, 9}}},
    };
    // Blockers are placed for the opponent, so a cell counts as taken whoever owns the unit on it.
    for (const Case& c : cases) {
        MatchFixture match;
        for (Position cell : c.occupied)
            match.place({.owner = opponentOf(c.seat), .at = cell});
        EXPECT_EQ(AITactics::getValidSummonPositions(match.state(), c.seat, c.height, c.width), c.expected) << c.name;
    }
}

// A player1 base walled in by the starting walls, with two of its own movers at (13, 7) and (14, 7)
// behind blocking pieces at (12, 6) and (12, 8): (12, 7) is their only way to the gate at (11, 7).
void narrowPlayer1Gate(MatchFixture& match) {
    // blocksMovement is what closes the cells beside (12, 7). The case with the same pieces but
    // without this placement expects no penalty at all.
    const UnitPlacement blocking{.category = UnitCategory::building, .blocksMovement = true};
    match.place({.card = {.isStructure = true}, .at = {12, 6}, .placement = blocking});
    match.place({.card = {.isStructure = true}, .at = {12, 8}, .placement = blocking});
    match.place({.card = {.move = 2}, .at = {13, 7}});
    match.place({.card = {.move = 2}, .at = {14, 7}});
}

TEST(AITacticsSummon, BlockingPenaltyCountsOwnMoversCutOffFromTheGate) {
    struct Case {
        const char* name;
        Player seat;
        std::function<void(MatchFixture&)> setUp;
        Position cell;
        double expected;
    };
    // Each mover that loses its way to the gate costs 15, so two give -30 and one gives -15.
    // Filling (12, 5) costs nothing, because (12, 7) stays open. The player2 case mirrors the
    // layout: its mover at (0, 7) is shut in when (2, 7) is filled.
    const Case cases[] = {
        {"both movers cut off", Player::player1, narrowPlayer1Gate, {12, 7}, -30},
        {"another cell keeps the way open", Player::player1, narrowPlayer1Gate, {12, 5}, 0},
        {"no movers", Player::player1, [](MatchFixture&) {}, {12, 7}, 0},
        {"only one mover behind the cell",
         Player::player1,
         [](MatchFixture& match) {
             narrowPlayer1Gate(match);
             match->removeUnit(match->getUnitAt({14, 7}));
         },
         {12, 7},
         -15},
        {"a building that can move is no mover",
         Player::player1,
         [](MatchFixture& match) {
             const UnitPlacement blocking{.category = UnitCategory::building, .blocksMovement = true};
             match.place({.card = {.isStructure = true}, .at = {12, 6}, .placement = blocking});
             match.place({.card = {.isStructure = true}, .at = {12, 8}, .placement = blocking});
             // This piece has move 2 but is placed as a building, so the category and not the move
             // value keeps it out of the count.
             match.place({.card = {.move = 2}, .at = {13, 7}, .placement = {.category = UnitCategory::building}});
         },
         {12, 7},
         0},
        {"enemy units are no movers",
         Player::player1,
         [](MatchFixture& match) {
             narrowPlayer1Gate(match);
             // Changing the owner after placing leaves the narrow passage as it was, so the drop
             // from -30 to 0 comes from ownership alone.
             for (Position cell : {Position{13, 7}, Position{14, 7}})
                 match->getUnitAt(cell)->owner = Player::player2;
         },
         {12, 7},
         0},
        // Pieces that do not block movement leave the way open.
        {"non-blocking pieces beside the gate",
         Player::player1,
         [](MatchFixture& match) {
             match.place({.card = {.isStructure = true}, .at = {12, 6}});
             match.place({.card = {.isStructure = true}, .at = {12, 8}});
             match.place({.card = {.move = 2}, .at = {13, 7}});
         },
         {12, 7},
         0},
        {"player2 searches from its own gate",
         Player::player2,
         [](MatchFixture& match) {
             const UnitPlacement blocking{.category = UnitCategory::building, .blocksMovement = true};
             match.place({.owner = Player::player2, .at = {2, 6}, .placement = blocking});
             match.place({.owner = Player::player2, .at = {2, 8}, .placement = blocking});
             match.place({.card = {.move = 1}, .owner = Player::player2, .at = {0, 7}});
         },
         {2, 7},
         -15},
    };
    for (const Case& c : cases) {
        // The starting walls are part of the setup: they close the base around the gate, without
        // which filling one cell would not shut the movers in.
        MatchFixture match({.startingWalls = true});
        c.setUp(match);
        EXPECT_DOUBLE_EQ(AITactics::deployZoneBlockingPenalty(c.cell, match.state(), c.seat), c.expected) << c.name;
    }
}

// The chosen cell and the printed breakdown for hand-built states, default personality.
TEST(AITacticsSummon, ChoosesTheBestScoredCellAndPrintsItsTerms) {
    struct Case {
        const char* name;
        Player seat;
        std::shared_ptr<const CardModel> card;
        std::function<void(MatchFixture&, ThreatHeatmap&)> setUp;
        std::vector<Position> candidates;
        Position expected;
        std::vector<std::string> lines;
    };
    const auto attacker = roleCard("attacker");
    // A card that cannot move is charged for blocking the gate: 3.6 - 30.0 = -26.4 at (12, 7). As
    // the only candidate that cell is still chosen, so a negative score does not veto a summon.
    // Given (12, 5) as well, the piece goes there for 3.6.
    const auto immobile = roleCard("attacker", {.name = "Totem", .move = 0, .isStructure = true});
    // The Flow effect makes the river cell (7, 3) worth 15 more: 2.1 + 15.0 = 17.1 beats 3.6 at
    // (2, 7). The cell lies outside the deploy zone, so the chooser takes candidates as given.
    const auto flowWell =
        roleCard("attacker", {.name = "Well",
                              .move = 2,
                              .effects = {effectFromJson(R"({"trigger":"on_turn_start","effect":"flow_gain"})")}});
    auto nothing = [](MatchFixture&, ThreatHeatmap&) {};
    // forward_bias grows towards the seat's own back row, by 0.3 for each row between the cell and
    // the far edge. For player2, row 2 gives 12 * 0.3 = 3.6, row 0 gives 4.2 and row 7 gives 2.1;
    // for player1, row 12 gives 3.6 and row 14 gives 4.2.
    const Case cases[] = {
        {"a seen enemy champion draws an attacker",
         Player::player2,
         attacker,
         [](MatchFixture& match, ThreatHeatmap&) {
             // Both candidates share row 2 and so the same 3.6. Column 7 is 6 cells from the
             // champion and column 5 is 8, which decides it.
             match.placeChampion(Player::player1, {8, 7});
             match.sees(Player::player2, {{8, 7}});
         },
         {{2, 5}, {2, 7}},
         {2, 7},
         {"CHOSEN: Position(2, 7) (score: 13.2)", "  Breakdown: champion_proximity: +9.6, forward_bias: +3.6"}},
        {"a seen enemy champion draws a control piece half as much",
         Player::player2,
         roleCard("control"),
         [](MatchFixture& match, ThreatHeatmap&) {
             match.placeChampion(Player::player1, {8, 7});
             match.sees(Player::player2, {{8, 7}});
         },
         {{2, 7}},
         {2, 7},
         {"CHOSEN: Position(2, 7) (score: 8.4)", "  Breakdown: champion_proximity: +4.8, forward_bias: +3.6"}},
        {"a defender stays by our champion and away from enemies",
         Player::player2,
         roleCard("defender"),
         [](MatchFixture& match, ThreatHeatmap&) {
             // (0, 7) and (2, 7) are equally close to the champion at (1, 7). (0, 7) wins because
             // it is 4 cells from the enemy instead of 2 and also gets the larger row bonus.
             match.placeChampion(Player::player2, {1, 7});
             match.place({.at = {4, 7}});
             match.sees(Player::player2, {{4, 7}});
         },
         {{2, 7}, {0, 7}, {1, 9}},
         {0, 7},
         {"CHOSEN: Position(0, 7) (score: 19.7)",
          "  Breakdown: our_champion_defense: +13.5, enemy_safety: +2.0, forward_bias: +4.2"}},
        {"a remembered champion counts where it was last seen, with the confidence of its age",
         Player::player2,
         attacker,
         [](MatchFixture& match, ThreatHeatmap&) {
             auto champion = match.placeChampion(Player::player1, {8, 3});
             // The champion really stands in column 3, so the choice of (2, 7) shows that the
             // remembered cell is used. Three cycles later the pull is 6.7, which is the 9.6 of a
             // seen champion times 0.7, rounded.
             remember(match, champion, Player::player2, 1, {8, 7});
             match.turn(4);
         },
         {{2, 3}, {2, 7}},
         {2, 7},
         {"CHOSEN: Position(2, 7) (score: 10.3)", "  Breakdown: champion_proximity: +6.7, forward_bias: +3.6"}},
        {"a champion last seen 11 cycles ago is ignored, and the first of equal cells wins",
         Player::player2,
         attacker,
         [](MatchFixture& match, ThreatHeatmap&) {
             auto champion = match.placeChampion(Player::player1, {8, 3});
             // If this memory still counted, column 7 would win. With it ignored both cells score
             // 3.6, and (2, 3) is listed first.
             remember(match, champion, Player::player2, 1, {8, 7});
             match.turn(12);
         },
         {{2, 3}, {2, 7}},
         {2, 3},
         {"CHOSEN: Position(2, 3) (score: 3.6)", "  Breakdown: forward_bias: +3.6"}},
        {"a seen castle, our champion and a seen enemy unit",
         Player::player2,
         attacker,
         [](MatchFixture& match, ThreatHeatmap&) {
             // The attacker gets 2.7 for standing next to its own champion, where the defender
             // above gets 13.5 at the same distance of one cell.
             match.placeCastle(Player::player1, {8, 7});
             match.placeChampion(Player::player2, {1, 7});
             match.place({.at = {4, 7}});
             match.sees(Player::player2, {{8, 7}, {4, 7}});
         },
         {{2, 7}},
         {2, 7},
         {"CHOSEN: Position(2, 7) (score: 9.5)",
          "  Breakdown: castle_proximity: +2.0, our_champion_defense: +2.7, enemy_engagement: +1.2, "
          "forward_bias: +3.6"}},
        {"an enemy unit in the fog counts farther by its confidence",
         Player::player2,
         attacker,
         [](MatchFixture& match, ThreatHeatmap&) {
             // The real cell (9, 9) plays no part. A seen enemy 2 cells away is worth 1.2 in the
             // case above; here the fog lowers it to 0.9.
             auto enemy = match.place({.at = {9, 9}});
             remember(match, enemy, Player::player2, 1, {4, 7});
             match.turn(5);  // four cycles: confidence 0.5, so 2 cells count as 4
         },
         {{2, 7}},
         {2, 7},
         {"CHOSEN: Position(2, 7) (score: 4.5)", "  Breakdown: enemy_engagement: +0.9, forward_bias: +3.6"}},
        {"threat and suspicion of the heatmap",
         Player::player1,
         attacker,
         [](MatchFixture&, ThreatHeatmap& heatmap) {
             // A little danger does not outweigh the row bonus: (14, 7) keeps 4.2 - 0.3 = 3.9,
             // more than the 3.6 of the quiet (12, 7). The threat of 2.0 on (13, 7) removes that
             // cell from the running.
             heatmap.threat[{14, 7}] = 0.2;
             heatmap.suspicion[{14, 7}] = 0.2;
             heatmap.threat[{13, 7}] = 2.0;
         },
         {{12, 7}, {13, 7}, {14, 7}},
         {14, 7},
         {"CHOSEN: Position(14, 7) (score: 3.9)", "  Breakdown: forward_bias: +4.2, threat_heatmap: -0.3"}},
        {"a river cell for a Flow well",
         Player::player2,
         flowWell,
         nothing,
         {{2, 7}, {7, 3}},
         {7, 3},
         {"CHOSEN: Position(7, 3) (score: 17.1)", "  Breakdown: forward_bias: +2.1, river_flow_bonus: +15.0"}},
        {"an immobile piece alone at the narrow gate",
         Player::player1,
         immobile,
         [](MatchFixture& match, ThreatHeatmap&) { narrowPlayer1Gate(match); },
         {{12, 7}},
         {12, 7},
         {"CHOSEN: Position(12, 7) (score: -26.4)", "  Breakdown: forward_bias: +3.6, exit_blocking: -30.0"}},
        {"an immobile piece keeps the gate open",
         Player::player1,
         immobile,
         [](MatchFixture& match, ThreatHeatmap&) { narrowPlayer1Gate(match); },
         {{12, 7}, {12, 5}},
         {12, 5},
         {"CHOSEN: Position(12, 5) (score: 3.6)", "  Breakdown: forward_bias: +3.6"}},
        {"a unit that moves never blocks",
         Player::player1,
         attacker,
         [](MatchFixture& match, ThreatHeatmap&) { narrowPlayer1Gate(match); },
         {{12, 7}},
         {12, 7},
         {"CHOSEN: Position(12, 7) (score: 3.6)", "  Breakdown: forward_bias: +3.6"}},
    };
    for (const Case& c : cases) {
        MatchFixture match({.startingWalls = true});
        ThreatHeatmap heatmap;
        c.setUp(match, heatmap);
        // Capture starts after the setup, so lines printed while placing pieces stay out, and it
        // must be alive during the call below.
        SummonLogLines log;
        EXPECT_EQ(AITactics::chooseBestSummonPosition(c.seat, *c.card, &heatmap, nullptr, c.candidates, match.state()),
                  c.expected)
            << c.name;
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back("[AIController] " + line);
        // The whole list is compared, so an extra, missing or reordered line fails the case as
        // well as a wrong number.
        EXPECT_EQ(log.lines, expected) << c.name;
    }
}

TEST(AITacticsSummon, NoCandidateGivesNoCellAndNoLog) {
    MatchFixture match;
    SummonLogLines log;
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *roleCard("attacker"), nullptr, nullptr, {},
                                                  match.state()),
              std::nullopt);
    // An empty candidate list must return before anything is printed, not announce a choice that
    // does not exist.
    EXPECT_TRUE(log.lines.empty());
}

// A bold and a careful personality from the packaged documents: one goes for the back row despite some
// threat, the other keeps to the quiet front row.
TEST(AITacticsSummon, PersonalitiesWeighRowAndThreatDifferently) {
    const AIPersonality bold = packagedPersonality("arcana_19_the_sun");       // forward bias 1.6, threat awareness 0.2
    const AIPersonality careful = packagedPersonality("arcana_20_judgement");  // 0.9 and 0.9
    MatchFixture match;
    ThreatHeatmap heatmap;
    // Only the back-row cell is threatened, so the two extra rows of forward_bias stand against a
    // threat of 2.0. The outcome rests on the weights in the packaged documents, and editing those
    // can change it.
    heatmap.threat[{14, 7}] = 2.0;
    const std::vector<Position> candidates{{12, 7}, {14, 7}};
    const auto card = roleCard("attacker");
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *card, &heatmap, &bold, candidates, match.state()),
              Position(14, 7));
    EXPECT_EQ(
        AITactics::chooseBestSummonPosition(Player::player1, *card, &heatmap, &careful, candidates, match.state()),
        Position(12, 7));
    // Without the heatmap both take the back row.
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *card, nullptr, &careful, candidates, match.state()),
              Position(14, 7));
}

TEST(AITacticsSummon, StructureSpellNamesItsTokenByItsFirstTextParameter) {
    EXPECT_EQ(AITactics::getTokenIdFromStructureSpell(*packagedCard("minor_arcana/spell_neutral_stone_barricade")),
              "token_stone_barricade");
    EXPECT_EQ(AITactics::getTokenIdFromStructureSpell(*packagedCard("minor_arcana/spell_neutral_fire_totem")),
              "token_fire_totem");
    struct Case {
        std::vector<const char*> effects;
        std::optional<std::string> token;
    };
    // Only summon_structure effects are considered, so summon_token gives nothing. An effect whose
    // token sits inside value_map is passed over and the next one supplies the id. When int_value
    // stands beside the text value, the expected answer is none, and a card without effects gives
    // none either.
    const Case cases[] = {
        {{R"({"trigger":"on_play","effect":"summon_token","value":"token_zombie"})"}, std::nullopt},
        {{R"({"trigger":"on_play","effect":"summon_structure","value_map":{"token":"token_wall"}})",
          R"({"trigger":"on_play","effect":"summon_structure","value":"token_sentry_ward"})"},
         "token_sentry_ward"},
        {{R"({"trigger":"on_play","effect":"summon_structure","int_value":2,"value":"token_wall"})"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        CardModel card;
        card.id = "spell_test";
        card.type = "spell";
        for (const char* effect : c.effects)
            card.effects.push_back(effectFromJson(effect));
        EXPECT_EQ(AITactics::getTokenIdFromStructureSpell(card), c.token);
    }
}

}  // namespace
}  // namespace quorvane

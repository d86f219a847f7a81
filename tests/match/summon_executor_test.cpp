/*
 * Checks where SummonExecutor lets a unit stand and what happens once it is placed. Two ways of
 * asking are covered: getValidPlacementPositions lists every allowed anchor, while
 * validateUnitPosition gives the first broken rule for one cell, or nullopt if there is none.
 * Ordinary units are held to their seat's zone; units with a placement terrain need visible cells
 * beside a builder of their material. placeUnitAfterCast then changes the board and reports
 * through logs, sinks and counters that the fixture records, and the refusal tests show that these
 * stay untouched when it declines.
 */
#include "match/summon_executor.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "summon_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::makeEffect;
using testing::makeUnitCard;
using testing::packagedCard;
using Lines = std::vector<std::string>;

class SummonExecutorTest : public testing::SummonFixture {
protected:
    // Both ends are included and the cells run row by row, the order in which the executor lists
    // the zone. For example, rows 12 to 14 with columns 5 to 9 give 15 cells.
    std::vector<Position> zoneCells(int firstRow, int lastRow, int firstCol, int lastCol) {
        std::vector<Position> cells;
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = firstCol; col <= lastCol; ++col)
                cells.push_back({row, col});
        return cells;
    }

    // Sanctum of Renewal grants +2 HP to units summoned next to it.
    UnitRef sanctumAt(Position at) {
        // Built as a building at the caller's cell; its HP grant counts for units placed beside
        // it.
        return match.place({.cardRef = packagedCard("castle_king_spades"),
                            .at = at,
                            .placement = {.category = UnitCategory::building}});
    }
};

TEST_F(SummonExecutorTest, AnOrdinaryUnitMayStandOnEveryFreeCellOfItsSeatsZone) {
    match.placeChampion(Player::player1, {13, 7}, {.name = "Champion"});
    match.placeCastle(Player::player1, {14, 7}, {.name = "Keep"});
    // Stands in the other seat's zone, so it must not affect the first list but must remove (1, 5)
    // from the second.
    match.place({.card = {.name = "Raider"}, .owner = Player::player2, .at = {1, 5}});

    // 15 zone cells less the champion's and the castle's leave the 13 that the diagnostic line
    // counts.
    std::vector<Position> expected = zoneCells(12, 14, 5, 9);
    std::erase(expected, Position{13, 7});
    std::erase(expected, Position{14, 7});
    EXPECT_EQ(summons.getValidPlacementPositions(*makeUnitCard()), expected);
    EXPECT_EQ(diagnostics.back(),
              "[SummonExecutor] getValidPlacementPositions: player=player1, multiTile=1x1, zone occupied: "
              "[(13, 7)=Champion, (14, 7)=Keep], valid: 13 positions: [Position(12, 5), Position(12, 6), "
              "Position(12, 7), Position(12, 8), Position(12, 9), Position(13, 5), Position(13, 6), Position(13, 8), "
              "Position(13, 9), Position(14, 5), Position(14, 6), Position(14, 8), Position(14, 9)]");

    std::vector<Position> secondSeat = zoneCells(0, 2, 5, 9);
    std::erase(secondSeat, Position{1, 5});
    EXPECT_EQ(summons.getValidPlacementPositions(*makeUnitCard(), Player::player2), secondSeat);

    // A 2 x 2 unit needs its whole footprint inside the zone and free: (14, 9) would leave both.
    std::vector<Position> large = zoneCells(12, 13, 5, 8);
    // Anchors run over rows 12 to 13 and columns 5 to 8, so that one more row and column still
    // fit. Of those 8, the four erased here would cover (13, 7) or (14, 7): (12, 6), for instance,
    // reaches down and right to (13, 7). That leaves (12, 5), (12, 8), (13, 5) and (13, 8).
    std::erase(large, Position{12, 7});
    std::erase(large, Position{12, 6});
    std::erase(large, Position{13, 6});
    std::erase(large, Position{13, 7});
    EXPECT_EQ(summons.getValidPlacementPositions(*makeUnitCard({.width = 2, .height = 2})), large);
}

TEST_F(SummonExecutorTest, AnAnchorIsRefusedWithTheFirstBrokenRule) {
    // River Spirit (wood) goes onto river or water next to a wood builder such as the Bridgewright.
    auto spirit = packagedCard("unit_white_017");
    // One builder stands below the open river cell (7, 4) and the other below the bridge (7, 2),
    // so the bridge is refused for being a bridge and not for lack of a builder.
    match.place({.cardRef = packagedCard("unit_white_016"), .at = {8, 4}});
    match.place({.cardRef = packagedCard("unit_white_016"), .at = {8, 2}});
    match.place({.card = {.name = "Blocker"}, .at = {12, 5}});
    // Sight covers the cells under test, including the far river cell (7, 10), so its refusal
    // comes from the missing builder alone.
    match.sees(Player::player1, {{7, 2}, {7, 4}, {9, 4}, {7, 10}});
    auto ordinary = makeUnitCard();

    struct Case {
        const char* name;
        std::shared_ptr<const CardModel> card;
        Position cell;
        // nullopt means the cell is accepted.
        std::optional<std::string> expected;
    };
    // The order of the rules shows in cells that break or meet several. (9, 4) lies beside a
    // builder but is land, so the terrain message comes first, and (12, 6) suits the ordinary unit
    // while the zone does not help the water unit.
    const std::vector<Case> cases{
        {"row above the board", ordinary, {-1, 5}, "Invalid position"},
        {"column past the board", ordinary, {12, 15}, "Invalid position"},
        {"taken cell", ordinary, {12, 5}, "Position occupied"},
        {"the other seat's zone", ordinary, {2, 5}, "Can only place units in your deployment zone"},
        {"free zone cell", ordinary, {12, 6}, std::nullopt},
        {"land for a water unit", spirit, {9, 4}, "Must place on a valid water tile"},
        {"zone for a water unit", spirit, {12, 6}, "Must place on a valid water tile"},
        {"bridge next to a builder", spirit, {7, 2}, "Cannot place on a bridge"},
        {"river far from builders", spirit, {7, 10}, "Must place adjacent to a builder unit"},
        {"river next to a builder", spirit, {7, 4}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summons.validateUnitPosition(c.cell, *c.card), c.expected) << c.name;

    // The builder cells are the whole offer; an unseen river cell next to a builder is not among them.
    EXPECT_THAT(summons.getValidPlacementPositions(*spirit), ElementsAre(Position{7, 4}));
    // The same cell was accepted a moment ago. With sight removed it no longer counts as a builder
    // cell, and the refusal uses the builder message.
    match->visiblePositions[Player::player1].clear();
    EXPECT_EQ(summons.validateUnitPosition({7, 4}, *spirit), "Must place adjacent to a builder unit");
}

TEST_F(SummonExecutorTest, BuilderCellsAreListedOnceInTheOrderTheyAreFound) {
    // Bridgewrights build wood and stone; a third builder knows only arcane work.
    auto builder = packagedCard("unit_white_016");
    // This builder offers its neighbours in the order up, down, left, right: (8, 3), (10, 3), (9,
    // 2), (9, 4). The second builder then adds just (8, 5).
    match.place({.cardRef = builder, .at = {9, 3}});
    match.place({.cardRef = builder, .at = {9, 5}});
    // Its neighbours (3, 10) and (5, 10) are made visible below, so what keeps them out of the
    // list is the material: arcane does not match the hut's wood.
    match.place({.card = {.name = "Mage",
                          .effects = {makeEffect("passive", "builder", Json{{"materials", Json::array({"arcane"})}})}},
                 .at = {4, 10}});
    match.place({.card = {.name = "Rock"}, .at = {10, 5}});
    match.sees(Player::player1, {{8, 3}, {10, 3}, {9, 2}, {9, 4}, {8, 5}, {10, 5}, {3, 10}, {5, 10}});
    auto hut = makeUnitCard({.name = "Hut"}, [](CardModel& card) {
        // Material and placement terrain together turn the hut into a builder-placed unit; without
        // the terrain it would follow the zone rule.
        card.material = "wood";
        card.stats->placementTerrain = std::vector<std::string>{"grass"};
    });

    // (9, 6) is unseen, (10, 5) taken, (9, 4) shared by both builders.
    EXPECT_THAT(summons.getValidPlacementPositions(*hut),
                ElementsAre(Position{8, 3}, Position{10, 3}, Position{9, 2}, Position{9, 4}, Position{8, 5}));
}

TEST_F(SummonExecutorTest, APlacedUnitEntersWithItsPassivesAndTheCastlesSummonHp) {
    // Directly below the cell used for the summon, so the grant applies.
    sanctumAt({13, 7});
    auto knight = makeUnitCard(
        {.id = "unit_knight", .name = "Knight", .hp = 10, .effects = {makeEffect("passive", "first_strike")}});
    // auto makes a copy, so the later comparison is with the hand as it was before the placement.
    const auto handBefore = alice().hand;

    EXPECT_EQ(summons.placeUnitAfterCast(knight, {12, 7}), std::nullopt);

    const UnitRef& unit = match->getUnitAt({12, 7});
    ASSERT_TRUE(unit);
    // 10 printed HP plus 2 from the castle. Current and maximum HP rise together, so the unit
    // enters undamaged.
    EXPECT_EQ(unit->currentHp, 12);
    EXPECT_EQ(unit->maxHp(), 12);
    EXPECT_EQ(unit->category, UnitCategory::unit);
    EXPECT_TRUE(unit->hasStatus("first_strike"));
    // The grant is logged before the placement, since the bonus is applied while the unit is
    // entering.
    EXPECT_THAT(newLog(), ElementsAre("Sanctum of Renewal grants +2 HP to summoned unit",
                                      "Alice placed Knight at Position(12, 7)"));
    EXPECT_THAT(diagnostics, Contains("[Summon] Knight gained +2 HP from Sanctum of Renewal"));
    EXPECT_THAT(sink->entries, ElementsAre("summon Knight at Position(12, 7)"));
    EXPECT_THAT(summoned, ElementsAre(unit->instanceId));
    EXPECT_THAT(summonEffects, ElementsAre("Knight at Position(12, 7)"));
    EXPECT_EQ(auraRefreshes, 1);
    // Placement takes neither Flow nor a card from the hand: both are untouched here, so payment
    // has to be handled by the caller.
    EXPECT_EQ(alice().flow, 10);
    EXPECT_EQ(alice().hand, handBefore);

    // A refusal changes nothing.
    EXPECT_EQ(summons.placeUnitAfterCast(knight, {12, 7}), "Position occupied");
    EXPECT_EQ(summons.placeUnitAfterCast(knight, {3, 7}), "Can only place units in your deployment zone");
    EXPECT_TRUE(newLog().empty());
    // The count is still the one from the successful placement, so neither refusal refreshed the
    // auras.
    EXPECT_EQ(auraRefreshes, 1);
}

TEST_F(SummonExecutorTest, ASummonNamesItsCellOnlyWhenTheViewingSeatSeesIt) {
    struct Case {
        std::optional<Player> viewer;
        Position cell;
        std::string line;
        std::string entry;
    };
    // The first two rows differ in sight alone: player2 sees (12, 8) but not (12, 6), so the cell
    // is left out of the first line. The summoning seat's own view and a sink with no viewer both
    // get the full text.
    const std::vector<Case> cases{
        {Player::player2, {12, 6}, "Alice placed Scout", "summon Scout"},
        {Player::player2, {12, 8}, "Alice placed Scout at Position(12, 8)", "summon Scout at Position(12, 8)"},
        {Player::player1, {13, 6}, "Alice placed Scout at Position(13, 6)", "summon Scout at Position(13, 6)"},
        {std::nullopt, {13, 8}, "Alice placed Scout at Position(13, 8)", "summon Scout at Position(13, 8)"},
    };
    for (const Case& c : cases) {
        // The viewer belongs to the sink, yet it decides the wording of the match log line as well
        // as that of the sink's entry.
        sink->viewer = c.viewer;
        sink->entries.clear();
        match.sees(Player::player2, {Position(12, 8)});  // each summon recomputes the sight of both seats
        EXPECT_EQ(summons.placeUnitAfterCast(makeUnitCard({.name = "Scout"}), c.cell), std::nullopt);
        EXPECT_EQ(newLog(), std::vector<std::string>{c.line});
        EXPECT_EQ(sink->entries, std::vector<std::string>{c.entry});
    }
}

TEST_F(SummonExecutorTest, AFootprintOutOfTheZoneIsRefusedBeforeAnythingIsSpent) {
    // The anchor (14, 9) is free and in the zone; its 2 x 2 footprint runs off the board.
    auto giant = makeUnitCard({.name = "Giant", .width = 2, .height = 2});
    // Draws an id to learn where the counter stands.
    const std::string before = match->generateInstanceId("probe");

    EXPECT_EQ(summons.placeUnitAfterCast(giant, {14, 9}), "Can only place units in your deployment zone");

    EXPECT_EQ(match->getUnitAt({14, 9}), nullptr);
    EXPECT_TRUE(newLog().empty());
    EXPECT_TRUE(summoned.empty());
    EXPECT_EQ(auraRefreshes, 0);
    // "probe_" has six characters, so substr(6) is the number. If the first probe was probe_4,
    // this one must be probe_5; a refused summon that had already drawn an id would make it
    // probe_6.
    EXPECT_EQ(match->generateInstanceId("probe"), "probe_" + std::to_string(std::stoi(before.substr(6)) + 1));
}

TEST_F(SummonExecutorTest, WithoutAnActionLogThePlacementStillSucceedsAndSaysSo) {
    // Removes the event sink after the executor was built, so the executor has to look it up at
    // the time of the summon.
    match.context().events = nullptr;

    EXPECT_EQ(summons.placeUnitAfterCast(makeUnitCard({.name = "Scout"}), {12, 9}), std::nullopt);

    EXPECT_TRUE(match->getUnitAt({12, 9}));
    ASSERT_FALSE(diagnostics.empty());
    // rfind with start 0 can match at the very beginning alone, which makes this a prefix test.
    // The text after the prefix holds a hash that is not fixed, so it is not compared.
    EXPECT_EQ(diagnostics.back().rfind("[SummonExecutor] WARNING: structuredLog is NULL when summoning Scout! "
                                       "(gameState hash: ",
                                       0),
              0u);
}

}  // namespace
}  // namespace quorvane

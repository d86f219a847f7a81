/*
 * Tests a board tile together with the two things it can carry, an optional upgrade and a list of
 * traps. Terrain answers come from combining the tile type with the upgrade, so the tests put both
 * in one table. Traps are kept at one per owner, and removing a trap hands it back to the caller
 * and frees the place for that owner. The upgrade and trap types are also tested alone, for
 * durability, display names and JSON.
 */
#include "model/tile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Sets only what the tile's trap rules look at here, id and owner; the other fields keep their
// defaults.
TileTrap trapOf(Player owner, std::string id) {
    TileTrap trap;
    trap.id = std::move(id);
    trap.owner = owner;
    return trap;
}

TEST(Tile, TerrainAndUpgradeQueries) {
    // One row gives terrain, upgrade and the expected answers. The last flag is used twice, for
    // vision and for concealment.
    struct Case {
        TileType type;
        std::optional<TileUpgrade> upgrade;
        bool water, waterForMovement, waterlogs, enterable, blocksVision;
    };
    const auto bridge = TileUpgrade::woodBridge();
    const auto bush = TileUpgrade::bush();
    // A bridge over a river leaves isWater() true but turns off both water movement and
    // waterlogging, so code must ask the question it means. A bush changes only sight: on a river
    // the water answers stay true. Of the bare terrains listed, just the blocked one cannot be
    // entered.
    const Case cases[] = {
        {TileType::grass, {}, false, false, false, true, false},
        {TileType::stoneFloor, {}, false, false, false, true, false},
        {TileType::blocked, {}, false, false, false, false, false},
        {TileType::hazard, {}, false, false, false, true, false},
        {TileType::water, {}, true, true, true, true, false},
        {TileType::river, {}, true, true, true, true, false},
        {TileType::bridge, {}, false, false, false, true, false},
        {TileType::coast, {}, true, true, true, true, false},
        {TileType::ocean, {}, true, true, true, true, false},
        {TileType::riverOcean, {}, true, true, true, true, false},
        {TileType::bush, {}, false, false, false, true, true},
        {TileType::river, bridge, true, false, false, true, false},
        {TileType::ocean, bridge, true, false, false, true, false},
        {TileType::grass, bush, false, false, false, true, true},
        {TileType::river, bush, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        Tile tile({3, 3}, c.type);
        tile.upgrade = c.upgrade;
        // Names the row in a failure message, adding the upgrade's type when there is one.
        SCOPED_TRACE(displayForm(c.type) + (c.upgrade ? " + " + c.upgrade->type : ""));
        EXPECT_EQ(tile.isWater(), c.water);
        EXPECT_EQ(tile.isWaterForMovement(), c.waterForMovement);
        EXPECT_EQ(tile.causesWaterlogged(), c.waterlogs);
        EXPECT_EQ(tile.canBeEntered(), c.enterable);
        EXPECT_EQ(tile.blocksVision(), c.blocksVision);
        // Whatever blocks vision also conceals, whether the bush is terrain or an upgrade.
        EXPECT_EQ(tile.providesConcealment(), c.blocksVision);
    }
}

TEST(Tile, AtMostOneTrapPerOwner) {
    Tile tile({4, 4}, TileType::grass);
    EXPECT_FALSE(tile.hasTrap());
    EXPECT_EQ(tile.getTrapForPlayer(Player::player1), nullptr);

    EXPECT_TRUE(tile.addTrap(trapOf(Player::player1, "trap_1")));
    // A second trap of the same owner is refused and the first is kept, as the id check below
    // confirms; it is not replaced.
    EXPECT_FALSE(tile.addTrap(trapOf(Player::player1, "trap_2")));
    ASSERT_EQ(tile.traps.size(), 1u);
    EXPECT_EQ(tile.getTrapForPlayer(Player::player1)->id, "trap_1");
    // The argument is the player who is asking, so a trap of player1 is an enemy trap for player2
    // and not for its owner.
    EXPECT_TRUE(tile.hasEnemyTrap(Player::player2));
    EXPECT_FALSE(tile.hasEnemyTrap(Player::player1));

    EXPECT_TRUE(tile.addTrap(trapOf(Player::player2, "trap_3")));
    EXPECT_EQ(tile.traps.size(), 2u);
    EXPECT_TRUE(tile.hasEnemyTrap(Player::player1));
}

TEST(Tile, RemovingTrapsByOwnerAndById) {
    Tile tile({4, 4}, TileType::grass);
    tile.addTrap(trapOf(Player::player1, "trap_1"));
    tile.addTrap(trapOf(Player::player2, "trap_2"));

    // An unknown id yields an empty optional and leaves both traps in place.
    EXPECT_FALSE(tile.removeTrapById("trap_9").has_value());
    // The removed trap is returned by value, so its owner can still be read after it has left the
    // tile.
    auto sprung = tile.removeTrapById("trap_2");
    ASSERT_TRUE(sprung.has_value());
    EXPECT_EQ(sprung->owner, Player::player2);
    // Both ways of removing work on the same list, so taking the trap by id leaves nothing to find
    // by owner.
    EXPECT_FALSE(tile.removeTrap(Player::player2).has_value());

    auto disarmed = tile.removeTrap(Player::player1);
    ASSERT_TRUE(disarmed.has_value());
    EXPECT_EQ(disarmed->id, "trap_1");
    EXPECT_FALSE(tile.hasTrap());
    // The seat may set a new trap once its old one is gone.
    EXPECT_TRUE(tile.addTrap(trapOf(Player::player1, "trap_4")));
}

TEST(TileUpgrade, FactoriesAndDisplayNames) {
    // The braces give type, owner, current and full durability; a new upgrade starts with the last
    // two equal.
    EXPECT_EQ(TileUpgrade::woodBridge(), (TileUpgrade{"wood_bridge", std::nullopt, 8, 8}));
    EXPECT_EQ(TileUpgrade::bush(Player::player2), (TileUpgrade{"bush", Player::player2, 5, 5}));

    // The wood bridge gets a capitalised name of its own. An unknown type just has its underscores
    // turned into spaces, each of them and not only the first, with the case unchanged.
    const std::pair<const char*, const char*> names[] = {
        {"wood_bridge", "Wood Bridge"},
        {"bush", "Bush"},
        {"big_rock", "big rock"},
        {"a_b_c", "a b c"},
        {"stone", "stone"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ((TileUpgrade{type, std::nullopt, 1, 1}).displayName(), name);
}

TEST(TileUpgrade, DamageIsClampedAndReportsDestruction) {
    struct Case {
        TileUpgrade upgrade;
        int amount;
        int hpAfter;
        bool destroyed;
    };
    // Durability stays between 0 and its full value: 5 - 4 leaves 1, 8 - 20 stops at 0, and 2 + 10
    // stops at 5. The two integer limits matter because 8 minus the smallest int does not fit in
    // an int, so a plain subtraction would overflow before any clamping.
    const Case cases[] = {
        {TileUpgrade::bush(), 3, 2, false},
        {TileUpgrade::bush(), 5, 0, true},
        {TileUpgrade::bush(), 4, 1, false},
        {TileUpgrade::woodBridge(), 20, 0, true},
        {TileUpgrade{"bush", std::nullopt, 2, 5}, -10, 5, false},  // repairs stop at full durability
        {TileUpgrade::woodBridge(), 0, 8, false},
        {TileUpgrade::woodBridge(), std::numeric_limits<int>::min(), 8, false},
        {TileUpgrade::woodBridge(), std::numeric_limits<int>::max(), 0, true},
    };
    // Taken by value because takeDamage() changes the upgrade while the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.upgrade.type + " takes " + std::to_string(c.amount));
        EXPECT_EQ(c.upgrade.takeDamage(c.amount), c.destroyed);
        EXPECT_EQ(c.upgrade.hp, c.hpAfter);
    }
}

TEST(TileTrap, JsonWriterKeysInOrder) {
    TileTrap trap;
    trap.id = "trap_12";
    trap.cardId = "trap_spike_pit";
    trap.cardName = "Spike Pit";
    trap.owner = Player::player2;
    trap.trapType = TrapType::magical;
    trap.triggerTypes = {TrapTriggerType::onMove, TrapTriggerType::onPhaseEnd};
    trap.targetMode = TrapTargetMode::any;
    trap.allowedTileTypes = std::vector{TileType::stoneFloor, TileType::riverOcean};
    trap.isRevealed = true;
    trap.placedTurn = 3;
    trap.persistsAfterTrigger = true;
    trap.effects = {Json{{"effect", "damage"}, {"value", 2}}};
    trap.cost = 2;

    // The owner is written as a number here, 2 for player2, and the enumerations as their bare
    // names. The key order counts too, since both sides are compared as dumped text.
    const Json expected = Json::parse(R"({
        "id": "trap_12", "cardId": "trap_spike_pit", "cardName": "Spike Pit", "owner": 2,
        "trapType": "magical", "triggerTypes": ["onMove", "onPhaseEnd"], "targetMode": "any",
        "allowedTileTypes": ["stoneFloor", "riverOcean"], "isRevealed": true, "placedTurn": 3,
        "persistsAfterTrigger": true, "effects": [{"effect": "damage", "value": 2}], "cost": 2})");
    EXPECT_EQ(trap.toJson().dump(), expected.dump());

    TileTrap plain;
    plain.owner = Player::player1;
    const Json written = plain.toJson();
    // An absent tile list drops its key, while empty trigger and effect lists are still written as
    // empty arrays.
    EXPECT_FALSE(written.contains("allowedTileTypes"));
    EXPECT_EQ(written["owner"], 1);
    EXPECT_EQ(written["trapType"], "mechanical");
    EXPECT_EQ(written["targetMode"], "opponent");
    EXPECT_EQ(written["triggerTypes"], Json::array());
    EXPECT_EQ(written["effects"], Json::array());
}

TEST(TileTrap, EnumerationDisplayForms) {
    EXPECT_EQ(displayForm(TrapType::mechanical), "TrapType.mechanical");
    EXPECT_EQ(displayForm(TrapTriggerType::onSpellCast), "TrapTriggerType.onSpellCast");
    EXPECT_EQ(displayForm(TrapTargetMode::own), "TrapTargetMode.own");
    // These positions follow the declaration order, so inserting or reordering enumerators breaks
    // the checks.
    EXPECT_EQ(enumIndex(TrapTargetMode::opponent), 0u);
    EXPECT_EQ(enumIndex(TrapTargetMode::any), 2u);
    EXPECT_EQ(enumIndex(TrapTriggerType::onPhaseEnd), 6u);
}

}  // namespace
}  // namespace quorvane

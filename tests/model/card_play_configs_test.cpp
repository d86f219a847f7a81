/*
 * Checks the settings objects for items, traps and lumenar sockets. Each is first read from an
 * empty object to expose its defaults, then read with a few keys set and written out, where the
 * exact text fixes key order and nulls. Items and traps are also read back and compared for
 * equality.
 */
#include "model/card_play_configs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

TEST(CardPlayConfigs, EmptyObjectsTakeTheDocumentedDefaults) {
    // No key is required in these three objects, so an empty one must read without an error.
    ItemConfig item = ItemConfig::fromJson(Json::object());
    EXPECT_EQ(item.equipCost, 0);
    EXPECT_FALSE(item.activateCost.has_value());  // no activated ability
    EXPECT_FALSE(item.uses.has_value());          // unlimited
    EXPECT_FALSE(item.possessed);
    EXPECT_TRUE(item.destructible);

    TrapConfig trap = TrapConfig::fromJson(Json::object());
    // Without a list the trap still gets one trigger; on_move is a default, not an addition to
    // given triggers.
    EXPECT_EQ(trap.triggers, std::vector<std::string>{"on_move"});
    EXPECT_EQ(trap.targetMode, "opponent");
    EXPECT_EQ(trap.trapType, "mechanical");
    EXPECT_FALSE(trap.allowedTiles.has_value());
    EXPECT_FALSE(trap.persistsAfterTrigger);

    LumenarSocketConfig socket = LumenarSocketConfig::fromJson(Json::object());
    EXPECT_TRUE(socket.oneShot);
    EXPECT_FALSE(socket.triggersPerTurn.has_value());
    EXPECT_EQ(socket.speed, 2);
}

TEST(CardPlayConfigs, WritersEmitEveryKeyInOrderAndReadBack) {
    ItemConfig item = ItemConfig::fromJson(Json::parse(
        R"({"uses": 2.7, "slot_type": "any", "unit_restrictions": ["hero_king"], "sacrificeable": false})"));
    // Uses is an integer, so 2.7 is cut to 2 on reading.
    EXPECT_EQ(item.uses, 2);
    EXPECT_EQ(item.toJson().dump(),
              R"({"cooldown_turns":null,"consumable":false,"uses":2,"equip_cost":0,"activate_cost":null,)"
              R"("slot_type":"any","unit_restrictions":["hero_king"],"possessed":false,"possessed_hp":null,)"
              R"("destructible":true,"sacrificeable":false})");
    EXPECT_EQ(ItemConfig::fromJson(item.toJson()), item);

    TrapConfig trap = TrapConfig::fromJson(Json::parse(R"({"triggers": ["onSummon"], "allowed_tiles": ["grass"]})"));
    // The given trigger replaces on_move, and unset keys appear with their defaults.
    EXPECT_EQ(trap.toJson().dump(), R"({"trap_type":"mechanical","triggers":["onSummon"],"target_mode":"opponent",)"
                                    R"("allowed_tiles":["grass"],"persists_after_trigger":false})");
    EXPECT_EQ(TrapConfig::fromJson(trap.toJson()), trap);

    LumenarSocketConfig socket =
        LumenarSocketConfig::fromJson(Json::parse(R"({"one_shot": false, "triggers_per_turn": 1})"));
    // Null stands for an unset optional here, while speed shows its default of 2.
    EXPECT_EQ(socket.toJson().dump(), R"({"one_shot":false,"speed":2,"triggers_per_turn":1,"ignition_cost":null})");
}

}  // namespace
}  // namespace quorvane

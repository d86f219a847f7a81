/*
 * Reads and writes the three small configuration records a card may carry for items, traps and
 * sockets. Each reader first insists on an object, then fills a fresh record, using a fixed
 * default for some keys and leaving others as empty optionals. The writers put out every key, so
 * defaults filled in while reading appear explicitly in the output. The defaults repeat the member
 * initialisers in the header, and the two must be changed together.
 */
#include "model/card_play_configs.h"

#include <nlohmann/json.hpp>

namespace quorvane {
using json::orNull;

ItemConfig ItemConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    ItemConfig item;
    item.cooldownTurns = json::optionalTruncatedInt32(object, "cooldown_turns");
    item.consumable = json::readBool(object, "consumable", false);
    item.uses = json::optionalTruncatedInt32(object, "uses");
    // An absent cost becomes 0 here, while an absent activation cost stays empty, because no
    // activated ability differs from one that costs 0.
    item.equipCost = json::readTruncatedInt32(object, "equip_cost", 0);
    item.activateCost = json::optionalTruncatedInt32(object, "activate_cost");
    item.slotType = json::optionalString(object, "slot_type");
    item.unitRestrictions = json::optionalStringList(object, "unit_restrictions");
    // With false as the default, an item card whose configuration omits this key counts as
    // equipment in CardModel::isEquipment.
    item.possessed = json::readBool(object, "possessed", false);
    item.possessedHp = json::optionalTruncatedInt32(object, "possessed_hp");
    item.destructible = json::readBool(object, "destructible", true);
    // Kept as an optional, unlike `destructible` above, so an unstated value can still be told
    // from false and is written back as null.
    item.sacrificeable = json::optionalBool(object, "sacrificeable");
    return item;
}

Json ItemConfig::toJson() const {
    Json object = Json::object();
    object["cooldown_turns"] = orNull(cooldownTurns);
    object["consumable"] = consumable;
    object["uses"] = orNull(uses);
    object["equip_cost"] = equipCost;
    object["activate_cost"] = orNull(activateCost);
    object["slot_type"] = orNull(slotType);
    object["unit_restrictions"] = orNull(unitRestrictions);
    object["possessed"] = possessed;
    object["possessed_hp"] = orNull(possessedHp);
    object["destructible"] = destructible;
    object["sacrificeable"] = orNull(sacrificeable);
    return object;
}

TrapConfig TrapConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    // An object with no keys yields a mechanical trap triggered by "on_move" against "opponent",
    // on every tile, which does not persist.
    TrapConfig trap;
    trap.trapType = json::readString(object, "trap_type", "mechanical");
    trap.triggers = json::readStringList(object, "triggers", {"on_move"});
    trap.targetMode = json::readString(object, "target_mode", "opponent");
    trap.allowedTiles = json::optionalStringList(object, "allowed_tiles");
    trap.persistsAfterTrigger = json::readBool(object, "persists_after_trigger", false);
    return trap;
}

Json TrapConfig::toJson() const {
    Json object = Json::object();
    object["trap_type"] = trapType;
    object["triggers"] = triggers;
    object["target_mode"] = targetMode;
    object["allowed_tiles"] = orNull(allowedTiles);
    object["persists_after_trigger"] = persistsAfterTrigger;
    return object;
}

LumenarSocketConfig LumenarSocketConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    LumenarSocketConfig socket;
    // One-shot is the default, so a continuous socket card has to say false explicitly.
    socket.oneShot = json::readBool(object, "one_shot", true);
    socket.speed = json::readTruncatedInt32(object, "speed", 2);
    socket.triggersPerTurn = json::optionalTruncatedInt32(object, "triggers_per_turn");
    socket.ignitionCost = json::optionalTruncatedInt32(object, "ignition_cost");
    return socket;
}

Json LumenarSocketConfig::toJson() const {
    Json object = Json::object();
    object["one_shot"] = oneShot;
    object["speed"] = speed;
    object["triggers_per_turn"] = orNull(triggersPerTurn);
    object["ignition_cost"] = orNull(ignitionCost);
    return object;
}

}  // namespace quorvane

/*
 * Reads, writes and queries the board and combat numbers of a card. Values that exist once per
 * manifest kind sit in arrays whose slot i belongs to kManifestKinds[i], and the helpers here
 * build the JSON keys and the result maps from that shared index. The queries reduce those arrays
 * to maps of positive values, or work out an attack, an effect name or champion progress from
 * several fields. Reading checks the footprint against the board size, so a card that cannot fit
 * is refused at load time.
 */
#include "model/card_stats.h"

#include <nlohmann/json.hpp>

#include "model/board_layout.h"

namespace quorvane {
namespace {

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // Only the letters A to Z change, independent of locale; all other bytes, including those of
    // multi-byte characters, pass through untouched.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string kindKey(std::string_view kind, std::string_view suffix) {
    // Appends in steps because std::string and std::string_view have no common operator+ before
    // C++26. A kind "x" with the suffix "Atk" gives "xAtk".
    std::string key(kind);
    key += suffix;
    return key;
}

void readPerKind(const Json& object, std::string_view suffix, CardStats::PerKind& values) {
    // The suffix selects the family of keys and the index selects the kind. Reordering
    // kManifestKinds moves the slots but leaves the JSON keys intact, since reader and writer both
    // go through it.
    for (std::size_t i = 0; i < kManifestKinds.size(); ++i)
        values[i] = json::optionalTruncatedInt32(object, kindKey(kManifestKinds[i], suffix));
}

void writePerKind(Json& object, std::string_view suffix, const CardStats::PerKind& values) {
    for (std::size_t i = 0; i < kManifestKinds.size(); ++i)
        object[kindKey(kManifestKinds[i], suffix)] = json::orNull(values[i]);
}

tsl::ordered_map<std::string, int> positivePerKind(const CardStats::PerKind& values) {
    tsl::ordered_map<std::string, int> result;
    for (std::size_t i = 0; i < kManifestKinds.size(); ++i)
        if (values[i] && *values[i] > 0)
            result.emplace(std::string(kManifestKinds[i]), *values[i]);
    return result;
}

tsl::ordered_map<std::string, ManifestAttackConfig> readAttackConfigs(const Json& value) {
    json::requireObject(value, "");
    tsl::ordered_map<std::string, ManifestAttackConfig> configs;
    // Kinds are taken as written, without a check against kManifestKinds. The kind is passed on as
    // the name of the nested record, so an error points to the entry at fault, and one bad entry
    // fails the whole map.
    for (const auto& [kind, config] : value.items())
        configs.insert_or_assign(kind, json::readRecord<ManifestAttackConfig>(config, kind));
    return configs;
}

// A unit covers 1 to 15 cells in each direction: anything else cannot stand on the board.
int readFootprintSide(const Json& object, std::string_view key) {
    const int side = json::readTruncatedInt32(object, key, 1);
    // An absent side defaults to 1 and passes. On a board of 15, a side of 0 or 16 throws, and the
    // message gives both the value and the limits.
    if (side < 1 || side > board_layout::kBoardSize)
        throw JsonFormatError(std::string(key), "out of range: " + std::to_string(side) + " is not within 1 to " +
                                                    std::to_string(board_layout::kBoardSize));
    return side;
}

}  // namespace

ManifestAttackConfig ManifestAttackConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    ManifestAttackConfig config;
    config.range = json::readTruncatedInt32(object, "range", 1);
    config.isProjectile = json::readBool(object, "is_projectile", false);
    // The only key an explicit attack must supply; a configuration without it is an error,
    // although getAttackConfig can infer a visual type when there is no configuration at all.
    config.gfxType = json::requireString(object, "gfx_type");
    config.soundType = json::optionalString(object, "sound_type");
    return config;
}

Json ManifestAttackConfig::toJson() const {
    Json object = Json::object();
    object["range"] = range;
    object["is_projectile"] = isProjectile;
    object["gfx_type"] = gfxType;
    object["sound_type"] = json::orNull(soundType);
    return object;
}

CardStats CardStats::fromJson(const Json& object) {
    json::requireObject(object, "");
    CardStats stats;
    stats.atk = json::optionalTruncatedInt32(object, "atk");
    stats.def = json::optionalTruncatedInt32(object, "def");
    // Fills all kinds at once. A kind missing from the JSON leaves its slot empty rather than 0,
    // and toJson writes it as null.
    readPerKind(object, "Atk", stats.kindAtk);
    readPerKind(object, "Def", stats.kindDef);
    stats.healingEffectiveness = json::optionalTruncatedInt32(object, "healingEffectiveness");
    stats.weaponEffectiveness = json::optionalTruncatedInt32(object, "weaponEffectiveness");
    readPerKind(object, "Effectiveness", stats.kindEffectiveness);
    // The one key of this object that has to be present; the rest are optional or have a default.
    stats.hp = json::requireTruncatedInt32(object, "hp");
    stats.speed = json::optionalTruncatedInt32(object, "speed");
    stats.move = json::optionalTruncatedInt32(object, "move");
    stats.visionRange = json::optionalTruncatedInt32(object, "visionRange");
    // Left empty when absent; getAttackConfig then assumes a reach of 1.
    stats.attackRange = json::optionalTruncatedInt32(object, "attackRange");
    stats.level = json::optionalTruncatedInt32(object, "level");
    stats.isStructure = json::readBool(object, "is_structure", false);
    stats.skipBattlePhaseTurn = json::readBool(object, "skipBattlePhaseTurn", false);
    stats.autoNova = json::readBool(object, "autoNova", false);
    stats.canMove = json::readBool(object, "canMove", false);
    stats.movementTerrain = json::optionalStringList(object, "movementTerrain");
    stats.placementTerrain = json::optionalStringList(object, "placementTerrain");
    stats.isCastle = json::readBool(object, "is_castle", false);
    stats.isHeroUnit = json::readBool(object, "isHeroUnit", false);
    stats.heroRank = json::optionalString(object, "heroRank");
    stats.zodiacSign = json::optionalString(object, "zodiacSign");
    stats.suit = json::optionalString(object, "suit");
    // An empty list here makes CardModel::effectiveBasicAttackManifests fall back to the card's
    // own list.
    stats.basicAttackManifests = json::readStringList(object, "basicAttackManifests", {});
    stats.retaliateManifest = json::optionalString(object, "retaliateManifest");
    stats.itemSlots = json::readTruncatedInt32(object, "item_slots", 0);
    stats.itemSlotTypes = json::readStringList(object, "item_slot_types", {});
    stats.usesProjectile = json::readBool(object, "uses_projectile", false);
    stats.meleeAttackType = json::optionalString(object, "melee_attack_type");
    stats.projectileAttackType = json::optionalString(object, "projectile_attack_type");
    // Without the key the map stays disengaged, which differs from an engaged map with no entries:
    // the first is written as null, the second as an empty object.
    if (json::has(object, "manifestAttackConfigs"))
        stats.manifestAttackConfigs = json::readNested(object, "manifestAttackConfigs", readAttackConfigs);
    stats.highVision = json::readTruncatedInt32(object, "highVision", 0);
    // Must stay an optional: structureBlocksVision treats an absent value as true, so reading it
    // as false would let sight pass through structures that say nothing.
    stats.blocksVision = json::optionalBool(object, "blocksVision");
    stats.stealth = json::readBool(object, "stealth", false);
    stats.stealthVisionRange = json::readTruncatedInt32(object, "stealthVisionRange", 0);
    stats.invisibilityVisionRange = json::readTruncatedInt32(object, "invisibilityVisionRange", 0);
    stats.nightVision = json::readBool(object, "nightVision", false);
    // Both sides go through the range check, so a record read from JSON has sides of at least 1.
    // One built directly in code is not checked.
    stats.width = readFootprintSide(object, "width");
    stats.height = readFootprintSide(object, "height");
    stats.canRotate = json::readBool(object, "canRotate", false);
    stats.goldOnKill = json::readTruncatedInt32(object, "gold_on_kill", 0);
    return stats;
}

Json CardStats::toJson() const {
    using json::orNull;
    Json object = Json::object();
    object["atk"] = orNull(atk);
    object["def"] = orNull(def);
    // Expands to one key per kind, empty slots included, so the set of keys does not depend on the
    // card.
    writePerKind(object, "Atk", kindAtk);
    writePerKind(object, "Def", kindDef);
    object["healingEffectiveness"] = orNull(healingEffectiveness);
    object["weaponEffectiveness"] = orNull(weaponEffectiveness);
    writePerKind(object, "Effectiveness", kindEffectiveness);
    object["hp"] = hp;
    object["speed"] = orNull(speed);
    object["move"] = orNull(move);
    object["visionRange"] = orNull(visionRange);
    object["attackRange"] = orNull(attackRange);
    object["level"] = orNull(level);
    object["is_structure"] = isStructure;
    object["skipBattlePhaseTurn"] = skipBattlePhaseTurn;
    object["autoNova"] = autoNova;
    object["canMove"] = canMove;
    object["movementTerrain"] = orNull(movementTerrain);
    object["placementTerrain"] = orNull(placementTerrain);
    object["is_castle"] = isCastle;
    object["isHeroUnit"] = isHeroUnit;
    object["heroRank"] = orNull(heroRank);
    object["zodiacSign"] = orNull(zodiacSign);
    object["suit"] = orNull(suit);
    object["basicAttackManifests"] = basicAttackManifests;
    object["retaliateManifest"] = orNull(retaliateManifest);
    object["item_slots"] = itemSlots;
    object["item_slot_types"] = itemSlotTypes;
    object["uses_projectile"] = usesProjectile;
    object["melee_attack_type"] = orNull(meleeAttackType);
    object["projectile_attack_type"] = orNull(projectileAttackType);
    if (manifestAttackConfigs) {
        Json configs = Json::object();
        for (const auto& [kind, config] : *manifestAttackConfigs)
            configs[kind] = config.toJson();
        // Moved because `configs` is not used again, which avoids copying the nested tree.
        object["manifestAttackConfigs"] = std::move(configs);
    } else {
        object["manifestAttackConfigs"] = nullptr;
    }
    object["highVision"] = highVision;
    object["blocksVision"] = orNull(blocksVision);
    object["stealth"] = stealth;
    object["stealthVisionRange"] = stealthVisionRange;
    object["invisibilityVisionRange"] = invisibilityVisionRange;
    object["nightVision"] = nightVision;
    object["width"] = width;
    object["height"] = height;
    object["canRotate"] = canRotate;
    object["gold_on_kill"] = goldOnKill;
    return object;
}

tsl::ordered_map<std::string, int> CardStats::manifestAtk() const {
    return positivePerKind(kindAtk);
}

tsl::ordered_map<std::string, int> CardStats::manifestDef() const {
    return positivePerKind(kindDef);
}

tsl::ordered_map<std::string, double> CardStats::effectiveness() const {
    tsl::ordered_map<std::string, double> result;
    // Applies the same above-zero rule as positivePerKind, but stores doubles. The number is only
    // converted, not scaled: 50 becomes 50.0.
    auto add = [&result](std::string_view kind, const std::optional<int>& value) {
        if (value && *value > 0)
            result.emplace(std::string(kind), static_cast<double>(*value));
    };
    // These two go in before the loop because the map keeps insertion order.
    add("healing", healingEffectiveness);
    add("weapon", weaponEffectiveness);
    for (std::size_t i = 0; i < kManifestKinds.size(); ++i)
        add(kManifestKinds[i], kindEffectiveness[i]);
    return result;
}

std::optional<ManifestAttackConfig> CardStats::getAttackConfig(std::string_view kind) const {
    // An explicit configuration wins, even for a kind missing from the basic-attack list. The
    // result is a copy, so changing it does not affect the card.
    if (manifestAttackConfigs) {
        auto it = manifestAttackConfigs->find(std::string(kind));
        if (it != manifestAttackConfigs->end())
            return it->second;
    }
    // Only the list in these stats is searched, not the card-level one, and the comparison is
    // case-sensitive. Once a match is found the flag stays true.
    bool basicKind = false;
    for (const auto& listed : basicAttackManifests)
        basicKind = basicKind || listed == kind;
    if (!basicKind)
        return std::nullopt;

    // A basic-attack kind without an explicit configuration: reach from the attack range, flying when the
    // unit shoots or reaches beyond its neighbours.
    ManifestAttackConfig inferred;
    inferred.range = attackRange.value_or(1);
    // Uses the range set on the line before, so the order matters. With an attack range of 3 and
    // usesProjectile false, the attack still flies; with no range given it becomes 1 and stays
    // melee.
    inferred.isProjectile = usesProjectile || inferred.range > 1;
    const auto& attackType = inferred.isProjectile ? projectileAttackType : meleeAttackType;
    // The attack type was picked by the inferred flag, not by usesProjectile alone. When that type
    // is absent, the kind's name in lower case stands in, so "Fire" gives "fire". The sound type
    // stays empty.
    inferred.gfxType = attackType ? *attackType : lowerAscii(kind);
    return inferred;
}

std::string CardStats::effectiveAttackVfxId() const {
    // Only usesProjectile decides here; the attack range plays no part. A non-projectile unit with
    // the melee type "claw" gives "attack_claw".
    if (usesProjectile)
        return "attack_" + projectileAttackType.value_or("generic");
    return "attack_" + meleeAttackType.value_or("slash");
}

std::optional<tsl::ordered_map<std::string, int>> CardStats::getGainsForLevel() const {
    // Empty rather than a map of zeros for non-champions, so callers must test the result before
    // use. The gains are the same at each level and for each rank.
    if (!isHeroUnit)
        return std::nullopt;
    return tsl::ordered_map<std::string, int>{{"atk", 1}, {"def", 1}, {"hp", 2}};
}

int CardStats::expToLevel() const {
    // A champion at level 3 needs 30, and one without a level needs 10. Only an absent level is
    // replaced by 1; an explicit 0 gives 0, the same answer as for a card that is no champion.
    return isHeroUnit ? level.value_or(1) * 10 : 0;
}

}  // namespace quorvane

/*
 * Turns a card's animation settings from JSON into typed records and back. Reading first decides
 * which of two layouts the map uses, then hands the whole map to one of two readers, so keys of
 * the layout not chosen are not consulted. The nested reader lets each record parse its own
 * object, while the flat reader builds records from pairs of texts and leaves the rest at the
 * defaults of the record types. Writing knows one layout and skips whatever is absent. Lookup by
 * damage kind falls back to the general attack.
 */
#include "model/card_animation_config.h"

#include <array>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Any of these keys, whatever its value (null included), marks the nested form.
constexpr std::array<std::string_view, 6> kNestedFormKeys{"casting", "summon", "attack", "death", "socket", "passive"};

// The two loops differ in strictness: a key of the first list counts by being there, while
// "projectile" and "impact" count when their value is an object. So {"attack": null} is nested,
// {"impact": "x"} alone is not, and {"impact": {}} is. One marker settles the form for the whole
// map, even when flat keys stand beside it.
bool isNestedForm(const Json& map) {
    for (std::string_view key : kNestedFormKeys)
        if (map.contains(key))
            return true;
    for (std::string_view key : {std::string_view("projectile"), std::string_view("impact")}) {
        auto entry = map.find(key);
        if (entry != map.end() && entry->is_object())
            return true;
    }
    return false;
}

// Reads an object of named records in the order its entries are iterated. A missing key or a value
// that is not an object gives an empty map, and an entry that is not an object is skipped, but an
// object entry that is malformed fails the whole read.
template <typename Record>
tsl::ordered_map<std::string, Record> readRecordMap(const Json& map, std::string_view key) {
    tsl::ordered_map<std::string, Record> records;
    auto entry = map.find(key);
    if (entry == map.end() || !entry->is_object())
        return records;
    for (const auto& [name, value] : entry->items()) {
        if (!value.is_object())
            continue;
        try {
            records.insert_or_assign(name, json::readRecord<Record>(value, name));
        } catch (const JsonFormatError& error) {
            // The record was read knowing just its own name, so the enclosing key is added here to
            // let the error tell which map it came from.
            throw error.within(key);
        }
    }
    return records;
}

// The caller checks for emptiness first; called with no records this gives an empty object, not
// null.
template <typename Record>
Json writeRecordMap(const tsl::ordered_map<std::string, Record>& records) {
    Json map = Json::object();
    for (const auto& [name, record] : records)
        map[name] = record.toJson();
    return map;
}

CardAnimationConfig readNested(const Json& map) {
    using json::recordIfObject;
    CardAnimationConfig config;
    config.casting = recordIfObject<CastingAnimation>(map, "casting");
    config.projectile = recordIfObject<ProjectileAnimation>(map, "projectile");
    config.impact = recordIfObject<ImpactAnimation>(map, "impact");
    config.summon = recordIfObject<SummonAnimation>(map, "summon");
    config.attack = recordIfObject<AttackAnimation>(map, "attack");
    config.death = recordIfObject<DeathAnimation>(map, "death");
    config.levelUp = recordIfObject<LevelUpAnimation>(map, "level_up");
    config.manifestAttacks = readRecordMap<AttackAnimation>(map, "manifest_attacks");
    config.socket = recordIfObject<SocketAnimation>(map, "socket");
    config.passive = recordIfObject<PassiveAnimation>(map, "passive");
    config.tether = recordIfObject<TetherAnimation>(map, "tether");
    config.statusVfx = json::optionalString(map, "status_vfx");
    config.statusSfx = json::optionalString(map, "status_sfx");
    config.abilities = readRecordMap<AbilityAnimation>(map, "ability");
    return config;
}

// A flat-form record: present when its effect text is; the sound text beside it is optional and every
// other field keeps the record's default.
template <typename Record>
std::optional<Record> readFlat(const Json& map, std::string_view effectKey, std::string_view soundKey) {
    // The effect text decides alone: {"attack_vfx": "slash"} gives an attack with vfxId "slash"
    // and the default 250 ms, while {"attack_sfx": "hit"} by itself gives no attack.
    std::optional<std::string> effect = json::optionalString(map, effectKey);
    if (!effect)
        return std::nullopt;
    Record record;
    record.vfxId = std::move(*effect);
    record.sfxId = json::optionalString(map, soundKey);
    return record;
}

// The flat form has no texts for level-up, socket, passive, tether, per-kind attacks or abilities,
// so these stay absent or empty. The two status texts have the same keys in both forms.
CardAnimationConfig readFlatForm(const Json& map) {
    CardAnimationConfig config;
    config.casting = readFlat<CastingAnimation>(map, "cast_vfx", "cast_sfx");
    config.projectile = readFlat<ProjectileAnimation>(map, "projectile_vfx", "projectile_sfx");
    config.impact = readFlat<ImpactAnimation>(map, "impact_vfx", "impact_sfx");
    config.summon = readFlat<SummonAnimation>(map, "summon_vfx", "summon_sfx");
    config.attack = readFlat<AttackAnimation>(map, "attack_vfx", "attack_sfx");
    config.death = readFlat<DeathAnimation>(map, "death_vfx", "death_sfx");
    config.statusVfx = json::optionalString(map, "status_vfx");
    config.statusSfx = json::optionalString(map, "status_sfx");
    return config;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid;
// fromJson returns a copy of it.
const CardAnimationConfig& CardAnimationConfig::empty() {
    static const CardAnimationConfig settings;
    return settings;
}

CardAnimationConfig CardAnimationConfig::fromJson(const Json& map) {
    // The object test matters because empty() is also true for an empty array, which has to reach
    // requireObject instead of passing as empty settings.
    if (map.is_null() || (map.is_object() && map.empty()))
        return empty();
    json::requireObject(map, "");
    return isNestedForm(map) ? readNested(map) : readFlatForm(map);
}

Json CardAnimationConfig::toJson() const {
    Json map = Json::object();
    if (casting)
        map["casting"] = casting->toJson();
    if (projectile)
        map["projectile"] = projectile->toJson();
    if (impact)
        map["impact"] = impact->toJson();
    if (summon)
        map["summon"] = summon->toJson();
    if (attack)
        map["attack"] = attack->toJson();
    if (death)
        map["death"] = death->toJson();
    if (levelUp)
        map["level_up"] = levelUp->toJson();
    if (!manifestAttacks.empty())
        map["manifest_attacks"] = writeRecordMap(manifestAttacks);
    if (socket)
        map["socket"] = socket->toJson();
    if (passive)
        map["passive"] = passive->toJson();
    if (tether)
        map["tether"] = tether->toJson();
    if (statusVfx)
        map["status_vfx"] = *statusVfx;
    if (statusSfx)
        map["status_sfx"] = *statusSfx;
    if (!abilities.empty())
        map["ability"] = writeRecordMap(abilities);
    return map;
}

// A kind that is given but not configured falls back just as no kind does. With attacks for "fire"
// alone, "fire" gives that one and "ice" gives the general attack. The result is a copy, so
// changing it leaves the settings as they were.
std::optional<AttackAnimation> CardAnimationConfig::getAttackForManifest(std::optional<std::string_view> kind) const {
    if (kind) {
        // The map is keyed by std::string, so the view is copied into one for the lookup.
        auto entry = manifestAttacks.find(std::string(*kind));
        if (entry != manifestAttacks.end())
            return entry->second;
    }
    return attack;
}

}  // namespace quorvane

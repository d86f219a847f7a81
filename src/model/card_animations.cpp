/*
 * Implements the JSON reading and writing of the animation records. Each reader begins with the
 * shared helper that checks for an object and takes the effect and sound ids, then reads the
 * fields of its own type, giving a default for each optional number or flag. Each writer begins
 * with the matching helper, which creates the object, and adds its own keys to it. Attack and
 * ability records hand their nested projectile and impact to those types' own functions. The flash
 * colour is the one field with a text format of its own and is converted by a pair of local
 * functions.
 */
#include "model/card_animations.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// The fields every record starts with.
template <typename Record>
void readEffectAndSound(const Json& object, Record& record) {
    // Checked before the key lookups so that they run on an object. Because the readers call this
    // helper first, a missing "vfx_id" is reported ahead of faults in their other fields.
    json::requireObject(object, "");
    record.vfxId = json::requireString(object, "vfx_id");
    record.sfxId = json::optionalString(object, "sfx_id");
}

// Works for any record with a vfxId and an optional sfxId. An absent sound is left out instead of
// being written as null.
template <typename Record>
Json writeEffectAndSound(const Record& record) {
    Json object = Json::object();
    object["vfx_id"] = record.vfxId;
    if (record.sfxId)
        object["sfx_id"] = *record.sfxId;
    return object;
}

// Plain comparisons keep the test independent of the locale and well defined for negative char
// values, which the standard isxdigit is not.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "#RRGGBB" (opaque) or "AARRGGBB", the first "#" wherever it stands removed. Other lengths and values
// that are not texts give no colour; six or eight characters that are not hexadecimal fail the read.
std::optional<std::uint32_t> readFlashColour(const Json& object) {
    auto entry = object.find("screen_flash");
    if (entry == object.end() || !entry->is_string())
        return std::nullopt;
    std::string digits = entry->get<std::string>();
    // One "#" is removed, not all: "##FF8800" still has seven characters afterwards and gives no
    // colour.
    if (auto hash = digits.find('#'); hash != std::string::npos)
        digits.erase(hash, 1);
    // Six digits carry no alpha, so full opacity is put in front: "#FF8800" becomes "FFFF8800" and
    // reads as 0xFFFF8800. This has to come before the length test below, which accepts eight
    // characters.
    if (digits.size() == 6)
        digits.insert(0, "FF");
    if (digits.size() != 8)
        return std::nullopt;
    // from_chars would stop quietly at the first character that is not a digit and leave a partial
    // number, so all eight are checked first. "12345G" throws here, while "12G" was already
    // dropped for its length.
    for (char c : digits)
        if (!isHexDigit(c))
            throw JsonFormatError("screen_flash", "expected a hexadecimal colour");
    std::uint32_t argb = 0;
    // The result needs no check: the digits are known to be hexadecimal, and eight of them reach
    // at most 0xFFFFFFFF, which fits the 32 bits.
    std::from_chars(digits.data(), digits.data() + digits.size(), argb, 16);
    return argb;
}

// Writes the red, green and blue bytes in lower case with leading zeros, so 0xFF00FF7F becomes
// "#00ff7f".
std::string writeFlashColour(std::uint32_t argb) {
    // Exactly "#", six digits and the terminating zero. The mask below keeps the number to six
    // digits; a wider value would be cut off by snprintf.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(argb & 0xFFFFFFu));
    return text;
}

}  // namespace

CastingAnimation CastingAnimation::fromJson(const Json& object) {
    CastingAnimation record;
    readEffectAndSound(object, record);
    // The default repeats the member initializer in the header. Records built from the flat form
    // get the initializer and nested ones get this literal, so the two must change together; the
    // same goes for the defaults in the readers below.
    record.durationMs = json::readInt32(object, "duration_ms", 300);
    return record;
}

Json CastingAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    return object;
}

ProjectileAnimation ProjectileAnimation::fromJson(const Json& object) {
    ProjectileAnimation record;
    readEffectAndSound(object, record);
    record.speed = json::readReal(object, "speed", 500.0);
    record.arcHeight = json::optionalReal(object, "arc_height");
    record.homing = json::readBool(object, "homing", false);
    return record;
}

// The speed is written even at its default, while homing is written just when true, since a
// missing key reads back as false.
Json ProjectileAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["speed"] = speed;
    if (arcHeight)
        object["arc_height"] = *arcHeight;
    if (homing)
        object["homing"] = true;
    return object;
}

ImpactAnimation ImpactAnimation::fromJson(const Json& object) {
    ImpactAnimation record;
    readEffectAndSound(object, record);
    // These fields are read independently of each other: an intensity is kept even when there is
    // no flash colour to apply it to.
    record.screenShake = json::readBool(object, "screen_shake", false);
    record.screenFlash = readFlashColour(object);
    record.screenFlashIntensity = json::readReal(object, "screen_flash_intensity", kDefaultFlashIntensity);
    record.durationMs = json::readInt32(object, "duration_ms", 400);
    return record;
}

Json ImpactAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    if (screenShake)
        object["screen_shake"] = true;
    if (screenFlash)
        object["screen_flash"] = writeFlashColour(*screenFlash);
    // Exact comparison of doubles works here because the reader falls back to this same constant,
    // so an omitted intensity comes back as the identical value.
    if (screenFlashIntensity != kDefaultFlashIntensity)
        object["screen_flash_intensity"] = screenFlashIntensity;
    object["duration_ms"] = durationMs;
    return object;
}

SummonAnimation SummonAnimation::fromJson(const Json& object) {
    SummonAnimation record;
    readEffectAndSound(object, record);
    record.durationMs = json::readInt32(object, "duration_ms", 600);
    // The spawn delay is not compared with the duration, so a delay longer than the effect is kept
    // as read.
    record.spawnDelayMs = json::readInt32(object, "spawn_delay_ms", 400);
    return record;
}

Json SummonAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    object["spawn_delay_ms"] = spawnDelayMs;
    return object;
}

AttackAnimation AttackAnimation::fromJson(const Json& object) {
    AttackAnimation record;
    readEffectAndSound(object, record);
    record.durationMs = json::readInt32(object, "duration_ms", 250);
    // A nested projectile is a full record and needs a "vfx_id" of its own; the attack's id is not
    // passed down to it.
    record.projectile = json::recordIfObject<ProjectileAnimation>(object, "projectile");
    return record;
}

Json AttackAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    if (projectile)
        object["projectile"] = projectile->toJson();
    return object;
}

DeathAnimation DeathAnimation::fromJson(const Json& object) {
    DeathAnimation record;
    readEffectAndSound(object, record);
    record.durationMs = json::readInt32(object, "duration_ms", 500);
    record.corpseVfxId = json::optionalString(object, "corpse_vfx_id");
    return record;
}

Json DeathAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    // The corpse effect is separate from the death effect and is omitted when absent, so no null
    // is written for it.
    if (corpseVfxId)
        object["corpse_vfx_id"] = *corpseVfxId;
    return object;
}

LevelUpAnimation LevelUpAnimation::fromJson(const Json& object) {
    LevelUpAnimation record;
    readEffectAndSound(object, record);
    record.durationMs = json::readInt32(object, "duration_ms", 600);
    return record;
}

Json LevelUpAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    return object;
}

SocketAnimation SocketAnimation::fromJson(const Json& object) {
    SocketAnimation record;
    readEffectAndSound(object, record);
    record.durationMs = json::readInt32(object, "duration_ms", 300);
    return record;
}

Json SocketAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    return object;
}

PassiveAnimation PassiveAnimation::fromJson(const Json& object) {
    PassiveAnimation record;
    readEffectAndSound(object, record);
    record.loop = json::readBool(object, "loop", true);
    return record;
}

Json PassiveAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    // Written in both states, unlike homing and screen_shake. Its default is true, so leaving out
    // a false would turn the effect into a looping one on the next read.
    object["loop"] = loop;
    return object;
}

TetherAnimation TetherAnimation::fromJson(const Json& object) {
    TetherAnimation record;
    readEffectAndSound(object, record);
    record.durationMs = json::readInt32(object, "duration_ms", 500);
    record.staggerMs = json::readInt32(object, "stagger_ms", 80);
    return record;
}

Json TetherAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["duration_ms"] = durationMs;
    object["stagger_ms"] = staggerMs;
    return object;
}

AbilityAnimation AbilityAnimation::fromJson(const Json& object) {
    AbilityAnimation record;
    readEffectAndSound(object, record);
    // The text is taken as it stands; this reader does not compare it with a list of known
    // targets.
    record.targets = json::readString(object, "targets", "self");
    record.projectile = json::recordIfObject<ProjectileAnimation>(object, "projectile");
    record.impact = json::recordIfObject<ImpactAnimation>(object, "impact");
    record.durationMs = json::readInt32(object, "duration_ms", 400);
    return record;
}

// The nested records write themselves, so their own rules about omitted fields apply inside this
// object too.
Json AbilityAnimation::toJson() const {
    Json object = writeEffectAndSound(*this);
    object["targets"] = targets;
    if (projectile)
        object["projectile"] = projectile->toJson();
    if (impact)
        object["impact"] = impact->toJson();
    object["duration_ms"] = durationMs;
    return object;
}

}  // namespace quorvane

/*
 * Declares plain value types, one for each kind of card animation, that share a required effect id
 * and an optional sound id and differ in timing, flags and nested records. The member initializers
 * are working defaults: a record can be made without JSON by setting its effect id. Projectile and
 * impact come before the attack and ability records because those hold them by value inside
 * std::optional, which needs complete types. Equality compares all members.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/json.h"

namespace quorvane {

// The animation records of a card's presentation settings. Texts are ids of the effect catalogue
// ("vfx_id") or of the sound catalogue ("sfx_id"); durations are whole milliseconds. Each record reads
// its nested JSON object ("vfx_id" required) and writes it back, leaving out absent values and the flags
// and intensities that hold their defaults.

struct CastingAnimation {
    // Has no default; a record created in code starts with an empty id until the caller sets one.
    std::string vfxId;
    std::optional<std::string> sfxId;
    // Must agree with the fallback in fromJson, as must the other initializers in these records;
    // otherwise the two JSON forms of a card would yield different defaults.
    std::int64_t durationMs = 300;

    static CastingAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const CastingAnimation&) const = default;
};

struct ProjectileAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    double speed = 500.0;  // divides the distance into the flight time
    // Absence is kept apart from a height of 0, and the writer omits the key when there is none.
    std::optional<double> arcHeight;
    bool homing = false;

    static ProjectileAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const ProjectileAnimation&) const = default;
};

struct ImpactAnimation {
    // Shared by the initializer, the reader and the writer's test for omitting the key, so
    // changing it here keeps all three in step.
    static constexpr double kDefaultFlashIntensity = 0.3;

    std::string vfxId;
    std::optional<std::string> sfxId;
    bool screenShake = false;
    // Optional because 0 is a valid colour value, fully transparent black, and so cannot stand for
    // no flash.
    std::optional<std::uint32_t> screenFlash;  // ARGB
    double screenFlashIntensity = kDefaultFlashIntensity;
    std::int64_t durationMs = 400;

    static ImpactAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const ImpactAnimation&) const = default;
};

struct SummonAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    std::int64_t durationMs = 600;
    std::int64_t spawnDelayMs = 400;

    static SummonAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const SummonAnimation&) const = default;
};

struct AttackAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    std::int64_t durationMs = 250;
    // Absent when the attack has no projectile; when present it has its own effect, sound and
    // speed.
    std::optional<ProjectileAnimation> projectile;

    static AttackAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const AttackAnimation&) const = default;
};

struct DeathAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    std::int64_t durationMs = 500;
    // A second effect id beside vfxId; absent means that none is named for the corpse.
    std::optional<std::string> corpseVfxId;

    static DeathAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const DeathAnimation&) const = default;
};

struct LevelUpAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    std::int64_t durationMs = 600;

    static LevelUpAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const LevelUpAnimation&) const = default;
};

struct SocketAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    std::int64_t durationMs = 300;

    static SocketAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const SocketAnimation&) const = default;
};

struct PassiveAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    // The one flag among these records that starts as true, which is why its writer does not leave
    // it out.
    bool loop = true;

    static PassiveAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const PassiveAnimation&) const = default;
};

struct TetherAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    std::int64_t durationMs = 500;
    std::int64_t staggerMs = 80;

    static TetherAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const TetherAnimation&) const = default;
};

struct AbilityAnimation {
    std::string vfxId;
    std::optional<std::string> sfxId;
    // Kept as free text, so an unknown target survives a read followed by a write.
    std::string targets = "self";
    std::optional<ProjectileAnimation> projectile;
    std::optional<ImpactAnimation> impact;
    std::int64_t durationMs = 400;

    static AbilityAnimation fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const AbilityAnimation&) const = default;
};

}  // namespace quorvane

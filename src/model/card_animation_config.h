#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "foundation/json.h"
#include "model/card_animations.h"

namespace quorvane {

// The typed per-card animation settings, read from a card's "vfx_config" map. The map comes in two forms:
// nested (one object per animation: "attack": {"vfx_id": ...}) and flat (texts such as "attack_vfx"). It
// is always written in the nested form. Every record and text may be absent; the two maps are never
// absent but may be empty.
struct CardAnimationConfig {
    std::optional<CastingAnimation> casting;
    std::optional<ProjectileAnimation> projectile;
    std::optional<ImpactAnimation> impact;
    std::optional<SummonAnimation> summon;
    std::optional<AttackAnimation> attack;
    std::optional<DeathAnimation> death;
    std::optional<LevelUpAnimation> levelUp;
    tsl::ordered_map<std::string, AttackAnimation> manifestAttacks;  // damage kind → attack
    std::optional<SocketAnimation> socket;
    std::optional<PassiveAnimation> passive;
    std::optional<TetherAnimation> tether;
    std::optional<std::string> statusVfx;
    std::optional<std::string> statusSfx;
    tsl::ordered_map<std::string, AbilityAnimation> abilities;

    // The settings with nothing in them.
    static const CardAnimationConfig& empty();

    // Reads a card's "vfx_config" map; null or an empty map gives the empty settings. Malformed content
    // (a record without a text "vfx_id", a non-integer duration, a non-hexadecimal flash colour, ...) throws
    // JsonFormatError.
    static CardAnimationConfig fromJson(const Json& map);
    // The nested form; the empty settings write an empty map.
    Json toJson() const;

    // The attack of this damage kind when one is configured, else the general attack (may be none).
    std::optional<AttackAnimation> getAttackForManifest(std::optional<std::string_view> kind) const;

    bool operator==(const CardAnimationConfig&) const = default;
};

}  // namespace quorvane

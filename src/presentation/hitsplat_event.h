#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QMetaType>

#include "model/position.h"
#include "presentation/hitsplat_style.h"
#include "presentation/hitsplat_type.h"

namespace quorvane {

// One floating combat number shown above a unit.
struct HitsplatEvent {
    // "<creation ms since the epoch>_<unit id>_<type name>"; the controller makes it unique on arrival.
    std::string id;
    HitsplatType type = HitsplatType::damage;
    std::optional<int> value;
    std::optional<std::string> customText;  // shown instead of the amount
    Position position;
    // The key numbers are counted under: a unit's instance id or any other key the caller picks.
    std::string unitId;
    std::int64_t createdMicros = 0;
    std::optional<std::string> manifest;  // damage kind of a damage number

    // Each stamps the current time of the process-wide clock.
    static HitsplatEvent damage(int amount, Position position, std::string unitId,
                                std::optional<std::string> manifest = std::nullopt);
    static HitsplatEvent rawDamage(int amount, Position position, std::string unitId);
    static HitsplatEvent healing(int amount, Position position, std::string unitId);
    static HitsplatEvent goldGain(int amount, Position position, std::string unitId);
    // Without an amount the number reads "BLOCKED".
    static HitsplatEvent blocked(std::optional<int> amount, Position position, std::string unitId);

    HitsplatStyle style() const { return HitsplatStyle::forTypeWithManifest(type, manifest); }
    // The custom text, or prefix + value + suffix with missing parts left out.
    std::string displayText() const;
    // "HitsplatEvent(HitsplatType.damage, -5 at Position(3, 4))"
    std::string toString() const;

    static HitsplatEvent make(HitsplatType type, std::optional<int> value, Position position, std::string unitId,
                              std::optional<std::string> manifest = std::nullopt,
                              std::optional<std::string> customText = std::nullopt);
};

}  // namespace quorvane

Q_DECLARE_METATYPE(quorvane::HitsplatEvent)

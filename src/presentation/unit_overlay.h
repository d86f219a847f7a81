#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QMetaType>

#include "model/position.h"
#include "presentation/unit_overlay_config.h"
#include "presentation/unit_overlay_enums.h"
#include "presentation/vfx_color.h"

namespace quorvane {

// One persistent mark drawn over a unit: kill-stack charges, a buff or debuff badge, or a shield ring.
// After creation only the value, the time of the last update and the source cell change; the kind, the
// maximum, the colour and the look stay as created.
struct UnitOverlay {
    static constexpr Argb kDefaultColor = 0xFF4B0082;
    static constexpr Argb kShieldColor = 0xFF00D4FF;

    std::string id;  // "<unit id>_<type name>_<source id>", also its key in the controller
    std::string unitId;
    UnitOverlayType type = UnitOverlayType::buff;
    std::int64_t value = 0;              // kill stacks, buff or debuff stacks, or shield points
    std::int64_t maxValue = 0;           // below 1: none (−1 for an item without a stack limit)
    std::int64_t lastUpdatedMicros = 0;  // creation, then every value update; the painter animates from it
    std::optional<KillStackOverlayConfig> killStackConfig;
    std::optional<BuffDebuffOverlayConfig> buffDebuffConfig;
    std::optional<ShieldOverlayConfig> shieldConfig;
    Argb color = kDefaultColor;
    // The cell the last kill stack came from; none until a source cell was given.
    std::optional<int> sourceRow;
    std::optional<int> sourceCol;

    // Each stamps the current time of the process-wide clock.
    static UnitOverlay killStack(KillStackOverlayConfig config, const std::string& sourceId, std::int64_t maxValue,
                                 std::optional<Position> sourcePosition, std::int64_t value, std::string unitId);
    static UnitOverlay buff(const std::string& buffId, std::optional<std::string> category,
                            std::optional<std::string> iconId, std::int64_t maxValue, std::int64_t value,
                            std::string unitId);
    static UnitOverlay debuff(std::optional<std::string> category, const std::string& debuffId, bool hasDot,
                              std::optional<std::string> iconId, std::int64_t maxValue, std::int64_t value,
                              std::string unitId);
    static UnitOverlay shield(std::int64_t maxValue, const std::string& shieldId, std::int64_t value,
                              std::string unitId);

    // "<unit id>_<type name>_<source id>"
    static std::string key(const std::string& unitId, UnitOverlayType type, const std::string& sourceId);

    // Kill stacks take their configuration's colour for the count; every other overlay its own colour.
    Argb effectiveColor() const;

    // Sets the value and the update time; the source cell changes only when one is given.
    void updateValue(std::int64_t newValue, std::optional<Position> sourcePosition = std::nullopt);
};

// A change of the overlay set; `removed` carries the overlay as it was removed.
struct UnitOverlayEvent {
    UnitOverlayEventType type = UnitOverlayEventType::added;
    UnitOverlay overlay;

    // "UnitOverlayEvent(UnitOverlayEventType.added, <overlay id>)"
    std::string toString() const;
};

}  // namespace quorvane

Q_DECLARE_METATYPE(quorvane::UnitOverlayEvent)

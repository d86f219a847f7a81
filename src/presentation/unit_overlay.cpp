/*
 * Creates unit overlays and changes their counts. The four factories share one helper that fills
 * in the id, kind, numbers and time stamp; each then adds the configuration of its own kind and
 * leaves the other two empty. The drawing colour of a kill-stack overlay is worked out on demand
 * from the current value, so it needs no update of its own.
 */
#include "presentation/unit_overlay.h"

#include "foundation/clock.h"

namespace quorvane {
namespace {

UnitOverlay make(std::string unitId, UnitOverlayType type, const std::string& sourceId, std::int64_t maxValue,
                 std::int64_t value) {
    UnitOverlay overlay;
    // Built before the move on the next line, which may leave `unitId` empty.
    overlay.id = UnitOverlay::key(unitId, type, sourceId);
    overlay.unitId = std::move(unitId);
    overlay.type = type;
    overlay.value = value;
    overlay.maxValue = maxValue;
    overlay.lastUpdatedMicros = Clock::instance().nowMicros();
    return overlay;
}

}  // namespace

// The type name in the middle keeps marks of different kinds from one source apart: unit "u1" and
// source "x" give "u1_buff_x" for a buff and "u1_status_x" for a debuff.
std::string UnitOverlay::key(const std::string& unitId, UnitOverlayType type, const std::string& sourceId) {
    std::string text = unitId;
    text += '_';
    text += enumName(type);
    text += '_';
    text += sourceId;
    return text;
}

UnitOverlay UnitOverlay::killStack(KillStackOverlayConfig config, const std::string& sourceId, std::int64_t maxValue,
                                   std::optional<Position> sourcePosition, std::int64_t value, std::string unitId) {
    UnitOverlay overlay = make(std::move(unitId), UnitOverlayType::killStack, sourceId, maxValue, value);
    overlay.killStackConfig = config;
    if (sourcePosition) {
        overlay.sourceRow = sourcePosition->row;
        overlay.sourceCol = sourcePosition->col;
    }
    return overlay;
}

UnitOverlay UnitOverlay::buff(const std::string& buffId, std::optional<std::string> category,
                              std::optional<std::string> iconId, std::int64_t maxValue, std::int64_t value,
                              std::string unitId) {
    UnitOverlay overlay = make(std::move(unitId), UnitOverlayType::buff, buffId, maxValue, value);
    // Must come before `category` is moved into the configuration below.
    overlay.color = getCategoryColor(category);
    overlay.buffDebuffConfig = BuffDebuffOverlayConfig::buff(std::move(category), std::move(iconId));
    return overlay;
}

UnitOverlay UnitOverlay::debuff(std::optional<std::string> category, const std::string& debuffId, bool hasDot,
                                std::optional<std::string> iconId, std::int64_t maxValue, std::int64_t value,
                                std::string unitId) {
    // Debuffs are stored under `status`, not `debuff`, so a lookup or removal has to build its key
    // with `status` as well.
    UnitOverlay overlay = make(std::move(unitId), UnitOverlayType::status, debuffId, maxValue, value);
    overlay.color = getCategoryColor(category);
    overlay.buffDebuffConfig = BuffDebuffOverlayConfig::debuff(std::move(category), hasDot, std::move(iconId));
    return overlay;
}

UnitOverlay UnitOverlay::shield(std::int64_t maxValue, const std::string& shieldId, std::int64_t value,
                                std::string unitId) {
    UnitOverlay overlay = make(std::move(unitId), UnitOverlayType::shield, shieldId, maxValue, value);
    // Equal to the default colour in ShieldOverlayConfig; a change to one needs the same change to
    // the other to keep them alike.
    overlay.color = kShieldColor;
    overlay.shieldConfig = ShieldOverlayConfig{};
    return overlay;
}

// A kill-stack colour follows each value update: with the default look, 5 of 10 gives 0xFFA50063.
Argb UnitOverlay::effectiveColor() const {
    if (type == UnitOverlayType::killStack && killStackConfig)
        return killStackConfig->getColorForStacks(value, maxValue);
    return color;
}

void UnitOverlay::updateValue(std::int64_t newValue, std::optional<Position> sourcePosition) {
    value = newValue;
    lastUpdatedMicros = Clock::instance().nowMicros();
    if (sourcePosition) {
        sourceRow = sourcePosition->row;
        sourceCol = sourcePosition->col;
    }
}

std::string UnitOverlayEvent::toString() const {
    std::string text = "UnitOverlayEvent(";
    text += displayForm(type);
    text += ", ";
    text += overlay.id;
    text += ')';
    return text;
}

}  // namespace quorvane

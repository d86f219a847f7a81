#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include <QObject>

#include "foundation/log.h"
#include "model/position.h"
#include "presentation/unit_overlay.h"

namespace quorvane {

class UnitOnBoard;

// The persistent unit overlays of one match: one overlay per unit, kind and source. Game logic reports a
// count when it changes; the board's overlay layer repaints on changed(), which every change emits
// before the operation returns. Each change is also published on overlayStream, on a later turn of the
// event loop (no view listens to it). Later changes of buffs, debuffs and shields (absorbed damage,
// expiry, dispels) reach the overlays only through the next syncWithGameState.
class UnitOverlayController : public QObject {
    Q_OBJECT

public:
    explicit UnitOverlayController(QObject* parent = nullptr);

    // Receives "[UnitOverlayController] ..." lines; silent without one.
    void setLogCallback(LogCallback callback) { logCallback_ = std::move(callback); }

    // The create-or-update operations: an overlay that already exists takes only the new value; the
    // maximum, category, icon and dot flag it was created with stay.
    // `sourceId` is the item's card id, or the unit's own card id for its own kill stacks.
    void updateKillStackOverlay(const std::string& sourceId, std::int64_t maxValue, std::int64_t value,
                                const UnitOnBoard& unit, std::optional<Position> sourcePosition = std::nullopt);
    // The same for a unit named by its instance id and card name.
    void updateKillStackOverlay(const std::string& sourceId, std::int64_t maxValue, std::int64_t value,
                                const std::string& unitId, const std::string& unitName,
                                std::optional<Position> sourcePosition = std::nullopt);
    void updateBuffOverlay(const std::string& buffId, const std::string& category, std::int64_t maxValue,
                           std::int64_t value, const std::string& unitId,
                           std::optional<std::string> iconId = std::nullopt);
    void updateDebuffOverlay(const std::string& category, const std::string& debuffId, std::int64_t maxValue,
                             std::int64_t value, const std::string& unitId, bool hasDot = false,
                             std::optional<std::string> iconId = std::nullopt);
    void updateShieldOverlay(std::int64_t maxValue, const std::string& shieldId, std::int64_t value,
                             const std::string& unitId);

    // Unknown keys are ignored.
    void removeOverlay(const std::string& unitId, const std::string& sourceId, UnitOverlayType type);
    void removeKillStackOverlay(const std::string& unitId, const std::string& sourceId);
    void removeBuffOverlay(const std::string& unitId, const std::string& buffId);
    void removeDebuffOverlay(const std::string& unitId, const std::string& debuffId);
    // Every overlay whose key begins with "<unit id>_"; one change notification at the end.
    void removeAllForUnit(const std::string& unitId);

    // The unit's overlays with a value of at least 1, in the controller's order.
    std::vector<UnitOverlay> getOverlaysForUnit(const std::string& unitId) const;
    std::size_t overlayCount() const { return overlays_.size(); }
    // Every overlay by key, in creation order (an update keeps an overlay's place).
    const tsl::ordered_map<std::string, UnitOverlay>& overlays() const { return overlays_; }

    // Rebuilds the overlays from the units' kill-stack items, buffs, debuffs and shields (those with
    // points left) and removes every other overlay.
    void syncWithGameState(const std::vector<std::shared_ptr<UnitOnBoard>>& units);

Q_SIGNALS:
    void changed();
    void overlayStream(const quorvane::UnitOverlayEvent& event);

private:
    // Stores `created` under its key unless an overlay is there; an existing one takes `value` (and the
    // source cell). Logs `createdLine` for a new overlay, emits the event and notifies.
    void createOrUpdate(UnitOverlay created, std::int64_t value, std::optional<Position> sourcePosition,
                        const std::string& createdLine);
    void emitEvent(UnitOverlayEventType type, const UnitOverlay& overlay);
    void log(const std::string& text) const;

    tsl::ordered_map<std::string, UnitOverlay> overlays_;
    LogCallback logCallback_;
};

}  // namespace quorvane

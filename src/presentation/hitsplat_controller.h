#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <tsl/ordered_map.h>
#include <QObject>

#include "foundation/clock.h"
#include "presentation/hitsplat_event.h"

namespace quorvane {

// The floating combat numbers of one match. The rules engine calls the show operations; the number
// overlay of the game screen follows the two signals, which are delivered on a later turn of the event
// loop. At most five numbers per unit are shown; each leaves after its style's display time.
class HitsplatController : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxPerUnit = 5;

    // On the process clock; or on the clock of the match it shows.
    explicit HitsplatController(QObject* parent = nullptr);
    explicit HitsplatController(Clock& clock, QObject* parent = nullptr);
    ~HitsplatController() override;

    void showDamage(int amount, Position position, const std::string& unitId,
                    std::optional<std::string> manifest = std::nullopt);
    void showRawDamage(int amount, Position position, const std::string& unitId);
    // Nothing for an amount of 0 or less.
    void showHealing(int amount, Position position, const std::string& unitId);
    // The amount without a sign, or "BLOCKED" without one.
    void showBlocked(std::optional<int> amount, Position position, const std::string& unitId);
    // Nothing for an amount of 0 or less.
    void showGoldGain(int amount, Position position, const std::string& unitId);

    // Evicts the unit's oldest number when it already shows five, stores and publishes the event and
    // schedules its removal. An id already shown gets a "#2", "#3"... suffix, so that two numbers made
    // in the same millisecond stay apart.
    void addHitsplat(HitsplatEvent event);
    // Unknown ids are ignored.
    void removeHitsplat(const std::string& id);

    // How many numbers the unit shows now; labels of a unit stack upwards by this count.
    int getStackOffset(const std::string& unitId) const;

    // The numbers shown now, by id, oldest first.
    const tsl::ordered_map<std::string, HitsplatEvent>& activeHitsplats() const { return active_; }

Q_SIGNALS:
    void hitsplatStream(const quorvane::HitsplatEvent& event);
    void removalStream(const std::string& id);

private:
    void removeOldestForUnit(const std::string& unitId);

    tsl::ordered_map<std::string, HitsplatEvent> active_;
    std::unordered_map<std::string, TimerId> timers_;
    std::unordered_map<std::string, int> countByUnit_;
    Clock& clock_;
};

}  // namespace quorvane

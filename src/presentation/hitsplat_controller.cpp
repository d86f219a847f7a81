/*
 * Keeps the combat numbers on show and announces their arrival and departure. The show operations
 * build an event and hand it to addHitsplat(), which records it in active_, countByUnit_ and
 * timers_; removeHitsplat() takes it out of all three, whether called by the timer, by eviction or
 * from outside. These tables must change together, since the count decides both stacking and
 * eviction. Signals go out through deliverLater().
 */
#include "presentation/hitsplat_controller.h"

#include "presentation/deliver_later.h"

namespace quorvane {

HitsplatController::HitsplatController(QObject* parent) : HitsplatController(Clock::instance(), parent) {}

HitsplatController::HitsplatController(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

HitsplatController::~HitsplatController() {
    // The timer callbacks capture this, so pending ones must be cancelled before the controller is
    // gone.
    for (const auto& [id, timer] : timers_)
        clock_.cancel(timer);
}

void HitsplatController::showDamage(int amount, Position position, const std::string& unitId,
                                    std::optional<std::string> manifest) {
    addHitsplat(HitsplatEvent::damage(amount, position, unitId, std::move(manifest)));
}

void HitsplatController::showRawDamage(int amount, Position position, const std::string& unitId) {
    addHitsplat(HitsplatEvent::rawDamage(amount, position, unitId));
}

void HitsplatController::showHealing(int amount, Position position, const std::string& unitId) {
    if (amount > 0)
        addHitsplat(HitsplatEvent::healing(amount, position, unitId));
}

void HitsplatController::showBlocked(std::optional<int> amount, Position position, const std::string& unitId) {
    addHitsplat(HitsplatEvent::blocked(amount, position, unitId));
}

void HitsplatController::showGoldGain(int amount, Position position, const std::string& unitId) {
    if (amount > 0)
        addHitsplat(HitsplatEvent::goldGain(amount, position, unitId));
}

void HitsplatController::addHitsplat(HitsplatEvent event) {
    // Done before the insertion, so the new number cannot be the one evicted: at five, the oldest
    // goes, leaving four, and the new one makes five again.
    if (getStackOffset(event.unitId) >= kMaxPerUnit)
        removeOldestForUnit(event.unitId);

    // The id keys both active_ and timers_, so it must be unique before either is written. If "x"
    // and "x#2" are on show, another "x" becomes "x#3".
    if (active_.contains(event.id)) {
        std::string base = event.id;
        int n = 2;
        while (active_.contains(base + "#" + std::to_string(n)))
            ++n;
        event.id = base + "#" + std::to_string(n);
    }

    const std::string id = event.id;
    ++countByUnit_[event.unitId];
    // Read before event is moved into the delivery lambda below; active_ gets its own copy for the
    // same reason.
    std::int64_t durationMs = event.style().displayDurationMs;
    active_.insert({id, event});
    deliverLater(this, [this, event = std::move(event)] { Q_EMIT hitsplatStream(event); });
    timers_[id] = clock_.singleShot(durationMs, [this, id] { removeHitsplat(id); });
}

void HitsplatController::removeOldestForUnit(const std::string& unitId) {
    const HitsplatEvent* oldest = nullptr;
    // The strict comparison keeps the first one found when two creation times are equal.
    for (const auto& [id, event] : active_)
        if (event.unitId == unitId && (!oldest || event.createdMicros < oldest->createdMicros))
            oldest = &event;
    // Passes a copy of the id, because removeHitsplat() erases the event that holds the original
    // and goes on using the id.
    if (oldest)
        removeHitsplat(std::string(oldest->id));
}

void HitsplatController::removeHitsplat(const std::string& id) {
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    std::string unitId = it->second.unitId;
    active_.erase(it);

    // The entry is dropped with the unit's last number, so units without numbers take no room and
    // count as 0.
    if (auto count = countByUnit_.find(unitId); count != countByUnit_.end()) {
        if (count->second <= 1)
            countByUnit_.erase(count);
        else
            --count->second;
    }
    // On an early removal this stops the pending timer, which could otherwise remove a later
    // number that was given the same id.
    if (auto timer = timers_.find(id); timer != timers_.end()) {
        clock_.cancel(timer->second);
        timers_.erase(timer);
    }
    deliverLater(this, [this, id] { Q_EMIT removalStream(id); });
}

int HitsplatController::getStackOffset(const std::string& unitId) const {
    auto it = countByUnit_.find(unitId);
    return it != countByUnit_.end() ? it->second : 0;
}

}  // namespace quorvane

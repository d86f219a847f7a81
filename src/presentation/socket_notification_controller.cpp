/*
 * Keeps the visible pop-ups in one map and their expiry timers in another, under the same ids.
 * Showing one adds to both and announces it; expiry, eviction and an explicit removal all end in
 * removeNotification(), which clears both and announces the removal.
 */
#include "presentation/socket_notification_controller.h"

#include "presentation/deliver_later.h"

namespace quorvane {

SocketNotificationController::SocketNotificationController(QObject* parent)
    : SocketNotificationController(Clock::instance(), parent) {}

SocketNotificationController::SocketNotificationController(Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {}

SocketNotificationController::~SocketNotificationController() {
    // The callbacks capture this and must not fire after destruction.
    for (const auto& [id, timer] : timers_)
        clock_.cancel(timer);
}

void SocketNotificationController::showNotification(std::shared_ptr<const CardModel> card, const std::string& cardName,
                                                    std::optional<std::string> effectText, const std::string& karma,
                                                    Position position) {
    // With three showing, this leaves two, and the new one makes three again.
    if (active_.size() >= kMaxActive)
        removeOldest();

    SocketNotificationEvent event;
    event.createdMicros = clock_.nowMicros();
    // Whole milliseconds: 5000123 microseconds give "5000_socket_" and the card name.
    event.id = std::to_string(event.createdMicros / 1000) + "_socket_" + cardName;
    // Two pop-ups of one card within a millisecond would share an id; keep both.
    if (active_.contains(event.id)) {
        std::string base = event.id;
        int n = 2;
        // The second pop-up gets "#2" and a third "#3".
        while (active_.contains(base + "#" + std::to_string(n)))
            ++n;
        event.id = base + "#" + std::to_string(n);
    }
    event.cardName = cardName;
    event.karma = karma;
    event.position = position;
    event.effectText = std::move(effectText);
    event.card = std::move(card);

    // Copied here because event is moved into the signal's callback below.
    const std::string id = event.id;
    std::int64_t durationMs = event.style().displayDurationMs;
    active_.insert({id, event});
    deliverLater(this, [this, event = std::move(event)] { Q_EMIT notificationStream(event); });
    timers_[id] = clock_.singleShot(durationMs, [this, id] { removeNotification(id); });
}

void SocketNotificationController::removeOldest() {
    const SocketNotificationEvent* oldest = nullptr;
    // On equal times the strict comparison keeps the one added first.
    for (const auto& [id, event] : active_)
        if (!oldest || event.createdMicros < oldest->createdMicros)
            oldest = &event;
    // The id is copied because removeNotification() erases the event that holds it.
    if (oldest)
        removeNotification(std::string(oldest->id));
}

void SocketNotificationController::removeNotification(const std::string& id) {
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    active_.erase(it);
    if (auto timer = timers_.find(id); timer != timers_.end()) {
        clock_.cancel(timer->second);
        timers_.erase(timer);
    }
    deliverLater(this, [this, id] { Q_EMIT removalStream(id); });
}

}  // namespace quorvane

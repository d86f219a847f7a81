#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <tsl/ordered_map.h>
#include <QObject>

#include "foundation/clock.h"
#include "presentation/socket_notification_event.h"

namespace quorvane {

// The pop-ups of triggered socket cards in one match: at most three at a time, each for its style's
// display time. The board overlay follows the two signals, delivered on a later turn of the event loop,
// and copies activeNotifications() when it starts.
class SocketNotificationController : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kMaxActive = 3;

    // On the process clock; or on the clock of the match it shows.
    explicit SocketNotificationController(QObject* parent = nullptr);
    explicit SocketNotificationController(Clock& clock, QObject* parent = nullptr);
    ~SocketNotificationController() override;

    // Pushes out the oldest pop-up first when three are showing.
    void showNotification(std::shared_ptr<const CardModel> card, const std::string& cardName,
                          std::optional<std::string> effectText, const std::string& karma, Position position);
    // Unknown ids are ignored.
    void removeNotification(const std::string& id);

    // The pop-ups showing now, by id, in the order they were added.
    const tsl::ordered_map<std::string, SocketNotificationEvent>& activeNotifications() const { return active_; }

Q_SIGNALS:
    void notificationStream(const quorvane::SocketNotificationEvent& event);
    void removalStream(const std::string& id);

private:
    void removeOldest();

    tsl::ordered_map<std::string, SocketNotificationEvent> active_;
    std::unordered_map<std::string, TimerId> timers_;
    Clock& clock_;
};

}  // namespace quorvane

#include "presentation/event_presentation.h"

#include "model/card_model.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/socket_notification_controller.h"

namespace quorvane {

void showNumbersOf(const MatchEvent& event, HitsplatController& numbers) {
    using namespace match_events;
    if (const auto* damaged = std::get_if<Damaged>(&event)) {
        if (damaged->raw)
            numbers.showRawDamage(damaged->amount, damaged->cell, damaged->unitId);
        else
            numbers.showDamage(damaged->amount, damaged->cell, damaged->unitId, damaged->damageKind);
    } else if (const auto* blocked = std::get_if<Blocked>(&event)) {
        numbers.showBlocked(blocked->amount, blocked->cell, blocked->unitId);
    } else if (const auto* healed = std::get_if<Healed>(&event)) {
        numbers.showHealing(healed->amount, healed->cell, healed->unitId);
    } else if (const auto* gold = std::get_if<GoldGained>(&event)) {
        numbers.showGoldGain(gold->amount, gold->cell, gold->unitId);
    }
}

void showSocketNotificationOf(const MatchEvent& event, SocketNotificationController& notifications) {
    const auto* triggered = std::get_if<match_events::SocketTriggered>(&event);
    if (!triggered || !triggered->card)
        return;
    notifications.showNotification(triggered->card, triggered->card->name, triggered->effectText,
                                   triggered->card->karma, triggered->cell);
}

}  // namespace quorvane

/*
 * Picks a pop-up's colours and display time from its card's karma, and formats an event as text.
 */
#include "presentation/socket_notification_event.h"

namespace quorvane {

const SocketNotificationStyle& SocketNotificationStyle::forKarma(const std::string& karma) {
    // The styles are static because callers receive references to them. The match is exact, so
    // "White" gets the same look as any other unlisted karma.
    static const SocketNotificationStyle kWhite{0xE6FFFFFF, 0xFFFFD700, 0xFF2C1810, 0x66FFD700, 1500};
    static const SocketNotificationStyle kBlack{0xE61A0A2E, 0xFF8B00FF, 0xFFE6E6FA, 0x668B00FF, 1500};
    static const SocketNotificationStyle kOther{0xE62C2C3C, 0xFF6B8E9F, 0xFFE0E8F0, 0x666B8E9F, 1500};
    if (karma == "white")
        return kWhite;
    if (karma == "black")
        return kBlack;
    return kOther;
}

std::string SocketNotificationEvent::toString() const {
    return "SocketNotificationEvent(" + cardName + " at " + position.toString() + ")";
}

}  // namespace quorvane

#pragma once

#include <QImage>

#include "presentation/socket_notification_event.h"

namespace quorvane {

// The content of a socket pop-up, drawn once into a picture: the "TRIGGERED!" banner, the card's
// miniature (art, type icon, cost, name) and, with effect text, the description bar. The card's art is
// looked up once here, never per frame.
class SocketPopupCard {
public:
    static constexpr int kWidth = 140;
    static constexpr int kBannerHeight = 24;
    static constexpr int kPreviewHeight = 100;
    static constexpr int kDescriptionHeight = 40;

    static QImage render(const SocketNotificationEvent& event);
    // The pop-up's border colour by karma.
    static Argb karmaColor(const std::string& karma);
    // The type icon's code point: a person, a wand (also without a card), a shield, a house, else a
    // question mark.
    static char16_t typeIcon(const SocketNotificationEvent& event);
};

}  // namespace quorvane

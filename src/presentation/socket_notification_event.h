#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QMetaType>

#include "model/position.h"
#include "presentation/vfx_color.h"

namespace quorvane {

struct CardModel;

// The colours of a socket pop-up, by the karma of its card.
struct SocketNotificationStyle {
    Argb backgroundColor;
    Argb borderColor;
    Argb textColor;
    Argb glowColor;
    std::int64_t displayDurationMs;

    // "white", "black", and one look for every other karma.
    static const SocketNotificationStyle& forKarma(const std::string& karma);

    bool operator==(const SocketNotificationStyle&) const = default;
};

// One pop-up of a socketed card whose effect triggered.
struct SocketNotificationEvent {
    std::string id;  // "<creation ms since the epoch>_socket_<card name>"; made unique by the controller
    std::string cardName;
    std::string karma;
    Position position;  // the cell the effect took place at
    std::optional<std::string> effectText;
    std::shared_ptr<const CardModel> card;  // may be empty
    std::int64_t createdMicros = 0;

    const SocketNotificationStyle& style() const { return SocketNotificationStyle::forKarma(karma); }
    // "SocketNotificationEvent(Ember Sigil at Position(3, 4))"
    std::string toString() const;
};

}  // namespace quorvane

Q_DECLARE_METATYPE(quorvane::SocketNotificationEvent)

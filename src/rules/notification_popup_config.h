#pragma once

#include <cstdint>

#include "foundation/json.h"

namespace quorvane {

// Where and how long the card-draw pop-up shows, from a card effect's "notification_popup" object
// (snake_case keys, each optional).
struct NotificationPopupConfig {
    bool anchorOnUnit = false;  // relative to the drawing unit's cell instead of the board area
    double anchorX = 0.5;       // fraction of the area's (or cell's) width; the pop-up is centred on it
    double anchorY = 0.0;       // fraction of the area's (or cell's) height; the pop-up's top edge
    double offsetX = 0.0;       // pixels
    double offsetY = 60.0;      // pixels
    std::int64_t fadeInMs = 400;
    std::int64_t holdMs = 1200;
    std::int64_t fadeOutMs = 300;

    // Takes each key that is present; a whole number widens to a decimal and a decimal is cut to a whole
    // number. A key of the wrong kind fails with a JsonFormatError naming it.
    static NotificationPopupConfig fromJson(const Json& object);
    // All eight keys.
    Json toJson() const;

    bool operator==(const NotificationPopupConfig&) const = default;
};

}  // namespace quorvane

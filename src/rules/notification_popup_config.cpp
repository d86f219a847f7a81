/*
 * Converts the pop-up's settings from and to a JSON object with the same eight keys, so a
 * configuration written by toJson can be read back by fromJson.
 */
#include "rules/notification_popup_config.h"

#include <nlohmann/json.hpp>

namespace quorvane {

NotificationPopupConfig NotificationPopupConfig::fromJson(const Json& object) {
    json::requireObject(object, "notification_popup");
    NotificationPopupConfig config;
    // Each read passes the member's current value as its fallback, so the defaults live only in
    // the struct and a missing key keeps them.
    config.anchorOnUnit = json::readBool(object, "anchor_on_unit", config.anchorOnUnit);
    config.anchorX = json::readReal(object, "anchor_x", config.anchorX);
    config.anchorY = json::readReal(object, "anchor_y", config.anchorY);
    config.offsetX = json::readReal(object, "offset_x", config.offsetX);
    config.offsetY = json::readReal(object, "offset_y", config.offsetY);
    // The whole-number reads return an optional, so a default is overwritten only when the key
    // gave a number.
    if (auto ms = json::optionalTruncatedInt64(object, "fade_in_ms"))
        config.fadeInMs = *ms;
    if (auto ms = json::optionalTruncatedInt64(object, "hold_ms"))
        config.holdMs = *ms;
    if (auto ms = json::optionalTruncatedInt64(object, "fade_out_ms"))
        config.fadeOutMs = *ms;
    return config;
}

Json NotificationPopupConfig::toJson() const {
    return Json{{"anchor_on_unit", anchorOnUnit},
                {"anchor_x", anchorX},
                {"anchor_y", anchorY},
                {"offset_x", offsetX},
                {"offset_y", offsetY},
                {"fade_in_ms", fadeInMs},
                {"hold_ms", holdMs},
                {"fade_out_ms", fadeOutMs}};
}

}  // namespace quorvane

#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "content/avatar_enums.h"
#include "foundation/json.h"

namespace quorvane {

// Where a slot's items sit on a body, in canvas pixels.
struct AvatarAnchorPoint {
    std::string slot;  // the slot's value name
    double x = 0.0;
    double y = 0.0;

    static AvatarAnchorPoint fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const AvatarAnchorPoint&) const = default;
};

// One body type: its image and the anchor of each slot on it.
struct AvatarBodyConfig {
    AvatarBodyType bodyType = AvatarBodyType::male;
    std::string assetPath;
    tsl::ordered_map<std::string, AvatarAnchorPoint> anchors;  // by slot name

    static AvatarBodyConfig fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const AvatarBodyConfig&) const = default;
};

// The avatar canvas, its bodies and the layer order of each slot.
struct AvatarConfig {
    int canvasWidth = 512;
    int canvasHeight = 1024;
    std::vector<AvatarBodyConfig> bodyTypes;
    tsl::ordered_map<std::string, int> defaultSlotZOrder;  // by slot name
    // The portrait view shows this fraction of the canvas height, from the top.
    double portraitCropFraction = 0.4;

    // Requires "body_types" and "default_slot_z_order" (whose values must be JSON integers).
    static AvatarConfig fromJson(const Json& json);
    Json toJson() const;

    // The first body of that type, else the first body, else null.
    const AvatarBodyConfig* getBodyConfig(AvatarBodyType bodyType) const;
    // The configured layer of a slot, 0 when it has none.
    int zOrderFor(AvatarSlot slot) const;

    bool operator==(const AvatarConfig&) const = default;
};

}  // namespace quorvane

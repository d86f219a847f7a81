#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/avatar_enums.h"
#include "foundation/json.h"

namespace quorvane {

// One wearable image of the paper doll. It is drawn at its offset plus the anchor of its slot on the body,
// in the layer order of zOrderOverride when set, else of the configuration's z-order for its slot.
struct AvatarItem {
    std::string id;
    std::string name;
    AvatarSlot slot = AvatarSlot::accessory1;
    std::string assetPath;
    int defaultZOrder = 0;
    std::optional<int> zOrderOverride;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // Slots whose items are not drawn while this item is worn.
    std::optional<std::vector<AvatarSlot>> hideSlots;
    std::optional<std::string> pixelMaskPath;
    bool isAnimated = false;
    std::optional<std::string> animationAssetPath;
    // The image of the builder's inventory.
    std::optional<std::string> thumbnailPath;
    std::optional<std::vector<std::string>> tags;

    // Requires "id", "name", "slot" and "asset_path"; throws JsonFormatError naming the key otherwise.
    static AvatarItem fromJson(const Json& json);
    // Every key, absent optional values as null.
    Json toJson() const;

    AvatarItem withDefaultZOrder(int zOrder) const;

    bool operator==(const AvatarItem&) const = default;
};

}  // namespace quorvane

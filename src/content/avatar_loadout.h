#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "content/avatar_enums.h"
#include "foundation/json.h"

namespace quorvane {

// A crop of the avatar canvas as fractions of its width (left, right) and height (top, bottom).
struct AvatarCropRect {
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 0.4;

    // Absent keys give the default portrait crop's edges.
    static AvatarCropRect fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const AvatarCropRect&) const = default;
};

// What one player's avatar wears: a body, at most one item per slot, and how it is framed. Never changed
// in place: every change makes a new loadout. Stored in the preference "avatar_loadout" as the text of
// toJsonString() and sent to network peers as toJson().
struct AvatarLoadout {
    AvatarBodyType bodyType = AvatarBodyType::male;
    // Item id by slot name, in the order the slots were equipped.
    tsl::ordered_map<std::string, std::string> equipped;
    AvatarDisplayMode displayMode = AvatarDisplayMode::portrait;
    std::optional<AvatarCropRect> customCrop;

    // Absent or null keys take the empty loadout's values; unknown names take the fallbacks.
    static AvatarLoadout fromJson(const Json& json);
    Json toJson() const;
    // Compact JSON: {"body_type":"male","equipped":{},"display_mode":"portrait","custom_crop":null}
    std::string toJsonString() const;
    // The text must hold a JSON object.
    static AvatarLoadout fromJsonString(std::string_view text);

    std::optional<std::string> getEquippedItemId(AvatarSlot slot) const;
    bool hasEquippedItems() const { return !equipped.empty(); }

    AvatarLoadout withEquipped(AvatarSlot slot, const std::string& itemId) const;
    AvatarLoadout withUnequipped(AvatarSlot slot) const;
    AvatarLoadout withDisplayMode(AvatarDisplayMode mode) const;
    AvatarLoadout withBodyType(AvatarBodyType type) const;

    // Two loadouts are equal when they wear the same items, whatever the order they were put on in.
    bool operator==(const AvatarLoadout& other) const;
};

}  // namespace quorvane

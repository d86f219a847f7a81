/*
 * Reads and writes one avatar item as JSON and makes copies with another default layer. Four keys
 * are required when reading, while the others fall back to a default or to an empty optional.
 * Writing puts null for an empty optional, so that absent and present values stay apart in a round
 * trip.
 */
#include "content/avatar_item.h"

#include <nlohmann/json.hpp>

namespace quorvane {
using json::orNull;

AvatarItem AvatarItem::fromJson(const Json& json) {
    json::requireObject(json, "item");
    AvatarItem item;
    item.id = json::requireString(json, "id");
    item.name = json::requireString(json, "name");
    item.slot = avatarSlotFromName(json::requireString(json, "slot"));
    item.assetPath = json::requireString(json, "asset_path");
    item.defaultZOrder = json::readTruncatedInt32(json, "default_z_order", 0);
    // Kept optional because an override of 0 is a real layer and differs from having no override.
    item.zOrderOverride = json::optionalTruncatedInt32(json, "z_order_override");
    item.offsetX = json::readReal(json, "offset_x", 0.0);
    item.offsetY = json::readReal(json, "offset_y", 0.0);
    // An absent list leaves hideSlots empty as an optional, while an empty list gives a vector
    // with no slots; toJson() writes these as null and [].
    if (auto names = json::optionalStringList(json, "hide_slots")) {
        std::vector<AvatarSlot> slots;
        slots.reserve(names->size());
        for (const std::string& name : *names)
            slots.push_back(avatarSlotFromName(name));
        item.hideSlots = std::move(slots);
    }
    item.pixelMaskPath = json::optionalString(json, "pixel_mask_path");
    item.isAnimated = json::readBool(json, "is_animated", false);
    item.animationAssetPath = json::optionalString(json, "animation_asset_path");
    item.thumbnailPath = json::optionalString(json, "thumbnail_path");
    item.tags = json::optionalStringList(json, "tags");
    return item;
}

Json AvatarItem::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["slot"] = std::string(enumName(slot));
    json["asset_path"] = assetPath;
    json["default_z_order"] = defaultZOrder;
    json["z_order_override"] = orNull(zOrderOverride);
    json["offset_x"] = offsetX;
    json["offset_y"] = offsetY;
    // The slots are enumerators and have to be written by name, so this list is built by hand
    // where tags can go straight through orNull.
    if (hideSlots) {
        Json names = Json::array();
        for (AvatarSlot hidden : *hideSlots)
            names.push_back(std::string(enumName(hidden)));
        json["hide_slots"] = std::move(names);
    } else {
        json["hide_slots"] = nullptr;
    }
    json["pixel_mask_path"] = orNull(pixelMaskPath);
    json["is_animated"] = isAnimated;
    json["animation_asset_path"] = orNull(animationAssetPath);
    json["thumbnail_path"] = orNull(thumbnailPath);
    json["tags"] = orNull(tags);
    return json;
}

// Leaves zOrderOverride as it is, so an item's own override survives the change of its default.
AvatarItem AvatarItem::withDefaultZOrder(int zOrder) const {
    AvatarItem copy = *this;
    copy.defaultZOrder = zOrder;
    return copy;
}

}  // namespace quorvane

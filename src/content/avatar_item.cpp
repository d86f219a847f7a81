#include "content/avatar_item.h"

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// An optional list whose elements must all be texts; absent or null gives no list.
std::optional<std::vector<std::string>> optionalTextList(const Json& json, std::string_view key) {
    if (!json::has(json, key)) return std::nullopt;
    const Json& list = json::require(json, key);
    if (!list.is_array()) throw JsonFormatError(std::string(key), "expected array, found " + jsonKindName(list));
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        texts.push_back(json::asString(list[i], std::string(key) + "[" + std::to_string(i) + "]"));
    return texts;
}

template <typename T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

AvatarItem AvatarItem::fromJson(const Json& json) {
    json::requireObject(json, "item");
    AvatarItem item;
    item.id = json::requireString(json, "id");
    item.name = json::requireString(json, "name");
    item.slot = avatarSlotFromName(json::requireString(json, "slot"));
    item.assetPath = json::requireString(json, "asset_path");
    item.defaultZOrder = json::readIntFromNumber(json, "default_z_order", 0);
    item.zOrderOverride = json::optionalIntFromNumber(json, "z_order_override");
    item.offsetX = json::readNumber(json, "offset_x", 0.0);
    item.offsetY = json::readNumber(json, "offset_y", 0.0);
    if (auto names = optionalTextList(json, "hide_slots")) {
        std::vector<AvatarSlot> slots;
        slots.reserve(names->size());
        for (const std::string& name : *names) slots.push_back(avatarSlotFromName(name));
        item.hideSlots = std::move(slots);
    }
    item.pixelMaskPath = json::optionalString(json, "pixel_mask_path");
    item.isAnimated = json::readBool(json, "is_animated", false);
    item.animationAssetPath = json::optionalString(json, "animation_asset_path");
    item.thumbnailPath = json::optionalString(json, "thumbnail_path");
    item.tags = optionalTextList(json, "tags");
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
    if (hideSlots) {
        Json names = Json::array();
        for (AvatarSlot hidden : *hideSlots) names.push_back(std::string(enumName(hidden)));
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

AvatarItem AvatarItem::withDefaultZOrder(int zOrder) const {
    AvatarItem copy = *this;
    copy.defaultZOrder = zOrder;
    return copy;
}

}  // namespace quorvane

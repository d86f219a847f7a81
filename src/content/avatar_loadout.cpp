/*
 * Holds the rules for reading, writing, changing and comparing an avatar loadout. The with...
 * methods copy the whole loadout, alter one part and return the copy, leaving the source
 * untouched. The equipped map is keyed by slot name and not by enumerator, so look-ups and changes
 * go through enumName.
 */
#include "content/avatar_loadout.h"

#include <nlohmann/json.hpp>

namespace quorvane {

AvatarCropRect AvatarCropRect::fromJson(const Json& json) {
    json::requireObject(json, "crop");
    // The defaults describe the full width and the top 0.4 of the height, and each edge falls back
    // on its own: a crop with just "left" set to 0.2 gives 0.2, 0, 1 and 0.4.
    return {json::readReal(json, "left", 0.0), json::readReal(json, "top", 0.0), json::readReal(json, "right", 1.0),
            json::readReal(json, "bottom", 0.4)};
}

Json AvatarCropRect::toJson() const {
    Json json = Json::object();
    json["left"] = left;
    json["top"] = top;
    json["right"] = right;
    json["bottom"] = bottom;
    return json;
}

AvatarLoadout AvatarLoadout::fromJson(const Json& json) {
    json::requireObject(json, "loadout");
    AvatarLoadout loadout;
    loadout.bodyType = avatarBodyTypeFromName(json::readString(json, "body_type", "male"));
    if (json::has(json, "equipped")) {
        const Json& equipped = json::requireObjectAt(json, "equipped");
        // Slot names are taken over as they stand, without avatarSlotFromName, so an entry for an
        // unknown slot is kept and written out again by toJson().
        for (const auto& [slotName, itemId] : equipped.items())
            loadout.equipped.insert_or_assign(slotName, json::asString(itemId, "equipped." + slotName));
    }
    loadout.displayMode = avatarDisplayModeFromName(json::readString(json, "display_mode", "portrait"));
    if (json::has(json, "custom_crop"))
        loadout.customCrop = json::readNested(json, "custom_crop", AvatarCropRect::fromJson);
    return loadout;
}

Json AvatarLoadout::toJson() const {
    Json json = Json::object();
    json["body_type"] = std::string(enumName(bodyType));
    Json equippedJson = Json::object();
    for (const auto& [slotName, itemId] : equipped)
        equippedJson[slotName] = itemId;
    json["equipped"] = std::move(equippedJson);
    json["display_mode"] = std::string(enumName(displayMode));
    json["custom_crop"] = customCrop ? customCrop->toJson() : Json(nullptr);
    return json;
}

std::string AvatarLoadout::toJsonString() const {
    return toJson().dump();
}

AvatarLoadout AvatarLoadout::fromJsonString(std::string_view text) {
    return fromJson(json::parse(text, "avatar loadout"));
}

std::optional<std::string> AvatarLoadout::getEquippedItemId(AvatarSlot slot) const {
    auto it = equipped.find(std::string(enumName(slot)));
    if (it == equipped.end())
        return std::nullopt;
    return it->second;
}

AvatarLoadout AvatarLoadout::withEquipped(AvatarSlot slot, const std::string& itemId) const {
    AvatarLoadout copy = *this;
    // A slot holds one item, so equipping it again replaces the id; the slot then keeps its
    // earlier place in the map's order.
    copy.equipped.insert_or_assign(std::string(enumName(slot)), itemId);
    return copy;
}

AvatarLoadout AvatarLoadout::withUnequipped(AvatarSlot slot) const {
    AvatarLoadout copy = *this;
    // Erasing a slot that wears nothing has no effect, and the copy then equals the source.
    copy.equipped.erase(std::string(enumName(slot)));
    return copy;
}

AvatarLoadout AvatarLoadout::withDisplayMode(AvatarDisplayMode mode) const {
    AvatarLoadout copy = *this;
    copy.displayMode = mode;
    return copy;
}

AvatarLoadout AvatarLoadout::withBodyType(AvatarBodyType type) const {
    AvatarLoadout copy = *this;
    copy.bodyType = type;
    return copy;
}

// Written by hand because tsl::ordered_map's own comparison depends on insertion order. Here hat
// then top equals top then hat if the ids match.
bool AvatarLoadout::operator==(const AvatarLoadout& other) const {
    if (bodyType != other.bodyType || displayMode != other.displayMode || customCrop != other.customCrop ||
        equipped.size() != other.equipped.size())
        return false;
    // The sizes are already known to be equal and keys are unique, so looking up this side's
    // entries in the other proves both directions.
    for (const auto& [slotName, itemId] : equipped) {
        auto it = other.equipped.find(slotName);
        if (it == other.equipped.end() || it->second != itemId)
            return false;
    }
    return true;
}

}  // namespace quorvane

/*
 * Converts the avatar canvas configuration between JSON and its structs, and answers look-ups of
 * bodies and slot layers. Reading goes from the outside in: the configuration reads each body,
 * which reads each anchor, and an error on the way out gains the place where it arose. Writing
 * mirrors the same keys.
 */
#include "content/avatar_config.h"

#include <nlohmann/json.hpp>

namespace quorvane {

AvatarAnchorPoint AvatarAnchorPoint::fromJson(const Json& json) {
    json::requireObject(json, "anchor");
    return {json::requireString(json, "slot"), json::requireReal(json, "x"), json::requireReal(json, "y")};
}

Json AvatarAnchorPoint::toJson() const {
    Json json = Json::object();
    json["slot"] = slot;
    json["x"] = x;
    json["y"] = y;
    return json;
}

AvatarBodyConfig AvatarBodyConfig::fromJson(const Json& json) {
    json::requireObject(json, "body");
    AvatarBodyConfig body;
    // An unknown name becomes male instead of an error, so such a body can be the one
    // getBodyConfig finds for male.
    body.bodyType = avatarBodyTypeFromName(json::requireString(json, "body_type"));
    body.assetPath = json::requireString(json, "asset_path");
    const Json& anchors = json::requireObjectAt(json, "anchors");
    for (const auto& [slotName, anchor] : anchors.items()) {
        try {
            body.anchors.insert_or_assign(slotName, AvatarAnchorPoint::fromJson(anchor));
        } catch (const JsonFormatError& error) {
            // Adds the entry's place on the way out, such as anchors.hat; the loop over body_types
            // adds its own index around it.
            throw error.within("anchors." + slotName);
        }
    }
    return body;
}

Json AvatarBodyConfig::toJson() const {
    Json json = Json::object();
    json["body_type"] = std::string(enumName(bodyType));
    json["asset_path"] = assetPath;
    Json anchorsJson = Json::object();
    for (const auto& [slotName, anchor] : anchors)
        anchorsJson[slotName] = anchor.toJson();
    json["anchors"] = std::move(anchorsJson);
    return json;
}

AvatarConfig AvatarConfig::fromJson(const Json& json) {
    json::requireObject(json, "avatar configuration");
    AvatarConfig config;
    config.canvasWidth = json::readTruncatedInt32(json, "canvas_width", 512);
    config.canvasHeight = json::readTruncatedInt32(json, "canvas_height", 1024);
    const Json& bodies = json::requireArray(json, "body_types");
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        try {
            config.bodyTypes.push_back(AvatarBodyConfig::fromJson(bodies[i]));
        } catch (const JsonFormatError& error) {
            // The index counts from zero, so a fault in the second body is reported under
            // body_types[1].
            throw error.within("body_types[" + std::to_string(i) + "]");
        }
    }
    const Json& zOrders = json::requireObjectAt(json, "default_slot_z_order");
    for (const auto& [slotName, zOrder] : zOrders.items()) {
        // asInt32 gets the full key, such as default_slot_z_order.hat, so this loop needs no try
        // block to add the place.
        const std::string key = "default_slot_z_order." + slotName;
        config.defaultSlotZOrder.insert_or_assign(slotName, json::asInt32(zOrder, key));
    }
    config.portraitCropFraction = json::readReal(json, "portrait_crop_fraction", 0.4);
    return config;
}

Json AvatarConfig::toJson() const {
    Json json = Json::object();
    json["canvas_width"] = canvasWidth;
    json["canvas_height"] = canvasHeight;
    Json bodies = Json::array();
    for (const AvatarBodyConfig& body : bodyTypes)
        bodies.push_back(body.toJson());
    json["body_types"] = std::move(bodies);
    Json zOrders = Json::object();
    for (const auto& [slotName, zOrder] : defaultSlotZOrder)
        zOrders[slotName] = zOrder;
    json["default_slot_z_order"] = std::move(zOrders);
    json["portrait_crop_fraction"] = portraitCropFraction;
    return json;
}

// The pointer refers to an element of bodyTypes: it is valid while this configuration lives and
// the vector is not changed.
const AvatarBodyConfig* AvatarConfig::getBodyConfig(AvatarBodyType bodyType) const {
    for (const AvatarBodyConfig& body : bodyTypes)
        if (body.bodyType == bodyType)
            return &body;
    return bodyTypes.empty() ? nullptr : &bodyTypes.front();
}

// Slots are stored under their value names, so the enumerator is turned into its name first. A
// result of 0 can mean a configured 0 or a missing entry.
int AvatarConfig::zOrderFor(AvatarSlot slot) const {
    auto it = defaultSlotZOrder.find(std::string(enumName(slot)));
    return it == defaultSlotZOrder.end() ? 0 : it->second;
}

}  // namespace quorvane

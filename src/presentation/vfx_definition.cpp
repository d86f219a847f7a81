/*
 * Converts effect definitions to and from JSON and derives how long an effect runs from the timing
 * of its layers. Keys missing from the input keep the defaults of a fresh VfxDefinition, because
 * each read passes the current member as its fallback.
 */
#include "presentation/vfx_definition.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quorvane {

// Layers ending at 0.7 (delay 0.2, duration 0.5) and 0.6 give 0.7, whatever totalDuration says.
// Starting from 0 means that layers ending at or before 0 do not count.
double VfxDefinition::calculatedDuration() const {
    double latestEnd = 0.0;
    for (const VfxLayer& layer : layers)
        latestEnd = std::max(latestEnd, layer.delay + layer.duration);
    return latestEnd > 0.0 ? latestEnd : totalDuration;
}

VfxDefinition VfxDefinition::fromJson(const Json& object) {
    json::requireObject(object, "");
    VfxDefinition d;
    if (auto it = object.find("layers"); it != object.end() && it->is_array()) {
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            if (!entry.is_object())
                continue;
            // The index is the position in the input list, not in d.layers: after one skipped
            // entry, the layer stored at 0 is reported as 1.
            d.layers.push_back(json::within(json::elementKey("layers", i), [&] { return VfxLayer::fromJson(entry); }));
        }
    }
    d.id = json::readString(object, "id", d.id);
    d.name = json::readString(object, "name", d.name);
    d.description = json::optionalString(object, "description");
    if (json::has(object, "tags")) {
        const Json& tags = json::requireArray(object, "tags");
        for (std::size_t i = 0; i < tags.size(); ++i)
            d.tags.push_back(json::asString(tags[i], json::elementKey("tags", i)));
    }
    d.totalDuration = json::readReal(object, "total_duration", d.totalDuration);
    d.requiresSource = json::readBool(object, "requires_source", d.requiresSource);
    d.requiresTarget = json::readBool(object, "requires_target", d.requiresTarget);
    d.isAreaEffect = json::readBool(object, "is_area_effect", d.isAreaEffect);
    return d;
}

Json VfxDefinition::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    // An unset description is left out rather than written as null.
    if (description)
        out["description"] = *description;
    out["tags"] = tags;
    Json layerList = Json::array();
    for (const VfxLayer& layer : layers)
        layerList.push_back(layer.toJson());
    out["layers"] = std::move(layerList);
    out["total_duration"] = totalDuration;
    out["requires_source"] = requiresSource;
    out["requires_target"] = requiresTarget;
    out["is_area_effect"] = isAreaEffect;
    return out;
}

}  // namespace quorvane

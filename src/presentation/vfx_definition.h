#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "presentation/vfx_layer.h"

namespace quorvane {

// One visual effect: a named, timed stack of layers drawn in list order. Immutable once loaded and
// shared by reference (`VfxDefinitionPtr`).
struct VfxDefinition {
    std::string id = "unknown";
    std::string name = "Unknown Effect";
    std::optional<std::string> description;
    std::vector<std::string> tags;  // free labels: karma ("white"), kind ("spell", "projectile")
    std::vector<VfxLayer> layers;
    double totalDuration = 1.0;   // the length when the layers give none
    bool requiresSource = false;  // travels from a source to the target (projectiles, beams)
    bool requiresTarget = true;
    bool isAreaEffect = false;

    // The latest end (delay + duration) over the layers; "total_duration" when that is not above 0.
    // A looping layer does not lengthen the effect.
    double calculatedDuration() const;

    // Layers that are not objects are skipped, as is a "layers" value that is not a list; any other
    // value of the wrong kind fails the whole definition with a JsonFormatError naming its key.
    static VfxDefinition fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const VfxDefinition&) const = default;
};

using VfxDefinitionPtr = std::shared_ptr<const VfxDefinition>;

}  // namespace quorvane

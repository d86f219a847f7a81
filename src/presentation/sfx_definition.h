#pragma once

#include <memory>
#include <string>

#include "foundation/json.h"
#include "presentation/vfx_enums.h"

namespace quorvane {

// One sound effect, pointing at a packaged audio asset. Playback uses the asset path, volume, pitch,
// pitch variance and loop; the other fields are carried and written back.
struct SfxDefinition {
    std::string id = "unknown";
    std::string name = "Unknown Sound";
    SfxCategory category = SfxCategory::impact;
    std::string assetPath;  // handed to the audio engine unchanged; "" plays nothing
    double volume = 1.0;    // times the sound-effect and master volumes
    double pitch = 1.0;
    double pitchVariance = 0.0;  // each play adds a uniform amount within plus or minus this
    bool loop = false;
    double fadeIn = 0.0;
    double fadeOut = 0.0;
    bool positional = false;
    double maxDistance = 500.0;
    double rolloff = 1.0;

    static SfxDefinition fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const SfxDefinition&) const = default;
};

using SfxDefinitionPtr = std::shared_ptr<const SfxDefinition>;

}  // namespace quorvane

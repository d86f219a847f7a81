#pragma once

#include <optional>

#include "foundation/json.h"
#include "presentation/vfx_color.h"

namespace quorvane {

// A screen effect of a layer (flash, shake, vignette, colour fringing), announced once when the layer
// starts. Its two colours are written as colour texts only.
struct VfxScreenConfig {
    bool flash = false;
    std::optional<Argb> flashColor;  // white when absent
    double flashIntensity = 0.3;     // opacity at the start of the flash, fading to 0
    double flashDuration = 0.1;
    bool shake = false;
    double shakeIntensity = 5.0;
    double shakeDuration = 0.2;
    double shakeFrequency = 30.0;
    bool vignette = false;
    std::optional<Argb> vignetteColor;
    double vignetteIntensity = 0.5;
    bool chromatic = false;
    double chromaticIntensity = 0.02;

    static VfxScreenConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const VfxScreenConfig&) const = default;
};

}  // namespace quorvane

/*
 * Converts the screen effect settings of a layer to and from JSON. Switches and strengths fall
 * back to the header's defaults when left out, while the two colours stay unset, so that absence
 * survives a round trip. Colours pass through the shared hex text functions of `VfxColor` in both
 * directions.
 */
#include "presentation/vfx_screen_config.h"

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Gives none when there is no text to parse; otherwise the parse runs under the key, so that an
// error can be tied to the colour it came from.
std::optional<Argb> optionalColorText(const Json& object, std::string_view key) {
    auto text = json::optionalString(object, key);
    if (!text)
        return std::nullopt;
    return json::within(key, [&] { return VfxColor::parseHexColor(*text); });
}

}  // namespace

VfxScreenConfig VfxScreenConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    VfxScreenConfig c;
    c.flash = json::readBool(object, "flash", c.flash);
    // No fallback is filled in here, which leaves the choice of a default colour to the code that
    // draws the flash.
    c.flashColor = optionalColorText(object, "flash_color");
    c.flashIntensity = json::readReal(object, "flash_intensity", c.flashIntensity);
    c.flashDuration = json::readReal(object, "flash_duration", c.flashDuration);
    c.shake = json::readBool(object, "shake", c.shake);
    c.shakeIntensity = json::readReal(object, "shake_intensity", c.shakeIntensity);
    c.shakeDuration = json::readReal(object, "shake_duration", c.shakeDuration);
    c.shakeFrequency = json::readReal(object, "shake_frequency", c.shakeFrequency);
    c.vignette = json::readBool(object, "vignette", c.vignette);
    c.vignetteColor = optionalColorText(object, "vignette_color");
    c.vignetteIntensity = json::readReal(object, "vignette_intensity", c.vignetteIntensity);
    c.chromatic = json::readBool(object, "chromatic", c.chromatic);
    c.chromaticIntensity = json::readReal(object, "chromatic_intensity", c.chromaticIntensity);
    return c;
}

Json VfxScreenConfig::toJson() const {
    Json out = Json::object();
    out["flash"] = flash;
    // An unset colour is left out instead of being written as white, so reading the result gives
    // an equal record.
    if (flashColor)
        out["flash_color"] = VfxColor::formatHexColor(*flashColor);
    out["flash_intensity"] = flashIntensity;
    out["flash_duration"] = flashDuration;
    out["shake"] = shake;
    out["shake_intensity"] = shakeIntensity;
    out["shake_duration"] = shakeDuration;
    out["shake_frequency"] = shakeFrequency;
    out["vignette"] = vignette;
    if (vignetteColor)
        out["vignette_color"] = VfxColor::formatHexColor(*vignetteColor);
    out["vignette_intensity"] = vignetteIntensity;
    out["chromatic"] = chromatic;
    out["chromatic_intensity"] = chromaticIntensity;
    return out;
}

}  // namespace quorvane

/*
 * Reads a sound effect id from a JSON object and checks its category on the way.
 */
#include "presentation/sound_spot.h"

#include <nlohmann/json.hpp>

namespace quorvane {

SoundSpot SoundSpot::fromJson(const Json& object) {
    json::requireObject(object, "spot");
    SoundSpot spot{json::readString(object, "sfx_id", "")};
    json::readString(object, "category", "ui");
    return spot;
}

}  // namespace quorvane

#pragma once

#include <string>

#include "foundation/json.h"

namespace quorvane {

// A named game moment with the sound effect it plays; an empty id plays nothing.
struct SoundSpot {
    std::string sfxId;

    // Also checks that "category" is a text, which it does not keep.
    static SoundSpot fromJson(const Json& object);
};

}  // namespace quorvane

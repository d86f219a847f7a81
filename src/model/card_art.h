#pragma once

#include <optional>
#include <string>

#include "foundation/json.h"

namespace quorvane {

// The picture of a card ("art", camelCase keys).
struct CardArt {
    std::string imagePath;  // required, e.g. "assets/card_art/minor_arcana/image(13).jpg"
    bool isTemp = false;    // a placeholder; card views stamp it as such
    std::optional<std::string> artist;
    std::optional<std::string> variant;

    static CardArt fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const CardArt&) const = default;
};

}  // namespace quorvane

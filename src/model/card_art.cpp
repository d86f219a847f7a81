/*
 * Reads and writes a card's picture record, demanding just the image path and writing absent texts
 * as null.
 */
#include "model/card_art.h"

#include <nlohmann/json.hpp>

namespace quorvane {

CardArt CardArt::fromJson(const Json& object) {
    json::requireObject(object, "");
    CardArt art;
    art.imagePath = json::requireString(object, "imagePath");
    art.isTemp = json::readBool(object, "isTemp", false);
    art.artist = json::optionalString(object, "artist");
    art.variant = json::optionalString(object, "variant");
    return art;
}

Json CardArt::toJson() const {
    Json object = Json::object();
    object["imagePath"] = imagePath;
    // All four keys are written, so even an ordinary picture carries an explicit false here.
    object["isTemp"] = isTemp;
    object["artist"] = json::orNull(artist);
    object["variant"] = json::orNull(variant);
    return object;
}

}  // namespace quorvane

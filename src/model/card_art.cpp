#include "model/card_art.h"

#include "model/card_json_io.h"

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
    object["isTemp"] = isTemp;
    object["artist"] = cardjson::orNull(artist);
    object["variant"] = cardjson::orNull(variant);
    return object;
}

}  // namespace quorvane

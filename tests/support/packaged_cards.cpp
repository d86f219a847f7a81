#include "support/packaged_cards.h"

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"

namespace quorvane::testing {

Json packagedCardJson(std::string_view path) {
    const std::string key = "assets/cards/" + std::string(path) + ".json";
    return json::parse(AssetBundle::instance().readText(key), key);
}

std::shared_ptr<const CardModel> packagedCard(std::string_view path) {
    return CardModel::sharedFromJson(packagedCardJson(path));
}

CardEffect effectFromJson(std::string_view text) {
    return CardEffect::fromJson(json::parse(text, "effect"));
}

std::shared_ptr<const CardModel> packagedToken(const std::string& id) {
    if (!AssetBundle::instance().contains("assets/cards/tokens/" + id + ".json"))
        return nullptr;
    return packagedCard("tokens/" + id);
}

}  // namespace quorvane::testing

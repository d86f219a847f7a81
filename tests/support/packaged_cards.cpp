#include "support/packaged_cards.h"

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"

namespace quorvane::testing {

namespace {

// The bundle key of the card file a path or a bare id names.
std::string cardKey(std::string_view path) {
    if (path.find('/') != std::string_view::npos)
        return "assets/cards/" + std::string(path) + ".json";
    const AssetBundle& bundle = AssetBundle::instance();
    for (const char* folder : {"major_arcana", "minor_arcana", "tokens"}) {
        std::string key = std::string("assets/cards/") + folder + "/" + std::string(path) + ".json";
        if (bundle.contains(key))
            return key;
    }
    throw std::logic_error("no packaged card " + std::string(path));
}

}  // namespace

Json packagedCardJson(std::string_view path) {
    const std::string key = cardKey(path);
    return json::parse(AssetBundle::instance().readText(key), key);
}

std::shared_ptr<const CardModel> packagedCard(std::string_view path) {
    static std::mutex guard;
    // By the card file's key, so that a path and a bare id of one file give one card.
    static std::map<std::string, std::shared_ptr<const CardModel>, std::less<>> read;
    const std::lock_guard lock(guard);
    const std::string key = cardKey(path);
    if (const auto found = read.find(key); found != read.end())
        return found->second;
    auto card = CardModel::sharedFromJson(json::parse(AssetBundle::instance().readText(key), key));
    read.emplace(key, card);
    return card;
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

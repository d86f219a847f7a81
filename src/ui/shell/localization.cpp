/*
 * Flattens a nested JSON file into a table of dotted keys and looks screen texts up in it. The
 * first instance() call creates the object and loads it; later calls reuse it even if that load
 * failed, so every lookup then returns its key.
 */
#include "ui/shell/localization.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

std::unique_ptr<Localization>& slot() {
    static std::unique_ptr<Localization> instance;
    return instance;
}

// {"app": {"title": "X"}} becomes "app.title" with the text "X". Values that are neither objects
// nor strings, such as numbers and arrays, are skipped.
void flatten(const Json& node, const std::string& prefix, std::unordered_map<std::string, std::string>& out) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
            flatten(*it, key, out);
        } else if (it->is_string()) {
            out[key] = it->get<std::string>();
        }
    }
}

}  // namespace

Localization& Localization::instance() {
    auto& instance = slot();
    if (!instance) {
        instance = std::make_unique<Localization>();
        instance->load(AssetBundle::instance());
    }
    return *instance;
}

void Localization::resetForTesting() {
    slot().reset();
}

void Localization::load(const AssetBundle& bundle) {
    // loadFromJson clears too, but is not reached when readText throws; without this line the old
    // texts would stay.
    texts_.clear();
    try {
        loadFromJson(bundle.readText(kTranslationFile));
    } catch (const std::exception& error) {
        Log::line("Localization", std::string("Failed to load translations: ") + error.what());
    }
}

void Localization::loadFromJson(std::string_view json) {
    texts_.clear();
    Json root = json::parse(json, kTranslationFile);
    if (root.is_object())
        flatten(root, "", texts_);
}

QString Localization::text(std::string_view key) const {
    auto it = texts_.find(std::string(key));
    if (it == texts_.end())
        return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    return QString::fromStdString(it->second);
}

}  // namespace quorvane

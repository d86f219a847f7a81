/*
 * Fills the item registry from the packaged manifests, using a configuration that is loaded
 * separately. Callers load the configuration first, because its slot layers replace the
 * default_z_order each item carries in its manifest.
 */
#include "content/avatar_item_loader.h"

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"

namespace quorvane {
namespace {

bool isManifestPath(std::string_view path) {
    return path.starts_with(AvatarItemLoader::kAvatarFolder) && path.ends_with(AvatarItemLoader::kManifestSuffix);
}

// Inserts straight into the caller's registry, one item at a time, so that a throw halfway leaves
// the earlier items in it.
void loadManifest(const AssetBundle& bundle, const std::string& path, const AvatarConfig& config,
                  AvatarItemRegistry& registry) {
    const Json items = json::parse(bundle.readText(path), path);
    if (!items.is_array())
        throw JsonFormatError(path, "expected array, found " + jsonKindName(items));
    for (const Json& element : items) {
        AvatarItem item = AvatarItem::fromJson(element);
        const int zOrder = config.zOrderFor(item.slot);
        // The id is copied out first because the key is moved into the registry while item still
        // has to supply the value.
        std::string id = item.id;
        registry.insert_or_assign(std::move(id), item.withDefaultZOrder(zOrder));
    }
}

}  // namespace

QCoro::Task<AvatarConfig> AvatarItemLoader::loadConfig() {
    try {
        const Json json = json::parse(AssetBundle::instance().readText(kConfigPath), kConfigPath);
        co_return AvatarConfig::fromJson(json);
    } catch (const std::exception&) {
        co_return AvatarConfig{};
    }
}

// The configuration is taken by value, so the coroutine frame owns it and a caller's temporary
// cannot expire while the task is suspended.
QCoro::Task<AvatarItemRegistry> AvatarItemLoader::loadAllItems(AvatarConfig config) {
    AvatarItemRegistry registry;
    std::vector<std::string> manifests;
    try {
        for (const std::string& path : AssetBundle::instance().list(kAvatarFolder))
            if (isManifestPath(path))
                manifests.push_back(path);
    } catch (const std::exception&) {
        co_return registry;
    }
    for (const std::string& path : manifests) {
        try {
            loadManifest(AssetBundle::instance(), path, config, registry);
        } catch (const std::exception&) {
            // The items before the fault stay; the next manifest is read.
        }
    }
    co_return registry;
}

}  // namespace quorvane

/*
 * Keeps the avatar configuration, the item registry and the current loadout in one shared, lazily
 * created service. initialize() fills them in order, and saveLoadout() updates the current loadout
 * before writing it to the preferences.
 */
#include "content/avatar_service.h"

#include <memory>

#include "foundation/preference_store.h"

namespace quorvane {
namespace {
std::unique_ptr<AvatarService>& sharedInstance() {
    static std::unique_ptr<AvatarService> service;
    return service;
}
}  // namespace

AvatarService& AvatarService::instance() {
    auto& service = sharedInstance();
    if (!service)
        service = std::make_unique<AvatarService>();
    return *service;
}

// Destroys the previous service, so references taken from instance() before this call must not be
// used afterwards.
void AvatarService::resetForTesting() {
    sharedInstance() = std::make_unique<AvatarService>();
}

QCoro::Task<void> AvatarService::initialize() {
    if (isInitialized_)
        co_return;
    config_ = co_await AvatarItemLoader::loadConfig();
    // Must follow the configuration, since the items take their layers from it.
    items_ = co_await AvatarItemLoader::loadAllItems(config_);
    currentLoadout_ = readSavedLoadout();
    // Set last, so isInitialized() does not report true while either load is still awaited.
    isInitialized_ = true;
}

std::optional<AvatarLoadout> AvatarService::readSavedLoadout() {
    try {
        std::optional<std::string> saved = PreferenceStore::instance().getString(kLoadoutKey);
        if (!saved)
            return std::nullopt;
        return AvatarLoadout::fromJsonString(*saved);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<void> AvatarService::saveLoadout(AvatarLoadout loadout) {
    currentLoadout_ = loadout;
    PreferenceStore::instance().setString(kLoadoutKey, loadout.toJsonString());
    co_return;
}

std::vector<AvatarItem> AvatarService::getItemsForSlot(AvatarSlot slot) const {
    std::vector<AvatarItem> result;
    for (const auto& [id, item] : items_)
        if (item.slot == slot)
            result.push_back(item);
    return result;
}

}  // namespace quorvane

#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "content/avatar_config.h"
#include "content/avatar_item_loader.h"
#include "content/avatar_loadout.h"

namespace quorvane {

// The process-wide registry of avatar items with the avatar configuration and the player's current
// loadout, which it keeps in the preference "avatar_loadout".
class AvatarService {
public:
    static constexpr const char* kLoadoutKey = "avatar_loadout";

    static AvatarService& instance();
    // Tests only: replaces the instance by a fresh, uninitialised one.
    static void resetForTesting();

    // Loads the configuration, the items and the saved loadout, once. Never fails: broken content gives
    // defaults or fewer items, and an unreadable saved loadout gives none.
    QCoro::Task<void> initialize();
    // Makes the loadout current at once, then stores it. A failure of the preference store reaches the
    // caller; the loadout is current all the same.
    QCoro::Task<void> saveLoadout(AvatarLoadout loadout);

    // The registry's items of that slot, in registry order.
    std::vector<AvatarItem> getItemsForSlot(AvatarSlot slot) const;
    // A loadout is current and wears at least one item.
    bool hasActiveAvatar() const { return currentLoadout_ && currentLoadout_->hasEquippedItems(); }

    const AvatarConfig& config() const { return config_; }
    const AvatarItemRegistry& items() const { return items_; }
    const std::optional<AvatarLoadout>& currentLoadout() const { return currentLoadout_; }
    bool isInitialized() const { return isInitialized_; }

private:
    static std::optional<AvatarLoadout> readSavedLoadout();

    AvatarConfig config_;
    AvatarItemRegistry items_;
    std::optional<AvatarLoadout> currentLoadout_;
    bool isInitialized_ = false;
};

}  // namespace quorvane

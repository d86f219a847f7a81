#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QObject>

#include "content/avatar_config.h"
#include "content/avatar_item_loader.h"
#include "content/avatar_loadout.h"

namespace quorvane {

class AvatarService;

// The state behind the avatar builder: the loadout being edited (a new copy on every change), the slot
// whose items the inventory shows, the inventory's search text and whether the loadout has unsaved
// changes. The avatar service's loadout changes only on `saveAvatar`. Every operation that changes what
// the views show ends with `changed()`.
class AvatarBuilderController : public QObject {
    Q_OBJECT

public:
    // Writes a loadout; the avatar service's `saveLoadout` unless a test gives another.
    using Saver = std::function<QCoro::Task<void>(AvatarLoadout)>;

    explicit AvatarBuilderController(AvatarService& service, Saver saver = {}, QObject* parent = nullptr);

    const AvatarLoadout& loadout() const { return loadout_; }
    AvatarSlot selectedSlot() const { return selectedSlot_; }
    const std::string& searchQuery() const { return searchQuery_; }
    bool isDirty() const { return isDirty_; }
    bool isSaving() const { return savesRunning_ > 0; }
    const AvatarItemRegistry& itemRegistry() const;
    const AvatarConfig& config() const;

    std::optional<std::string> getEquippedItemId(AvatarSlot slot) const { return loadout_.getEquippedItemId(slot); }
    // The registered item worn in the slot, or null (also for an id the registry does not hold).
    const AvatarItem* getEquippedItem(AvatarSlot slot) const;
    // The selected slot's items that match the search (name, id or a tag, ignoring letter case), by name.
    std::vector<AvatarItem> filteredItems() const;

    // Another slot empties the search; the same slot does nothing.
    void selectSlot(AvatarSlot slot);
    void setSearchQuery(const std::string& query);
    void equipItem(const AvatarItem& item);
    void unequipSlot(AvatarSlot slot);
    // Another body type keeps the items; the same one does nothing.
    void setBodyType(AvatarBodyType type);
    // Always counts as a change, also for the mode already set.
    void setDisplayMode(AvatarDisplayMode mode);
    // Takes every item off; body type, display mode and crop stay.
    void clearAll();
    // Back to the service's loadout (the default one when it has none); slot and search stay.
    void revert();
    // Writes the loadout. True when it was stored; the unsaved flag clears only when the loadout written is
    // still the one being edited (an edit made while the write ran stays unsaved). A failed write leaves
    // the flag set and is reported as false.
    QCoro::Task<bool> saveAvatar();

Q_SIGNALS:
    void changed();

private:
    void change(AvatarLoadout next);

    AvatarService& service_;
    Saver saver_;
    AvatarLoadout loadout_;
    AvatarSlot selectedSlot_ = AvatarSlot::hair;
    std::string searchQuery_;
    bool isDirty_ = false;
    std::uint64_t revision_ = 0;  // counts the edits of the loadout
    int savesRunning_ = 0;
};

}  // namespace quorvane

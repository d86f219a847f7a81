/*
 * Keeps the avatar being edited apart from the one the service holds, and tells the views when to
 * redraw. Edits go through change(), which replaces the loadout, raises the revision and marks it
 * unsaved. Saving remembers the revision it writes and compares it afterwards, so edits made
 * during the write are not taken for saved ones. Slot and search are view state and leave the
 * revision alone.
 */
#include "ui/avatar_builder/avatar_builder_controller.h"

#include <QPointer>
#include <algorithm>

#include "content/avatar_service.h"
#include "foundation/log.h"

namespace quorvane {

namespace {

std::string avatarLowerCase(std::string text) {
    // Each byte is passed as unsigned char because tolower has undefined behaviour for negative
    // values, which plain char can give for non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// An empty saver is replaced by one that calls the service. The service is held by reference both
// there and in service_, so it must outlive the controller.
AvatarBuilderController::AvatarBuilderController(AvatarService& service, Saver saver, QObject* parent)
    : QObject(parent),
      service_(service),
      saver_(saver ? std::move(saver)
                   : Saver([&service](AvatarLoadout loadout) { return service.saveLoadout(std::move(loadout)); })),
      loadout_(service.currentLoadout().value_or(AvatarLoadout{})) {}

const AvatarItemRegistry& AvatarBuilderController::itemRegistry() const {
    return service_.items();
}

const AvatarConfig& AvatarBuilderController::config() const {
    return service_.config();
}

const AvatarItem* AvatarBuilderController::getEquippedItem(AvatarSlot slot) const {
    const auto id = getEquippedItemId(slot);
    if (!id)
        return nullptr;
    const auto found = itemRegistry().find(*id);
    // The pointer leads into the service's registry, so it is good only while that entry stays
    // there.
    return found == itemRegistry().end() ? nullptr : &found->second;
}

std::vector<AvatarItem> AvatarBuilderController::filteredItems() const {
    std::vector<AvatarItem> items = service_.getItemsForSlot(selectedSlot_);
    if (!searchQuery_.empty()) {
        const std::string query = avatarLowerCase(searchQuery_);
        // An item is dropped only when its name, its id and all its tags lack the query; an empty
        // search skips this step and keeps the whole slot.
        std::erase_if(items, [&](const AvatarItem& item) {
            if (avatarLowerCase(item.name).find(query) != std::string::npos ||
                avatarLowerCase(item.id).find(query) != std::string::npos)
                return false;
            if (item.tags)
                for (const auto& tag : *item.tags)
                    if (avatarLowerCase(tag).find(query) != std::string::npos)
                        return false;
            return true;
        });
    }
    // Names compare byte by byte, so "Zebra" sorts before "apple"; items with equal names keep the
    // order the service gave.
    std::stable_sort(items.begin(), items.end(),
                     [](const AvatarItem& a, const AvatarItem& b) { return a.name < b.name; });
    return items;
}

void AvatarBuilderController::selectSlot(AvatarSlot slot) {
    if (slot == selectedSlot_)
        return;
    selectedSlot_ = slot;
    searchQuery_.clear();
    Q_EMIT changed();
}

void AvatarBuilderController::setSearchQuery(const std::string& query) {
    searchQuery_ = query;
    Q_EMIT changed();
}

void AvatarBuilderController::change(AvatarLoadout next) {
    // New edit operations should end here too: without the raised revision, a save that is still
    // running would clear the unsaved mark for an edit it never wrote.
    loadout_ = std::move(next);
    ++revision_;
    isDirty_ = true;
    Q_EMIT changed();
}

void AvatarBuilderController::equipItem(const AvatarItem& item) {
    change(loadout_.withEquipped(item.slot, item.id));
}

void AvatarBuilderController::unequipSlot(AvatarSlot slot) {
    change(loadout_.withUnequipped(slot));
}

void AvatarBuilderController::setBodyType(AvatarBodyType type) {
    if (type == loadout_.bodyType)
        return;
    change(loadout_.withBodyType(type));
}

void AvatarBuilderController::setDisplayMode(AvatarDisplayMode mode) {
    change(loadout_.withDisplayMode(mode));
}

void AvatarBuilderController::clearAll() {
    AvatarLoadout cleared = loadout_;
    cleared.equipped.clear();
    change(std::move(cleared));
}

void AvatarBuilderController::revert() {
    loadout_ = service_.currentLoadout().value_or(AvatarLoadout{});
    // A revert counts as a new revision, so a save begun before it leaves isDirty_ alone when it
    // finishes.
    ++revision_;
    isDirty_ = false;
    Q_EMIT changed();
}

QCoro::Task<bool> AvatarBuilderController::saveAvatar() {
    // The controller can be destroyed while the write is awaited, so members are touched again
    // only after this pointer is checked.
    QPointer<AvatarBuilderController> self = this;
    // If revision 4 is being written and an edit makes it 5, the numbers differ at the end and the
    // loadout stays marked as unsaved.
    const std::uint64_t written = revision_;
    // This is a count and not a flag because saves can overlap; isSaving() stays true until the
    // last one ends.
    ++savesRunning_;
    bool stored = true;
    try {
        co_await saver_(loadout_);
    } catch (const std::exception& error) {
        Log::line("AvatarBuilder", std::string("ERROR saving avatar: ") + error.what());
        stored = false;
    }
    if (!self)
        co_return stored;
    --savesRunning_;
    if (stored && revision_ == written)
        isDirty_ = false;
    // Sent after a failed write too, since isSaving() may have changed even though the loadout did
    // not.
    Q_EMIT changed();
    co_return stored;
}

}  // namespace quorvane

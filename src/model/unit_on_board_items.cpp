// Item slots: which slot an item fits, equipping and taking off. Every change of a slot rebuilds the
// item layer.

#include <algorithm>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

constexpr std::string_view kAnySlot = "any";

// Returns a reference in both cases, which is why the empty value is static: a local one would be
// gone after the return. Otherwise the reference points into the card and lasts only as long as it
// does.
const std::optional<std::string>& itemSlotType(const CardModel& itemCard) {
    static const std::optional<std::string> none;
    return itemCard.itemConfig ? itemCard.itemConfig->slotType : none;
}

}  // namespace

std::int64_t UnitOnBoard::itemSlotCount() const { return card->stats ? card->stats->itemSlots : 0; }

std::vector<std::string> UnitOnBoard::itemSlotTypes() const {
    return card->stats ? card->stats->itemSlotTypes : std::vector<std::string>{};
}

// Slots beyond the listed types count as "any". With three slots and one listed type, slots 1 and
// 2 take every type.
std::string UnitOnBoard::getSlotType(std::int64_t index) const {
    if (card->stats && index >= 0 && index < static_cast<std::int64_t>(card->stats->itemSlotTypes.size()))
        return card->stats->itemSlotTypes[static_cast<std::size_t>(index)];
    return std::string(kAnySlot);
}

std::int64_t UnitOnBoard::emptySlotCount() const {
    return itemSlotCount() - static_cast<std::int64_t>(equippedItems.size());
}

bool UnitOnBoard::canSlotAcceptItem(std::int64_t index, const CardModel& itemCard) const {
    // An occupied slot is refused, so replacing an item means calling `unequipItem` first.
    if (index < 0 || index >= itemSlotCount() || equippedItems.contains(index)) return false;
    const std::string slotType = getSlotType(index);
    const auto& wanted = itemSlotType(itemCard);
    // A typed item fits its own type and "any" slots; an item typed "any" therefore fits "any" slots only.
    return slotType == kAnySlot || !wanted || slotType == *wanted;
}

// Tries an empty slot of the item's own type, then an "any" slot, then whatever is empty. With
// slots "any" and "weapon", a weapon goes to slot 1 and leaves the flexible slot free. The result
// is -1 when every slot is taken.
std::int64_t UnitOnBoard::findSlotForItem(const CardModel& itemCard) const {
    const std::int64_t count = itemSlotCount();
    auto firstEmpty = [&](auto&& accepts) -> std::int64_t {
        for (std::int64_t index = 0; index < count; ++index)
            if (!equippedItems.contains(index) && accepts(getSlotType(index))) return index;
        return -1;
    };
    if (const auto& wanted = itemSlotType(itemCard)) {
        const std::int64_t typed = firstEmpty([&](const std::string& type) { return type == *wanted; });
        if (typed >= 0) return typed;
    }
    const std::int64_t anySlot = firstEmpty([](const std::string& type) { return type == kAnySlot; });
    if (anySlot >= 0) return anySlot;
    // Any empty slot at all; `equipItem` refuses it when its type does not fit a typed item.
    return firstEmpty([](const std::string&) { return true; });
}

// Counts both the item's own type and the type of the slot it sits in. A ring in an "any" slot
// therefore occupies "ring", and so does an untyped item in a ring slot. The "any" type is never
// reported as occupied.
bool UnitOnBoard::hasItemInSlotType(std::string_view slotType) const {
    if (slotType == kAnySlot) return false;
    for (const auto& [index, item] : equippedItems) {
        const auto& type = itemSlotType(*item.card);
        if ((type && *type == slotType) || getSlotType(index) == slotType) return true;
    }
    return false;
}

// Holds the rules about the unit as a whole: restrictions, one item per type, and a free slot. An
// absent or empty restriction list admits every unit, and otherwise one match is enough.
bool UnitOnBoard::canEquipItem(const CardModel& itemCard) const {
    if (!itemCard.isItem() || !hasItemSlots()) return false;
    if (itemCard.itemConfig && itemCard.itemConfig->unitRestrictions &&
        !itemCard.itemConfig->unitRestrictions->empty()) {
        const auto& stats = card->stats;
        // Id and subtype can match any unit, while "hero" and the ranked forms need a hero. A king
        // matches "hero_king"; a hero whose rank is not king, queen or jack matches only the plain
        // "hero" here.
        auto matches = [&](const std::string& restriction) {
            if (restriction == card->id) return true;
            if (card->subtype && restriction == *card->subtype) return true;
            if (!stats || !stats->isHeroUnit) return false;
            if (restriction == "hero") return true;
            return stats->heroRank && restriction == "hero_" + *stats->heroRank &&
                   (*stats->heroRank == "king" || *stats->heroRank == "queen" || *stats->heroRank == "jack");
        };
        const auto& restrictions = *itemCard.itemConfig->unitRestrictions;
        if (std::none_of(restrictions.begin(), restrictions.end(), matches)) return false;
    }
    if (const auto& type = itemSlotType(itemCard); type && hasItemInSlotType(*type)) return false;
    return findSlotForItem(itemCard) >= 0;
}

// Checks only the slot. Unit restrictions and the one-per-type rule are not repeated here, so
// callers that need them ask `canEquipItem` first. A false result leaves the unit unchanged.
bool UnitOnBoard::equipItem(std::shared_ptr<const CardModel> itemCard, std::int64_t index, bool isSunPhase) {
    if (!itemCard || !canSlotAcceptItem(index, *itemCard)) return false;
    const auto& wanted = itemSlotType(*itemCard);
    const std::string slotType = getSlotType(index);
    if (wanted && *wanted != kAnySlot && slotType != kAnySlot && slotType != *wanted) return false;
    // The slot is known to be empty by now, so the insert cannot collide with an existing entry.
    // The card pointer is moved from here and must not be used afterwards.
    equippedItems.insert({index, EquippedItem(std::move(itemCard))});
    recalculateItemBonuses(isSunPhase);
    return true;
}

std::optional<EquippedItem> UnitOnBoard::unequipItem(std::int64_t index, bool isSunPhase) {
    auto it = equippedItems.find(index);
    if (it == equippedItems.end()) return std::nullopt;
    // The item is moved out before the erase destroys its entry. Mutable access goes through
    // `value()` on this map's iterator.
    EquippedItem removed = std::move(it.value());
    equippedItems.erase(it);
    recalculateItemBonuses(isSunPhase);
    return removed;
}

// Returns null for an empty slot. The pointer leads into `equippedItems`, so it must not be kept
// once that item is taken off.
const EquippedItem* UnitOnBoard::getEquippedItem(std::int64_t index) const {
    auto it = equippedItems.find(index);
    return it == equippedItems.end() ? nullptr : &it->second;
}

EquippedItem* UnitOnBoard::getEquippedItem(std::int64_t index) {
    auto it = equippedItems.find(index);
    return it == equippedItems.end() ? nullptr : &it.value();
}

// The pointers are borrowed from the map and follow its iteration order, not necessarily the slot
// order.
std::vector<const EquippedItem*> UnitOnBoard::getAllEquippedItems() const {
    std::vector<const EquippedItem*> items;
    items.reserve(equippedItems.size());
    for (const auto& [index, item] : equippedItems) items.push_back(&item);
    return items;
}

bool UnitOnBoard::hasActivatableItems() const {
    return std::any_of(equippedItems.begin(), equippedItems.end(),
                       [](const auto& entry) { return entry.second.canActivate(); });
}

}  // namespace quorvane

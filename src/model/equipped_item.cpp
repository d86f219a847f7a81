/*
 * Keeps the counters of an item worn by a unit and answers what they allow. The constructor fills
 * them from the options and the card's configuration; use() then changes uses and cooldown, while
 * the other methods only read.
 */
#include "model/equipped_item.h"

#include <stdexcept>

#include "model/card_model.h"

namespace quorvane {
namespace {

constexpr std::string_view kOnEquippedUnitKills = "on_equipped_unit_kills";

}  // namespace

EquippedItem::EquippedItem(std::shared_ptr<const CardModel> itemCard, Options options)
    : card(std::move(itemCard)), currentCooldown(options.currentCooldown), killStacks(options.killStacks) {
    // Rejected here because the methods below dereference the card without a test.
    if (!card)
        throw std::invalid_argument("EquippedItem needs an item card");
    const auto& config = card->itemConfig;
    // An explicit option wins, even 0, then the card's "uses", then −1.
    remainingUses = options.remainingUses ? *options.remainingUses : (config && config->uses ? *config->uses : -1);
    if (config && config->possessed && config->possessedHp)
        possessedHp = *config->possessedHp;
}

bool EquippedItem::canActivate() const {
    if (currentCooldown >= 1 || remainingUses == 0)
        return false;
    return card->itemConfig && card->itemConfig->activateCost.has_value();
}

bool EquippedItem::use() {
    // Only a positive count drops, so −1 stays unlimited; 1 becomes 0, which makes a configured
    // item report itself spent.
    if (remainingUses > 0)
        --remainingUses;
    const auto& config = card->itemConfig;
    if (!config)
        return false;
    if (config->cooldownTurns && *config->cooldownTurns > 0)
        currentCooldown = *config->cooldownTurns;
    return config->consumable || remainingUses == 0;
}

bool EquippedItem::hasOnKillEffect() const {
    for (const auto& effect : card->effects)
        if (effect.trigger == kOnEquippedUnitKills)
            return true;
    return false;
}

std::int64_t EquippedItem::maxKillStacks() const {
    for (const auto& effect : card->effects)
        if (effect.trigger == kOnEquippedUnitKills)
            return effect.maxStacks ? *effect.maxStacks : -1;
    return -1;
}

bool EquippedItem::canGainKillStacks() const {
    if (!hasOnKillEffect())
        return false;
    const std::int64_t maximum = maxKillStacks();
    // A negative maximum means no limit; with a maximum of 3, stacks of 2 may grow and 3 may not.
    return maximum < 0 || killStacks < maximum;
}

ItemDestination EquippedItem::getDestinationOnUnequip() const {
    return card->itemConfig && card->itemConfig->possessed ? ItemDestination::hand : ItemDestination::scrap;
}

}  // namespace quorvane

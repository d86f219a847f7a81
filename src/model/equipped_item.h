#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

struct CardModel;

// Where an item goes when it is taken off a unit.
enum class ItemDestination { hand, scrap };

// An item card in one of a unit's item slots, with its cooldown, uses left, own HP and kill stacks.
struct EquippedItem {
    // The starting counters; `remainingUses` defaults to the configuration's "uses", −1 without one.
    struct Options {
        std::int64_t currentCooldown = 0;
        std::optional<std::int64_t> remainingUses{};
        std::int64_t killStacks = 0;
    };

    std::shared_ptr<const CardModel> card{};
    std::int64_t currentCooldown = 0;           // turns until it can be activated again
    std::int64_t remainingUses = -1;            // −1: unlimited
    std::optional<std::int64_t> possessedHp{};  // a possessed item's own HP
    std::int64_t killStacks = 0;

    explicit EquippedItem(std::shared_ptr<const CardModel> itemCard) : EquippedItem(std::move(itemCard), Options{}) {}
    EquippedItem(std::shared_ptr<const CardModel> itemCard, Options options);

    // Off cooldown, not used up, and the configuration defines an "activate_cost".
    bool canActivate() const;
    // Spends one use and starts the cooldown; true when the item is spent and must leave the unit
    // (consumable, or no uses left).
    bool use();

    // The card has an "on_equipped_unit_kills" effect.
    bool hasOnKillEffect() const;
    // The "max_stacks" of the first such effect; −1 for no limit.
    std::int64_t maxKillStacks() const;
    bool canGainKillStacks() const;

    // `hand` for a possessed item, else `scrap`.
    ItemDestination getDestinationOnUnequip() const;

    bool operator==(const EquippedItem&) const = default;
};

template <>
struct EnumTraits<ItemDestination> {
    static constexpr std::string_view typeName = "ItemDestination";
    static constexpr std::array values{std::pair{ItemDestination::hand, std::string_view("hand")},
                                       std::pair{ItemDestination::scrap, std::string_view("scrap")}};
};

}  // namespace quorvane

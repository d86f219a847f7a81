#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>  // context values hold JSON by value

#include "foundation/inline_vector.h"
#include "foundation/json.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// The texts of the keys the engine sets and reads, in a fixed order: such a key's id is its index here.
// clang-format off
inline constexpr std::string_view kBuiltInContextKeys[] = {
    "allies_healed", "attacker", "buffId", "buffName",
    "cards", "caster", "champion", "damage",
    "damage_type", "deadUnit", "deadUnitAtk", "debuffId",
    "debuffName", "defender", "destination", "destroyAllAttackers",
    "destroyedCard", "destroyedOwner", "destroyer", "died",
    "discardedCard", "drawn", "duration", "effectPosition",
    "effectivenessBonus", "enemies_hit", "found", "hasBonuses",
    "hasDot", "healed", "healing", "immunity",
    "itemOwner", "killed", "killerUnit", "manifestFilter",
    "moved", "negatedAttack", "negatedEffect", "negatedSpell",
    "persistsAfterTrigger", "phase", "player", "position",
    "preventDamage", "protectedUnitId", "reduceDamage", "removed",
    "revealed", "sacrificed", "shieldId", "shieldType",
    "shieldValue", "source", "spell", "summonedUnit",
    "trapId", "trapPosition", "trapType", "triggeringPlayer",
    "triggeringUnitId",
};
// clang-format on

// The key of a context entry: a small id standing for a text. A string literal of the engine's own keys
// converts to its key when compiling (`context["attacker"]` neither allocates nor hashes, and a misspelt
// key does not build); any other text is interned once by intern(), for texts that come from outside.
class ContextKey {
public:
    constexpr ContextKey() = default;  // no key: the empty text, equal to no key of a text
    consteval ContextKey(const char* text) : id_(builtInId(text)) {}

    static ContextKey intern(std::string_view text);

    std::string_view text() const;
    constexpr std::uint16_t id() const { return id_; }

    friend constexpr bool operator==(ContextKey, ContextKey) = default;

private:
    static constexpr std::uint16_t kNone = 0xFFFF;

    constexpr explicit ContextKey(std::uint16_t id, std::nullptr_t) : id_(id) {}

    static consteval std::uint16_t builtInId(std::string_view text) {
        for (std::size_t index = 0; index < std::size(kBuiltInContextKeys); ++index)
            if (kBuiltInContextKeys[index] == text)
                return static_cast<std::uint16_t>(index);
        throw "not a built-in context key: add it to kBuiltInContextKeys or intern it";
    }

    std::uint16_t id_ = kNone;
};

// One value of an effect's context or of a resolution's extra data: the facts an event hands to the
// effects that answer it ("attacker", "damage", "spell", "caster", ...). Units and cards are the match's
// own objects, referred to, never copied; JSON holds anything else a card or an action supplies.
using ContextValue = std::variant<std::monostate, bool, int, std::string, Player, Position,
                                  std::shared_ptr<UnitOnBoard>, std::shared_ptr<const CardModel>, Json>;

struct ContextEntry {
    ContextKey key;
    ContextValue value;

    bool operator==(const ContextEntry&) const = default;
};

// A map from key to context value that keeps the order in which keys were set. It holds a handful of
// entries, found by a linear search, in itself up to four of them.
class ContextData {
public:
    using value_type = ContextEntry;
    using iterator = ContextEntry*;
    using const_iterator = const ContextEntry*;

    ContextData() = default;
    // The entries in order; of a key given twice, the first counts.
    ContextData(std::initializer_list<ContextEntry> entries) {
        for (const ContextEntry& entry : entries)
            if (find(entry.key) == end())
                entries_.push_back(entry);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    iterator find(ContextKey key) {
        return std::find_if(begin(), end(), [key](const ContextEntry& entry) { return entry.key == key; });
    }
    const_iterator find(ContextKey key) const {
        return std::find_if(begin(), end(), [key](const ContextEntry& entry) { return entry.key == key; });
    }
    bool contains(ContextKey key) const { return find(key) != end(); }

    // The value under `key`, added at the end as nothing when missing.
    ContextValue& operator[](ContextKey key) {
        iterator found = find(key);
        return found != end() ? found->value : entries_.emplace_back(ContextEntry{key, {}}).value;
    }
    // The value under `key`; std::out_of_range when missing.
    const ContextValue& at(ContextKey key) const;

    bool operator==(const ContextData&) const = default;

private:
    InlineVector<ContextEntry, 4> entries_;
};

// The value under `key` when it holds a T; none for a missing key or a value of another kind.
template <typename T>
std::optional<T> contextValue(const ContextData& data, ContextKey key) {
    auto found = data.find(key);
    if (found == data.end())
        return std::nullopt;
    if (const T* value = std::get_if<T>(&found->value))
        return *value;
    return std::nullopt;
}

// The unit under `key`, or null.
inline std::shared_ptr<UnitOnBoard> contextUnit(const ContextData& data, ContextKey key) {
    return contextValue<std::shared_ptr<UnitOnBoard>>(data, key).value_or(nullptr);
}

// The card under `key`, or null.
inline std::shared_ptr<const CardModel> contextCard(const ContextData& data, ContextKey key) {
    return contextValue<std::shared_ptr<const CardModel>>(data, key).value_or(nullptr);
}

// True when the key is present and holds something other than nothing.
inline bool contextHas(const ContextData& data, ContextKey key) {
    auto found = data.find(key);
    return found != data.end() && !std::holds_alternative<std::monostate>(found->value);
}

}  // namespace quorvane

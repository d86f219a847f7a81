#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"

namespace quorvane {

// The name of an entry of a `StatMap`: a damage kind, "healing", "weapon", a flat stat name or a counter
// name, interned once per process so that keys compare as pointers and copy as one. Well-known names
// (the damage kinds, the effectiveness kinds and the flat stats) are interned without a lock; any other
// name a card gives is interned on first use and stays valid for the rest of the process.
class StatKey {
public:
    // The well-known names, in the order of `kStatKeyNames`.
    enum class Known : std::uint8_t {
        atk,
        def,
        speed,
        move,
        visionRange,
        stealthVisionRange,
        invisibilityVisionRange,
        none,  // not one of the seven flat stats
    };

    StatKey() : StatKey(std::string_view()) {}
    StatKey(std::string_view text);                                        // NOLINT: a text is a key
    StatKey(const std::string& text) : StatKey(std::string_view(text)) {}  // NOLINT
    StatKey(const char* text) : StatKey(std::string_view(text)) {}         // NOLINT

    const std::string& text() const { return *text_; }
    operator const std::string&() const { return *text_; }  // NOLINT: reads as its text
    operator std::string_view() const { return *text_; }    // NOLINT
    std::size_t size() const { return text_->size(); }
    bool empty() const { return text_->empty(); }
    std::string substr(std::size_t from, std::size_t count = std::string::npos) const {
        return text_->substr(from, count);
    }
    bool ends_with(std::string_view suffix) const { return text_->ends_with(suffix); }
    bool starts_with(std::string_view prefix) const { return text_->starts_with(prefix); }

    // Which of the seven flat stats the key names, `Known::none` for any other name.
    Known flatStat() const;

    friend bool operator==(StatKey left, StatKey right) { return left.text_ == right.text_; }
    friend bool operator==(StatKey left, std::string_view right) { return *left.text_ == right; }
    friend bool operator==(StatKey left, const std::string& right) { return *left.text_ == right; }
    friend bool operator==(StatKey left, const char* right) { return *left.text_ == right; }
    friend std::string operator+(StatKey left, std::string_view right) { return left.text() + std::string(right); }
    friend std::string operator+(std::string left, StatKey right) { return left.append(right.text()); }
    friend std::ostream& operator<<(std::ostream& stream, StatKey key);

private:
    const std::string* text_;
};

// A per-kind map of a unit: damage kind (or "healing", "weapon") to an integer, in insertion order; an
// absent key counts as 0. Its entries live in a vector searched in order (a unit's maps hold a handful of
// entries): an empty map allocates nothing, and a copy copies interned keys, no texts. A unit carries
// more than a dozen, mostly empty, that are built again with every change of its modifiers and copied
// into the fog memory by every vision pass. (A reference into the map does not outlive an insertion.)
// Two maps are equal when they hold the same entries in the same order.
class StatMap {
public:
    using value_type = std::pair<StatKey, std::int64_t>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    StatMap() = default;
    // A later entry of a key already given is ignored.
    StatMap(std::initializer_list<std::pair<StatKey, std::int64_t>> entries);

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(std::size_t count) { entries_.reserve(count); }
    void clear() { entries_.clear(); }

    iterator find(StatKey key);
    const_iterator find(StatKey key) const;
    // By text: finds without interning.
    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    iterator find(const std::string& key) { return find(std::string_view(key)); }
    const_iterator find(const std::string& key) const { return find(std::string_view(key)); }
    iterator find(const char* key) { return find(std::string_view(key)); }
    const_iterator find(const char* key) const { return find(std::string_view(key)); }
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The entry for `key`; throws std::out_of_range when absent.
    std::int64_t at(std::string_view key) const;

    // The entry for `key`, appended with 0 when absent.
    std::int64_t& operator[](StatKey key);
    // Appends the entry unless its key is there already; the entry for the key and whether it was added.
    std::pair<iterator, bool> insert(const value_type& entry);
    std::pair<iterator, bool> emplace(StatKey key, std::int64_t value) { return insert({key, value}); }
    // Removes the entry for `key`, keeping the order of the others; the number removed.
    std::size_t erase(std::string_view key);

    bool operator==(const StatMap&) const = default;

private:
    std::vector<value_type> entries_;
};

// The entry for `key`, 0 when absent.
std::int64_t statOf(const StatMap& map, std::string_view key);
// Adds `value` to the entry for `key`, appending the key when it is not there yet.
void addStat(StatMap& map, StatKey key, std::int64_t value);
// Adds every entry of `source` to `target` times `multiplier`, in the order of `source`.
void addStats(StatMap& target, const StatMap& source, std::int64_t multiplier = 1);
// The map as a JSON object, keys in map order.
Json statMapToJson(const StatMap& map);
// Appends `name` unless the list already holds it.
void addUnique(std::vector<std::string>& list, std::string_view name);
bool contains(const std::vector<std::string>& list, std::string_view name);

// The seven flat statistics that items, shields and buffs change, under the names the effect values,
// shield grants and buff modifiers use: "atk", "def", "speed", "move", "visionRange",
// "stealthVisionRange", "invisibilityVisionRange".
struct FlatStatBonus {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t speed = 0;
    std::int64_t move = 0;
    std::int64_t visionRange = 0;
    std::int64_t stealthVisionRange = 0;
    std::int64_t invisibilityVisionRange = 0;

    // Adds `value` to the field named `name`; false (and nothing changes) for any other name.
    bool addNamed(StatKey name, std::int64_t value);
    bool addNamed(std::string_view name, std::int64_t value);
    bool addNamed(const std::string& name, std::int64_t value) { return addNamed(std::string_view(name), value); }
    bool addNamed(const char* name, std::int64_t value) { return addNamed(std::string_view(name), value); }

    bool operator==(const FlatStatBonus&) const = default;
};

// Modifiers of the owner's continuous socket cards. Written by the continuous-socket rules, which zero it
// for every unit of a side and add each modifier that applies.
struct SocketBonus {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t visionRange = 0;
    std::int64_t move = 0;
    std::int64_t speed = 0;
    std::vector<std::string> grantedAbilities{};
    StatMap manifestAtk{};
    StatMap manifestDef{};

    bool operator==(const SocketBonus&) const = default;
};

// What the equipped items give; the only layer that changes effectiveness. Rebuilt by the unit.
struct ItemBonus : FlatStatBonus {
    StatMap manifestAtk{};
    StatMap manifestDef{};
    StatMap effectiveness{};
    std::vector<std::string> grantedAbilities{};

    bool operator==(const ItemBonus&) const = default;
};

// What the active shields grant while they last, at full value. Rebuilt by the unit.
struct ShieldBonus : FlatStatBonus {
    StatMap manifestAtk{};
    StatMap manifestDef{};
    std::vector<std::string> grantedAbilities{};

    bool operator==(const ShieldBonus&) const = default;
};

// The sum of the effective modifiers of every buff and debuff, and the abilities they grant or take
// away. Rebuilt by the unit.
struct BuffBonus : FlatStatBonus {
    StatMap manifestAtk{};
    StatMap manifestDef{};
    std::vector<std::string> grantedAbilities{};
    std::vector<std::string> removedAbilities{};

    bool operator==(const BuffBonus&) const = default;
};

// Written by the aura rules: HP restored each turn (up to the maximum) and damage taken off each hit.
// Attack and defence from auras arrive as buffs and debuffs instead.
struct AuraBonus {
    std::int64_t healPerTurn = 0;
    std::int64_t damageReduction = 0;

    bool operator==(const AuraBonus&) const = default;
};

// Gains from kills and level-ups that last until the unit leaves the board; only ever added to. `hp`
// raises the maximum HP, and whoever adds to it adds the same to the current HP.
struct PermanentBonus {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t hp = 0;
    std::int64_t speed = 0;
    std::int64_t move = 0;
    StatMap manifestAtk{};
    StatMap manifestDef{};

    bool operator==(const PermanentBonus&) const = default;
};

}  // namespace quorvane

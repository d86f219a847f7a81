/*
 * Implements stat names as interned keys, a small map from those keys to numbers, and helpers that
 * add up bonuses. A StatKey holds a pointer to one shared copy of its text. The common names sit
 * in a fixed table whose order lets flatStat turn a pointer into an enum value; other names go
 * into a set that grows for the life of the program. StatMap searches its entries one by one and
 * keeps them in insertion order, each key once.
 */
#include "model/unit_bonus.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// The first seven follow `StatKey::Known`; the rest are the damage kinds and the other names unit maps
// commonly hold.
constexpr std::array<std::string_view, 21> kStatKeyNames{"atk",
                                                         "def",
                                                         "speed",
                                                         "move",
                                                         "visionRange",
                                                         "stealthVisionRange",
                                                         "invisibilityVisionRange",
                                                         "slash",
                                                         "stab",
                                                         "crush",
                                                         "fire",
                                                         "shock",
                                                         "magic",
                                                         "psychic",
                                                         "void",
                                                         "poison",
                                                         "physical",
                                                         "healing",
                                                         "weapon",
                                                         "hp",
                                                         ""};

// Built once, at first use, and not changed afterwards, so it can be read without a lock. The
// strings lie side by side in the order of kStatKeyNames, which flatStat's pointer arithmetic
// depends on.
const std::array<std::string, kStatKeyNames.size()>& knownTexts() {
    static const std::array<std::string, kStatKeyNames.size()> texts = [] {
        std::array<std::string, kStatKeyNames.size()> result;
        for (std::size_t i = 0; i < kStatKeyNames.size(); ++i)
            result[i] = std::string(kStatKeyNames[i]);
        return result;
    }();
    return texts;
}

// Equal texts give the same pointer. Names from the table are found without locking; the mutex is
// taken only for the rest. Nothing is removed from the set, so the pointer outlives the call and
// the lock.
const std::string* internText(std::string_view text) {
    const auto& known = knownTexts();
    for (const std::string& name : known)
        if (name == text)
            return &name;
    // Texts of a set never move, so a pointer to one stays valid while others are added.
    static std::mutex mutex;
    // std::less<> lets the set be searched with a string_view, so a string is built only when a
    // new text is added.
    static std::set<std::string, std::less<>> others;
    const std::lock_guard lock(mutex);
    auto found = others.find(text);
    if (found == others.end())
        found = others.emplace(text).first;
    return &*found;
}

}  // namespace

StatKey::StatKey(std::string_view text) : text_(internText(text)) {}

// Known::none doubles as the number of flat names at the front of the table. "speed" is at index 2
// and gives the enum value 2, while "hp" lies past that range and gives none.
StatKey::Known StatKey::flatStat() const {
    const std::string* first = knownTexts().data();
    const std::string* last = first + static_cast<std::size_t>(Known::none);
    // The pointer may belong to a string outside the table. std::less orders unrelated pointers
    // consistently, which the built-in < does not promise.
    if (std::less<>{}(text_, first) || !std::less<>{}(text_, last))
        return Known::none;
    return static_cast<Known>(text_ - first);
}

std::ostream& operator<<(std::ostream& stream, StatKey key) {
    return stream << key.text();
}

// When a key is repeated, its first value stays, because insert refuses the second: atk 1 followed
// by atk 3 leaves 1.
StatMap::StatMap(std::initializer_list<std::pair<StatKey, std::int64_t>> entries) {
    entries_.reserve(entries.size());
    for (const auto& entry : entries)
        insert(entry);
}

StatMap::iterator StatMap::find(StatKey key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [key](const value_type& entry) { return entry.first == key; });
}

StatMap::const_iterator StatMap::find(StatKey key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [key](const value_type& entry) { return entry.first == key; });
}

// Compares texts rather than building a StatKey, which would add each unknown name to the shared
// set for good.
StatMap::iterator StatMap::find(std::string_view key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [key](const value_type& entry) { return entry.first.text() == key; });
}

StatMap::const_iterator StatMap::find(std::string_view key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [key](const value_type& entry) { return entry.first.text() == key; });
}

std::int64_t StatMap::at(std::string_view key) const {
    auto found = find(key);
    if (found == end())
        throw std::out_of_range("no entry for " + std::string(key));
    return found->second;
}

// A missing key is added with 0, so even a read through this operator grows the map. Use the
// reference at once, as a later insertion may move the entries.
std::int64_t& StatMap::operator[](StatKey key) {
    return insert({key, 0}).first->second;
}

// An existing entry keeps its value; the false in the result tells the caller that nothing was
// added.
std::pair<StatMap::iterator, bool> StatMap::insert(const value_type& entry) {
    auto found = find(entry.first);
    if (found != end())
        return {found, false};
    entries_.push_back(entry);
    return {std::prev(entries_.end()), true};
}

std::size_t StatMap::erase(std::string_view key) {
    auto found = find(key);
    if (found == end())
        return 0;
    entries_.erase(found);
    return 1;
}

// A missing entry and a stored 0 give the same answer; use find to tell them apart.
std::int64_t statOf(const StatMap& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

void addStat(StatMap& map, StatKey key, std::int64_t value) {
    map[key] += value;
}

// With a multiplier of 3, a source atk of 2 adds 6. A multiplier of -1 takes an earlier bonus
// back, but the entry stays in the target with 0, so the map does not become empty.
void addStats(StatMap& target, const StatMap& source, std::int64_t multiplier) {
    for (const auto& [key, value] : source)
        target[key] += value * multiplier;
}

Json statMapToJson(const StatMap& map) {
    Json object = Json::object();
    for (const auto& [key, value] : map)
        object[key.text()] = value;
    return object;
}

void addUnique(std::vector<std::string>& list, std::string_view name) {
    if (!contains(list, name))
        list.emplace_back(name);
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A name outside the seven flat stats returns false and changes nothing, which leaves the caller
// to store the value elsewhere.
bool FlatStatBonus::addNamed(StatKey name, std::int64_t value) {
    std::int64_t* field = nullptr;
    switch (name.flatStat()) {
        case StatKey::Known::atk:
            field = &atk;
            break;
        case StatKey::Known::def:
            field = &def;
            break;
        case StatKey::Known::speed:
            field = &speed;
            break;
        case StatKey::Known::move:
            field = &move;
            break;
        case StatKey::Known::visionRange:
            field = &visionRange;
            break;
        case StatKey::Known::stealthVisionRange:
            field = &stealthVisionRange;
            break;
        case StatKey::Known::invisibilityVisionRange:
            field = &invisibilityVisionRange;
            break;
        case StatKey::Known::none:
            return false;
    }
    *field += value;
    return true;
}

// Checks the name against the flat part of the table before making a StatKey, so that an unknown
// name is rejected without being interned.
bool FlatStatBonus::addNamed(std::string_view name, std::int64_t value) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(StatKey::Known::none); ++i)
        if (kStatKeyNames[i] == name)
            return addNamed(StatKey(name), value);
    return false;
}

}  // namespace quorvane

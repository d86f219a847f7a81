#include "model/unit_bonus.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quorvane {

std::int64_t statOf(const StatMap& map, std::string_view key) {
    auto it = map.find(std::string(key));
    return it == map.end() ? 0 : it->second;
}

void addStat(StatMap& map, std::string_view key, std::int64_t value) {
    auto [it, inserted] = map.try_emplace(std::string(key), value);
    if (!inserted) it.value() += value;
}

Json statMapToJson(const StatMap& map) {
    Json object = Json::object();
    for (const auto& [key, value] : map) object[key] = value;
    return object;
}

void addUnique(std::vector<std::string>& list, std::string_view name) {
    if (!contains(list, name)) list.emplace_back(name);
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool FlatStatBonus::addNamed(std::string_view name, std::int64_t value) {
    std::int64_t* field = nullptr;
    if (name == "atk") field = &atk;
    else if (name == "def") field = &def;
    else if (name == "speed") field = &speed;
    else if (name == "move") field = &move;
    else if (name == "visionRange") field = &visionRange;
    else if (name == "stealthVisionRange") field = &stealthVisionRange;
    else if (name == "invisibilityVisionRange") field = &invisibilityVisionRange;
    if (!field) return false;
    *field += value;
    return true;
}

}  // namespace quorvane

#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quorvane {

// How often each unit used each of its activated abilities in the current player turn, by the unit's
// instance id and the ability's index.
class AbilityUsageTracker {
public:
    void recordUsage(const std::string& unitId, std::int64_t index) { ++uses_[unitId][index]; }
    std::int64_t getUsageCount(const std::string& unitId, std::int64_t index) const;
    void resetAll() { uses_.clear(); }

private:
    std::unordered_map<std::string, std::unordered_map<std::int64_t, std::int64_t>> uses_;
};

}  // namespace quorvane

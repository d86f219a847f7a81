/*
 * Looks counts up without inserting, so asking about an unused ability gives 0 and leaves the
 * table unchanged.
 */
#include "rules/ability_usage_tracker.h"

namespace quorvane {

std::int64_t AbilityUsageTracker::getUsageCount(const std::string& unitId, std::int64_t index) const {
    auto unit = uses_.find(unitId);
    if (unit == uses_.end())
        return 0;
    auto count = unit->second.find(index);
    return count == unit->second.end() ? 0 : count->second;
}

}  // namespace quorvane

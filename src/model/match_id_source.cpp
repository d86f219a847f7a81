/*
 * Turns clock readings into id text. Each prefix keeps its own last instant, so making shield ids
 * never pushes buff ids ahead.
 */
#include "model/match_id_source.h"

#include <string_view>

#include "foundation/clock.h"

namespace quorvane {
namespace {

std::string formatId(std::string_view prefix, std::int64_t micros) {
    std::string id(prefix);
    id += std::to_string(micros / 1000);
    id += '_';
    id += std::to_string(micros % 1000);
    return id;
}

}  // namespace

std::int64_t MatchIdSource::IdInstants::next(std::int64_t nowMicros) {
    // With last_ at 5000, a reading of 5000 or 4990 gives 5001, so a clock set back cannot repeat
    // an id.
    last_ = nowMicros > last_ ? nowMicros : last_ + 1;
    return last_;
}

std::string MatchIdSource::nextBuffDebuffId() {
    return formatId("bd_", buffDebuffInstants_.next(clock_.nowMicros()));
}

std::string MatchIdSource::nextShieldId() {
    return formatId("shield_", shieldInstants_.next(clock_.nowMicros()));
}

}  // namespace quorvane

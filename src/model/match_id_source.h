#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

class Clock;

// The ids of one match's buffs, debuffs and shields: the prefix, the epoch milliseconds, "_" and the
// microsecond part (0 to 999) of the same instant, e.g. "bd_1718000000123_456", read from the match's
// clock.
//
// Units remove buffs and shields by id, so two ids of the match must never be equal. The instant behind
// each id is therefore strictly later than the one behind the previous id of the same prefix: when the
// clock has not moved on (two ids in one microsecond, or a virtual clock standing still), the next
// microsecond is used. Ids keep their form; they run ahead of the clock only while ids are made faster
// than one per microsecond.
class MatchIdSource {
public:
    explicit MatchIdSource(const Clock& clock) : clock_(clock) {}

    // "bd_<ms>_<us>"
    std::string nextBuffDebuffId();
    // "shield_<ms>_<us>"
    std::string nextShieldId();

private:
    // The last instant handed out under one prefix; the next one is the clock's reading, or one
    // microsecond after the last when the clock has not moved past it.
    class IdInstants {
    public:
        std::int64_t next(std::int64_t nowMicros);

    private:
        std::int64_t last_ = INT64_MIN;
    };

    const Clock& clock_;
    IdInstants buffDebuffInstants_;
    IdInstants shieldInstants_;
};

}  // namespace quorvane

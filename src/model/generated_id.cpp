#include "model/generated_id.h"

#include <atomic>
#include <cstdint>
#include <string_view>

#include "foundation/clock.h"

namespace quorvane {
namespace {

// The last instant handed out under one prefix; the next one is the clock's reading, or one microsecond
// after the last when the clock has not moved past it.
class IdInstants {
public:
    std::int64_t next(std::int64_t nowMicros) {
        std::int64_t previous = last_.load(std::memory_order_relaxed);
        std::int64_t chosen = 0;
        do {
            chosen = nowMicros > previous ? nowMicros : previous + 1;
        } while (!last_.compare_exchange_weak(previous, chosen, std::memory_order_relaxed));
        return chosen;
    }

private:
    std::atomic<std::int64_t> last_{INT64_MIN};
};

std::string formatId(std::string_view prefix, std::int64_t micros) {
    std::string id(prefix);
    id += std::to_string(micros / 1000);
    id += '_';
    id += std::to_string(micros % 1000);
    return id;
}

}  // namespace

std::string generateBuffDebuffId() {
    static IdInstants instants;
    return formatId("bd_", instants.next(Clock::instance().nowMicros()));
}

std::string generateShieldId() {
    static IdInstants instants;
    return formatId("shield_", instants.next(Clock::instance().nowMicros()));
}

}  // namespace quorvane

// The avatar configuration (assets/avatar/avatar_config.json): body anchors and slot z-orders.
#include "content/avatar_config.h"
#include "fuzz_support.h"

using namespace quorvane;

// Reads arbitrary bytes as JSON into a config, then feeds the config's own output through the same
// reader, without comparing the two results.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const AvatarConfig config = AvatarConfig::fromJson(json::parse(fuzz::textOf(data, size), "config"));
        AvatarConfig::fromJson(config.toJson());
    });
    return 0;
}

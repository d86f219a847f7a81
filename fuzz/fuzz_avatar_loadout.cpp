// The stored avatar loadout (the "avatar_loadout" preference), also what a network peer sends.
#include "content/avatar_loadout.h"
#include "fuzz_support.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const AvatarLoadout loadout = AvatarLoadout::fromJsonString(fuzz::textOf(data, size));
        // Saved and read back, the loadout must stay as it was.
        if (!(AvatarLoadout::fromJsonString(loadout.toJsonString()) == loadout))
            __builtin_trap();
    });
    return 0;
}

// A game server address named by the account server, before the game token goes to it.
#include "fuzz_support.h"
#include "net/game_server_address.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    // Never throws; an address allowed outside the debug mode is a secure one.
    if (gameServerAddressAllowed(url, AppMode::release) && !gameServerAddressAllowed(url, AppMode::debug))
        __builtin_trap();
    return 0;
}

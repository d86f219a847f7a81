// One game message of a network match: a WebSocket text frame from the peer or the game server.
#include "fuzz_support.h"
#include "net/game_message.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const GameMessage message = GameMessage::decode(fuzz::textOf(data, size));
        // What was accepted is sent on unchanged: encoded and read again it must be the same message.
        if (!(GameMessage::decode(message.encode()) == message))
            __builtin_trap();
    });
    return 0;
}

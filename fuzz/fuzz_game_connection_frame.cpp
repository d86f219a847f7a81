// One WebSocket text frame from the peer or the game server, as the game connection reads it.
#include "fuzz_support.h"
#include "net/game_connection.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    // The reader refuses by its result, never by throwing: anything that escapes is a finding.
    const GameConnection::IncomingFrame frame = GameConnection::readFrame(fuzz::textOf(data, size));
    // Either a message or the reason there is none; a message read has the type that was read first.
    if (frame.message.has_value() == !frame.error.empty())
        __builtin_trap();
    if (frame.message && (!frame.type || *frame.type != frame.message->type()))
        __builtin_trap();
    return 0;
}

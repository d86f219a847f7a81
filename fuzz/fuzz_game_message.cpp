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
        // A tribute list is read on a summon alone, and never longer than a summon's.
        const auto boundedTribute = [](const auto& action) {
            return !action.tributeUnitIds ||
                   (action.action == "summon" && action.tributeUnitIds->size() <= GameActionMessage::kMaxTributeUnits);
        };
        if (const auto* action = message.getIf<GameActionMessage>(); action && !boundedTribute(*action))
            __builtin_trap();
        if (const auto* result = message.getIf<ActionResultMessage>(); result && !boundedTribute(*result))
            __builtin_trap();
    });
    return 0;
}

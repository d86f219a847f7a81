// The peer's game actions, one message per line, read by the action codec against a small match for either
// seat. A message is refused or read into an action; an action read writes a message that reads back as
// the same kind of action and writes the same message again (a pass is only read). Anything else is a finding.
#include <optional>
#include <string_view>
#include <variant>

#include "fuzz_match.h"
#include "fuzz_support.h"
#include "net/game_action_codec.h"
#include "net/game_message.h"

using namespace quorvane;

namespace {

void readBothWays(const GameActionMessage& message, Player seat, const GameState& state) {
    const game_action_codec::Decoded read = game_action_codec::decode(message, seat, state);
    const auto* action = std::get_if<GameAction>(&read);
    // A pass is read and never written: each side resolves the play on show by its own display time.
    if (!action || std::holds_alternative<game_action::ResolveActivation>(*action))
        return;
    const std::optional<GameActionMessage> written = game_action_codec::encode(*action, state);
    if (!written)
        __builtin_trap();  // every kind read from the wire is written to it
    const game_action_codec::Decoded again = game_action_codec::decode(*written, seat, state);
    const auto* same = std::get_if<GameAction>(&again);
    if (!same || same->index() != action->index() || game_action_codec::encode(*same, state) != written)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::ensureCoreApplication("fuzz_game_action_codec");
    // Reading changes nothing in the match: one match serves every input.
    static fuzz::FuzzMatch match(7);
    std::string_view text = fuzz::textOf(data, size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        fuzz::refusingJsonFormatErrors([&] {
            const GameMessage message = GameMessage::decode(line);
            if (const auto* action = message.getIf<GameActionMessage>()) {
                readBothWays(*action, Player::player1, match.state());
                readBothWays(*action, Player::player2, match.state());
            }
        });
    }
    return 0;
}

// A joining peer's deck choice: one frame as the LAN host reads it; a "player_ready" among the frames is
// checked against a small pool of packaged cards, as the host does before it plays the deck.
#include "controller/peer_deck_check.h"
#include "fuzz_match.h"
#include "fuzz_support.h"
#include "net/game_connection.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    static const std::vector<std::shared_ptr<const CardModel>> pool = [] {
        std::vector<std::shared_ptr<const CardModel>> cards = fuzz::fuzzMatchDeck();
        for (const char* path : {"minor_arcana/hero_king_clubs", "minor_arcana/hero_queen_hearts"})
            cards.push_back(fuzz::packagedCard(path));
        return cards;
    }();
    const GameConnection::IncomingFrame frame = GameConnection::readFrame(fuzz::textOf(data, size));
    if (frame.message)
        if (const auto* ready = frame.message->getIf<PlayerReady>())
            PeerDeckCheck::check(*ready, pool);
    return 0;
}

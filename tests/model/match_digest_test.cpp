// The text tests compare two copies of a match by, and a match before and after a refused act: it tells
// apart every socket state a seat's switch or a trigger sets, and not the order in which a copy placed its
// units.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/socketed_card.h"
#include "support/match_digest.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

TEST(MatchDigest, ASocketsFaceOrArmedStateAloneChangesIt) {
    struct Case {
        const char* name;
        std::function<void(SocketedCard&)> change;
    };
    const std::vector<Case> cases{
        {"turned face up", [](SocketedCard& socket) { socket.isFaceUp = true; }},
        {"disarmed", [](SocketedCard& socket) { socket.isEnabled = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture match;
        auto& slot = match->player2.sockets[2];
        slot = SocketedCard("bob_socket_2_1", makeSpellCard(2, "black", "socket_lens"), Player::player2, 2, 1);
        const std::string before = matchDigest(match.state());
        c.change(*slot);
        EXPECT_NE(matchDigest(match.state()), before);
    }
}

TEST(MatchDigest, CopiesThatPlacedTheSameUnitsInAnotherOrderReadAlike) {
    MatchFixture first, second;
    const PlacedUnit knight{.at = {7, 7}, .id = "knight"};
    const PlacedUnit orc{.owner = Player::player2, .at = {3, 4}, .id = "orc"};
    first.place(knight);
    first.place(orc);
    second.place(orc);
    second.place(knight);
    EXPECT_EQ(matchDigest(first.state()), matchDigest(second.state()));
}

}  // namespace
}  // namespace quorvane::testing

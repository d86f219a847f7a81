// A person hosting a LAN match against the client's computer, with decks of berserk units, Archivists,
// Oracles and Haunted Grounds: the berserk turns of one seat's units reach the other copy while the turn
// before them still plays there; they wait for it, and both copies play on to the same end.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_lan_match.h"

namespace quorvane::testing {
namespace {

std::vector<std::string> berserkerDeck() {
    std::vector<std::string> deck(30, "unit_black_016");  // Blood Berserker
    deck.insert(deck.end(), 10, "unit_white_031");        // Archivist
    deck.insert(deck.end(), 10, "unit_white_018");        // Oracle of the Veil
    deck.insert(deck.end(), 10, "spell_black_051");       // Haunted Grounds
    return deck;
}

// Of seeds 1 to 7, 4 and 7 once froze a window at a peer unit's battle turn.
TEST(LanHostBattleTurns, APersonHostingAgainstBerserkDecksPlaysOnToTheMatchsEnd) {
    for (std::uint64_t seed = 1; seed <= 7; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LanMatchPlan plan;
        plan.seed = seed;
        plan.deckCardIds = berserkerDeck();
        plan.personOnHost = true;
        const LanMatchOutcome match = playHeadlessLanMatch(plan);
        EXPECT_EQ(match.cutShort, "");
        EXPECT_TRUE(match.finished) << "still running at cycle " << match.cycles;
        EXPECT_TRUE(match.hostWinner.has_value());
        EXPECT_EQ(match.hostWinner, match.clientWinner);
        EXPECT_EQ(match.hostReason, match.clientReason);
        EXPECT_EQ(match.hostBoard, match.clientBoard);
    }
}

}  // namespace
}  // namespace quorvane::testing

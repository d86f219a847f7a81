// A person who thinks 100 s before each decision, on either LAN seat, against the other copy's computer, with
// decks full of Joker's Gambit: the gambit's poker dialog holds the person's copy while the other goes on. Both
// copies count each seat's silence from the same moments, so they name the same winner and reason in every match,
// and while the other copy waits for the person, the person's screen shows its own clock, never more than a few
// seconds beyond what the other copy gives.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/peer_silence.h"
#include "model/player_state.h"
#include "support/headless_lan_match.h"

namespace quorvane::testing {
namespace {

constexpr std::int64_t kThinksMs = 100'000;
// How far the person's screen may run ahead of the other copy's count: a slice of the test's time and the
// rounding up to whole seconds.
constexpr std::int64_t kAheadMs = 2'000;

std::vector<std::string> gambitRichDeck() {
    std::vector<std::string> deck(30, "spell_neutral_jokers_gambit");
    deck.resize(60, "unit_black_003");
    return deck;
}

struct SlowPersonWatch {
    bool personHosts = true;
    int gambitsShown = 0;
    bool gambitOpen = false;
    // Slices where the other copy waited for the person in its shown window; those where the person's screen showed
    // no clock, or one ahead of the other copy's by more than kAheadMs.
    int watched = 0;
    int unshown = 0;
    std::int64_t mostAheadMs = 0;

    void look(UnifiedGameController& host, UnifiedGameController& client) {
        UnifiedGameController& person = personHosts ? host : client;
        const UnifiedGameController& other = personHosts ? client : host;
        const bool open = person.dialogs().pendingPokerGambit().has_value();
        gambitsShown += open && !gambitOpen ? 1 : 0;
        gambitOpen = open;
        if (person.session().result().handled || other.session().result().handled)
            return;
        const PeerSilence& counting = other.mirror().silence();
        if (!counting.shownPeerMsLeft())
            return;
        ++watched;
        const std::optional<MatchView::SilenceClock> shown = person.screen().view.silenceClock();
        if (!shown || !shown->ownTurn) {
            ++unshown;
            return;
        }
        mostAheadMs = std::max(mostAheadMs, shown->secondsLeft * 1000 - counting.peerMsLeft());
    }
};

TEST(LanSlowPerson, BothCopiesEndAlikeAndThePersonsClockNeverRunsAheadOfTheOtherCopys) {
    int played = 0, bySilence = 0, gambits = 0;
    for (const bool personHosts : {true, false}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE((personHosts ? "the person hosts, seed " : "the person joins, seed ") + std::to_string(seed));
            SlowPersonWatch watch{.personHosts = personHosts};
            LanMatchPlan plan;
            plan.seed = seed;
            plan.deckCardIds = gambitRichDeck();
            plan.personOnHost = personHosts;
            plan.personOnClient = !personHosts;
            plan.personThinksMs = kThinksMs;
            // Flow for a gambit from the first turn on.
            plan.arrange = [](GameState& state) {
                for (PlayerState* seat : {&state.player1, &state.player2})
                    seat->flow = 10;
            };
            plan.eachSlice = [&watch](UnifiedGameController& host, UnifiedGameController& client) {
                watch.look(host, client);
            };
            const LanMatchOutcome match = playHeadlessLanMatch(plan);
            ++played;
            EXPECT_TRUE(match.finished) << match.cutShort;
            ASSERT_TRUE(match.hostWinner.has_value() || match.hostReason.has_value());
            EXPECT_EQ(match.hostWinner, match.clientWinner);
            EXPECT_EQ(match.hostReason, match.clientReason);
            EXPECT_EQ(watch.unshown, 0) << "of " << watch.watched << " slices the other copy waited in its last 30 s";
            EXPECT_LE(watch.mostAheadMs, kAheadMs);
            bySilence += match.hostReason.value_or("").find(" did not respond ") != std::string::npos ? 1 : 0;
            gambits += watch.gambitsShown;
        }
    }
    std::cout << "[slow person over LAN] " << played << " matches, " << bySilence << " ended by a silence, " << gambits
              << " gambits shown to the person\n";
    EXPECT_GT(gambits, 0) << "no gambit held the person's copy";
}

}  // namespace
}  // namespace quorvane::testing

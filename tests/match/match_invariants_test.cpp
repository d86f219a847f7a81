#include "match/match_invariants.h"

#include <functional>

#include <gmock/gmock.h>

#include "support/match_fixture.h"

namespace quorvane {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using testing::makeSpellCard;
using testing::MatchFixture;

// Each broken rule is named; a state that keeps them all names none.
TEST(MatchInvariants, EachBrokenRuleIsNamed) {
    struct Case {
        const char* name;
        std::function<void(MatchFixture&)> breakIt;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"kept", [](MatchFixture&) {}, ""},
        {"a card in two places",
         [](MatchFixture& match) { match->player1.scrapPile.push_back(match->player1.hand.front()); },
         "<spell> lies in 2 places for 1 copies"},
        {"HP above the maximum", [](MatchFixture& match) { match->getUnitById("knight")->currentHp = 9; },
         "knight has 9 HP of 5"},
        {"HP at 0", [](MatchFixture& match) { match->getUnitById("knight")->currentHp = 0; },
         "knight stands with 0 HP"},
        {"a cell missing from the index",
         [](MatchFixture& match) {
             match->unitsByPosition.erase({7, 7});
         },
         "knight is not indexed at Position(7, 7)"},
        {"Flow over the cap", [](MatchFixture& match) { match->player2.flow = 12; }, "Bob has Flow 12 of 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture match;
        match.hand(Player::player1, {makeSpellCard(1, "neutral", "bolt")});
        match.place({.card = {.hp = 5}, .at = {7, 7}, .id = "knight"});
        match.flow(Player::player1, 3).flow(Player::player2, 3);
        MatchInvariants invariants(match.state());
        c.breakIt(match);
        const std::vector<std::string> found = invariants.violations(match.state());
        std::string expected = c.expected;
        if (const auto at = expected.find("<spell>"); at != std::string::npos)
            expected.replace(at, 7, match->player1.hand.front()->name);
        if (expected.empty())
            EXPECT_THAT(found, IsEmpty());
        else
            EXPECT_THAT(found, Contains(expected));
    }
}

// Flow may stand above the cap only by what gains the cap does not limit gave since it last stood within
// the cap: a refund at the cap is kept, an ordinary gain past it is not, and a grant spent once Flow fell
// back within the cap allows nothing more.
TEST(MatchInvariants, FlowPastTheCapOnlyByUncappedGains) {
    struct Step {
        int flowSet;            // -1: leave Flow as it is
        long long pastCapGain;  // through PlayerState::gainFlowPastCap
        bool kept;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"a refund of 2 at 10 of 10", {{10, 0, true}, {-1, 2, true}}},
        {"an ordinary gain past the cap", {{12, 0, false}}},
        {"a refund and then one more", {{10, 0, true}, {-1, 2, true}, {13, 0, false}}},
        {"spent back within the cap, then raised past it",
         {{10, 0, true}, {-1, 3, true}, {9, 0, true}, {11, 0, false}}},
        {"the starting bonus past the cap", {{9, 0, true}, {-1, 4, true}}},
        {"Flow below 0", {{-1, -20, true}, {-1, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture match;
        match.flow(Player::player1, 3).flow(Player::player2, 3);
        match->player2.flowCap = 10;
        MatchInvariants invariants(match.state());
        for (const Step& step : c.steps) {
            if (step.flowSet >= 0)
                match->player2.flow = step.flowSet;
            if (step.pastCapGain != 0)
                match->player2.gainFlowPastCap(step.pastCapGain);
            const bool kept = invariants.violations(match.state()).empty();
            EXPECT_EQ(kept, step.kept) << "Flow " << match->player2.flow;
        }
    }
}

}  // namespace
}  // namespace quorvane

// The seat that places its champion and castle first in a LAN match waits for the other player: its screen
// says so and lights no cell, and a further click on its base is answered with the words of the wait, nothing
// sent. Pictured on the host's and on the joiner's screen.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lan_play_fixture.h"
#include "match/setup_executor.h"
#include "support/match_digest.h"
#include "ui/game/clicking_person_driver.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/unified_game_screen_body.h"

namespace quorvane::testing {
namespace {

bool showsPrompt(const MultiplayerGameScreen& screen, const QString& title) {
    for (const GamePrompt& prompt : screen.body()->prompts()->prompts())
        if (prompt.title == title)
            return true;
    return false;
}

TEST_F(LanPlayTest, ASeatThatPlacedBothPiecesShowsThatItWaitsForTheOtherPlayer) {
    for (const bool hostFirst : {true, false}) {
        SCOPED_TRACE(hostFirst ? "the host places first" : "the joiner places first");
        LanWindow hostWindow, joinWindow;
        const auto [hostMatch, clientMatch] = openMatch(hostWindow, joinWindow);
        ASSERT_TRUE(hostMatch && clientMatch && hostMatch->body() && clientMatch->body());
        MultiplayerGameScreen& firstScreen = hostFirst ? *hostMatch : *clientMatch;
        UnifiedGameController& first = *firstScreen.controller();
        UnifiedGameController& other = *(hostFirst ? clientMatch : hostMatch)->controller();
        const Player seat = first.localSeat();
        std::vector<std::string> words;
        first.screenHooks().onError = [&words](const std::string& text) { words.push_back(text); };

        // Both keep their hands; the first seat's person then places both pieces by clicks.
        ASSERT_TRUE(advanceUntil([&] {
            for (UnifiedGameController* side : {&first, &other})
                if (side->match().state().phase == GamePhase::mulligan &&
                    !side->match().state().getPlayerState(side->localSeat()).mulliganUsed)
                    side->actions().endMulliganPhase();
            return first.match().state().phase == GamePhase::setup && other.match().state().phase == GamePhase::setup &&
                   !first.overlays().announcingPhase();
        }));
        ClickingPersonDriver driver(*firstScreen.body(), first, time.clock());
        driver.clickCellAt(first.match().validChampionPositions(seat).front());
        driver.clickCellAt(first.match().validCastlePositions(seat).front());
        settle();
        processEvents();
        ASSERT_EQ(first.match().setupSubPhase(seat), SetupSubPhase::complete);
        ASSERT_EQ(other.match().state().phase, GamePhase::setup) << "the other player has not placed";
        EXPECT_TRUE(words.empty()) << words.front();

        EXPECT_TRUE(showsPrompt(firstScreen, QStringLiteral("Waiting for Opponent")));
        EXPECT_FALSE(showsPrompt(firstScreen, QStringLiteral("Place Your CASTLE")));
        for (const BoardCellModel& cell : firstScreen.body()->board()->model().cells)
            EXPECT_NE(cell.highlight, CellHighlight::placementTarget) << cell.position.toString() << " is lit";
        shoot((hostFirst ? hostWindow : joinWindow).router,
              hostFirst ? QStringLiteral("setup_placed_both_host") : QStringLiteral("setup_placed_both_joiner"));

        // A further click on its base is refused with the words of the wait, and nothing is sent.
        const std::string before = matchDigest(first.match().state());
        const int sent = hostSent + clientSent;
        driver.clickCellAt(first.match().validChampionPositions(seat).front());
        settle();
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words.front(), SetupExecutor::kBothPlacedText);
        EXPECT_EQ(matchDigest(first.match().state()), before);
        EXPECT_EQ(hostSent + clientSent, sent);
    }
}

}  // namespace
}  // namespace quorvane::testing

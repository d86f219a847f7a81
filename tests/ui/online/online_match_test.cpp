// Two client windows in one room of the stand-in server: both rejoin from their hubs, build the same
// match from the server's game_start, and end on the server's result with both ratings changed.

#include <QElapsedTimer>
#include <QTest>

#include <array>

#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "rules/win_condition.h"
#include "support/network_seat_setup.h"
#include "support/stand_in_server/stand_in_referee.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/selection_popup.h"
#include "ui/net/opponent_left_dialog.h"
#include "ui/online/online_fixture.h"

namespace quorvane::testing {
namespace {

// Each seat's cards in hand and deck, in order.
std::vector<std::string> onlineSeatCards(const GameState& state) {
    std::vector<std::string> ids;
    for (const PlayerState* player : {&state.player1, &state.player2}) {
        for (const auto& card : player->hand)
            ids.push_back(card->id);
        ids.emplace_back("|");
        for (const auto& card : player->deck)
            ids.push_back(card->id);
        ids.emplace_back("||");
    }
    return ids;
}

class OnlineMatchTest : public OnlineTest {
protected:
    // Both windows logged in, in one room, each on its match screen once the set-up has ended.
    void openMatch() {
        decks = {savedDeck(1, "Thorns", 20)};
        OnlineWindow& first = openWindow();
        logIn(first, "ann");
        OnlineWindow& second = openWindow();
        logIn(second, "bob");
        room = server.openRoom("ann", "bob").roomId;
        server.game().nextSeed = 31;
        for (OnlineWindow* window : {&first, &second}) {
            OnlineModeScreen* hub = openHub(*window);
            ASSERT_TRUE(hub && hub->rejoinBanner());
            QTest::mouseClick(hub->rejoinButton(), Qt::LeftButton);
        }
        for (OnlineWindow* window : {&first, &second}) {
            ASSERT_TRUE(settle([&] {
                auto* match = window->page<MultiplayerGameScreen>();
                return match && !match->isLoading();
            })) << (window->page<MultiplayerGameScreen>() ? window->page<MultiplayerGameScreen>()->loadingStatus()
                                                          : std::string("no match screen"));
            matches.push_back(window->page<MultiplayerGameScreen>());
        }
    }

    std::string room;
    std::vector<MultiplayerGameScreen*> matches;
};

TEST_F(OnlineMatchTest, BothSeatsBuildTheServersMatchAndShowTheResultAndThenTheirRatings) {
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& started = *server.game().room(room);
    ASSERT_TRUE(started.referee);
    EXPECT_EQ(started.starts[0]->seed, 31);
    EXPECT_EQ(matches[0]->controller()->config.localPlayerNumber, 1);
    EXPECT_EQ(matches[1]->controller()->config.localPlayerNumber, 2);
    const std::vector<std::string> served = onlineSeatCards(started.referee->game().state());
    for (MultiplayerGameScreen* match : matches)
        EXPECT_EQ(onlineSeatCards(match->controller()->gameManager->state()), served);

    server.game().endMatch(room, 1, "Castle destroyed");
    for (MultiplayerGameScreen* match : matches)
        ASSERT_TRUE(settle([&] { return match->controller()->winnerName.has_value(); }));
    EXPECT_EQ(matches[0]->controller()->gameOverReason, "Castle destroyed");
    std::vector<GameResultBanner*> banners;
    for (MultiplayerGameScreen* match : matches) {
        processEvents();
        auto* banner = match->findChild<GameResultBanner*>();
        ASSERT_TRUE(banner && banner->isVisible());
        EXPECT_TRUE(banner->ratingLine().isEmpty());
        banners.push_back(banner);
    }
    EXPECT_EQ(gameResultType(*matches[0]->controller()), GameResultType::victory);
    EXPECT_EQ(gameResultType(*matches[1]->controller()), GameResultType::defeat);

    // About 2 s later each seat reads its new rating.
    pass(MultiplayerGameScreen::kRatingFetchDelayMs - 100);
    EXPECT_FALSE(matches[0]->controller()->eloChange);
    pass(200);
    ASSERT_TRUE(settle([&] { return matches[0]->controller()->eloChange && matches[1]->controller()->eloChange; }));
    processEvents();
    EXPECT_EQ(banners[0]->ratingLine(), "Rating: 1016 (+16)");
    EXPECT_EQ(banners[1]->ratingLine(), "Rating: 984 (-16)");
    shoot(windows[0]->router, QStringLiteral("match_won"));
}

// Each window's computer plays its seat: every action crosses the stand-in, whose own copy of the match ends
// it by the engine's rules; both windows end on that result and then show their new ratings.
TEST_F(OnlineMatchTest, ComputerSeatsPlayTheServersMatchToItsOwnEndAndBothWindowsShowIt) {
    sources.adjustConfig = [](GameModeConfig& config) {
        config.showPreBattleIntro = false;
        config.player1IsHuman = false;
        config.player2IsHuman = false;
    };
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& played = *server.game().room(room);
    ASSERT_TRUE(played.referee);
    std::array<NetworkSeatSetup, 2> setups;
    std::array<Random, 2> cells{Random(32), Random(33)};
    const auto bothEnded = [&] {
        return played.result && matches[0]->controller()->winnerName && matches[1]->controller()->winnerName;
    };
    QElapsedTimer real;
    real.start();
    while (!bothEnded() && real.elapsed() < 240'000) {
        for (std::size_t seat = 0; seat < 2; ++seat) {
            const std::optional<std::string> refused = setups[seat].step(*matches[seat]->controller(), cells[seat]);
            ASSERT_FALSE(refused) << *refused;
        }
        pass(200);
    }
    const GameState& served = played.referee->game().state();
    ASSERT_TRUE(bothEnded()) << "server at cycle " << served.turnNumber << ", phase " << displayForm(served.phase)
                             << " after " << real.elapsed() << " ms";
    const GameOverResult over = checkGameOver(served);
    ASSERT_TRUE(over.isOver) << "the server's match ended by its own rules";
    ASSERT_TRUE(over.winner) << "seed 31 gives no draw";
    EXPECT_EQ(played.result->reason, over.reason);
    EXPECT_EQ(played.result->winner, *over.winner == Player::player1 ? 1 : 2);
    std::vector<GameResultBanner*> banners;
    for (MultiplayerGameScreen* match : matches) {
        UnifiedGameController& side = *match->controller();
        EXPECT_EQ(side.winnerSeat, over.winner);
        EXPECT_EQ(side.gameOverReason, over.reason);
        EXPECT_EQ(checkGameOver(side.gameManager->state()).winner, over.winner) << "the client's copy ended alike";
        processEvents();
        auto* banner = match->findChild<GameResultBanner*>();
        ASSERT_TRUE(banner && banner->isVisible());
        banners.push_back(banner);
    }
    pass(MultiplayerGameScreen::kRatingFetchDelayMs + 100);
    ASSERT_TRUE(settle([&] { return matches[0]->controller()->eloChange && matches[1]->controller()->eloChange; }));
    processEvents();
    const std::size_t winner = *over.winner == Player::player1 ? 0 : 1;
    EXPECT_EQ(banners[winner]->ratingLine(), "Rating: 1016 (+16)");
    EXPECT_EQ(banners[1 - winner]->ratingLine(), "Rating: 984 (-16)");
}

TEST_F(OnlineMatchTest, ALostConnectionRecordsNoWinnerAndOffersToLeave) {
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    server.game().dropSeat(room, 1);
    ASSERT_TRUE(settle([&] { return matches[0]->opponentLeftDialog() != nullptr; }));
    OpponentLeftDialog* dialog = matches[0]->opponentLeftDialog();
    EXPECT_EQ(dialog->title().toStdString(), "Connection Lost");
    EXPECT_EQ(dialog->text().toStdString(), "The connection to the game server was lost.");
    EXPECT_FALSE(matches[0]->controller()->winnerName);
    EXPECT_FALSE(matches[1]->opponentLeftDialog());
    QTest::mouseClick(dialog->returnButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return windows[0]->page<MultiplayerGameScreen>() == nullptr; }));
}

// A seat opened with a saved deck tells the server that deck, its relic included.
TEST_F(OnlineMatchTest, ASavedDecksRelicGoesToTheServerInPlayerReady) {
    decks = {savedDeck(1, "Thorns", 20)};
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    server.addAccount("bob", "password1");
    StandInRoom& opened = server.openRoom("ann", "bob");
    auto connection = std::make_unique<GameConnection>(&time.clock());
    ASSERT_TRUE(runTask(connection->connect(server.game().url())));
    ASSERT_TRUE(
        runTask(connection->join(JoinRequest{"ann", "1.0.0", opened.tokens[0], opened.roomId}, 10'000)).joined());
    MultiplayerGameSetup setup;
    setup.config = GameModeConfig::online("ann", 1, server.game().url());
    setup.connection = std::move(connection);
    setup.deckId = 1;
    window.router.push(new MultiplayerGameScreen(std::move(setup)), "/multiplayer-game");
    ASSERT_TRUE(settle([&] { return !server.game().received.empty(); }));
    const auto* ready = std::get<2>(server.game().received.front()).getIf<PlayerReady>();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->relicId, decks[0].relicCardIds);
    EXPECT_EQ(ready->championId, decks[0].kingCardId);
    EXPECT_EQ(ready->deckCardIds.size(), 60u);
}

}  // namespace
}  // namespace quorvane::testing

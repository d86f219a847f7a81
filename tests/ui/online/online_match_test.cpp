// Two client windows in one room of the stand-in server: both rejoin from their hubs, build the same
// match from the server's game_start, and end on the server's result with both ratings changed.

#include <QTest>

#include "controller/unified_game_controller.h"
#include "match/game_manager.h"
#include "model/game_state.h"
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

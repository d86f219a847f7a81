#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/match_view.h"
#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "controller_fixture.h"
#include "net/game_action_message.h"
#include "net/match_messages.h"
#include "net/online_bot_client.h"

namespace quorvane::testing {
namespace {

GameModeConfig lanClientConfig() {
    GameModeConfig config = GameModeConfig::lanClient("Client", "Host");
    config.localPlayerNumber = 2;
    return config;
}

GameModeConfig onlineConfig() {
    return GameModeConfig::online("Client", 2, "ws://127.0.0.1:1", "Host");
}

// A client's match (LAN, or online) built from a host's "game_start", linked to a peer whose messages are kept.
struct LinkedClient {
    explicit LinkedClient(VirtualTime& time, GameModeConfig config = lanClientConfig())
        : harness(time.clock(), std::move(config)) {
        ControllerHarness host(time.clock(), GameModeConfig::lanHost("Host", "Client"), 5);
        host->session().setGameSeed(99);
        host.initialize();
        start = NetworkGameStart::fromMatch(host->match().arrangeState(), 2, 99);
        EXPECT_EQ(NetworkGameStart::adopt(*harness, start, packagedControllerPool()), std::nullopt);
        harness.initialize();
        link = std::make_unique<NetworkMatchLink>(*harness,
                                                  [this](const GameMessage& message) { sent.push_back(message); });
        hostHands = {host->match().arrangeState().player1.hand, host->match().arrangeState().player2.hand};
    }

    ControllerHarness harness;
    GameStartMessage start;
    std::unique_ptr<NetworkMatchLink> link;
    std::vector<GameMessage> sent;
    std::vector<std::vector<std::shared_ptr<const CardModel>>> hostHands;
};

TEST(NetworkGameStart, TheClientBuildsTheHostsMatchFromItsGameStart) {
    VirtualTime time;
    LinkedClient client(time);
    const GameState& state = client.harness->match().state();
    EXPECT_EQ(client.harness->config().localPlayerNumber, 2);
    EXPECT_EQ(client.harness->session().gameSeed(), 99u);
    EXPECT_EQ(client.start.p1HandSize, 4);
    EXPECT_EQ(state.player1.championCard->id, client.start.p1Champion);
    EXPECT_EQ(state.player2.championCard->id, client.start.p2Champion);
    for (int seat = 0; seat < 2; ++seat) {
        const PlayerState& player = seat == 0 ? state.player1 : state.player2;
        const std::vector<std::string>& ids = *(seat == 0 ? client.start.p1Deck : client.start.p2Deck);
        ASSERT_EQ(player.hand.size(), 4u);
        ASSERT_EQ(player.hand.size() + player.deck.size(), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ((i < 4 ? player.hand[i] : player.deck[i - 4])->id, ids[i])
                << "seat " << seat + 1 << " card " << i;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(player.hand[i]->id, client.hostHands[static_cast<std::size_t>(seat)][i]->id);
    }
}

TEST(NetworkGameStart, AGameStartWithoutASeedCannotBuildTheSameMatch) {
    VirtualTime time;
    GameStartMessage start;
    start.yourPlayer = 2;
    ControllerHarness lan(time.clock(), lanClientConfig());
    EXPECT_EQ(NetworkGameStart::adopt(*lan, start, packagedControllerPool()),
              "Host did not provide a game seed — cannot sync");
    EXPECT_FALSE(lan->session().gameSeed());
    ControllerHarness online(time.clock(), GameModeConfig::online("Ann", 1, "ws://127.0.0.1:1"));
    EXPECT_EQ(NetworkGameStart::adopt(*online, start, packagedControllerPool()),
              "Server did not provide a game seed — cannot sync");
}

TEST(NetworkMatchLink, PeerMessagesAreRoutedByKind) {
    VirtualTime time;
    LinkedClient client(time);
    UnifiedGameController& controller = *client.harness;
    ASSERT_EQ(controller.session().remoteSeat(), &client.link->remotePlayer());
    EXPECT_EQ(controller.session().remoteSeat()->remotePlayer(), Player::player1);

    // An action of the host is applied without an answer; a refusal of the client's own only logged.
    client.link->handlePeerMessage(GameActionMessage{.action = "mulligan_done", .cardIndex = 0});
    EXPECT_TRUE(controller.match().arrangeState().player1.mulliganUsed);
    client.link->handlePeerMessage(
        ActionResultMessage{.player = 2, .action = "move", .result = "invalid", .reason = "Cannot move unit there"});
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(client.harness.printed("[LanClient] Action rejected by host: move — Cannot move unit there"));

    // The bridge reports the host's phase next to the local one.
    client.link->handlePeerMessage(PhaseChangeMessage{"battlePhase", 1, std::nullopt});
    EXPECT_TRUE(
        client.harness.printed("[StateBridge] Phase change from host: battlePhase (player 1), local: mulligan"));
    EXPECT_TRUE(
        client.harness.printed("[StateBridge] WARNING: Phase desync detected! Local=mulligan, Host=battlePhase"));

    // The host's result is the match's: a winner by seat, anything else a draw; the first result stands.
    client.link->handlePeerMessage(GameOverMessage{2, "Champion defeated"});
    EXPECT_EQ(controller.session().result().winnerName, "Client");
    EXPECT_EQ(controller.session().result().winnerSeat, Player::player2);
    EXPECT_EQ(controller.session().result().reason, "Champion defeated");
    client.link->handlePeerMessage(GameOverMessage{1, "Client did not respond for 120 seconds"});
    EXPECT_EQ(controller.session().result().winnerSeat, Player::player2);
    EXPECT_EQ(controller.session().result().reason, "Champion defeated");
    // The match not over here ends too, with the peer's reason, and nothing goes back.
    time.clock().advance(NetworkMatchLink::kSettleLimitMs);
    EXPECT_EQ(controller.match().state().phase, GamePhase::gameOver);
    EXPECT_EQ(controller.match().state().log.back(), "Champion defeated");
    EXPECT_TRUE(client.sent.empty());

    // A draw this copy's rules do not reach within the settle time is refused: nothing is recorded or sent.
    LinkedClient drawn(time);
    drawn.link->handlePeerMessage(GameOverMessage{0, "Both fell"});
    time.clock().advance(NetworkMatchLink::kSettleLimitMs + 250);
    EXPECT_FALSE(drawn.harness->session().result().handled);
    EXPECT_TRUE(
        drawn.harness.printed("[LanClient] Refused the peer's game_over (winner=0, reason=Both fell): this "
                              "copy's rules reached no draw within 30 s; the match goes on"));
    EXPECT_TRUE(drawn.sent.empty());
}

// The host's picks of a poker gambit it won are checked at the door: picks that are no three of five cards are
// refused with the reason and kept from the gambit, and the match goes on; the next good picks are the ones the
// client's gambit takes.
TEST(NetworkMatchLink, GambitPicksThatAreNoPicksOfFiveCardsAreRefused) {
    VirtualTime time;
    LinkedClient client(time);
    UnifiedGameController& controller = *client.harness;
    const struct {
        std::vector<int> indices;
        const char* refusal;
    } bad[] = {
        {{0, 1, 5}, "Gambit pick 5 is not one of the five cards (0 to 4)"},
        {{-1, 2, 3}, "Gambit pick -1 is not one of the five cards (0 to 4)"},
        {{2, 4, 2}, "Gambit pick 2 is named twice"},
        {{0, 1, 2, 3, 4, 0}, "Gambit picks name 6 cards of five"},
    };
    for (const auto& row : bad) {
        EXPECT_EQ(client.link->remotePlayer().receiveGambitPicks(GambitPicksMessage{row.indices}), row.refusal);
        client.link->handlePeerMessage(GambitPicksMessage{row.indices});
        EXPECT_TRUE(client.harness.printed(std::string("[RemotePlayer] Gambit picks refused: ") + row.refusal));
    }
    client.link->handlePeerMessage(GameActionMessage{.action = "mulligan_done", .cardIndex = 0});
    EXPECT_TRUE(controller.match().arrangeState().player1.mulliganUsed) << "the match goes on";

    client.link->handlePeerMessage(GambitPicksMessage{{0, 3, 4}});
    EXPECT_EQ(runTask(controller.session().remoteSeat()->gambitPicks()), std::optional(std::vector<int>{0, 3, 4}));
    EXPECT_TRUE(client.sent.empty()) << "nothing goes back to the host";
}

TEST(NetworkMatchLink, APeerGoneForGoodEndsTheMatchForThisSeatOnce) {
    VirtualTime time;
    LinkedClient client(time);
    UnifiedGameController& controller = *client.harness;
    EXPECT_TRUE(client.link->handleOpponentDisconnected());
    EXPECT_EQ(controller.session().result().winnerName, "Client");
    EXPECT_EQ(controller.session().result().winnerSeat, Player::player2);
    EXPECT_EQ(controller.session().result().reason, "Opponent disconnected");
    EXPECT_FALSE(client.link->handleOpponentDisconnected()) << "the match already has its result";

    LinkedClient ended(time);
    ended.link->handlePeerMessage(GameOverMessage{2, "Host's Champion was defeated!"});
    EXPECT_FALSE(ended.link->handleOpponentDisconnected());
    EXPECT_EQ(ended.harness->session().result().winnerName, "Client");
    EXPECT_EQ(ended.harness->session().result().reason, "Host's Champion was defeated!");

    // A peer that leaves right after a claim this copy has not borne out yet: the leaving waits for the claim
    // to settle, and ends the match only once it is refused.
    LinkedClient claimed(time);
    int told = 0;
    claimed.link->setOnOpponentLeft([&] { ++told; });
    claimed.link->handlePeerMessage(GameOverMessage{1, "Champion defeated"});
    EXPECT_FALSE(claimed.link->handleOpponentDisconnected()) << "ended while the claim was still settling";
    EXPECT_FALSE(claimed.harness->session().result().handled);
    time.clock().advance(NetworkMatchLink::kSettleLimitMs + 500);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(claimed.harness->session().result().winnerSeat, Player::player2);
    EXPECT_EQ(claimed.harness->session().result().reason, "Opponent disconnected");
}

// Once the peer has left, whoever reaches its seat plays no further: its actions, as a client's or as a
// host's, change nothing and are not answered, and this seat sends nothing more.
TEST(NetworkMatchLink, AfterThePeerLeftNoActionIsAppliedAndNothingIsSent) {
    VirtualTime time;
    LinkedClient client(time);
    UnifiedGameController& controller = *client.harness;
    ASSERT_TRUE(client.link->handleOpponentDisconnected());
    const GameActionMessage mulligan{.action = "mulligan_done", .cardIndex = 0};
    client.link->handleClientAction(mulligan);
    client.link->handlePeerMessage(mulligan);
    EXPECT_FALSE(controller.match().arrangeState().player1.mulliganUsed);
    EXPECT_FALSE(controller.mirror().isConnected());
    controller.mirror().broadcastLocalAction(PingMessage{});
    EXPECT_TRUE(client.sent.empty());
}

TEST(NetworkMatchLink, LeavingDetachesTheRemotePlayerAndTheSender) {
    VirtualTime time;
    LinkedClient client(time);
    client.link.reset();
    EXPECT_EQ(client.harness->session().remoteSeat(), nullptr);
    EXPECT_FALSE(client.harness->mirror().isConnected());
}

// Online the game server is the referee: its result is the one every window holds and shows, whatever this
// window's own copy came to; a window whose own copy ended first shows nothing until the server's result comes
// (or says that it did not come).
TEST(NetworkMatchLink, OnlineTheServersResultIsTheWindowsWhateverItsCopyHeld) {
    VirtualTime time;
    const auto ownEnd = [](LinkedClient& window) {
        window.harness->session().recordResult(Player::player2, "Client", "Host's Champion was defeated!");
        window.harness->posting().announce(GameOverMessage{2, "Host's Champion was defeated!"});
    };
    LinkedClient window(time, onlineConfig());
    const MatchView view = window.harness->screen().view;
    ownEnd(window);
    ASSERT_EQ(window.sent.size(), 1u) << "the window's own end goes to the server";
    EXPECT_TRUE(view.result().awaitingReferee());
    EXPECT_FALSE(view.result().winnerName()) << "a result the server does not hold is shown";
    EXPECT_EQ(window.harness.errors, std::vector<std::string>{"Waiting for the game server's result..."});
    time.clock().advance(5'000);
    window.link->handlePeerMessage(GameOverMessage{1, "Castle destroyed"});
    EXPECT_FALSE(view.result().awaitingReferee());
    EXPECT_EQ(view.result().winnerSeat(), Player::player1);
    EXPECT_EQ(view.result().winnerName(), "Host");
    EXPECT_EQ(view.result().gameOverReason(), "Castle destroyed");
    EXPECT_TRUE(window.harness.printed(
        "[Online] The game server's result replaces this copy's: Client - Host's Champion was defeated!"));

    // A result that does not come within the settle time: the window says so, and still shows none.
    LinkedClient unanswered(time, onlineConfig());
    ownEnd(unanswered);
    time.clock().advance(NetworkMatchLink::kSettleLimitMs + 250);
    EXPECT_FALSE(unanswered.harness->screen().view.result().winnerName());
    EXPECT_EQ(unanswered.harness.errors.back(), "The game server sent no result for this match.");

    // A window still playing takes the server's result at once, even one its own record would not bear out, and
    // ends its match within the settle time.
    LinkedClient playing(time, onlineConfig());
    playing.link->handlePeerMessage(GameOverMessage{1, "Client did not respond for 120 seconds"});
    EXPECT_EQ(playing.harness->session().result().winnerSeat, Player::player1);
    EXPECT_EQ(playing.harness->screen().view.result().gameOverReason(), "Client did not respond for 120 seconds");
    time.clock().advance(NetworkMatchLink::kSettleLimitMs);
    EXPECT_EQ(playing.harness->match().state().phase, GamePhase::gameOver);
    EXPECT_EQ(playing.harness->session().result().winnerSeat, Player::player1);
}

// An act this window applied that the server refuses leaves the window's match apart from the server's: the
// player is told so, once; a refusal of the peer's act is no parting of this window.
TEST(NetworkMatchLink, OnlineAnOwnActTheServerRefusesPartsTheWindowAndSaysSo) {
    VirtualTime time;
    LinkedClient window(time, onlineConfig());
    window.link->handlePeerMessage(
        ActionResultMessage{.player = 1, .action = "move", .result = "invalid", .reason = "Cannot move unit there"});
    EXPECT_FALSE(window.link->partedFromReferee());
    window.link->handlePeerMessage(
        ActionResultMessage{.player = 2, .action = "toggle_socket", .result = "success", .reason = std::nullopt});
    EXPECT_FALSE(window.link->partedFromReferee());
    EXPECT_TRUE(window.harness.errors.empty());
    for (int twice = 0; twice < 2; ++twice)
        window.link->handlePeerMessage(ActionResultMessage{
            .player = 2, .action = "toggle_socket", .result = "invalid", .reason = "No card in that socket"});
    EXPECT_TRUE(window.link->partedFromReferee());
    EXPECT_EQ(window.harness.errors,
              std::vector<std::string>{
                  "Your match has parted from the game server's: it refused your toggle_socket (No card in that "
                  "socket)."});
    EXPECT_TRUE(window.harness.printed("[Online] Action rejected by server: toggle_socket — No card in that socket"));
}

TEST(OnlineBotClient, StoppingReportsTheStop) {
    std::vector<std::string> lines;
    OnlineBotClient bot("Bot 2", [&](const std::string& line) { lines.push_back(line); });
    bot.stop();
    EXPECT_FALSE(bot.isRunning());
    EXPECT_EQ(lines, std::vector<std::string>{"[Bot:Bot 2] Bot stopped"});
}

}  // namespace
}  // namespace quorvane::testing

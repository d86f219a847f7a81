/*
 * Takes a saved deck and a game server's address as far as a running match screen. One task loads
 * a deck and uploads it through the account service; another opens a connection, sends the join
 * request and returns the seated connection, which the hand-over then moves into the match screen.
 * Failures before the hand-over travel as NetworkError or as the account service's own exceptions,
 * while a null connection means only that the calling screen has closed. The connection has a
 * single owner at each step, passed on as a unique_ptr, and the paths that give it up explicitly
 * disconnect it first.
 */
#include "ui/online/online_game_join.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include "content/app_mode_config.h"
#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "net/auth_service.h"
#include "net/game_server_address.h"
#include "net/network_error.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/shell/router.h"

namespace quorvane {

// Optional fields the deck lacks are still written, as an empty string or an empty list, so the
// record has the same keys for each deck.
Json deckUploadRecord(const StoredDeck& deck) {
    Json record = Json::object();
    record["deck_id"] = deck.deckId;
    record["deck_name"] = deck.deckName;
    record["king_card_id"] = deck.kingCardId;
    record["castle_card_id"] = deck.castleCardId.value_or("");
    Json counts = Json::object();
    for (const auto& [id, count] : deck.cardCounts)
        counts[id] = count;
    record["card_counts"] = std::move(counts);
    record["socket_slots"] = deck.socketSlots.value_or(std::vector<std::string>{});
    record["relic_card_ids"] = deck.relicCardIds.value_or("");
    return record;
}

// The task keeps auth as a plain reference across its await, so the caller must hold the service
// until the task ends. An empty loadDeck is treated like a deck that was not found.
QCoro::Task<DeckSyncResult> syncSavedDeck(AuthService& auth,
                                          std::function<std::optional<StoredDeck>(std::int64_t)> loadDeck,
                                          std::int64_t deckId) {
    const std::optional<StoredDeck> deck = loadDeck ? loadDeck(deckId) : std::nullopt;
    if (!deck)
        throw NetworkError("Could not load deck data");
    DeckSyncResult result;
    result.localDeckId = deckId;
    result.castleCardId = deck->castleCardId;
    Json record = deckUploadRecord(*deck);
    result.serverDeckId = co_await auth.syncDeckToServer(std::move(record));
    co_return result;
}

QCoro::Task<std::unique_ptr<GameConnection>> joinGameServer(AuthService& auth, GameServerJoin join,
                                                            std::function<bool()> stillShown, Clock* clock) {
    // Checked before a connection object exists, so a refusal has nothing to close.
    if (!gameServerAddressAllowed(join.address, AppModeConfig::current())) {
        Log::line("Online", "Refused the game server address " + outsideText(join.address) +
                                ": the game token goes only to a wss:// address");
        throw NetworkError("Game server address is not secure");
    }
    auto connection = std::make_unique<GameConnection>(clock);
    const bool opened = co_await connection->connect(join.address, true);
    if (!opened) {
        connection->disconnect();
        throw NetworkError("Failed to connect to game server");
    }
    JoinRequest request;
    request.playerName = auth.username().value_or(join.fallbackName);
    request.version = "1.0.0";
    request.token = join.token;
    request.roomId = join.roomId;
    const GameConnection::JoinOutcome outcome =
        co_await connection->join(std::move(request), GameConnection::kOnlineJoinTimeoutMs);
    // A join that is neither seated nor rejected writes no line here; the exception below still
    // reports it to the caller.
    if (!join.logPrefix.empty()) {
        if (outcome.joined())
            Log::line(join.logPrefix, "Joined room " + outsideText(outcome.seat->roomId) + " as Player " +
                                          std::to_string(outcome.seat->playerNumber));
        else if (outcome.answer == GameConnection::JoinOutcome::Answer::rejected)
            Log::line(join.logPrefix, "Join rejected: " + outsideText(outcome.reason));
    }
    if (!outcome.joined()) {
        connection->disconnect();
        throw NetworkError(join.rejection);
    }
    // The screen may close during either await above, so the question comes after the last one. An
    // empty stillShown counts as still shown.
    if (stillShown && !stillShown()) {
        connection->disconnect();
        co_return std::unique_ptr<GameConnection>();
    }
    co_return connection;
}

bool openOnlineMatch(QWidget& screen, std::unique_ptr<GameConnection> connection, OnlineMatchSeat seat) {
    Router* router = Router::of(&screen);
    if (!router) {
        if (connection)
            connection->disconnect();
        return false;
    }
    // The config is built before seat.account is moved from. The reference stays valid after the
    // move, because setup then holds the same service.
    const AuthService& auth = seat.account ? *seat.account : AuthService::instance();
    MultiplayerGameSetup setup;
    setup.config =
        GameModeConfig::online(auth.username(), seat.playerNumber, seat.gameServerUrl, seat.opponentUsername);
    setup.connection = std::move(connection);
    setup.deckId = seat.deckId;
    setup.castleCardId = std::move(seat.castleCardId);
    setup.account = std::move(seat.account);
    router->replace(new MultiplayerGameScreen(std::move(setup)), "/multiplayer-game");
    return true;
}

QCoro::Task<void> joinOnlineMatch(QWidget& screen, GameServerJoin join, OnlineMatchSeat seat,
                                  std::function<bool()> stillShown, Clock* clock) {
    // The reference may dangle once the await below suspends, so the screen is reached only
    // through this pointer afterwards.
    const QPointer<QWidget> shown(&screen);
    const std::shared_ptr<AuthService> held = seat.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    std::unique_ptr<GameConnection> connection = co_await joinGameServer(auth, std::move(join), stillShown, clock);
    if (!connection)
        co_return;  // closed meanwhile: the join disconnected it
    // Without a stillShown the join cannot notice that the screen has gone; the pointer catches
    // that case here.
    if (!shown || (stillShown && !stillShown())) {
        connection->disconnect();
        co_return;
    }
    openOnlineMatch(*shown, std::move(connection), std::move(seat));
}

}  // namespace quorvane

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

class QWidget;

#include "content/database_helper.h"
#include "foundation/json.h"
#include "net/game_connection.h"

namespace quorvane {

class AuthService;
class Clock;

// A saved deck as the account server's upload reads it ("deck_name", "king_card_id", "castle_card_id",
// "card_counts", "socket_slots", "relic_card_ids").
Json deckUploadRecord(const StoredDeck& deck);

// What a deck sync hands on: the server's deck id for the queue and lobby calls, the local deck and its
// castle for the match screen.
struct DeckSyncResult {
    std::string serverDeckId;
    std::int64_t localDeckId = 0;
    std::optional<std::string> castleCardId;
};

// Loads the saved deck and uploads it to the account server. Throws NetworkError "Could not load deck
// data" when the deck is gone, and the upload's own errors unchanged.
QCoro::Task<DeckSyncResult> syncSavedDeck(AuthService& auth,
                                          std::function<std::optional<StoredDeck>(std::int64_t)> loadDeck,
                                          std::int64_t deckId);

// Where and how a game server seat is taken.
struct GameServerJoin {
    std::string address;  // the game server's WebSocket address
    std::string token;
    std::string roomId;
    std::string fallbackName;  // "Player", or "Host" for a hosted lobby
    std::string rejection;     // the text raised when the seat is refused or the answer does not come
    std::string logPrefix;     // the component of the answer lines; empty: none
};

// The join handshake: opens a connection (with its own bounded reconnection), sends the join request
// under the logged-in user name (else the fallback) and waits at most 10 s for the answer. Returns the
// open connection, or null when `stillShown` says the calling screen closed meanwhile (the connection is
// closed then). Throws NetworkError: "Failed to connect to game server" when it cannot be opened, the
// rejection text when the seat is refused or unanswered; a refused address ("Game server address is not
// secure") never receives the token. Nothing of the request is logged.
QCoro::Task<std::unique_ptr<GameConnection>> joinGameServer(AuthService& auth, GameServerJoin join,
                                                            std::function<bool()> stillShown, Clock* clock = nullptr);

// The seat a joined connection plays on the network match screen.
struct OnlineMatchSeat {
    int playerNumber = 1;
    std::string gameServerUrl;
    std::optional<std::string> opponentUsername;
    std::optional<std::int64_t> deckId;
    std::optional<std::string> castleCardId;
    // The account of the seat; null: the process-wide one.
    std::shared_ptr<AuthService> account;
};

// Hands the joined connection over: replaces `screen` by the network match screen, which owns the
// connection from then on. A screen on no router disconnects it instead. Returns whether the match opened.
bool openOnlineMatch(QWidget& screen, std::unique_ptr<GameConnection> connection, OnlineMatchSeat seat);

// The join handshake followed by the hand-over, while `stillShown` says the screen is still shown; a
// connection joined after the screen closed is disconnected. Throws what the handshake throws.
QCoro::Task<void> joinOnlineMatch(QWidget& screen, GameServerJoin join, OnlineMatchSeat seat,
                                  std::function<bool()> stillShown, Clock* clock = nullptr);

}  // namespace quorvane

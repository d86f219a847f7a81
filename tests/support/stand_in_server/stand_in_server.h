#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractHttpServer>
#include <QHttpServerRequest>

#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "support/stand_in_server/stand_in_game_server.h"
#include "support/stand_in_server/stand_in_lobbies.h"
#include "support/stand_in_server/stand_in_matchmaking.h"
#include "support/stand_in_server/stand_in_reply.h"

// A stand-in for the account server and the game server of online play, on 127.0.0.1 only: the account
// interface over real HTTP (register, login, profile, decks, the running game, the matchmaking queue and
// lobbies) and the game messages over real WebSocket (see StandInGameServer). Test support and a tool for
// running the debug client by hand; the client never links it.
namespace quorvane::testing {

struct StandInAccount {
    std::string userId;
    std::string username;
    std::string email;
    std::string password;
    int elo = 1000;
    std::string rankTier = "Bronze";
    int matchesPlayed = 0;
    int wins = 0;
    int losses = 0;
    std::vector<Json> decks;  // as the deck interface returns them
};

class StandInServer : public QAbstractHttpServer {
public:
    // The pool referees the matches. Port 0: a free port.
    explicit StandInServer(std::vector<std::shared_ptr<const CardModel>> pool, quint16 accountPort = 0,
                           quint16 gamePort = 0);
    ~StandInServer() override;

    bool isListening() const { return port_ != 0 && game_.port() != 0; }
    // "http://127.0.0.1:<port>"
    std::string accountUrl() const;
    StandInGameServer& game() { return game_; }
    StandInMatchmaking& matchmaking() { return matchmaking_; }
    StandInLobbies& lobbies() { return lobbies_; }

    // An account made directly (a registration through the interface does the same); returns its token.
    std::string addAccount(const std::string& username, const std::string& password);
    StandInAccount* account(const std::string& username);
    // Withdraws every token of the account: its requests get 401 from then on.
    void withdrawTokens(const std::string& username);
    // A room for two accounts, each with its game token; "/api/matches/active" reports it to both until it ends.
    StandInRoom& openRoom(const std::string& player1, const std::string& player2);
    // The change of both ratings when a room's match ends.
    int ratingStep = 16;
    // The service key of the game server's own requests ("X-Server-Api-Key"), and the rooms it reported
    // abandoned, in order.
    std::string serviceKey = "stand-in-service-key";
    std::vector<std::string> abandonedRooms;
    // Consulted before a logged-in request is routed (method, path): an answer given here is sent instead.
    std::function<std::optional<StandInReply>(const std::string&, const std::string&)> intercept;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Reply = StandInReply;
    Reply route(const std::string& method, const std::string& path, const std::string& authorization,
                const std::string& body);
    Reply credentials(const std::string& body, bool registering);
    Reply decks(StandInAccount& account, const std::string& method, const std::string& deckId, const std::string& body);
    Reply activeGame(const StandInAccount& account);
    // Answered before the others (stand_in_service_routes.cpp): the game server's room-abandoned report,
    // taken with the service key instead of a login, and the queue's refusal of an account whose game is
    // still running; none for any other request.
    std::optional<Reply> serviceRoute(const QHttpServerRequest& request);
    StandInAccount* bearer(const std::string& authorization);
    void recordResult(const StandInRoom& room, int winner);
    static Json profileOf(const StandInAccount& account);

    quint16 port_ = 0;
    StandInGameServer game_;
    StandInMatchmaking matchmaking_{game_};
    StandInLobbies lobbies_{game_};
    std::map<std::string, StandInAccount> accounts_;
    std::map<std::string, std::string> tokens_;  // token -> user name
    int nextId_ = 1;
};

}  // namespace quorvane::testing

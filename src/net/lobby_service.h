#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "net/http_json_client.h"
#include "net/lobby_records.h"

namespace quorvane {

class AuthService;

// Lists, creates, joins, polls and cancels lobbies on the account server. Failures throw NetworkError
// with the text the lobby screens show (and the reply's status); JSON errors pass through.
class LobbyService {
public:
    explicit LobbyService(AuthService& auth) : auth_(auth) {}

    QCoro::Task<std::vector<LobbyInfo>> listLobbies();
    QCoro::Task<LobbyCreatedInfo> createLobby(std::string deckId, std::string lobbyName);
    QCoro::Task<LobbyJoinedInfo> joinLobby(std::string lobbyId, std::string deckId);
    QCoro::Task<LobbyStatusInfo> getLobbyStatus(std::string lobbyId);
    // The reply is not looked at.
    QCoro::Task<void> cancelLobby(std::string lobbyId);

    // The reply's "error", else "Unknown error (<status>)"; when the body is not a JSON object (or its
    // "error" not a text): "Server error (<status>): " and the body, cut to 200 characters and "...".
    static std::string parseError(const HttpReply& reply);
    // The lobbies of a 200 reply of "/api/lobbies"; throws JsonFormatError naming the key.
    static std::vector<LobbyInfo> readLobbyList(std::string_view body);

private:
    AuthService& auth_;
};

}  // namespace quorvane

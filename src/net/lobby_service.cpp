/*
 * Runs the account server's lobby calls as coroutines on top of AuthService. The calls that return
 * a record or a list send a request, take a status other than 200 as failure, and pass the body to
 * the matching record reader. The text parameters are taken by value so that they live in the
 * coroutine while it waits for the reply. The tasks use the auth_ reference, so the service and
 * its AuthService must outlive them.
 */
#include "net/lobby_service.h"

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "net/auth_service.h"
#include "net/http_json_client.h"
#include "net/network_error.h"
#include "net/server_error_text.h"

namespace quorvane {
namespace {
constexpr std::string_view kLobby = "Lobby";
}

QCoro::Task<std::vector<LobbyInfo>> LobbyService::listLobbies() {
    HttpReply reply = co_await auth_.sendWithCurrentToken("GET", "/api/lobbies");
    // The reply body plays no part in this text: a 503 gives "Failed to list lobbies (503)".
    if (reply.status != 200)
        throw NetworkError("Failed to list lobbies (" + std::to_string(reply.status) + ")", reply.status);
    co_return readLobbyList(reply.body);
}

// All or nothing: one malformed entry fails the whole list. An empty array is valid and gives an
// empty vector.
std::vector<LobbyInfo> LobbyService::readLobbyList(std::string_view body) {
    Json json = json::parse(body, "lobbies");
    if (!json.is_array())
        throw JsonFormatError("lobbies", "expected array, found " + jsonKindName(json));
    std::vector<LobbyInfo> lobbies;
    lobbies.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        try {
            lobbies.push_back(LobbyInfo::fromJson(json[i]));
        } catch (const JsonFormatError& error) {
            // The wrapping goes from the inside out, index first and list second, so an error in
            // the third entry is placed under "[2]" and that under "lobbies".
            throw error.within("[" + std::to_string(i) + "]").within("lobbies");
        }
    }
    return lobbies;
}

QCoro::Task<LobbyCreatedInfo> LobbyService::createLobby(std::string deckId, std::string lobbyName) {
    Log::line(kLobby, "Creating lobby \"" + outsideText(lobbyName) + "\" with deck " + outsideText(deckId));
    Json body = Json::object();
    body["deckId"] = deckId;
    body["lobbyName"] = lobbyName;
    HttpReply reply = co_await auth_.authenticatedPost("/api/lobbies", std::move(body));
    if (reply.status != 200) {
        // The text is built once, so the log line and the exception that reaches the screen say
        // the same.
        std::string message = parseError(reply);
        Log::line(kLobby, "Create failed: " + message);
        throw NetworkError(message, reply.status);
    }
    auto created = LobbyCreatedInfo::fromJson(json::parse(reply.body, "lobby"));
    Log::line(kLobby, "Created lobby " + outsideText(created.lobbyId) + " (room: " + outsideText(created.roomId) + ")");
    co_return created;
}

QCoro::Task<LobbyJoinedInfo> LobbyService::joinLobby(std::string lobbyId, std::string deckId) {
    Log::line(kLobby, "Joining lobby " + outsideText(lobbyId) + " with deck " + outsideText(deckId));
    Json body = Json::object();
    body["deckId"] = deckId;
    // The id is placed inside the path, between two fixed parts, so it goes through
    // urlPathSegment, while the deck travels in the body.
    HttpReply reply =
        co_await auth_.authenticatedPost("/api/lobbies/" + urlPathSegment(lobbyId) + "/join", std::move(body));
    if (reply.status != 200) {
        std::string message = parseError(reply);
        Log::line(kLobby, "Join failed: " + message);
        throw NetworkError(message, reply.status);
    }
    auto joined = LobbyJoinedInfo::fromJson(json::parse(reply.body, "lobby"));
    Log::line(kLobby, "Joined lobby, opponent: " + joined.opponentUsername);  // made safe by its reader
    co_return joined;
}

QCoro::Task<LobbyStatusInfo> LobbyService::getLobbyStatus(std::string lobbyId) {
    HttpReply reply = co_await auth_.sendWithCurrentToken("GET", "/api/lobbies/" + urlPathSegment(lobbyId));
    if (reply.status != 200)
        throw NetworkError("Failed to get lobby status (" + std::to_string(reply.status) + ")", reply.status);
    co_return LobbyStatusInfo::fromJson(json::parse(reply.body, "lobby"));
}

// Nothing is caught here, so whatever the request throws reaches the caller.
QCoro::Task<void> LobbyService::cancelLobby(std::string lobbyId) {
    Log::line(kLobby, "Cancelling lobby " + outsideText(lobbyId));
    co_await auth_.authenticatedDelete("/api/lobbies/" + urlPathSegment(lobbyId));
}

// Used by the create and join calls, where the server's own reason matters to the player; listing
// and status polling build a fixed text instead.
std::string LobbyService::parseError(const HttpReply& reply) {
    return serverErrorText(reply, "Unknown error (" + std::to_string(reply.status) + ")");
}

}  // namespace quorvane

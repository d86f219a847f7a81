#include "net/lobby_service.h"

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "net/auth_service.h"
#include "net/network_error.h"
#include "net/server_error_text.h"

namespace quorvane {
namespace {
constexpr std::string_view kTag = "Lobby";
}

QCoro::Task<std::vector<LobbyInfo>> LobbyService::listLobbies() {
    HttpReply reply = co_await auth_.sendWithCurrentToken("GET", "/api/lobbies");
    if (reply.status != 200) throw ServiceError("Failed to list lobbies (" + std::to_string(reply.status) + ")");
    Json json = json::parse(reply.body, "lobbies");
    if (!json.is_array()) throw JsonFormatError("lobbies", "expected array, found " + jsonKindName(json));
    std::vector<LobbyInfo> lobbies;
    lobbies.reserve(json.size());
    for (const Json& entry : json) lobbies.push_back(LobbyInfo::fromJson(entry));
    co_return lobbies;
}

QCoro::Task<LobbyCreatedInfo> LobbyService::createLobby(std::string deckId, std::string lobbyName) {
    Log::line(kTag, "Creating lobby \"" + lobbyName + "\" with deck " + deckId);
    Json body = Json::object();
    body["deckId"] = deckId;
    body["lobbyName"] = lobbyName;
    HttpReply reply = co_await auth_.authenticatedPost("/api/lobbies", std::move(body));
    if (reply.status != 200) {
        std::string message = parseError(reply);
        Log::line(kTag, "Create failed: " + message);
        throw ServiceError(message);
    }
    auto created = LobbyCreatedInfo::fromJson(json::parse(reply.body, "lobby"));
    Log::line(kTag, "Created lobby " + created.lobbyId + " (room: " + created.roomId + ")");
    co_return created;
}

QCoro::Task<LobbyJoinedInfo> LobbyService::joinLobby(std::string lobbyId, std::string deckId) {
    Log::line(kTag, "Joining lobby " + lobbyId + " with deck " + deckId);
    Json body = Json::object();
    body["deckId"] = deckId;
    HttpReply reply = co_await auth_.authenticatedPost("/api/lobbies/" + lobbyId + "/join", std::move(body));
    if (reply.status != 200) {
        std::string message = parseError(reply);
        Log::line(kTag, "Join failed: " + message);
        throw ServiceError(message);
    }
    auto joined = LobbyJoinedInfo::fromJson(json::parse(reply.body, "lobby"));
    Log::line(kTag, "Joined lobby, opponent: " + joined.opponentUsername);
    co_return joined;
}

QCoro::Task<LobbyStatusInfo> LobbyService::getLobbyStatus(std::string lobbyId) {
    HttpReply reply = co_await auth_.sendWithCurrentToken("GET", "/api/lobbies/" + lobbyId);
    if (reply.status != 200) throw ServiceError("Failed to get lobby status (" + std::to_string(reply.status) + ")");
    co_return LobbyStatusInfo::fromJson(json::parse(reply.body, "lobby"));
}

QCoro::Task<void> LobbyService::cancelLobby(std::string lobbyId) {
    Log::line(kTag, "Cancelling lobby " + lobbyId);
    co_await auth_.authenticatedDelete("/api/lobbies/" + lobbyId);
}

std::string LobbyService::parseError(const HttpReply& reply) {
    std::string status = std::to_string(reply.status);
    try {
        Json json = json::parse(reply.body, "reply");
        json::requireObject(json, "reply");
        return json::readString(json, "error", "Unknown error (" + status + ")");
    } catch (const JsonFormatError&) {
        return "Server error (" + status + "): " + shortenedBody(reply.body);
    }
}

}  // namespace quorvane

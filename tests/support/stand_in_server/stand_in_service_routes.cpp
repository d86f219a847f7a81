#include <QHttpServerRequest>

#include "support/stand_in_server/stand_in_server.h"

namespace quorvane::testing {

namespace {

std::string serviceHeader(const QHttpServerRequest& request, const char* wanted) {
    for (const auto& [name, value] : request.headers())
        if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
            return value.toStdString();
    return {};
}

}  // namespace

// POST "/api/matches/room-abandoned": the game server reports a room that nobody plays any more. Taken only
// with the service key and without a login; the room's match ends without a winner. POST
// "/api/matchmaking/queue" of an account whose room's match has started and not ended: 409 naming the
// active game.
std::optional<StandInServer::Reply> StandInServer::serviceRoute(const QHttpServerRequest& request) {
    if (request.url().path() == QLatin1String("/api/matchmaking/queue") &&
        request.method() == QHttpServerRequest::Method::Post) {
        StandInAccount* caller = bearer(serviceHeader(request, "authorization"));
        const StandInRoom* room = caller ? game_.runningRoomOf(caller->username) : nullptr;
        // A room whose match has started.
        if (room && room->referee)
            return Reply{409, Json{{"error", "Player already has an active game"}}};
        return std::nullopt;
    }
    if (request.url().path() != QLatin1String("/api/matches/room-abandoned"))
        return std::nullopt;
    if (request.method() != QHttpServerRequest::Method::Post)
        return Reply{405, Json{{"error", "Method not allowed"}}};
    if (!serviceHeader(request, "authorization").empty() || serviceHeader(request, "x-server-api-key") != serviceKey)
        return Reply{401, Json{{"error", "Unauthorized"}}};
    const Json body = Json::parse(request.body().toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("roomId") || !body["roomId"].is_string())
        return Reply{400, Json{{"error", "roomId required"}}};
    const std::string roomId = body["roomId"].get<std::string>();
    StandInRoom* room = game_.room(roomId);
    if (!room)
        return Reply{404, Json{{"error", "Room not found"}}};
    abandonedRooms.push_back(roomId);
    game_.endMatch(roomId, 0, body.value("reason", std::string("Abandoned")));
    return Reply{200, Json{{"success", true}}};
}

}  // namespace quorvane::testing

/*
 * Builds plain records from the JSON replies of the lobby and matchmaking calls. A reader asks the
 * json:: helpers for one key after another, so a reply gives either a whole record or an
 * exception, not a half-filled one. The braces fill the fields in their declared order: two
 * neighbouring strings swapped here would still compile, so the struct and its reader must change
 * together.
 */
#include "net/lobby_records.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

#include "foundation/outside_text.h"

namespace quorvane {

LobbyInfo LobbyInfo::fromJson(const Json& json) {
    std::string createdAt = json::requireString(json, "createdAt");
    // An offset in the text is honoured: "1970-01-01T00:00:01.500Z" ends up as 1500 in
    // createdAtMs.
    QDateTime parsed = QDateTime::fromString(QString::fromStdString(createdAt), Qt::ISODateWithMs);
    // fromString reports a bad text through an invalid value, not an exception, so it has to be
    // checked before the conversion to milliseconds.
    if (!parsed.isValid())
        throw JsonFormatError("createdAt", "not an ISO 8601 date and time: " + outsideText(createdAt));
    return {json::requireString(json, "lobbyId"),
            cleanName(json::requireString(json, "hostUsername"), kMaxOutsideTextBytes),
            cleanName(json::requireString(json, "lobbyName"), kMaxOutsideTextBytes),
            json::requireTruncatedInt32(json, "hostElo"), parsed.toMSecsSinceEpoch()};
}

LobbyCreatedInfo LobbyCreatedInfo::fromJson(const Json& json) {
    return {json::requireString(json, "lobbyId"), json::requireString(json, "roomId"),
            json::requireString(json, "gameToken"), json::requireString(json, "gameServerUrl"),
            json::requireTruncatedInt32(json, "playerNumber")};
}

LobbyJoinedInfo LobbyJoinedInfo::fromJson(const Json& json) {
    json::optionalString(json, "lobbyId");
    return {json::requireString(json, "gameToken"), json::requireString(json, "gameServerUrl"),
            json::requireString(json, "roomId"),
            cleanName(json::requireString(json, "opponentUsername"), kMaxOutsideTextBytes),
            json::requireTruncatedInt32(json, "playerNumber")};
}

LobbyStatusInfo LobbyStatusInfo::fromJson(const Json& json) {
    // The id must be present although the record drops it; the keys after it may be missing.
    json::requireString(json, "lobbyId");
    for (const char* key : {"guestUsername", "gameToken", "gameServerUrl", "roomId"})
        json::optionalString(json, key);
    json::optionalReal(json, "playerNumber");
    auto opponent = json::optionalString(json, "opponentUsername");
    // No opponent stays nullopt, while a name that cleans down to nothing is a set but empty
    // string, so "no guest yet" and "guest without a visible name" remain distinct.
    return {json::requireString(json, "status"),
            opponent ? std::optional(cleanName(*opponent, kMaxOutsideTextBytes)) : std::nullopt};
}

MatchFoundInfo MatchFoundInfo::fromJson(const Json& json) {
    json::optionalString(json, "matchId");
    return {json::requireString(json, "gameToken"), json::requireString(json, "gameServerUrl"),
            json::requireString(json, "roomId"),
            cleanName(json::requireString(json, "opponentUsername"), kMaxOutsideTextBytes),
            json::requireTruncatedInt32(json, "playerNumber")};
}

}  // namespace quorvane

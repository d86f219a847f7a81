// The account server's replies: the profile, the lobby calls, matchmaking, the running game to rejoin, and the
// error texts of refused requests. The first byte picks the reader (modulo their count), the rest is the reply body.
#include <vector>

#include "fuzz_support.h"
#include "net/account_records.h"
#include "net/auth_service.h"
#include "net/http_json_client.h"
#include "net/lobby_records.h"
#include "net/lobby_service.h"

using namespace quorvane;

namespace {

void readReply(unsigned reader, std::string_view body) {
    switch (reader) {
        case 0:
            UserProfile::fromJson(json::parse(body, "profile"));
            return;
        case 1: {
            const Json list = json::parse(body, "lobbies");
            if (!list.is_array())
                return;  // the service refuses anything else before reading it
            for (const Json& entry : list)
                LobbyInfo::fromJson(entry);
            return;
        }
        case 2:
            LobbyCreatedInfo::fromJson(json::parse(body, "lobby"));
            return;
        case 3:
            LobbyJoinedInfo::fromJson(json::parse(body, "lobby"));
            return;
        case 4:
            LobbyStatusInfo::fromJson(json::parse(body, "lobby"));
            return;
        case 5: {
            const Json status = json::parse(body, "status");
            json::requireString(status, "status");
            if (json::has(status, "match"))
                json::readNested(status, "match", MatchFoundInfo::fromJson);
            return;
        }
        // The error texts of a refused request never throw.
        case 6:
            AuthService::parseServerError(HttpReply{400, std::string(body)});
            return;
        case 7:
            LobbyService::parseError(HttpReply{400, std::string(body)});
            return;
        // The running game to rejoin, with the opponent's name.
        case 8:
            AuthService::readActiveGame(body);
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    if (size == 0)
        return 0;
    fuzz::refusingJsonFormatErrors([&] { readReply(data[0] % 9, fuzz::textOf(data + 1, size - 1)); });
    return 0;
}

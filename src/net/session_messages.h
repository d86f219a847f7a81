#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"
#include "net/json_blob.h"

// The messages that open a network match: joining a seat, the LAN announcement, the decks and the start.
// Each is a value with one member per key; `toJson()` writes "type" first and the other keys in their
// fixed order, optional keys only when set; `fromJson()` throws a JsonFormatError on a key of the wrong
// kind.
namespace quorvane {

// "join_request": asks to take a seat.
struct JoinRequest {
    static constexpr std::string_view kType = "join_request";
    std::string playerName{};
    std::string version{};  // "1.0.0" online, "0.1.0" LAN, "0.0.1" the development bot
    std::optional<std::string> token{};
    std::optional<std::string> roomId{};

    Json toJson() const;
    static JoinRequest fromJson(const Json& json);
    friend bool operator==(const JoinRequest&, const JoinRequest&) = default;
};

// "join_accepted": the seat is granted.
struct JoinAccepted {
    static constexpr std::string_view kType = "join_accepted";
    int playerNumber = 0;
    std::string roomId{};

    Json toJson() const;
    static JoinAccepted fromJson(const Json& json);
    friend bool operator==(const JoinAccepted&, const JoinAccepted&) = default;
};

// "join_rejected": the seat is refused.
struct JoinRejected {
    static constexpr std::string_view kType = "join_rejected";
    std::string reason{};

    Json toJson() const;
    static JoinRejected fromJson(const Json& json);
    friend bool operator==(const JoinRejected&, const JoinRejected&) = default;
};

// "lan_announce": a LAN host advertises its game in one UDP datagram.
struct LanAnnounce {
    static constexpr std::string_view kType = "lan_announce";
    std::string hostName{};
    int port = 0;
    std::string version{};
    int playerCount = 0;
    int maxPlayers = 0;
    std::string roomId{};

    Json toJson() const;
    static LanAnnounce fromJson(const Json& json);
    friend bool operator==(const LanAnnounce&, const LanAnnounce&) = default;
};

// "game_setup": a set-up phase announced by the game server; nobody acts on it.
struct GameSetupMessage {
    static constexpr std::string_view kType = "game_setup";
    std::string phase{};

    Json toJson() const;
    static GameSetupMessage fromJson(const Json& json);
    friend bool operator==(const GameSetupMessage&, const GameSetupMessage&) = default;
};

// "player_ready": an online client declares its deck.
struct PlayerReady {
    static constexpr std::string_view kType = "player_ready";
    std::string championId{};  // "" when the deck has none
    std::string castleId{};
    std::vector<std::string> deckCardIds{};  // one id per copy
    std::optional<std::string> relicId{};
    std::optional<JsonBlob> avatar{};  // the stored avatar loadout, passed through unread

    Json toJson() const;
    static PlayerReady fromJson(const Json& json);
    friend bool operator==(const PlayerReady&, const PlayerReady&) = default;
};

// "game_start": starts the match on the receiving client.
struct GameStartMessage {
    static constexpr std::string_view kType = "game_start";
    int yourPlayer = 0;  // the receiver's seat, 1 or 2
    std::string p1Champion{};
    std::string p2Champion{};
    std::string p1Castle{};
    std::string p2Castle{};
    int p1HandSize = 0;
    int p2HandSize = 0;
    std::optional<std::vector<std::string>> yourHand{};
    std::optional<std::int64_t> seed{};                // 0 .. 2^32 - 1
    std::optional<std::vector<std::string>> p1Deck{};  // opening hand first, then the deck from the top
    std::optional<std::vector<std::string>> p2Deck{};
    std::optional<std::string> p1Relic{};
    std::optional<std::string> p2Relic{};
    std::optional<JsonBlob> p1Avatar{};
    std::optional<JsonBlob> p2Avatar{};

    Json toJson() const;
    static GameStartMessage fromJson(const Json& json);
    friend bool operator==(const GameStartMessage&, const GameStartMessage&) = default;
};

}  // namespace quorvane

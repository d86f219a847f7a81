#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"

// The messages that accompany a running network match: phases, draws, battle turns, the end of the match
// and the keep-alive pair.
namespace quorvane {

// "phase_change": the sender's match entered a phase ("mainPhase", "battlePhase", ...).
struct PhaseChangeMessage {
    static constexpr std::string_view kType = "phase_change";
    std::string phase{};
    int currentPlayer = 0;
    std::optional<std::vector<std::string>> battleOrder{};  // sent by the game server only

    Json toJson() const;
    static PhaseChangeMessage fromJson(const Json& json);
    friend bool operator==(const PhaseChangeMessage&, const PhaseChangeMessage&) = default;
};

// "card_drawn": the receiver drew a card (game server).
struct CardDrawnMessage {
    static constexpr std::string_view kType = "card_drawn";
    std::string cardId{};

    Json toJson() const;
    static CardDrawnMessage fromJson(const Json& json);
    friend bool operator==(const CardDrawnMessage&, const CardDrawnMessage&) = default;
};

// "opponent_drew": the receiver's opponent drew (game server).
struct OpponentDrewMessage {
    static constexpr std::string_view kType = "opponent_drew";
    int handSize = 0;

    Json toJson() const;
    static OpponentDrewMessage fromJson(const Json& json);
    friend bool operator==(const OpponentDrewMessage&, const OpponentDrewMessage&) = default;
};

// "unit_turn": the sender waits for the receiver to act with one of the receiver's units.
struct UnitTurnMessage {
    static constexpr std::string_view kType = "unit_turn";
    std::string unitId{};

    Json toJson() const;
    static UnitTurnMessage fromJson(const Json& json);
    friend bool operator==(const UnitTurnMessage&, const UnitTurnMessage&) = default;
};

// "battle_order": the acting order of the battle phase (game server); nobody acts on it.
struct BattleOrderMessage {
    static constexpr std::string_view kType = "battle_order";
    std::vector<std::string> unitIds{};

    Json toJson() const;
    static BattleOrderMessage fromJson(const Json& json);
    friend bool operator==(const BattleOrderMessage&, const BattleOrderMessage&) = default;
};

// "state_hash": a digest of the sender's match state (game server); nobody compares it.
struct StateHashMessage {
    static constexpr std::string_view kType = "state_hash";
    int turn = 0;
    std::string hash{};

    Json toJson() const;
    static StateHashMessage fromJson(const Json& json);
    friend bool operator==(const StateHashMessage&, const StateHashMessage&) = default;
};

// "game_over": the match has ended; winner 1 or 2, 0 for a draw.
struct GameOverMessage {
    static constexpr std::string_view kType = "game_over";
    int winner = 0;
    std::string reason{};

    Json toJson() const;
    static GameOverMessage fromJson(const Json& json);
    friend bool operator==(const GameOverMessage&, const GameOverMessage&) = default;
};

// "gambit_picks": the cards the sender's seat keeps of the five it won in a poker gambit, by their positions in
// those five. Only the seat of the LAN host (seat 1) sends it, once per gambit it wins; the other copy takes the
// same cards.
struct GambitPicksMessage {
    static constexpr std::string_view kType = "gambit_picks";
    // A winner's five cards: a pick is 0 to kMaxIndex, each named once.
    static constexpr int kMaxIndex = 4;
    std::vector<int> indices{};

    Json toJson() const;
    static GambitPicksMessage fromJson(const Json& json);
    // Why `indices` are no picks of five cards (one out of 0 to kMaxIndex, one named twice, more than five),
    // or none.
    static std::optional<std::string> refusal(const std::vector<int>& indices);
    friend bool operator==(const GambitPicksMessage&, const GambitPicksMessage&) = default;
};

// "ping" and "pong": the keep-alive probe and its answer; no keys besides "type".
struct PingMessage {
    static constexpr std::string_view kType = "ping";
    Json toJson() const;
    static PingMessage fromJson(const Json&) { return {}; }
    friend bool operator==(const PingMessage&, const PingMessage&) = default;
};

struct PongMessage {
    static constexpr std::string_view kType = "pong";
    Json toJson() const;
    static PongMessage fromJson(const Json&) { return {}; }
    friend bool operator==(const PongMessage&, const PongMessage&) = default;
};

}  // namespace quorvane

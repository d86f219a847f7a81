#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "foundation/json.h"
#include "net/game_action_message.h"
#include "net/match_messages.h"
#include "net/session_messages.h"

namespace quorvane {

// One game message of a network match: one JSON object with a "type" key, sent alone in one WebSocket
// text frame (or, for the LAN announcement, one UDP datagram). Holds exactly one of the 19 message values
// and is itself a value: build it from any of them, inspect it with is<T>() / get<T>().
class GameMessage {
public:
    // Declaration order is the order in which the reader tests the type texts.
    using Variant = std::variant<JoinRequest, JoinAccepted, JoinRejected, LanAnnounce, GameSetupMessage, PlayerReady,
                                 GameStartMessage, GameActionMessage, ActionResultMessage, PhaseChangeMessage,
                                 CardDrawnMessage, OpponentDrewMessage, StateHashMessage, GameOverMessage,
                                 UnitTurnMessage, BattleOrderMessage, GambitPicksMessage, PingMessage, PongMessage>;

    template <typename T>
    requires std::is_constructible_v<Variant, T&&> &&
        (!std::is_same_v<std::remove_cvref_t<T>, GameMessage>)GameMessage(T&& message)
        : value_(std::forward<T>(message)) {}  // NOLINT: implicit by design

    // The fixed type text, the same that toJson() writes under "type".
    std::string_view type() const;
    // The name of the message's class, for log lines ("ActionResultMessage").
    std::string_view className() const;
    // The message as a JSON object: "type" first, then its keys in their fixed order.
    Json toJson() const;
    // The compact JSON text of toJson().
    std::string encode() const;

    // The one reader of every type. Throws JsonFormatError "Unknown message type: <t>" for a missing
    // ("null") or unknown type, and the type's own error for a key of the wrong kind.
    static GameMessage fromJson(const Json& json);
    // Parses the text first; text that is not a JSON object is refused the same way.
    static GameMessage decode(std::string_view text);

    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }
    template <typename T>
    const T& get() const {
        return std::get<T>(value_);
    }
    template <typename T>
    const T* getIf() const {
        return std::get_if<T>(&value_);
    }
    const Variant& value() const { return value_; }

    friend bool operator==(const GameMessage&, const GameMessage&) = default;

private:
    Variant value_;
};

}  // namespace quorvane

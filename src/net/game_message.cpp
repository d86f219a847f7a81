/*
 * Converts game messages between their typed values and JSON text. Writing visits the variant and
 * lets the held message produce its own JSON. Reading looks up the "type" text in kReaders, a
 * table built from the variant at compile time, and passes the whole object to the matching
 * reader. A new message type therefore needs its place in the variant, a kType, toJson() and
 * fromJson(), and a line in the class name list below.
 */
#include "net/game_message.h"

#include <array>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Declared without a body, so className() does not compile for a variant type that is missing from
// the list.
template <typename T>
struct ClassName;
#define QUORVANE_MESSAGE_CLASS(T)                     \
    template <>                                       \
    struct ClassName<T> {                             \
        static constexpr std::string_view value = #T; \
    };
QUORVANE_MESSAGE_CLASS(JoinRequest)
QUORVANE_MESSAGE_CLASS(JoinAccepted)
QUORVANE_MESSAGE_CLASS(JoinRejected)
QUORVANE_MESSAGE_CLASS(LanAnnounce)
QUORVANE_MESSAGE_CLASS(GameSetupMessage)
QUORVANE_MESSAGE_CLASS(PlayerReady)
QUORVANE_MESSAGE_CLASS(GameStartMessage)
QUORVANE_MESSAGE_CLASS(GameActionMessage)
QUORVANE_MESSAGE_CLASS(ActionResultMessage)
QUORVANE_MESSAGE_CLASS(PhaseChangeMessage)
QUORVANE_MESSAGE_CLASS(CardDrawnMessage)
QUORVANE_MESSAGE_CLASS(OpponentDrewMessage)
QUORVANE_MESSAGE_CLASS(StateHashMessage)
QUORVANE_MESSAGE_CLASS(GameOverMessage)
QUORVANE_MESSAGE_CLASS(UnitTurnMessage)
QUORVANE_MESSAGE_CLASS(BattleOrderMessage)
QUORVANE_MESSAGE_CLASS(GambitPicksMessage)
QUORVANE_MESSAGE_CLASS(PingMessage)
QUORVANE_MESSAGE_CLASS(PongMessage)
#undef QUORVANE_MESSAGE_CLASS

using Reader = GameMessage (*)(const Json&);

// Makes one entry per variant index: index 0 pairs JoinRequest::kType with a function that calls
// JoinRequest::fromJson(). A lambda without captures converts to the plain Reader pointer.
template <std::size_t... I>
constexpr auto makeReaders(std::index_sequence<I...>) {
    return std::array<std::pair<std::string_view, Reader>, sizeof...(I)>{std::pair<std::string_view, Reader>{
        std::variant_alternative_t<I, GameMessage::Variant>::kType, [](const Json& json) -> GameMessage {
            return std::variant_alternative_t<I, GameMessage::Variant>::fromJson(json);
        }}...};
}

constexpr auto kReaders = makeReaders(std::make_index_sequence<std::variant_size_v<GameMessage::Variant>>());

}  // namespace

std::string_view GameMessage::type() const {
    return std::visit([](const auto& message) { return std::remove_cvref_t<decltype(message)>::kType; }, value_);
}

std::string_view GameMessage::className() const {
    return std::visit([](const auto& message) { return ClassName<std::remove_cvref_t<decltype(message)>>::value; },
                      value_);
}

Json GameMessage::toJson() const {
    return std::visit([](const auto& message) { return message.toJson(); }, value_);
}

std::string GameMessage::encode() const {
    return toJson().dump();
}

GameMessage GameMessage::fromJson(const Json& json) {
    if (!json.is_object())
        throw JsonFormatError("", "a game message must be a JSON object, found " + jsonKindName(json));
    auto typeIt = json.find("type");
    std::string typeText = "null";
    if (typeIt != json.end() && !typeIt->is_null()) {
        if (typeIt->is_string()) {
            const auto& name = typeIt->get_ref<const std::string&>();
            // The first match wins, so each kType must be unique; a later type with the same text
            // would not be reached.
            for (const auto& [candidate, read] : kReaders)
                if (candidate == name)
                    return read(json);
            typeText = name;
        } else {
            // A type of 7 is reported as "Unknown message type: 7".
            typeText = typeIt->dump();
        }
    }
    throw JsonFormatError("", "Unknown message type: " + typeText);
}

GameMessage GameMessage::decode(std::string_view text) {
    return fromJson(json::parse(text, "message"));
}

}  // namespace quorvane

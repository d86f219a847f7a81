#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>  // the action carries its parameter object by value

#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct StoryBeat;

// What an action beat does to the story's match; the order is the index.
enum class StoryActionType {
    pauseGame,
    resumeGame,
    addCardToHand,
    removeCardFromHand,
    drawCard,
    spawnUnit,
    removeUnit,
    setUnitHp,
    modifyUnitStat,
    moveUnit,
    setFlow,
    addFlow,
    forcePhase,
    endTurn,
    highlightTile,
    highlightCard,
    highlightUnit,
    highlightPlayableCards,
    clearHighlights,
    winBattle,
    loseBattle,
    setAiBehavior,
    playEffect,
    playSound,
    screenShake,
    showMessage,
    focusCamera,
    resetCamera,
    showCommentary,
    showEmote,
    setUnitInvincible,
    preventUnitDeath
};

template <>
struct EnumTraits<StoryActionType> {
    using T = StoryActionType;
    static constexpr std::string_view typeName = "StoryActionType";
    static constexpr std::array values{std::pair{T::pauseGame, std::string_view("pauseGame")},
                                       std::pair{T::resumeGame, std::string_view("resumeGame")},
                                       std::pair{T::addCardToHand, std::string_view("addCardToHand")},
                                       std::pair{T::removeCardFromHand, std::string_view("removeCardFromHand")},
                                       std::pair{T::drawCard, std::string_view("drawCard")},
                                       std::pair{T::spawnUnit, std::string_view("spawnUnit")},
                                       std::pair{T::removeUnit, std::string_view("removeUnit")},
                                       std::pair{T::setUnitHp, std::string_view("setUnitHp")},
                                       std::pair{T::modifyUnitStat, std::string_view("modifyUnitStat")},
                                       std::pair{T::moveUnit, std::string_view("moveUnit")},
                                       std::pair{T::setFlow, std::string_view("setFlow")},
                                       std::pair{T::addFlow, std::string_view("addFlow")},
                                       std::pair{T::forcePhase, std::string_view("forcePhase")},
                                       std::pair{T::endTurn, std::string_view("endTurn")},
                                       std::pair{T::highlightTile, std::string_view("highlightTile")},
                                       std::pair{T::highlightCard, std::string_view("highlightCard")},
                                       std::pair{T::highlightUnit, std::string_view("highlightUnit")},
                                       std::pair{T::highlightPlayableCards, std::string_view("highlightPlayableCards")},
                                       std::pair{T::clearHighlights, std::string_view("clearHighlights")},
                                       std::pair{T::winBattle, std::string_view("winBattle")},
                                       std::pair{T::loseBattle, std::string_view("loseBattle")},
                                       std::pair{T::setAiBehavior, std::string_view("setAiBehavior")},
                                       std::pair{T::playEffect, std::string_view("playEffect")},
                                       std::pair{T::playSound, std::string_view("playSound")},
                                       std::pair{T::screenShake, std::string_view("screenShake")},
                                       std::pair{T::showMessage, std::string_view("showMessage")},
                                       std::pair{T::focusCamera, std::string_view("focusCamera")},
                                       std::pair{T::resetCamera, std::string_view("resetCamera")},
                                       std::pair{T::showCommentary, std::string_view("showCommentary")},
                                       std::pair{T::showEmote, std::string_view("showEmote")},
                                       std::pair{T::setUnitInvincible, std::string_view("setUnitInvincible")},
                                       std::pair{T::preventUnitDeath, std::string_view("preventUnitDeath")}};
};

// The parsed form of an action beat: its action name and the parameters the actions read. Reading fails
// (JsonFormatError) on a parameter of the wrong kind, and with std::invalid_argument for a beat without
// an action.
struct StoryAction {
    StoryActionType type = StoryActionType::showMessage;
    std::optional<Player> player;       // "player"
    std::optional<std::string> cardId;  // "cardId", also "card_id"
    std::optional<std::string> unitId;  // "unitId", also "unit_id"
    std::optional<Position> position;   // "position": {"row", "col"} or [row, col]
    std::optional<std::int64_t> value;  // "value", also "amount"
    std::optional<std::string> stat;
    std::optional<std::string> effectType;  // "effectType", also "effect_type"
    Json params = Json::object();           // the whole parameter object

    static StoryAction fromBeat(const StoryBeat& beat);

    // Underscores dropped, compared without case; an unknown name is printed and shows a message.
    static StoryActionType parseActionType(std::string_view name);
    // "player", "player1", "p1" -> player 1; "opponent", "player2", "p2", "ai" -> player 2; else none.
    static std::optional<Player> parsePlayer(const std::optional<std::string>& text);
    static std::optional<Position> parsePosition(const Json& value);

    // "StoryAction(type: spawnUnit, player: Player.player2, cardId: ..., unitId: null, ...)"
    std::string toString() const;
};

}  // namespace quorvane

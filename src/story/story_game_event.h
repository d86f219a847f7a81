#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>  // the event carries free extra values by value

#include "foundation/json.h"
#include "model/game_enums.h"
#include "story/story_enums.h"

namespace quorvane {

// Something that happened in a story battle, as battle beats see it. Units are named by card id: story
// scripts know cards, not the instances on the board.
struct StoryGameEvent {
    TriggerType type = TriggerType::custom;
    std::optional<std::int64_t> turn;  // the match's cycle number (turn starts)
    std::optional<Player> player;      // the side the event belongs to
    std::optional<GamePhase> phase;    // phase changes
    std::optional<std::string> unitId;
    std::optional<std::string> cardId;
    std::optional<std::int64_t> value;  // HP, Flow or a unit count
    std::optional<Json> data;           // object of extra values

    static StoryGameEvent turnStart(std::int64_t cycle, Player player);
    static StoryGameEvent phaseChange(GamePhase phase, Player currentPlayer);
    static StoryGameEvent setupChampion(Player currentPlayer);
    static StoryGameEvent setupCastle(Player currentPlayer);
    static StoryGameEvent unitSummoned(Player owner, const std::string& cardId);
    static StoryGameEvent unitDeath(Player owner, const std::string& unitCardId,
                                    const std::optional<std::string>& killerCardId, std::optional<Player> killerOwner);
    static StoryGameEvent unitKill(Player killerOwner, const std::string& victimCardId, const std::string& killerCardId,
                                   Player victimOwner);
    // The first death of an episode, built from its death event.
    static StoryGameEvent firstBlood(const StoryGameEvent& death);
    static StoryGameEvent spellCast(Player caster, const std::string& cardId);
    static StoryGameEvent attackDeclared(Player attackerOwner, const std::string& attackerCardId,
                                         const std::string& targetCardId, Player targetOwner);

    // The data entry `key` when it is a text.
    std::optional<std::string> dataText(std::string_view key) const;

    // "StoryGameEvent(type: TriggerType.unitDeath, turn: null, player: Player.player2, ...)"
    std::string toString() const;
    bool operator==(const StoryGameEvent&) const = default;
};

}  // namespace quorvane

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board_layout.h"
#include "model/game_state.h"
#include "model/position.h"
#include "rules/notification_popup_config.h"

namespace quorvane {

struct CardModel;

// A request for the card-draw visual and its notification pop-up.
struct DrawVfxInfo {
    std::string vfxId;
    std::int64_t durationMs = 0;
    std::int64_t cardCount = 0;
    std::string cardName;
    std::optional<std::string> message{};  // the effect's description; none when empty
    std::optional<NotificationPopupConfig> popupConfig{};
    std::optional<Position> position{};  // filled by the executor with the castle's anchor

    bool operator==(const DrawVfxInfo&) const = default;
};

// What one castle or relic grants at the start of the match.
struct GameStartResult {
    std::int64_t flowBonus = 0;
    std::int64_t extraCards = 0;
    std::vector<std::string> logs{};
    std::vector<DrawVfxInfo> drawEffects{};
};

// What a castle grants at its owner's turn start.
struct TurnStartResult {
    std::int64_t cardsToDraw = 0;
    std::vector<std::string> logs{};
    std::vector<DrawVfxInfo> drawEffects{};
};

// The Flow a player's units give at the player's turn start.
struct UnitTurnStartResult {
    std::int64_t flowGain = 0;
    std::vector<UnitRef> units{};  // one entry per counted effect; a unit may appear more than once
    std::vector<std::string> logs{};
};

// The HP a neighbouring castle of the same player gives a unit summoned next to it.
struct SummonBonusResult {
    std::int64_t bonusHp = 0;
    std::optional<std::string> sourceName{};
    std::optional<std::string> message{};
};

// The card effects of the match's start, of each turn start and of a summon next to a castle. Stateless:
// it reads the cards and indexes it is given and returns what they grant; the executors apply it.
class GameStartSystem {
public:
    // The castle's "on_game_start" Flow and draw effects.
    static GameStartResult processGameStartEffects(const UnitOnBoard& castle, const std::string& playerName);
    // The relic's "on_game_start" Flow and draw effects.
    static GameStartResult processRelicGameStartEffects(const std::string& playerName, const CardModel& relic);
    // The castle's "on_turn_start" draws whose turn condition holds in this turn.
    static TurnStartResult processTurnStartEffects(const UnitOnBoard& castle, std::int64_t turn,
                                                   const std::string& playerName);
    // The player's units' "on_turn_start" Flow gains; a unit covering several cells counts once per cell.
    static UnitTurnStartResult processUnitTurnStartEffects(const GameState::UnitsByPosition& units, Player player,
                                                           const std::string& playerName, const BoardTiles& tiles);
    // The bonus of the owner's castles touching the summon cell, once per touching castle cell.
    static SummonBonusResult getSummonBonusHp(const GameState::UnitsByPosition& units, Position cell, Player owner);
};

}  // namespace quorvane

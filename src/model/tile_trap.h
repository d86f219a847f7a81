#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/json.h"
#include "model/game_enums.h"

namespace quorvane {

enum class TrapType { mechanical, magical };

// The events that spring a trap.
enum class TrapTriggerType { onMove, onAttack, onSummon, onSpellCast, onDeath, onPhaseStart, onPhaseEnd };

// Whose units spring a trap: the other seat's, its owner's, or anyone's.
enum class TrapTargetMode { opponent, own, any };

// A trap card set face down on a tile.
struct TileTrap {
    std::string id;  // "trap_" and the match's id counter
    std::string cardId;
    std::string cardName;
    Player owner = Player::player1;
    TrapType trapType = TrapType::mechanical;
    std::vector<TrapTriggerType> triggerTypes;
    TrapTargetMode targetMode = TrapTargetMode::opponent;
    std::optional<std::vector<TileType>> allowedTileTypes;  // none: any terrain
    bool isRevealed = false;                                // seen by the opponent (trap detection)
    int placedTurn = 0;  // the trap springs only once the turn counter is past this value
    bool persistsAfterTrigger = false;
    std::vector<Json> effects;  // the trap card's effects in their JSON form
    int cost = 0;               // Flow paid to set it

    TileTrap();
    TileTrap(const TileTrap&);
    TileTrap(TileTrap&&) noexcept;
    TileTrap& operator=(const TileTrap&);
    TileTrap& operator=(TileTrap&&) noexcept;
    ~TileTrap();

    // Keys in a fixed order; "owner" is 1 or 2; "allowedTileTypes" only when the trap has them.
    Json toJson() const;
};

template <>
struct EnumTraits<TrapType> {
    static constexpr std::string_view typeName = "TrapType";
    static constexpr std::array values{std::pair{TrapType::mechanical, std::string_view("mechanical")},
                                       std::pair{TrapType::magical, std::string_view("magical")}};
};

template <>
struct EnumTraits<TrapTriggerType> {
    static constexpr std::string_view typeName = "TrapTriggerType";
    static constexpr std::array values{std::pair{TrapTriggerType::onMove, std::string_view("onMove")},
                                       std::pair{TrapTriggerType::onAttack, std::string_view("onAttack")},
                                       std::pair{TrapTriggerType::onSummon, std::string_view("onSummon")},
                                       std::pair{TrapTriggerType::onSpellCast, std::string_view("onSpellCast")},
                                       std::pair{TrapTriggerType::onDeath, std::string_view("onDeath")},
                                       std::pair{TrapTriggerType::onPhaseStart, std::string_view("onPhaseStart")},
                                       std::pair{TrapTriggerType::onPhaseEnd, std::string_view("onPhaseEnd")}};
};

template <>
struct EnumTraits<TrapTargetMode> {
    static constexpr std::string_view typeName = "TrapTargetMode";
    static constexpr std::array values{std::pair{TrapTargetMode::opponent, std::string_view("opponent")},
                                       std::pair{TrapTargetMode::own, std::string_view("own")},
                                       std::pair{TrapTargetMode::any, std::string_view("any")}};
};

}  // namespace quorvane

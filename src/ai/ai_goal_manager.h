#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class GameState;
struct AIPersonality;

enum class AIGoalType { stealthApproach };
enum class StealthApproachPhase { activateStealth, advancing, readyToStrike };

template <>
struct EnumTraits<AIGoalType> {
    static constexpr std::string_view typeName = "AIGoalType";
    static constexpr std::array values{std::pair{AIGoalType::stealthApproach, std::string_view("stealthApproach")}};
};

template <>
struct EnumTraits<StealthApproachPhase> {
    static constexpr std::string_view typeName = "StealthApproachPhase";
    static constexpr std::array values{
        std::pair{StealthApproachPhase::activateStealth, std::string_view("activateStealth")},
        std::pair{StealthApproachPhase::advancing, std::string_view("advancing")},
        std::pair{StealthApproachPhase::readyToStrike, std::string_view("readyToStrike")},
    };
};

// One plan of one computer unit.
struct AIUnitGoal {
    AIGoalType type = AIGoalType::stealthApproach;
    StealthApproachPhase phase = StealthApproachPhase::activateStealth;
    std::string targetUnitId;
    Position targetPosition;
    int turnsRemaining = 0;
    int turnsElapsed = 0;

    // activateStealth -> advancing -> readyToStrike, which stays.
    void advanceStealthPhase();
};

// The plans of one computer seat's units, at most one per unit, keyed by the unit's instance id.
class AIGoalManager {
public:
    // Prunes, ticks, then assigns; once at the start of each played main phase of the seat.
    void updateGoals(Player seat, const AIPersonality& personality, const GameState& state);
    AIUnitGoal* getGoal(const std::string& unitId);
    const AIUnitGoal* getGoal(const std::string& unitId) const;
    void removeGoal(const std::string& unitId);
    void setGoal(const std::string& unitId, AIUnitGoal goal);
    const std::map<std::string, AIUnitGoal>& goals() const { return goalsByUnit; }

private:
    std::map<std::string, AIUnitGoal> goalsByUnit;
};

}  // namespace quorvane

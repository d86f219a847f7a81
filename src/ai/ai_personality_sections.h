#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/strategic_stance.h"
#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "model/card_ai_tags.h"

namespace quorvane {

// The stage of a match as the computer player sees it.
enum class AITimingPhase { early, mid, late };

template <>
struct EnumTraits<AITimingPhase> {
    static constexpr std::string_view typeName = "AITimingPhase";
    static constexpr std::array values{
        std::pair{AITimingPhase::early, std::string_view("early")},
        std::pair{AITimingPhase::mid, std::string_view("mid")},
        std::pair{AITimingPhase::late, std::string_view("late")},
    };
};

// Each section below is one object of a personality document. Its reader takes the object (an absent or
// null key takes the default shown), and its writer writes every key in declaration order. Real-valued
// keys accept JSON integers as well.

// Overall stance and aggression ("strategy").
struct StrategyConfig {
    double aggressionLevel = 0.5;
    double retreatHealthThreshold = 0.3;
    double structureHealthThreshold = 0.5;
    std::string preferredStance = "adaptive";
    bool adaptiveStance = true;
    double championProtection = 0.5;
    double threatMapAwareness = 0.5;
    double stealthPlanningWeight = 0.5;
    double goalPersistence = 0.5;  // carried
    int goalMaxTurns = 4;          // any number, truncated toward zero

    static StrategyConfig fromJson(const Json& object);
    Json toJson() const;

    // "aggressive" and "defensive" (in any letter case) name their stances; anything else advances.
    StrategicStance preferredStanceEnum() const;

    bool operator==(const StrategyConfig&) const = default;
};

// Target weights ("targeting"). Older documents call the champion the king: "kingPriority" stands in
// for an absent "championPriority", and the writer writes both.
struct TargetingConfig {
    double championPriority = 1.0;
    double castlePriority = 1.0;
    double unitPriority = 1.0;
    double lowHpBonus = 1.2;
    double highThreatBonus = 1.2;
    double killSecureBonus = 1.2;

    static TargetingConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const TargetingConfig&) const = default;
};

// Placement weights ("positioning"); "kingProximityWeight" is the older name of
// "championProximityWeight".
struct PositioningConfig {
    double forwardBias = 1.0;
    double flankingBonus = 0.8;
    double clusterPenalty = 0.5;
    double championProximityWeight = 1.2;
    double safetyWeight = 1.0;
    double stealthPositionBonus = 0.5;

    static PositioningConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const PositioningConfig&) const = default;
};

// Flow spending ("economy").
struct EconomyConfig {
    double flowEfficiencyTarget = 0.85;
    bool saveForBigUnits = false;
    int maxFlowToHold = 3;  // must be a JSON integer
    bool preferCheapUnits = false;

    static EconomyConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const EconomyConfig&) const = default;
};

// Card-kind and role preferences ("cardPreferences"). Roles are named as AIRole values ("defender").
struct CardPreferencesConfig {
    double unitPriority = 1.0;  // carried
    double spellPriority = 1.0;
    double trapPriority = 1.0;  // carried
    std::vector<std::string> preferredRoles;
    std::vector<std::string> avoidedRoles;

    static CardPreferencesConfig fromJson(const Json& object);
    Json toJson() const;

    bool isPreferredRole(AIRole role) const;
    bool isAvoidedRole(AIRole role) const;

    bool operator==(const CardPreferencesConfig&) const = default;
};

// Attack risk ("riskTolerance").
struct RiskToleranceConfig {
    double suicideAttackThreshold = 0.35;
    double tradeWillingness = 1.0;
    double counterAttackTolerance = 0.5;

    static RiskToleranceConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const RiskToleranceConfig&) const = default;
};

// Aggression by stage of the match ("timing"). The thresholds are cycle numbers: cycles up to the first
// are early, cycles after the second are late.
struct TimingConfig {
    double earlyGameAggression = 0.9;
    double midGameAggression = 1.0;
    double lateGameAggression = 1.1;
    std::vector<int> turnThresholds{3, 7};  // JSON integers

    static TimingConfig fromJson(const Json& object);
    Json toJson() const;

    // With fewer than two thresholds every cycle is mid-game.
    AITimingPhase getPhaseForTurn(int cycle) const;
    double getAggressionForTurn(int cycle) const;

    bool operator==(const TimingConfig&) const = default;
};

// Board-zone and hidden-enemy weights ("territory").
struct TerritoryConfig {
    double territoryWeight = 1.0;
    double visionWeight = 1.0;  // carried
    double antiTurtleWeight = 1.0;
    double centerControlWeight = 1.5;
    double earlyDeploymentUrgency = 1.0;
    double minDeploymentRatio = 0.3;  // carried
    double stealthAwareness = 0.5;
    double invisibilityAwareness = 0.5;

    static TerritoryConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const TerritoryConfig&) const = default;
};

}  // namespace quorvane

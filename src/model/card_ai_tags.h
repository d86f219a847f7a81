#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>  // the records hold free JSON maps by value

#include "foundation/enum_names.h"
#include "foundation/json.h"

namespace quorvane {

// The role a card plays for the computer player. The declaration order is significant: the inference of
// target preferences compares positions.
enum class AIRole { attacker, defender, support, control, finisher, utility, equipment, consumable };
enum class AIMovementStyle { aggressive, defensive, cautious, flanking, stationary };
enum class AICastTiming { early, midgame, late, emergency, reactive, proactive, any };
enum class AITargetPreference { champion, castle, unit, building, allyUnit, allyChampion, any };

template <>
struct EnumTraits<AIRole> {
    static constexpr std::string_view typeName = "AIRole";
    static constexpr std::array values{
        std::pair{AIRole::attacker, std::string_view("attacker")},
        std::pair{AIRole::defender, std::string_view("defender")},
        std::pair{AIRole::support, std::string_view("support")},
        std::pair{AIRole::control, std::string_view("control")},
        std::pair{AIRole::finisher, std::string_view("finisher")},
        std::pair{AIRole::utility, std::string_view("utility")},
        std::pair{AIRole::equipment, std::string_view("equipment")},
        std::pair{AIRole::consumable, std::string_view("consumable")},
    };
};

template <>
struct EnumTraits<AIMovementStyle> {
    static constexpr std::string_view typeName = "AIMovementStyle";
    static constexpr std::array values{
        std::pair{AIMovementStyle::aggressive, std::string_view("aggressive")},
        std::pair{AIMovementStyle::defensive, std::string_view("defensive")},
        std::pair{AIMovementStyle::cautious, std::string_view("cautious")},
        std::pair{AIMovementStyle::flanking, std::string_view("flanking")},
        std::pair{AIMovementStyle::stationary, std::string_view("stationary")},
    };
};

template <>
struct EnumTraits<AICastTiming> {
    static constexpr std::string_view typeName = "AICastTiming";
    static constexpr std::array values{
        std::pair{AICastTiming::early, std::string_view("early")},
        std::pair{AICastTiming::midgame, std::string_view("midgame")},
        std::pair{AICastTiming::late, std::string_view("late")},
        std::pair{AICastTiming::emergency, std::string_view("emergency")},
        std::pair{AICastTiming::reactive, std::string_view("reactive")},
        std::pair{AICastTiming::proactive, std::string_view("proactive")},
        std::pair{AICastTiming::any, std::string_view("any")},
    };
};

template <>
struct EnumTraits<AITargetPreference> {
    static constexpr std::string_view typeName = "AITargetPreference";
    static constexpr std::array values{
        std::pair{AITargetPreference::champion, std::string_view("champion")},
        std::pair{AITargetPreference::castle, std::string_view("castle")},
        std::pair{AITargetPreference::unit, std::string_view("unit")},
        std::pair{AITargetPreference::building, std::string_view("building")},
        std::pair{AITargetPreference::allyUnit, std::string_view("allyUnit")},
        std::pair{AITargetPreference::allyChampion, std::string_view("allyChampion")},
        std::pair{AITargetPreference::any, std::string_view("any")},
    };
};

// Exact, case-sensitive parsers with a fixed fallback: attacker, aggressive and any.
AIRole aiRoleFromString(std::string_view text);
AIMovementStyle aiMovementStyleFromString(std::string_view text);
AICastTiming aiCastTimingFromString(std::string_view text);
// A "target_preference" text, compared in lower case: "champion"/"king", "castle", "unit", "building",
// "ally_unit", "ally_champion"/"ally_king"; anything else is any.
AITargetPreference aiTargetPreferenceFromText(std::string_view text);

// What the computer player knows of the board when it checks a card's cast conditions.
struct AIConditionFacts {
    int ownFlow = 0;
    int ownUnitCount = 0;  // the computer player's units on the board
    int opponentOccupiedSockets = 0;
    std::optional<int> enemyChampionHp;  // none: the enemy has no champion on the board
    int enemyChampionMaxHp = 10;         // the champion card's "hp" (10 when the card has no stats)
};

// Board conditions that must all hold before the computer casts the card; an absent one holds.
struct AIConditions {
    std::optional<int> minEnemiesNearby;            // carried
    std::optional<double> maxFriendlyHpPercent;     // carried
    std::optional<double> enemyKingHpPercentBelow;  // a fraction: 0.5 means below half
    std::optional<bool> hasAllyInRange;             // carried
    std::optional<double> ownHpPercentBelow;        // carried
    std::optional<int> minFlow;
    std::optional<int> minAllies;
    std::optional<int> maxAllies;
    std::optional<bool> opponentHasSockets;

    static AIConditions fromJson(const Json& object);
    Json toJson() const;

    bool holdsFor(const AIConditionFacts& facts) const;

    bool operator==(const AIConditions&) const = default;
};

// Item hints; carried and written, not consulted.
struct AIItemConfig {
    std::optional<std::vector<std::string>> equipPriorityTargets;
    std::optional<Json> useWhen;  // object
    std::optional<bool> holdForCombat;
    std::optional<bool> protectItem;
    std::optional<int> activatePriority;

    static AIItemConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const AIItemConfig&) const = default;
};

// A card's hints for the computer player ("ai_tags"). Absent hints are inferred from the card by the
// computer player itself.
struct AITags {
    std::optional<std::string> role;
    std::optional<int> priority;
    std::optional<std::vector<std::string>> targetPreference;
    std::optional<std::string> movement;
    std::optional<int> threatLevel;
    std::optional<bool> mustRemove;
    std::optional<std::vector<std::string>> synergies;
    std::optional<std::string> comboWith;
    std::optional<std::string> castTiming;
    std::optional<AIConditions> conditions;
    std::optional<int> setPriority;            // carried
    std::optional<Json> activationConditions;  // carried
    std::optional<AIItemConfig> itemAi;        // carried

    static AITags fromJson(const Json& object);
    Json toJson() const;

    AIRole roleEnum() const { return role ? aiRoleFromString(*role) : AIRole::attacker; }
    AIMovementStyle movementEnum() const {
        return movement ? aiMovementStyleFromString(*movement) : AIMovementStyle::aggressive;
    }
    AICastTiming castTimingEnum() const { return castTiming ? aiCastTimingFromString(*castTiming) : AICastTiming::any; }
    // Priority and threat level as used: clamped to 1..10.
    std::optional<int> usedPriority() const;
    std::optional<int> usedThreatLevel() const;
    // "must_remove": true, or a threat level of 9 or more.
    bool marksMustRemove() const;

    bool operator==(const AITags&) const = default;
};

}  // namespace quorvane

/*
 * Names the parts of a score and ties each to its printed text. A term's numeric value does double
 * duty: it is the row in the name table here and the index into ScoreBreakdown's fixed arrays.
 * That works only while enum and table run in the same order without gaps, which
 * scoreTermTableInOrder checks during compilation. kScoreTermCount is taken from the table and
 * sizes those arrays, so enum and table have to be changed together.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// The named terms of the computer player's scores (move and summon cells, attack targets and kinds, trap
// cells). The table's text is the name printed in decision lines ("forward_bias").
enum class ScoreTerm : std::uint8_t {
    // Values count up from 0 and must stay implicit: a number set by hand would leave a gap or a
    // duplicate and break the lookup by value.
    isChampion,
    isCastle,
    willKill,
    killValue,
    threatLevel,
    mustRemove,
    lowHpTarget,
    riskyCounter,
    suicideAttack,
    championSuicideAttack,
    finisherLowHp,
    controlHighThreat,
    targetSupport,
    damageEfficiency,
    unitPriority,
    damage,
    killBonus,
    waterloggedPenalty,
    waterloggedUnreachable,
    fortifiedKillZone,
    rangedPressure,
    championHighDanger,
    championModDanger,
    championLethalDanger,
    championSwarmed,
    championLowHpCaution,
    // For summon cells it is stored as minus the sum of threat and suspicion, weighted; it is
    // missing when there is no heatmap or the sum is not above 0.
    threatHeatmap,
    trapAvoidance,
    territoryValue,
    baseStagnation,
    bridgeControl,
    centerControl,
    leaveBase,
    firstAdvance,
    closerToChampion,
    championAdjacent,
    championInRange,
    championNearby,
    closerToCastle,
    castleAdjacent,
    castleInRange,
    engagingEnemy,
    enemyInAttackRange,
    safeDistance,
    protectingChampion,
    championGuardian,
    defenderProximity,
    retreatingToCastle,
    championCastleRefuge,
    championRetreatToBase,
    championAllyProtection,
    castleShield,
    behindCastle,
    nearCastle,
    flankingApproach,
    crowdedPosition,
    aggroChampionProximity,
    aggressiveAdvance,
    stayStill,
    stealthBroken,
    stealthStrikingRange,
    stealthGoalApproach,
    stealthGoalStrikingPos,
    rangedKitingBonus,
    rangedMeleeAdjacentPenalty,
    // Summon cells only gain this term when the enemy champion is alive and known with confidence
    // above 0.1; it doubles for attackers and finishers.
    championProximity,
    // Works like championProximity but at a fixed factor of 0.5, whatever the card's role.
    castleProximity,
    // Measured to the seat's own living champion, with factor 1.5 for defenders and supports and
    // 0.3 for other roles. At distance 2 and weight 1 that is 12 against 2.4.
    ourChampionDefense,
    // Grows with the distance to the nearest known enemy unit. It is for defenders and supports,
    // and a summon cell gets either this term or enemyEngagement, not both.
    enemySafety,
    // The counterpart for the other roles: it shrinks with the same distance and falls below 0
    // past 10 when aggression is positive.
    enemyEngagement,
    // Added to each summon cell without a condition, so a summon breakdown is not empty even when
    // nothing is known of the enemy.
    forwardBias,
    // A flat 15 for a card with a flow_gain effect at turn start, on a river tile; no personality
    // weight changes it.
    riverFlowBonus,
    // Stored only when negative, in steps of 15, so its absence from a breakdown means no penalty.
    exitBlocking,
    bridge,
    centre,
    enemyChampion,
    guardChampion,
    ownSideCover,
    ownDeployment,
    enemyTrap,
    // The last value, 80, belongs to the last table row. A term appended after it needs its row at
    // once, because the order check walks the table's rows and the arrays are sized by them.
    forward
};

template <>
struct EnumTraits<ScoreTerm> {
    static constexpr std::string_view typeName = "ScoreTerm";
    // Each text is spelled as std::string_view because the array's type and size are deduced from
    // the rows, which must share one type. Texts must also differ from each other:
    // ScoredOption::toJson uses them as object keys, where a repeated name would overwrite the
    // earlier term's value.
    static constexpr std::array values{
        std::pair{ScoreTerm::isChampion, std::string_view("is_champion")},
        std::pair{ScoreTerm::isCastle, std::string_view("is_castle")},
        std::pair{ScoreTerm::willKill, std::string_view("will_kill")},
        std::pair{ScoreTerm::killValue, std::string_view("kill_value")},
        std::pair{ScoreTerm::threatLevel, std::string_view("threat_level")},
        std::pair{ScoreTerm::mustRemove, std::string_view("must_remove")},
        std::pair{ScoreTerm::lowHpTarget, std::string_view("low_hp_target")},
        std::pair{ScoreTerm::riskyCounter, std::string_view("risky_counter")},
        std::pair{ScoreTerm::suicideAttack, std::string_view("suicide_attack")},
        std::pair{ScoreTerm::championSuicideAttack, std::string_view("champion_suicide_attack")},
        std::pair{ScoreTerm::finisherLowHp, std::string_view("finisher_low_hp")},
        std::pair{ScoreTerm::controlHighThreat, std::string_view("control_high_threat")},
        std::pair{ScoreTerm::targetSupport, std::string_view("target_support")},
        std::pair{ScoreTerm::damageEfficiency, std::string_view("damage_efficiency")},
        std::pair{ScoreTerm::unitPriority, std::string_view("unit_priority")},
        std::pair{ScoreTerm::damage, std::string_view("damage")},
        std::pair{ScoreTerm::killBonus, std::string_view("kill_bonus")},
        std::pair{ScoreTerm::waterloggedPenalty, std::string_view("waterlogged_penalty")},
        std::pair{ScoreTerm::waterloggedUnreachable, std::string_view("waterlogged_unreachable")},
        std::pair{ScoreTerm::fortifiedKillZone, std::string_view("fortified_kill_zone")},
        std::pair{ScoreTerm::rangedPressure, std::string_view("ranged_pressure")},
        std::pair{ScoreTerm::championHighDanger, std::string_view("champion_high_danger")},
        std::pair{ScoreTerm::championModDanger, std::string_view("champion_mod_danger")},
        std::pair{ScoreTerm::championLethalDanger, std::string_view("champion_lethal_danger")},
        std::pair{ScoreTerm::championSwarmed, std::string_view("champion_swarmed")},
        std::pair{ScoreTerm::championLowHpCaution, std::string_view("champion_low_hp_caution")},
        std::pair{ScoreTerm::threatHeatmap, std::string_view("threat_heatmap")},
        std::pair{ScoreTerm::trapAvoidance, std::string_view("trap_avoidance")},
        std::pair{ScoreTerm::territoryValue, std::string_view("territory_value")},
        std::pair{ScoreTerm::baseStagnation, std::string_view("base_stagnation")},
        std::pair{ScoreTerm::bridgeControl, std::string_view("bridge_control")},
        std::pair{ScoreTerm::centerControl, std::string_view("center_control")},
        std::pair{ScoreTerm::leaveBase, std::string_view("leave_base")},
        std::pair{ScoreTerm::firstAdvance, std::string_view("first_advance")},
        std::pair{ScoreTerm::closerToChampion, std::string_view("closer_to_champion")},
        std::pair{ScoreTerm::championAdjacent, std::string_view("champion_adjacent")},
        std::pair{ScoreTerm::championInRange, std::string_view("champion_in_range")},
        std::pair{ScoreTerm::championNearby, std::string_view("champion_nearby")},
        std::pair{ScoreTerm::closerToCastle, std::string_view("closer_to_castle")},
        std::pair{ScoreTerm::castleAdjacent, std::string_view("castle_adjacent")},
        std::pair{ScoreTerm::castleInRange, std::string_view("castle_in_range")},
        std::pair{ScoreTerm::engagingEnemy, std::string_view("engaging_enemy")},
        std::pair{ScoreTerm::enemyInAttackRange, std::string_view("enemy_in_attack_range")},
        std::pair{ScoreTerm::safeDistance, std::string_view("safe_distance")},
        std::pair{ScoreTerm::protectingChampion, std::string_view("protecting_champion")},
        std::pair{ScoreTerm::championGuardian, std::string_view("champion_guardian")},
        std::pair{ScoreTerm::defenderProximity, std::string_view("defender_proximity")},
        std::pair{ScoreTerm::retreatingToCastle, std::string_view("retreating_to_castle")},
        std::pair{ScoreTerm::championCastleRefuge, std::string_view("champion_castle_refuge")},
        std::pair{ScoreTerm::championRetreatToBase, std::string_view("champion_retreat_to_base")},
        std::pair{ScoreTerm::championAllyProtection, std::string_view("champion_ally_protection")},
        std::pair{ScoreTerm::castleShield, std::string_view("castle_shield")},
        std::pair{ScoreTerm::behindCastle, std::string_view("behind_castle")},
        std::pair{ScoreTerm::nearCastle, std::string_view("near_castle")},
        std::pair{ScoreTerm::flankingApproach, std::string_view("flanking_approach")},
        std::pair{ScoreTerm::crowdedPosition, std::string_view("crowded_position")},
        std::pair{ScoreTerm::aggroChampionProximity, std::string_view("aggro_champion_proximity")},
        std::pair{ScoreTerm::aggressiveAdvance, std::string_view("aggressive_advance")},
        std::pair{ScoreTerm::stayStill, std::string_view("stay_still")},
        std::pair{ScoreTerm::stealthBroken, std::string_view("stealth_broken")},
        std::pair{ScoreTerm::stealthStrikingRange, std::string_view("stealth_striking_range")},
        std::pair{ScoreTerm::stealthGoalApproach, std::string_view("stealth_goal_approach")},
        std::pair{ScoreTerm::stealthGoalStrikingPos, std::string_view("stealth_goal_striking_pos")},
        std::pair{ScoreTerm::rangedKitingBonus, std::string_view("ranged_kiting_bonus")},
        std::pair{ScoreTerm::rangedMeleeAdjacentPenalty, std::string_view("ranged_melee_adjacent_penalty")},
        std::pair{ScoreTerm::championProximity, std::string_view("champion_proximity")},
        std::pair{ScoreTerm::castleProximity, std::string_view("castle_proximity")},
        std::pair{ScoreTerm::ourChampionDefense, std::string_view("our_champion_defense")},
        std::pair{ScoreTerm::enemySafety, std::string_view("enemy_safety")},
        std::pair{ScoreTerm::enemyEngagement, std::string_view("enemy_engagement")},
        std::pair{ScoreTerm::forwardBias, std::string_view("forward_bias")},
        std::pair{ScoreTerm::riverFlowBonus, std::string_view("river_flow_bonus")},
        std::pair{ScoreTerm::exitBlocking, std::string_view("exit_blocking")},
        std::pair{ScoreTerm::bridge, std::string_view("bridge")},
        std::pair{ScoreTerm::centre, std::string_view("centre")},
        std::pair{ScoreTerm::enemyChampion, std::string_view("enemy_champion")},
        std::pair{ScoreTerm::guardChampion, std::string_view("guard_champion")},
        std::pair{ScoreTerm::ownSideCover, std::string_view("own_side_cover")},
        std::pair{ScoreTerm::ownDeployment, std::string_view("own_deployment")},
        std::pair{ScoreTerm::enemyTrap, std::string_view("enemy_trap")},
        std::pair{ScoreTerm::forward, std::string_view("forward")}};
};

// Must stay below 255, since ScoreBreakdown keeps places in one byte and reserves 0xff for a term
// not added.
inline constexpr std::size_t kScoreTermCount = EnumTraits<ScoreTerm>::values.size();

// The table lists the terms in declaration order, so that a term's name is found by its value.
constexpr bool scoreTermTableInOrder() {
    // Row i has to hold the term with value i: forwardBias is 70 and stands in row 70. Two swapped
    // rows would otherwise print each other's names without an error.
    for (std::size_t i = 0; i < kScoreTermCount; ++i)
        if (static_cast<std::size_t>(EnumTraits<ScoreTerm>::values[i].first) != i)
            return false;
    return true;
}
// A new term put into the middle of the enum but at another place in the table stops the build
// here.
static_assert(scoreTermTableInOrder());

// "forward_bias"
constexpr std::string_view scoreTermName(ScoreTerm term) {
    // A direct index without a search or a bounds check, so the argument must be a declared term.
    // The view points at a string literal and stays valid for the whole run.
    return EnumTraits<ScoreTerm>::values[static_cast<std::size_t>(term)].second;
}

}  // namespace quorvane

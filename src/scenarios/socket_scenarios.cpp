/*
 * Builds playable test boards for three white socket cards, alone and combined, as four read-only
 * lists of scenario data. Each function keeps its list in a function-local static, filled on the
 * first call and handed out by reference from then on. An entry combines socket cards with unit
 * positions and, where the card waits for an attack, an enemy behaviour that brings the attack
 * about. No game rule runs here: the effects named in the descriptions are expectations for the
 * person who plays the scenario, so a changed card effect needs its text changed here as well.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// Every entry of the four lists uses this one label, so the socket scenarios share a single
// category value; a second spelling would split them.
constexpr const char* kLumenarSockets = "Lumenar Sockets";
// Player 1's champion stands forward in these groups, where the enemy can reach it.
constexpr Position kForwardChampion{10, 7};

}  // namespace

// The two entries are a positive and a negative case for the same card. In both, the enemy king at
// (9,7) stands beside (10,7); the first puts the champion on that tile, the second Queen of
// Hearts. The second must leave the champion position unset, or champion and queen would claim one
// tile. It also needs the adjacent-attack behaviour, since sending the enemy at the champion would
// defeat the case.
const std::vector<ScenarioDefinition>& soulShieldScenarios() {
    // Designated initialisers must follow the order in which ScenarioDefinition declares its
    // members, so a field added to an entry has to go in at its declared place. A field left out,
    // such as the starting phase here, takes the default of the struct.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "socket_soul_shield_test",
            .name = "Soul Shield: Champion Protection",
            .description = "Tests Soul Shield lumenar socket trigger (socket_white_063).\n• Trigger: "
                           "when_champion_takes_damage\n• Effect: reduce_damage to 0\n• One-shot: Removed after "
                           "triggering\n• P1 Champion with Soul Shield socketed faces enemy attacker\n• Enemy WILL "
                           "attack your champion. Soul Shield should trigger!",
            .category = kLumenarSockets,
            .units = {p2("hero_king_clubs", 9, 7), p2("unit_black_021", 9, 6)},
            .socketCards = {p1Socket(0, "socket_white_063", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackPlayerChampion(),
        },
        {
            .id = "socket_soul_shield_non_champion",
            .name = "Soul Shield: Non-Champion Test",
            .description = "Tests that Soul Shield (socket_white_063) protects only the champion.\n• The enemy "
                           "attacks Queen of Hearts, not your champion\n• Soul Shield should NOT trigger",
            .category = kLumenarSockets,
            .units = {p1("hero_queen_hearts", 10, 7), p2("hero_king_clubs", 9, 7)},
            .socketCards = {p1Socket(0, "socket_white_063", false)},
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
    };
    // The static list lives until the program ends, so a caller may hold on to the reference.
    return list;
}

// The attackers are counted against the barriers, as one barrier stops one attack. One barrier
// against two enemies leaves 2 - 1 = 1 attack that lands; two barriers against three enemies leave
// 3 - 2 = 1. The first two entries have the same board and differ only in id and texts. The
// champion is the only player 1 unit set on these boards, so it is the defender.
const std::vector<ScenarioDefinition>& holyBarrierScenarios() {
    // In the last entry the enemies at (9,6), (9,7) and (9,8) all touch the champion's tile at
    // (10,7), two of them diagonally. Moving one away would upset the count of attacks.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "socket_holy_barrier_basic",
            .name = "Holy Barrier: Defender Protection",
            .description = "Tests Holy Barrier lumenar socket trigger (socket_white_051).\n• Trigger: "
                           "when_ally_attacked\n• Effect: prevent_damage_to_defender (your unit takes 0 damage)\n• "
                           "Attacker still takes counter-attack damage normally!\n• One-shot: Removed after "
                           "triggering\n• P1 has Holy Barrier socketed, P2 WILL attack\n• Your unit should survive "
                           "with full HP!",
            .category = kLumenarSockets,
            .units = {p2("hero_king_clubs", 9, 7), p2("unit_black_021", 9, 6)},
            .socketCards = {p1Socket(0, "socket_white_051", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
        {
            .id = "socket_holy_barrier_oneshot",
            .name = "Holy Barrier: One-Shot Test",
            .description = "Verifies Holy Barrier is consumed after single use.\n• First attack: Holy Barrier "
                           "triggers, defender takes 0 damage\n• Attacker still takes counter-attack damage!\n• "
                           "Second attack: No barrier, damage goes through normally\n• Check socket zone after first "
                           "trigger - card should be in scrap!",
            .category = kLumenarSockets,
            .units = {p2("hero_king_clubs", 9, 7), p2("unit_black_021", 9, 6)},
            .socketCards = {p1Socket(0, "socket_white_051", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
        {
            .id = "socket_holy_barrier_multiple",
            .name = "Holy Barrier: Multiple Sockets",
            .description = "Tests two Holy Barriers (socket_white_051) socketed at once.\n• Each attack should "
                           "consume one barrier\n• Three attackers: the third attack goes through",
            .category = kLumenarSockets,
            .units = {p2("hero_king_clubs", 9, 7), p2("unit_black_021", 9, 6), p2("unit_black_022", 9, 8)},
            .socketCards = {p1Socket(0, "socket_white_051", false), p1Socket(1, "socket_white_051", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
    };
    return list;
}

// The last argument of p1Socket is true for the banner and false for the trigger cards, in line
// with the face-up state of a continuous card. In the ignition entry the bonuses add up on the
// chosen unit: +1 passive and +2 ignition make +3 until the end of the turn, while the others keep
// +1.
const std::vector<ScenarioDefinition>& battleBannerScenarios() {
    // With 15 Flow and a cost of 1, the first ignition leaves 14, so a refused second use in the
    // same turn comes from the once-per-turn limit and not from a lack of Flow.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "socket_battle_banner_passive",
            .name = "Battle Banner: Passive ATK Bonus",
            .description = "Tests Battle Banner continuous socket (socket_white_067).\n• Type: Continuous (face-up "
                           "when socketed)\n• Passive: +1 ATK to ALL friendly units\n• Multiple units on board - all "
                           "should have +1 ATK",
            .category = kLumenarSockets,
            .units = {p1("hero_queen_hearts", 11, 7), p1("unit_white_001", 11, 6), p1("unit_white_002", 11, 8),
                      p2("unit_black_021", 9, 7)},
            .socketCards = {p1Socket(0, "socket_white_067", true)},
            .player1ChampionPosition = kForwardChampion,
        },
        {
            .id = "socket_battle_banner_ignition",
            .name = "Battle Banner: Ignition Ability",
            .description = "Tests Battle Banner ignition (activate) ability.\n• Ignition: +2 ATK to target friendly "
                           "unit until end of turn\n• Costs 1 Flow to use\n• Can only use ONCE per turn",
            .category = kLumenarSockets,
            .player1Flow = 15,
            .units = {p1("hero_queen_hearts", 11, 7), p1("unit_white_001", 11, 6), p2("unit_black_021", 9, 7, 15)},
            .socketCards = {p1Socket(0, "socket_white_067", true)},
            .player1ChampionPosition = kForwardChampion,
        },
    };
    return list;
}

const std::vector<ScenarioDefinition>& socketComboScenarios() {
    // In the three-socket entry only the king at (9,7) starts next to the champion at (10,7). The
    // other two enemies are two columns from the champion, and the player's own units are two
    // columns from the king. An attack on the champion suits the triggers of both Soul Shield and
    // Holy Barrier, so it shows how they share one event.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "socket_combo_banner_shield",
            .name = "Socket Combo: Banner + Soul Shield",
            .description = "Tests Battle Banner (socket_white_067) with Soul Shield (socket_white_063).\n• Banner: "
                           "+1 ATK to all (continuous)\n• Soul Shield: Protect champion (trigger)\n• The enemy "
                           "attacks your champion",
            .category = kLumenarSockets,
            .player1Flow = 15,
            .units = {p2("hero_king_clubs", 9, 7)},
            .socketCards = {p1Socket(0, "socket_white_067", true), p1Socket(1, "socket_white_063", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackPlayerChampion(),
        },
        {
            .id = "socket_combo_barrier_banner",
            .name = "Socket Combo: Holy Barrier + Banner",
            .description = "Tests Holy Barrier (socket_white_051) with Battle Banner (socket_white_067).\n• "
                           "Banner: +1 ATK to all (continuous)\n• Holy Barrier: Negate one attack (trigger)",
            .category = kLumenarSockets,
            .player1Flow = 15,
            .units = {p1("hero_queen_hearts", 11, 7), p2("hero_king_clubs", 9, 7)},
            .socketCards = {p1Socket(0, "socket_white_067", true), p1Socket(1, "socket_white_051", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
        {
            .id = "socket_combo_all_three",
            .name = "Socket Combo: All 3 Sockets",
            .description = "Tests all 3 white sockets working together.\n• Battle Banner: +1 ATK to all "
                           "(continuous)\n• Soul Shield: Protect champion (trigger)\n• Holy Barrier: Negate one attack "
                           "(trigger)\n• Maximum protection + offense combo!",
            .category = kLumenarSockets,
            .player1Flow = 20,
            .player2Flow = 15,
            .units = {p1("hero_queen_hearts", 11, 6), p1("unit_white_001", 11, 8), p2("hero_king_clubs", 9, 7),
                      p2("unit_black_021", 8, 7), p2("unit_black_022", 8, 6)},
            .socketCards = {p1Socket(0, "socket_white_067", true), p1Socket(1, "socket_white_063", false),
                            p1Socket(2, "socket_white_051", false)},
            .player1ChampionPosition = kForwardChampion,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
    };
    return list;
}

}  // namespace quorvane

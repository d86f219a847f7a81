/*
 * Supplies ready-made board positions for trying out battle abilities and tribute summons by hand
 * or by a test. Each entry is pure data: a starting phase, the Flow and cards at hand, and the
 * units on the board, with the expected outcome told only in its description. Nothing here runs an
 * ability or checks a result, so a change to a card's cost, range or damage calls for rereading
 * the descriptions and positions built around it. Most abilities come as a working case followed
 * by cases where one condition is missing, such as Flow, range or tributes.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// Also groups irinya_flow_resonance, which starts in kMain because it is about casting spells, so
// the category does not tell the starting phase. The positions here are tuned to the ranges in the
// descriptions. With the healer in column 7 and a range of 2, the allies in columns 4 and 3 are 3
// and 4 tiles away and both fall outside. For Lumenar Mend with range 3, the allies in columns 6,
// 5, 4 and 3 are 1 to 4 tiles away, so the last one is just too far.
constexpr const char* kBattleAbilities = "Battle Abilities";
// Shared by the four Demon Overlord entries, which start in kMain on turn 2 with the card in hand.
// The summon costs 5 Flow and 2 tributes, and each refusal case is meant to fail on one of these:
// a single unit of player 1 gives 1 tribute of 2, and 3 Flow falls short of 5 although three units
// stand ready. In the champion case the unit at (12, 7) and the champion at (11, 7) would make
// two, so the summon is refused only if the champion is left out of the count.
constexpr const char* kTributeSummon = "Tribute Summon";

}  // namespace

// Player 2 holds 5 Flow in every scenario of this group.
const std::vector<ScenarioDefinition>& battleAbilityScenarios() {
    // Units are given as id, row, column and, where it matters, current HP; a unit without the
    // last number is meant to start unhurt. Rows grow downward, so (10, 7) lies below (9, 7). In
    // the max carnage entry 2 damage takes the unit with 2 HP to 0 and leaves the one with 3 HP at
    // 1. In the edge entry the djinn in column 1 has only column 0 to its left but columns 2, 3
    // and 4 to its right. Fields left out keep the defaults of ScenarioDefinition, and those
    // written must follow its declaration order, as designated initializers require.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "battle_ability_heal_target_basic",
            .name = "Sanctified Healer: Basic Heal",
            .description = "Tests Sanctified Healer (unit_white_014) heal_target battle ability.\n"
                           "• Costs 1 Flow. Heals one unit within range 2 for 4 HP.\n"
                           "• Three damaged allies and one at full HP stand around the healer.\n"
                           "• An injured enemy stands two tiles ahead.\n"
                           "• Select ABILITY button → click a highlighted unit to heal it",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("unit_white_014", 10, 7), p1("unit_white_001", 10, 6, 3), p1("unit_white_002", 10, 5, 5),
                      p1("unit_white_003", 11, 5, 4), p1("unit_white_004", 9, 7), p2("unit_black_001", 8, 7, 5)},
        },
        {
            .id = "battle_ability_heal_target_no_flow",
            .name = "Sanctified Healer: No Flow",
            .description = "Tests Sanctified Healer (unit_white_014) with 0 Flow.\n"
                           "• The heal costs 1 Flow, so the ability must not be usable.\n"
                           "• A damaged ally stands right next to the healer.",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .player1Flow = 0,
            .player2Flow = 5,
            .units = {p1("unit_white_014", 10, 7), p1("unit_white_001", 10, 6, 3)},
        },
        {
            .id = "battle_ability_heal_target_out_of_range",
            .name = "Sanctified Healer: Out of Range",
            .description = "Tests the range of Sanctified Healer (unit_white_014).\n"
                           "• Damaged allies stand three and four tiles away along the row.\n"
                           "• Both are out of range 2: no heal target should be offered.",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("unit_white_014", 10, 7), p1("unit_white_001", 10, 4, 3), p1("unit_white_002", 10, 3, 5)},
        },
        {
            .id = "battle_ability_summon_token_basic",
            .name = "Demon Imp: Summon Sentry Ward",
            .description = "Tests Demon Imp (unit_black_009) summon_token battle ability.\n"
                           "• Cost: discard 1 card from hand. Summons a Sentry Ward on an adjacent tile.\n"
                           "• Two cards in hand to pay with.\n"
                           "• One adjacent tile is already held by an ally and must not be offered.",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .player1Hand = {"unit_white_001", "unit_white_002"},
            .units = {p1("unit_black_009", 10, 7), p1("unit_white_001", 10, 6)},
        },
        {
            .id = "tribute_summon_demon_overlord",
            .name = "Demon Overlord: Tribute Summon",
            .description = "Tests Demon Overlord tribute summon (unit_black_036). Cost: 5 Flow + Sacrifice 2 "
                           "non-champion, non-structure units. Player has 4 units available to sacrifice.",
            .category = kTributeSummon,
            .startingPhase = kMain,
            .turnNumber = 2,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {p1("unit_white_001", 11, 7), p1("unit_white_002", 11, 6), p1("unit_white_003", 12, 7),
                      p1("unit_white_004", 12, 6), p2("unit_black_021", 5, 7)},
        },
        {
            .id = "tribute_summon_demon_overlord_insufficient_units",
            .name = "Demon Overlord: Not Enough Tributes",
            .description = "Tests Demon Overlord (unit_black_036) with only one unit to sacrifice.\n"
                           "• The summon needs 2 tributes: it must be refused.",
            .category = kTributeSummon,
            .startingPhase = kMain,
            .turnNumber = 2,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {p1("unit_white_001", 11, 7), p2("unit_black_021", 5, 7)},
        },
        {
            .id = "tribute_summon_demon_overlord_no_flow",
            .name = "Demon Overlord: Insufficient Flow",
            .description = "Tests Demon Overlord (unit_black_036) with 3 Flow.\n"
                           "• Three units could be sacrificed, but the summon costs 5 Flow: it must be refused.",
            .category = kTributeSummon,
            .startingPhase = kMain,
            .turnNumber = 2,
            .player1Flow = 3,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {p1("unit_white_001", 11, 7), p1("unit_white_002", 11, 6), p1("unit_white_003", 12, 7)},
        },
        {
            .id = "tribute_summon_demon_overlord_champion_excluded",
            .name = "Demon Overlord: Champions Cannot Be Tributed",
            .description = "Tests that champions are never offered as tributes for Demon Overlord (unit_black_036).\n"
                           "• One unit stands next to your champion, which would make up the pair.\n"
                           "• The summon must be refused.",
            .category = kTributeSummon,
            .startingPhase = kMain,
            .turnNumber = 2,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {p1("unit_white_001", 12, 7)},
            .player1ChampionPosition = {11, 7},
        },
        {
            .id = "irinya_lumenar_mend",
            .name = "Irinya: Lumenar Mend (Battle Ability)",
            .description = "Tests Irinya's Lumenar Mend battle ability (heal_target). Pay 1-3 Flow to heal a target "
                           "ally within range 3 for double the Flow spent. Damaged allies are placed at various "
                           "ranges for testing.",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("hero_king_hearts", 10, 7), p1("unit_white_001", 10, 6, 1), p1("unit_white_002", 10, 5, 1),
                      p1("unit_white_003", 10, 4, 1), p1("unit_white_004", 10, 3, 1), p2("unit_black_001", 9, 7, 3)},
        },
        {
            .id = "irinya_flow_resonance",
            .name = "Irinya: Flow Resonance (On Cast Heal)",
            .description = "Tests Irinya's (hero_king_hearts) Flow Resonance passive.\n"
                           "• Whenever you cast a spell, Irinya and her adjacent allies heal 1 HP.\n"
                           "• Three spells in hand; injured allies stand around her.",
            .category = kBattleAbilities,
            .startingPhase = kMain,
            .turnNumber = 2,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"spell_neutral_burst_of_speed", "spell_neutral_sharpen_blade", "spell_white_041"},
            .units = {p1("hero_king_hearts", 10, 7, 5), p1("unit_white_001", 10, 6, 2), p1("unit_white_002", 9, 6, 3),
                      p1("unit_white_003", 10, 5, 2), p1("unit_white_004", 11, 7), p2("unit_black_001", 9, 7, 3)},
        },
        {
            .id = "battle_ability_flame_wave",
            .name = "Hellfire Djinn: Flame Wave",
            .description =
                "Tests Hellfire Djinn (unit_black_043) Flame Wave battle ability.\n• Costs 1 Flow. Fires in a cardinal "
                "direction (up/down/left/right).\n• 3-tile line dealing 2 fire damage to ALL units (friend and "
                "foe).\n• Stops at structures and open water (bridges are fine).\n\nBoard layout:\n• Djinn at (9,7) "
                "with enemies in all 4 directions\n• One friendly unit to the right (tests friendly fire)\n• Wall "
                "token above at (6,7) (tests structure blocking after bridge)\n• Select ABILITY button → click a "
                "highlighted tile to choose direction",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .player2Flow = 5,
            .units = {p1("unit_black_043", 9, 7), p2("unit_black_021", 8, 7), p2("unit_black_022", 11, 7),
                      p2("unit_black_023", 9, 5), p2("unit_black_024", 9, 10), p1("unit_white_001", 9, 8),
                      p2("token_wall", 6, 7)},
        },
        {
            .id = "battle_ability_flame_wave_max_carnage",
            .name = "Hellfire Djinn: Max Carnage (3 in a Line)",
            .description = "Tests Flame Wave of Hellfire Djinn (unit_black_043) hitting three enemies in one line.\n"
                           "• Enemies at (10,7) HP 2, (11,7) HP 3 and (12,7) below the djinn\n"
                           "• Fire downward: all three take 2 fire damage, the first one dies",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .player2Flow = 5,
            .units = {p1("unit_black_043", 9, 7), p2("unit_black_021", 10, 7, 2), p2("unit_black_022", 11, 7, 3),
                      p2("unit_black_023", 12, 7)},
        },
        {
            .id = "battle_ability_flame_wave_friendly_fire",
            .name = "Hellfire Djinn: Friendly Fire Dilemma",
            .description = "Tests the friendly fire risk/reward positioning puzzle.\n• Djinn at (9,7)\n• Left line: "
                           "enemy at (9,6), YOUR champion at (9,5) — risky shot!\n• Right line: 2 enemies at (9,8), "
                           "(9,9) — safe shot\n• Up line: friendly at (8,7) — bad shot\n• Down line: empty — wasted "
                           "shot\n• Verify: AI should pick RIGHT (safe 2 enemies) over LEFT (1 enemy + champion risk)",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .player2Flow = 5,
            .units = {p1("unit_black_043", 9, 7), p2("unit_black_024", 9, 6), p2("unit_black_025", 9, 8),
                      p2("unit_black_027", 9, 9), p1("unit_white_002", 8, 7)},
            .player1ChampionPosition = {9, 5},
        },
        {
            .id = "battle_ability_flame_wave_water_block",
            .name = "Hellfire Djinn: Water Blocks Line",
            .description = "Tests that Flame Wave stops at open water (no bridge).\n• Djinn at (9,7)\n• Water tile "
                           "at (9,10) — line going right should stop after 2 tiles\n• Enemy at (9,8) and (9,9) get "
                           "hit, enemy at (9,11) behind water is safe\n• Note: river with bridges (row 7) does NOT "
                           "block — only open water blocks",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .player2Flow = 5,
            .units = {p1("unit_black_043", 9, 7), p2("unit_black_021", 9, 8), p2("unit_black_022", 9, 9),
                      p2("unit_black_023", 9, 11), p2("unit_black_024", 11, 7)},
            .tileOverrides = {water(9, 10)},
        },
        {
            .id = "battle_ability_flame_wave_no_flow",
            .name = "Hellfire Djinn: No Flow (Cannot Use)",
            .description = "Tests Hellfire Djinn (unit_black_043) with 0 Flow.\n"
                           "• Flame Wave costs 1 Flow: the ABILITY button must be unavailable.\n"
                           "• An enemy in normal attack range can still be attacked.",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .player1Flow = 0,
            .player2Flow = 5,
            .units = {p1("unit_black_043", 9, 7), p2("unit_black_021", 9, 9)},
        },
        {
            .id = "battle_ability_flame_wave_edge",
            .name = "Hellfire Djinn: Board Edge Truncation",
            .description = "Tests Flame Wave near board edge — line should be shorter than 3 tiles.\n• Djinn at (9,1) "
                           "— left line can only go 1 tile (to col 0)\n• Right line has full 3 tiles available\n• "
                           "Enemy at (9,0) — leftward hit (only 1 tile line)\n• Enemies at (9,2), (9,3), (9,4) — "
                           "rightward 3-tile line",
            .category = kBattleAbilities,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .player2Flow = 5,
            .units = {p1("unit_black_043", 9, 1), p2("unit_black_021", 9, 0), p2("unit_black_022", 9, 2),
                      p2("unit_black_023", 9, 3), p2("unit_black_024", 9, 4)},
        },
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid and later calls return the same entries without building them again. It is const, so a
    // caller that wants to alter a scenario has to work on its own copy.
    return list;
}

}  // namespace quorvane

/*
 * Holds board set-ups for four subjects: a buff gained by kills, the choice between attacks,
 * movement over water, and a unit that covers 2x2 tiles. Much of what they test is a matter of
 * distance, so the coordinates, row first and column second, carry the test. A row may replace
 * single tiles through tileOverrides; a row without it plays on the board as it stands. Each
 * function returns its own list, built on first use, and no list depends on another having been
 * built.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// The text is wider than the constant's name: these rows carry the category "Battle Abilities",
// with no mention of the hero, and a lookup by category has to use that text.
constexpr const char* kAkazukenCategory = "Battle Abilities";
// Shared by the popup rows and the two ranged rows, which test reach and not the choice of a
// manifest.
constexpr const char* kMultiAttack = "Multi-Attack";
constexpr const char* kWaterMovement = "Water Movement";
constexpr const char* kMultiTile = "Multi-Tile Units";

}  // namespace

// Covers gaining, refreshing, losing and not gaining the buff. By the descriptions, a kill starts
// 4 turns, and a further kill sets the count back to 4 without raising the ATK bonus. The number
// of enemies in a row therefore decides which of these can be seen.
const std::vector<ScenarioDefinition>& akazukenScenarios() {
    // The expiry row places one enemy, so after its death no other placed unit can refresh the
    // buff and the 4 turns can run out; a second weak enemy would spoil that. The kill-chain row
    // surrounds (8,7) with five: (8,6), (9,7), (8,8) and (7,7) share an edge with the hero, and
    // (7,6) touches a corner. Five kills must still give one ATK bonus. In the refresh row the
    // third enemy has 5 HP, not 1, and stands two rows from the hero at (9,7), to take a hit once
    // the buff is active.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "akazuken_on_kill_buff_refresh",
            .name = "Akazuken: On-Kill Buff Refresh",
            .description = "Tests Akazuken (hero_jack_spades_akazuken) Flame Ignition on-kill buff.\n"
                           "• Kill a 1 HP enemy: Akazuken gains the ATK buff for 4 turns.\n"
                           "• Kill the second 1 HP enemy: the duration refreshes, the ATK bonus does not stack.\n"
                           "• The 5 HP enemy behind takes the buffed attack.",
            .category = kAkazukenCategory,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("hero_jack_spades_akazuken", 7, 7), p2("unit_white_001", 8, 6, 1),
                      p2("unit_white_002", 8, 8, 1), p2("unit_white_003", 9, 7, 5)},
        },
        {
            .id = "akazuken_kill_chain",
            .name = "Akazuken: Kill Chain Buff Sustain",
            .description = "Tests Akazuken sustaining Flame Ignition through consecutive kills. Surrounded by 1 HP "
                           "enemies. Each kill should refresh the 4-turn duration without stacking additional ATK "
                           "bonuses (refresh_duration stacking).",
            .category = kAkazukenCategory,
            .startingPhase = kBattle,
            .player1Flow = 15,
            .player2Flow = 5,
            .units = {p1("hero_jack_spades_akazuken", 8, 7), p2("unit_white_001", 8, 6, 1),
                      p2("unit_white_002", 9, 7, 1), p2("unit_white_003", 8, 8, 1), p2("unit_white_004", 7, 7, 1),
                      p2("unit_white_005", 7, 6, 1)},
        },
        {
            .id = "akazuken_buff_expiry",
            .name = "Akazuken: Buff Expiry Without Kills",
            .description = "Tests that Akazuken's (hero_jack_spades_akazuken) Flame Ignition buff expires.\n"
                           "• Kill the lone enemy once, then pass turns without kills.\n"
                           "• The ATK bonus should end after 4 turns.",
            .category = kAkazukenCategory,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("hero_jack_spades_akazuken", 7, 7), p2("unit_white_001", 11, 7, 1)},
        },
        {
            .id = "akazuken_structure_vs_unit_kill",
            .name = "Akazuken: Structure Kill vs Unit Kill",
            .description = "Tests that only unit kills trigger Akazuken's (hero_jack_spades_akazuken) on-kill buff.\n"
                           "• Destroying a structure or wall should not grant Flame Ignition.\n"
                           "• Killing the 1 HP enemy at (9,6) should.",
            .category = kAkazukenCategory,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("hero_jack_spades_akazuken", 8, 7), p2("unit_white_001", 9, 6, 1)},
        },
    };
    return list;
}

// In four of the eight rows the attacker is player 1's champion, placed by player1ChampionPosition
// and not by .units. The others place their own attacker, since they need a single manifest, a
// ranged attack or a unit of player 2.
const std::vector<ScenarioDefinition>& multiAttackScenarios() {
    // The champion at (10,7) faces (9,7), one row ahead, so the popup can open without a move.
    // multi_attack_after_move starts at (11,7) instead: 11 - 9 = 2, and one step to (10,7) closes
    // the gap. The ranged rows keep the mage at (10,7) and change the line. Straight ahead the
    // enemies are 1 and 2 tiles off; on the diagonal, (8,5) is 2 diagonal steps but 4 along rows
    // and columns, so the result depends on how range is counted. multi_attack_ai swaps the flow
    // to 5 and 10 and sets aiEnabled, because player 2 attacks there.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "multi_attack_basic",
            .name = "Multi-Attack: Basic Selection",
            .description = "Your champion stands next to two enemies. Attack and choose a manifest from the popup. "
                           "Verify the chosen damage kind is used.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p2("unit_white_001", 9, 7), p2("unit_white_002", 9, 6)},
            .player1ChampionPosition = {10, 7},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "multi_attack_ai",
            .name = "Multi-Attack: AI Selection",
            .description = "AI controls King of Clubs. Watch AI choose the optimal attack manifest based on target "
                           "defenses. AI should pick higher damage option.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player1Flow = 5,
            .player2Flow = 10,
            .units = {p2("hero_king_clubs", 5, 7), p1("unit_white_001", 6, 7)},
            .aiEnabled = true,
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "multi_attack_single_manifest",
            .name = "Multi-Attack: Single Manifest (No Popup)",
            .description = "A unit with a single attack manifest attacks. No manifest popup should appear; the "
                           "attack resolves at once.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("unit_black_021", 10, 7), p2("unit_white_001", 9, 7)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "multi_attack_damage_compare",
            .name = "Multi-Attack: Compare Damage",
            .description = "Attack the enemy with each manifest in turn. The popup should show the expected damage "
                           "of each option against the target's defenses.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p2("unit_white_005", 9, 7)},
            .player1ChampionPosition = {10, 7},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "multi_attack_cancel",
            .name = "Multi-Attack: Cancel Selection",
            .description = "Open the manifest popup and cancel it. The attack should not happen and the champion "
                           "should still be able to act.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p2("unit_white_001", 9, 7)},
            .player1ChampionPosition = {10, 7},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "multi_attack_after_move",
            .name = "Multi-Attack: After Movement",
            .description = "Your champion is two tiles from the enemy. Move next to it, then attack and choose a "
                           "manifest.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p2("unit_white_001", 9, 7)},
            .player1ChampionPosition = {11, 7},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "ranged_magic_attack",
            .name = "Ranged: Magic Attack (Celestial Mage)",
            .description = "Celestial Mage (unit_white_010) attacks from range. Both enemies in the column ahead "
                           "should be valid targets.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("unit_white_010", 10, 7), p2("unit_white_001", 9, 7), p2("unit_white_002", 8, 7)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "ranged_diagonal_attack",
            .name = "Ranged: Diagonal Attack (Celestial Mage)",
            .description = "Celestial Mage (unit_white_010) attacks along the diagonal. Verify which diagonal "
                           "enemies are in range.",
            .category = kMultiAttack,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("unit_white_010", 10, 7), p2("unit_white_001", 9, 6), p2("unit_white_002", 8, 5)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
    };
    return list;
}

// Stopping on water is a different limit from running out of move. The rows separate the two by
// entering water from land, by facing water two tiles deep, and by starting on it.
const std::vector<ScenarioDefinition>& waterMovementScenarios() {
    // In the channel row the overrides form a block on rows 8 and 9, columns 1 to 4. From (10,3),
    // (9,3) is 1 step away, (8,3) is 2 and (7,3) is 3, so 3 move would be enough to cross if only
    // distance counted; the stop on (9,3) is what prevents it. The waterlogged row floods (10,3),
    // the very tile its unit stands on, so the two coordinates must change together. The basic row
    // has no overrides and needs water already on the board within reach of its units.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "water_movement_basic",
            .name = "Water: Movement Stops on Water",
            .description = "Move a unit onto water. Its movement should end on the first water tile it enters.",
            .category = kWaterMovement,
            .startingPhase = kBattle,
            .units = {p1("unit_white_011", 8, 3), p1("unit_white_011", 8, 0)},
        },
        {
            .id = "water_movement_channel",
            .name = "Water: Cannot Cross 2-Wide Channel",
            .description = "A 2-wide water channel blocks movement entirely. Unit at (10,3) has 3 move. Water at rows "
                           "8-9 col 3. Unit can step onto (9,3) water but NOT reach (8,3) or beyond. Must go around "
                           "via non-water tiles.",
            .category = kWaterMovement,
            .startingPhase = kBattle,
            .units = {p1("unit_white_011", 10, 3)},
            .tileOverrides = {water(8, 1), water(9, 1), water(8, 2), water(9, 2), water(8, 3), water(9, 3), water(8, 4),
                              water(9, 4)},
        },
        {
            .id = "water_movement_waterlogged_start",
            .name = "Water: Waterlogged Unit Move Cap",
            .description = "The unit starts the battle phase standing on water. Its movement should be capped while "
                           "it is waterlogged.",
            .category = kWaterMovement,
            .startingPhase = kBattle,
            .units = {p1("unit_white_011", 10, 3)},
            .tileOverrides = {water(10, 3)},
        },
    };
    return list;
}

// The coordinates given for the dragon are its anchor, the corner with the lowest row and column.
// The footprint runs one tile further each way: anchor (8,7) covers (8,7), (8,8), (9,7) and (9,8).
// Distances and gaps in these rows have to be worked out from those four tiles.
const std::vector<ScenarioDefinition>& multiTileScenarios() {
    // Barricades in columns 5, 6, 8 and 9 of row 6 leave only column 7 open between them; anchor
    // (6,7) would also need (6,8), and anchor (6,6) needs (6,6), both taken. In the summon row the
    // ally at (12,6) rules out four anchors: (11,5), (11,6), (12,5) and (12,6). In the combat row
    // (9,9) touches the footprint, while (8,10) is 2 columns from (8,8) but 3 from the anchor, and
    // (8,13) is 5 against 6. Measuring from the anchor alone would make these targets seem too far
    // away.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "multi_tile_dragon_movement",
            .name = "Multi-Tile: 2x2 Dragon Movement",
            .description = "Apocalypse Dragon is a 2x2 unit. Select the dragon and verify: it occupies 4 tiles, "
                           "reachable positions account for the full footprint, and it cannot squeeze through 1-tile "
                           "gaps between walls.",
            .category = kMultiTile,
            .startingPhase = kBattle,
            .units = {p1("unit_black_038", 8, 7), p1("token_stone_barricade", 6, 5), p1("token_stone_barricade", 6, 6),
                      p1("token_stone_barricade", 6, 8), p1("token_stone_barricade", 6, 9)},
        },
        {
            .id = "multi_tile_dragon_summon",
            .name = "Multi-Tile: 2x2 Dragon Summoning",
            .description = "Summon Apocalypse Dragon (unit_black_038) from hand. Only anchors where the whole 2x2 "
                           "footprint fits should be offered; the ally at (12,6) blocks some of them.",
            .category = kMultiTile,
            .startingPhase = kMain,
            .player1Hand = {"unit_black_038"},
            .units = {p1("unit_white_011", 12, 6)},
        },
        {
            .id = "multi_tile_dragon_combat",
            .name = "Multi-Tile: 2x2 Dragon Combat",
            .description = "Apocalypse Dragon (unit_black_038) fights enemies around its footprint. Attack range "
                           "should be measured from every tile the dragon covers.",
            .category = kMultiTile,
            .startingPhase = kBattle,
            .units = {p1("unit_black_038", 8, 7), p2("unit_black_021", 9, 9), p2("unit_black_021", 8, 10),
                      p2("unit_black_021", 8, 13)},
        },
        {
            .id = "multi_tile_dragon_water",
            .name = "Multi-Tile: 2x2 Dragon & Water",
            .description = "Move Apocalypse Dragon (unit_black_038) toward the river. Water under any tile of its "
                           "footprint should count for its movement.",
            .category = kMultiTile,
            .startingPhase = kBattle,
            .units = {p1("unit_black_038", 8, 5)},
        },
    };
    // The dragon's water row has no overrides and relies on the board's own river. From anchor
    // (8,5) the footprint takes rows 8 and 9, columns 5 and 6, so water can lie under part of it
    // while the anchor is still dry.
    return list;
}

}  // namespace quorvane

/*
 * Builds the fixed list of board set-ups for checking how gold is earned, kept and spent, and
 * hands it out by const reference. Each row is plain data: an id and texts, a starting phase, and
 * the units, hand, gold, positions or script the case needs; a field the row doesn't name keeps
 * the default from ScenarioDefinition. The expected results stand only in the description text,
 * and no code here compares gold with them. Unit coordinates are chosen to fit the champions'
 * places, so moving one side usually means moving the other.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// Category text of every row in the list below. Sharing one constant keeps the rows together: a
// spelling slip in a single row would give that row a category of its own. The unnamed namespace
// lets another source file use the same name without a clash.
constexpr const char* kGoldSystem = "Gold System";

}  // namespace

// Flow 10 for each player in every scenario of this group.
const std::vector<ScenarioDefinition>& goldScenarios() {
    // In the rows that move player 1's champion to (7,7), targets stand at (8,7), (7,6) or (7,8),
    // one step away, so no move is needed before the attack. The accumulation row fills all three
    // and expects 1 + 2 + 3 = 6 gold. Their 1 HP, the fourth argument, lets one damaging hit kill;
    // the counter-kill row omits it, because its enemy must live long enough to strike back. The
    // self-kill row places no enemy unit, so its spell can only hit placed units of the caster's
    // own side. Starting gold of 5 against 3 makes swapped totals visible.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "gold_basic_kill",
            .name = "Gold: Basic Kill Reward",
            .description = "A 1 HP enemy stands next to your champion. Kill it and verify your gold rises by its "
                           "bounty.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p2("unit_white_007", 12, 7, 1)},
        },
        {
            // The 2x2 dragon stands at (12,8): its footprint reaches (13,8), beside the champion at (13,7),
            // without covering it.
            .id = "gold_expensive_kill",
            .name = "Gold: High-Value Kill",
            .description = "A 1 HP Apocalypse Dragon (unit_black_038) stands beside your champion. Kill it and "
                           "verify the high gold bounty of an expensive unit.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p2("unit_black_038", 12, 8, 1)},
        },
        {
            .id = "gold_accumulation",
            .name = "Gold: Accumulation Across Kills",
            .description = "Three weak enemy units adjacent to your champion (all 1 HP). Kill them one by one and "
                           "verify gold accumulates: Demon Imp (1g) + Dark Slayer (2g) + Vampire Lord (3g) = 6 total.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p2("unit_black_027", 8, 7, 1), p2("unit_black_025", 7, 6, 1), p2("unit_black_028", 7, 8, 1)},
            .player1ChampionPosition = {7, 7},
        },
        {
            .id = "gold_no_self_kill",
            .name = "Gold: No Gold From Self-Kill",
            .description = "Cast Plague Storm (spell_black_048) while your own units stand at 1 HP. Killing your "
                           "own units must not earn gold.",
            .category = kGoldSystem,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player1Hand = {"spell_black_048"},
            .units = {p1("unit_white_007", 10, 7, 1), p1("unit_white_003", 11, 7, 1)},
        },
        {
            .id = "gold_token_bounties",
            .name = "Gold: Token Bounties",
            .description = "Three enemy tokens with different gold values: Sentry Ward (0g), Zombie (1g), Fire Totem "
                           "(2g). Kill them and verify correct gold per token.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p2("token_sentry_ward", 8, 7, 1), p2("token_zombie", 7, 6, 1), p2("token_fire_totem", 7, 8, 1)},
            .player1ChampionPosition = {7, 7},
        },
        {
            .id = "gold_counter_kill",
            .name = "Gold: Counter-Kill Gold",
            .description = "Attack the enemy at full HP and let its counter-attack decide. Whoever kills the other, "
                           "by attack or counter-attack, should earn the gold.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p2("unit_black_033", 8, 7)},
            .player1ChampionPosition = {7, 7},
        },
        {
            .id = "gold_persistence",
            .name = "Gold: Persists Across Turns",
            .description = "You start with 5 gold, the enemy with 3. Kill the 1 HP enemy and play on: gold should "
                           "carry over from turn to turn.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .player1Gold = 5,
            .player2Gold = 3,
            .units = {p2("unit_black_025", 12, 7, 1)},
        },
        {
            .id = "gold_champion_bounty",
            .name = "Gold: Champion Bounty (10g)",
            .description = "The two champions stand face to face. Damage the enemy champion and verify the 10 gold "
                           "champion bounty.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .player1ChampionPosition = {7, 7},
            .player2ChampionPosition = {8, 7},
        },
        {
            .id = "gold_ai_earns",
            .name = "Gold: AI Earns Gold From Kills",
            .description = "The enemy kills your 1 HP unit next to it. The computer's gold should rise by the "
                           "bounty.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p2("unit_black_025", 7, 7), p1("unit_white_007", 8, 7, 1)},
            .aiSettings = ScenarioAISettings::scriptedP2(
                {ScenarioAction::attackDynamic("Kill adjacent player unit for gold", ScenarioTargetType::adjacentEnemy,
                                               "unit_black_025", "slash"),
                 ScenarioAction::pass("Done")},
                false),
        },
        {
            .id = "gold_double_ko",
            .name = "Gold: Double KO - Both Earn Gold",
            .description = "Two 1 HP units face each other. When both die in one exchange, both players should earn "
                           "gold.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p1("unit_white_008", 7, 7, 1), p2("unit_black_028", 8, 7, 1)},
        },
        {
            .id = "gold_black_market_ability",
            .name = "Gold: Black Market (Merchant's Stronghold)",
            .description = "Player starts with 5 gold. Merchant's Stronghold has \"Black Market: Pay 5 Gold to draw 1 "
                           "card\". Tap the castle and activate the ability. Verify gold is spent and a card is "
                           "drawn. Then verify you can't use it again (once per main phase). Try again with 0 gold "
                           "to verify cost check.",
            .category = kGoldSystem,
            .startingPhase = kMain,
            .player1Gold = 5,
            .units = {p1("castle_jack_diamonds", 13, 5)},
            .player1CastlePosition = std::nullopt,
        },
        {
            .id = "gold_earn_and_spend",
            .name = "Gold: Earn Then Spend (Full Loop)",
            .description = "Start with 0 gold. Kill enemies in battle phase to earn gold, then use Merchant's "
                           "Stronghold's Black Market ability in main phase to spend it. Tests the complete gold "
                           "earn→spend economy loop.",
            .category = kGoldSystem,
            .startingPhase = kBattle,
            .units = {p1("castle_jack_diamonds", 13, 5), p2("unit_black_036", 8, 7, 1), p2("unit_black_028", 7, 6, 1)},
            .player1ChampionPosition = {7, 7},
            .player1CastlePosition = std::nullopt,
        },
    };
    // The AI row depends on matching ids: its script names unit_black_025, the player 2 unit
    // placed at (7,7), and then passes. The two Black Market rows put castle_jack_diamonds on the
    // board through .units and clear player1CastlePosition. Their sums differ: 5 starting gold
    // pays the price of 5 once and leaves 0, while the earn-and-spend row starts at 0 and must
    // collect at least 5 from its two kills. The list is built once, on the first call, and lives
    // until the program ends, so callers may keep the reference.
    return list;
}

}  // namespace quorvane

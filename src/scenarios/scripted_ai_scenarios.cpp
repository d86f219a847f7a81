/*
 * Holds the table of scenarios that show the computer-side settings: a fixed-cell script, the
 * three target rules, a personality and the passive default. Each entry places units with the p1
 * and p2 short forms and takes its settings from a ScenarioAISettings factory, or leaves them at
 * the default.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// Shared by every entry, so that ScenarioLibrary::categories() sees one identical string and lists
// the group once.
constexpr const char* kScriptedAI = "Scripted AI";

}  // namespace

const std::vector<ScenarioDefinition>& scriptedAIScenarios() {
    // Designated initializers must follow the declaration order of ScenarioDefinition, and fields
    // left out take its defaults. So player 1's champion stands at (13, 7) except in the champion
    // entry, which moves it to (10, 7), directly below the king at (9, 7). In the first entry the
    // king starts at (7, 7), its move names (8, 7), and the attack names (9, 7), the cell of
    // player 1's unit. The last entry sets no aiSettings and so carries the passive script. The
    // personality entry is the one that turns isSandbox off, which drops its sandbox tag.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "scripted_ai_basic",
            .name = "Scripted AI: Basic Actions",
            .description = "AI executes scripted move + attack sequence. Watch P2 unit move to (8,7) then attack P1 "
                           "unit at (9,7).",
            .category = kScriptedAI,
            .units = {p2("hero_king_clubs", 7, 7), p1("unit_white_001", 9, 7)},
            .aiSettings = ScenarioAISettings::scriptedP2(
                {ScenarioAction::move(Position(8, 7)), ScenarioAction::attack(Position(9, 7)),
                 ScenarioAction::pass("Wait for next turn")},
                true),
        },
        {
            .id = "scripted_ai_dynamic_adjacent",
            .name = "Scripted AI: Dynamic Adjacent Target",
            .description = "AI attacks whichever enemy stands next to it. Two of your units are adjacent to King of "
                           "Clubs.",
            .category = kScriptedAI,
            .units = {p2("hero_king_clubs", 7, 7), p1("unit_white_001", 8, 7), p1("unit_white_002", 7, 6)},
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        },
        {
            .id = "scripted_ai_dynamic_champion",
            .name = "Scripted AI: Target Enemy Champion",
            .description = "AI is scripted to attack your champion, even with another of your units beside it.",
            .category = kScriptedAI,
            .units = {p2("hero_king_clubs", 9, 7), p1("unit_white_001", 9, 6)},
            .player1ChampionPosition = {10, 7},
            .aiSettings = ScenarioAISettings::attackPlayerChampion(),
        },
        {
            .id = "scripted_ai_dynamic_low_hp",
            .name = "Scripted AI: Focus Lowest HP",
            .description = "AI is scripted to attack the enemy with the lowest HP. Your three units stand at 10, 5 "
                           "and 1 HP.",
            .category = kScriptedAI,
            .units = {p2("hero_king_clubs", 7, 7), p1("unit_white_001", 8, 6, 10), p1("unit_white_002", 8, 7, 5),
                      p1("unit_white_003", 8, 8, 1)},
            .aiSettings = ScenarioAISettings::focusLowHp(),
        },
        {
            .id = "personality_override",
            .name = "AI: Personality Override (Chariot)",
            .description = "Uses The Chariot (aggressive/rush) personality instead of default. Watch the AI play more "
                           "aggressively.",
            .category = kScriptedAI,
            .units = {p2("hero_king_clubs", 5, 7), p2("unit_black_021", 5, 6), p1("unit_white_001", 9, 7)},
            .isSandbox = false,
            .aiSettings = ScenarioAISettings::withPersonality(),
        },
        {
            .id = "passive_ai_test",
            .name = "Scripted AI: Passive Mode",
            .description = "AI is scripted to only pass - useful for testing without AI interference. P2 units will "
                           "skip all actions.",
            .category = kScriptedAI,
            .units = {p2("hero_king_clubs", 5, 7), p1("hero_queen_hearts", 10, 7)},
        },
    };
    return list;
}

}  // namespace quorvane

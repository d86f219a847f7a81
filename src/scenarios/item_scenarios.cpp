/*
 * Supplies three lists of item set-ups: general equipping and use, a blade tied to the Sun phase,
 * and a plate tied to the Moon phase. A row brings an item into play either in the hand, where the
 * tester has to equip it, or already on a unit through the last argument of p1, which skips that
 * step. Turn numbers choose the phase in the last two lists, so changing one changes what the row
 * tests. Each function builds its own list once and returns a const reference to it.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// Used by every row of the first list, including the ids that don't begin with item_, so the
// category and not the id prefix tells which group a row is in.
constexpr const char* kItemSystem = "Item System";
constexpr const char* kSunBlade = "Sun Knight's Blade";
// Category of the three plate rows, sunblade_vs_moonplate included. A search by the blade's
// category will therefore miss that comparison, although its id begins with sunblade.
constexpr const char* kMoonPlate = "Moonlit Ward Plate";

}  // namespace

// Flow 10 for player 1 and 5 for player 2 unless a row says otherwise; no AI settings in this list.
const std::vector<ScenarioDefinition>& itemScenarios() {
    // p1 and p2 take id, row, column, HP and items in that order, so a unit with items but no
    // chosen HP needs std::nullopt in fourth place. The stacking row has ten 1 HP enemies, three
    // each on rows 6, 5 and 4 and one on row 3: ten kills at +1 reach exactly the cap of 10
    // stacks, and one enemy fewer would fall short. In item_on_death the killer belongs to player
    // 2, hence aiEnabled and the swapped flow of 5 and 10.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "item_equip_basic",
            .name = "Item: Basic Equip",
            .description = "Equip items from your hand on Queen of Hearts. Verify each item takes a matching slot "
                           "and its stat bonus shows.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = {"item_sword_of_dawn", "item_shadow_blade", "item_health_potion"},
            .units = {p1("hero_queen_hearts", 12, 6)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "item_use_consumable",
            .name = "Item: Use Consumable",
            .description = "Queen of Hearts carries a Health Potion at 5 HP. Use the potion and verify she heals and "
                           "the potion is used up.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = {"item_health_potion"},
            .units = {p1("hero_queen_hearts", 12, 7, 5, {"item_health_potion"})},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "item_unequip",
            .name = "Item: Unequip/Drop",
            .description = "Equip Spirit Blade on a unit, then unequip or drop it. Verify the stat bonus goes with "
                           "the item.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = {"item_spirit_blade"},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "item_combat_bonus",
            .name = "Item: Combat Stat Bonus",
            .description = "Hero with Shadow Blade (+3 Slash ATK) attacks enemy. Verify the item stat bonus is "
                           "applied to damage calculation.",
            .category = kItemSystem,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_shadow_blade"}), p2("unit_white_001", 9, 7)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "item_slot_types",
            .name = "Item: Slot Type Matching",
            .description = "Four items of different slot types in hand. Summon or pick a unit and verify each item "
                           "only goes into a slot of its type.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"item_sword_of_dawn", "item_shadow_blade", "item_health_potion", "item_spirit_blade"},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "item_multiple_targets",
            .name = "Item: Multiple Equip Targets",
            .description = "Three units can take the items in hand. Verify every valid target is offered when "
                           "equipping.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"item_sword_of_dawn", "item_health_potion"},
            .units = {p1("hero_queen_hearts", 12, 6), p1("hero_jack_diamonds", 12, 8), p1("unit_white_001", 11, 7)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "item_on_death",
            .name = "Item: Items Lost on Death",
            .description = "Hero with equipped items is killed. Verify all items go to scrap and trigger appropriate "
                           "effects (on_item_destroyed, on_spirit_released).",
            .category = kItemSystem,
            .startingPhase = kBattle,
            .player1Flow = 5,
            .player2Flow = 10,
            .units = {p1("hero_jack_diamonds", 5, 7, 3, {"item_sword_of_dawn", "item_health_potion"}),
                      p2("hero_king_clubs", 4, 7)},
            .aiEnabled = true,
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
        {
            .id = "shadow_blade_stacking",
            .name = "Item: Shadow Blade Kill Stacking",
            .description = "King of Clubs with Shadow Blade (on-kill: +1 Slash ATK, +1 Stab ATK per kill, max 10 "
                           "stacks). Kill the 10 near-death enemies to max out stacks.",
            .category = kItemSystem,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .player1Hand = {"item_shadow_blade"},
            .units = {p1("hero_king_clubs", 7, 7, std::nullopt, {"item_shadow_blade"}), p2("unit_black_021", 6, 6, 1),
                      p2("unit_black_022", 6, 7, 1), p2("unit_black_023", 6, 8, 1), p2("unit_black_024", 5, 6, 1),
                      p2("unit_black_025", 5, 7, 1), p2("unit_black_026", 5, 8, 1), p2("unit_black_027", 4, 6, 1),
                      p2("unit_black_028", 4, 7, 1), p2("unit_black_029", 4, 8, 1), p2("unit_black_030", 3, 7, 1)},
            .player1ChampionPosition = kCornerP1Champion,
            .player1CastlePosition = kCornerP1Castle,
            .player2ChampionPosition = kCornerP2Champion,
            .player2CastlePosition = kCornerP2Castle,
            .aiSettings = std::nullopt,
        },
        {
            .id = "possessed_item_blocking",
            .name = "Item: Possessed Blocking",
            .description = "Test that possessed items can only be controlled once. Hero has Hungering Shadow Blade "
                           "equipped. Another one is in hand and should show EQUIPPED badge.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"item_shadow_blade", "item_sword_of_dawn", "item_health_potion"},
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_shadow_blade"}),
                      p1("hero_jack_diamonds", 10, 8)},
            .aiSettings = std::nullopt,
        },
        {
            .id = "health_potion_test",
            .name = "Item: Health Potion Healing",
            .description = "King of Hearts carries a Health Potion at 5 HP; Queen of Hearts stands beside him at 3 "
                           "HP. Use the potion and verify who is healed and by how much.",
            .category = kItemSystem,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = {"item_health_potion"},
            .units = {p1("hero_king_hearts", 10, 7, 5, {"item_health_potion"}), p1("hero_queen_hearts", 10, 8, 3)},
            .isSandbox = false,
            .aiSettings = std::nullopt,
        },
    };
    // The possessed row puts the same id, item_shadow_blade, on the hero and in the hand; with two
    // different ids there would be no second copy to block. health_potion_test gives its two
    // heroes different HP, 5 and 3, so it is easy to see which of them was healed. The const
    // reference avoids copying ten definitions per call and keeps one caller from changing the
    // list for the next.
    return list;
}

// Follows the blade from equipping through an attack to its phase condition. Only the first row
// has the blade in hand, so only there can the hero's stats be compared before and after
// equipping; the other three start with it on.
const std::vector<ScenarioDefinition>& sunBladeScenarios() {
    // The two phase rows put the same blade on the same hero at (10,7), so the turn is the
    // difference to watch. The Sun row names no turnNumber and relies on the default being turn 1;
    // were that default raised to 4, the row would silently test Moon. The Moon row sets 4, the
    // turn after the last Sun turn, 3. The first two rows clear aiSettings, while the phase rows
    // leave it to the struct's default, so a change of that default reaches only the latter.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "sunblade_equip_stats",
            .name = "Sun Knight's Blade: Equip Stats",
            .description = "Equip Sun Knight's Blade (item_sun_knights_blade) on Queen of Hearts. Verify its stat "
                           "bonus, including the Sun bonus, shows on the hero.",
            .category = kSunBlade,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = {"item_sun_knights_blade"},
            .units = {p1("hero_queen_hearts", 10, 7)},
            .aiSettings = std::nullopt,
        },
        {
            .id = "sunblade_attack_vfx",
            .name = "Sun Knight's Blade: Attack VFX",
            .description = "Queen of Hearts attacks with Sun Knight's Blade equipped. Verify the blade's attack "
                           "effect plays.",
            .category = kSunBlade,
            .startingPhase = kBattle,
            .player2Flow = 5,
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_sun_knights_blade"}),
                      p2("unit_black_021", 9, 7), p2("unit_black_022", 9, 6)},
            .aiSettings = std::nullopt,
        },
        {
            .id = "sunblade_sun_phase_test",
            .name = "Sun Knight's Blade: Sun Phase Bonus",
            .description = "Tests Sun Knight's Blade in SUN phase (turn 1). Sun-conditional bonuses should apply.",
            .category = kSunBlade,
            .startingPhase = kMain,
            .player2Flow = 5,
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_sun_knights_blade"})},
        },
        {
            .id = "sunblade_moon_phase_test",
            .name = "Sun Knight's Blade: Moon Phase (No Sun Bonus)",
            .description = "Tests Sun Knight's Blade in MOON phase (turn 4+). Sun-conditional bonuses should NOT "
                           "apply.",
            .category = kSunBlade,
            .startingPhase = kMain,
            .turnNumber = 4,
            .player2Flow = 5,
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_sun_knights_blade"}),
                      p2("unit_black_021", 9, 7, 20)},
        },
    };
    return list;
}

// Checks the plate around the change from Sun to Moon. Two rows begin before the change and need
// the turn to pass during play; the middle row begins after it, in the battle phase, for a direct
// look at the full bonus.
const std::vector<ScenarioDefinition>& moonPlateScenarios() {
    // Turn 3 is the last Sun turn, so one step, 3 + 1 = 4, brings Moon. A start at 4 would lose
    // the Sun half of the transition and comparison rows. The comparison gives each hero an enemy
    // in its own column, (10,6) against (9,6) and (10,8) against (9,8), one row apart, so moving a
    // hero means moving its opponent too. The enemies have 20 or 30 HP instead of the 1 HP used in
    // kill tests, so they can take several smaller hits while the bonuses are compared.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "moonplate_phase_transition",
            .name = "Moonlit Ward Plate: Phase Transition",
            .description = "Tests Moonlit Ward Plate phase-conditional effects. Starts at TURN 3 (last Sun turn).",
            .category = kMoonPlate,
            .startingPhase = kMain,
            .turnNumber = 3,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"spell_black_046", "spell_black_047"},
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_moonlit_ward_plate"}),
                      p2("unit_black_022", 9, 7, 30), p2("unit_black_030", 9, 6, 30)},
        },
        {
            .id = "moonplate_moon_phase",
            .name = "Moonlit Ward Plate: Moon Phase (Full Bonus)",
            .description = "Tests Moonlit Ward Plate (item_moonlit_ward_plate) in MOON phase (turn 4). Its Moon "
                           "bonus should apply in full during the battle phase.",
            .category = kMoonPlate,
            .startingPhase = kBattle,
            .turnNumber = 4,
            .player1Flow = 15,
            .player2Flow = 10,
            .player1Hand = {"spell_black_046", "item_moonlit_ward_plate"},
            .units = {p1("hero_queen_hearts", 10, 7, std::nullopt, {"item_moonlit_ward_plate"}),
                      p2("unit_black_030", 8, 7, 20), p2("unit_black_022", 9, 7, 20)},
        },
        {
            .id = "sunblade_vs_moonplate",
            .name = "Sun vs Moon: Blade vs Plate",
            .description = "Sun Knight's Blade and Moonlit Ward Plate side by side on turn 3, the last Sun turn. "
                           "Watch the bonuses of both items change when Moon begins.",
            .category = kMoonPlate,
            .startingPhase = kMain,
            .turnNumber = 3,
            .player2Flow = 5,
            .units = {p1("hero_queen_hearts", 10, 6, std::nullopt, {"item_sun_knights_blade"}),
                      p1("hero_king_clubs", 10, 8, std::nullopt, {"item_moonlit_ward_plate"}),
                      p2("unit_black_021", 9, 6, 20), p2("unit_black_022", 9, 8, 20)},
            .player1ChampionPosition = kCornerP1Champion,
            .player1CastlePosition = kCornerP1Castle,
            .player2ChampionPosition = kCornerP2Champion,
            .player2CastlePosition = kCornerP2Castle,
        },
    };
    // Only the comparison row overrides the places of both champions and both castles, with the
    // corner constants; the other two rows keep the defaults.
    return list;
}

}  // namespace quorvane

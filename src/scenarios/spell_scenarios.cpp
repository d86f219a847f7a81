/*
 * Builds playable test boards for spells and shields as four read-only lists, split into white,
 * black, neutral and shield scenarios. Each function fills its function-local static list on the
 * first call and returns a reference to it after that. An entry puts the spell in player 1's hand,
 * or a token on the board, and chooses Flow, unit HP, sockets and scrap piles so that the expected
 * result can be worked out in advance. The figures in a description depend on the setup fields
 * beside it and on the card's rules, so the three have to be changed together.
 */
#include "scenarios/scenario_builders.h"
#include "scenarios/scenario_groups.h"

namespace quorvane {

using namespace scenario_builders;

namespace {

// Each list uses one of these labels for all its entries, so a scenario's category follows from
// the function that holds it.
constexpr const char* kSpellsWhite = "Spells - White";
constexpr const char* kSpellsBlack = "Spells - Black";
constexpr const char* kSpellsNeutral = "Spells - Neutral";
// Shield scenarios have their own label although they cast a white spell, spell_white_043, so they
// are grouped by the mechanic under test and not by the colour of the card.
constexpr const char* kShieldSystem = "Shield System";

}  // namespace

// The optional fourth argument of p1 and p2 is the unit's starting HP; without it the unit starts
// at full HP. The healing cases rest on this. Mass Heal should take the four damaged allies from
// 8, 5, 10 and 4 HP to 11, 8, 13 and 7, or to their maximum if that is lower. The enemies start at
// 3 and 5 HP, so a heal that wrongly reached them would show as 6 and 8. Holy Light should take
// the queen from 8 to 12 under the same cap.
const std::vector<ScenarioDefinition>& whiteSpellScenarios() {
    // The two Divine Intervention entries differ in what they can show. The basic one sets two
    // enemies beside the queen and deals two copies, so one cast leaves 2 - 1 + 2 = 3 cards in
    // hand. The duration one deals a single copy: a second cast from the starting hand would renew
    // the immunity and hide the moment at which it ends.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "spell_mass_heal_test",
            .name = "Mass Heal: AOE Healing",
            .description = "Tests Mass Heal spell (spell_white_044).\nEffect: Heal every allied unit for 3 HP.\n"
                           "• Four of your five units start damaged\n• Enemy units must not be healed\n"
                           "• Verify each ally gains up to 3 HP, never above its maximum",
            .category = kSpellsWhite,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_white_044", 2),
            .units = {p1("hero_queen_hearts", 10, 6, 8), p1("hero_jack_diamonds", 10, 8, 5),
                      p1("hero_king_clubs", 11, 7, 10), p1("unit_white_001", 12, 6, 4), p1("unit_white_002", 12, 8),
                      p2("unit_black_021", 8, 7, 3), p2("unit_black_022", 8, 6, 5)},
        },
        {
            .id = "spell_holy_light_test",
            .name = "Holy Light: Basic Healing",
            .description = "Tests Holy Light spell (spell_white_041).\nEffect: Heal one allied unit for 4 HP.\n"
                           "• Queen of Hearts starts damaged, Jack of Diamonds at full HP\n"
                           "• Heal the damaged hero and verify the new HP",
            .category = kSpellsWhite,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = copies("spell_white_041", 2),
            .units = {p1("hero_queen_hearts", 10, 7, 8), p1("hero_jack_diamonds", 10, 6), p2("unit_black_021", 8, 7)},
        },
        {
            .id = "divine_intervention_basic",
            .name = "Divine Intervention: Basic Immunity",
            .description = "Tests Divine Intervention spell (spell_white_045).\nEffect: One allied unit is immune "
                           "to all damage until the end of the cycle; draw 2 cards.\n"
                           "• Cast it on Queen of Hearts next to the enemy hero and unit\n"
                           "• Attacks on her should deal no damage",
            .category = kSpellsWhite,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 10,
            .player1Hand = copies("spell_white_045", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p2("hero_king_clubs", 9, 7), p2("unit_black_021", 9, 6)},
        },
        {
            .id = "divine_intervention_expiration",
            .name = "Divine Intervention: Duration Test",
            .description = "Tests how long Divine Intervention (spell_white_045) lasts.\n"
                           "• Cast it on Queen of Hearts, then play on\n"
                           "• The immunity should end with the cycle",
            .category = kSpellsWhite,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 10,
            .player1Hand = {"spell_white_045"},
            .units = {p1("hero_queen_hearts", 10, 7), p2("hero_king_clubs", 9, 7)},
        },
    };
    // Later calls skip the initialiser and return the same list, so a scenario keeps its address
    // for the whole run.
    return list;
}

// Starting HP is chosen around each spell's damage to test the edge of a kill. Dark Bolt deals 4:
// in the kill entry the target at 4 HP falls to exactly 0 and dies, the one at 3 dies with damage
// to spare, and the one at 5 survives with 1. Three copies allow one cast at each target. Plague
// Storm deals 2, so the enemies at 2 and 1 HP die in one cast, while the two at full HP lose 2
// each. If a spell's damage changes, these HP values have to move with it.
const std::vector<ScenarioDefinition>& blackSpellScenarios() {
    // Soul Bargain gains one Flow per cast after its cost. The first cast goes from 3 Flow to 3 -
    // 1 + 2 = 4 and from six cards to four, as the spell and one discard leave the hand. The
    // second goes from 4 to 5 Flow and from four cards to two. That second cast works only if the
    // first discard was one of the four unit cards; discarding the other copy of the spell leaves
    // nothing to cast.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "spell_dark_bolt_test",
            .name = "Dark Bolt: Basic Damage",
            .description = "Tests Dark Bolt spell (spell_black_046).\nEffect: Deal 4 damage to one enemy unit.\n"
                           "• Targets at full HP, 4 HP and 2 HP\n• Verify the damage and that the weak targets die",
            .category = kSpellsBlack,
            .startingPhase = kMain,
            .player2Flow = 5,
            .player1Hand = copies("spell_black_046", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_white_001", 8, 7), p2("unit_white_002", 8, 6, 4),
                      p2("unit_white_003", 8, 8, 2)},
        },
        {
            .id = "spell_dark_bolt_kill",
            .name = "Dark Bolt: Kill Test",
            .description = "Tests Dark Bolt (spell_black_046) kills.\n• Targets at 4, 3 and 5 HP\n"
                           "• Exactly the targets at 4 HP or less should die",
            .category = kSpellsBlack,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_black_046", 3),
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_white_001", 7, 7, 4), p2("unit_white_002", 7, 6, 3),
                      p2("unit_white_003", 7, 8, 5)},
        },
        {
            .id = "spell_plague_storm_test",
            .name = "Plague Storm: AOE Damage",
            .description = "Tests Plague Storm spell (spell_black_048).\nEffect: Deal 2 damage to every visible "
                           "enemy unit.\n• Two enemies at full HP, two at 2 and 1 HP\n"
                           "• Your own unit at (11,7) must not be hit",
            .category = kSpellsBlack,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_black_048", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_white_001", 8, 7), p2("unit_white_002", 8, 6),
                      p2("unit_white_003", 8, 8, 2), p2("unit_white_005", 7, 7, 1), p1("unit_white_001", 11, 7)},
        },
        {
            .id = "spell_soul_bargain_test",
            .name = "Soul Bargain: Flow Gain",
            .description = "Tests Soul Bargain spell (spell_black_050). Cost: 1 Flow + discard 1 card.\nEffect: "
                           "Gain 2 Flow.\n• Player starts with 3 Flow and 6 cards in hand.\n• After casting: should "
                           "spend 1 Flow (cost), discard 1 card, gain 2 Flow.\n• Expected result: 3 - 1 + 2 = 4 Flow, "
                           "hand size 4 (lost Soul Bargain + 1 discard).\n• Cast multiple times to verify consistent "
                           "behavior.",
            .category = kSpellsBlack,
            .startingPhase = kMain,
            .player1Flow = 3,
            .player2Flow = 5,
            .player1Hand = {"spell_black_050", "spell_black_050", "unit_black_021", "unit_black_022", "unit_black_023",
                            "unit_black_024"},
        },
    };
    // Entries without a player 1 Flow value, such as the first Dark Bolt case, use the struct's
    // default, so a change to that default reaches them too.
    return list;
}

// Several entries come in pairs, one with legal targets and one without. The empty Lumenar
// Severance case sets no socket cards, and its 15 Flow is well above the cost of 3, so a refusal
// to cast can't be put down to Flow. The empty Planar Swap case sets no units at all, because any
// ordinary unit added to it would bring the board closer to a legal swap. In the first Severance
// case both players use slot 0, as slots are numbered separately for each player.
const std::vector<ScenarioDefinition>& neutralSpellScenarios() {
    // Karmic Balance depends on the seeded scrap piles. The two white spells cost 2 and 3 and
    // score +5, the black one costs 4 and scores -4, so the difference is 5 - (-4) = 9 and the
    // spell heals. Swapping a seeded card for one of another cost or colour changes that figure
    // and may turn the heal into damage. Jack of Diamonds starts at 3 HP to have room for the
    // heal.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "spell_lumenar_severance_test",
            .name = "Lumenar Severance: Destroy Socket",
            .description = "Tests Lumenar Severance spell (spell_neutral_lumenar_severance). Cost: 3 Flow.\nEffect: "
                           "Target 1 card in either player's Lumenar Socket zone; destroy it.\n• P2 has 3 sockets: "
                           "Battle Banner (continuous), Soul Shield (trigger), Holy Barrier (trigger)\n• P1 has 1 "
                           "socket: Soul Shield (to test self-targeting)\n• Cast Lumenar Severance and select an "
                           "opponent socket to destroy\n• Destroyed card should go to scrap pile\n• Socket slot should "
                           "become empty after destruction",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_neutral_lumenar_severance", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_black_021", 8, 7)},
            .socketCards = {p2Socket(0, "socket_white_067", true), p2Socket(1, "socket_white_063", false),
                            p2Socket(2, "socket_white_051", false), p1Socket(0, "socket_white_063", false)},
        },
        {
            .id = "spell_lumenar_severance_empty",
            .name = "Lumenar Severance: No Targets",
            .description = "Tests Lumenar Severance (spell_neutral_lumenar_severance) with no socketed card "
                           "anywhere.\n• The spell must not be castable",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"spell_neutral_lumenar_severance"},
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_black_021", 8, 7)},
        },
        {
            .id = "spell_planar_swap_test",
            .name = "Planar Swap: Position Swap",
            .description = "Tests Planar Swap spell (spell_neutral_planar_swap).\nEffect: Two units that are "
                           "neither champions, buildings nor structures change places.\n"
                           "• Three of your units and two enemies to choose from\n"
                           "• Select two units and verify they swap tiles",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_neutral_planar_swap", 2),
            .units = {p1("hero_queen_hearts", 10, 6), p1("hero_jack_diamonds", 11, 8), p2("unit_black_021", 4, 6),
                      p2("unit_black_022", 5, 8), p1("unit_white_001", 7, 7)},
        },
        {
            .id = "spell_planar_swap_no_targets",
            .name = "Planar Swap: Not Enough Targets",
            .description = "Tests Planar Swap (spell_neutral_planar_swap) on a board of champions and castles only.\n"
                           "• The spell must not be castable",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"spell_neutral_planar_swap"},
        },
        {
            .id = "spell_karmic_balance_test",
            .name = "Karmic Balance: Heal & Damage",
            .description = "Tests Karmic Balance spell (spell_neutral_karmic_balance). Cost: 4 Flow.\nEffect: Compare "
                           "scrap pile karma scores (white=+cost, black=-cost, neutral=ignored).\nDifference = caster "
                           "- opponent. Positive heals, negative deals psychic damage, zero fizzles.\n\nScrap piles "
                           "pre-seeded:\n• Player scrap: 2 white spells (cost 2 + cost 3 = +5 karma score)\n• AI "
                           "scrap: 1 black spell (cost 4 = -4 karma score)\n• Expected difference: 5 - (-4) = +9 → "
                           "HEAL mode\n\nTest steps:\n• Cast Karmic Balance on injured ally → should heal for 9\n• "
                           "Cast second Karmic Balance on enemy → still heals (positive diff)\n• Champions should NOT "
                           "appear as targets\n• Enemy targets must be visible (fog of war)",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .player1Flow = 20,
            .player2Flow = 5,
            .player1Hand = copies("spell_neutral_karmic_balance", 2),
            .player1ScrapPile = {"spell_white_041", "spell_white_043"},
            .player2ScrapPile = {"spell_black_048"},
            .units = {p1("hero_queen_hearts", 10, 6), p1("hero_jack_diamonds", 11, 8, 3), p2("unit_black_021", 5, 6),
                      p2("unit_black_022", 6, 8)},
        },
        {
            .id = "spell_jokers_gambit_test",
            .name = "Joker's Gambit: Poker Minigame",
            .description = "Tests Joker's Gambit spell (spell_neutral_jokers_gambit). Cost: 5 Flow.\nEffect: Both "
                           "players reveal top 5 cards from their deck as poker hands.\nWinner picks 3 of their "
                           "revealed cards to add to hand; rest shuffle back.\nOn tie, both players draw 1 card "
                           "instead.\nRequires both players to have 5+ cards in deck.\n\nTest steps:\n• Cast Joker's "
                           "Gambit → dialog shows with staggered card reveal\n• Cards appear 1-by-1 simultaneously "
                           "for both players\n• After reveal: poker hand names shown, then winner declared\n• If you "
                           "win: select 3 cards to keep, confirm with button\n• If enemy wins: dialog auto-dismisses "
                           "after ~2.5s\n• If tie: dialog auto-dismisses, both draw 1\n• Verify hand size changes and "
                           "deck shuffled after resolution\n• Cast again to test multiple activations",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .player1Flow = 20,
            .player2Flow = 5,
            .player1Hand = copies("spell_neutral_jokers_gambit", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_black_021", 5, 7)},
        },
        {
            .id = "spell_stone_barricade_test",
            .name = "Stone Barricade: Structure Placement",
            .description = "Tests Stone Barricade spell (spell_neutral_stone_barricade).\nEffect: Place a stone "
                           "barricade structure on a tile.\n• Place it between the two sides\n"
                           "• Verify it blocks movement and vision",
            .category = kSpellsNeutral,
            .startingPhase = kMain,
            .turnNumber = 3,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_neutral_stone_barricade", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p1("hero_jack_diamonds", 11, 6), p2("unit_black_021", 6, 7),
                      p2("unit_black_022", 7, 6)},
        },
        {
            .id = "spell_fire_totem_full_nova",
            .name = "Fire Totem: Full 8-Target Nova",
            .description = "Tests Fire Totem auto-nova hitting all 8 surrounding tiles.\n• Fire Totem "
                           "(token_fire_totem) pre-placed at center (7,7)\n• 8 enemy units surround it on ALL "
                           "adjacent tiles\n• Starts in battle phase — totem should immediately nova\n• All 8 enemies "
                           "should take 1 fire damage\n• VFX should play on all 8 tiles even if some units die\n• "
                           "Verify damage log shows 8 separate fire damage instances",
            .category = kSpellsNeutral,
            .startingPhase = kBattle,
            .turnNumber = 2,
            .units = {p1("token_fire_totem", 7, 7), p2("unit_black_021", 6, 6), p2("unit_black_022", 7, 6),
                      p2("unit_black_023", 8, 6), p2("unit_black_024", 6, 7), p2("unit_black_025", 8, 7),
                      p2("unit_black_027", 6, 8), p2("unit_black_028", 7, 8), p2("unit_black_033", 8, 8)},
        },
    };
    // The Fire Totem entry needs every tile around (7,7) filled: columns 6 to 8 and rows 6 to 8
    // make nine tiles, less the totem's own, which leaves eight. Each enemy has a different tile,
    // so moving one drops the expected count of damage instances to seven. The entry has no hand
    // and starts in the battle phase, because the totem acts without a spell being cast.
    return list;
}

// All three entries rest on one rule: the +1 ATK and +1 DEF last just as long as the shield does.
// With a shield of 4, three points of damage that reach it leave 1 and the bonuses stay; a fourth
// point uses it up and both bonuses should go. Queen of Hearts at (10,7) has an enemy beside her
// at (9,7) in each case, so the shield can be put under attack without moving anyone first.
const std::vector<ScenarioDefinition>& shieldScenarios() {
    // The stacking entry gives no expected figure, because its description leaves open how several
    // shields combine. Its 20 Flow is there for three casts on the same hero; at the cost of 3
    // that the Karmic Balance scenario gives for this card, they take 9.
    static const std::vector<ScenarioDefinition> list = {
        {
            .id = "shield_protection_blessing",
            .name = "Shield: Protection Blessing",
            .description = "Tests Protection Blessing (spell_white_043).\nEffect: A permanent shield of 4 with +1 ATK "
                           "and +1 DEF while the shield lasts.\n• Cast it on Queen of Hearts facing the enemy hero\n"
                           "• Verify the shield absorbs damage first",
            .category = kShieldSystem,
            .startingPhase = kMain,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = copies("spell_white_043", 2),
            .units = {p1("hero_queen_hearts", 10, 7), p2("hero_king_clubs", 9, 7)},
        },
        {
            .id = "shield_bonus_removal",
            .name = "Shield: Bonus Removal on Depletion",
            .description = "Tests that the shield bonuses of Protection Blessing (spell_white_043) go when the "
                           "shield is used up.\n• Starts in the battle phase\n"
                           "• Verify +1 ATK and +1 DEF are removed once the shield breaks",
            .category = kShieldSystem,
            .startingPhase = kBattle,
            .player1Hand = {"spell_white_043"},
            .units = {p1("hero_queen_hearts", 10, 7), p2("hero_king_clubs", 9, 7)},
        },
        {
            .id = "shield_stacking_bonuses",
            .name = "Shield: Stacking Multiple Shields",
            .description = "Tests stacking Protection Blessing (spell_white_043) on one hero.\n"
                           "• Three copies and 20 Flow\n• Verify how the shields and their bonuses stack",
            .category = kShieldSystem,
            .startingPhase = kMain,
            .player1Flow = 20,
            .player2Flow = 5,
            .player1Hand = copies("spell_white_043", 3),
            .units = {p1("hero_queen_hearts", 10, 7), p2("unit_black_021", 9, 7)},
        },
    };
    return list;
}

}  // namespace quorvane

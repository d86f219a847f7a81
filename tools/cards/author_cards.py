#!/usr/bin/env python3
"""Writes the packaged card pool: one JSON file per card under assets/cards/<folder>/<id>.json.

The definitions below are the source of the pool. Edit them here, run the script, and commit the
written files together with this script. Bump CARD_VERSION with every content release: stores that
already hold cards only reload them when assets/cards/.card_version changes.

    python3 tools/cards/author_cards.py

Conventions kept by the definitions:
- one card object per file, named after the card's id; folders major_arcana, minor_arcana, tokens;
- unit_white_/spell_white_/socket_white_ cards are white, unit_black_/spell_black_/socket_black_
  black, spell_neutral_/socket_neutral_ neutral;
- every card has at least one effect and costs 0 to 5, except the two stock castles (cost 10) and the
  wall token (no effects), which must match the cards the program builds in;
- a spell's first effect carries its target;
- attack visuals only use the stock attack types (slash, stab, crush, fire, arrow, magic_bolt,
  melee_strike).
"""

import json
import pathlib
import shutil

CARD_VERSION = "2025.1-pool-2"

ROOT = pathlib.Path(__file__).resolve().parents[2]
CARDS_DIR = ROOT / "assets" / "cards"
FOLDERS = ("major_arcana", "minor_arcana", "tokens")

KEY_ORDER = [
    "id", "name", "type", "subtype", "unit_subtypes", "karma", "cost", "rarity", "suit", "stats", "effects",
    "description", "flavor_text", "artist", "card_number", "is_major_arcana", "special_condition", "lore",
    "strategy_notes", "deck_limit", "is_starting_unit", "ai_tags", "vfx_config", "art", "socket_config",
    "item_config", "cast_cost", "material", "basicAttackManifests", "trap_config",
]

MELEE_LOOK = {"slash": "slash", "stab": "stab", "crush": "crush", "fire": "fire"}
RANGED_LOOK = {"stab": "arrow", "fire": "fire", "magic": "magic_bolt"}

pool = []  # (folder, card)


def fx(trigger, effect, description, **keys):
    """One effect; extra keys are written as given."""
    entry = {"trigger": trigger, "effect": effect, "description": description}
    entry.update(keys)
    return entry


def stats(hp, attacks=None, defs=None, speed=3, move=2, vision=3, reach=1, **extra):
    """Unit stats: `attacks` maps damage kinds to ATK and lists them as the basic attack."""
    result = {}
    for kind, value in (attacks or {}).items():
        result[kind + "Atk"] = value
    for kind, value in (defs or {}).items():
        result[kind + "Def"] = value
    result.update({"hp": hp, "speed": speed, "move": move, "visionRange": vision, "attackRange": reach})
    if attacks:
        result["basicAttackManifests"] = list(attacks)
        first = next(iter(attacks))
        if reach > 1:
            result["uses_projectile"] = True
            result["projectile_attack_type"] = RANGED_LOOK.get(first, "magic_bolt")
        else:
            result["melee_attack_type"] = MELEE_LOOK.get(first, "melee_strike")
    result.update(extra)
    return result


def add(folder, card):
    # The face shows the card's suit; its stats carry the same suit, which the deck builder's suit filter
    # and suit statistics read.
    if card.get("suit") and isinstance(card.get("stats"), dict):
        card["stats"].setdefault("suit", card["suit"])
        assert card["stats"]["suit"] == card["suit"], f"{card['id']}: stats suit differs from the face"
    ordered = {key: card[key] for key in KEY_ORDER if key in card}
    unknown = set(card) - set(KEY_ORDER)
    assert not unknown, f"{card['id']}: unknown keys {unknown}"
    pool.append((folder, ordered))
    return ordered


def card(folder, id, name, type, karma, cost, rarity, effects, *, description=None, suit=None, art=True, **extra):
    entry = {"id": id, "name": name, "type": type, "karma": karma, "cost": cost, "rarity": rarity}
    if suit:
        entry["suit"] = suit
    entry["effects"] = effects
    entry["description"] = description or " ".join(e["description"] for e in effects)
    if art:
        entry["art"] = {"imagePath": f"assets/card_art/{folder}/{id}.png"}
    entry.update(extra)
    return add(folder, entry)


def unit(id, name, karma, cost, rarity, suit, unit_stats, effects, **extra):
    extra.setdefault("deck_limit", 3)
    return card("minor_arcana", id, name, "unit", karma, cost, rarity, effects, suit=suit, stats=unit_stats, **extra)


def spell(id, name, karma, cost, rarity, suit, effects, **extra):
    extra.setdefault("deck_limit", 2)
    return card("minor_arcana", id, name, "spell", karma, cost, rarity, effects, suit=suit, **extra)


# ---------------------------------------------------------------------------------------------------
# Cards the program also builds in: the wall and the two stock castles. Keep these exactly in step
# with src/model/builtin_cards.cpp.

STRUCTURE_DEFAULTS = {
    "isHeroUnit": False, "skipBattlePhaseTurn": False, "autoNova": False, "uses_projectile": False,
    "stealth": False, "nightVision": False, "canRotate": False, "highVision": 0, "stealthVisionRange": 0,
    "invisibilityVisionRange": 0, "gold_on_kill": 0, "item_slots": 0, "width": 1, "height": 1,
    "basicAttackManifests": [], "item_slot_types": [],
}

add("tokens", {
    "id": "token_wall", "name": "Wall", "type": "unit", "karma": "neutral", "cost": 0, "rarity": "token",
    "stats": {"atk": 0, "def": 3, "hp": 10, "speed": 0, "move": 0, "is_structure": True, "canMove": False,
              "is_castle": False, **STRUCTURE_DEFAULTS},
    "effects": [],
    "description": "A defensive wall that blocks movement and vision.",
    "card_number": "T005/---",
})

add("minor_arcana", {
    "id": "castle_jack_diamonds", "name": "Merchant's Stronghold", "type": "unit", "subtype": "castle",
    "karma": "neutral", "cost": 10, "rarity": "legendary",
    "stats": {"slashDef": 3, "stabDef": 3, "fireDef": 4, "shockDef": 4, "magicDef": 5, "hp": 25, "speed": 0,
              "move": 0, "visionRange": 5, "is_structure": True, "canMove": False, "is_castle": True,
              "heroRank": "jack", "suit": "diamonds", **STRUCTURE_DEFAULTS},
    "effects": [
        {"trigger": "on_game_start", "effect": "draw_cards", "value": 1,
         "description": "Trade Routes: Draw 1 extra card at the start of the game."},
        {"trigger": "activated_ability", "effect": "draw_cards", "int_value": 1,
         "cost_config": {"type": "pay_gold", "amount": 5}, "frequency": "once_per_main_phase",
         "description": "Black Market: Pay 5 Gold to draw 1 card"},
    ],
    "description": "A fortified trading post where information flows like gold. The merchants within ensure "
                   "you start each battle well-prepared.",
    "card_number": "C06/006",
    "art": {"imagePath": "assets/card_art/minor_arcana/image(13).jpg"},
})

add("minor_arcana", {
    "id": "castle_queen_clubs", "name": "War Bastion", "type": "unit", "subtype": "castle",
    "karma": "black", "cost": 10, "rarity": "legendary",
    "stats": {"slashDef": 5, "stabDef": 4, "crushDef": 6, "fireDef": 4, "poisonDef": 4, "hp": 25, "speed": 0,
              "move": 0, "visionRange": 3, "is_structure": True, "canMove": False, "is_castle": True,
              "heroRank": "queen", "suit": "clubs", **STRUCTURE_DEFAULTS},
    "effects": [
        {"trigger": "passive", "effect": "aura_manifest_atk", "target": "nearby_allies_range_2", "radius": 2,
         "value": {"slashAtk": 1, "stabAtk": 1, "crushAtk": 1},
         "description": "War Banner: Allies within 2 tiles gain +1 Slash/Stab/Crush ATK."},
    ],
    "description": "A fortress built for conquest, not defense. Warriors who fight near its walls strike with "
                   "enhanced fury.",
    "card_number": "C03/006",
    "art": {"imagePath": "assets/card_art/minor_arcana/image(17).jpg"},
})

card("minor_arcana", "castle_king_spades", "Sanctum of Renewal", "unit", "white", 5, "legendary", [
    fx("passive", "summon_bonus_hp", "Wellspring: units you summon enter with +2 HP.", value=2),
    fx("on_turn_start", "draw_cards", "Archive: from turn 3, draw 1 card every third turn.", value=1,
       effect_condition={"type": "turn_interval", "params": {"interval": 3, "min_turn": 3}}),
], subtype="castle", suit="spades", card_number="C02/006",
    stats={"slashDef": 4, "stabDef": 4, "crushDef": 4, "magicDef": 4, "voidDef": 3, "hp": 24, "speed": 0, "move": 0,
           "visionRange": 4, "is_structure": True, "is_castle": True, "heroRank": "king", "suit": "spades"})

# ---------------------------------------------------------------------------------------------------
# Champions. Every champion is 1x1, starts at level 1, pays a 10 gold bounty, has two attack kinds and
# carries a weapon, an armour and one free slot, so that any of them can lead any battle.


def hero(id, name, karma, rank, suit, zodiac, hp, attacks, effects, defs=None, reach=1, speed=4, **extra):
    hero_stats = stats(hp, attacks, defs, speed=speed, move=2, vision=4, reach=reach, level=1, isHeroUnit=True,
                       heroRank=rank, zodiacSign=zodiac, suit=suit, item_slots=3,
                       item_slot_types=["weapon", "armor", "any"], width=1, height=1, gold_on_kill=10, **extra)
    return card("minor_arcana", id, name, "unit", karma, 5, "legendary", effects, suit=suit, stats=hero_stats)


hero("hero_king_clubs", "King of Clubs", "black", "king", "clubs", "taurus", 20, {"crush": 4, "slash": 3}, [
    fx("passive", "trap_detection", "Old Campaigner: spots hidden traps within his sight."),
], defs={"slash": 1, "stab": 1, "crush": 1}, speed=3, retaliateManifest="crush")

hero("hero_queen_hearts", "Queen of Hearts", "white", "queen", "hearts", "leo", 18, {"slash": 3, "stab": 2}, [
    fx("passive", "trap_immunity", "Heart's Grace: hidden traps never spring on her."),
], defs={"slash": 1, "stab": 1})

hero("hero_jack_diamonds", "Jack of Diamonds", "neutral", "jack", "diamonds", "gemini", 16,
     {"stab": 3, "slash": 2}, [
         fx("passive", "trap_detection", "Keen Appraiser: spots hidden traps within his sight."),
     ], defs={"stab": 1}, speed=5)

hero("hero_king_hearts", "Irinya", "white", "king", "hearts", "pisces", 16, {"magic": 2, "crush": 2}, [
    fx("battle_ability", "heal_target",
       "Lumenar Mend: pay 1 to 3 Flow to heal an ally within 3 cells by twice the Flow paid.",
       target="target_ally", value_map={"range": 3},
       cost_config={"type": "pay_flow_variable", "amount": 1, "params": {"min": 1, "max": 3, "scale_effect": 2}}),
    fx("on_cast", "heal_self_and_adjacent",
       "Flow Resonance: whenever you cast a spell, Irinya and her adjacent allies heal 1 HP.", value=1),
], speed=3)

hero("hero_jack_spades_akazuken", "Akazuken", "black", "jack", "spades", "aries", 16, {"stab": 3, "fire": 2}, [
    fx("on_kill", "apply_buff",
       "Flame Ignition: a kill sets her ablaze with +2 ATK for 4 turns; further kills refresh the flame.",
       value={"name": "Flame Ignition", "stacking": "refresh_duration", "duration": 4,
              "duration_mode": "turn_based", "stats": {"atk": 2}, "icon_id": "buff_flame_ignition"}),
], reach=2, speed=5)

# ---------------------------------------------------------------------------------------------------
# White units. Most scenario units carry a situational trait (traps, void or psychic wards) so that
# the basic battles they stand in stay plain.


def ward(kind, amount=1):
    return fx("on_damaged", "rune_absorption",
              f"{kind.capitalize()} Ward: {kind} damage it takes heals it for {amount} instead.",
              value_map={"absorb_types": [kind], "heal_amount": amount})


unit("unit_white_001", "Squire", "white", 1, "common", "hearts",
     stats(8, {"slash": 2}, {"slash": 1, "crush": 0, "fire": 0}),
     [fx("passive", "trap_detection", "Watchful: spots hidden traps within its sight.")])
unit("unit_white_002", "Acolyte", "white", 2, "common", "hearts",
     stats(9, {"magic": 2}, reach=2), [ward("void")])
unit("unit_white_003", "Shieldbearer", "white", 2, "common", "clubs",
     stats(10, {"crush": 2}, {"slash": 2, "stab": 2}),
     [fx("passive", "trap_immunity", "Steady Footing: hidden traps never spring on it.")])
unit("unit_white_004", "Lancer", "white", 2, "common", "diamonds",
     stats(9, {"stab": 3}, {"slash": 1}, speed=4),
     [fx("passive", "trap_detection", "Outrider: spots hidden traps within its sight.")])
unit("unit_white_005", "Duelist", "white", 2, "uncommon", "spades",
     stats(8, {"slash": 3}, {"slash": 3, "crush": 0}, speed=4), [ward("psychic")])
unit("unit_white_007", "Pilgrim", "white", 1, "common", "hearts",
     stats(6, {"crush": 1}, gold_on_kill=1),
     [fx("passive", "trap_immunity", "Faithful Path: hidden traps never spring on it.")])
unit("unit_white_008", "Paladin", "white", 3, "uncommon", "hearts",
     stats(10, {"slash": 3}, {"slash": 1, "stab": 1}, gold_on_kill=1), [ward("void")])
unit("unit_white_010", "Celestial Mage", "white", 3, "rare", "diamonds",
     stats(7, {"magic": 3}, reach=2, uses_projectile=True, projectile_attack_type="magic_bolt"),
     [fx("passive", "trap_detection", "Starsight: spots hidden traps within its sight.")],
     description="Hurls magic bolts up to 2 cells away; a diagonal step counts as 2. Starsight: spots hidden "
                 "traps within its sight.")
unit("unit_white_011", "River Scout", "white", 2, "common", "clubs",
     stats(7, {"stab": 2}, speed=4, move=3, vision=4, stealthVisionRange=2),
     [fx("passive", "trap_detection", "Pathfinder: spots hidden traps within its sight.")])
unit("unit_white_014", "Sanctified Healer", "white", 3, "uncommon", "hearts",
     stats(8, {"magic": 1}),
     [fx("battle_ability", "heal_target", "Sanctify: pay 1 Flow to heal an ally within 2 cells by 4.",
         int_value=4, target="target_ally", cost_config={"type": "pay_flow", "amount": 1}, value_map={"range": 2})])

unit("unit_white_006", "Herald of Dawn", "white", 2, "uncommon", "hearts", stats(7, {"slash": 2}), [
    fx("on_summon", "rally", "Rally: when summoned, your units gain 2 ATK this turn.", int_value=2),
    fx("passive", "aura_atk", "Standard: adjacent allies have +1 ATK.", target="adjacent_allies", value=1),
])
unit("unit_white_009", "Temple Guardian", "white", 3, "rare", "diamonds",
     stats(12, {"crush": 2}, {"slash": 2, "stab": 2, "crush": 1}), [
         fx("passive", "first_strike", "First Strike: hits before its target can strike back."),
         fx("when_attacked", "apply_shield", "Sanctuary: when attacked, gains a 2-point shield.",
            target="self", value=2),
         fx("passive", "aura_def_boost", "Bulwark: adjacent allies have +1 DEF.", target="adjacent_allies", value=1),
     ])
unit("unit_white_012", "Dawn Griffin", "white", 4, "rare", "hearts",
     stats(10, {"slash": 3}, speed=5, move=3, vision=4, highVision=1), [
         fx("passive", "flying", "Flying: crosses water and walls."),
         fx("on_attack", "push_back", "Wing Buffet: pushes its target back 1 cell.", value=1),
         fx("passive", "aura_speed_boost", "Tailwind: adjacent allies have +1 speed.", target="adjacent_allies",
            value=1),
     ])
unit("unit_white_013", "Sister of Mercy", "white", 2, "uncommon", "hearts", stats(7, {"magic": 1}), [
    fx("end_of_turn", "heal_lowest_ally", "Vigil: at the end of your turn, your most wounded unit heals 1.", value=1),
    fx("passive", "aura_heal", "Soothing Presence: adjacent allies heal 1 each turn.", target="adjacent_allies",
       value=1),
])
unit("unit_white_015", "Lightwarden", "white", 3, "rare", "diamonds", stats(10, {"slash": 2}, {"magic": 1}), [
    fx("passive", "aura_damage_reduction", "Warding Light: adjacent allies take 1 less damage.",
       target="adjacent_allies", value=1),
    fx("when_opponent_attacks", "grant_damage_immunity",
       "Divine Reflex: when an enemy attacks, it becomes immune to damage until the end of the turn.",
       target="self", duration="end_of_turn"),
])
unit("unit_white_016", "Bridgewright", "white", 2, "common", "clubs", stats(7, {"crush": 1}), [
    fx("passive", "builder", "Builder: wooden and stone structures may be raised next to it.",
       value_map={"materials": ["wood", "stone"]}),
    fx("on_summon", "disarm_trap", "Sapper: when summoned, disarms a hidden trap nearby."),
])
unit("unit_white_017", "River Spirit", "white", 2, "uncommon", "clubs",
     stats(6, {"stab": 2}, placementTerrain=["river", "water"], movementTerrain=["river"]), [
         fx("on_turn_start", "flow_gain", "Current: at the start of your turn, gain 1 Flow while on the river.",
            value=1, effect_condition={"type": "on_tile_type", "params": {"tile_types": ["river"]}}),
     ], material="wood",
     description="Summoned onto river or water next to a wooden builder; moves only along the river. Current: at "
                 "the start of your turn, gain 1 Flow while on the river.")
unit("unit_white_018", "Oracle of the Veil", "white", 3, "rare", "diamonds",
     stats(6, {"magic": 2}, reach=2, stealthVisionRange=2, invisibilityVisionRange=2), [
         fx("on_summon", "search_deck", "Foresight: when summoned, search your deck for a spell and take it.",
            value_map={"count": 1, "destination": "hand", "shuffle_after": True, "filter": {"type": "spell"}}),
         fx("on_cast", "refund_flow", "Echo: when you cast a spell costing 3 or more, regain 1 Flow.", value=1,
            condition="spell_cost_3_or_more"),
     ])
unit("unit_white_019", "Choir Sentinel", "white", 2, "common", "hearts", stats(8, {"stab": 2}), [
    fx("passive", "aura_def", "Hymn of Iron: adjacent allies have +1 DEF.", target="adjacent_allies", value=1),
    fx("end_of_turn", "heal_adjacent", "Chorus: at the end of your turn, adjacent allies heal 1.", value=1),
])
unit("unit_white_020", "Knight-Errant", "white", 4, "rare", "spades", stats(11, {"slash": 3}, {"slash": 1}), [
    fx("passive", "double_strike", "Double Strike: deals its attack damage twice."),
    fx("on_summon", "apply_buff", "Oath of Valor: when summoned, gains +1 DEF for 2 turns.", target="self",
       value={"name": "Oath of Valor", "duration": 2, "duration_mode": "turn_based", "stats": {"def": 1},
              "icon_id": "buff_defense"}),
    fx("on_kill", "draw_card", "Renown: draw a card after each kill.", value=1),
])
unit("unit_white_021", "Purifier", "white", 2, "uncommon", "hearts", stats(7, {"magic": 2}), [
    fx("end_of_turn", "cleanse_debuffs", "Purity: at the end of your turn, sheds its debuffs.", target="self"),
    fx("on_attack", "dispel_buffs", "Dispelling Strike: strips a buff from its target.",
       value_map={"categories": ["buff"], "max_removed": 1}),
])
unit("unit_white_022", "Seraph of Judgment", "white", 5, "epic", "hearts",
     stats(14, {"magic": 3}, reach=2, speed=4, vision=4), [
         fx("on_kill", "permanent_buff_atk", "Judgment: each kill gives it +1 ATK for good (up to 3).", value=1,
            max_stacks=3),
     ], ai_tags={"role": "finisher", "priority": 7, "target_preference": ["champion", "unit"],
                 "cast_timing": "late", "threat_level": 7})
unit("unit_white_023", "Rolling Bulwark", "white", 3, "uncommon", "clubs",
     stats(14, None, {"slash": 2, "stab": 2, "crush": 2}, speed=1, move=1, vision=2, atk=0, is_structure=True,
           canMove=True, skipBattlePhaseTurn=True), [
         fx("when_attacked", "buff_target", "Reinforce: when attacked, gains +1 DEF.", target="self",
            value={"def": 1}),
     ], description="A moving wall: blocks like a structure, rolls 1 cell a turn and takes no battle turn. "
                    "Reinforce: when attacked, gains +1 DEF.")
unit("unit_white_024", "Militia Drummer", "white", 1, "common", "clubs", stats(6, atk=2), [
    fx("passive", "aura_speed", "March Beat: adjacent allies have +1 speed.", target="adjacent_allies", value=1),
], description="Fights with plain steel (no damage kind). March Beat: adjacent allies have +1 speed.")
unit("unit_white_025", "Field Medic", "white", 2, "common", "hearts", stats(7, {"stab": 1}), [
    fx("end_of_turn", "heal_target", "Self-Care: at the end of your turn, heals itself 1.", target="self", value=1),
    fx("when_attacked", "heal_lowest_hp_ally", "Triage: when attacked, your most wounded unit heals 1.", value=1),
])
unit("unit_white_026", "Longbow Ranger", "white", 3, "uncommon", "spades",
     stats(7, {"stab": 3}, reach=3, manifestAttackConfigs={
         "stab": {"range": 3, "is_projectile": True, "gfx_type": "arrow"}}), [
         fx("on_hit", "apply_debuff", "Pinning Shot: its target loses 1 move next turn.",
            value={"name": "Pinned", "category": "debuff", "duration_mode": "turnBased", "duration": 1,
                   "stat_modifiers": {"move": -1}, "icon_id": "debuff_slow"}),
         fx("on_kill", "draw_cards", "Trophy: draw a card after each kill.", value=1),
     ])
unit("unit_white_027", "Vow Keeper", "white", 4, "rare", "diamonds", stats(11, {"slash": 3}, {"void": 1}), [
    fx("on_kill", "heal_on_kill", "Absolution: heals 2 after each kill.", value=2),
    fx("on_kill", "gain_flow", "Tithe: gain 1 Flow after each kill.", value=1),
])
unit("unit_white_028", "Lantern Acolyte", "white", 1, "common", "hearts", stats(5, {"magic": 1}, reach=2), [
    fx("on_summon", "buff_starting_champion_hp", "Blessing of the Keep: when summoned, your champion gains 3 HP.",
       value=3),
])
unit("unit_white_029", "Shrine Keeper", "white", 2, "common", "hearts", stats(7, {"crush": 1}), [
    fx("on_tribute", "gain_flow", "Willing Offering: when tributed, gain 2 Flow.", value=2),
    fx("passive", "aura_buff_all", "Shrine: adjacent allies have +1 ATK.", target="adjacent_allies",
       value={"atk": 1, "def": 0}),
])
unit("unit_white_030", "Quartermaster", "white", 2, "common", "clubs",
     stats(8, {"crush": 2}, item_slots=1, item_slot_types=["any"]), [
         fx("on_summon", "add_to_top_of_deck", "Salvage: when summoned, puts an item from your scrap pile on top "
            "of your deck.", value_map={"source": "scrap", "count": 1, "filter": {"type": "equipment"}}),
         fx("end_of_turn", "heal_equipped_unit", "Maintenance: at the end of your turn, heals 1.", target="self",
            value=1),
     ])
unit("unit_white_031", "Archivist", "white", 1, "common", "diamonds", stats(5, {"magic": 1}), [
    fx("when_summoned", "add_to_bottom_of_deck", "Catalogue: when summoned, put a card from your hand at the "
       "bottom of your deck.", value_map={"source": "hand", "count": 1}),
    fx("on_summon", "shuffle_deck", "Reorder: then shuffle your deck."),
])
unit("unit_white_032", "Warden of the Gate", "white", 3, "uncommon", "clubs",
     stats(11, {"stab": 2}, {"slash": 1, "stab": 1}), [
         fx("on_summon", "buff_adjacent", "Shield Wall: when summoned, adjacent allies gain +1 DEF.",
            value={"def": 1}),
         fx("on_summon", "buff_stats", "Hold the Line: when summoned, gains +1 DEF.", target="self",
            value={"def": 1}),
     ])
unit("unit_white_033", "Scout Captain", "white", 3, "uncommon", "spades", stats(8, {"stab": 2}, move=3, vision=4), [
    fx("activated_ability", "draw_cards", "Reconnoitre: tap to draw 1 card.", int_value=1,
       cost_config={"type": "tap", "amount": 1}, frequency="unlimited"),
])

# ---------------------------------------------------------------------------------------------------
# Black units.

unit("unit_black_001", "Shade", "black", 1, "common", "spades", stats(6, {"void": 2}), [ward("psychic")])
unit("unit_black_009", "Demon Imp", "black", 2, "uncommon", "spades", stats(5, {"fire": 1}, {"fire": 0}), [
    fx("battle_ability", "summon_token", "Summon Ward: discard a card to raise a Sentry Ward on a free adjacent cell.",
       cost_config={"type": "discard_card", "amount": 1}, value_map={"token_id": "token_sentry_ward"}),
])
unit("unit_black_021", "Cultist", "black", 1, "common", "spades", stats(6, {"slash": 2}, {"fire": 0}),
     [fx("passive", "trap_immunity", "Zealot's Stride: hidden traps never spring on it.")])
unit("unit_black_022", "Brute", "black", 3, "uncommon", "clubs", stats(14, {"crush": 3}, {"crush": 1, "fire": 0}),
     [ward("psychic")])
unit("unit_black_023", "Ghoul", "black", 1, "common", "spades", stats(6, {"slash": 2}, {"fire": 0}), [ward("void")])
unit("unit_black_024", "Wraith", "black", 2, "common", "spades", stats(6, {"void": 2}, {"fire": 0}),
     [fx("passive", "trap_immunity", "Weightless: hidden traps never spring on it.")])
unit("unit_black_025", "Dark Slayer", "black", 3, "uncommon", "spades",
     stats(9, {"slash": 3}, {"fire": 0}, gold_on_kill=2),
     [fx("passive", "trap_detection", "Hunter's Eye: spots hidden traps within its sight.")])
unit("unit_black_026", "Imp Minion", "black", 1, "common", "spades", stats(3, {"fire": 1}),
     [fx("passive", "trap_immunity", "Skitter: hidden traps never spring on it.")])
unit("unit_black_027", "Lesser Imp", "black", 1, "common", "diamonds",
     stats(4, {"fire": 1}, {"fire": 0}, gold_on_kill=1), [ward("psychic")])
unit("unit_black_028", "Vampire Lord", "black", 4, "rare", "spades",
     stats(12, {"slash": 3, "void": 2}, {"fire": 0}, gold_on_kill=3), [ward("void", 2)])
unit("unit_black_029", "Gargoyle", "black", 2, "common", "clubs", stats(8, {"crush": 2}, {"slash": 1}),
     [fx("passive", "trap_detection", "Stone Watcher: spots hidden traps within its sight.")])
unit("unit_black_030", "Dread Knight", "black", 4, "rare", "clubs",
     stats(16, {"slash": 3}, {"slash": 2, "crush": 1}),
     [fx("passive", "trap_immunity", "Iron March: hidden traps never spring on it.")])
unit("unit_black_033", "Bone Golem", "black", 3, "uncommon", "clubs",
     stats(12, {"crush": 3}, {"fire": 0}, gold_on_kill=1), [ward("poison")])
unit("unit_black_036", "Demon Overlord", "black", 5, "legendary", "spades",
     stats(20, {"crush": 5, "fire": 3}, {"slash": 2, "fire": 2}, speed=3), [
         fx("passive", "aura_buff_black", "Infernal Command: black allies within 2 cells have +1 ATK.",
            target="nearby_allies_range_2", radius=2, value={"atk": 1, "def": 0}),
     ], cast_cost={"type": "sacrifice_units", "count": 2,
                   "filter": {"exclude_champion": True, "exclude_structure": True}},
     ai_tags={"role": "finisher", "priority": 8, "threat_level": 8, "cast_timing": "late",
              "conditions": {"min_allies": 2}},
     description="Tribute 2 units (not your champion or structures) to summon. Infernal Command: black allies "
                 "within 2 cells have +1 ATK.")
unit("unit_black_038", "Apocalypse Dragon", "black", 5, "legendary", "spades",
     stats(22, {"fire": 4, "crush": 3}, {"slash": 2, "fire": 3}, speed=2, width=2, height=2, gold_on_kill=5), [
         fx("passive", "immunity", "Ancient Scales: damage spells do not affect it."),
     ], description="Covers 2 by 2 cells. Ancient Scales: damage spells do not affect it.")
unit("unit_black_039", "Soul Reaver", "black", 4, "rare", "spades", stats(11, {"void": 3}), [
    fx("on_kill", "permanent_buff", "Soul Harvest: each kill gives it +1 ATK for good (up to 5).",
       value={"atk": 1}, max_stacks=5),
])
unit("unit_black_043", "Hellfire Djinn", "black", 4, "rare", "spades",
     stats(10, {"fire": 2}, {"fire": 2}, reach=2), [
         fx("battle_ability", "line_aoe_damage",
            "Flame Wave: pay 1 Flow to burn a 3-cell line for 2 fire damage, allies included; walls and open "
            "water stop it.", cost_config={"type": "pay_flow", "amount": 1},
            value_map={"damage": 2, "damage_type": "fire", "hits_friendly": True, "stops_at_structures": True,
                       "stops_at_water": True, "line_length": 3}),
     ])

unit("unit_black_002", "Plague Rat", "black", 1, "common", "spades", stats(4, {"poison": 1}, speed=4), [
    fx("on_hit", "poison", "Plague Bite: poisons its target for 1 each turn (stacks up to 3).", value=1,
       max_stacks=3),
])
unit("unit_black_003", "Hexblade Cultist", "black", 2, "uncommon", "spades", stats(7, {"slash": 2}), [
    fx("on_hit", "curse", "Hex: curses its target (stacks up to 3).", value=1, max_stacks=3),
    fx("on_attack", "apply_debuff", "Weakening Cut: its target loses 1 DEF for 2 turns.",
       value={"name": "Hex", "category": "curse", "duration_mode": "turn_based", "duration": 2,
              "stats": {"def": -1}, "icon_id": "debuff_curse_weakness"}),
])
unit("unit_black_004", "Thorn Fiend", "black", 2, "common", "clubs", stats(8, {"slash": 1}, {"slash": 1}), [
    fx("when_attacked", "thorns", "Thorns: attackers take 1 damage.", value=1),
    fx("passive", "counter_damage", "Barbs: adjacent attackers take 1 more damage.", value=1),
])
unit("unit_black_005", "Gold-Thief Goblin", "black", 1, "common", "diamonds", stats(4, {"stab": 1}, speed=5), [
    fx("on_attack", "steal_gold", "Pickpocket: steals 1 gold when it attacks.", value=1),
    fx("on_kill", "gain_gold", "Loot: gain 1 gold after each kill.", value=1),
])
unit("unit_black_006", "Night Stalker", "black", 3, "uncommon", "spades",
     stats(6, {"stab": 3}, speed=5, stealth=True), [
         fx("on_battle_phase_end", "stealth_buildup", "Stalk: after 2 unseen battle phases it slips back into "
            "stealth.", value=2),
     ], description="Starts stealthed. Stalk: after 2 unseen battle phases it slips back into stealth.")
unit("unit_black_007", "Phantom", "black", 3, "rare", "spades", stats(6, {"psychic": 2}), [
    fx("passive", "hover", "Hover: floats over water and rough ground."),
    fx("on_battle_phase_end", "invisibility_buildup", "Fade: after 3 battle phases it turns invisible for 2.",
       int_value=3, value_map={"duration": 2}),
])
unit("unit_black_008", "Ironhide Berserker", "black", 3, "uncommon", "clubs", stats(10, {"crush": 3}), [
    fx("on_kill", "permanent_buff_def", "Scar Tissue: each kill gives it +1 DEF for good (up to 3).", value=1,
       max_stacks=3),
])
unit("unit_black_010", "Doom Effigy", "black", 1, "uncommon", "spades", stats(5, {"crush": 4}), [
    fx("end_of_turn", "destroy_target", "Fleeting: destroys itself at the end of your turn.", target="self",
       ai_hint={"intent": "self_destruct", "prefer_when": "never"}),
])
unit("unit_black_011", "Executioner", "black", 4, "rare", "spades", stats(11, {"slash": 4}), [
    fx("when_opponent_summons", "destroy_if_condition",
       "Culling: when your opponent summons a unit with 2 HP or less, destroy it.",
       value_map={"condition": "max_hp", "value": 2}),
])
unit("unit_black_012", "Soul Scribe", "black", 2, "uncommon", "spades", stats(6, {"void": 1}), [
    fx("on_summon", "discard_one_card", "Dark Bargain: when summoned, discard a card,"),
    fx("on_summon", "draw_cards", "then draw 2.", value=2),
])
unit("unit_black_013", "Blood Scholar", "black", 2, "uncommon", "spades", stats(7, {"void": 1}), [
    fx("on_summon", "sacrifice_hp_draw", "Blood Ink: when summoned, pay 2 HP to draw a card.", value=2),
    fx("passive", "spell_cost_reduction", "Erudite: your spells cost 1 less.", value=1),
])
unit("unit_black_014", "Mindrender", "black", 3, "uncommon", "spades", stats(8, {"psychic": 2}), [
    fx("when_summoned", "discard_cards", "Mind Rend: when summoned, discard a card.", value=1),
])
unit("unit_black_015", "Cinder Fiend", "black", 3, "uncommon", "diamonds", stats(9, {"fire": 2}, {"fire": 2}), [
    fx("when_attacked", "deal_damage_area", "Cinder Burst: when attacked, deals 1 fire damage to adjacent units.",
       value_map={"damage": 1, "range": 1, "damage_type": "fire", "blocked_by_structures": True,
                  "hits_structures": False, "requires_visibility": False}),
])
unit("unit_black_016", "Blood Berserker", "black", 3, "uncommon", "clubs", stats(9, {"slash": 4}), [
    fx("passive", "berserk", "Berserk: attacks the nearest enemy with abandon."),
    fx("on_attack", "deal_damage", "Reckless: takes 1 damage whenever it attacks.", target="self", value=1),
])
unit("unit_black_017", "Vampire Thrall", "black", 2, "common", "spades", stats(7, {"slash": 2}), [
    fx("passive", "lifesteal", "Lifesteal: heals by the damage it deals."),
    fx("end_of_turn", "damage", "Thirst: loses 1 HP at the end of your turn.", target="self", value=1),
])
unit("unit_black_018", "Harbinger", "black", 4, "rare", "spades", stats(10, {"void": 3}), [
    fx("on_summon", "damage_all_visible_enemies", "Dread Omen: when summoned, deals 1 damage to every visible enemy.",
       value=1),
    fx("on_death", "damage_visible_non_structure_enemies", "Last Omen: when it dies, deals 1 damage to every "
       "visible enemy unit.", value=1),
])
unit("unit_black_019", "Doom Herald", "black", 5, "epic", "spades", stats(13, {"void": 3}, {"void": 2}), [
    fx("on_summon", "damage_all_enemies", "Knell: when summoned, deals 1 damage to every enemy.", value=1),
    fx("on_death", "damage_all_enemies", "Final Knell: when it dies, deals 1 damage to every enemy.", value=1),
])
unit("unit_black_020", "Warlock", "black", 3, "uncommon", "spades", stats(7, {"magic": 2}, reach=2), [
    fx("passive", "cost_reduction", "Dark Pact: your black spells cost 1 less.", target="black_spells", value=1),
    fx("on_attack", "debuff_target", "Sunder: its target loses 1 DEF.", value={"def": -1}),
])
unit("unit_black_031", "Shadow Assassin", "black", 4, "rare", "spades", stats(8, {"stab": 4}, speed=5), [
    fx("on_kill", "return_to_hand", "Vanish: after a kill, returns to your hand."),
])
unit("unit_black_032", "Dire Wolf", "black", 2, "common", "clubs", stats(7, {"slash": 2}, speed=5, move=3), [
    fx("passive", "feral", "Feral: acts on its own instincts."),
    fx("on_kill", "move_to_target_tile", "Pounce: moves into the cell of its prey."),
])
unit("unit_black_034", "Grave Warden", "black", 3, "uncommon", "clubs", stats(9, {"crush": 2}), [
    fx("on_death", "draw_cards", "Epitaph: when it dies, draw 1 card.", value=1),
])
unit("unit_black_035", "Revenant", "black", 3, "uncommon", "spades", stats(8, {"slash": 3}), [
    fx("on_death", "return_to_hand", "Undying: when slain in combat, returns to your hand.", condition="by_combat"),
])
unit("unit_black_037", "Bone Archer", "black", 2, "common", "clubs", stats(5, {"stab": 2}, reach=2), [
    fx("on_death", "damage_killer", "Spite: when it dies, deals 2 damage to its killer.", value=2),
])
unit("unit_black_040", "Gravecaller", "black", 4, "rare", "spades", stats(9, {"void": 2}), [
    fx("activated_ability", "summon_token", "Raise Dead: pay 2 Flow to raise a Zombie beside it, once per turn.",
       value_map={"token_id": "token_zombie"}, cost_config={"type": "pay_flow", "amount": 2},
       frequency="once_per_turn"),
    fx("on_death", "draw_card", "Last Rites: when it dies, draw 1 card.", value=1),
])
unit("unit_black_041", "Hex Witch", "black", 3, "uncommon", "spades", stats(7, {"psychic": 2}, reach=2), [
    fx("battle_ability", "apply_debuff", "Withering Hex: tap to give an enemy -1 ATK for 2 turns.",
       target="target_enemy_unit", cost_config={"type": "tap", "amount": 1},
       value_map={"name": "Withering Hex", "category": "curse", "duration_mode": "turn_based", "duration": 2,
                  "max_stacks": 1, "stats": {"atk": -1}, "exclude_structures": True}),
])
unit("unit_black_042", "Flesh Golem", "black", 4, "uncommon", "clubs", stats(14, {"crush": 3}), [
    fx("battle_ability", "apply_buff_self", "Grisly Rage: pay 2 HP to gain +2 ATK this turn.",
       cost_config={"type": "sacrifice_hp", "amount": 2},
       value_map={"name": "Grisly Rage", "duration": 1, "duration_mode": "turn_based", "stats": {"atk": 2},
                  "icon_id": "buff_power"}),
])
unit("unit_black_044", "Dread Banner-Bearer", "black", 3, "uncommon", "spades", stats(9, {"slash": 2}), [
    fx("passive", "aura_atk_boost", "Dread Banner: adjacent allies have +1 ATK.", target="adjacent_allies", value=1),
    fx("passive", "enemy_atk_reduction", "Terror: adjacent enemies have -1 ATK.", target="adjacent_enemies",
       value=1),
])
unit("unit_black_045", "Gloom Sentinel", "black", 3, "uncommon", "clubs", stats(10, {"crush": 2}, {"void": 1}), [
    fx("passive", "aura_manifest_def", "Gloom: allies within 2 cells have +1 void and psychic DEF.",
       target="nearby_allies_range_2", radius=2, value={"voidDef": 1, "psychicDef": 1}),
    fx("passive", "enemy_def_reduction", "Corrode: adjacent enemies have -1 DEF.", target="adjacent_enemies",
       value=1),
])
unit("unit_black_046", "Pit Fiend", "black", 4, "rare", "diamonds", stats(12, {"fire": 3}, {"fire": 2}), [
    fx("passive", "aura_manifest_all", "Hellforge: adjacent allies have +1 fire ATK and +1 fire DEF.",
       target="adjacent_allies", value={"manifest_atk": {"fire": 1}, "manifest_def": {"fire": 1}}),
])
unit("unit_black_047", "Moon Hound", "black", 2, "common", "spades",
     stats(7, {"stab": 2}, speed=5, nightVision=True), [
         fx("on_battle_phase_start", "buff_stats", "Ambush: +2 ATK this turn while no enemy can see it.",
            stat_mods={"stat_changes": {"atk": 2}, "duration_type": "until_end_of_turn",
                       "icon_id": "buff_ambush"},
            effect_condition={"type": "not_visible_to_enemies"}, duration="until_end_of_turn"),
     ], description="Sees through the night. Ambush: +2 ATK this turn while no enemy can see it.")
unit("unit_black_048", "Carrion Troll", "black", 4, "uncommon", "clubs", stats(15, {"crush": 3}), [
    fx("on_battle_phase_start", "heal_self", "Regrowth: heals 2 at the start of each battle phase.", value=2),
])
unit("unit_black_049", "Trickster Imp", "black", 1, "common", "diamonds", stats(4, {"fire": 1}), [
    fx("activated_ability", "discard_for_flow", "Barter: discard a card to gain 1 Flow, twice per turn.",
       value_map={"flow_gain": 1}, cost_config={"type": "discard_card", "amount": 1}, frequency="2_per_turn"),
])
unit("unit_black_050", "Blood Acolyte", "black", 2, "common", "spades", stats(7, {"void": 1}), [
    fx("activated_ability", "draw_cards", "Blood Offering: pay 2 HP to draw a card, once per turn.", int_value=1,
       cost_config={"type": "sacrifice_hp", "amount": 2}, frequency="once_per_turn"),
])

# ---------------------------------------------------------------------------------------------------
# Spells. Each spell's first effect carries its target.

spell("spell_white_041", "Holy Light", "white", 2, "common", "hearts", [
    fx("on_play", "heal_target", "Heal an ally by 4.", target="target_ally", value=4)])
spell("spell_white_043", "Protection Blessing", "white", 3, "uncommon", "hearts", [
    fx("on_play", "apply_shield", "Give an ally a 4-point shield; while it holds, the ally has +1 ATK and +1 DEF.",
       target="target_ally",
       value_map={"amount": 4, "shield_type": "permanent", "granted_stats": {"atk": 1, "def": 1}})])
spell("spell_white_044", "Mass Heal", "white", 4, "uncommon", "hearts", [
    fx("on_play", "heal_all_allies", "Heal all your units by 3.", target="all_allies", value=3)])
spell("spell_white_045", "Divine Intervention", "white", 3, "rare", "hearts", [
    fx("on_play", "grant_damage_immunity", "An ally is immune to damage until the end of the cycle.",
       target="target_ally"),
    fx("on_play", "draw_cards", "Draw 2 cards.", value=2)])
spell("spell_black_046", "Dark Bolt", "black", 2, "common", "spades", [
    fx("on_play", "damage", "Deal 4 damage to an enemy unit.", target="target_enemy_unit", value=4)])
spell("spell_black_047", "Crippling Hex", "black", 2, "common", "spades", [
    fx("on_play", "apply_debuff", "An enemy unit has -1 ATK and -1 move for 2 turns.", target="target_enemy_unit",
       value={"name": "Crippled", "category": "curse", "duration": 2, "duration_mode": "turn_based",
              "stats": {"atk": -1, "move": -1}, "icon_id": "debuff_slow"})])
spell("spell_black_048", "Plague Storm", "black", 4, "rare", "spades", [
    fx("on_play", "damage_all_visible_enemies", "Deal 2 damage to every enemy you can see.", value=2)])
spell("spell_black_050", "Soul Bargain", "black", 1, "uncommon", "spades", [
    fx("on_play", "gain_flow", "Gain 2 Flow.", value=2)],
    cast_cost={"type": "discard_cards", "count": 1}, description="Discard a card to cast. Gain 2 Flow.")
spell("spell_neutral_lumenar_severance", "Lumenar Severance", "neutral", 3, "uncommon", "diamonds", [
    fx("on_play", "destroy_lumenar_socket", "Destroy a socketed card.", target="target_lumenar_socket")])
spell("spell_neutral_planar_swap", "Planar Swap", "neutral", 2, "uncommon", "diamonds", [
    fx("on_play", "swap_positions", "Two units other than champions trade places.",
       target="target_two_non_champion_units")])
spell("spell_neutral_karmic_balance", "Karmic Balance", "neutral", 4, "rare", "diamonds", [
    fx("on_play", "karmic_balance", "Weigh the karma of both scrap piles, then heal or harm a unit other than a "
       "champion by the balance.", target="any_non_champion_unit")])
spell("spell_neutral_jokers_gambit", "Joker's Gambit", "neutral", 5, "epic", "clubs", [
    fx("on_play", "poker_gambit", "Deal a poker hand from your deck; the better the hand, the greater the reward.")])
spell("spell_neutral_stone_barricade", "Stone Barricade", "neutral", 2, "common", "clubs", [
    fx("on_play", "summon_structure", "Raise a Stone Barricade in your zone or beside a builder.",
       target="empty_tile_deploy_or_builder", value="token_stone_barricade")])
spell("spell_neutral_burst_of_speed", "Burst of Speed", "neutral", 1, "common", "diamonds", [
    fx("on_play", "apply_buff", "An ally has +2 speed and +1 move for a turn.", target="target_ally",
       value={"name": "Burst of Speed", "stats": {"speed": 2, "move": 1}, "duration": 1,
              "icon_id": "buff_burst_of_speed"})])
spell("spell_neutral_sharpen_blade", "Sharpen Blade", "neutral", 1, "common", "clubs", [
    fx("on_play", "apply_buff", "An ally has +2 slash ATK for 2 turns.", target="target_ally",
       value={"name": "Sharpen Blade", "manifest_atk": {"slash": 2}, "duration": 2,
              "icon_id": "buff_sharpen_blade"})])

spell("spell_black_051", "Haunted Grounds", "black", 3, "uncommon", "spades", [
    fx("on_play", "summon_hostile_token", "A Restless Specter rises, hostile to every unit.",
       value="token_restless_specter")])
spell("spell_neutral_meteor_call", "Meteor Call", "neutral", 4, "rare", "diamonds", [
    fx("on_play", "damage_tile_area", "Call a meteor on a visible cell: 3 fire damage there, 1 crush damage and 1 "
       "splash damage around it.", target="target_visible_tile", value=3,
       value_map={"crush_damage": 1, "splash_damage": 1})],
    ai_tags={"role": "finisher", "priority": 7, "target_preference": ["unit", "champion"], "cast_timing": "midgame",
             "conditions": {"min_flow": 4}})
spell("spell_neutral_raise_bridge", "Raise Bridge", "neutral", 1, "common", "clubs", [
    fx("on_play", "place_tile_upgrade", "Build a wooden bridge on a river cell next to one of your units.",
       target="river_tile_unit_adjacent", value="wood_bridge")])
spell("spell_neutral_overgrowth", "Overgrowth", "neutral", 1, "common", "clubs", [
    fx("on_play", "place_tile_upgrade", "Grow a bush on a grass cell next to one of your units.",
       target="grass_tile_adjacent", value="bush")])
spell("spell_neutral_fire_totem", "Fire Totem", "neutral", 2, "uncommon", "diamonds", [
    fx("on_play", "summon_structure", "Raise a Fire Totem on a visible empty cell; it burns its neighbours each "
       "battle phase.", target="empty_tile_in_vision", value="token_fire_totem")])
spell("spell_white_040", "Radiant Mending", "white", 1, "common", "hearts", [
    fx("on_play", "heal", "Heal an ally by 3.", target="target_ally", value=3)])
spell("spell_white_042", "Gentle Rain", "white", 1, "common", "hearts", [
    fx("on_play", "heal_lowest_ally", "Your most wounded unit heals 3.", value=3,
       ai_hint={"intent": "heal", "prefer_when": "low_flow"})])
spell("spell_white_039", "Purifying Light", "white", 1, "common", "hearts", [
    fx("on_play", "cleanse_debuffs", "Remove up to 2 debuffs from an ally.", target="target_ally",
       value_map={"categories": ["debuff", "curse"], "max_removed": 2})])
spell("spell_neutral_tempered_edge", "Tempered Edge", "neutral", 2, "common", "clubs", [
    fx("on_play", "buff_stats", "An ally with a slash or stab attack has +1 slash and stab ATK for 3 turns.",
       target="target_ally", target_filter={"require_manifest": ["slash", "stab"]},
       value={"name": "Tempered Edge", "manifest_atk": {"slash": 1, "stab": 1}, "duration": 3,
              "duration_mode": "turn_based", "icon_id": "buff_power"})])
spell("spell_black_049", "Withering Curse", "black", 2, "common", "spades", [
    fx("on_play", "debuff_stats", "An enemy unit (not a structure) has -2 ATK for 2 turns.",
       target="target_enemy_unit", target_filter={"exclude_structures": True},
       value={"name": "Withering", "stats": {"atk": -2}, "duration": 2, "duration_mode": "turn_based",
              "icon_id": "debuff_weak"})])
spell("spell_black_052", "Unmaking", "black", 4, "epic", "spades", [
    fx("on_play", "destroy", "Destroy a unit.", target="target_unit")],
    cast_cost={"type": "pay_hp", "count": 3},
    ai_tags={"role": "control", "priority": 8, "target_preference": ["unit"], "cast_timing": "reactive"},
    description="Pay 3 HP from your champion to cast. Destroy a unit.")
spell("spell_black_054", "Shadow Tide", "black", 3, "uncommon", "spades", [
    fx("on_play", "damage_all_enemies", "Deal 1 damage to every enemy.", value=1)])
spell("spell_neutral_unweave", "Unweave", "neutral", 1, "common", "diamonds", [
    fx("on_play", "dispel_buffs", "Remove up to 2 buffs from an enemy unit.", target="target_enemy_unit",
       value_map={"categories": ["buff"], "max_removed": 2})])
spell("spell_neutral_twin_severance", "Twin Severance", "neutral", 5, "rare", "diamonds", [
    fx("on_play", "destroy_two_lumenar_sockets", "Destroy two socketed cards.", target="target_two_lumenar_sockets")])

# ---------------------------------------------------------------------------------------------------
# Items.


def item(id, name, karma, cost, rarity, suit, config, effects, **extra):
    return card("minor_arcana", id, name, "equipment", karma, cost, rarity, effects, suit=suit, item_config=config,
                **extra)


item("item_sword_of_dawn", "Sword of Dawn", "white", 2, "uncommon", "hearts",
     {"slot_type": "weapon", "possessed": False}, [
         fx("passive", "stat_bonus", "+2 slash ATK.", value={"slashAtk": 2}),
         fx("on_item_destroyed", "shatter", "Dusk: shatters when its bearer falls."),
     ])
item("item_shadow_blade", "Hungering Shadow Blade", "black", 3, "epic", "spades",
     {"slot_type": "weapon", "possessed": True, "possessed_hp": 6}, [
         fx("passive", "stat_bonus", "+3 slash ATK.", value={"slashAtk": 3}),
         fx("on_equipped_unit_kills", "kill_stack", "Hunger: each kill by its bearer adds +1 slash and stab ATK "
            "(up to 10).", value={"slashAtk": 1, "stabAtk": 1}, max_stacks=10),
         fx("on_spirit_released", "deal_damage_to_enemies_nearby", "Released: deals 2 damage to nearby enemies.",
            value=2),
     ], description="Possessed: one per side. +3 slash ATK. Hunger: each kill by its bearer adds +1 slash and stab "
                    "ATK (up to 10). Released: deals 2 damage to nearby enemies.")
item("item_health_potion", "Health Potion", "neutral", 1, "common", "hearts",
     {"consumable": True, "uses": 1, "activate_cost": 0, "slot_type": "consumable"}, [
         fx("on_item_activate", "heal_equipped_unit", "Drink: heal the bearer by 5.", value=5),
     ])
item("item_spirit_blade", "Spirit Blade", "white", 2, "rare", "diamonds",
     {"slot_type": "weapon", "possessed": True, "possessed_hp": 5}, [
         fx("passive", "stat_bonus", "+1 slash ATK.", value={"slashAtk": 1}),
         fx("on_spirit_released", "spirit_light_burst", "Light Burst: when released, deals 3 damage to adjacent "
            "enemies and heals adjacent allies by 3.", value={"base_damage": 3, "base_healing": 3}),
     ], description="Possessed: returns to your hand when unequipped. +1 slash ATK. Light Burst: when released, "
                    "deals 3 damage to adjacent enemies and heals adjacent allies by 3.")
item("item_sun_knights_blade", "Sun Knight's Blade", "white", 3, "rare", "hearts",
     {"slot_type": "weapon"}, [
         fx("passive", "stat_bonus", "Sunfire: +2 ATK during the Sun.", value={"atk": 2}, phase_condition="sun"),
         fx("passive", "stat_bonus", "+1 slash ATK.", value={"slashAtk": 1}),
     ], vfx_config={"on_equipped_unit_attacks": {"vfx_id": "attack_slash", "vfx_id_sun": "sun_blade_flare"}})
item("item_moonlit_ward_plate", "Moonlit Ward Plate", "black", 3, "rare", "clubs",
     {"slot_type": "armor"}, [
         fx("passive", "stat_bonus", "Moonward: +2 DEF and +1 slash DEF during the Moon.",
            value={"def": 2, "slashDef": 1}, phase_condition="moon"),
         fx("passive", "stat_bonus", "+1 DEF.", value={"def": 1}),
     ])
item("item_wardens_charm", "Warden's Charm", "neutral", 1, "uncommon", "diamonds",
     {"slot_type": "any"}, [
         fx("on_equip", "heal_equipped_unit", "When equipped, heals its bearer by 2.", target="equipped_unit",
            value=2),
         fx("passive_while_equipped", "stat_bonus", "+1 vision range.", value={"visionRange": 1}),
     ])

# ---------------------------------------------------------------------------------------------------
# Sockets. A trigger socket fires face down once and pays its cost in Flow when it resolves.


def socket(id, name, karma, cost, rarity, suit, effects, one_shot=True, **extra):
    extra.setdefault("deck_limit", 2)
    return card("minor_arcana", id, name, "lumenar_socket", karma, cost, rarity, effects, suit=suit,
                socket_config={"one_shot": one_shot}, **extra)


socket("socket_white_051", "Holy Barrier", "white", 2, "uncommon", "hearts", [
    fx("when_ally_attacked", "prevent_damage_to_defender", "When an ally is attacked, it takes no damage.")])
socket("socket_white_063", "Soul Shield", "white", 2, "uncommon", "hearts", [
    fx("when_champion_takes_damage", "reduce_damage", "When your champion would take damage, it takes none.")])
socket("socket_white_067", "Battle Banner", "white", 3, "rare", "clubs", [
    fx("passive", "modify_stat", "Your units (not structures) have +1 ATK.", stat="atk", value=1,
       target="all_friendly_non_structures", icon_id="buff_battle_banner_atk")],
    one_shot=False, description="Continuous: your units (not structures) have +1 ATK. Ignition (1 Flow, once per "
                                "turn): +2 ATK to a friendly unit until end of turn.")
socket("socket_black_070", "Shadow Ambush", "black", 3, "rare", "spades", [
    fx("when_opponent_summons", "destroy_summoned_unit", "When your opponent summons a unit, destroy it.")])
socket("socket_black_071", "Vengeful Sigil", "black", 2, "uncommon", "spades", [
    fx("when_your_unit_dies", "damage_killer", "When one of your units dies, its killer takes damage equal to "
       "that unit's ATK.", value="equal_to_unit_atk")])
socket("socket_white_052", "Aegis of the Crown", "white", 3, "rare", "diamonds", [
    fx("when_champion_would_take_damage", "prevent_damage", "When your champion would take damage, prevent it.")])
socket("socket_white_053", "Crown's Mercy", "white", 2, "uncommon", "hearts", [
    fx("when_king_takes_damage", "heal_all_allies", "When your champion takes damage, heal all your units by 2.",
       value=2)])
socket("socket_black_072", "Counter Rune", "black", 3, "rare", "spades", [
    fx("when_opponent_plays_spell", "negate_effect", "When your opponent casts a spell, negate its effect.")])
socket("socket_black_073", "Gold Leech", "black", 1, "common", "diamonds", [
    fx("when_opponent_attacks", "drain_gold", "When an enemy attacks, drain 2 of your opponent's gold.", value=2)])
socket("socket_neutral_074", "Echo of Ruin", "neutral", 1, "common", "diamonds", [
    fx("when_lumenar_socket_destroyed", "draw_cards", "When one of your socketed cards is destroyed, draw 2 cards.",
       value=2)])
socket("socket_neutral_075", "Forge Sigil", "neutral", 3, "uncommon", "clubs", [
    fx("passive", "modify_manifest_stats", "Your units (not structures) have +1 slash and +1 crush ATK.",
       target="all_friendly_non_structures", value={"slashAtk": 1, "crushAtk": 1})], one_shot=False,
    description="Continuous: your units (not structures) have +1 slash and +1 crush ATK.")
socket("socket_white_076", "Wellspring", "white", 3, "rare", "hearts", [
    fx("start_of_turn", "gain_flow", "At the start of your turn, gain 1 Flow.", value=1)], one_shot=False,
    description="Continuous: at the start of your turn, gain 1 Flow.")
socket("socket_neutral_077", "Scholar's Lamp", "neutral", 4, "rare", "diamonds", [
    fx("start_of_turn", "draw_card", "At the start of your turn, draw 1 card.", value=1)], one_shot=False,
    description="Continuous: at the start of your turn, draw 1 card.")
socket("socket_white_078", "Verdant Shrine", "white", 3, "uncommon", "hearts", [
    fx("start_of_turn", "heal_all", "At the start of your turn, heal all your units by 1.", value=1)],
    one_shot=False, description="Continuous: at the start of your turn, heal all your units by 1.")

# ---------------------------------------------------------------------------------------------------
# Traps: set face down on a cell; they fire from the next turn.


def trap(id, name, cost, rarity, suit, config, effects, **extra):
    extra.setdefault("deck_limit", 2)
    return card("minor_arcana", id, name, "trap", "neutral", cost, rarity, effects, suit=suit, trap_config=config,
                **extra)


trap("trap_snare_net", "Snare Net", 1, "common", "clubs",
     {"trap_type": "mechanical", "triggers": ["onSummon"], "target_mode": "opponent",
      "allowed_tiles": ["grass", "stoneFloor", "bush"]}, [
         fx("onSummon", "immobilize", "An enemy summoned onto this cell cannot move for 2 turns.", value=2)])
trap("trap_ember_runes", "Ember Runes", 2, "uncommon", "diamonds",
     {"trap_type": "magical", "triggers": ["onAttack"], "target_mode": "opponent"}, [
         fx("onAttack", "deal_damage_all_enemies", "When an enemy attacks from this cell, every enemy takes 1 "
            "damage.", value=1)])
trap("trap_grave_whispers", "Grave Whispers", 1, "uncommon", "spades",
     {"trap_type": "magical", "triggers": ["onDeath"], "target_mode": "any", "persists_after_trigger": True}, [
         fx("onDeath", "gain_gold", "Whenever a unit dies on this cell, gain 2 gold.", value=2)])

# ---------------------------------------------------------------------------------------------------
# Relics: one per deck; they act once when the game starts.


def relic(id, name, rarity, suit, effects, **extra):
    return card("minor_arcana", id, name, "relic", "neutral", 0, rarity, effects, suit=suit, deck_limit=1, **extra)


relic("relic_chalice_of_flow", "Chalice of Flow", "epic", "hearts", [
    fx("on_game_start", "increase_max_flow", "Your Flow cap is 1 higher.", value=1,
       action_log={"message": "{player} raises the Chalice of Flow."})])
relic("relic_sunstone_coin", "Sunstone Coin", "rare", "diamonds", [
    fx("on_game_start", "gain_flow", "Start the game with 1 extra Flow.", value=1)])
relic("relic_tome_of_omens", "Tome of Omens", "rare", "spades", [
    fx("on_game_start", "draw_cards", "Draw 1 extra card at the start of the game.", value=1)])

# ---------------------------------------------------------------------------------------------------
# Tokens: made by effects during a match, never put in decks.


def token(id, name, karma, number, token_stats, effects, **extra):
    return card("tokens", id, name, "unit", karma, 0, "token", effects, stats=token_stats, card_number=number,
                **extra)


token("token_stone_barricade", "Stone Barricade", "neutral", "T001/---",
      {"def": 2, "hp": 8, "speed": 0, "move": 0, "visionRange": 1, "is_structure": True}, [
          fx("passive", "immunity", "Solid Stone: damage spells do not affect it.")],
      material="stone", description="A stone structure that blocks movement. Solid Stone: damage spells do not "
                                    "affect it.")
token("token_fire_totem", "Fire Totem", "neutral", "T002/---",
      {"atk": 0, "hp": 4, "speed": 1, "move": 0, "visionRange": 2, "is_structure": True, "autoNova": True,
       "blocksVision": False, "gold_on_kill": 2}, [
          fx("passive", "auto_nova", "Fire Nova: each battle phase it deals 1 fire damage to every neighbouring "
             "unit; it burns out after 3 battle phases.")])
token("token_sentry_ward", "Sentry Ward", "black", "T003/---",
      {"atk": 0, "def": 1, "hp": 3, "speed": 0, "move": 0, "visionRange": 4, "gold_on_kill": 0}, [
          fx("passive", "trap_detection", "Sentry: watches 4 cells around it and spots hidden traps.")])
token("token_zombie", "Zombie", "black", "T004/---",
      stats(4, {"crush": 2}, speed=2, move=1, vision=2, gold_on_kill=1), [
          fx("on_kill", "gain_hp_on_kill", "Devour: gains 1 HP after each kill.", value=1)])
token("token_restless_specter", "Restless Specter", "neutral", "T006/---",
      stats(5, {"void": 2}, vision=3), [
          fx("passive", "hostile_to_all", "Restless: attacks any unit near it, friend or foe.")])

# ---------------------------------------------------------------------------------------------------
# Major arcana: one copy per deck, each with a special condition.


def major(id, name, karma, cost, number, major_stats, effects, condition, **extra):
    return card("major_arcana", id, name, "unit", karma, cost, "legendary", effects, stats=major_stats,
                card_number=number, is_major_arcana=True, special_condition=condition, deck_limit=1, **extra)


major("major_00_the_fool", "The Fool", "neutral", 3, "M00/021", stats(10, {"psychic": 2}, move=3, vision=4), [
    fx("on_summon", "draw_cards", "First Step: when summoned, draw 1 card.", value=1),
    fx("passive", "trap_immunity", "Blind Luck: hidden traps never spring on the Fool."),
], {"type": "summon_after_turn", "min_turn": 2, "description": "Cannot be summoned on your first turn."},
    suit="diamonds")
major("major_12_the_hanged_man", "The Hanged Man", "neutral", 4, "M12/021",
      stats(12, None, speed=1, move=1, vision=3, atk=0), [
          fx("passive", "damage_immune", "Suspended: cannot be damaged; only destruction removes it."),
          fx("end_of_battle_phase", "heal_lowest_hp_ally", "Sacrifice: after each battle phase, the most wounded "
             "ally within 2 cells heals 2.",
             value_map={"heal_amount": 2, "aura_range": 2, "exclude_full_hp": True, "random_on_tie": False}),
      ], {"type": "cannot_attack", "description": "Never attacks."}, suit="clubs",
      ai_tags={"role": "support", "must_remove": True, "priority": 6})
major("major_13_death", "Death", "black", 5, "M13/021", stats(16, {"void": 4}, {"void": 2}, speed=3), [
    fx("on_kill", "rampage", "Reaping: after a kill it may attack again."),
], {"type": "requires_scrap", "min_cards": 3, "description": "Summon only with 3 or more cards in your scrap pile."},
    suit="spades")
major("major_16_the_tower", "The Tower", "black", 5, "M16/021",
      stats(20, {"crush": 3}, {"slash": 2, "stab": 2, "crush": 2}, speed=1, move=1, vision=4), [
          fx("end_of_battle_phase", "damage_all_enemies", "Collapse: after each battle phase, every enemy takes 1 "
             "damage.", value=1),
      ], {"type": "summon_in_base", "description": "Summoned only within your base."}, suit="clubs")
major("major_19_the_sun", "The Sun", "white", 5, "M19/021", stats(16, {"fire": 3}, reach=2, vision=5), [
    fx("passive", "aura_buff_white", "Radiance: all your white units have +1 ATK and +1 DEF.",
       target="all_white_units", value={"atk": 1, "def": 1}),
], {"type": "sun_phase_only", "description": "Can be summoned only during the Sun."}, suit="hearts")

# ---------------------------------------------------------------------------------------------------


def number_cards():
    """Collector numbers for cards without one: a letter per kind and a running number."""
    groups = {}
    for folder, entry in pool:
        if "card_number" in entry:
            continue
        kind = entry["type"]
        if entry["id"].startswith("hero_"):
            letter = "H"
        elif kind == "unit":
            letter = "U"
        else:
            letter = {"spell": "S", "equipment": "I", "lumenar_socket": "L", "trap": "P", "relic": "R"}[kind]
        groups.setdefault(letter, []).append(entry)
    for letter, entries in groups.items():
        for index, entry in enumerate(entries, start=1):
            entry["card_number"] = f"{letter}{index:02d}/{len(entries):03d}"
            # keep the documented key order
            reordered = {key: entry[key] for key in KEY_ORDER if key in entry}
            entry.clear()
            entry.update(reordered)


def write():
    ids = [entry["id"] for _, entry in pool]
    duplicates = {i for i in ids if ids.count(i) > 1}
    assert not duplicates, f"duplicate ids: {duplicates}"
    number_cards()
    for folder in FOLDERS:
        target = CARDS_DIR / folder
        if target.exists():
            shutil.rmtree(target)
        target.mkdir(parents=True)
    for folder, entry in pool:
        path = CARDS_DIR / folder / f"{entry['id']}.json"
        path.write_text(json.dumps(entry, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
    (CARDS_DIR / ".card_version").write_text(CARD_VERSION + "\n", encoding="utf-8")
    print(f"wrote {len(pool)} cards, version {CARD_VERSION}")


if __name__ == "__main__":
    write()

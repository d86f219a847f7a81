/*
 * Compares the three cards built in code with the same cards written as JSON text: withDefaults
 * completes a text, CardModel::fromJson reads it, and writing it back must give the same value as
 * the built-in card's toJson. The second test uses the built-in cards alone. It checks which
 * castle goes to which seat, that two calls give two separate cards, and a few answers the cards
 * derive from their data.
 */
#include "model/builtin_cards.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// The three cards as card files would state them; reading these must give exactly the built-in cards.
const char* const kStructureDefaults = R"("isHeroUnit": false, "skipBattlePhaseTurn": false, "autoNova": false,
    "uses_projectile": false, "stealth": false, "nightVision": false, "canRotate": false, "highVision": 0,
    "stealthVisionRange": 0, "invisibilityVisionRange": 0, "gold_on_kill": 0, "item_slots": 0, "width": 1,
    "height": 1, "basicAttackManifests": [], "item_slot_types": [])";

// Swaps the marker member for the shared stats. The shared block has no braces and no comma at its
// ends, so it fits wherever the marker stands as a member. A text must hold the marker, spelled
// with exactly one space: otherwise find gives npos and replace throws std::out_of_range.
Json withDefaults(std::string text) {
    const std::string marker = "\"DEFAULTS\": 0";
    text.replace(text.find(marker), marker.size(), kStructureDefaults);
    return Json::parse(text);
}

TEST(BuiltinCards, EachCardIsExactlyTheStockCard) {
    const Json wall = withDefaults(R"({"id": "token_wall", "name": "Wall", "type": "unit", "karma": "neutral",
        "cost": 0, "rarity": "token", "effects": [], "card_number": "T005/---",
        "description": "A defensive wall that blocks movement and vision.",
        "stats": {"hp": 10, "atk": 0, "def": 3, "speed": 0, "move": 0, "is_structure": true, "canMove": false,
                  "is_castle": false, "DEFAULTS": 0}})");
    // crushDef and poisonDef are left out here, as shockDef and magicDef are for the bastion. The
    // built-in card has to agree with what the reader makes of an absent key.
    const Json stronghold = withDefaults(R"({"id": "castle_jack_diamonds", "name": "Merchant's Stronghold",
        "type": "unit", "subtype": "castle", "karma": "neutral", "cost": 10, "rarity": "legendary",
        "card_number": "C06/006",
        "description": "A fortified trading post where information flows like gold. The merchants within ensure you start each battle well-prepared.",
        "art": {"imagePath": "assets/card_art/minor_arcana/image(13).jpg"},
        "stats": {"hp": 25, "slashDef": 3, "stabDef": 3, "fireDef": 4, "shockDef": 4, "magicDef": 5, "speed": 0,
                  "move": 0, "visionRange": 5, "is_structure": true, "canMove": false, "is_castle": true,
                  "heroRank": "jack", "suit": "diamonds", "DEFAULTS": 0},
        "effects": [{"trigger": "on_game_start", "effect": "draw_cards", "value": 1,
                     "description": "Trade Routes: Draw 1 extra card at the start of the game."}]})");
    // An effect's value can be an object with an amount per attack kind, as here, or a plain
    // number like the stronghold's 1.
    const Json bastion = withDefaults(R"({"id": "castle_queen_clubs", "name": "War Bastion", "type": "unit",
        "subtype": "castle", "karma": "black", "cost": 10, "rarity": "legendary", "card_number": "C03/006",
        "description": "A fortress built for conquest, not defense. Warriors who fight near its walls strike with enhanced fury.",
        "art": {"imagePath": "assets/card_art/minor_arcana/image(17).jpg"},
        "stats": {"hp": 25, "slashDef": 5, "stabDef": 4, "crushDef": 6, "fireDef": 4, "poisonDef": 4, "speed": 0,
                  "move": 0, "visionRange": 3, "is_structure": true, "canMove": false, "is_castle": true,
                  "heroRank": "queen", "suit": "clubs", "DEFAULTS": 0},
        "effects": [{"trigger": "passive", "effect": "aura_manifest_atk", "target": "nearby_allies_range_2",
                     "radius": 2, "value": {"slashAtk": 1, "stabAtk": 1, "crushAtk": 1},
                     "description": "War Banner: Allies within 2 tiles gain +1 Slash/Stab/Crush ATK."}]})");

    // Both sides pass through toJson, so whole written records are compared. A field that toJson
    // leaves out would not be.
    EXPECT_EQ(builtinWallCard()->toJson(), CardModel::fromJson(wall).toJson());
    EXPECT_EQ(builtinMerchantsStronghold()->toJson(), CardModel::fromJson(stronghold).toJson());
    EXPECT_EQ(builtinWarBastion()->toJson(), CardModel::fromJson(bastion).toJson());
}

TEST(BuiltinCards, SeatsGetTheirOwnCastleAndEveryCallANewCard) {
    EXPECT_EQ(builtinCastleCardFor(Player::player1)->id, "castle_jack_diamonds");
    EXPECT_EQ(builtinCastleCardFor(Player::player2)->id, "castle_queen_clubs");
    // Cards are told apart by identity, so two calls must not share one record.
    EXPECT_NE(builtinWallCard(), builtinWallCard());
    // A castle kept per seat would pass the id checks above and fail here.
    EXPECT_NE(builtinCastleCardFor(Player::player1), builtinCastleCardFor(Player::player1));
    // The stock cards behave as what they are.
    EXPECT_TRUE(builtinWallCard()->isToken());
    EXPECT_TRUE(builtinWallCard()->stats->structureBlocksVision());
    EXPECT_TRUE(builtinWarBastion()->isUnit());
    // The symbol is derived from the suit text "diamonds" in the card's stats.
    EXPECT_EQ(builtinMerchantsStronghold()->suitSymbol(), "♦");
}

}  // namespace
}  // namespace quorvane

/*
 * Builds three cards in code, a wall and one castle for each seat. Each builder fills a local
 * card, lays its own values over the stats of an immobile structure and moves the result into a
 * shared pointer to const, so receivers cannot change the card through it. The castles share one
 * helper for their identity fields, then add defences by damage kind and a single effect. Adding a
 * picture to a wall works on a card handed in and copies it only when needed.
 */
#include "model/builtin_cards.h"

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Stats shared by the three cards: an immobile structure without attacks, items or special senses. The
// defaults of `CardStats` already hold every value the three cards share (no hero flags, no projectile,
// no stealth, no night vision, no rotation, zero vision height, detection ranges, bounty and item slots,
// a 1 by 1 footprint and empty attack and slot lists); speed and move are stated as 0.
CardStats immobileStructure(int hp) {
    CardStats stats;
    stats.hp = hp;
    stats.speed = 0;
    stats.move = 0;
    stats.isStructure = true;
    stats.canMove = false;
    return stats;
}

// The name must be one that manifestKindIndex knows, because its result is dereferenced at once.
// Kinds that are not set keep the default from CardStats.
void setKindDef(CardStats& stats, std::string_view kind, int value) {
    stats.kindDef[*manifestKindIndex(kind)] = value;
}

// Fills only the three texts; the caller adds value, target or radius to the returned effect where
// the card needs them.
CardEffect effect(std::string trigger, std::string id, std::string description) {
    CardEffect result;
    result.trigger = std::move(trigger);
    result.effect = std::move(id);
    result.description = std::move(description);
    return result;
}

// Leaves stats and effects to the caller. The subtype "castle" is set here but the isCastle flag
// belongs to the stats, so each castle builder has to set that flag itself.
CardModel castleBase(std::string id, std::string name, std::string karma, std::string description,
                     std::string cardNumber, std::string imagePath) {
    CardModel card;
    card.id = std::move(id);
    card.name = std::move(name);
    card.type = "unit";
    card.subtype = "castle";
    card.karma = std::move(karma);
    card.cost = 10;  // castles are placed at set-up, never paid for
    card.rarity = "legendary";
    card.description = std::move(description);
    card.cardNumber = std::move(cardNumber);
    card.art = CardArt{std::move(imagePath), false, std::nullopt, std::nullopt};
    return card;
}

}  // namespace

// No picture is set here; wallWithPicture supplies one for a wall that lacks it.
std::shared_ptr<const CardModel> builtinWallCard() {
    CardModel card;
    card.id = kWallCardId;
    card.name = "Wall";
    card.type = "unit";
    card.karma = "neutral";
    card.cost = 0;
    card.rarity = "token";
    card.description = "A defensive wall that blocks movement and vision.";
    card.cardNumber = "T005/---";
    // The wall gets one flat defence of 3, where the castles set theirs kind by kind.
    CardStats stats = immobileStructure(10);
    stats.atk = 0;
    stats.def = 3;
    card.stats = std::move(stats);
    return std::make_shared<const CardModel>(std::move(card));
}

std::shared_ptr<const CardModel> wallWithPicture(std::shared_ptr<const CardModel> wall) {
    // A null pointer or a wall that already has a picture is handed back as it came, without a
    // copy.
    if (!wall || wall->art)
        return wall;
    // The given card is const and may be shared, so the picture goes on a copy. The copy passes
    // through JSON and therefore holds just what toJson writes and fromJson reads back.
    CardModel copy = CardModel::fromJson(wall->toJson());
    copy.art = CardArt{std::string(kWallArtPath), false, std::nullopt, std::nullopt};
    return std::make_shared<const CardModel>(std::move(copy));
}

std::shared_ptr<const CardModel> builtinMerchantsStronghold() {
    CardModel card = castleBase(
        "castle_jack_diamonds", "Merchant's Stronghold", "neutral",
        "A fortified trading post where information flows like gold. The merchants within ensure you start each "
        "battle well-prepared.",
        "C06/006", "assets/card_art/minor_arcana/image(13).jpg");
    CardStats stats = immobileStructure(25);
    setKindDef(stats, "slash", 3);
    setKindDef(stats, "stab", 3);
    setKindDef(stats, "fire", 4);
    setKindDef(stats, "shock", 4);
    setKindDef(stats, "magic", 5);
    stats.visionRange = 5;
    stats.isCastle = true;
    stats.heroRank = "jack";
    stats.suit = "diamonds";
    card.stats = std::move(stats);

    CardEffect tradeRoutes =
        effect("on_game_start", "draw_cards", "Trade Routes: Draw 1 extra card at the start of the game.");
    // The value is a plain number here, while the War Banner effect uses an object with one number
    // per attack kind.
    tradeRoutes.value = Json(1);
    card.effects.push_back(std::move(tradeRoutes));
    return std::make_shared<const CardModel>(std::move(card));
}

std::shared_ptr<const CardModel> builtinWarBastion() {
    CardModel card = castleBase(
        "castle_queen_clubs", "War Bastion", "black",
        "A fortress built for conquest, not defense. Warriors who fight near its walls strike with enhanced fury.",
        "C03/006", "assets/card_art/minor_arcana/image(17).jpg");
    CardStats stats = immobileStructure(25);
    setKindDef(stats, "slash", 5);
    setKindDef(stats, "stab", 4);
    setKindDef(stats, "crush", 6);
    setKindDef(stats, "fire", 4);
    setKindDef(stats, "poison", 4);
    stats.visionRange = 3;
    stats.isCastle = true;
    stats.heroRank = "queen";
    stats.suit = "clubs";
    card.stats = std::move(stats);

    CardEffect warBanner =
        effect("passive", "aura_manifest_atk", "War Banner: Allies within 2 tiles gain +1 Slash/Stab/Crush ATK.");
    // The range of 2 stands in the description, in this target name and in the radius, so a change
    // has to touch all three.
    warBanner.target = "nearby_allies_range_2";
    warBanner.radius = Json(2);
    // The JSON library turns a braced list into an object when each element is a pair that starts
    // with a string, so this is an object with three keys and not an array.
    warBanner.value = Json{{"slashAtk", 1}, {"stabAtk", 1}, {"crushAtk", 1}};
    // Has to come before the push, which moves the effect out of this variable.
    warBanner.readAura();
    card.effects.push_back(std::move(warBanner));
    return std::make_shared<const CardModel>(std::move(card));
}

std::shared_ptr<const CardModel> builtinCastleCardFor(Player seat) {
    // Any seat other than player 1 gets the War Bastion.
    return seat == Player::player1 ? builtinMerchantsStronghold() : builtinWarBastion();
}

}  // namespace quorvane

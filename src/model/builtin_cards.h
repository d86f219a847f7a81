#pragma once

#include <memory>

#include "model/card_model.h"
#include "model/game_enums.h"

namespace quorvane {

// The cards a match falls back on when the card pool lacks them: the starting wall and each seat's
// default castle. The packaged pool carries copies of all three (the packaged Merchant's Stronghold adds
// its Black Market ability). Every call builds a new card.

// "token_wall": the structure placed on the 24 starting wall cells.
inline constexpr const char* kWallCardId = "token_wall";
// The board's starting wall, as its card file describes it; the packaged wall picture.
inline constexpr const char* kWallArtPath = "assets/card_art/tokens/token_wall.png";
std::shared_ptr<const CardModel> builtinWallCard();
// A wall card as the board shows it: a wall without a picture of its own shows the packaged wall picture.
std::shared_ptr<const CardModel> wallWithPicture(std::shared_ptr<const CardModel> wall);
// "castle_jack_diamonds", Merchant's Stronghold: player 1's default castle.
std::shared_ptr<const CardModel> builtinMerchantsStronghold();
// "castle_queen_clubs", War Bastion: player 2's default castle.
std::shared_ptr<const CardModel> builtinWarBastion();
// The default castle of a seat: Merchant's Stronghold for player 1, War Bastion for player 2.
std::shared_ptr<const CardModel> builtinCastleCardFor(Player seat);

}  // namespace quorvane

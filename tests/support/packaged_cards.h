#pragma once

#include <memory>
#include <string_view>

#include "foundation/json.h"
#include "model/card_effect.h"
#include "model/card_model.h"

namespace quorvane::testing {

// The one lookup of a packaged card for tests, read through the program's asset bundle, by its path or by
// its id alone: "minor_arcana/unit_black_009" reads "assets/cards/minor_arcana/unit_black_009.json", and
// "unit_black_009" the file of that name in the major arcana, the minor arcana or the tokens. Throws when it
// is missing or does not read. Every call for one card file, by its path or by its bare id, gives the same
// card, as a deck's copies share theirs.
std::shared_ptr<const CardModel> packagedCard(std::string_view path);
// The card file's JSON, for a variant of a packaged card.
Json packagedCardJson(std::string_view path);

// A card effect written as JSON, read as card files are.
CardEffect effectFromJson(std::string_view text);

// A lookup of packaged tokens by id ("token_zombie" reads "tokens/token_zombie").
std::shared_ptr<const CardModel> packagedToken(const std::string& id);

}  // namespace quorvane::testing

#pragma once

#include <memory>
#include <string_view>

#include "model/card_model.h"

namespace quorvane::testing {

// A card of the packaged pool read from its file in the source tree, e.g.
// packagedCard("minor_arcana/unit_black_004"); throws when the file is missing or not a card.
std::shared_ptr<const CardModel> packagedCard(std::string_view key);

}  // namespace quorvane::testing

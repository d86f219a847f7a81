#pragma once

#include <string>
#include <string_view>

#include "model/card_effect_key.h"
#include "model/effect_id.h"

namespace quorvane {

// The effect id of a card effect in lower case, for the computer player's rules that look for words in
// it ("heal", "buff"). An id of the table is its table text, which is lower case already, so it is
// returned as it is; only an id that no table names is lowered, into `scratch` (the view points there).
std::string_view lowerCaseEffectId(const CardEffectKey<EffectId>& id, std::string& scratch);

}  // namespace quorvane

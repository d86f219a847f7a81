#pragma once

#include <string>
#include <vector>

namespace quorvane {

struct CardModel;

// A trigger or effect id of a card that no rule knows, and where the card holds it.
struct UnknownEffectId {
    std::string key;  // "effects[2].trigger", "effects[0].chained_effects[1].effect"
    std::string id;   // the text found there

    bool operator==(const UnknownEffectId&) const = default;
};

// The card's triggers and effect ids, chained effects included, that are neither an `EffectTrigger` nor
// an `EffectId`, in the order of the card's effects. Such an effect never acts in a match: no trigger
// fires it and the effect resolver fizzles an action it has no entry for.
std::vector<UnknownEffectId> findUnknownEffectIds(const CardModel& card);

}  // namespace quorvane

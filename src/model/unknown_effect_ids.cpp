/*
 * Walks a card's effects depth first and lists each trigger or effect text that resolved to no
 * known id, with its path. All levels append to one list, so an effect's own entries come before
 * those of its chained effects.
 */
#include "model/unknown_effect_ids.h"

#include "model/card_model.h"
#include "model/effect_id.h"
#include "model/effect_trigger.h"

namespace quorvane {
namespace {

void collect(const std::vector<CardEffect>& effects, const std::string& path, std::vector<UnknownEffectId>& found) {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const CardEffect& effect = effects[i];
        // Index 2 under "effects" gives "effects[2]", which also becomes the start of the chained
        // effects' paths.
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (effect.trigger.id() == EffectTrigger::unknown)
            found.push_back({at + ".trigger", effect.trigger.text()});
        if (effect.effect.id() == EffectId::unknown)
            found.push_back({at + ".effect", effect.effect.text()});
        if (effect.chainedEffects)
            collect(*effect.chainedEffects, at + ".chained_effects", found);
    }
}

}  // namespace

std::vector<UnknownEffectId> findUnknownEffectIds(const CardModel& card) {
    std::vector<UnknownEffectId> found;
    collect(card.effects, "effects", found);
    return found;
}

}  // namespace quorvane

/*
 * Looks for the damage kind in the value map before the tags and returns its own copy of the text.
 */
#include "model/damage_kind.h"

#include <nlohmann/json.hpp>

#include "model/card_effect.h"

namespace quorvane {

std::optional<std::string> effectDamageKind(const CardEffect& effect) {
    if (effect.valueMap && effect.valueMap->is_object()) {
        auto named = effect.valueMap->find("damage_type");
        // The type is tested before the read, because get<std::string>() throws on a JSON number
        // or null.
        if (named != effect.valueMap->end() && named->is_string() && isManifestKind(named->get<std::string>()))
            return named->get<std::string>();
    }
    if (effect.tags)
        for (const std::string& tag : *effect.tags)
            if (isManifestKind(tag))
                return tag;
    return std::nullopt;
}

}  // namespace quorvane

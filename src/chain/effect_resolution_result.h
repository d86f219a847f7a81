#pragma once

#include <optional>
#include <string>

#include "chain/context_data.h"

namespace quorvane {

// The outcome of one resolved chain link. A fizzle changes nothing in the match. The chain controller
// acts on three data keys ("negatedEffect", "preventDamage", "reduceDamage"); the others are facts for
// the log.
struct EffectResolutionResult {
    bool isSuccess = true;
    std::string message;
    std::optional<ContextData> data;

    static EffectResolutionResult success(std::string message, std::optional<ContextData> data = std::nullopt) {
        return {true, std::move(message), std::move(data)};
    }
    // "Effect fizzled: <reason>", without data.
    static EffectResolutionResult fizzled(const std::string& reason) {
        return {false, "Effect fizzled: " + reason, std::nullopt};
    }
};

}  // namespace quorvane

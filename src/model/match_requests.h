#pragma once

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "model/match_context.h"
#include "model/match_event.h"

namespace quorvane {

// A battle ability's effects from the caster to the target: `karma` picks the cast effect, and the
// target effect is `targetEffectId`, or a heal of `healSize` ("small", "beam"), or, with `custom`
// settings, their "castEffectId", "targetEffectId" and "useProjectile" over `targetEffectId`.
struct AbilityShown {
    Position caster{};
    Position target{};
    std::string karma{};
    std::string targetEffectId{};
    std::optional<std::string> healSize{};
    std::optional<Json> custom{};
};

// What a match asks of whoever shows it, reported as typed events to the context's sink; a match that
// nobody watches asks nothing.

// Someone watches the match's events.
inline bool presentationWatches(const MatchContext& context) {
    return context.events != nullptr;
}

// A visual effect of the catalogue at `cell`, travelling from `from` when given.
inline void requestEffect(const MatchContext& context, std::string effectId, Position cell,
                          std::optional<Position> from = std::nullopt) {
    if (presentationWatches(context))
        context.report(match_events::EffectShown{.effectId = std::move(effectId), .cell = cell, .from = from});
}

// The effect of a blow at `cell`.
inline void requestDamageEffect(const MatchContext& context, std::string effectId, Position cell,
                                std::optional<Position> from = std::nullopt) {
    if (presentationWatches(context))
        context.report(
            match_events::EffectShown{.effectId = std::move(effectId), .cell = cell, .from = from, .asDamage = true});
}

inline void requestOverlay(const MatchContext& context, match_events::OverlayChanged change) {
    if (presentationWatches(context))
        context.report(change);
}

}  // namespace quorvane

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMetaType>
#include <QPointF>
#include <QVariantMap>

#include "model/position.h"
#include "presentation/audio_engine.h"
#include "presentation/vfx_definition.h"

namespace quorvane {

// A request to play one catalogue effect.
struct VfxPlayRequest {
    std::string effectId;
    std::optional<Position> source;  // start cell of effects that travel
    Position target;
    QVariantMap params;               // empty in every request the match makes
    std::optional<std::string> suit;  // "diamonds", "clubs", "spades", "hearts"
};

// One running effect. Copies share the list of sound handles, so that a sound that starts after the
// instance was announced still reaches the controller's copy and is stopped with it.
struct VfxInstance {
    std::string id;  // "vfx_<n>"
    VfxDefinitionPtr definition;
    std::int64_t startMicros = 0;  // on the process-wide clock
    std::optional<Position> source;
    std::optional<Position> target;
    std::optional<QPointF> sourceOffset;  // pixel positions, filled in by the effect layer
    std::optional<QPointF> targetOffset;
    QVariantMap params;
    std::optional<std::string> suit;
    std::shared_ptr<std::vector<VoiceHandle>> sfxHandles = std::make_shared<std::vector<VoiceHandle>>();

    // Seconds since the start, at millisecond resolution.
    double elapsed() const;

    // The same effect placed on the screen; an absent offset keeps the old one. Parameters are dropped.
    VfxInstance withScreenPositions(std::optional<QPointF> newSourceOffset,
                                    std::optional<QPointF> newTargetOffset) const;
};

}  // namespace quorvane

Q_DECLARE_METATYPE(quorvane::VfxInstance)

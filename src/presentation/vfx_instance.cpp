/*
 * Turns clock readings into an effect's age and makes placed copies that still share one list of
 * sound handles.
 */
#include "presentation/vfx_instance.h"

#include "foundation/clock.h"

namespace quorvane {

double VfxInstance::elapsed() const {
    // Integer division drops what is below a millisecond: 1,234,567 microseconds give 1234, hence
    // 1.234 seconds.
    std::int64_t wholeMs = (Clock::instance().nowMicros() - startMicros) / 1000;
    return static_cast<double>(wholeMs) / 1000.0;
}

VfxInstance VfxInstance::withScreenPositions(std::optional<QPointF> newSourceOffset,
                                             std::optional<QPointF> newTargetOffset) const {
    VfxInstance copy = *this;
    if (newSourceOffset)
        copy.sourceOffset = newSourceOffset;
    if (newTargetOffset)
        copy.targetOffset = newTargetOffset;
    copy.params = QVariantMap();
    return copy;
}

}  // namespace quorvane

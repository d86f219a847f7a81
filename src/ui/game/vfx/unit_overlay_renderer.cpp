/*
 * Gathers the overlays of the placed units and keeps them animated while there are some.
 * Controller changes and setUnits() lead to collect(), which rebuilds the shared frame content;
 * each tick leads to frame(), which stamps the time and requests a repaint of the affected area.
 * paintEvent() then draws that content.
 */
#include "ui/game/vfx/unit_overlay_renderer.h"

#include <QPaintEvent>
#include <QPainter>

#include "foundation/clock.h"

namespace quorvane {

UnitOverlayRenderer::UnitOverlayRenderer(UnitOverlayController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&controller, &UnitOverlayController::changed, this, &UnitOverlayRenderer::collect);
    connect(&ticker_, &AnimationController::ticked, this, &UnitOverlayRenderer::frame);
}

void UnitOverlayRenderer::setUnits(std::vector<OverlayUnit> units, QSizeF cellSize) {
    units_ = std::move(units);
    // Must be set before collect(), since the bounds depend on it.
    content_.cellSize = cellSize;
    collect();
}

void UnitOverlayRenderer::collect() {
    content_.overlays.clear();
    content_.units.clear();
    if (controller_) {
        for (const OverlayUnit& unit : units_) {
            std::vector<UnitOverlay> overlays = controller_->getOverlaysForUnit(unit.instanceId);
            if (overlays.empty())
                continue;
            // frame() looks places up with at(), so each overlay's unitId has to match a key
            // stored here.
            content_.units[unit.instanceId] = unit.place;
            for (UnitOverlay& overlay : overlays)
                content_.overlays.push_back(std::move(overlay));
        }
    }
    if (!content_.overlays.empty()) {
        if (!ticker_.isRunning())
            ticker_.start(AnimationController::Mode::repeat);
    }
    frame();
}

void UnitOverlayRenderer::frame() {
    const std::int64_t now = Clock::instance().nowMicros();
    content_.nowMicros = now;
    content_.timeSeconds = static_cast<double>(now / 1000) / 1000.0;
    QRectF area;
    for (const UnitOverlay& overlay : content_.overlays)
        area |= MultiUnitOverlayPainter::bounds(overlay, content_.units.at(overlay.unitId), content_);
    // The previous area is included so that pixels an overlay has left are cleared.
    QRegion dirty(covered_);
    covered_ = area.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    dirty += covered_;
    lastRepaint_ = dirty;
    if (!dirty.isEmpty())
        update(dirty);
    if (content_.overlays.empty()) {
        ticker_.stop();
        // An empty area still grows to a pixel at the corner through the margin, so it is reset.
        covered_ = QRect();
    }
}

void UnitOverlayRenderer::paintEvent(QPaintEvent*) {
    if (content_.overlays.empty())
        return;
    QPainter painter(this);
    MultiUnitOverlayPainter(cache_).paint(painter, content_);
}

}  // namespace quorvane

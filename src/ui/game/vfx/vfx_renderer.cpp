#include "ui/game/vfx/vfx_renderer.h"

#include <algorithm>
#include <functional>

#include <QPaintEvent>
#include <QPainter>

#include "foundation/clock.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

double nowSeconds() {
    return static_cast<double>(Clock::instance().nowMs()) / 1000.0;
}

bool flashes(const VfxScreenConfig& config) {
    // A flash without a duration has nothing to fade over: it is not drawn.
    return config.flash && config.flashDuration > 0;
}

}  // namespace

VfxRenderer::VfxRenderer(VfxController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&controller, &VfxController::onEffectStarted, this, &VfxRenderer::started);
    connect(&controller, &VfxController::onEffectEnded, this, &VfxRenderer::ended);
    connect(&controller, &VfxController::onScreenEffect, this, &VfxRenderer::screenEffectFired);
    connect(&ticker_, &AnimationController::ticked, this, &VfxRenderer::frame);
}

void VfxRenderer::setBoard(const BoardGeometry& geometry, const BoardSight& sight) {
    const bool moved = geometry.size() != geometry_.size();
    geometry_ = geometry;
    sight_ = sight;
    if (!moved)
        return;
    // A resized board places the running effects on their cells anew.
    for (VfxEffectState& state : effects_) {
        state.instance.sourceOffset = centreOf(state.instance.source);
        state.instance.targetOffset = centreOf(state.instance.target);
    }
}

std::optional<QPointF> VfxRenderer::centreOf(const std::optional<Position>& cell) const {
    if (!cell)
        return std::nullopt;
    return geometry_.cellOrigin(cell->row, cell->col) + QPointF(geometry_.cellWidth() / 2, geometry_.cellHeight() / 2);
}

void VfxRenderer::started(const VfxInstance& instance) {
    const auto shown = [this](const std::optional<Position>& cell) { return cell && sight_.shows(*cell); };
    // An effect is drawn where it lands (its target, else its source) when the viewer may see that cell,
    // and only along the part of its way the viewer may see: from a hidden cell it starts at its target.
    // A cell in sight where a unit hidden from the viewer stands counts as hidden: the effects of that
    // unit's acts, and of acts on it, show as they would out of sight.
    std::optional<Position> source = instance.source;
    std::optional<Position> target = instance.target;
    if (!shown(target ? target : source))
        return;
    if (target && !shown(source))
        source.reset();
    VfxInstance placed = instance;
    placed.source = source;
    VfxEffectState state{placed.withScreenPositions(centreOf(source), centreOf(target)), {}};
    if (!source)
        state.instance.sourceOffset.reset();
    if (instance.definition) {
        std::size_t layerIndex = 0;
        for (const VfxLayer& layer : instance.definition->layers) {
            if (layer.particles)
                state.particleSystems.emplace_back(*layer.particles, layer.gradientColors(), layer.delay,
                                                   std::hash<std::string>{}(instance.id) + layerIndex);
            ++layerIndex;
        }
    }
    std::erase_if(effects_, [&](const VfxEffectState& kept) { return kept.instance.id == instance.id; });
    effects_.push_back(std::move(state));
    runFrames();
}

void VfxRenderer::ended(const std::string& id) {
    const std::size_t before = effects_.size();
    std::erase_if(effects_, [&](const VfxEffectState& kept) { return kept.instance.id == id; });
    if (effects_.size() != before)
        runFrames();
}

void VfxRenderer::screenEffectFired(const VfxScreenConfig& config) {
    screen_ = config;
    screenTime_ = 0;
    runFrames();
}

void VfxRenderer::runFrames() {
    if (!ticker_.isRunning())
        ticker_.start(AnimationController::Mode::repeat);
}

double VfxRenderer::flashOpacity() const {
    if (!screen_ || !flashes(*screen_))
        return 0;
    const double t = std::clamp(screenTime_ / screen_->flashDuration, 0.0, 1.0);
    return std::clamp(screen_->flashIntensity * (1 - t), 0.0, 1.0);
}

void VfxRenderer::frame() {
    QRegion dirty(covered_);
    const bool flashWasShown = flashOpacity() > 0;
    if (screen_) {
        screenTime_ += kScreenStep;
        if (screenTime_ > screen_->flashDuration + screen_->shakeDuration) {
            screen_.reset();
            screenTime_ = 0;
        }
    }
    const QRectF area = VfxPainter::advance(effects_, nowSeconds());
    covered_ = area.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    dirty += covered_;
    if (flashWasShown || flashOpacity() > 0)
        dirty = QRegion(rect());
    lastRepaint_ = dirty;
    if (!dirty.isEmpty())
        update(dirty);
    if (effects_.empty() && !screen_) {
        ticker_.stop();
        covered_ = QRect();
    }
}

void VfxRenderer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!effects_.empty())
        VfxPainter::paint(painter, effects_);
    if (const double opacity = flashOpacity(); opacity > 0)
        painter.fillRect(rect(), theme::withAlpha(theme::argb(screen_->flashColor.value_or(kWhite)), opacity));
}

}  // namespace quorvane

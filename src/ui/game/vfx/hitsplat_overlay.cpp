/*
 * Animates and paints the floating combat numbers over the board. The controller's signals add and
 * remove entries in numbers_, and every entry's look is worked out afresh from the clock, so no
 * motion state is kept between frames. Each tick runs frame(), which only works out the region to
 * repaint; paintEvent() then draws the numbers from the same motionOf() and boxOf(). An entry
 * leaves when its removal signal comes or its id is added again, not when its display time runs
 * out. setBoard() has to come before the first number, since the sight given there decides which
 * numbers are accepted.
 */
#include "ui/game/vfx/hitsplat_overlay.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

#include "foundation/clock.h"
#include "ui/shell/easing.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// Negative because y grows downward: a number with stack index 2 sits 40 px higher.
constexpr double kStackStep = -20;
// The repaint region is built from this box, so a number has to fit in it even at its largest
// scale, 1.3.
constexpr QSizeF kNumberBox(120, 60);

// A track of weighted segments (weights in hundredths of the whole), each eased within itself.
struct Segment {
    double end;  // cumulative share at the segment's end
    double from;
    double to;
    const CubicBezier* curve;  // null: held
};

// Segments must be listed by rising end, since the first one whose end reaches p is taken. In the
// scale track, p = 0.2 passes the end 0.15 and lands in the segment from 0.15 to 0.25, halfway
// between its start and end, on the way from 1.3 to 0.9.
double track(std::initializer_list<Segment> segments, double p) {
    double begin = 0;
    double value = 0;
    for (const Segment& segment : segments) {
        value = segment.to;
        if (p <= segment.end) {
            if (!segment.curve)
                return segment.from;
            return tweenValue(p, segment.from, segment.to, begin, segment.end, *segment.curve);
        }
        begin = segment.end;
    }
    // Past the last end the value stays at the last segment's target; an empty list gives 0.
    return value;
}

}  // namespace

// Progress outside 0 to 1 is clamped, so a number that outlives its display time stays in its end
// state, faded out, until it is removed.
HitsplatMotion HitsplatMotion::at(double p) {
    p = std::clamp(p, 0.0, 1.0);
    HitsplatMotion motion;
    motion.scale = track({{0.15, 0.0, 1.3, &easing::easeOut},
                          {0.25, 1.3, 0.9, &easing::easeInOut},
                          {0.35, 0.9, 1.0, &easing::easeOut},
                          {0.75, 1.0, 1.0, nullptr},
                          {1.0, 1.0, 0.8, &easing::easeIn}},
                         p);
    // The rise waits until 0.35, where the scale has settled at 1.0, so the pop and the climb do
    // not overlap.
    motion.rise = track({{0.35, 0, 0, nullptr}, {1.0, 0, -40, &easing::easeOut}}, p);
    motion.opacity = std::clamp(
        track({{0.10, 0.0, 1.0, &easing::easeOut}, {0.65, 1.0, 1.0, nullptr}, {1.0, 1.0, 0.0, &easing::easeIn}}, p),
        0.0, 1.0);
    return motion;
}

HitsplatOverlay::HitsplatOverlay(HitsplatController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Leaves the widget's background unfilled, so the board below shows between the numbers.
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&controller, &HitsplatController::hitsplatStream, this, &HitsplatOverlay::added);
    connect(&controller, &HitsplatController::removalStream, this, &HitsplatOverlay::removed);
    connect(&ticker_, &AnimationController::ticked, this, &HitsplatOverlay::frame);
}

// Numbers already accepted are not checked against the new sight, and no repaint is asked for
// here; the new geometry counts from the next frame.
void HitsplatOverlay::setBoard(const BoardGeometry& geometry, const BoardSight& sight) {
    geometry_ = geometry;
    sight_ = sight;
}

void HitsplatOverlay::added(const HitsplatEvent& event) {
    const bool own = sight_.ownsUnit(event.unitId);
    if (!own && (!sight_.sees(event.position) || sight_.conceals(event.unitId)))
        return;
    // A repeated id replaces its old entry and restarts the animation. Erasing before the count
    // below keeps the old entry from raising its successor.
    std::erase_if(numbers_, [&](const Shown& shown) { return shown.event.id == event.id; });
    // The index is the count of numbers the unit already shows, fixed on arrival: with two present
    // the third gets 2.
    const int stack = static_cast<int>(std::count_if(
        numbers_.begin(), numbers_.end(), [&](const Shown& shown) { return shown.event.unitId == event.unitId; }));
    numbers_.push_back({event, QString::fromStdString(event.displayText()), stack, Clock::instance().nowMicros(),
                        event.style().displayDurationMs});
    if (!ticker_.isRunning())
        ticker_.start(AnimationController::Mode::repeat);
    // Asks for the first repaint at once instead of waiting for the next tick.
    frame();
}

void HitsplatOverlay::removed(const std::string& id) {
    const std::size_t before = numbers_.size();
    std::erase_if(numbers_, [&](const Shown& shown) { return shown.event.id == id; });
    // An id that was filtered out on arrival changes nothing. When the last number goes, this call
    // clears its pixels and stops the ticker.
    if (numbers_.size() != before)
        frame();
}

HitsplatMotion HitsplatOverlay::motionOf(const Shown& number) const {
    const double elapsedMs = static_cast<double>(Clock::instance().nowMicros() - number.shownMicros) / 1000.0;
    // 600 ms into a display time of 1200 ms gives 0.5. A duration of zero or less counts as
    // finished, which also avoids dividing by zero.
    return HitsplatMotion::at(number.durationMs > 0 ? elapsedMs / static_cast<double>(number.durationMs) : 1.0);
}

QRectF HitsplatOverlay::boxOf(const Shown& number) const {
    const QPointF anchor =
        geometry_.numberAnchor(number.event.position) + QPointF(BoardGeometry::kMargin, BoardGeometry::kMargin);
    // Both parts are negative or zero: a fully risen number with stack index 1 is lifted by 40 +
    // 20 = 60 px.
    const double lift = motionOf(number).rise + number.stackIndex * kStackStep;
    return QRectF(anchor.x() - kNumberBox.width() / 2, anchor.y() + lift - kNumberBox.height() / 2, kNumberBox.width(),
                  kNumberBox.height());
}

void HitsplatOverlay::frame() {
    // Starts from the area covered last time, so that pixels a number has moved away from are
    // repainted too.
    QRegion dirty(covered_);
    QRectF area;
    for (const Shown& number : numbers_)
        area |= boxOf(number);
    // Rounded outward to whole pixels and cut to the widget. This is one rectangle around all the
    // boxes, so numbers far apart also repaint what lies between them.
    covered_ = area.toAlignedRect() & rect();
    dirty += covered_;
    lastRepaint_ = dirty;
    if (!dirty.isEmpty())
        update(dirty);
    // Comes after the update above, which still needs the old covered_ to wipe the last number.
    if (numbers_.empty()) {
        ticker_.stop();
        covered_ = QRect();
    }
}

void HitsplatOverlay::paintEvent(QPaintEvent*) {
    if (numbers_.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shown& number : numbers_) {
        const HitsplatMotion motion = motionOf(number);
        // A new number starts at scale 0 and an expired one ends at opacity 0; neither has
        // anything to draw.
        if (!(motion.opacity > 0) || !(motion.scale > 0))
            continue;
        const HitsplatStyle style = number.event.style();
        QFont font = theme::plainFont(style.fontSize, style.fontWeight >= 600);
        // The reference stays valid across the radial() call below, because that inserts into the
        // cache's other hash.
        const QStaticText& text = cache_.text(number.text, font);
        const QRectF box = boxOf(number);
        painter.save();
        // With the origin at the box's centre, the scale grows the number around its middle and
        // the cached gradient, centred on the origin, falls in place.
        painter.translate(box.center());
        painter.scale(motion.scale, motion.scale);
        painter.setOpacity(motion.opacity);
        const QPointF topLeft(-text.size().width() / 2, -text.size().height() / 2);
        // A dark rim under the glyphs and a glow in the secondary colour keep the number readable.
        painter.setFont(font);
        if (style.secondaryColor) {
            const QColor glow = theme::withAlpha(theme::argb(*style.secondaryColor), 0.45);
            painter.setPen(Qt::NoPen);
            painter.setBrush(cache_.radial({{0, glow}, {1, theme::withAlpha(glow, 0)}}));
            painter.save();
            // Stretches the unit circle and its gradient into an ellipse reaching past the text: a
            // 40 by 20 text gets half axes of 30 and 16. The inner save and restore keep this
            // stretch off the glyphs.
            painter.scale(text.size().width() / 2 + 10, text.size().height() / 2 + 6);
            painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
            painter.restore();
        }
        painter.setPen(theme::argb(theme::colors::hitShadow));
        for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1.5)})
            painter.drawStaticText(topLeft + offset, text);
        painter.setPen(theme::argb(style.primaryColor));
        painter.drawStaticText(topLeft, text);
        painter.restore();
    }
}

}  // namespace quorvane

/*
 * Shows a story illustration, framed and captioned, over a shaded stage. setIllustration() takes
 * the new state, loads the picture if its path changed and starts the transition, whose ticks
 * repaint the widget. Loading leaves at most one of vector_, raster_ and missing_ set, and sizing
 * and painting choose by these. The geometry is not stored: each paint derives the frame from the
 * picture's size, the widget and the scale, then hangs the caption below it.
 */
#include "ui/story/illustration_overlay.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "foundation/asset_bundle.h"
#include "ui/game/box_shadow.h"
#include "ui/shell/animation_controller.h"
#include "ui/shell/easing.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr std::size_t kMaxIllustrationBytes = 8 * 1024 * 1024;
constexpr int kMaxIllustrationSide = 8192;
constexpr QSizeF kMissingBoxSize{300, 200};
constexpr char16_t kBrokenImageIcon = 0xe3ad;
const QColor kDeepPurple = theme::argb(theme::colors::illustrationGlow);

// Returns nothing for an absent asset, one above 8 MiB or one whose reading throws, so load() has
// a single failure case to handle. The QByteArray constructor copies the bytes, which therefore
// outlive the local vector.
std::optional<QByteArray> illustrationBytes(const std::string& path) {
    const std::string key = "assets/story/illustrations/" + path;
    try {
        const AssetBundle& assets = AssetBundle::instance();
        if (!assets.contains(key))
            return std::nullopt;
        const std::vector<std::byte> bytes = assets.readBytes(key);
        if (bytes.size() > kMaxIllustrationBytes)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool endsWithSvg(const std::string& path) {
    return QString::fromStdString(path).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

QFont captionFont() {
    QFont font = theme::plainFont(theme::type::control);
    font.setItalic(true);
    return font;
}

}  // namespace

IllustrationOverlay::IllustrationOverlay(QWidget* parent)
    : QWidget(parent), transition_(std::make_unique<AnimationController>(kTransitionMs)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    transition_->setValue(1.0);
    connect(transition_.get(), &AnimationController::ticked, this, qOverload<>(&QWidget::update));
}

// Defined here because the unique_ptr members need the complete AnimationController and
// QSvgRenderer types to delete them, and the header only declares those.
IllustrationOverlay::~IllustrationOverlay() = default;

void IllustrationOverlay::setIllustration(const IllustrationState& state) {
    // Both old values have to be taken before state_ is overwritten, as isShowing() reads state_.
    const bool wasShowing = isShowing();
    const std::optional<std::string> oldPath = state_.path;
    state_ = state;
    // A scale of zero or less would leave the frame no size; NaN also fails the comparison and
    // becomes 1.
    state_.scale = state.scale > 0 ? state.scale : 1.0;
    // A change of caption, position or scale alone keeps the decoded picture and just repaints.
    if (state_.path != oldPath)
        load();
    // A new picture, or showing or hiding one, runs the transition.
    if (state_.path != oldPath || isShowing() != wasShowing) {
        if (state_.transition == "none") {
            transition_->setValue(1.0);
        } else {
            transition_->setValue(0.0);
            transition_->start(AnimationController::Mode::once);
        }
    }
    update();
}

void IllustrationOverlay::load() {
    // Everything from the previous picture is cleared first, so a failed load cannot leave the old
    // one on show.
    vector_.reset();
    raster_ = QImage();
    missing_ = false;
    if (!state_.path)
        return;
    const std::optional<QByteArray> bytes = illustrationBytes(*state_.path);
    if (endsWithSvg(*state_.path)) {
        if (bytes) {
            auto picture = std::make_unique<QSvgRenderer>(*bytes);
            // frameSize() takes the default size as the natural size, so a picture without one
            // could not be laid out.
            if (picture->isValid() && !picture->defaultSize().isEmpty())
                vector_ = std::move(picture);
        }
        return;  // an unreadable vector picture leaves the frame empty
    }
    if (bytes) {
        QImage image = QImage::fromData(*bytes);
        // A side above 8192 is refused like undecodable data, and the picture then counts as
        // missing.
        if (!image.isNull() && image.width() <= kMaxIllustrationSide && image.height() <= kMaxIllustrationSide)
            raster_ = std::move(image);
    }
    missing_ = raster_.isNull();
}

QSizeF IllustrationOverlay::frameLimits() const {
    // In a widget of 1000 by 800, scale 1 allows 700 by 400 and scale 1.5 allows 1050 by 600. The
    // scale moves only this limit and does not enlarge a smaller picture.
    return QSizeF(0.7 * width() * state_.scale, 0.5 * height() * state_.scale);
}

QString IllustrationOverlay::missingImageText() const {
    if (!missing_ || !state_.path)
        return {};
    return QStringLiteral("Image not found:\n") + QString::fromStdString(*state_.path);
}

QSizeF IllustrationOverlay::frameSize() const {
    const QSizeF limits = frameLimits();
    QSizeF natural;
    if (vector_)
        natural = vector_->defaultSize();
    else if (!raster_.isNull())
        natural = raster_.size();
    else
        natural = kMissingBoxSize;
    // Shrinks but never enlarges: 1400 by 400 within limits of 700 by 400 becomes 700 by 200.
    if (natural.width() > limits.width() || natural.height() > limits.height())
        return natural.scaled(limits, Qt::KeepAspectRatio);
    return natural;
}

QRectF IllustrationOverlay::captionRect(const QRectF& frame) const {
    if (!state_.caption || state_.caption->empty())
        return {};
    const QFontMetricsF metrics(captionFont());
    const QString text = QString::fromStdString(*state_.caption);
    // Under a narrow frame the caption may still grow to 200. The 24 taken off for wrapping is the
    // padding of 12 on each side that paintEvent applies.
    const double maxWidth = std::max(frame.width(), 200.0);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, maxWidth - 24, 10000), Qt::AlignCenter | Qt::TextWordWrap, text);
    const double lineHeight = metrics.height() * 1.4;
    // The measured height is turned back into a line count so that each line can get 1.4 times its
    // height: with a font height of 20, bounds of 40 are 2 lines, and the box is 2 * 28 + 16 = 72
    // high.
    const int lines = std::max(1, static_cast<int>(std::round(bounds.height() / metrics.height())));
    const QSizeF size(std::min(maxWidth, bounds.width() + 24), lines * lineHeight + 16);
    return QRectF(QPointF(frame.center().x() - size.width() / 2, frame.bottom() + 12), size);
}

QRectF IllustrationOverlay::frameRect() const {
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QSizeF frame = frameSize();
    QRectF box(QPointF(0, 0), frame);
    // Measured with the frame at the origin, so the caption's bottom is the height of frame, gap
    // and caption together: 200 + 12 + 36 = 248. That whole column is what gets positioned.
    const QRectF caption = captionRect(box);
    const double columnHeight = caption.isEmpty() ? frame.height() : caption.bottom();
    const double columnWidth = std::max(frame.width(), caption.width());
    double x = area.center().x() - columnWidth / 2;
    double y = area.center().y() - columnHeight / 2;
    if (state_.position == "top")
        y = area.top();
    else if (state_.position == "bottom")
        y = area.bottom() - columnHeight;
    else if (state_.position == "left")
        x = area.left();
    else if (state_.position == "right")
        x = area.right() - columnWidth;
    // The caption can be wider than the frame. With a frame of 120 and a caption of 200, the frame
    // moves 40 to the right, and the caption, centred on it, starts at x.
    box.moveTopLeft(QPointF(x + (columnWidth - frame.width()) / 2, y));
    return box;
}

void IllustrationOverlay::paintEvent(QPaintEvent*) {
    if (!isShowing())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = state_.transition == "none" ? 1.0 : transition_->value();
    painter.setOpacity(t);
    painter.fillRect(rect(), theme::argb(theme::colors::illustrationShade));
    QRectF frame = frameRect();
    // Starts a tenth of the frame's height too low, 30 for a height of 300, and eases to its
    // place. The caption rectangle is taken from the moved frame below and so travels along.
    if (state_.transition == "slide")
        frame.translate(0, (1.0 - easing::easeOutCubic(t)) * 0.1 * frame.height());

    paintBoxShadow(painter, frame, 8, BoxShadow{theme::withAlpha(kDeepPurple, 0.4), 4, 20, {}});
    QPainterPath clip;
    clip.addRoundedRect(frame, 6, 6);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(frame, theme::argb(theme::colors::illustrationFrame));
    if (vector_) {
        vector_->render(&painter, frame);
    } else if (!raster_.isNull()) {
        painter.drawImage(frame, raster_);
    } else if (missing_) {
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::iconFont(theme::iconSize::emptyPage));
        painter.drawText(QRectF(frame.left(), frame.top() + 20, frame.width(), 60), Qt::AlignCenter,
                         QString(QChar(kBrokenImageIcon)));
        painter.setFont(theme::plainFont(theme::type::detail));
        painter.drawText(frame.adjusted(12, 84, -12, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         missingImageText());
    }
    // Drops the clip, which would cut off the outer half of the 2 wide edge drawn next.
    painter.restore();
    painter.setPen(QPen(theme::argb(theme::colors::illustrationEdge), 2));
    painter.drawRoundedRect(frame, 8, 8);

    const QRectF caption = captionRect(frame);
    if (!caption.isEmpty()) {
        painter.setBrush(theme::argb(theme::colors::captionFill));
        painter.setPen(QPen(theme::withAlpha(kDeepPurple, 0.5), 1));
        painter.drawRoundedRect(caption, 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(captionFont());
        painter.drawText(caption.adjusted(12, 8, -12, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(*state_.caption));
    }
}

}  // namespace quorvane

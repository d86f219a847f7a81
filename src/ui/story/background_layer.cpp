/*
 * Paints a widget's backdrop as a cross-fade between an outgoing and an incoming background, each
 * a gradient with an optional SVG picture over it. setBackground moves the shown id and its loaded
 * picture into the previous slots and restarts the fade; ticks repaint, and the end of the fade
 * empties those slots. Pictures are read lazily, by the first paint that needs them, through
 * pictureOf.
 */
#include "ui/story/background_layer.h"

#include <algorithm>
#include <array>

#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

#include "foundation/asset_bundle.h"
#include "ui/shell/animation_controller.h"
#include "ui/shell/easing.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Checked after the read, so it limits what the SVG parser is given, not what is read; exactly 4
// MiB still passes.
constexpr std::size_t kMaxBackgroundBytes = 4 * 1024 * 1024;

// A missing, oversized or invalid picture and any std::exception all end as null, which the
// painting code takes as "gradient only".
std::unique_ptr<QSvgRenderer> readBackgroundPicture(const std::string& id) {
    const std::string key = "assets/story/backgrounds/" + id + ".svg";
    try {
        const AssetBundle& assets = AssetBundle::instance();
        if (!assets.contains(key))
            return nullptr;
        const std::vector<std::byte> bytes = assets.readBytes(key);
        if (bytes.size() > kMaxBackgroundBytes)
            return nullptr;
        auto picture = std::make_unique<QSvgRenderer>(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        // paintBackground divides by the default size, so a picture with an empty one must not get
        // through.
        if (!picture->isValid() || picture->defaultSize().isEmpty())
            return nullptr;
        return picture;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

BackgroundLayer::BackgroundLayer(QWidget* parent)
    : QWidget(parent), fade_(std::make_unique<AnimationController>(kFadeMs)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(fade_.get(), &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    // The id is cleared together with its picture: left behind, it would make pictureOf answer a
    // later request for that id with null instead of reading the file.
    connect(fade_.get(), &AnimationController::finished, this, [this] {
        previous_.reset();
        previousPicture_.reset();
        previousLoadedId_.clear();
        update();
    });
}

// Defined here because the unique_ptr members need the complete AnimationController and
// QSvgRenderer, which the header only declares.
BackgroundLayer::~BackgroundLayer() = default;

std::pair<QColor, QColor> BackgroundLayer::fallbackGradient(const std::string& backgroundId) {
    struct Entry {
        const char* id;
        quint32 top;
        quint32 bottom;
    };
    namespace colors = theme::colors;
    static constexpr std::array<Entry, 10> table{{{"academy_entrance", colors::sceneIndigo, colors::sceneBlack},
                                                  {"training_grounds", colors::sceneBrown, colors::sceneGrey},
                                                  {"headmistress_chamber", colors::scenePurple, colors::sceneBlack},
                                                  {"battle_arena", colors::sceneRed, colors::sceneBlack},
                                                  {"library", colors::sceneLibrary, colors::sceneGrey},
                                                  {"courtyard", colors::sceneGreen, colors::sceneGrey},
                                                  {"starfield", colors::sceneBlack, colors::sceneIndigo},
                                                  {"void", colors::sceneBlack, colors::sceneBlack},
                                                  {"throne_room", colors::sceneAmber, colors::sceneBlack},
                                                  {"crystal_chamber", colors::sceneCyan, colors::scenePurple}}};
    for (const Entry& entry : table)
        if (backgroundId == entry.id)
            return {QColor::fromRgba(entry.top), QColor::fromRgba(entry.bottom)};
    return {theme::argb(theme::colors::sceneGrey), theme::argb(theme::colors::sceneBlack)};
}

// Setting the id already shown does nothing, so a running fade goes on. A change in mid-fade drops
// the older outgoing background at once and fades from the one that was coming in.
void BackgroundLayer::setBackground(const std::optional<std::string>& backgroundId) {
    if (backgroundId == current_)
        return;
    previous_ = current_;
    previousLoadedId_ = std::move(loadedId_);
    previousPicture_ = std::move(loadedPicture_);
    // A moved-from string has no guaranteed content, and its picture is now null; a leftover id
    // could pass for a loaded one.
    loadedId_.clear();
    current_ = backgroundId;
    fade_->stop();
    fade_->setValue(0.0);
    fade_->start(AnimationController::Mode::once);
    update();
}

// The previous slot is asked first, so painting the outgoing id does not push the incoming picture
// out of the other slot. A failed read is kept as null under its id and not retried while that id
// stays there.
QSvgRenderer* BackgroundLayer::pictureOf(const std::string& id) {
    if (id == previousLoadedId_)
        return previousPicture_.get();
    if (id != loadedId_) {
        loadedId_ = id;
        loadedPicture_ = readBackgroundPicture(id);
    }
    return loadedPicture_.get();
}

void BackgroundLayer::paintBackground(QPainter& painter, const std::optional<std::string>& id, double opacity) {
    painter.setOpacity(opacity);
    const QRectF area = rect();
    if (!id) {
        painter.fillRect(area, Qt::black);
        return;
    }
    const auto [top, bottom] = fallbackGradient(*id);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(area, gradient);
    if (QSvgRenderer* picture = pictureOf(*id)) {
        // Cover the area, cropping what overflows.
        const QSizeF natural = picture->defaultSize();
        // The larger ratio covers both sides: an 800 x 600 picture on a 1600 x 900 area gives 2
        // and 1.5, so it is drawn at 1600 x 1200 and loses 150 pixels at the top and bottom.
        const double scale = std::max(area.width() / natural.width(), area.height() / natural.height());
        const QSizeF drawn = natural * scale;
        const QRectF target(area.center().x() - drawn.width() / 2, area.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.save();
        painter.setClipRect(area);
        picture->render(&painter, target);
        painter.restore();
    }
}

void BackgroundLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no fade running and nothing fading out, the controller's value is ignored and the
    // current background is drawn at full strength. A fade from no id has an empty previous_, so t
    // < 1 is what keeps the black fading out.
    const double t = fade_->isRunning() || previous_ ? fade_->value() : 1.0;
    if (previous_ || t < 1.0) {
        paintBackground(painter, previous_, 1.0 - easing::easeOut(t));
        paintBackground(painter, current_, easing::easeIn(t));
    } else {
        paintBackground(painter, current_, 1.0);
    }
    painter.setOpacity(1.0);
    const QRectF area = rect();
    // On 1600 x 900 the radius is 1080: the middle stays clear for 324 pixels, and the corners,
    // about 918 from the centre, reach 0.85 of the gradient.
    const double radius = 1.2 * std::min(area.width(), area.height());
    QRadialGradient vignette(area.center(), radius);
    vignette.setColorAt(0.0, theme::argb(theme::colors::transparent));
    vignette.setColorAt(0.3, theme::argb(theme::colors::transparent));
    vignette.setColorAt(0.7, theme::argb(theme::colors::vignetteMiddle));
    vignette.setColorAt(1.0, theme::argb(theme::colors::vignetteEdge));
    painter.fillRect(area, vignette);
}

}  // namespace quorvane

#include "ui/splash/splash_screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/app_mode_config.h"
#include "foundation/log.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/easing.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui/splash/splash_painters.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

using theme::argb;
using theme::withAlpha;
using Mode = AnimationController::Mode;

// The twinkle value at which the sun's pulse is full.
constexpr double kFullPulseTwinkle = 0.25;

// A slow layer's animation value rounded to its frame, so that its cache is reused between frames in
// which it would not visibly change.
double frameKey(double value, int steps) {
    return std::round(value * steps) / steps;
}

}  // namespace

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent), navigateTimer_(Clock::instance()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    starTwinkle_.start(Mode::repeat);
    titleGlow_.start(Mode::pingPong);
    pressButton_.start(Mode::pingPong);
    shootingStar_.start(Mode::repeat);
    nebula_.start(Mode::pingPong);
    planet_.start(Mode::repeat);
    orbit_.start(Mode::repeat);
    // Every controller repaints the screen; the shared frame ticker advances them together, and Qt merges
    // the update requests of one frame into a single paint.
    for (AnimationController* controller :
         {&starTwinkle_, &titleGlow_, &pressButton_, &fadeIn_, &shootingStar_, &nebula_, &planet_, &orbit_, &exit_}) {
        connect(controller, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    }
    scene_ = SplashScene::generate(random_);
    navigateToMenu_ = [this] { navigateToMainMenu(); };
    spawnDetached(initializeApp(), "SplashScreen");
}

// The pictures the painters keep between frames go with the screen.
SplashScreen::~SplashScreen() {
    splash::releaseSkyPictures();
    splash::releasePlanetPictures();
    SplashSoftLayer::releaseScratch();
}

QCoro::Task<void> SplashScreen::initializeApp() {
    std::string failure;
    try {
        devLogInfo("Splash screen initializing");
        co_await guard_(Clock::instance().delay(kPauseMs));
        devLogInfo("Initialization complete, ready for input");
        isLoading_ = false;
        isReady_ = true;
        fadeIn_.start(Mode::once);
        setFocus();
        update();
        co_return;
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    Log::line("SplashScreen", "ERROR: " + failure + "\n(no stack trace)");
    devLog(ManagementLogLevel::error, "Initialization failed: " + failure);
    if (!guard_.isDisposed())
        showErrorDialog(QString::fromStdString(failure));
}

void SplashScreen::showErrorDialog(const QString& error) {
    if (errorDialog_)
        errorDialog_->deleteLater();
    // An in-window modal panel: it covers the screen (clicks outside the box do not close it).
    auto* shade = new QWidget(this);
    shade->setAttribute(Qt::WA_StyledBackground);
    shade->setStyleSheet(QStringLiteral("background: rgba(0,0,0,150);"));
    shade->setGeometry(rect());
    auto* box = new QWidget(shade);
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; color: %2;")
                           .arg(theme::css(theme::colors::dialogFill), theme::css(theme::colors::dialogText)));
    auto* layout = new QVBoxLayout(box);
    auto* title = new QLabel(i18n("errors.unknown"), box);
    title->setStyleSheet(theme::fontSize(theme::type::pageTitle) + QStringLiteral(" font-weight: bold;"));
    auto* text = new QLabel(i18n("errors.unknown") + QStringLiteral(": ") + error, box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto* retry = new QPushButton(i18n("common.retry"), box);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(retry, 0, Qt::AlignRight);
    box->setFixedWidth(400);
    box->adjustSize();
    box->move((width() - box->width()) / 2, (height() - box->height()) / 2);
    connect(retry, &QPushButton::clicked, this, [this] {
        errorDialog_->deleteLater();
        errorDialog_ = nullptr;
        isLoading_ = true;
        isReady_ = false;
        update();
        spawnDetached(initializeApp(), "SplashScreen");
    });
    errorDialog_ = shade;
    shade->show();
}

double SplashScreen::contentScale(double height) {
    return std::clamp(height / 600.0, 0.5, 1.0);
}

SplashScreen::ExitValues SplashScreen::exitValues(double t) {
    return {tweenValue(t, 1.0, 0.0, 0.0, 0.3, easing::easeOut), tweenValue(t, 1.0, 0.0, 0.0, 0.6, easing::easeInOut),
            tweenValue(t, 1.0, 1.08, 0.0, 0.8, easing::easeInOut), tweenValue(t, 1.0, 0.7, 0.0, 0.8, easing::easeIn)};
}

bool SplashScreen::handleKeyEvent(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (event.key() == Qt::Key_F11)
        return false;
    bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter && (event.modifiers() & Qt::AltModifier))
        return false;
    if (!isReady_ || isExiting_)
        return false;
    onInputDetected();
    return true;
}

void SplashScreen::keyPressEvent(QKeyEvent* event) {
    if (handleKeyEvent(*event)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void SplashScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        onInputDetected();
}

void SplashScreen::onInputDetected() {
    if (!isReady_ || isExiting_)
        return;
    isExiting_ = true;
    devLogInfo("Input detected, starting exit animation");
    exit_.start(Mode::once);
    update();
    navigateTimer_.startSingleShot(kNavigateDelayMs, [this] {
        if (navigateToMenu_)
            navigateToMenu_();
    });
}

void SplashScreen::navigateToMainMenu() {
    if (Router* router = Router::of(this))
        router->replaceNamedWithFade("/main-menu");
}

void SplashScreen::resizeEvent(QResizeEvent*) {
    if (errorDialog_)
        errorDialog_->setGeometry(rect());
    update();
}

void SplashScreen::paintBackdrop(QPainter& painter, QSizeF size) {
    // Steps fine enough that the breathing nebulae and the sun's pulse change no visible pixel between two.
    const double nebulaKey = frameKey(nebula_.value(), 30);
    const double sunKey = frameKey(starTwinkle_.value(), 20);
    const QSize canvas = this->size();
    const QSize halfCanvas((canvas.width() + 1) / 2, (canvas.height() + 1) / 2);
    if (nebulaHalf_.size() != halfCanvas || nebulaKey_ != nebulaKey) {
        // The nebulae blur over hundreds of pixels: painted at a quarter of the resolution, they are
        // brought to half size for the backdrop.
        const QSize quarterCanvas((halfCanvas.width() + 1) / 2, (halfCanvas.height() + 1) / 2);
        if (nebulaQuarter_.size() != quarterCanvas)
            nebulaQuarter_ = QImage(quarterCanvas, QImage::Format_RGB32);
        nebulaQuarter_.fill(argb(theme::colors::splashBackground));
        QPainter layer(&nebulaQuarter_);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.scale(0.25, 0.25);
        splash::paintNebulae(layer, size, scene_.nebulae, nebulaKey);
        layer.end();
        if (nebulaHalf_.size() != halfCanvas)
            nebulaHalf_ = QImage(halfCanvas, QImage::Format_RGB32);
        SplashSoftLayer::upscaleTwice(nebulaQuarter_, nebulaHalf_.rect(), nebulaHalf_);
        nebulaKey_ = nebulaKey;
    }
    const std::array<double, 2> backdropKey{nebulaKey, sunKey};
    if (backdropCache_.size() != canvas || backdropKey_ != backdropKey) {
        // The sun's glow pulses faster than the nebulae breathe: it is painted over a copy of them. Its wide
        // haze only changes its alpha with the pulse, so it is painted once at full pulse and blended with
        // the pulse as opacity; the flares and disc, which also change in size, are painted anew. The
        // pictures are reused: a new one of this size costs more than painting it.
        if (hazeHalf_.size() != halfCanvas) {
            SplashSoftLayer::paintHalf(
                canvas,
                [&](QPainter& layer) {
                    splash::paintDistantSun(layer, size, kFullPulseTwinkle, splash::SunParts::haze);
                },
                hazeHalf_);
        }
        if (backdropHalf_.size() != halfCanvas)
            backdropHalf_ = QImage(halfCanvas, QImage::Format_RGB32);
        std::memcpy(backdropHalf_.bits(), nebulaHalf_.constBits(), static_cast<std::size_t>(nebulaHalf_.sizeInBytes()));
        QPainter layer(&backdropHalf_);
        layer.setOpacity(splash::sunPulse(sunKey) / splash::sunPulse(kFullPulseTwinkle));
        layer.drawImage(0, 0, hazeHalf_);
        layer.setOpacity(1.0);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.scale(0.5, 0.5);
        splash::paintDistantSun(layer, size, sunKey, splash::SunParts::disc);
        layer.end();
        // Every pixel is opaque: drawn as such, the copy needs no blending.
        if (backdropCache_.size() != canvas)
            backdropCache_ = QImage(canvas, QImage::Format_RGB32);
        SplashSoftLayer::upscaleTwice(backdropHalf_, backdropCache_.rect(), backdropCache_);
        backdropKey_ = backdropKey;
    }
    // The rays turn a tenth of a radian a second: redrawn over a copy of the backdrop twenty times a second,
    // a step moves their faint edges by less than a pixel within a hundred pixels of the sun.
    const double raysKey = frameKey(starTwinkle_.value(), 60);
    if (backdropWithRays_.size() != canvas || raysBackdropKey_ != backdropKey || raysKey_ != raysKey) {
        if (backdropWithRays_.size() != canvas)
            backdropWithRays_ = QImage(canvas, QImage::Format_RGB32);
        std::memcpy(backdropWithRays_.bits(), backdropCache_.constBits(),
                    static_cast<std::size_t>(backdropCache_.sizeInBytes()));
        QPainter layer(&backdropWithRays_);
        layer.setRenderHint(QPainter::Antialiasing);
        splash::paintDistantSun(layer, size, raysKey, splash::SunParts::rays);
        raysBackdropKey_ = backdropKey;
        raysKey_ = raysKey;
    }
    painter.drawImage(0, 0, backdropWithRays_);
}

// Repaints the layer of each constellation whose colours keep still where its brightest picture changed
// (one layer per constellation, in the sky's order), and collects the ones that follow the planet's light.
bool SplashScreen::updateSteadyConstellations(std::vector<SplashSoftLayer>& layers, QSizeF size, splash::PaintPass pass,
                                              std::vector<SplashConstellation>& accented) {
    const std::vector<SplashConstellation>& placements = scene_.constellations;
    bool repainted = false;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const SplashConstellation& placement = placements[i];
        if (splash::isAccented(placement)) {
            accented.push_back(placement);
            continue;
        }
        const double brightest = splash::brightestTwinkle(placement);
        repainted |= layers[i].update(this->size(), {brightest, 0}, [&](QPainter& layer) {
            splash::paintConstellations(layer, size, {placement}, brightest, 0.0, pass);
        });
    }
    return repainted;
}

void SplashScreen::paintConstellationGlows(QPainter& painter, QSizeF size, double twinkleKey, double planetKey) {
    // A constellation's halos change only in alpha with its twinkle, in proportion to its emphasis: each is
    // painted once at its brightest and drawn with its emphasis as opacity. The two whose colours follow
    // the planet's light come last in the sky's order and have layers that are repainted; the wide glows
    // about them change with the planet alone and blur far, so they are painted apart, at a quarter of the
    // resolution. All are composed into one picture when the rounded twinkle or planet changes.
    const std::vector<SplashConstellation>& placements = scene_.constellations;
    constellationGlows_.resize(placements.size());
    std::vector<SplashConstellation> accented;
    bool repainted = updateSteadyConstellations(constellationGlows_, size, splash::PaintPass::soft, accented);
    repainted |= accentGlow_.update(this->size(), {planetKey, 0}, [&](QPainter& layer) {
        splash::paintConstellations(layer, size, accented, twinkleKey, planetKey, splash::PaintPass::soft,
                                    splash::ConstellationParts::accentGlows);
    });
    repainted |= accentedConstellationGlow_.update(this->size(), {twinkleKey, planetKey}, [&](QPainter& layer) {
        splash::paintConstellations(layer, size, accented, twinkleKey, planetKey, splash::PaintPass::soft,
                                    splash::ConstellationParts::figures);
    });

    if (repainted || constellationGlowKey_ != std::array<double, 2>{twinkleKey, planetKey}) {
        constellationGlowKey_ = {twinkleKey, planetKey};
        QRect bounds = accentGlow_.bounds() | accentedConstellationGlow_.bounds();
        for (const SplashSoftLayer& glow : constellationGlows_)
            bounds |= glow.bounds();
        constellationGlowBounds_ = bounds;
        if (constellationGlow_.width() < bounds.width() || constellationGlow_.height() < bounds.height()) {
            constellationGlow_ =
                QImage(bounds.size().expandedTo(constellationGlow_.size()), QImage::Format_ARGB32_Premultiplied);
        }
        QPainter layer(&constellationGlow_);
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        layer.fillRect(QRect(QPoint(0, 0), bounds.size()), Qt::transparent);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        layer.translate(-bounds.topLeft());
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const SplashConstellation& placement = placements[i];
            if (splash::isAccented(placement))
                continue;
            constellationGlows_[i].draw(
                layer, splash::constellationEmphasis(placement, twinkleKey) /
                           splash::constellationEmphasis(placement, splash::brightestTwinkle(placement)));
        }
        accentGlow_.draw(layer);
        accentedConstellationGlow_.draw(layer);
        layer.end();
        // Drawn as a whole picture, which the raster engine blends in one go.
        constellationGlowKept_ = bounds.isEmpty()
                                     ? QImage()
                                     : QImage(constellationGlow_.bits(), bounds.width(), bounds.height(),
                                              constellationGlow_.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    }
    if (!constellationGlowBounds_.isEmpty())
        painter.drawImage(QPointF(constellationGlowBounds_.topLeft()), constellationGlowKept_);
}

void SplashScreen::paintConstellationFigures(QPainter& painter, QSizeF size, double twinkle, double planet) {
    // The lines and stars of a constellation whose colours keep still also change only in alpha with its
    // emphasis: each figure is painted once at its brightest, at full resolution, and drawn with its
    // emphasis as opacity. Scaled (as in the exit's zoom), and for the two that follow the planet's light,
    // the figures are painted as they are.
    const std::vector<SplashConstellation>& placements = scene_.constellations;
    if (painter.transform().type() > QTransform::TxTranslate) {
        splash::paintConstellations(painter, size, placements, twinkle, planet, splash::PaintPass::crisp);
        return;
    }
    constellationFigures_.resize(placements.size(), SplashSoftLayer(SplashSoftLayer::Resolution::full));
    std::vector<SplashConstellation> accented;
    updateSteadyConstellations(constellationFigures_, size, splash::PaintPass::crisp, accented);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const SplashConstellation& placement = placements[i];
        if (splash::isAccented(placement))
            continue;
        const double brightest = splash::brightestTwinkle(placement);
        constellationFigures_[i].draw(painter, splash::constellationEmphasis(placement, twinkle) /
                                                   splash::constellationEmphasis(placement, brightest));
    }
    splash::paintConstellations(painter, size, accented, twinkle, planet, splash::PaintPass::crisp);
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = this->size();
    ExitValues exit = exitValues(exit_.value());

    painter.save();
    QPointF centre(size.width() / 2, size.height() / 2);
    painter.translate(centre);
    painter.scale(exit.planetZoom, exit.planetZoom);
    painter.translate(-centre);
    paintBackdrop(painter, size);
    double twinkle = starTwinkle_.value();
    double orbit = orbit_.value();
    double planet = planet_.value();
    // The soft halos and glows of the constellations and the moons change slowly against their crisp
    // stars and bodies: they are cached at a lower rate (blurred, a step between two is not seen), the
    // crisp parts paint every frame.
    splash::paintStarClusters(painter, size, scene_.clusters, twinkle);
    splash::paintStarField(painter, size, scene_.stars, twinkle);
    const double constellationTwinkle = frameKey(twinkle, 48), planetKey = frameKey(planet, 150);
    paintConstellationGlows(painter, size, constellationTwinkle, planetKey);
    paintConstellationFigures(painter, size, twinkle, planet);
    const double orbitKey = frameKey(orbit, 960), moonTwinkleKey = frameKey(twinkle, 24);
    moonGlowBehind_.update(this->size(), {orbitKey, moonTwinkleKey}, [&](QPainter& layer) {
        splash::paintOrbitingMoons(layer, size, scene_.moons, orbitKey, moonTwinkleKey, true, splash::PaintPass::soft);
    });
    moonGlowBehind_.draw(painter);
    splash::paintOrbitingMoons(painter, size, scene_.moons, orbit, twinkle, true, splash::PaintPass::crisp);
    // The planet's glow is wide and soft, its body crisp but small on the canvas.
    planetGlow_.update(this->size(), {planetKey, 0},
                       [&](QPainter& layer) { splash::paintPlanet(layer, size, planetKey, splash::PaintPass::soft); });
    planetGlow_.draw(painter);
    planetBody_.update(this->size(), {planetKey, 0},
                       [&](QPainter& layer) { splash::paintPlanet(layer, size, planetKey, splash::PaintPass::crisp); });
    planetBody_.draw(painter);
    moonGlowFront_.update(this->size(), {orbitKey, moonTwinkleKey}, [&](QPainter& layer) {
        splash::paintOrbitingMoons(layer, size, scene_.moons, orbitKey, moonTwinkleKey, false, splash::PaintPass::soft);
    });
    moonGlowFront_.draw(painter);
    splash::paintOrbitingMoons(painter, size, scene_.moons, orbit, twinkle, false, splash::PaintPass::crisp);
    splash::paintShootingStars(painter, size, scene_.shootingStars, shootingStar_.value());
    painter.restore();

    // Vignette: darkening towards the edges, tightening during the exit; painted once per size and radius.
    if (vignetteCache_.size() != this->size() || vignetteKey_ != exit.vignette) {
        vignetteCache_ = QImage(this->size(), QImage::Format_ARGB32_Premultiplied);
        vignetteCache_.fill(Qt::transparent);
        QPainter layer(&vignetteCache_);
        QColor background = argb(theme::colors::splashBackground);
        QRadialGradient vignette(centre, std::max(1.0, exit.vignette * std::min(size.width(), size.height())));
        vignette.setColorAt(0.0, Qt::transparent);
        vignette.setColorAt(0.6, withAlpha(background, 0.3));
        vignette.setColorAt(1.0, withAlpha(background, 0.85));
        layer.fillRect(rect(), vignette);
        vignetteKey_ = exit.vignette;
    }
    painter.drawImage(0, 0, vignetteCache_);

    paintForeground(painter, size);
}

void SplashScreen::paintForeground(QPainter& painter, QSizeF size) {
    ExitValues exit = exitValues(exit_.value());
    double u = contentScale(size.height());
    double g = titleGlow_.value();

    double logoSize = std::clamp(120.0 * u, 40.0, 120.0);
    double titleSize = std::clamp(44.0 * u, 18.0, 44.0);
    double slot = 80.0 * u;
    double columnHeight = logoSize + 24 * u + titleSize * 1.3 + 64 * u + slot;
    QPointF centre(size.width() / 2, size.height() / 2);

    painter.save();
    painter.setOpacity(exit.uiFade);
    double shrink = 1.0 - 0.05 * exit_.value();
    painter.translate(centre);
    painter.scale(shrink, shrink);
    painter.translate(-centre);

    double y = centre.y() - columnHeight / 2;
    // Logo with its glow.
    QPointF logoCentre(centre.x(), y + logoSize / 2);
    double glowAlpha = (0.5 + 0.5 * g) * 0.6;
    double blur = (50 + 30 * g) * logoSize / 120;
    double spread = (10 + 10 * g) * logoSize / 120;
    splash::paintSoftCircle(painter, logoCentre, logoSize / 2 + spread, withAlpha(argb(theme::colors::glow), glowAlpha),
                            blur / 2);
    const QRectF logoBox(logoCentre.x() - logoSize, logoCentre.y() - logoSize, 2 * logoSize, 2 * logoSize);
    const QColor logoColor = theme::lerp(argb(theme::colors::lightLavender), Qt::white, 0.5 * g);
    logoMask_.keep(logoBox, [&](QPainter& mask) {
        mask.setFont(theme::iconFont(logoSize));
        mask.setPen(Qt::white);
        mask.drawText(logoBox, Qt::AlignCenter, theme::icon(theme::icons::stars));
    });
    if (!logoMask_.fill(painter, logoBox, logoColor)) {
        painter.setFont(theme::iconFont(logoSize));
        painter.setPen(logoColor);
        painter.drawText(logoBox, Qt::AlignCenter, theme::icon(theme::icons::stars));
    }
    y += logoSize + 24 * u;

    // Title: capitals with a white band sweeping across.
    QFont titleFont = font();
    titleFont.setPixelSize(static_cast<int>(std::lround(titleSize)));
    titleFont.setBold(true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 10 * u);
    // The title's outline changes only with the scale; making it costs more than filling it.
    if (titlePath_.isEmpty() || titlePathScale_ != u) {
        titlePath_ = QPainterPath();
        titlePath_.addText(0, 0, titleFont, i18n("app.title").toUpper());
        titlePathScale_ = u;
    }
    const QPainterPath& titlePath = titlePath_;
    QRectF box = titlePath.boundingRect();
    double fit = std::min(1.0, (size.width() * 0.9) / std::max(1.0, box.width()));
    QTransform place;
    place.translate(centre.x(), y + titleSize * 0.65);
    place.scale(fit, fit);
    place.translate(-box.center().x(), -box.center().y());
    QPainterPath placed = place.map(titlePath);
    QRectF placedBox = placed.boundingRect();
    titleMask_.keep(placedBox, [&](QPainter& mask) { mask.fillPath(placed, Qt::white); });
    double x = 2 * g - 0.5;
    QLinearGradient shimmer(placedBox.topLeft(), placedBox.topRight());
    shimmer.setColorAt(std::clamp(x - 0.3, 0.0, 1.0), argb(theme::colors::titleShimmer));
    shimmer.setColorAt(std::clamp(x, 0.0, 1.0), Qt::white);
    shimmer.setColorAt(std::clamp(x + 0.3, 0.0, 1.0), argb(theme::colors::titleShimmer));
    if (!titleMask_.fill(painter, placedBox, shimmer))
        painter.fillPath(placed, shimmer);
    y += titleSize * 1.3 + 64 * u;

    // The slot: loading line, or the prompt.
    QRectF slotRect(0, y, size.width(), slot);
    if (isLoading_) {
        double turn = std::fmod(starTwinkle_.value() * 3.0, 1.0);
        QRectF spinner(centre.x() - 14, slotRect.center().y() - 24, 28, 28);
        painter.setPen(QPen(argb(theme::colors::lavender), 2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(spinner, static_cast<int>(-turn * 360 * 16), 100 * 16);
        QFont loading = font();
        loading.setPixelSize(theme::type::control);
        loading.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        painter.setFont(loading);
        painter.setPen(argb(theme::colors::lightLavender));
        painter.drawText(QRectF(0, spinner.bottom() + 8, size.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                         i18n("splash.loading"));
    } else {
        double p = pressButton_.value();
        QFont prompt = font();
        prompt.setPixelSize(theme::type::section);
        prompt.setWeight(QFont::DemiBold);
        prompt.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        painter.save();
        painter.setOpacity(painter.opacity() * fadeIn_.value() * exit.buttonFade);
        painter.translate(slotRect.center());
        painter.scale(1 + 0.02 * p, 1 + 0.02 * p);
        painter.setFont(prompt);
        painter.setPen(withAlpha(Qt::white, 0.7 + 0.3 * p));
        painter.drawText(QRectF(-size.width() / 2, -slot / 2, size.width(), slot), Qt::AlignCenter,
                         i18n("splash.press_any_button"));
        painter.restore();
    }
    painter.restore();

    // Version label, bottom right.
    painter.save();
    painter.setOpacity(exit.uiFade);
    QFont versionFont = font();
    versionFont.setPixelSize(theme::type::small);
    QFontMetricsF metrics(versionFont);
    double right = size.width() - 16;
    double bottom = size.height() - 16;
    double textWidth = metrics.horizontalAdvance(versionText());
    painter.setFont(versionFont);
    painter.setPen(argb(theme::colors::versionText));
    painter.drawText(QRectF(right - textWidth, bottom - metrics.height(), textWidth, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, versionText());
    if (AppModeConfig::isDemo()) {
        QFont badgeFont = font();
        badgeFont.setPixelSize(theme::type::caption);
        badgeFont.setBold(true);
        badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QFontMetricsF badgeMetrics(badgeFont);
        double bw = badgeMetrics.horizontalAdvance(QStringLiteral("DEMO")) + 20;
        double bh = badgeMetrics.height() + 6;
        QRectF badge(right - textWidth - 8 - bw, bottom - (metrics.height() + bh) / 2, bw, bh);
        painter.setPen(QPen(withAlpha(argb(theme::colors::lavender), 0.5), 1));
        painter.setBrush(withAlpha(argb(theme::colors::badgeFill), 0.7));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setFont(badgeFont);
        painter.setPen(argb(theme::colors::lightLavender));
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("DEMO"));
    }
    painter.restore();
}

}  // namespace quorvane

#pragma once

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "foundation/clock.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "ui/shell/animation_controller.h"
#include "ui/splash/splash_scene.h"

class QKeyEvent;

namespace quorvane {

// The first screen of the default flow: an animated night sky with the game's title. It shows a loading
// line for 1500 ms, then invites any key or click; on the first accepted input it plays a one-second exit
// and, 600 ms after the input, replaces itself with the main menu through the fade-and-scale transition.
// F11 and Alt+Enter belong to the fullscreen handler and never start the exit.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPauseMs = 1500;
    static constexpr int kNavigateDelayMs = 600;

    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    bool isLoading() const { return isLoading_; }
    bool isReady() const { return isReady_; }
    bool isExiting() const { return isExiting_; }
    const SplashScene& scene() const { return scene_; }

    // Whether a key event is accepted as input: key-downs only, never F11 or Alt+Enter, and only while the
    // screen is ready and not yet exiting.
    bool handleKeyEvent(const QKeyEvent& event);

    // Starts the exit when ready and not yet exiting.
    void onInputDetected();

    // Where the exit leads; by default the main menu in place of this page. Tests may replace it.
    void setNavigateToMenu(std::function<void()> navigate) { navigateToMenu_ = std::move(navigate); }

    // The foreground scale factor: the height over 600, held within 0.5..1.
    static double contentScale(double height);

    // The exit's derived values at exit-controller value t.
    struct ExitValues {
        double buttonFade, uiFade, planetZoom, vignette;
    };
    static ExitValues exitValues(double t);

    // The version label's text and whether the "DEMO" badge stands before it.
    static QString versionText() { return QStringLiteral("v0.1.53-alpha"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> initializeApp();
    void navigateToMainMenu();
    void showErrorDialog(const QString& error);
    void paintBackdrop(QPainter& painter, QSizeF size);
    void paintForeground(QPainter& painter, QSizeF size);

    bool isLoading_ = true;
    bool isReady_ = false;
    bool isExiting_ = false;

    AnimationController starTwinkle_{3000, this};
    AnimationController titleGlow_{2000, this};
    AnimationController pressButton_{1200, this};
    AnimationController fadeIn_{800, this};
    AnimationController shootingStar_{8000, this};
    AnimationController nebula_{6000, this};
    AnimationController planet_{30000, this};
    AnimationController orbit_{120000, this};
    AnimationController exit_{1000, this};

    Random random_;
    SplashScene scene_;

    // Slow layers (nebulae and sun, planet, vignette) are cached and repainted only when their
    // (frame-rounded) animation values change; the large soft parts of the backdrop are painted at half
    // resolution, where the blur loses nothing. The star layers paint every frame from cached sprites.
    QImage softLayer(QSizeF size, const std::function<void(QPainter&)>& paint) const;
    QImage backdropCache_;
    double backdropKey_ = -1;
    QImage planetCache_;
    double planetKey_ = -1;
    QImage vignetteCache_;
    double vignetteKey_ = -1;
    // A soft layer kept only where it has pixels: `image` covers the canvas rectangle at `offset`.
    struct LayerCache {
        QImage image;
        QPoint offset;
        QSize canvas;
        std::array<double, 2> key{-1, -1};
    };
    // Paints a soft layer at half resolution into `cache` when its key changed, then draws the cache.
    void paintCachedSoftLayer(QPainter& painter, LayerCache& cache, std::array<double, 2> key,
                              const std::function<void(QPainter&)>& paint);
    // The smallest rectangle holding every pixel that is not fully transparent; empty when none is.
    static QRect paintedBounds(const QImage& image);
    LayerCache sunGlow_;
    LayerCache constellationGlow_;
    LayerCache moonGlowBehind_;
    LayerCache moonGlowFront_;
    QPainterPath titlePath_;
    double titlePathScale_ = -1;

    QWidget* errorDialog_ = nullptr;
    std::function<void()> navigateToMenu_;
    ScopedTimer navigateTimer_;
    TaskGuard guard_;
};

}  // namespace quorvane

#pragma once

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/clock.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "ui/shell/animation_controller.h"
#include "ui/splash/splash_scene.h"
#include "ui/splash/splash_shape_mask.h"
#include "ui/splash/splash_soft_layer.h"

class QKeyEvent;

namespace quorvane {

namespace splash {
enum class PaintPass;
}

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
    bool updateSteadyConstellations(std::vector<SplashSoftLayer>& layers, QSizeF size, splash::PaintPass pass,
                                    std::vector<SplashConstellation>& accented);
    void paintConstellationGlows(QPainter& painter, QSizeF size, double twinkleKey, double planetKey);
    void paintConstellationFigures(QPainter& painter, QSizeF size, double twinkle, double planet);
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

    // Slow layers are cached and repainted only when their (frame-rounded) animation values change. The
    // backdrop holds the nebulae and the sun's glow over the background colour, composed at half
    // resolution (where their blur loses nothing) and brought to full size once per change, so that each
    // frame starts with one opaque copy. The star layers paint every frame from cached sprites.
    QImage nebulaQuarter_;
    QImage nebulaHalf_;
    double nebulaKey_ = -1;
    QImage hazeHalf_;
    QImage backdropHalf_;
    QImage backdropCache_;
    std::array<double, 2> backdropKey_{-1, -1};
    // The backdrop with the sun's turning rays over it.
    QImage backdropWithRays_;
    std::array<double, 2> raysBackdropKey_{-1, -1};
    double raysKey_ = -1;
    // The halos of each constellation whose colours keep still, painted at its brightest (empty for the
    // two that follow the planet's light, which have two layers of their own), and all of them composed.
    std::vector<SplashSoftLayer> constellationGlows_;
    // The lines and stars of the same constellations, at full resolution.
    std::vector<SplashSoftLayer> constellationFigures_;
    SplashSoftLayer accentGlow_{SplashSoftLayer::Resolution::quarter};
    SplashSoftLayer accentedConstellationGlow_;
    QImage constellationGlow_;
    QImage constellationGlowKept_;  // its part that holds the bounds
    QRect constellationGlowBounds_;
    std::array<double, 2> constellationGlowKey_{-1, -1};
    SplashSoftLayer moonGlowBehind_{SplashSoftLayer::Resolution::quarter};
    SplashSoftLayer planetGlow_{SplashSoftLayer::Resolution::quarter};
    SplashSoftLayer planetBody_{SplashSoftLayer::Resolution::full};
    SplashSoftLayer moonGlowFront_{SplashSoftLayer::Resolution::quarter};
    QImage vignetteCache_;
    double vignetteKey_ = -1;
    QPainterPath titlePath_;
    double titlePathScale_ = -1;
    // The logo's glyph and the title change only their colours from frame to frame: their shapes are kept.
    SplashShapeMask logoMask_;
    SplashShapeMask titleMask_;

    QWidget* errorDialog_ = nullptr;
    std::function<void()> navigateToMenu_;
    ScopedTimer navigateTimer_;
    TaskGuard guard_;
};

}  // namespace quorvane

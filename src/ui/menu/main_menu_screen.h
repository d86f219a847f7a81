#pragma once

#include <QWidget>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "ui/menu/main_menu_model.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// The hub of the application: the mode buttons of the build, the developer block in debug builds, the
// two mute switches, "Return to Stars" (back to the splash scene) and the version line, with an animated
// entry, a slow ambient pulse and an exit towards the splash scene.
class MainMenuScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kEntryDelayMs = 400;
    static constexpr int kSplashDelayMs = 400;

    explicit MainMenuScreen(QWidget* parent = nullptr);
    ~MainMenuScreen() override;

    // The game setup dialog, supplied by the game screen's side: called with the demo flag and a function
    // that takes the chosen selection (as the "/debug-gameplay" route argument) and its text form. Without
    // one, the gameplay buttons only log that they were pressed.
    using SelectionHandler = std::function<void(const std::any& selection, const std::string& textForm)>;
    using GameModeDialog = std::function<void(QWidget* over, bool isDemo, SelectionHandler onSelected)>;
    static void setGameModeDialog(GameModeDialog dialog);

    // Where "Return to Stars" leads; by default a new splash scene in place of this page.
    void setNavigateToSplash(std::function<void()> navigate) { navigateToSplash_ = std::move(navigate); }

    bool isExiting() const { return isExiting_; }

    // A clickable area of the current layout, by its visible label (a translated label, a fixed label,
    // "Return to Stars", or the mute switches' tooltips).
    struct Target {
        QRectF rect;
        QString label;
        QString tooltip;
        std::function<void()> action;
    };
    const std::vector<Target>& targets() const { return targets_; }
    // Runs the action of the target with that label; returns whether there was one.
    bool activate(const QString& label);

    void navigateToSplash();

    AnimationController& entryController() { return entry_; }
    AnimationController& exitController() { return exit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void navigateTo(const std::string& route, const QString& label);
    void openGameModeDialog(bool isDemo);
    const Target* targetAt(QPointF point) const;

    AnimationController entry_{1400, this};
    AnimationController ambient_{4000, this};
    AnimationController background_{8000, this};
    AnimationController exit_{800, this};
    bool isExiting_ = false;
    ScopedTimer entryTimer_;
    ScopedTimer splashTimer_;
    std::function<void()> navigateToSplash_;
    std::vector<Target> targets_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "ui/menu/main_menu_model.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// One entry of the main menu: a large mode button, a small developer button, "Return to Stars" or a mute
// switch. A real button (focus, Enter and Space, accessible name) that paints itself; its text is its
// visible label and its tooltip, where it has one, names what a press does.
class MainMenuEntry : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { large, small, pill, muteSwitch };
    struct Look {
        Kind kind = Kind::large;
        char16_t icon = 0;
        char16_t offIcon = 0;  // a mute switch's muted icon
        quint32 accent = 0;
        bool gameplayDemo = false;
        QString subtitle;
    };

    MainMenuEntry(const QString& label, Look look, QWidget* parent);

    // The box drawn and clicked; the widget is larger by the glow's margin for the pill and the switches.
    void setBox(const QRectF& box, double scale);
    QRectF box() const { return box_; }
    void setOpacity(double opacity);
    // The ambient pulse (glows and icon shine); repaints only when the drawn result changes.
    void setAmbient(double ambient);
    void setMuted(bool muted, const QString& label, const QString& tooltip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double margin() const;
    void paintEntry(QPainter& painter);

    // The entry as last drawn, and what it was drawn with: the sky behind it repaints now and then
    // (its colour shifts slowly), and the entry then only copies its picture.
    QPixmap picture_;
    QString pictureText_;
    double pictureOpacity_ = -1, pictureAmbient_ = -1;
    bool pictureMuted_ = false, pictureFocus_ = false;

    Look look_;
    QRectF box_;
    double scale_ = 1.0;
    double opacity_ = 1.0;
    double ambient_ = 0.0;
    bool muted_ = false;
};

// The hub of the application: the mode buttons of the build, the developer block in debug builds, the
// two mute switches, "Return to Stars" (back to the splash scene) and the version line, with an animated
// entry, a slow ambient pulse and an exit towards the splash scene.
//
// Where everything lies comes from mainMenuLayout(); the entries are widgets placed there when the screen
// is built and resized, so they take clicks and keyboard focus before anything is painted. paintEvent
// only draws: the sky gradient from a cached picture, the logo and the title. Idle, the menu repaints
// only the logo's glow and the glowing entries, and only when their pulse visibly changes.
class MainMenuScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kEntryDelayMs = 400;
    // How long the notice of unreadable saved data stays.
    static constexpr int kMenuStoreNoticeMs = 12'000;
    static constexpr int kSplashDelayMs = 400;

    explicit MainMenuScreen(QWidget* parent = nullptr);
    ~MainMenuScreen() override;

    // The game setup dialog, supplied by the game screen's side: called with the demo flag and a function
    // that takes the chosen selection (as the "/debug-gameplay" route argument) and its text form. Without
    // one, the gameplay buttons only log that they were pressed.
    using SelectionHandler = std::function<void(const std::any& selection, const std::string& textForm)>;
    using GameModeDialog = std::function<void(QWidget* over, bool isDemo, SelectionHandler onSelected)>;
    static void setGameModeDialog(GameModeDialog dialog);

    // Where "Return to Stars" leads; by default a new splash scene in place of this page, by route name.
    void setNavigateToSplash(std::function<void()> navigate) { navigateToSplash_ = std::move(navigate); }

    bool isExiting() const { return isExiting_; }

    // The entry with that visible label, or null.
    MainMenuEntry* entry(const QString& label) const;
    const std::vector<MainMenuEntry*>& entries() const { return entries_; }
    // Clicks the entry with that label; returns whether there was one.
    bool activate(const QString& label);

    void navigateToSplash();

    AnimationController& entryController() { return entry_; }
    AnimationController& exitController() { return exit_; }
    AnimationController& ambientController() { return ambient_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The ambient pulse and the sky shift run only while the menu is shown (not under a pushed screen).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildEntries();
    void placeEntries();
    void onEntryOrExitTick();
    void onAmbientTick();
    void onBackgroundTick();
    void refreshMuteSwitches();
    void navigateTo(const std::string& route, const QString& label);
    void openGameModeDialog(bool isDemo);
    void paintLogo(QPainter& painter);
    void paintTitle(QPainter& painter);
    void paintDeveloperHeading(QPainter& painter);

    AnimationController entry_{1400, this};
    AnimationController ambient_{4000, this};
    AnimationController background_{8000, this};
    AnimationController exit_{800, this};
    bool isExiting_ = false;
    ScopedTimer entryTimer_;
    ScopedTimer splashTimer_;
    std::function<void()> navigateToSplash_;

    MainMenuLayout layout_;
    std::vector<MainMenuEntry*> entries_;
    std::vector<MainMenuEntry*> modeButtons_;
    std::vector<MainMenuEntry*> developerEntries_;  // the debug gameplay button, then the small ones
    MainMenuEntry* returnToStars_ = nullptr;
    MainMenuEntry* muteSfx_ = nullptr;
    MainMenuEntry* muteMusic_ = nullptr;

    // The sky, painted once per size and (visibly different) top colour.
    QPixmap sky_;
    quint32 skyTop_ = 0;
    int drawnAmbientStep_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

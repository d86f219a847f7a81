/*
 * Sets up the top-level window with its title, size and dark background, and shows it centred with
 * the keyboard focus.
 */
#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/theme.h"

namespace quorvane {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Quorvane"));
    resize(kWidth, kHeight);
    setMinimumSize(640, 360);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, theme::argb(theme::colors::windowBackground));
    setPalette(dark);
    setAutoFillBackground(true);
}

void MainWindow::showCentred() {
    // Without a primary screen the window is still shown, just not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect available = screen->availableGeometry();
        move(available.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    show();
    raise();
    activateWindow();
    setFocus();
}

}  // namespace quorvane

#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorvane {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Quorvane"));
    resize(kWidth, kHeight);
    setMinimumSize(640, 360);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x12, 0x18));
    setPalette(dark);
    setAutoFillBackground(true);
}

void MainWindow::showCentred() {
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

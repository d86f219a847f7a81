#include <QApplication>

#include "foundation/log.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));

    quorvane::MainWindow window;
    window.showCentred();
    quorvane::Log::line("App", "Window shown");
    return QApplication::exec();
}

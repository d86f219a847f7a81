#pragma once

#include <memory>

#include <QApplication>

namespace quorvane {

class QuitOnSignals;

// The client's application object. An error raised inside an event handler (building, laying out or
// painting a view) is printed, sent to the development log and handed on to Qt's own report, instead of
// ending the program. SIGTERM and SIGHUP quit its event loop as closing the window does.
class ClientApplication : public QApplication {
    Q_OBJECT

public:
    ClientApplication(int& argc, char** argv);
    ~ClientApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Prints and reports one user-interface error.
    static void reportUiError(const std::string& what);

    // What the client does once its event loop has ended, before the application goes: the window's
    // screens (and the controllers they own) go first; then the work they left for later runs out while
    // the window and the application still exist to take it.
    static void closeDown(QWidget& window);

private:
    std::unique_ptr<QuitOnSignals> quitOnSignals_;
};

}  // namespace quorvane

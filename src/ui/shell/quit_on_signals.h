#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvane {

// SIGTERM and SIGHUP (a shutdown, a logout, `kill`) end the client as closing its window does: the event
// loop quits and the client's own quit runs, pending saves included. The signal handler only writes a
// byte to a socket pair; the notifier on its other end quits the loop on the user-interface thread. One
// per process (the client's application owns it); signals that arrive before the event loop runs are
// acted on once it runs.
class QuitOnSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    void quitOnSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorvane

#include "ui/shell/quit_on_signals.h"

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP};

// The socket pair: the handler writes to [0], the notifier reads [1]. -1 while no instance exists.
int signalSockets[2] = {-1, -1};

extern "C" void writeSignalByte(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // Non-blocking: with the pair full, the signals already waiting quit the client all the same.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

const char* signalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "a signal";
}

}  // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent) {
    if (signalSockets[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        Log::line("GameClient", "Termination signals are not handled: no socket pair for them");
        return;
    }
    ::fcntl(signalSockets[0], F_SETFL, ::fcntl(signalSockets[0], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::quitOnSignal);
    struct sigaction action {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
    if (!notifier_)
        return;
    for (const int signal : kQuitSignals)
        std::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void QuitOnSignals::quitOnSignal() {
    char byte = 0;
    if (::read(signalSockets[1], &byte, 1) != 1)
        return;
    Log::line("GameClient", std::string("Quitting on ") + signalName(static_cast<unsigned char>(byte)));
    // Queued, so that a signal taken in an event loop of its own before the application's runs still ends
    // the application's loop once it runs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace quorvane

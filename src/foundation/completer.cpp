#include "foundation/completer.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvane::detail {

void resumeLater(std::coroutine_handle<> handle) {
    // Without an application (it is gone at exit) there is no later turn of the event loop.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

}  // namespace quorvane::detail

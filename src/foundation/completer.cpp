#include "foundation/completer.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvane::detail {

void resumeLater(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

}  // namespace quorvane::detail

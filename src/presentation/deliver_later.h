#pragma once

#include <utility>

#include <QMetaObject>
#include <QObject>

namespace quorvane {

// Runs `emitter` (which emits one of `owner`'s signals) on a later turn of the event loop, so that
// broadcast signals reach their listeners only after the operation that raised them has returned. The
// call is dropped when `owner` is destroyed first. Calls made in one turn run in the order made.
template <typename Emitter>
void deliverLater(QObject* owner, Emitter&& emitter) {
    QMetaObject::invokeMethod(owner, std::forward<Emitter>(emitter), Qt::QueuedConnection);
}

}  // namespace quorvane

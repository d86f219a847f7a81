#pragma once

#include <utility>

#include <QObject>
#include <QPointer>

#include "foundation/later_queue.h"

namespace quorvane {

// Runs `emitter` (which emits one of `owner`'s signals) on a later turn of the event loop, so that
// broadcast signals reach their listeners only after the operation that raised them has returned. The
// call is dropped when `owner` is destroyed first. Calls made in one turn run in the order made.
template <typename Emitter>
void deliverLater(QObject* owner, Emitter&& emitter) {
    LaterQueue::post([owner = QPointer<QObject>(owner), emitter = std::forward<Emitter>(emitter)]() mutable {
        if (owner)
            emitter();
    });
}

}  // namespace quorvane

/*
 * Defers coroutine resumption through LaterQueue.
 */
#include "foundation/completer.h"

#include "foundation/later_queue.h"

namespace quorvane::detail {

void resumeLater(std::coroutine_handle<> handle) {
    // The handle owns nothing: its frame must stay suspended until then.
    LaterQueue::post([handle] { handle.resume(); });
}

}  // namespace quorvane::detail

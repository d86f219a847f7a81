/*
 * Clears the running handle first, then reports the stop whether or not it was set.
 */
#include "net/online_bot_client.h"

#include "foundation/log.h"

namespace quorvane {

void OnlineBotClient::stop() {
    running_.reset();
    const std::string component = "Bot:" + name_;
    Log::line(component, "Bot stopped");
    if (log_)
        log_(Log::format(component, "Bot stopped"));
}

}  // namespace quorvane

#pragma once

#include <string_view>

#include "content/management_log_client.h"

namespace quorvane {

// Sends one line to the development log channel; does nothing while start-up has not created it (the
// client itself drops lines while it is not connected).
inline void devLog(ManagementLogLevel level, std::string_view message) {
    if (ManagementLogClient* client = ManagementLogClient::instance())
        client->log(level, message);
}

inline void devLogInfo(std::string_view message) {
    devLog(ManagementLogLevel::info, message);
}

}  // namespace quorvane

#pragma once

#include <functional>

#include "content/app_mode_config.h"
#include "content/management_log_client.h"

namespace quorvane {

// Ends the process with an exit code.
using ProcessExit = std::function<void(int exitCode)>;

// Leaves the application's event loops with the code, so that main() returns it.
void quitApplication(int exitCode);

// The handler that start-up installs on the log channel. Every command is printed and logged; "stop"
// reports "stopped", disconnects and ends the process 100 ms later. Any local program can send commands,
// so only a debug build obeys "stop": the other modes log it as ignored. "hot_reload", "hot_restart" and
// "restart" are only logged.
ManagementLogClient::CommandHandler makeManagementCommandHandler(ManagementLogClient& client, AppMode mode,
                                                                 ProcessExit exitProcess = quitApplication);

}  // namespace quorvane

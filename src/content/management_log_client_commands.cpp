/*
 * Turns text commands arriving through a ManagementLogClient into log lines and, for one of them,
 * into the end of the process. The handler records a command on both the local log and the client
 * before comparing it, so an unknown word still leaves a trace but has no other effect. The exit
 * function is passed in, which lets a caller replace the real process exit.
 */
#include "content/management_log_client_commands.h"

#include <QCoreApplication>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"

namespace quorvane {
namespace {
constexpr std::string_view kLogChannelCommands = "GameClient";
constexpr std::int64_t kExitDelayMs = 100;
}  // namespace

void quitApplication(int exitCode) {
    // Only asks the running event loop to end, so control returns to the caller first.
    QCoreApplication::exit(exitCode);
}

ManagementLogClient::CommandHandler makeManagementCommandHandler(ManagementLogClient& client, AppMode mode,
                                                                 ProcessExit exitProcess) {
    // The client is held by reference and must outlive the handler.
    return [&client, mode, exitProcess = std::move(exitProcess)](const std::string& command) {
        Log::line(kLogChannelCommands, "Received command from Management GUI: " + outsideText(command));
        client.log(ManagementLogLevel::info, "Received command: " + command);
        if (command == "stop") {
            if (mode != AppMode::debug) {
                Log::line(kLogChannelCommands, "Ignored stop command: only debug builds obey it");
                client.log(ManagementLogLevel::warning, "Ignored stop command: only debug builds obey it");
                return;
            }
            Log::line(kLogChannelCommands, "Executing stop command...");
            client.log(ManagementLogLevel::info, "Shutting down via Management GUI command");
            client.sendStatus("stopped");
            // The handler is no coroutine and cannot await the disconnect, so the task runs on its
            // own. The "stopped" status goes out before it starts.
            spawnDetached(client.disconnect(), std::string(kLogChannelCommands));
            // Copies the exit function, so the timer does not depend on the handler still
            // existing.
            Clock::instance().singleShot(kExitDelayMs, [exitProcess] {
                Log::line(kLogChannelCommands, "Exiting gracefully...");
                // Calling an empty std::function would throw.
                if (exitProcess)
                    exitProcess(0);
            });
        } else if (command == "hot_reload") {
            Log::line(kLogChannelCommands, "Hot reload triggered via Management GUI");
            client.log(ManagementLogLevel::info, "Hot reload triggered");
        } else if (command == "hot_restart") {
            Log::line(kLogChannelCommands, "Hot restart requested via Management GUI");
            client.log(ManagementLogLevel::info, "Hot restart requested");
        } else if (command == "restart") {
            client.log(ManagementLogLevel::info, "Full restart requested via Management GUI");
        }
    };
}

}  // namespace quorvane

/*
 * Sends the parting requests of an online screen as detached coroutines, so the caller returns at
 * once. Arguments move into by-value coroutine parameters, which live until the request ends.
 */
#include "ui/online/online_release.h"

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/auth_service.h"
#include "net/lobby_service.h"

namespace quorvane {

namespace {

QCoro::Task<void> sendQueueLeave(std::shared_ptr<AuthService> held) {
    // `held` sits in the coroutine frame, so this reference stays valid across the co_await even
    // after the caller has dropped its own pointer.
    AuthService& auth = held ? *held : AuthService::instance();
    if (!auth.isAuthenticated())
        co_return;
    try {
        co_await auth.authenticatedDelete("/api/matchmaking/queue");
    } catch (const std::exception& error) {
        Log::line("Matchmaking", "Error leaving queue: " + outsideText(error.what()));
    }
}

QCoro::Task<void> sendLobbyCancel(std::shared_ptr<AuthService> held, std::string lobbyId) {
    AuthService& auth = held ? *held : AuthService::instance();
    try {
        // Built inside the try so that an exception from the constructor is logged too.
        LobbyService lobbies(auth);
        co_await lobbies.cancelLobby(std::move(lobbyId));
    } catch (const std::exception& error) {
        Log::line("LobbyHost", "Cancel failed: " + outsideText(error.what()));
    }
}

}  // namespace

void releaseQueueEntry(std::shared_ptr<AuthService> account) {
    spawnDetached(sendQueueLeave(std::move(account)), "Matchmaking");
}

void releaseLobby(std::shared_ptr<AuthService> account, std::string lobbyId) {
    spawnDetached(sendLobbyCancel(std::move(account), std::move(lobbyId)), "LobbyHost");
}

}  // namespace quorvane

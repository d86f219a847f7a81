#pragma once

#include <memory>
#include <string>

namespace quorvane {

class AuthService;

// Requests a closing online screen sends without waiting for them: they outlive the screen (holding the
// account service; null: the process-wide one), and their failures are only logged.

// Takes the account out of the matchmaking queue.
void releaseQueueEntry(std::shared_ptr<AuthService> account);
// Cancels a hosted lobby.
void releaseLobby(std::shared_ptr<AuthService> account, std::string lobbyId);

}  // namespace quorvane

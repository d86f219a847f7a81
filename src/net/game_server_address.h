#pragma once

#include <string_view>

#include "content/app_mode_config.h"

namespace quorvane {

// Whether a game server address named by the account server may receive this player's game token: only
// an encrypted "wss://" address with a host; a plain "ws://" address only to this machine (localhost or
// a loopback address), and only in the debug app mode, where the local stand-in server runs.
bool gameServerAddressAllowed(std::string_view url, AppMode mode);

}  // namespace quorvane

#pragma once

#include <string_view>

#include "content/app_mode_config.h"

namespace quorvane {

// Whether a game server address named by the account server may receive this player's game token: only
// an encrypted "wss://" address with a host; a plain "ws://" address only to this machine (localhost or
// a loopback address), and only in the debug app mode, where the local stand-in server runs.
bool gameServerAddressAllowed(std::string_view url, AppMode mode);

// Whether an account server address may receive a password or a service key: an encrypted "https://"
// address with a host, or a plain "http://" one to this machine only.
bool accountAddressAllowed(std::string_view url);

}  // namespace quorvane

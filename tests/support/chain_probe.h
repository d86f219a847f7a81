#pragma once

#include "chain/chain_controller.h"
#include "chain/chain_manager.h"
#include "chain/response_manager.h"

namespace quorvane {

// The tests' look inside the chain machinery: the window a test arranges by hand, and the chain
// manager behind a response manager or a chain controller, for tests that build a window or a chain
// their owner's checks would not.
struct ChainProbe {
    static ResponseWindow& window(ChainManager& manager) { return *manager.activeWindow_; }
    static ChainManager& windows(ResponseManager& manager) { return manager.chainManager_; }
    static ChainManager& windows(ChainController& controller) { return controller.chainManager_; }
    // What the controller's effect resolver tells it (a resolved link's deaths and notices).
    static ResolverListener& resolverListener(ChainController& controller) { return controller; }
};

}  // namespace quorvane

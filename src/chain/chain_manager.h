#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain/activatable_effect.h"
#include "chain/chain.h"
#include "chain/chain_link.h"
#include "chain/response_window.h"

namespace quorvane {

class UnitOnBoard;

// Owns one response window at a time: sorts the offered effects into the two pools and the mandatory
// list, builds the window's chain from activations, passes priority between the seats and, once both
// have passed in a row, resolves the chain newest first through `onResolveLink` or closes the window.
// Only what the window offered a seat may be activated by that seat: an effect of its pool, or a
// mandatory trigger that it owns. It changes no game state itself; every callback runs inside the
// operation that triggers it.
class ChainManager {
public:
    std::optional<ResponseWindow> activeWindow;
    // Chains resolved through passPriority, oldest first.
    std::vector<Chain> chainHistory;

    std::function<void(const ResponseWindow&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    std::function<void(const Chain&)> onChainResolving;
    std::function<void(const ChainLink&)> onResolveLink;

    // Replaces any open window without a closing report.
    ResponseWindow& openResponseWindow(const std::vector<ActivatableEffect>& opponentEffects, ResponseTrigger trigger,
                                       WindowTriggerData triggerData, Player turnPlayer,
                                       const std::vector<ActivatableEffect>& turnPlayerEffects);
    // Puts the effect on the open window's chain; the error text, and no link, without a window or when
    // the window did not offer the effect to the seat.
    std::optional<std::string> activateEffect(Player player, const ActivatableEffect& effect,
                                              std::shared_ptr<UnitOnBoard> targetUnit);
    // Whether the open window offers the effect to the seat (its pool, or a mandatory trigger it owns).
    bool isOfferedTo(Player player, const ActivatableEffect& effect) const;
    // The priority holder passes; both seats in a row resolve the chain, or close a window without one.
    void passPriority();
    void closeResponseWindow();
    void clearTurnHistory() { chainHistory.clear(); }

private:
    void resolveChain();
};

}  // namespace quorvane

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain/activatable_effect.h"
#include "chain/chain.h"
#include "chain/chain_link.h"
#include "chain/chain_window_observer.h"
#include "chain/response_window.h"

namespace quorvane {

class UnitOnBoard;

// Owns one response window at a time: sorts the offered effects into the two pools and the mandatory
// list, builds the window's chain from activations, passes priority between the seats and, once both
// have passed in a row, resolves the chain newest first through its observer's `resolveLink` or closes the
// window.
// Only what the window offered a seat may be activated by that seat: an effect of its pool, or a
// mandatory trigger that it owns. It changes no game state itself; every callback runs inside the
// operation that triggers it.
class ChainManager {
public:
    // `observer` (null: nobody runs the windows, every default of ChainWindowObserver holds) outlives the
    // manager.
    explicit ChainManager(ChainWindowObserver* observer = nullptr);
    ChainManager(const ChainManager&) = delete;
    ChainManager& operator=(const ChainManager&) = delete;

    const std::optional<ResponseWindow>& activeWindow() const { return activeWindow_; }
    // Chains resolved through passPriority, oldest first.
    const std::vector<Chain>& chainHistory() const { return chainHistory_; }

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
    // Marks the link at the index of the open window's chain as negated: it is skipped when its turn to
    // resolve comes. False, and nothing changes, without such a link.
    bool negateLink(std::size_t index);
    void clearTurnHistory() { chainHistory_.clear(); }

private:
    // Tests look inside through it (tests/support).
    friend struct ChainProbe;

    void resolveChain();

    ChainWindowObserver* observer_;  // never null
    std::optional<ResponseWindow> activeWindow_;
    std::vector<Chain> chainHistory_;
};

}  // namespace quorvane

/*
 * Takes one response window from opening to closing. Opening sorts the offered effects,
 * activations append links to the window's chain, and two passes in a row either resolve that
 * chain or close the window. These steps share `activeWindow_`; without an open window,
 * activating, passing, negating and closing change nothing. The observer is called in the middle
 * of these operations and may call back into the manager, so the order of state changes and
 * reports matters.
 */
#include "chain/chain_manager.h"

#include <algorithm>

#include "foundation/enum_names.h"

namespace quorvane {

namespace {

// One do-nothing observer shared by the managers built without one, so that `observer_` can be
// called without a null test.
ChainWindowObserver& unobservedWindows() {
    static ChainWindowObserver nobody;
    return nobody;
}

}  // namespace

ChainManager::ChainManager(ChainWindowObserver* observer) : observer_(observer ? observer : &unobservedWindows()) {}

ResponseWindow& ChainManager::openResponseWindow(const std::vector<ActivatableEffect>& opponentEffects,
                                                 ResponseTrigger trigger, WindowTriggerData triggerData,
                                                 Player turnPlayer,
                                                 const std::vector<ActivatableEffect>& turnPlayerEffects) {
    ResponseWindow window;
    window.trigger = trigger;
    window.triggerData = std::move(triggerData);
    window.turnPlayer = turnPlayer;
    window.priorityPlayer = turnPlayer;
    // Mandatory triggers of both seats end up in one list, the turn player's first; only the other
    // effects stay apart by seat.
    for (const ActivatableEffect& effect : turnPlayerEffects)
        (effect.type == EffectType::triggerMandatory ? window.mandatoryTriggers : window.turnPlayerEffects)
            .push_back(effect);
    for (const ActivatableEffect& effect : opponentEffects)
        (effect.type == EffectType::triggerMandatory ? window.mandatoryTriggers : window.opponentEffects)
            .push_back(effect);
    activeWindow_ = std::move(window);
    observer_->windowOpened(*activeWindow_);
    return *activeWindow_;
}

bool ChainManager::isOfferedTo(Player player, const ActivatableEffect& effect) const {
    if (!activeWindow_)
        return false;
    const ResponseWindow& window = *activeWindow_;
    const auto& pool = player == window.turnPlayer ? window.turnPlayerEffects : window.opponentEffects;
    if (std::find(pool.begin(), pool.end(), effect) != pool.end())
        return true;
    // The mandatory list mixes both seats' triggers, so the owner has to be compared here, which
    // the pools do not need.
    return effect.owner == player && std::find(window.mandatoryTriggers.begin(), window.mandatoryTriggers.end(),
                                               effect) != window.mandatoryTriggers.end();
}

std::optional<std::string> ChainManager::activateEffect(Player player, const ActivatableEffect& effect,
                                                        std::shared_ptr<UnitOnBoard> targetUnit) {
    if (!activeWindow_)
        return "No response window is open";
    if (!isOfferedTo(player, effect))
        return effect.name + " was not offered to " + std::string(enumName(player));
    ResponseWindow& window = *activeWindow_;
    if (!window.chain)
        window.chain = Chain{};

    ChainLink link;
    // Counted before the link is added: with two links on the chain the new one gets number 3.
    link.linkNumber = static_cast<int>(window.chain->links.size()) + 1;
    link.effect = effect;
    link.activatingPlayer = player;
    link.targetUnit = std::move(targetUnit);
    if (effect.contextData && !effect.contextData->empty())
        link.contextData = *effect.contextData;
    window.chain->links.push_back(std::move(link));

    // The other seat may answer next, and earlier passes no longer count: both seats must pass
    // again after each new link.
    window.priorityPlayer = opponentOf(player);
    window.resetPasses();

    for (auto* pool : {&window.turnPlayerEffects, &window.opponentEffects}) {
        auto found = std::find(pool->begin(), pool->end(), effect);
        if (found != pool->end())
            pool->erase(found);
    }
    return std::nullopt;
}

void ChainManager::passPriority() {
    if (!activeWindow_)
        return;
    activeWindow_->passPriority();
    if (!activeWindow_->turnPlayerPassed || !activeWindow_->opponentPassed)
        return;
    if (activeWindow_->chain && !activeWindow_->chain->isEmpty())
        resolveChain();
    else
        closeResponseWindow();
}

void ChainManager::resolveChain() {
    if (!activeWindow_ || !activeWindow_->chain || activeWindow_->chain->isEmpty())
        return;
    // Reported before any link is carried out, so a link negated inside this callback is already
    // skipped below.
    observer_->chainResolving(*activeWindow_->chain);

    // Newest first; a link's negation is read when its turn comes, so a link negated by the resolution
    // of a newer one is skipped. The links are walked by index because resolving may mark them.
    for (std::size_t index = activeWindow_->chain->links.size(); index-- > 0;) {
        if (!activeWindow_ || !activeWindow_->chain)
            return;  // a callback closed the window
        const ChainLink& link = activeWindow_->chain->links[index];
        if (!link.negated)
            observer_->resolveLink(link);
    }

    // The chain goes to the history with its negated links included. The window then has no chain
    // and no passes, ready for another chain if effects are left.
    chainHistory_.push_back(std::move(*activeWindow_->chain));
    activeWindow_->chain.reset();
    activeWindow_->resetPasses();

    if (activeWindow_->mandatoryTriggers.empty() && activeWindow_->turnPlayerEffects.empty() &&
        activeWindow_->opponentEffects.empty())
        closeResponseWindow();
}

void ChainManager::closeResponseWindow() {
    if (!activeWindow_)
        return;
    // The window is gone before the report, so a window the observer opens from `windowClosed` is
    // not wiped here.
    activeWindow_.reset();
    observer_->windowClosed();
}

// The index counts from 0 while link numbers count from 1: link 3 is at index 2.
bool ChainManager::negateLink(std::size_t index) {
    if (!activeWindow_ || !activeWindow_->chain || index >= activeWindow_->chain->links.size())
        return false;
    activeWindow_->chain->links[index].negated = true;
    return true;
}

}  // namespace quorvane

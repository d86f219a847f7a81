/*
 * Turns game events into response windows and resolves the chains that form in them. An event
 * entry collects its triggers and passes them to runEventWindow(), which sorts mandatory from
 * optional ones and opens a window in the chain manager. Mandatory triggers go on the chain at
 * once, and the chain resolves newest link first before the entry returns. Damage and attack
 * events hand back the DamageAnswer gathered from the links' results. setGameState() must come
 * first, since without a state the event entries do nothing.
 */
#include "chain/chain_controller.h"
#include "chain/effect_parameters.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/game_state.h"
#include "model/seat_sight.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

std::string seatLong(Player seat) {
    return seat == Player::player1 ? "Player 1" : "Player 2";
}

// A death may have no killer, so a null unit gets a placeholder name.
std::string cardName(const std::shared_ptr<UnitOnBoard>& unit) {
    return unit ? unit->card->name : "unknown";
}

// "{key: value, ...}": units by instance id, cards by id, JSON in its compact form.
std::string contextText(const ContextData& data) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : data) {
        if (!first)
            text += ", ";
        first = false;
        text += key.text();
        text += ": ";
        // The visitor picks a branch by the held type at compile time. Null units and cards print
        // as "null", and the last branch takes the remaining type, which must offer dump().
        std::visit(
            [&text](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    text += "null";
                else if constexpr (std::is_same_v<T, bool>)
                    text += boolText(held);
                else if constexpr (std::is_same_v<T, int>)
                    text += std::to_string(held);
                else if constexpr (std::is_same_v<T, std::string>)
                    text += held;
                else if constexpr (std::is_same_v<T, Player>)
                    text += displayForm(held);
                else if constexpr (std::is_same_v<T, Position>)
                    text += held.toString();
                else if constexpr (std::is_same_v<T, std::shared_ptr<UnitOnBoard>>)
                    text += held ? held->instanceId : "null";
                else if constexpr (std::is_same_v<T, std::shared_ptr<const CardModel>>)
                    text += held ? held->id : "null";
                else
                    text += held.dump();
            },
            value);
    }
    return text + "}";
}

// A key without a bool to read counts as false.
bool isTrue(const ContextData& data, ContextKey key) {
    return contextValue<bool>(data, key).value_or(false);
}

// Present with a value other than null.
bool isSet(const ContextData& data, ContextKey key) {
    if (!contextHas(data, key))
        return false;
    // A value that cannot be read as JSON, such as a plain whole number, counts as set; a JSON
    // null does not.
    auto json = contextValue<Json>(data, key);
    return !json || !json->is_null();
}

// The amount of a "reduceDamage" entry: a whole number, held as such or as JSON; 0 for anything else and
// for a negative amount.
int reductionAmount(const ContextData& data) {
    // The plain whole number is tried first and JSON only if there is none. An amount of -3 ends
    // as 0, so a reduction can never add damage.
    std::optional<int> amount = contextValue<int>(data, "reduceDamage");
    if (!amount)
        if (auto json = contextValue<Json>(data, "reduceDamage"))
            amount = integerValue(*json);
    return std::max(0, amount.value_or(0));
}

std::string damageAnswerText(const DamageAnswer& answer) {
    return "prevented=" + boolText(answer.prevented) + ", reduction=" + std::to_string(answer.reduction);
}

}  // namespace

// The resolver is handed this controller so that it can call back for log lines, notifications and
// defeats. The listener may be null, and each use of it checks.
ChainController::ChainController(ChainListener* listener, ChainWindowObserver* windows)
    : listener_(listener), chainManager_(windows), effectResolver_(this) {}

// The trap system keeps its own pointer to the state, so both must change together.
void ChainController::setGameState(GameState* state) {
    gameState_ = state;
    trapTriggerSystem_.setGameState(state);
}

EffectResolutionResult ChainController::resolveLink(const ChainLink& link, GameState& state) {
    return effectResolver_.resolve(link, state);
}

void ChainController::resolverLog(const std::string& line) {
    log(line);
}

void ChainController::specialNotification(const CardRef& card, Position cell, const std::string& text,
                                          const std::optional<Json>& popup, Player seat) {
    if (listener_)
        listener_->specialNotification(card, cell, text, popup, seat);
}

// Without a listener nothing is defeated and the answer is false.
bool ChainController::defeatUnit(const UnitRef& unit, const UnitRef& killer) {
    return listener_ && listener_->defeatUnit(unit, killer);
}

// Lines are dropped silently while there is no state or the state has no context.
void ChainController::log(const std::string& text) const {
    if (gameState_ && gameState_->context)
        gameState_->context->diagnose("ChainController", text);
}

// ---- Entries ----

QCoro::Task<void> ChainController::onSpellCast(CardRef spell, Player caster) {
    // The coroutine entries await nothing: each one calls its plain counterpart, which has
    // finished all its work, chain included, by the time it returns.
    spellCast(spell, caster);
    co_return;
}

QCoro::Task<void> ChainController::onUnitSummoned(UnitRef unit, CardRef card) {
    unitSummoned(unit, card);
    co_return;
}

QCoro::Task<void> ChainController::onUnitDied(UnitRef deadUnit, UnitRef killerUnit) {
    unitDied(deadUnit, killerUnit);
    co_return;
}

QCoro::Task<DamageAnswer> ChainController::onChampionDamage(UnitRef champion, int damage, UnitRef source) {
    co_return championDamage(champion, damage, source);
}

QCoro::Task<DamageAnswer> ChainController::onAttackDeclared(UnitRef attacker, UnitRef defender) {
    co_return attackDeclared(attacker, defender);
}

QCoro::Task<void> ChainController::onEndOfTurn(Player player) {
    endOfTurn(player);
    co_return;
}

QCoro::Task<void> ChainController::onLumenarSocketDestroyed(CardRef destroyedCard, Player owner, Player destroyer) {
    lumenarSocketDestroyed(destroyedCard, owner, destroyer);
    co_return;
}

void ChainController::spellCast(const CardRef& spell, Player caster) {
    if (!gameState_)
        return;
    log("Spell cast: " + spell->name + " by " + seatLong(caster));
    // The listener hears of the event before the triggers are collected, so whatever it changes is
    // already in place for them.
    if (listener_)
        listener_->spellCast(spell, caster);
    ContextData data;
    data["spell"] = spell;
    data["caster"] = caster;
    // An empty result means that no trigger was found. A window that ran without effect still
    // gives an answer, so it does not reach this log line.
    if (!runEventWindow(collectSpellTriggers(spell, caster), ResponseTrigger::spell, std::move(data)))
        log("No triggers for spell");
}

void ChainController::unitSummoned(const UnitRef& unit, const CardRef& card) {
    if (!gameState_)
        return;
    log("Unit summoned: " + card->name + " at " + unit->position.toString());
    if (listener_)
        listener_->unitSummoned(unit, card);
    // pendingSummon_ is filled for the length of this event alone. The window data is made from it
    // at the call, and the reset below clears it once the chain has resolved.
    pendingSummon_ = PendingSummon{};
    if (!runEventWindow(collectSummonTriggers(unit, card), ResponseTrigger::summon, *pendingSummon_))
        log("No triggers for summon");
    pendingSummon_.reset();
}

void ChainController::unitDied(const UnitRef& deadUnit, const UnitRef& killerUnit) {
    if (!gameState_)
        return;
    log("Unit died: " + cardName(deadUnit) + " (killed by " + cardName(killerUnit) + ")");
    if (listener_)
        listener_->unitDied(deadUnit, killerUnit);
    ContextData data;
    data["deadUnit"] = deadUnit;
    data["killerUnit"] = killerUnit;
    // The answer is dropped because a death has no damage left to reduce or prevent.
    runEventWindow(collectDeathTriggers(deadUnit, killerUnit), ResponseTrigger::death, std::move(data));
}

DamageAnswer ChainController::championDamage(const UnitRef& champion, int damage, const UnitRef& source) {
    // Units other than champions get the default answer without a window being opened.
    if (!gameState_ || champion->category != UnitCategory::champion)
        return {};
    log("Champion damage: " + champion->card->name + " would take " + std::to_string(damage) + " damage");
    // Only this damage's own chain answers for it: a window that opens without a chain leaves it whole.
    ContextData data;
    data["champion"] = champion;
    data["damage"] = damage;
    data["source"] = source;
    std::optional<DamageAnswer> answer = runEventWindow(collectChampionDamageTriggers(champion, damage, source),
                                                        ResponseTrigger::damage, std::move(data));
    // No triggers and a chain without effect look the same to the caller; only the log tells them
    // apart.
    if (!answer) {
        log("No triggers for champion damage");
        return {};
    }
    log("  onChampionDamage complete: " + damageAnswerText(*answer));
    return *answer;
}

DamageAnswer ChainController::attackDeclared(const UnitRef& attacker, const UnitRef& defender) {
    if (!gameState_)
        return {};
    log("=== onAttackDeclared: " + attacker->card->name + " → " + defender->card->name + " ===");
    if (listener_)
        listener_->attackDeclared(attacker, defender);
    // The defender's side must see the attacker's cell to respond. An attack from a hidden unit
    // has already been reported to the listener at this point, but it opens no window and collects
    // no triggers.
    if (!SeatSight(*gameState_, defender->owner).sees(attacker->position)) {
        log("  Attack from hidden unit - no response window, returning false");
        return {};
    }
    std::vector<ActivatableEffect> triggers = collectAttackTriggers(attacker, defender);
    log("  Collected " + std::to_string(triggers.size()) + " attack triggers");
    ContextData data;
    data["attacker"] = attacker;
    data["defender"] = defender;
    std::optional<DamageAnswer> answer = runEventWindow(triggers, ResponseTrigger::attack, std::move(data));
    if (!answer) {
        log("  No triggers for attack, returning false");
        return {};
    }
    log("  onAttackDeclared complete: " + damageAnswerText(*answer));
    return *answer;
}

void ChainController::endOfTurn(Player player) {
    if (!gameState_)
        return;
    log("End of turn for " + seatLong(player));
    ContextData data;
    data["player"] = player;
    if (!runEventWindow(collectEndOfTurnTriggers(player), ResponseTrigger::phaseEnd, std::move(data)))
        log("No end of turn triggers");
}

void ChainController::lumenarSocketDestroyed(const CardRef& destroyedCard, Player owner, Player destroyer) {
    if (!gameState_)
        return;
    log("Lumenar socket destroyed: " + destroyedCard->name + " (owner: " + seatShort(owner) + ")");
    ContextData data;
    data["destroyedCard"] = destroyedCard;
    data["destroyedOwner"] = owner;
    data["destroyer"] = destroyer;
    // This event opens the same kind of window as a cast spell, but its data carries the destroyed
    // card, its owner and the destroyer in place of a spell and a caster.
    if (!runEventWindow(collectLumenarSocketDestroyedTriggers(destroyedCard, owner, destroyer), ResponseTrigger::spell,
                        std::move(data)))
        log("No triggers for lumenar socket destruction");
}

// ---- The window ----

std::optional<DamageAnswer> ChainController::runEventWindow(const std::vector<ActivatableEffect>& triggers,
                                                            ResponseTrigger trigger, WindowTriggerData triggerData) {
    // Fast effects are added only later, in openResponseWindow(), so they can join a window that a
    // trigger opens but cannot open one for an event by themselves.
    if (triggers.empty())
        return std::nullopt;
    std::vector<ActivatableEffect> mandatory;
    std::vector<ActivatableEffect> optional;
    // Whatever is not marked triggerMandatory is treated as optional, and the order within each
    // list is kept.
    for (const ActivatableEffect& effect : triggers)
        (effect.type == EffectType::triggerMandatory ? mandatory : optional).push_back(effect);
    return openResponseWindow(mandatory, optional, trigger, std::move(triggerData));
}

DamageAnswer ChainController::openResponseWindow(const std::vector<ActivatableEffect>& mandatoryTriggers,
                                                 const std::vector<ActivatableEffect>& optionalTriggers,
                                                 ResponseTrigger trigger, WindowTriggerData triggerData) {
    if (!gameState_)
        return {};
    log("_openResponseWindow: trigger=" + displayForm(trigger));
    log("  mandatoryTriggers: " + std::to_string(mandatoryTriggers.size()));
    log("  optionalTriggers: " + std::to_string(optionalTriggers.size()));
    for (const ActivatableEffect& effect : mandatoryTriggers)
        log("    Mandatory: " + effect.name + " (owner=" + seatShort(effect.owner) +
            ", type=" + displayForm(effect.type) + ")");
    const Player turnPlayer = gameState_->currentPlayer;
    log("  turnPlayer: " + seatShort(turnPlayer));

    std::vector<ActivatableEffect> turnPlayerPool;
    std::vector<ActivatableEffect> opponentPool;
    // Each pool lists its owner's mandatory triggers first, then the optional ones, and the fast
    // effects follow. Mandatory triggers are thus in a pool as well as being put on the chain
    // below.
    for (const auto* list : {&mandatoryTriggers, &optionalTriggers})
        for (const ActivatableEffect& effect : *list)
            (effect.owner == turnPlayer ? turnPlayerPool : opponentPool).push_back(effect);
    addFastEffectsToPool(turnPlayer, turnPlayerPool);
    addFastEffectsToPool(opponentOf(turnPlayer), opponentPool);
    if (turnPlayerPool.empty() && opponentPool.empty() && mandatoryTriggers.empty())
        return {};

    // The window has to be open before mandatory triggers can be activated into its chain. The
    // opponent's pool is the first argument and the turn player's the last; both have the same
    // type, so the compiler would not notice a swap.
    chainManager_.openResponseWindow(opponentPool, trigger, std::move(triggerData), turnPlayer, turnPlayerPool);
    addMandatoryTriggersToChain(mandatoryTriggers, turnPlayer);
    // The chain is resolved or the window closed before this returns, which is how the event
    // entries get their answer in the same call.
    return autoResolveForTesting();
}

void ChainController::addMandatoryTriggersToChain(const std::vector<ActivatableEffect>& triggers, Player turnPlayer) {
    log("_addMandatoryTriggersToChain: " + std::to_string(triggers.size()) +
        " triggers, turnPlayer=" + seatShort(turnPlayer));
    // These point into the caller's list, which must stay unchanged until the triggers are
    // activated.
    std::vector<const ActivatableEffect*> ours;
    std::vector<const ActivatableEffect*> theirs;
    for (const ActivatableEffect& effect : triggers)
        (effect.owner == turnPlayer ? ours : theirs).push_back(&effect);
    log("  Turn player triggers: " + std::to_string(ours.size()));
    log("  Opponent triggers: " + std::to_string(theirs.size()));
    auto activate = [this](const ActivatableEffect& effect) {
        // An effect that reaches only itself is given its source unit as target, which is null
        // when it has none. Other effects, and those without a target word, go on the chain with
        // no target chosen.
        const bool onItself = effect.target && reachOf(effect.target->id()) == EffectReach::self;
        UnitRef target = onItself ? effect.sourceUnit : nullptr;
        // activateEffect() returns a text when it refuses. The refusal is logged and the remaining
        // triggers still get their turn.
        if (auto error = chainManager_.activateEffect(effect.owner, effect, target))
            log("  Not added: " + *error);
    };
    // The turn player's triggers go on first and so resolve last: with A from the turn player and
    // B from the opponent, the chain is A, B and resolves B, then A.
    for (const ActivatableEffect* effect : ours) {
        log("  Adding turn player trigger: " + effect->name);
        activate(*effect);
    }
    for (const ActivatableEffect* effect : theirs) {
        log("  Adding opponent trigger: " + effect->name);
        activate(*effect);
    }
}

// Runs for each window that openResponseWindow() opens. A chain holding at least one link is
// resolved; otherwise the window is closed and the default answer returned, so no window is left
// open on either path.
DamageAnswer ChainController::autoResolveForTesting() {
    const ResponseWindow* window = chainManager_.activeWindow() ? &*chainManager_.activeWindow() : nullptr;
    if (window && window->chain && !window->chain->isEmpty()) {
        log("Auto-resolving chain with " + std::to_string(window->chain->links.size()) + " mandatory trigger(s):");
        for (const ChainLink& link : window->chain->links)
            log("  - " + link.effect.name + " (" + link.effect.action + ")");
        return resolveChain();
    }
    log("Auto-resolve: No chain or empty chain - closing window");
    closeWindow();
    return {};
}

DamageAnswer ChainController::resolveChain() {
    const ResponseWindow* window = chainManager_.activeWindow() ? &*chainManager_.activeWindow() : nullptr;
    // Even with nothing to resolve the window is closed, so that it does not stay active after the
    // event.
    if (!window || !window->chain || window->chain->isEmpty()) {
        log("_resolveChain: No chain or empty chain, closing window");
        closeWindow();
        return {};
    }
    // The chain is resolved from a copy the controller owns, so that nothing an action sets off in the
    // manager can pull links from under the loop.
    Chain chain = *window->chain;
    log("=== _resolveChain: Resolving chain with " + std::to_string(chain.links.size()) + " links ===");
    // The answer belongs to this resolution alone: a chain nested in one of its links (a death's
    // triggers) keeps its own.
    DamageAnswer answer;

    // The test comes before the decrement: three links are visited as 2, 1, 0, and the unsigned
    // index never wraps inside the body.
    for (std::size_t index = chain.links.size(); index-- > 0;) {
        // A reference into the local copy, which lets a negation set by a later link show when the
        // loop gets down to the earlier one.
        const ChainLink& link = chain.links[index];
        log("  Resolving link: " + link.effect.name + " (action: " + link.effect.action + ")");
        // A negated link does nothing at all: it is not asked to pay, adds nothing to the answer
        // and skips the socket and trap handling.
        if (link.negated) {
            log("    Chain link " + std::to_string(link.linkNumber) + " was negated - skipping");
            continue;
        }
        // Checked before resolving, so a link refused here has no effect either and gets no
        // follow-up handling.
        if (!canPaySocketTrigger(link))
            continue;
        EffectResolutionResult result = resolveLink(link, *gameState_);
        log("    Result: success=" + boolText(result.isSuccess) + ", message=\"" + result.message + "\"");
        log("    Result.data: " + (result.data ? contextText(*result.data) : std::string("null")));
        if (result.data) {
            // The link below has not resolved yet, because the loop runs downwards, so marking it
            // now is still in time to stop it.
            if (isTrue(*result.data, "negatedEffect"))
                negateEarlierLink(link, chain);
            recordDamageAnswer(*result.data, answer);
        }
        // Both handlers run for each link that was resolved, whether or not its result reports
        // success.
        handleSocketTriggerResolution(link);
        handleTrapTriggerResolution(link);
    }
    log("  Chain resolution complete: " + damageAnswerText(answer));
    closeWindow();
    return answer;
}

void ChainController::recordDamageAnswer(const ContextData& data, DamageAnswer& answer) {
    // A link that names an amount reduces by it, even when it also reports the damage as prevented;
    // only a prevention without an amount cancels the damage.
    if (isSet(data, "reduceDamage")) {
        // An entry that is set but holds no whole number counts as 0 here, and it still keeps the
        // link from being read as a full prevention.
        const int amount = reductionAmount(data);
        // Reductions from several links add up: 2 and 3 make 5. The sum is formed in 64 bits and
        // capped at kIntMax, so large amounts cannot overflow.
        answer.reduction = static_cast<int>(std::min<std::int64_t>(kIntMax, std::int64_t{answer.reduction} + amount));
        log("    >>> Damage reduced by " + std::to_string(amount));
    } else if (isTrue(data, "preventDamage")) {
        // Once set, this is not cleared by later links, and reductions from other links are still
        // recorded beside it.
        answer.prevented = true;
        log("    >>> Damage prevented");
    }
}

// Finds the link by address, so it must be an element of this chain and not a copy. Only the link
// directly before it is marked: in a chain of three, the third stops the second and the first
// still resolves, even if the second would have negated it.
void ChainController::negateEarlierLink(const ChainLink& link, Chain& chain) {
    // Starts at 1 because the first link has none before it; a negation from there changes
    // nothing.
    for (std::size_t index = 1; index < chain.links.size(); ++index) {
        if (&chain.links[index] != &link)
            continue;
        ChainLink& earlier = chain.links[index - 1];
        earlier.negated = true;
        log(earlier.effect.name + " was negated by " + link.effect.name);
        return;
    }
}

void ChainController::closeWindow() {
    chainManager_.closeResponseWindow();
}

}  // namespace quorvane

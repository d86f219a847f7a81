/*
 * Offers both seats their usable effects at a phase point, and carries out the links of the chain
 * that follows. openWindow collects effects for each seat, drops those without a target and hands
 * the two lists to the chain manager, which then holds the window, the priority and the chain.
 * activateEffect and passPriority act on that window, and resolveLink leads back here to change
 * units and decks. The game state has to be set first: without it no window opens and each
 * activation is refused.
 */
#include "chain/response_manager.h"
#include "chain/effect_parameters.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

#include "chain/effect_parser.h"
#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// The unit side an effect's target word aims at (model/card_aim.h): the player's own units, the other seat's,
// either, or none for a word that aims at no one unit (a cell, a group, nothing).
enum class PhaseTargetSide { none, own, other, either };

// An absent target counts as none. The default does the same for each aim kind not listed, so a
// new kind that aims at a unit needs its own case, or effects using it will not ask for one.
PhaseTargetSide phaseTargetSide(const std::optional<CardEffectKey<TargetWord>>& target) {
    switch (target ? aimKindOf(target->id()) : AimKind::none) {
        case AimKind::enemyUnit:
            return PhaseTargetSide::other;
        case AimKind::allyUnit:
            return PhaseTargetSide::own;
        case AimKind::anyUnit:
        case AimKind::anyNonChampionUnit:
            return PhaseTargetSide::either;
        default:
            return PhaseTargetSide::none;
    }
}

// One shared listener with the empty default methods, so listener_ is never null and the calls on
// it need no check.
ResponseListener& unheardResponses() {
    static ResponseListener nobody;
    return nobody;
}

}  // namespace

// The listener is held by plain pointer and not owned, so it has to outlive the manager.
ResponseManager::ResponseManager(ResponseListener* listener)
    : listener_(listener ? listener : &unheardResponses()), chainManager_(this) {}

void ResponseManager::windowOpened(const ResponseWindow& window) {
    listener_->responseWindowOpened(window);
}

void ResponseManager::windowClosed() {
    listener_->responseWindowClosed();
}

void ResponseManager::resolveLink(const ChainLink& link) {
    resolveChainLink(link);
}

// Diagnostics go to the context of the game state and are dropped while either is missing. Lines
// for the turn loop's log go through tell instead.
void ResponseManager::print(const std::string& text) const {
    if (gameState_ && gameState_->context)
        gameState_->context->diagnose("ResponseManager", text);
}

void ResponseManager::tell(const std::string& text) const {
    listener_->responseLog(text);
}

// Nothing is awaited in the body, so the task is complete as soon as openWindow returns. Awaiting
// it does not mean that the players have answered.
QCoro::Task<void> ResponseManager::openPhaseResponseWindow(PhaseResponsePoint point) {
    openWindow(point);
    co_return;
}

void ResponseManager::openWindow(PhaseResponsePoint point) {
    if (!gameState_)
        return;
    print("openPhaseResponseWindow: " + displayForm(point));
    const Player turnPlayer = gameState_->currentPlayer;
    const Player otherPlayer = opponentOf(turnPlayer);
    print("Collecting effects for turn player: " + displayForm(turnPlayer));

    // An exception costs only the seat it arose in: that seat's whole list becomes empty,
    // including effects already gathered, and the other seat is still collected.
    auto collect = [&](Player player, const char* errorLabel) {
        try {
            return collectPhaseEffects(player, point);
        } catch (const std::exception& error) {
            print(std::string("ERROR collecting ") + errorLabel + " effects: " + error.what());
            return std::vector<ActivatableEffect>{};
        }
    };
    std::vector<ActivatableEffect> turnEffects = collect(turnPlayer, "turn player");
    print("Turn player effects: " + std::to_string(turnEffects.size()));
    std::vector<ActivatableEffect> otherEffects = collect(otherPlayer, "non-turn player");
    print("Non-turn player effects: " + std::to_string(otherEffects.size()));

    if (turnEffects.empty() && otherEffects.empty()) {
        print("No effects, skipping response window");
        return;
    }
    // Each list is filtered for its own seat, because own and enemy targets are judged from the
    // player passed in.
    std::vector<ActivatableEffect> validTurn = filterActivatableEffects(turnEffects, turnPlayer);
    std::vector<ActivatableEffect> validOther = filterActivatableEffects(otherEffects, otherPlayer);
    print("Valid turn player effects: " + std::to_string(validTurn.size()) + "/" + std::to_string(turnEffects.size()));
    print("Valid non-turn player effects: " + std::to_string(validOther.size()) + "/" +
          std::to_string(otherEffects.size()));
    if (validTurn.empty() && validOther.empty()) {
        print("No valid activatable effects, auto-passing response window");
        return;
    }
    print("Opening response window with " + std::to_string(validTurn.size() + validOther.size()) +
          " total valid effects");
    // The points not listed here are all ends of a phase, so drawPhaseEnd gives phaseEnd.
    const bool isStart = isOneOf(point, {PhaseResponsePoint::standbyPhaseStart, PhaseResponsePoint::mainPhaseStart,
                                         PhaseResponsePoint::endPhaseStart});
    ContextData data;
    // The trigger tells only start from end. The exact point travels in the data, for example
    // "mainPhaseStart".
    data["phase"] = std::string(enumName(point));
    // The other seat's list goes first and the turn player's last. Both have the same type, so
    // swapping them would still compile.
    chainManager_.openResponseWindow(validOther, isStart ? ResponseTrigger::phaseStart : ResponseTrigger::phaseEnd,
                                     std::move(data), turnPlayer, validTurn);
}

std::vector<ActivatableEffect> ResponseManager::collectPhaseEffects(Player player, PhaseResponsePoint point) {
    std::vector<ActivatableEffect> effects;
    if (!gameState_)
        return effects;
    // Only the effects that may act at this point are built, in the order of the units and their cards.
    for (const UnitRef& unit : gameState_->getPlayerUnits(player)) {
        // Type and speed are worked out from the trigger alone, which lets unsuitable records be
        // skipped before the parser builds anything.
        for (const CardEffect& record : unit->card->effects) {
            const EffectType type = EffectParser::triggerEffectType(record.trigger);
            // Passive and continuous effects must be ruled out before the phase check, since that
            // check accepts a fast effect without looking at its type.
            if (type == EffectType::passive || type == EffectType::continuous ||
                !canActivateAtPhase(EffectParser::triggerSpellSpeed(record.trigger, unit->card->type), type,
                                    record.trigger, point, player))
                continue;
            // The parser may yield nothing, and the record is then skipped. The unit is passed
            // along as the source, which later serves as the centre of an adjacent heal and as the
            // killer.
            if (auto effect = EffectParser::parseCardEffect(record, unit->owner, unit->card, unit))
                effects.push_back(std::move(*effect));
        }
    }
    for (const auto& card : gameState_->getPlayerState(player).hand) {
        if (card->type != "spell")
            continue;
        // One quick trigger is enough to admit the card. getFastEffects then chooses among all its
        // effects, and the point plays no part for cards in hand.
        bool quick = std::any_of(card->effects.begin(), card->effects.end(),
                                 [](const CardEffect& record) { return contains(record.trigger, "quick"); });
        if (!quick)
            continue;
        for (ActivatableEffect& effect : EffectParser::getFastEffects(EffectParser::getCardEffects(card, player)))
            effects.push_back(std::move(effect));
    }
    return effects;
}

bool ResponseManager::canActivateAtPhase(const ActivatableEffect& effect, PhaseResponsePoint point,
                                         Player player) const {
    return canActivateAtPhase(effect.speed, effect.type, effect.trigger, point, player);
}

// The tests run from the broadest to the narrowest, and the first that applies decides. Whatever
// none of them accepts is refused.
bool ResponseManager::canActivateAtPhase(SpellSpeed speed, EffectType type, const CardEffectKey<EffectTrigger>& trigger,
                                         PhaseResponsePoint point, Player player) const {
    // A fast effect passes at each point and for either seat.
    if (isFast(speed))
        return true;
    // This comes before the type tests, so a slow activated ability is refused even in its owner's
    // main phase.
    if (trigger.id() == EffectTrigger::activatedAbility)
        return false;
    if (type == EffectType::ignition)
        return gameState_ && player == gameState_->currentPlayer &&
               isOneOf(point, {PhaseResponsePoint::mainPhaseStart, PhaseResponsePoint::mainPhaseEnd});
    // The trigger is matched by the text it contains, and the seat is not considered. A trigger
    // containing "standby" passes at standbyPhaseEnd and fails at mainPhaseStart.
    if (type == EffectType::triggerMandatory || type == EffectType::triggerOptional) {
        return (contains(trigger, "standby") &&
                isOneOf(point, {PhaseResponsePoint::standbyPhaseStart, PhaseResponsePoint::standbyPhaseEnd})) ||
               (contains(trigger, "draw") && point == PhaseResponsePoint::drawPhaseEnd) ||
               (contains(trigger, "end_phase") &&
                isOneOf(point, {PhaseResponsePoint::endPhaseStart, PhaseResponsePoint::endPhaseEnd}));
    }
    return false;
}

std::vector<ActivatableEffect> ResponseManager::filterActivatableEffects(const std::vector<ActivatableEffect>& effects,
                                                                         Player player) {
    std::vector<ActivatableEffect> valid;
    if (!gameState_)
        return valid;
    for (const ActivatableEffect& effect : effects) {
        if (!effect.target || effect.target->empty() || hasValidTargets(effect, player))
            valid.push_back(effect);
        else
            print("Filtering out " + effect.name + " - no valid targets");
    }
    return valid;
}

// Looks only at whether a unit stands on the side aimed at, not at which one. The source itself
// counts, so an ally effect on a lone unit passes. The unit actually chosen is judged later by
// checkTarget.
bool ResponseManager::hasValidTargets(const ActivatableEffect& effect, Player player) const {
    if (!gameState_)
        return false;
    if (!effect.target || effect.target->empty())
        return true;
    auto hasUnits = [this](Player seat) { return !gameState_->getPlayerUnits(seat).empty(); };
    switch (phaseTargetSide(effect.target)) {
        case PhaseTargetSide::other:
            return hasUnits(opponentOf(player));
        case PhaseTargetSide::own:
            return hasUnits(player);
        case PhaseTargetSide::either:
            return hasUnits(player) || hasUnits(opponentOf(player));
        case PhaseTargetSide::none:
            return true;
    }
    return true;
}

// Returns the reason for refusal, or nothing when the target is acceptable. It uses gameState_
// unchecked, so the caller must have tested it, as checkActivation does.
std::optional<std::string> ResponseManager::checkTarget(const ActivatableEffect& effect, Player player,
                                                        const std::shared_ptr<UnitOnBoard>& targetUnit) const {
    const PhaseTargetSide side = phaseTargetSide(effect.target);
    // Leaving the target out is fine only for an effect that aims at no single unit.
    if (!targetUnit)
        return side == PhaseTargetSide::none ? std::nullopt : std::optional<std::string>("Choose a target unit");
    // The objects are compared, not just the ids, so a pointer to a unit that has left the board
    // is refused even if its id is in use again.
    if (gameState_->getUnitById(targetUnit->instanceId) != targetUnit)
        return "Target is not on the board";
    if ((side == PhaseTargetSide::own && targetUnit->owner != player) ||
        (side == PhaseTargetSide::other && targetUnit->owner == player))
        return "Invalid target for " + effect.name;
    return std::nullopt;
}

std::string ResponseManager::getPlayerName(Player player) const {
    if (!gameState_)
        return std::string(enumName(player));
    return gameState_->getPlayerState(player).name;
}

void ResponseManager::passPriority() {
    if (!chainManager_.activeWindow())
        return;
    // The name is read before the pass, while the window and its priority player are still as they
    // were.
    tell(getPlayerName(chainManager_.activeWindow()->priorityPlayer) + " passes priority");
    chainManager_.passPriority();
}

std::optional<Player> ResponseManager::priorityPlayer() const {
    if (!chainManager_.activeWindow())
        return std::nullopt;
    return chainManager_.activeWindow()->priorityPlayer;
}

// Returns a copy. A seat other than the window's turn player gets the opponent list, and with no
// window open the result is empty.
std::vector<ActivatableEffect> ResponseManager::poolOf(Player player) const {
    if (!chainManager_.activeWindow())
        return {};
    const ResponseWindow& window = *chainManager_.activeWindow();
    return player == window.turnPlayer ? window.turnPlayerEffects : window.opponentEffects;
}

// Changes nothing, so it can be used to ask in advance. The first failing test supplies the
// message, and the state and window are tested first because the later steps read them.
std::optional<std::string> ResponseManager::checkActivation(Player player, const ActivatableEffect& effect,
                                                            const std::shared_ptr<UnitOnBoard>& targetUnit) const {
    if (!gameState_ || !chainManager_.activeWindow())
        return "No response window is open";
    if (chainManager_.activeWindow()->priorityPlayer != player)
        return "Not your priority";
    const std::vector<ActivatableEffect> pool = poolOf(player);
    // Matching is by equality, so a caller may pass a copy of an offered effect.
    if (std::find(pool.begin(), pool.end(), effect) == pool.end())
        return effect.name + " cannot be activated now";
    if (auto error = checkTarget(effect, player, targetUnit))
        return error;
    if (!chainManager_.isOfferedTo(player, effect))
        return effect.name + " was not offered to " + std::string(enumName(player));
    return std::nullopt;
}

// Runs the full check itself, so callers need not do so first. The chain manager's own answer is
// handed back unchanged.
std::optional<std::string> ResponseManager::activateEffect(Player player, const ActivatableEffect& effect,
                                                           std::shared_ptr<UnitOnBoard> targetUnit) {
    if (auto error = checkActivation(player, effect, targetUnit))
        return error;
    print(getPlayerName(player) + " activates " + effect.name);
    return chainManager_.activateEffect(player, effect, std::move(targetUnit));
}

// Clears the window and the turn history of the chain manager, and leaves gameState_ set.
void ResponseManager::reset() {
    chainManager_.closeResponseWindow();
    chainManager_.clearTurnHistory();
}

// Carries out the effect first and looks for a death afterwards, because the effect may be what
// lowers the HP.
void ResponseManager::resolveChainLink(const ChainLink& link) {
    if (!gameState_)
        return;
    executeEffect(link.effect, link);
    // The board lookup keeps a unit that has already left from being reported as defeated. The
    // killer is null when the effect has no source unit.
    if (link.targetUnit && link.targetUnit->currentHp < 1 &&
        gameState_->getUnitById(link.targetUnit->instanceId) == link.targetUnit)
        listener_->defeatUnit(link.targetUnit, link.effect.sourceUnit);
    tell("Chain Link " + std::to_string(link.linkNumber) + ": " + link.effect.name + " resolves");
}

// An action that matches no branch changes nothing on the board and is only told to the log. A new
// action needs a branch here.
void ResponseManager::executeEffect(const ActivatableEffect& effect, const ChainLink& link) {
    const CardEffectKey<EffectId>& action = effect.action;
    if (action.id() == EffectId::dealDamage)
        executeDealDamage(effect, link);
    else if (action.id() == EffectId::heal)
        executeHeal(effect, link);
    else if (action.id() == EffectId::healAdjacent)
        executeHealAdjacent(effect, link);
    else if (action.id() == EffectId::negateAttack)
        executeNegateAttack();
    else if (action.id() == EffectId::destroy)
        executeDestroy(link);
    else if (action == "draw")
        executeDraw(effect);
    else if (action.id() == EffectId::buffStats)
        executeBuffStats(effect, link);
    else
        tell("Effect " + action + " not implemented");
}

// A value that gives no integer counts as 0. Death is not handled here but in resolveChainLink.
void ResponseManager::executeDealDamage(const ActivatableEffect& effect, const ChainLink& link) {
    if (link.targetUnit)
        link.targetUnit->takeDamage(integerValue(effect.value).value_or(0));
}

void ResponseManager::executeHeal(const ActivatableEffect& effect, const ChainLink& link) {
    if (link.targetUnit)
        link.targetUnit->heal(integerValue(effect.value).value_or(0));
}

// With a source unit the link's target is ignored, and the source's neighbours on its owner's side
// are healed. Without one it becomes a plain heal of the target.
void ResponseManager::executeHealAdjacent(const ActivatableEffect& effect, const ChainLink& link) {
    const UnitRef& source = effect.sourceUnit;
    if (!source) {
        executeHeal(effect, link);
        return;
    }
    const int amount = integerValue(effect.value).value_or(0);
    for (const UnitRef& unit : gameState_->getPlayerUnits(source->owner)) {
        if (unit == source || unit->instanceId == source->instanceId)
            continue;
        // Diagonals count as adjacent. From row 2, column 3, a unit at row 1, column 4 is healed,
        // and one at row 2, column 5 is not, as its column differs by 2.
        if (std::abs(unit->position.row - source->position.row) <= 1 &&
            std::abs(unit->position.col - source->position.col) <= 1)
            unit->heal(amount);
    }
}

// Negates only the attack link with the lowest index. With no chain or no such link, nothing
// happens.
void ResponseManager::executeNegateAttack() {
    const std::optional<ResponseWindow>& window = chainManager_.activeWindow();
    if (!window || !window->chain)
        return;
    for (std::size_t index = 0; index < window->chain->links.size(); ++index) {
        const ChainLink& candidate = window->chain->links[index];
        if (candidate.effect.trigger.id() == EffectTrigger::onAttack || candidate.effect.action == "attack") {
            chainManager_.negateLink(index);
            // Leaving at once also means that the link reference is not read again after
            // negateLink.
            return;
        }
    }
}

// Sets the HP without going through takeDamage. The unit leaves the board only through the check
// in resolveChainLink, for which 0 is low enough.
void ResponseManager::executeDestroy(const ChainLink& link) {
    if (link.targetUnit && gameState_)
        link.targetUnit->currentHp = 0;
}

// A missing number means one card. Drawing stops when the deck runs out, so a count of 3 with two
// cards left draws two, and a count of 0 or less draws none.
void ResponseManager::executeDraw(const ActivatableEffect& effect) {
    const int count = integerValue(effect.value).value_or(1);
    PlayerState& owner = gameState_->getPlayerState(effect.owner);
    for (int drawn = 0; drawn < count && !owner.deck.empty(); ++drawn)
        owner.drawCard();
}

// Takes either an object with separate amounts or one number for both stats. {"atk": 2} raises atk
// and leaves def, while a plain 2 raises both. Negative amounts lower them.
void ResponseManager::executeBuffStats(const ActivatableEffect& effect, const ChainLink& link) {
    if (!link.targetUnit || !effect.value)
        return;
    UnitOnBoard& unit = *link.targetUnit;
    const Json& value = *effect.value;
    if (value.is_object()) {
        // A missing key or a number that is not an integer, such as 1.5, leaves that stat
        // unchanged.
        auto stat = [&value](const char* key) -> std::optional<int> {
            auto found = value.find(key);
            if (found == value.end() || !found->is_number_integer())
                return std::nullopt;
            return found->get<int>();
        };
        if (auto atk = stat("atk"))
            unit.atk += *atk;
        if (auto def = stat("def"))
            unit.def += *def;
    } else if (auto amount = integerValue(effect.value)) {
        unit.atk += *amount;
        unit.def += *amount;
    }
}

}  // namespace quorvane

/*
 * Hands a seat's requests to the set-up, summon, item, activation and battle executors and to the
 * turn manager, and does the small socket and hand edits itself. Methods that use gameState do so
 * without testing it, so a match must exist before they are called. A socketed card enters through
 * socketCard and is later cast or scrapped by its slot number; a face-up continuous one also feeds
 * the passive modifiers.
 */
#include "match/game_manager.h"
#include "model/match_event_sink.h"

// The facade's set-up placements, mulligan, socket and hand operations, and the views of the rules
// that the seats' players ask before they act.

namespace quorvane {

namespace {

// A card without a socketConfig counts as not continuous, just like a one-shot card.
bool isContinuousSocket(const CardModel& card) {
    return card.socketConfig && !card.socketConfig->oneShot;
}

// Must hold before a slot number is used to index the sockets. The sign is tested first, so the
// cast to the unsigned type of the count is made for non-negative slots alone.
bool isSocketSlot(int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < PlayerState::kSocketSlotCount;
}

}  // namespace

void GameManager::endMulliganPhase() {
    setupExecutor->endMulliganPhase();
}

void GameManager::keepOpeningHand(Player seat) {
    // Keeping the hand spends the mulligan: the flag is set although no card is exchanged.
    gameState->getPlayerState(seat).mulliganUsed = true;
}

std::optional<std::string> GameManager::mulligan(Player seat, Random& random) {
    return gameState->getPlayerState(seat).mulligan(random);
}

std::vector<Position> GameManager::validChampionPositions(std::optional<Player> seat) const {
    return setupExecutor->getValidChampionPositions(seat);
}

std::vector<Position> GameManager::validCastlePositions(std::optional<Player> seat) const {
    return setupExecutor->getValidCastlePositions(seat);
}

std::optional<std::string> GameManager::placeChampionDuringSetup(Position cell, std::optional<Player> seat) {
    return setupExecutor->placeChampionDuringSetup(cell, seat);
}

std::optional<std::string> GameManager::placeCastleDuringSetup(Position cell, std::optional<Player> seat) {
    return setupExecutor->placeCastleDuringSetup(cell, seat);
}

GameManager::CardRef GameManager::tokenCard(const std::string& id) const {
    // Null while there is no battle action executor, so a caller has to be ready for an answer
    // without a card.
    return battleActionExecutor ? battleActionExecutor->getTokenCardById(id) : nullptr;
}

std::vector<UnitRef> GameManager::validTributeTargets(const CardModel& card, Player seat) const {
    return cardActivationExecutor->getValidTributeTargets(card, seat);
}

std::vector<Position> GameManager::validSummonPlacements(const CardModel& card, std::optional<Player> seat,
                                                         const std::vector<UnitRef>& leaving) const {
    return summonExecutor->getValidPlacementPositions(card, seat, leaving);
}

std::vector<UnitRef> GameManager::validEquipTargets(const CardModel& card) const {
    return itemSystemExecutor->getValidEquipTargets(card);
}

std::vector<UnitRef> GameManager::battleAbilityHealTargets(const UnitOnBoard& unit) const {
    return battleActionExecutor->getBattleAbilityHealTargets(unit);
}

AbilityCheckResult GameManager::canUseActivatedAbility(const UnitOnBoard& unit, std::int64_t index) const {
    // Judged against the phase and state of this moment, so an answer kept across a later step may
    // no longer hold.
    return activatedAbilitySystem.canUseAbility(unit, index, *gameState, gameState->phase);
}

std::optional<std::string> GameManager::socketCard(Player seat, const CardRef& card, int slot, bool faceUp) {
    PlayerState& player = gameState->getPlayerState(seat);
    // A null card and a refusal by the seat's own socketCard share one answer. The lookup by slot
    // further down relies on this success, which means that the slot now holds the card.
    if (!card || !player.socketCard(card, slot, gameState->turnNumber, faceUp))
        return "Failed to socket card";
    // The slot decides the face: a one-shot card lies hidden whatever was asked.
    const bool shownFaceUp = player.sockets[static_cast<std::size_t>(slot)]->isFaceUp;
    context->report(match_events::Socketed{.card = card, .seat = seat, .faceUp = shownFaceUp});
    // Modifiers are reapplied just for a continuous card that ended up face up; a face-down card
    // is reported but changes no modifier here.
    if (shownFaceUp && isContinuousSocket(*card))
        continuousSocketSystem.applyPassiveModifiers();
    return std::nullopt;
}

bool GameManager::toggleSocketEnabled(Player seat, int slot) {
    // The range test comes first and stops the call for a bad slot, so false covers both an
    // invalid slot and a toggle that the seat turned down.
    return isSocketSlot(slot) && gameState->getPlayerState(seat).toggleSocketEnabled(slot);
}

std::optional<std::string> GameManager::castFromSocket(Player seat, int slot, CardActivationTargets targets) {
    PlayerState& player = gameState->getPlayerState(seat);
    // The range test has to come before the lookup, which would otherwise read outside the
    // sockets. A bad slot and an empty one give the same answer.
    if (!isSocketSlot(slot) || !player.sockets[static_cast<std::size_t>(slot)])
        return "No card in that socket";
    // The cast is paid by the current player: only that seat casts from its own slot.
    if (seat != gameState->currentPlayer)
        return "Not your turn";
    // The door decides before the card leaves its slot: a refused cast leaves it there, its Flow unspent.
    const CardRef card = player.sockets[static_cast<std::size_t>(slot)]->card;
    // The slot number travels with the activation because the socket is not emptied here; removing
    // the card is left to what follows.
    return cardActivationExecutor->startActivation(card, std::move(targets), slot);
}

// Does nothing on an invalid or empty slot, and gives the caller no sign of it.
void GameManager::scrapSocketCard(Player seat, int slot) {
    PlayerState& player = gameState->getPlayerState(seat);
    if (!isSocketSlot(slot) || !player.sockets[static_cast<std::size_t>(slot)])
        return;
    // Copied out before the reset, which destroys the socket entry that holds the card.
    const CardRef card = player.sockets[static_cast<std::size_t>(slot)]->card;
    player.sockets[static_cast<std::size_t>(slot)].reset();
    player.scrapPile.push_back(card);
}

void GameManager::refreshSocketModifiers() {
    // scrapSocketCard does not reapply the passive modifiers, so a caller that wants them brought
    // up to date after a removal has to ask for it here.
    continuousSocketSystem.applyPassiveModifiers();
}

void GameManager::discardFromHand(Player seat, const CardRef& card) {
    gameState->getPlayerState(seat).discardCard(card);
}

// The index must be below the hand's size, since it is used as given. The card goes to the scrap
// pile, the discard is written to the match log, and the card is returned so that the caller can
// still act on it.
GameManager::CardRef GameManager::discardHandCardAt(Player seat, std::size_t index) {
    PlayerState& player = gameState->getPlayerState(seat);
    // Kept by value because the erase shifts the later cards down: after it, the same index names
    // another card or none.
    const CardRef card = player.hand[index];
    player.hand.erase(player.hand.begin() + static_cast<std::ptrdiff_t>(index));
    player.scrapPile.push_back(card);
    gameState->log.push_back(player.name + " discards " + card->name);
    return card;
}

std::optional<std::string> GameManager::activateResponseEffect(Player seat, const ActivatableEffect& effect,
                                                               UnitRef target) {
    return turnManager.activateResponseEffect(seat, effect, std::move(target));
}

QCoro::Task<void> GameManager::waitForAnimations() {
    return presentation().presentationSettled();
}

void GameManager::signalActivationDisplayComplete() {
    // Counterpart of waitForActivationDisplay: both go to the same activation manager, so this is
    // the signal that such a wait is for.
    activationManager.signalDisplayComplete();
}

QCoro::Task<void> GameManager::waitForActivationDisplay() {
    return activationManager.waitForDisplayComplete();
}

QCoro::Task<void> GameManager::waitForPlayEffects() {
    return turnManager.settlePlayEffects();
}

void GameManager::stopLoop() {
    turnManager.reset();
}

std::optional<std::string> GameManager::placeKingDuringSetup() {
    return setupExecutor->placeKingDuringSetup();
}

}  // namespace quorvane

/*
 * Carries out one player's bookkeeping: cards move from the deck to the hand and on to the scrap
 * pile or a socket, and gold and Flow are clamped as they are spent. Cards are matched by pointer,
 * and a copy accounted for in cardsBeingPlayed cannot be discarded or socketed. Methods that can
 * refuse check before they change anything, so a refusal leaves the state as it was. The socket
 * queries hand out pointers into the slots themselves, valid only while the slot keeps its card.
 */
#include "model/player_state.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/random.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

constexpr int kMulliganCost = 1;
constexpr int kMulliganDraw = 4;

// The first hand entry that is this very card.
auto findInHand(std::vector<PlayerState::CardRef>& hand, const PlayerState::CardRef& card) {
    return std::find(hand.begin(), hand.end(), card);
}

}  // namespace

PlayerState::PlayerState(Player player, std::string name, CardRef championCard, CardRef castleCard,
                         std::vector<CardRef> deck)
    : player(player),
      name(std::move(name)),
      championCard(std::move(championCard)),
      castleCard(std::move(castleCard)),
      deck(std::move(deck)) {}

PlayerState::CardRef PlayerState::drawCard() {
    // The front of the deck is its top. The hand limit is not applied here; cardsToDiscard reports
    // the excess.
    if (deck.empty())
        return nullptr;
    CardRef card = std::move(deck.front());
    deck.erase(deck.begin());
    hand.push_back(card);
    ++cardsDrawnThisTurn;
    return card;
}

bool PlayerState::hasFreeCopyInHand(const CardRef& card) const {
    if (!card)
        return false;
    const auto held = std::count(hand.begin(), hand.end(), card);
    // Two held copies with one being played leave a free copy (2 > 1); a single copy being played
    // does not (1 > 1 fails).
    return held > std::count(cardsBeingPlayed.begin(), cardsBeingPlayed.end(), card);
}

// The card is taken by value, so a caller may pass the hand entry itself and the card outlives the
// erase.
bool PlayerState::discardCard(CardRef card) {
    if (!hasFreeCopyInHand(card))
        return false;
    auto found = findInHand(hand, card);
    hand.erase(found);
    scrapPile.push_back(std::move(card));
    return true;
}

void PlayerState::addGold(int amount) {
    gold += amount;
}

void PlayerState::spendGold(int amount) {
    const long long left = static_cast<long long>(gold) - amount;
    // Bounded by the present gold as well as by 0, so a negative amount adds nothing: from 5 gold,
    // spending 8 leaves 0 and spending -3 leaves 5.
    gold = static_cast<int>(std::max<long long>(0, std::min<long long>(left, gold)));
}

void PlayerState::spendFlow(int amount) {
    const long long left = static_cast<long long>(flow) - amount;
    // The upper bound is flowCap, so Flow held above the cap falls to it: with a cap of 10,
    // spending 1 from 13 leaves 10.
    flow = static_cast<int>(std::max<long long>(0, std::min<long long>(left, flowCap)));
}

void PlayerState::gainFlowPastCap(long long amount) {
    const long long reached = std::clamp<long long>(flow + amount, 0, std::numeric_limits<int>::max());
    // The tally takes the whole rise after clamping, including any part below the cap; a loss does
    // not reduce it.
    if (reached > flow)
        flowGrantedPastCap += reached - flow;
    flow = static_cast<int>(reached);
}

std::optional<std::string> PlayerState::checkMulligan() const {
    if (mulliganUsed)
        return "Already used mulligan";
    if (flow < kMulliganCost)
        return "Not enough Flow (need 1)";
    return std::nullopt;
}

std::optional<std::string> PlayerState::mulligan(Random& random) {
    if (auto refusal = checkMulligan())
        return refusal;
    // Paid directly: a Flow above the cap stays above it.
    flow -= kMulliganCost;
    // The old hand goes back before the shuffle, so its cards can be drawn again. The moved-from
    // entries must be cleared before drawCard appends new ones.
    deck.insert(deck.end(), std::make_move_iterator(hand.begin()), std::make_move_iterator(hand.end()));
    hand.clear();
    random.shuffle(deck);
    for (int i = 0; i < kMulliganDraw; ++i)
        if (!drawCard())
            break;
    mulliganUsed = true;
    return std::nullopt;
}

int PlayerState::cardsToDiscard() const {
    // Compared before subtracting because sizes are unsigned: a hand below the limit would wrap to
    // a huge number.
    return hand.size() > kHandLimit ? static_cast<int>(hand.size() - kHandLimit) : 0;
}

bool PlayerState::isDead() const {
    return champion && champion->currentHp < 1;
}

bool PlayerState::castleDestroyed() const {
    return castle && castle->currentHp < 1;
}

bool PlayerState::canSocketCard(const CardRef& card, int slotIndex) const {
    // The range test comes first, so a bad index never reaches sockets.
    return slotIndex >= 0 && slotIndex < static_cast<int>(kSocketSlotCount) &&
           !sockets[static_cast<std::size_t>(slotIndex)] && hasFreeCopyInHand(card);
}

bool PlayerState::socketCard(CardRef card, int slotIndex, int turn, std::optional<bool> faceUp) {
    if (!canSocketCard(card, slotIndex))
        return false;
    auto& slot = sockets[static_cast<std::size_t>(slotIndex)];
    hand.erase(findInHand(hand, card));

    // A trigger card waits hidden until it fires, whatever the caller asked for.
    const bool oneShot = card->socketConfig && card->socketConfig->oneShot;
    const bool isFaceUp = faceUp.value_or(false) && !oneShot;
    // For the name "P1", slot 2 and turn 5 the id is "P1_socket_2_5".
    slot.emplace(name + "_socket_" + std::to_string(slotIndex) + "_" + std::to_string(turn), std::move(card), player,
                 slotIndex, turn, isFaceUp);
    return true;
}

std::vector<SocketedCard*> PlayerState::getSocketedCards() {
    std::vector<SocketedCard*> result;
    for (auto& slot : sockets)
        if (slot)
            result.push_back(&*slot);
    return result;
}

std::vector<const SocketedCard*> PlayerState::getSocketedCards() const {
    std::vector<const SocketedCard*> result;
    for (const auto& slot : sockets)
        if (slot)
            result.push_back(&*slot);
    return result;
}

int PlayerState::occupiedSocketCount() const {
    return static_cast<int>(
        std::count_if(sockets.begin(), sockets.end(), [](const auto& slot) { return slot.has_value(); }));
}

int PlayerState::emptySocketCount() const {
    return static_cast<int>(kSocketSlotCount) - occupiedSocketCount();
}

bool PlayerState::hasEmptySocketSlot() const {
    return firstEmptySlotIndex() >= 0;
}

int PlayerState::firstEmptySlotIndex() const {
    for (std::size_t i = 0; i < sockets.size(); ++i)
        if (!sockets[i])
            return static_cast<int>(i);
    // Callers must test for -1, though canSocketCard would refuse it as a slot.
    return -1;
}

bool PlayerState::toggleSocketEnabled(int slotIndex) {
    // Unlike socketCard, which returns false for a bad index, this throws; an empty slot gives
    // false.
    if (slotIndex < 0 || slotIndex >= static_cast<int>(kSocketSlotCount))
        throw std::out_of_range("socket slot index " + std::to_string(slotIndex) + " is outside 0 to 4");
    auto& slot = sockets[static_cast<std::size_t>(slotIndex)];
    return slot ? slot->toggleEnabled() : false;
}

void PlayerState::exitAllSocketCooldowns() {
    for (auto& slot : sockets)
        if (slot)
            slot->isInCooldown = false;
}

void PlayerState::resetSocketsTurnState() {
    for (auto& slot : sockets) {
        if (!slot)
            continue;
        // Only the per-turn marks are reset; cooldowns end through exitAllSocketCooldowns.
        slot->triggersThisTurn = 0;
        slot->hasUsedIgnitionThisTurn = false;
    }
}

std::vector<SocketedCard*> PlayerState::getReadyTriggers(int turn) {
    std::vector<SocketedCard*> result;
    for (auto& slot : sockets)
        if (slot && slot->canTriggerOnTurn(turn))
            result.push_back(&*slot);
    return result;
}

std::vector<SocketedCard*> PlayerState::getActiveContinuousSockets() {
    std::vector<SocketedCard*> result;
    // A continuous card lying face down is left out until it is turned up.
    for (auto& slot : sockets)
        if (slot && slot->isContinuous() && slot->isFaceUp)
            result.push_back(&*slot);
    return result;
}

}  // namespace quorvane

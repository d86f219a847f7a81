#include "controller/socket_cast_memo.h"

#include <cstddef>

#include "controller/cast_plan.h"
#include "match/game_manager.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

std::uint64_t pointerValue(const void* pointer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Everything of the match a seat's cast plan reads, as values: the door's checks and the aim rules read the
// board's knowledge (the change count), the tiles (their stamp), the phase and turn, the spells still
// resolving, both seats' Flow, hands and socket slots, and the units' places, HP, statuses, buffs and items.
std::vector<std::uint64_t> castInputs(const GameManager& match, Player seat) {
    const GameState& game = match.state();
    std::vector<std::uint64_t> values{static_cast<std::uint64_t>(seat),
                                      game.changeCount(),
                                      game.tiles.stamp(),
                                      static_cast<std::uint64_t>(game.phase),
                                      static_cast<std::uint64_t>(game.currentPlayer),
                                      static_cast<std::uint64_t>(game.turnNumber),
                                      match.turns().playEffectsRunning() ? 1u : 0u};
    for (const Player owner : {Player::player1, Player::player2}) {
        const PlayerState& player = game.getPlayerState(owner);
        values.insert(values.end(),
                      {static_cast<std::uint64_t>(player.flow), static_cast<std::uint64_t>(player.flowCap),
                       player.hand.size(), player.cardsBeingPlayed.size(), player.cardsAwaitingPlacement.size()});
        for (const auto& card : player.hand)
            values.push_back(pointerValue(card.get()));
        for (const auto& socketed : player.sockets)
            values.insert(values.end(),
                          {pointerValue(socketed ? socketed->card.get() : nullptr),
                           socketed && socketed->isFaceUp ? 1u : 0u, socketed && socketed->isEnabled ? 1u : 0u});
    }
    for (const UnitRef& unit : game.allUnits())
        values.insert(
            values.end(),
            {pointerValue(unit.get()), pointerValue(unit->card.get()), static_cast<std::uint64_t>(unit->owner),
             static_cast<std::uint64_t>(unit->position.row), static_cast<std::uint64_t>(unit->position.col),
             static_cast<std::uint64_t>(unit->currentHp), static_cast<std::uint64_t>(unit->maxHp()),
             static_cast<std::uint64_t>(unit->category), unit->isTapped ? 1u : 0u, unit->statusEffects.size(),
             unit->buffs.size(), unit->debuffs.size(), unit->equippedItems.size(), unit->basicAttackManifests.size()});
    return values;
}

}  // namespace

std::optional<std::string> SocketCastMemo::refusal(const GameManager& match, Player seat, int slot) const {
    const auto& sockets = match.state().getPlayerState(seat).sockets;
    if (slot < 0 || slot >= static_cast<int>(sockets.size()))
        return planSocketCastRefusal(match, seat, slot);
    std::vector<std::uint64_t> now = castInputs(match, seat);
    if (now != inputs_) {
        inputs_ = std::move(now);
        answers_.fill(std::nullopt);
    }
    const auto& socketed = sockets[static_cast<std::size_t>(slot)];
    const std::shared_ptr<const CardModel> card = socketed ? socketed->card : nullptr;
    std::optional<Answer>& answer = answers_[static_cast<std::size_t>(slot)];
    if (!answer || answer->card != card) {
        ++plansMade_;
        answer = Answer{card, planSocketCastRefusal(match, seat, slot)};
    }
    return answer->refusal;
}

}  // namespace quorvane

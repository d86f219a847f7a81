// A match driven by arbitrary operations of the match facade, the way the match controller, the computer
// player and the remote player call them: card plays with any targets, their resolution, moves, attacks,
// traps, plays at a cell, sockets, abilities, items and walls of the current seat through the one door,
// draws, either seat's actions through the door, turns passing and time going by. Whatever
// the order, each operation is refused or applied by the match's rules, and after every step the match
// keeps its invariants (every card in one place, HP within 0 and its maximum, every unit's cells on the
// board and in the index, Flow within 0 and its cap).
#include <cstddef>
#include <cstdint>

#include "fuzz_match.h"
#include "fuzz_support.h"

using namespace quorvane;

namespace {

// The input read as one operation after another: an opcode byte and the bytes of its arguments.
class OperationReader {
public:
    OperationReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Row and column 0 to 15: the board's 15 and one beyond.
    Position cell() { return {byte() % 16, byte() % 16}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Applies the action; a combat or ability it starts plays out over time.
void throughDoor(GameManager& game, const GameAction& action) {
    ActionResult result = game.apply(action);
    if (result.sequence)
        spawnDetached(
            [](ActionResult started) -> QCoro::Task<void> {
                co_await ActionResult::finish(std::move(started));
            }(std::move(result)),
            "fuzz");
}

template <typename T>
T pick(const std::vector<T>& items, std::uint8_t index) {
    return items.empty() ? T{} : items[index % items.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::ensureCoreApplication("fuzz_match_operations");
    {
        OperationReader input(data, size);
        fuzz::FuzzMatch match(input.byte());
        GameManager& game = match.game;
        GameState& state = match.state();
        state.phase = GamePhase::mainPhase;
        state.player1.flow = state.player1.flowCap = 10;
        state.player2.flow = state.player2.flowCap = 10;
        match.checkInvariants("set-up");

        for (int step = 0; step < 64 && !input.done() && state.phase != GamePhase::gameOver; ++step) {
            PlayerState& player = state.getCurrentPlayerState();
            const Player current = state.currentPlayer;
            const std::vector<UnitRef> units(state.allUnits().begin(), state.allUnits().end());
            const std::uint8_t opcode = input.byte() % 17;
            // The facade's callers name units on the board and cards in the hand: none when there are none.
            const bool unitOp = opcode == 2 || opcode == 3 || opcode == 7 || opcode == 9 || opcode == 10 ||
                                opcode == 11 || opcode == 14;
            const bool cardOp = opcode == 0 || opcode == 4 || opcode == 5 || opcode == 6 || opcode == 8;
            if ((unitOp && units.empty()) || (cardOp && player.hand.empty()) || (opcode == 8 && units.empty()))
                continue;
            switch (opcode) {
                case 0: {  // a card play from the hand, with targets drawn from the input
                    const auto card = pick(player.hand, input.byte());
                    const std::uint8_t chosen = input.byte();
                    CardActivationTargets targets;
                    if (chosen & 1)
                        targets.targetPosition = input.cell();
                    if (chosen & 2)
                        targets.targetUnit = pick(units, input.byte());
                    if (chosen & 4)
                        targets.tributeUnits =
                            std::vector<UnitRef>{pick(units, input.byte()), pick(units, input.byte())};
                    if (chosen & 8)
                        targets.discardedCardIndices = std::vector<int>{input.byte() % 8};
                    if (chosen & 16) {
                        targets.targetSocketOwner = chosen & 32 ? Player::player1 : Player::player2;
                        targets.targetSocketSlot = input.byte() % 6;
                    }
                    throughDoor(game, game_action::CastSpell{current, card, targets});
                    break;
                }
                case 1:
                    if (const auto& shown = game.activations().currentActivation())
                        throughDoor(game, game_action::ResolveActivation{shown->player});
                    break;
                case 2:
                    throughDoor(game, game_action::Move{current, pick(units, input.byte())->instanceId, input.cell()});
                    break;
                case 3: {
                    const std::string attacker = pick(units, input.byte())->instanceId;
                    throughDoor(game, game_action::Attack{current, attacker, pick(units, input.byte())->instanceId});
                    break;
                }
                case 4:
                    throughDoor(game, game_action::PlaceTrap{current, pick(player.hand, input.byte()), input.cell()});
                    break;
                case 5:
                    throughDoor(game, game_action::Summon{
                                          current, pick(player.hand, input.byte()), {.targetPosition = input.cell()}});
                    break;
                case 6: {
                    const auto card = pick(player.hand, input.byte());
                    const std::uint8_t slot = input.byte();
                    player.socketCard(card, slot % 6, state.turnNumber, (slot & 8) != 0);
                    break;
                }
                case 7: {
                    const std::string unitId = pick(units, input.byte())->instanceId;
                    const std::int64_t index = input.byte() % 3;
                    throughDoor(game, game_action::ActivateAbility{
                                          current, unitId, index, std::nullopt,
                                          player.hand.empty() ? nullptr : pick(player.hand, input.byte())});
                    break;
                }
                case 8: {
                    const auto card = pick(player.hand, input.byte());
                    throughDoor(game, game_action::EquipNow{current, card, pick(units, input.byte())->instanceId});
                    break;
                }
                case 9: {
                    const std::string unitId = pick(units, input.byte())->instanceId;
                    throughDoor(game, game_action::UseItem{current, unitId, input.byte() % 3});
                    break;
                }
                case 10: {
                    const std::string unitId = pick(units, input.byte())->instanceId;
                    throughDoor(game, game_action::UnequipItem{current, unitId, input.byte() % 3});
                    break;
                }
                case 11:
                    throughDoor(game, game_action::DemolishWall{current, pick(units, input.byte())->instanceId});
                    break;
                case 12:
                    player.drawCard();
                    break;
                case 13:  // the turn passes to the other seat, in its main or battle phase
                    state.currentPlayer = state.currentPlayer == Player::player1 ? Player::player2 : Player::player1;
                    state.phase = input.byte() & 1 ? GamePhase::battlePhase : GamePhase::mainPhase;
                    break;
                case 14: {  // a move the rules offer
                    const UnitRef unit = pick(units, input.byte());
                    const std::vector<Position> cells = game.getValidMovePositions(unit);
                    if (!cells.empty())
                        throughDoor(game, game_action::Move{current, unit->instanceId, pick(cells, input.byte())});
                    break;
                }
                case 16: {  // either seat's action through the door, naming any unit id, card, cell or slot
                    const Player seat = input.byte() & 1 ? Player::player1 : Player::player2;
                    const std::string unitId = units.empty() || (input.byte() & 7) == 0
                                                   ? std::string("no_such_unit")
                                                   : pick(units, input.byte())->instanceId;
                    const std::string otherId = units.empty() ? unitId : pick(units, input.byte())->instanceId;
                    const auto card = pick(state.getPlayerState(seat).hand, input.byte());
                    const int slot = input.byte() % 7 - 1;
                    GameAction action = game_action::EndPhase{seat};
                    switch (input.byte() % 10) {
                        case 0:
                            action = game_action::CastSpell{seat, card, {.targetPosition = input.cell()}};
                            break;
                        case 1:
                            action = game_action::CastFromSocket{seat, slot};
                            break;
                        case 2:
                            action = game_action::Socket{seat, card, slot, (input.byte() & 1) != 0};
                            break;
                        case 3:
                            action = game_action::Move{seat, unitId, input.cell()};
                            break;
                        case 4:
                            action = game_action::Attack{seat, unitId, otherId};
                            break;
                        case 5:
                            action = game_action::PlaceAfterCast{seat, card, input.cell()};
                            break;
                        case 6:
                            action = game_action::Discard{seat, {card}};
                            break;
                        case 7:
                            action = game_action::ActivateAbility{seat, unitId, input.byte() % 3};
                            break;
                        case 8:
                            action = game_action::DemolishWall{seat, unitId};
                            break;
                        default:
                            action = game_action::ToggleSocket{seat, slot, input.byte() % 2 == 0};
                            break;
                    }
                    throughDoor(game, action);
                    break;
                }
                default:  // time goes by: started spells, effects and chains go on
                    match.run(100 * (input.byte() % 32));
                    break;
            }
            QCoreApplication::processEvents();
            match.checkInvariants("operation " + std::to_string(opcode) + " of step " + std::to_string(step));
        }
        match.run(4000);
        match.checkInvariants("the end");
    }
    QCoreApplication::processEvents();
    return 0;
}

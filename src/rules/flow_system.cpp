#include "rules/flow_system.h"

#include <algorithm>

#include "model/player_state.h"

namespace quorvane {

int calculateFlowGain(int turn) {
    return std::clamp(turn, 1, 5);
}

int calculateFlowCap(int turn) {
    if (turn < 1)
        return 10;
    // From t = 6 on the cap stays 15; taking the smaller of t and 6 first keeps t + 9 from overflowing.
    return std::min(turn, 6) + 9;
}

int calculateFlowAfterTurnStart(int flow, int turn) {
    const long long sum = static_cast<long long>(flow) + calculateFlowGain(turn);
    return static_cast<int>(std::clamp<long long>(sum, 0, calculateFlowCap(turn)));
}

FlowTurnResult calculateFlowAtTurnStart(int flow, int flowCap, int turn, int deckSize) {
    if (deckSize <= 0)
        return calculateFlowAtTurnStartDeckOut(flow, flowCap);
    return FlowTurnResult::normal(calculateFlowAfterTurnStart(flow, turn), calculateFlowCap(turn));
}

FlowTurnResult calculateFlowAtTurnStartDeckOut(int flow, int flowCap) {
    if (flowCap <= 1)
        return FlowTurnResult::depleted();
    const int cap = flowCap - 1;
    return FlowTurnResult::normal(std::clamp(flow, 0, cap), cap);
}

LumenarTurnResult startLumenarTurn(PlayerState& player, int turn) {
    player.cardsDrawnThisTurn = 0;
    if (player.isFirstTurn) {
        // The opening Flow was dealt with the hand; the first turn only sets the cap.
        player.isFirstTurn = false;
        player.flowCap = calculateFlowCap(turn);
        return {};
    }
    const FlowTurnResult result =
        calculateFlowAtTurnStart(player.flow, player.flowCap, turn, static_cast<int>(player.deck.size()));
    player.flow = result.flow;
    player.flowCap = result.flowCap;
    return {result.flowDepleted};
}

}  // namespace quorvane

#pragma once

namespace quorvane {

struct PlayerState;

// A seat's Flow and Flow cap after the start of one of its turns.
struct FlowTurnResult {
    int flow = 0;
    int flowCap = 0;
    bool flowDepleted = false;  // an empty deck has worn the cap down to 0

    static FlowTurnResult normal(int flow, int flowCap) { return {flow, flowCap, false}; }
    static FlowTurnResult depleted() { return {0, 0, true}; }

    bool operator==(const FlowTurnResult&) const = default;
};

// Flow across a match. The turn value t counts periods of six cycles: (cycle - 1) / 6 + 1, so it is 1
// during cycles 1 to 6, 2 during cycles 7 to 12, and so on.

// Flow gained at a turn start: t held within 1 to 5.
int calculateFlowGain(int turn);
// The most Flow a seat may hold: 10 up to t = 1, then t + 9, at most 15.
int calculateFlowCap(int turn);
// Flow + gain(t), held within 0 and cap(t).
int calculateFlowAfterTurnStart(int flow, int turn);
// A turn start with cards left in the deck grants the gain and recomputes the cap from t (the cap passed
// in is not used then); with an empty deck it is a deck-out turn.
FlowTurnResult calculateFlowAtTurnStart(int flow, int flowCap, int turn, int deckSize);
// A turn start with an empty deck: no gain, the cap falls by one and Flow is cut down to it; a cap that
// would fall to 0 or below leaves the seat depleted with no Flow at all.
FlowTurnResult calculateFlowAtTurnStartDeckOut(int flow, int flowCap);

// What the start of a seat's turn did to its Flow.
struct LumenarTurnResult {
    bool flowExhausted = false;  // the deck was empty and the Flow cap fell to 0 at this turn start

    bool operator==(const LumenarTurnResult&) const = default;
};

// Updates the seat's Flow and its cap at the start of each of its turns; `turn` is the six-cycle period
// (see calculateFlowCap). The first call only sets the cap.
LumenarTurnResult startLumenarTurn(PlayerState& player, int turn);

}  // namespace quorvane

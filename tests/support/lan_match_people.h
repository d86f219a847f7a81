#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "support/network_seat_setup.h"
#include "support/scripted_person.h"

namespace quorvane::testing {

// Who plays a network match of the tests: the scripted person on one seat (seat 1 unless told otherwise: the
// LAN host's, or the first queued of an online pair; seat 2: the LAN joiner's), and the other side's computer,
// whose set-up (kept hand, champion and castle on cells drawn from the seed) the test plays for it. `act` is one
// slice of the match: the computer's set-up step, then at most one decision of the person, carried out by the
// caller's driver (controller calls or clicks). Played slice for slice alike, the headless match and the
// windows' match take the same decisions.
//
// Between the two, `settle` lets what the computer's step sent reach the person's side, without letting virtual
// time pass: in the set-up both seats act at once, and the person's copy of the match takes the peer's placements
// before the person's own in every run. (The clicking driver lets the screen settle before each click,
// which takes in the messages waiting; a controller call acts at once. Left to the drivers, the windows'
// host placed its champion after the joiner's placements and the headless host before them.)
class LanMatchPeople {
public:
    // Virtual time between two slices.
    static constexpr std::int64_t kSliceMs = 200;

    // `thinkSlices`: the slices the person lets pass between seeing what to do and doing it.
    explicit LanMatchPeople(std::uint64_t seed, Player personSeat = Player::player1, ScriptedPerson::Plays plays = {},
                            int thinkSlices = 0)
        : person_(plays, personSeat), computerCells_(seed + 2), thinkSlices_(thinkSlices) {}

    // `host` and `client` are the two sides' controllers, the host's on seat 1.
    template <typename Driver, typename Settle>
    void act(UnifiedGameController& host, UnifiedGameController& client, Driver& driver, Settle settle) {
        const bool personHosts = person_.seat() == Player::player1;
        UnifiedGameController& computer = personHosts ? client : host;
        if (const std::optional<std::string> refused = computerSetup_.step(computer, computerCells_))
            ADD_FAILURE() << (personHosts ? "the client's set-up: " : "the host's set-up: ") << *refused;
        // A poker gambit waits on every copy for the seats' answers; the computer's seat answers as the computer
        // does everywhere else (no picks of its own: the winner keeps its best three by cost).
        if (computer.dialogs().pendingPokerGambit())
            computer.actions().answerPokerGambit(
                PokerGambitDialogResult{std::nullopt, true, personHosts ? Player::player2 : Player::player1});
        settle();
        if (!thought_) {
            thought_ = person_.decide(personHosts ? host : client);
            thinking_ = 0;
        }
        if (thought_ && thinking_++ >= thinkSlices_)
            driver.carryOut(*std::exchange(thought_, std::nullopt));
    }

private:
    ScriptedPerson person_;
    NetworkSeatSetup computerSetup_;
    Random computerCells_;
    int thinkSlices_ = 0;
    // What the person has decided and not yet done, and for how many slices it has thought about it.
    std::optional<PersonDecision> thought_;
    int thinking_ = 0;
};

}  // namespace quorvane::testing

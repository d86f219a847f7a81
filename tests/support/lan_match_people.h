#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "support/network_seat_setup.h"
#include "support/scripted_person.h"

namespace quorvane::testing {

// Who plays a network match of the tests whose seat 1 is a person's (the LAN host's, or the first queued of
// an online pair): the scripted person on seat 1, and the other side's computer, whose set-up (kept hand,
// champion and castle on cells drawn from the seed) the test plays for it. `act` is one slice of the match: the
// client's set-up step, then at most one decision of the person, carried out by the caller's driver (controller calls
// or clicks). Played slice for slice alike, the headless match and the windows' match take the same decisions.
//
// Between the two, `settle` lets what the client's step sent reach the host, without letting virtual time
// pass: in the set-up both seats act at once, and the host's copy of the match takes the peer's placements
// before the person's own in every run. (The clicking driver lets the screen settle before each click,
// which takes in the messages waiting; a controller call acts at once. Left to the drivers, the windows'
// host placed its champion after the joiner's placements and the headless host before them.)
class LanMatchPeople {
public:
    // Virtual time between two slices.
    static constexpr std::int64_t kSliceMs = 200;

    explicit LanMatchPeople(std::uint64_t seed) : clientCells_(seed + 2) {}

    template <typename Driver, typename Settle>
    void act(UnifiedGameController& host, UnifiedGameController& client, Driver& driver, Settle settle) {
        if (const std::optional<std::string> refused = clientSetup_.step(client, clientCells_))
            ADD_FAILURE() << "the client's set-up: " << *refused;
        settle();
        if (const std::optional<PersonDecision> decision = person_.decide(host))
            driver.carryOut(*decision);
    }

private:
    ScriptedPerson person_;
    NetworkSeatSetup clientSetup_;
    Random clientCells_;
};

}  // namespace quorvane::testing

/*
 * Plays a whole match on two joined copies and gathers from each copy what a test compares.
 * Controls pass from the seat configs to a `LanMatchPair`, then to a loop of 200 ms slices when a
 * scripted person plays, or to one wait when both seats are the computer's. Each side has a
 * diagnostic budget, and a deadline in virtual time bounds the match. The result is read after
 * both have been disarmed or passed, so a match cut short still reports both copies as they stood.
 */
#include "support/headless_lan_match.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "controller/network_match_link.h"
#include "foundation/random.h"
#include "net/match_messages.h"
#include "support/diagnostic_budget.h"
#include "support/game_manager_probe.h"
#include "support/lan_match_pair.h"
#include "support/lan_match_people.h"
#include "support/match_digest.h"
#include "support/scripted_person.h"
#include "support/slot_turn_hooks.h"

namespace quorvane::testing {

namespace {

// How long past both copies' game over the copies are compared: past the silence limit of 120 s.
constexpr std::int64_t kComparedAfterGameOverMs = 200'000;

using LanSide = LanMatchPair::Side;

// The seats as the LAN screens configure them (both seats people's), with the computer on each copy's own seat
// unless the plan's person plays it; in a match of two computers, neither copy has a person's seat.
GameModeConfig seatsOf(GameModeConfig config, const LanMatchPlan& plan) {
    const bool aPerson = plan.personOnHost || plan.personOnClient;
    // With the person on the host, the copy whose `localPlayerNumber` is 1 marks both seats human,
    // while the copy whose number is 2 marks seat 1 human and leaves its own seat 2 to the
    // computer. So a copy never runs the computer for the peer's seat, whose acts come over the
    // link.
    config.player1IsHuman = plan.personOnHost || (aPerson && config.localPlayerNumber == 2);
    config.player2IsHuman = plan.personOnClient || (aPerson && config.localPlayerNumber == 1);
    config.showPreBattleIntro = false;
    return config;
}

GameModeConfig hostConfig(const LanMatchPlan& plan) {
    return seatsOf(GameModeConfig::lanHost(plan.hostName, plan.clientName), plan);
}

GameModeConfig clientConfig(const LanMatchPlan& plan) {
    return seatsOf(GameModeConfig::lanClient(plan.clientName, plan.hostName), plan);
}

// What a match's board holds, by instance id: cell, HP, owner.
std::map<std::string, std::string> boardOf(const GameState& state) {
    // The map sorts by instance id, so two copies compare equal even if they list their units in a
    // different order.
    std::map<std::string, std::string> units;
    for (const UnitRef& unit : state.allUnits())
        units[unit->instanceId] = unit->card->id + " at " + unit->position.toString() + " HP " +
                                  std::to_string(unit->currentHp) + " of " + std::string(displayForm(unit->owner));
    return units;
}

// The steps both sides run for an attack and a death, as their diagnostics name them.
std::vector<std::string> combatSteps(const std::vector<std::string>& console) {
    // Whole lines are kept in console order, so a step taken in another order on one copy shows as
    // a difference.
    std::vector<std::string> steps;
    for (const std::string& line : console) {
        if (line.find("[Attack] ") != std::string::npos || line.find("[OnKill] ") != std::string::npos ||
            line.find("Processing on-death effects") != std::string::npos ||
            line.find("Resolving link: ") != std::string::npos ||
            line.find("[EffectResolver] Result: ") != std::string::npos)
            steps.push_back(line);
    }
    return steps;
}

// Everything the copy holds but its log, with the next three draws of its generator (drawn from a copy).
std::string copyDigest(const GameState& state) {
    std::string digest = matchDigest(state, false);
    // Drawing from the state's own generator would advance it and change the match being measured.
    // The draws show generators that have come apart while the boards still agree.
    Random next = *state.context->random;
    digest += "next draws";
    for (int i = 0; i < 3; ++i)
        digest += ' ' + std::to_string(next.nextUint64());
    return digest + '\n';
}

// The hook keeps references to `shifts` and to the side's hooks, so the vector must outlive the
// side. In the match below, `outcome` is declared before the pair and is therefore destroyed after
// it.
void recordShifts(LanSide& side, std::vector<bool>& shifts) {
    side.turnHooks = std::make_unique<SlotTurnHooks>(GameManagerProbe::turns(side.harness->match()));
    SlotTurnHooks& turns = *side.turnHooks;
    turns.onLumenarShift = [&shifts, &turns](bool sun) {
        shifts.push_back(sun);
        // The hook only takes note: the fallback's own shift is handed back, so the cycle goes on
        // as it would without the hook.
        return std::move(*turns.fallback().lumenarShift(sun));
    };
}

}  // namespace

LanMatchOutcome playHeadlessLanMatch(const LanMatchPlan& plan) {
    LanMatchOutcome outcome;
    if (plan.personOnHost && plan.personOnClient) {
        ADD_FAILURE() << "the scripted person plays one seat";
        return outcome;
    }
    LanMatchPair pair(plan, hostConfig(plan), clientConfig(plan));
    // Without a start message the client has no match to play, so the outcome goes back with its
    // defaults, `finished` false among them.
    if (!pair.ready())
        return outcome;
    LanSide& hostSide = pair.host();
    LanSide& clientSide = pair.client();
    if (plan.hostOnly)
        plan.hostOnly(hostSide.state());
    recordShifts(hostSide, outcome.hostShifts);
    recordShifts(clientSide, outcome.clientShifts);
    const LanMatchPair::InFlight& flight = pair.flight();

    // The budgets stand outside the `try`, so that whether one was spent, and its first line over,
    // can still be read after the exception is caught.
    DiagnosticBudget hostBudget(*hostSide.harness.context, plan.diagnosticLines);
    DiagnosticBudget clientBudget(*clientSide.harness.context, plan.diagnosticLines);
    // This deadline counts from here, while the pair's own limit of the same length counts from
    // its construction, so `timedOut` can hold slightly before `cutShort` does.
    const std::int64_t deadline = pair.time().clock().nowMs() + plan.virtualLimitMs;
    const auto cutShort = [&] {
        return hostBudget.spent() || clientBudget.spent() || pair.time().clock().nowMs() >= deadline;
    };
    // Two finished phases are not enough: a frame still on its way could change a copy after the
    // comparison had begun.
    const auto bothOver = [&] {
        return hostSide.state().phase == GamePhase::gameOver && clientSide.state().phase == GamePhase::gameOver &&
               !flight.any();
    };
    try {
        if (plan.personOnHost || plan.personOnClient) {
            // Thinking time is turned into whole slices, rounded down: 1,100 ms over slices of 200
            // ms gives 5, and anything below 200 ms gives none.
            LanMatchPeople people(plan.seed, plan.personOnHost ? Player::player1 : Player::player2, plan.personPlays,
                                  static_cast<int>(plan.personThinksMs / LanMatchPeople::kSliceMs));
            ControllerPersonDriver driver(plan.personOnHost ? *hostSide.harness : *clientSide.harness);
            while (!bothOver() && !pair.timedOut() && !cutShort()) {
                // One slice is a decision at a standstill, then 200 ms of virtual time in which
                // the matches act on it. The looking-on callback comes after that time, so it sees
                // the effects.
                people.act(*hostSide.harness, *clientSide.harness, driver, [&] { pair.settle(); });
                runTask(sleepFor(pair.time().clock(), LanMatchPeople::kSliceMs));
                if (plan.eachSlice)
                    plan.eachSlice(*hostSide.harness, *clientSide.harness);
            }
        } else {
            // The stall arguments keep their defaults, so both seats complete their opening, and
            // from there the computers need nothing more from the test.
            pair.setUpBothSeats(plan.seed);
        }

        // Both matches end by their own rules; the client's may follow the host's by a few animations. They are
        // compared well past every limit of a wait for the peer, so that a result taken back late shows.
        pair.runUntil([&] { return bothOver() || cutShort(); });
        if (!cutShort())
            runTask(sleepFor(pair.time().clock(), kComparedAfterGameOverMs));
    } catch (const DiagnosticBudgetSpent&) {
    }
    // Nothing catches `DiagnosticBudgetSpent` from here on, so both budgets are disarmed before
    // the results are read and the pair is taken down.
    hostBudget.disarm();
    clientBudget.disarm();
    // A spent budget is named before a passed deadline, and the host's before the client's when
    // both are spent.
    if (hostBudget.spent() || clientBudget.spent())
        outcome.cutShort =
            "a side wrote more than " + std::to_string(plan.diagnosticLines) +
            " diagnostic lines; the first past them: " +
            (hostBudget.spent() ? "host " + hostBudget.firstLineOver() : "client " + clientBudget.firstLineOver());
    else if (pair.time().clock().nowMs() >= deadline)
        outcome.cutShort = "the match ran past " + std::to_string(plan.virtualLimitMs / 1000) + " s of virtual time";

    // Only the phases count here. A match that ends less than 200 s before the deadline passes it
    // during the comparison, and so reports both `finished` and a `cutShort` text.
    outcome.finished = hostSide.state().phase == GamePhase::gameOver && clientSide.state().phase == GamePhase::gameOver;
    outcome.cycles = hostSide.state().turnNumber;
    outcome.hostLog = hostSide.state().log;
    outcome.clientLog = clientSide.state().log;
    outcome.hostBoard = boardOf(hostSide.state());
    outcome.clientBoard = boardOf(clientSide.state());
    for (const auto& card : hostSide.state().player1.hand)
        outcome.hostHand.push_back(card->id);
    for (const auto& card : clientSide.state().player1.hand)
        outcome.clientHand.push_back(card->id);
    outcome.hostWinner = hostSide.harness->session().result().winnerSeat;
    outcome.clientWinner = clientSide.harness->session().result().winnerSeat;
    outcome.hostReason = hostSide.harness->session().result().reason;
    outcome.clientReason = clientSide.harness->session().result().reason;
    outcome.hostCopy = copyDigest(hostSide.state());
    outcome.clientCopy = copyDigest(clientSide.state());
    outcome.matchTimeMs = pair.matchTimeMs();
    outcome.hostConsoleLines = hostSide.harness.console.size();
    outcome.clientConsoleLines = clientSide.harness.console.size();
    outcome.hostSteps = combatSteps(hostSide.harness.console);
    outcome.clientSteps = combatSteps(clientSide.harness.console);
    outcome.host = seatRecordOf(*hostSide.harness);
    outcome.client = seatRecordOf(*clientSide.harness);

    // The pair is destroyed after this, and its destructor can still fail the test for a copy that
    // refused its peer's act.
    return outcome;
}

}  // namespace quorvane::testing

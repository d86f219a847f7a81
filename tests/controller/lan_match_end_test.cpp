// The end of a network match between two copies joined through real sockets: whatever act decides it, on
// either seat, both copies name the same winner and reason at game over, and still do, with nothing more sent,
// long after (no wait, silence limit or late message of either copy changes the result).

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "controller/peer_claims.h"
#include "controller/peer_silence.h"
#include "match/game_manager.h"
#include "match/trap_setting.h"
#include "model/player_state.h"
#include "rules/vision_pass.h"
#include "support/lan_match_pair.h"
#include "support/match_digest.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;
using Side = LanMatchPair::Side;

Player other(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

UnitRef championOf(GameState& state, Player seat) {
    return state.getUnitById(seat == Player::player1 ? "player1_champion" : "player2_champion");
}

// The first free cell beside `near`.
std::optional<Position> freeCellBeside(const GameState& state, Position near) {
    for (const Position cell : near.allNeighbors())
        if (state.getTile(cell) && state.cellsAreFree({cell}, nullptr))
            return cell;
    return std::nullopt;
}

// The seat's champion, down to its last HP, moved beside `near`.
UnitRef lastHpChampionBeside(GameState& state, Player seat, Position near) {
    const UnitRef champion = championOf(state, seat);
    const std::optional<Position> cell = freeCellBeside(state, near);
    EXPECT_TRUE(champion && cell);
    if (!champion || !cell)
        return champion;
    state.removeUnit(champion);
    champion->position = *cell;
    state.placeUnit(champion, *cell);
    champion->currentHp = 1;
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
    return champion;
}

// Where the deciding act is made: a seat's main phase, or the battle turn of one of its units.
struct DecidingMoment {
    Player seat;
    bool battle;
};

struct EndCase {
    const char* name;
    // The seat that wins, and the moment of the act (its own, or, for a trap, the other seat's).
    bool actorWins;
    bool battle;
    // Run alike on both copies at the moment: puts what the act needs in place. `winner` is the seat that wins.
    std::function<void(GameState&, Player winner, const UnitRef& actor)> prepare;
    // The deciding act, made on the copy of the acting seat.
    std::function<GameAction(GameState&, Player actorSeat, const UnitRef& actor)> act;
    // The winner's player closes the window right after its copy has sent its "game_over".
    bool winnerLeaves = false;
};

const std::vector<EndCase>& endCases() {
    static const std::vector<EndCase> cases = {
        {"a spell in the main phase", true, false,
         [](GameState& state, Player winner, const UnitRef&) {
             PlayerState& side = state.getPlayerState(winner);
             // A hand over the limit: the phase the spell decides ends with no discard on either copy.
             while (side.hand.size() < 8)
                 side.hand.push_back(packagedCard("unit_black_003"));
             side.hand.push_back(packagedCard("spell_black_046"));
             side.flow = 20;
             // In the caster's sight: a spell aims only at a unit its seat sees.
             lastHpChampionBeside(state, other(winner), championOf(state, winner)->position);
         },
         [](GameState& state, Player seat, const UnitRef&) {
             return GameAction(game_action::CastSpell{
                 seat, state.getPlayerState(seat).hand.back(), {.targetUnit = championOf(state, other(seat))}});
         }},
        {"a socketed spell cast in the main phase", true, false,
         [](GameState& state, Player winner, const UnitRef&) {
             PlayerState& side = state.getPlayerState(winner);
             side.sockets[1] = SocketedCard("end_socketed", packagedCard("spell_black_046"), winner, 1, 1);
             side.flow = 20;
             lastHpChampionBeside(state, other(winner), championOf(state, winner)->position);
         },
         [](GameState& state, Player seat, const UnitRef&) {
             return GameAction(game_action::CastFromSocket{seat, 1, {.targetUnit = championOf(state, other(seat))}});
         }},
        {"a battle ability", true, true,
         [](GameState& state, Player winner, const UnitRef& actor) {
             actor->card = packagedCard("unit_black_043");
             state.getPlayerState(winner).flow = 20;
             lastHpChampionBeside(state, other(winner), actor->position);
         },
         [](GameState& state, Player seat, const UnitRef& actor) {
             return GameAction(game_action::UseBattleAbility{seat, actor->instanceId, nullptr,
                                                             championOf(state, other(seat))->position});
         }},
        {"an attack", true, true,
         [](GameState& state, Player winner, const UnitRef& actor) {
             lastHpChampionBeside(state, other(winner), actor->position);
         },
         [](GameState& state, Player seat, const UnitRef& actor) {
             return GameAction(
                 game_action::Attack{seat, actor->instanceId, championOf(state, other(seat))->instanceId});
         }},
        {"a trap sprung by the other seat's attack", false, true,
         [](GameState& state, Player winner, const UnitRef& actor) {
             // The winner's Ember Runes under the acting unit, which attacks a unit of the winner's beside it.
             EXPECT_TRUE(setTrapOnTile(state, *packagedCard("trap_ember_runes"), actor->position, winner, 0));
             state.getTile(actor->position)->traps.back().placedTurn = 0;
             const std::optional<Position> cell = freeCellBeside(state, actor->position);
             ASSERT_TRUE(cell);
             state.placeUnit(std::make_shared<UnitOnBoard>(packagedCard("unit_black_003"), "end_target", winner, *cell),
                             *cell);
             championOf(state, other(winner))->currentHp = 1;
             calculateVision(state, Player::player1);
             calculateVision(state, Player::player2);
         },
         [](GameState&, Player seat, const UnitRef& actor) {
             return GameAction(game_action::Attack{seat, actor->instanceId, "end_target"});
         }},
    };
    // The same ends, with the winner gone right after telling it: the other copy still settles the deciding act
    // (an attack's sequence, a spell's effects) when it hears of the leaving.
    static const std::vector<EndCase> withLeaving = [] {
        std::vector<EndCase> all = cases;
        for (const EndCase& end : cases) {
            if (std::string_view(end.name) != "an attack" && std::string_view(end.name) != "a spell in the main phase")
                continue;
            EndCase leaving = end;
            leaving.name = end.battle ? "an attack, the winner leaving right after its game_over"
                                      : "a spell, the winner leaving right after its game_over";
            leaving.winnerLeaves = true;
            all.push_back(std::move(leaving));
        }
        return all;
    }();
    return withLeaving;
}

GameModeConfig hostConfig() {
    GameModeConfig config = GameModeConfig::lanHost("Host", "Client");
    config.showPreBattleIntro = false;
    return config;
}

GameModeConfig endClientConfig() {
    GameModeConfig config = GameModeConfig::lanClient("Client", "Host");
    config.showPreBattleIntro = false;
    return config;
}

Side& sideOf(LanMatchPair& pair, Player seat) {
    return seat == Player::player1 ? pair.host() : pair.client();
}

// Both copies at the moment, a person on each seat ending every main phase and unit turn of its own on the way.
// The acting unit, in a battle turn.
UnitRef reachMoment(LanMatchPair& pair, DecidingMoment moment) {
    pair.setUpBothSeats(12);
    const auto unitOf = [&](Side& side) -> UnitRef {
        const UnitRef& unit = side.harness->match().turns().currentBattleUnit();
        return unit && unit->owner == moment.seat ? unit : nullptr;
    };
    const auto at = [&](Side& side) {
        const GameState& state = side.harness->match().state();
        return moment.battle ? state.phase == GamePhase::battlePhase && unitOf(side)
                             : state.phase == GamePhase::mainPhase && state.currentPlayer == moment.seat;
    };
    // The acting seat's person keeps the moment's main phase, or every battle turn of its own.
    const auto keeps = [&](Side& side) {
        return side.localSeat() == moment.seat &&
               (side.harness->match().state().phase == GamePhase::battlePhase || !moment.battle);
    };
    const bool reached = pair.passUntil(keeps, [&] {
        if (!at(pair.host()) || !at(pair.client()))
            return false;
        if (!moment.battle)
            return true;
        Side& acting = sideOf(pair, moment.seat);
        return unitOf(pair.host())->instanceId == unitOf(pair.client())->instanceId &&
               acting.harness->match().turns().isWaitingForBattleAction();
    });
    EXPECT_TRUE(reached);
    return moment.battle ? unitOf(sideOf(pair, moment.seat)) : nullptr;
}

struct Ending {
    std::optional<Player> hostWinner, clientWinner;
    std::optional<std::string> hostReason, clientReason;
    GamePhase hostPhase, clientPhase;
    int hostSent, clientSent;
    bool operator==(const Ending&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Ending& e) {
        const auto seat = [](const std::optional<Player>& p) { return p ? std::to_string(seatNumber(*p)) : "none"; };
        return out << "host " << seat(e.hostWinner) << " \"" << e.hostReason.value_or("") << "\" sent " << e.hostSent
                   << ", client " << seat(e.clientWinner) << " \"" << e.clientReason.value_or("") << "\" sent "
                   << e.clientSent;
    }
};

Ending endingOf(LanMatchPair& pair) {
    const MatchResult& host = pair.host().harness->session().result();
    const MatchResult& client = pair.client().harness->session().result();
    return {host.winnerSeat,        client.winnerSeat,         host.reason,
            client.reason,          pair.host().state().phase, pair.client().state().phase,
            pair.flight().hostSent, pair.flight().clientSent};
}

// How long after game over the copies are compared again.
constexpr std::int64_t kComparedAfterMs = 300'000;

// The winner's copy has told its result and its player closes the window at once: the other copy, still settling
// the deciding act, ends with the winner's win by its own rules, not with a win of its own for the leaving, and
// keeps it.
void expectTheLeavingWinnersWin(LanMatchPair& pair, Player winner) {
    Side& leaving = sideOf(pair, winner);
    Side& staying = sideOf(pair, other(winner));
    ASSERT_TRUE(pair.runUntil([&] { return leaving.harness->session().result().handled; }));
    pair.leave(leaving);
    const MatchResult& result = staying.harness->session().result();
    ASSERT_TRUE(pair.runUntil([&] { return result.handled && staying.state().phase == GamePhase::gameOver; }));
    EXPECT_EQ(result.winnerSeat, winner) << result.reason.value_or("");
    EXPECT_NE(result.reason, "Opponent disconnected");
    const MatchResult atGameOver = result;
    runTask(sleepFor(pair.time().clock(), kComparedAfterMs));
    EXPECT_EQ(result.winnerSeat, atGameOver.winnerSeat);
    EXPECT_EQ(result.reason, atGameOver.reason);
}

TEST(LanMatchEnd, WhateverDecidesTheMatchBothCopiesNameOneResultAndKeepIt) {
    for (const EndCase& end : endCases()) {
        for (const Player actor : {Player::player1, Player::player2}) {
            SCOPED_TRACE(std::string(end.name) + " by the " + (actor == Player::player1 ? "host's" : "client's") +
                         " seat");
            const Player winner = end.actorWins ? actor : other(actor);
            LanMatchPlan plan;
            plan.seed = 12;
            plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
            LanMatchPair pair(plan, hostConfig(), endClientConfig());
            ASSERT_TRUE(pair.ready());
            const UnitRef unit = reachMoment(pair, {actor, end.battle});
            ASSERT_TRUE(!end.battle || unit);
            for (Side* side : {&pair.host(), &pair.client()})
                end.prepare(side->state(), winner, unit ? side->state().getUnitById(unit->instanceId) : nullptr);
            Side& acting = sideOf(pair, actor);
            ActionResult result = acting.harness->post(end.act(acting.state(), actor, unit));
            ASSERT_TRUE(result.applied()) << result.error().value_or("");
            EXPECT_EQ(runTask(ActionResult::finish(std::move(result))), std::nullopt);
            if (end.winnerLeaves) {
                expectTheLeavingWinnersWin(pair, winner);
                continue;
            }

            ASSERT_TRUE(pair.runUntil([&] {
                return pair.host().state().phase == GamePhase::gameOver &&
                       pair.client().state().phase == GamePhase::gameOver && !pair.flight().any() &&
                       pair.host().harness->session().result().handled &&
                       pair.client().harness->session().result().handled;
            }));
            runTask(sleepFor(pair.time().clock(), 5'000));
            const Ending atGameOver = endingOf(pair);
            EXPECT_EQ(atGameOver.hostWinner, winner);
            EXPECT_EQ(atGameOver.clientWinner, winner);
            EXPECT_EQ(atGameOver.hostReason, atGameOver.clientReason);
            EXPECT_EQ(atGameOver.hostReason.value_or("").find(" did not respond "), std::string::npos)
                << *atGameOver.hostReason;

            runTask(sleepFor(pair.time().clock(), kComparedAfterMs - 5'000));
            EXPECT_EQ(endingOf(pair), atGameOver) << "the result or the messages moved after game over";
            EXPECT_EQ(pair.host().harness->session().result().winnerName,
                      pair.client().harness->session().result().winnerName);
            for (const Player seat : {Player::player1, Player::player2})
                EXPECT_EQ(pair.host().state().getPlayerState(seat).hand.size(),
                          pair.client().state().getPlayerState(seat).hand.size())
                    << "seat " << seatNumber(seat) << "'s hand parted after game over";
        }
    }
}

// The result both copies hold once a side fell silent for the whole limit: the waiting seat wins, for silence.
void expectSilenceResult(LanMatchPair& pair, Player silent) {
    const std::string reason = std::string(silent == Player::player1 ? "Host" : "Client") + " did not respond for " +
                               std::to_string(PeerSilence::kLimitMs / 1000) + " seconds";
    for (Side* side : {&pair.host(), &pair.client()}) {
        SCOPED_TRACE(side == &pair.host() ? "host's copy" : "client's copy");
        const MatchResult& result = side->harness->session().result();
        EXPECT_EQ(result.winnerSeat, other(silent));
        EXPECT_EQ(result.reason, reason);
        EXPECT_EQ(side->state().phase, GamePhase::gameOver);
    }
}

// A seat that sends nothing for the whole silence limit, in its main phase or in its unit's turn, on either
// seat: the waiting copy ends the match, the silent one hears it and keeps that result, and neither changes it
// later.
TEST(LanMatchEnd, ASilentSeatLosesOnBothCopiesAndTheResultStays) {
    for (const DecidingMoment moment :
         {DecidingMoment{Player::player1, true}, DecidingMoment{Player::player2, true},
          DecidingMoment{Player::player1, false}, DecidingMoment{Player::player2, false}}) {
        SCOPED_TRACE(std::string(moment.seat == Player::player1 ? "host" : "client") + " silent in " +
                     (moment.battle ? "a unit's turn" : "its main phase"));
        LanMatchPlan plan;
        plan.seed = 12;
        plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
        LanMatchPair pair(plan, hostConfig(), endClientConfig());
        ASSERT_TRUE(pair.ready());
        reachMoment(pair, moment);
        runTask(sleepFor(pair.time().clock(), PeerSilence::kLimitMs - 1'000));
        EXPECT_FALSE(pair.host().harness->session().result().handled) << "ended before the limit";
        EXPECT_FALSE(pair.client().harness->session().result().handled) << "ended before the limit";
        // The silent copy hears the result at once, and ends its own match when it does not come to an end of
        // its own within the settling time. A result that never reaches it fails here, within a minute of
        // match time.
        const auto bothHold = [&] {
            return pair.host().harness->session().result().handled && pair.client().harness->session().result().handled;
        };
        const std::int64_t deadline = pair.matchTimeMs() + 60'000;
        pair.runUntil([&] { return bothHold() || pair.matchTimeMs() >= deadline; });
        ASSERT_TRUE(bothHold()) << "host's copy holds a result: " << pair.host().harness->session().result().handled
                                << ", client's copy: " << pair.client().harness->session().result().handled
                                << (pair.frameLost() ? "; a frame never reached the other copy" : "");
        ASSERT_TRUE(pair.runUntil([&] {
            return pair.host().state().phase == GamePhase::gameOver &&
                   pair.client().state().phase == GamePhase::gameOver && !pair.flight().any();
        }));
        expectSilenceResult(pair, moment.seat);
        const Ending ended = endingOf(pair);
        runTask(sleepFor(pair.time().clock(), 200'000));
        EXPECT_EQ(endingOf(pair), ended);
    }
}

// The seat's person ends each main phase and unit's turn of its own at once, doing nothing else.
void endOwnTurns(Side& side) {
    LanMatchPair::endOwnTurn(side);
}

// A hostile peer sends "game_over" with both champions standing, on either seat, in its own main phase or in the
// other seat's, naming itself or a draw, with any reason. The other copy's rules reach no such end and its seat
// was not silent: the claim is refused with what did not hold, nobody records or is told a result, the match
// plays on unchanged, and the claimant, silent from then on, loses by the silence rule on the other copy.
TEST(LanMatchEnd, AClaimThisCopyCannotBearOutIsRefusedAndTheSilentClaimantLoses) {
    struct Claim {
        Player claimant;
        Player turnOf;
        int winner;
        const char* reason;
    };
    const Claim claims[] = {
        {Player::player1, Player::player1, 1, "Client's Champion was defeated!"},
        {Player::player1, Player::player1, 0, "Both champions fell"},
        {Player::player1, Player::player2, 1, "Client's castle fell"},
        {Player::player1, Player::player2, 0, ""},
        {Player::player2, Player::player2, 2, "Host's Champion was defeated!"},
        {Player::player2, Player::player2, 0, "Draw"},
        {Player::player2, Player::player1, 2, "Host fled"},
        {Player::player2, Player::player1, 0, "Castle destroyed"},
    };
    for (const Claim& claim : claims) {
        const bool byHost = claim.claimant == Player::player1;
        SCOPED_TRACE(std::string(byHost ? "the host" : "the client") + " claims " +
                     (claim.winner == 0 ? "a draw" : "its win") + " in " +
                     (claim.turnOf == claim.claimant ? "its own" : "the other seat's") + " main phase");
        LanMatchPlan plan;
        plan.seed = 12;
        plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
        LanMatchPair pair(plan, hostConfig(), endClientConfig());
        ASSERT_TRUE(pair.ready());
        reachMoment(pair, {claim.turnOf, false});
        Side& claimant = sideOf(pair, claim.claimant);
        Side& judge = sideOf(pair, other(claim.claimant));
        const std::string before = matchDigest(judge.state(), false);

        claimant.harness->posting().announce(GameOverMessage{claim.winner, claim.reason});
        pair.settle();
        runTask(sleepFor(pair.time().clock(), NetworkMatchLink::kSettleLimitMs + 1'000));
        EXPECT_TRUE(judge.harness.printed("Refused the peer's game_over (winner=" + std::to_string(claim.winner) +
                                          ", reason=" + claim.reason + "): this copy's rules reached no "));
        for (Side* side : {&pair.host(), &pair.client()}) {
            EXPECT_FALSE(side->harness->session().result().handled) << "a result was recorded";
            EXPECT_NE(side->state().phase, GamePhase::gameOver);
        }
        EXPECT_EQ(matchDigest(judge.state(), false), before) << "the claim changed the match";
        EXPECT_FALSE(pair.flight().any());

        // The judge's person plays on; the claimant sends nothing more.
        const std::int64_t deadline = pair.matchTimeMs() + PeerSilence::kLimitMs + 60'000;
        pair.runUntil([&] {
            if (!pair.flight().any())
                endOwnTurns(judge);
            return judge.harness->session().result().handled || pair.matchTimeMs() >= deadline;
        });
        const MatchResult& result = judge.harness->session().result();
        EXPECT_EQ(result.winnerSeat, judge.localSeat());
        EXPECT_EQ(result.reason, std::string(byHost ? "Host" : "Client") + " did not respond for 120 seconds");
    }
}

// A claim that this seat fell silent, while this copy's count of that seat has not run out, on either seat: the
// claimant's copy has ended on a silence this one never saw end. Once the claim has had its settle time, both
// copies end with no winner and the same plain words, and keep them.
TEST(LanMatchEnd, ASilenceThisCopyNeverSawEndsBothCopiesWithNoWinner) {
    for (const Player claimant : {Player::player1, Player::player2}) {
        SCOPED_TRACE(claimant == Player::player1 ? "the host claims" : "the client claims");
        LanMatchPlan plan;
        plan.seed = 12;
        plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
        LanMatchPair pair(plan, hostConfig(), endClientConfig());
        ASSERT_TRUE(pair.ready());
        reachMoment(pair, {other(claimant), false});
        Side& claimer = sideOf(pair, claimant);
        Side& judge = sideOf(pair, other(claimant));
        // The claimant's copy ends the match for a silence of the judge's seat that the judge's count never saw, as
        // its waiting for the judge would.
        const std::string words = PeerSilence::reasonFor(claimant == Player::player1 ? "Client" : "Host");
        claimer.harness->session().recordResult(claimant, claimant == Player::player1 ? "Host" : "Client", words);
        claimer.harness->post(game_action::Abandon{claimant, words});
        claimer.harness->posting().announce(GameOverMessage{seatNumber(claimant), words});
        pair.settle();
        runTask(sleepFor(pair.time().clock(), NetworkMatchLink::kSettleLimitMs - 1'000));
        EXPECT_FALSE(judge.harness->session().result().handled) << "ended before the settle time";
        ASSERT_TRUE(pair.runUntil([&] {
            return pair.host().harness->session().result().handled &&
                   pair.client().harness->session().result().handled && !pair.flight().any();
        }));
        for (Side* side : {&pair.host(), &pair.client()}) {
            const MatchResult& result = side->harness->session().result();
            EXPECT_EQ(result.winnerSeat, std::nullopt);
            EXPECT_EQ(result.reason, std::string(PeerClaims::kNoAgreementReason));
        }
        ASSERT_TRUE(pair.runUntil([&] {
            return pair.host().state().phase == GamePhase::gameOver &&
                   pair.client().state().phase == GamePhase::gameOver && !pair.flight().any();
        }));
        const Ending ended = endingOf(pair);
        runTask(sleepFor(pair.time().clock(), 200'000));
        EXPECT_EQ(endingOf(pair), ended);
    }
}

// A seat that never keeps or redraws its hand, or never places its pieces, on either seat: from 30 s before the
// limit its own screen shows how long it has left and the other screen whom it waits for; at the limit, counted
// from the step's start on both copies, the waiting copy ends the match and the silent copy takes the same result.
TEST(LanMatchEnd, ASeatThatNeverEndsItsMulliganOrSetUpLosesBySilenceOnBothCopies) {
    for (const LanMatchPair::Stall stall : {LanMatchPair::Stall::mulligan, LanMatchPair::Stall::setup}) {
        for (const Player silent : {Player::player1, Player::player2}) {
            SCOPED_TRACE(std::string(silent == Player::player1 ? "the host" : "the client") + " never ends its " +
                         (stall == LanMatchPair::Stall::mulligan ? "mulligan" : "set-up"));
            LanMatchPlan plan;
            plan.seed = 12;
            plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
            LanMatchPair pair(plan, hostConfig(), endClientConfig());
            ASSERT_TRUE(pair.ready());
            const std::int64_t matchStart = pair.matchTimeMs();
            pair.setUpBothSeats(plan.seed, silent, stall);
            pair.settle();
            const std::int64_t stepStart = stall == LanMatchPair::Stall::mulligan ? matchStart : pair.matchTimeMs();
            Side& staller = sideOf(pair, silent);
            Side& waiting = sideOf(pair, other(silent));
            ASSERT_TRUE(pair.runUntil([&] { return waiting.harness->mirror().silence().waitingForPeer(); }));

            runTask(sleepFor(pair.time().clock(), stepStart + PeerSilence::kLimitMs - 15'000 - pair.matchTimeMs()));
            const std::optional<MatchView::SilenceClock> own = staller.harness->screen().view.silenceClock();
            const std::optional<MatchView::SilenceClock> waited = waiting.harness->screen().view.silenceClock();
            ASSERT_TRUE(own) << "no clock on the silent seat's screen";
            EXPECT_TRUE(own->ownTurn);
            EXPECT_NEAR(own->secondsLeft, 15, 1);
            ASSERT_TRUE(waited) << "no clock on the waiting seat's screen";
            EXPECT_FALSE(waited->ownTurn);
            EXPECT_NEAR(waited->secondsLeft, 15, 1);

            runTask(sleepFor(pair.time().clock(), 13'000));
            EXPECT_FALSE(pair.host().harness->session().result().handled) << "ended before the limit";
            EXPECT_FALSE(pair.client().harness->session().result().handled) << "ended before the limit";
            const std::int64_t deadline = stepStart + PeerSilence::kLimitMs + 60'000;
            ASSERT_TRUE(pair.runUntil([&] {
                return (pair.host().state().phase == GamePhase::gameOver &&
                        pair.client().state().phase == GamePhase::gameOver && !pair.flight().any()) ||
                       pair.matchTimeMs() >= deadline;
            }));
            expectSilenceResult(pair, silent);
            const Ending ended = endingOf(pair);
            runTask(sleepFor(pair.time().clock(), 200'000));
            EXPECT_EQ(endingOf(pair), ended);
        }
    }
}

// A modified peer takes one act in its main phase and then only repeats, every 100 s, a claim or an act the other
// copy refuses, on either seat. Nothing refused answers its silence: the other copy ends the match for silence
// 120 s after the peer's last act it took, as its screen's clock counts it from that act.
TEST(LanMatchEnd, APeerThatSendsOnlyRefusedMessagesLosesBySilenceFromItsLastTakenAct) {
    for (const Player hostile : {Player::player1, Player::player2}) {
        for (const bool claims : {true, false}) {
            SCOPED_TRACE(std::string(hostile == Player::player1 ? "the host" : "the client") + " repeats a refused " +
                         (claims ? "claim" : "act"));
            LanMatchPlan plan;
            plan.seed = 12;
            plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
            LanMatchPair pair(plan, hostConfig(), endClientConfig());
            ASSERT_TRUE(pair.ready());
            reachMoment(pair, {hostile, false});
            for (Side* side : {&pair.host(), &pair.client()}) {
                PlayerState& seat = side->state().getPlayerState(hostile);
                seat.hand.push_back(packagedCard("unit_black_003"));
                seat.flow = 30;
            }
            Side& peer = sideOf(pair, hostile);
            Side& judge = sideOf(pair, other(hostile));
            // The judge's copy has handed the peer its main phase: it takes the peer's act as it comes.
            ASSERT_TRUE(pair.runUntil([&] { return judge.harness->mirror().silence().waitingForPeer(); }));
            const CardRef card = peer.state().getPlayerState(hostile).hand.back();
            const std::vector<Position> cells = peer.harness->match().validSummonPlacements(*card, hostile);
            ASSERT_FALSE(cells.empty());
            ASSERT_TRUE(
                peer.harness->post(game_action::Summon{hostile, card, {.targetPosition = cells.front()}}).applied());
            pair.settle();
            const std::int64_t lastTaken = pair.matchTimeMs();
            const auto sleepUntil = [&](std::int64_t sinceLastTaken) {
                runTask(sleepFor(pair.time().clock(), lastTaken + sinceLastTaken - pair.matchTimeMs()));
            };

            const MatchView judgeView = judge.harness->screen().view;
            const MatchView peerView = peer.harness->screen().view;
            const MatchResult& result = judge.harness->session().result();
            for (std::int64_t at = 100'000; at < 400'000; at += 100'000) {
                pair.runUntil([&] { return result.handled || pair.matchTimeMs() >= lastTaken + at; });
                if (result.handled)
                    break;
                if (claims)
                    peer.harness->posting().announce(GameOverMessage{seatNumber(hostile), "Champion defeated"});
                else
                    peer.harness->posting().announce(GameActionMessage::summon("nowhere", 99, 1, 1));
                pair.settle();
                if (at == 100'000) {
                    sleepUntil(105'000);
                    const std::optional<MatchView::SilenceClock> shown = judgeView.silenceClock();
                    ASSERT_TRUE(shown) << "the refused message restarted the count";
                    EXPECT_FALSE(shown->ownTurn);
                    EXPECT_NEAR(shown->secondsLeft, 15, 1);
                    // The claimant's own screen counts alike: its claim is no act of its seat.
                    if (claims) {
                        const std::optional<MatchView::SilenceClock> own = peerView.silenceClock();
                        ASSERT_TRUE(own);
                        EXPECT_TRUE(own->ownTurn);
                        EXPECT_EQ(own->secondsLeft, 15);
                    }
                    sleepUntil(PeerSilence::kLimitMs - 1'000);
                    EXPECT_FALSE(result.handled) << "ended before the limit";
                }
            }
            ASSERT_TRUE(result.handled);
            EXPECT_EQ(result.winnerSeat, judge.localSeat());
            EXPECT_EQ(result.reason,
                      std::string(hostile == Player::player1 ? "Host" : "Client") + " did not respond for 120 seconds");
            EXPECT_LE(pair.matchTimeMs(), lastTaken + PeerSilence::kLimitMs + 1'000) << "ended late";
            if (!claims) {
                // This copy refused the modified peer's act, which that copy sent as taken: a parting, as meant.
                EXPECT_TRUE(judge.harness.printed(std::string(RemotePlayerController::kPartedLine) +
                                                  "the peer's summon is refused here: Card not found in hand"));
                std::erase_if(judge.harness.console, [](const std::string& line) {
                    return line.find(RemotePlayerController::kPartedLine) != std::string::npos;
                });
            }
        }
    }
}

// A person who keeps acting goes on as long as the acts keep coming: three acts 50 s apart and the end of the
// phase at 200 s, one main phase past the limit, end no match. In the last 30 s before the limit the person's
// own screen shows how long is left to act, and the other seat's screen that it waits and how long.
TEST(LanMatchEnd, ASlowPersonWhoKeepsActingIsNotCutOffAndSeesTheClock) {
    LanMatchPlan plan;
    plan.seed = 12;
    plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
    LanMatchPair pair(plan, hostConfig(), endClientConfig());
    ASSERT_TRUE(pair.ready());
    const Player slow = Player::player2;
    reachMoment(pair, {slow, false});
    for (Side* side : {&pair.host(), &pair.client()}) {
        PlayerState& seat = side->state().getPlayerState(slow);
        for (int i = 0; i < 3; ++i)
            seat.hand.push_back(packagedCard("unit_black_003"));
        seat.flow = 30;
    }
    Side& acting = pair.client();
    Side& waiting = pair.host();
    const MatchView actingView = acting.harness->screen().view;
    const MatchView waitingView = waiting.harness->screen().view;
    for (int act = 0; act < 3; ++act) {
        runTask(sleepFor(pair.time().clock(), 50'000));
        EXPECT_FALSE(actingView.silenceClock()) << "shown long before the limit";
        GameState& state = acting.state();
        const CardRef card = state.getPlayerState(slow).hand.back();
        const std::vector<Position> cells = acting.harness->match().validSummonPlacements(*card, slow);
        ASSERT_FALSE(cells.empty());
        ActionResult result = acting.harness->post(game_action::Summon{slow, card, {.targetPosition = cells.front()}});
        ASSERT_TRUE(result.applied()) << result.error().value_or("");
        pair.settle();
    }
    runTask(sleepFor(pair.time().clock(), PeerSilence::kLimitMs - 20'000));
    const std::optional<MatchView::SilenceClock> own = actingView.silenceClock();
    const std::optional<MatchView::SilenceClock> waited = waitingView.silenceClock();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->ownTurn);
    EXPECT_EQ(own->secondsLeft, 20);
    ASSERT_TRUE(waited);
    EXPECT_FALSE(waited->ownTurn);
    EXPECT_NEAR(waited->secondsLeft, 20, 1);
    acting.harness->post(game_action::EndPhase{slow});
    pair.settle();
    EXPECT_FALSE(actingView.silenceClock()) << "the clock stayed after the turn was over";
    runTask(sleepFor(pair.time().clock(), 5'000));
    for (Side* side : {&pair.host(), &pair.client()}) {
        EXPECT_FALSE(side->harness->session().result().handled);
        EXPECT_NE(side->state().phase, GamePhase::gameOver);
        EXPECT_EQ(side->state().getPlayerUnits(slow).size(), acting.state().getPlayerUnits(slow).size());
    }
}

}  // namespace
}  // namespace quorvane::testing

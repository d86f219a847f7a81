// Two matches in one process, joined through a real LAN host on 127.0.0.1: the host's seat and the
// client's seat are each played by this process's computer (or one of them by the scripted person), every
// action crosses the socket, and both copies of the match must end in the same state.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decks/deck_draft.h"
#include "foundation/enum_names.h"
#include "foundation/random.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/match_context.h"
#include "support/headless_lan_match.h"
#include "support/packaged_cards.h"
#include "support/tribute_decks.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

bool logHas(const std::vector<std::string>& log, const std::string& needle) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(needle) != std::string::npos; });
}

// The set-up lines come in the order each side saw its own and the peer's placements; from the line
// after the last castle on, both logs must be the same line for line.
std::size_t setupEnd(const std::vector<std::string>& log) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(" placed Castle at ") != std::string::npos)
            end = i + 1;
    }
    return end;
}

std::vector<std::string> sortedPrefix(const std::vector<std::string>& log, std::size_t end) {
    std::vector<std::string> lines(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(end));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines after set-up that both sides write alike: each side logs only the moves it sees, and names the
// cell of the other side's summon only when it sees that cell.
std::vector<std::string> sharedLines(const std::vector<std::string>& log, std::size_t from) {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < log.size(); ++i) {
        std::string line = log[i];
        if (line.find(" moved to Position(") != std::string::npos || line.find(" was stopped at ") != std::string::npos)
            continue;
        const std::size_t cell = line.find(" at Position(");
        if (cell != std::string::npos && line.find(" summoned ") != std::string::npos)
            line.erase(cell);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Units rich in the steps an attack can run: on-attack, on-hit, when-attacked and lifesteal.
std::vector<std::string> combatDeck() {
    std::vector<std::string> deck;
    for (const char* id :
         {"unit_black_017", "unit_black_003", "unit_black_002", "unit_white_026", "unit_white_023", "unit_white_009",
          "unit_black_004", "unit_white_025", "unit_white_021", "unit_white_012", "unit_black_020", "unit_black_016"}) {
        deck.insert(deck.end(), 3, id);
    }
    return deck;
}

// The seat the scripted person plays through the controller's operations, if any; the computer plays the other
// seats.
enum class PersonSeat { none, host, client };

LanMatchOutcome playLanMatch(std::uint32_t seed, std::vector<std::string> decks, PersonSeat person = PersonSeat::none) {
    LanMatchPlan plan;
    plan.seed = seed;
    plan.deckCardIds = std::move(decks);
    plan.personOnHost = person == PersonSeat::host;
    plan.personOnClient = person == PersonSeat::client;
    return playHeadlessLanMatch(plan);
}

// A match of random decks with the person on the given seat, bounded so that a stall fails it instead of the run.
LanMatchPlan randomDecksPlan(std::uint32_t seed, PersonSeat person) {
    LanMatchPlan plan;
    plan.seed = seed;
    plan.personOnHost = person == PersonSeat::host;
    plan.personOnClient = person == PersonSeat::client;
    plan.virtualLimitMs = 6 * 60 * 60 * 1000;
    plan.diagnosticLines = 3'000'000;
    return plan;
}

// The match ended by the rules, not because a seat stopped answering.
void expectEndedByTheRules(const LanMatchOutcome& match, std::uint32_t seed) {
    EXPECT_EQ(match.hostReason.value_or("").find(" did not respond "), std::string::npos)
        << "seed " << seed << ": " << match.hostReason.value_or("");
}

// Both sides hold the same match at its end: the log line for line after set-up (as far as both see it), every
// unit's cell and HP, the result, the steps of every attack and death and the Sun and Moon cycles.
// With a person on a seat, its set-up prompts and its own plays ("Host casts", "Client placed", the cards it
// discards) are worded from its seat; every other line both sides write alike.
void expectAlike(const LanMatchOutcome& match, std::uint32_t seed, PersonSeat person = PersonSeat::none) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_TRUE(match.cutShort.empty()) << match.cutShort;
    ASSERT_TRUE(match.finished) << "still running at cycle " << match.cycles;
    const std::size_t hostSetup = setupEnd(match.hostLog), clientSetup = setupEnd(match.clientLog);
    const auto shared = [person](std::vector<std::string> lines) {
        if (person != PersonSeat::none) {
            const std::string own = person == PersonSeat::host ? "Host " : "Client ";
            std::erase_if(lines,
                          [&own](const std::string& line) { return line.starts_with(own) || line.starts_with(" "); });
        }
        return lines;
    };
    if (person == PersonSeat::none) {
        EXPECT_EQ(sortedPrefix(match.hostLog, hostSetup), sortedPrefix(match.clientLog, clientSetup));
    }
    EXPECT_EQ(shared(sharedLines(match.hostLog, hostSetup)), shared(sharedLines(match.clientLog, clientSetup)));
    EXPECT_EQ(match.hostBoard, match.clientBoard);
    EXPECT_EQ(match.hostWinner, match.clientWinner);
    EXPECT_EQ(match.hostReason, match.clientReason);
    EXPECT_EQ(match.hostSteps, match.clientSteps);
    EXPECT_EQ(match.hostShifts, match.clientShifts);
    EXPECT_EQ(match.hostCopy, match.clientCopy);
}

TEST(LanMatch, TwoMatchesJoinedThroughALanHostPlayToGameOverAndEndAlike) {
    std::vector<std::string> steps;
    bool moon = false;
    for (std::uint32_t seed : {12u, 8u, 25u}) {
        const LanMatchOutcome match = playLanMatch(seed, combatDeck());
        expectAlike(match, seed);
        steps.insert(steps.end(), match.hostSteps.begin(), match.hostSteps.end());
        moon = moon || std::find(match.hostShifts.begin(), match.hostShifts.end(), false) != match.hostShifts.end();
    }
    // The matches ran every kind of step that an attack can bring, and the shared cycle changed sides.
    // (Blood Berserker's and Hexblade Cultist's attacks bring their on-attack effects; Thorn Fiend answers
    // an attack with thorns.)
    for (const char* kind : {"Resolving link: Blood Berserker", "Resolving link: Hexblade Cultist", "[Attack] Thorns",
                             "[Attack] Lifesteal", "[Attack] On-hit", "Processing on-death effects", "[OnKill]"})
        EXPECT_TRUE(logHas(steps, kind)) << kind;
    EXPECT_TRUE(moon);
}

// Two invisible units that cannot move or strike stand in the middle lane, out of every unit's sight: the
// computers walk their moves as their seats see the board, a move that meets one stops on the cell before
// it, and both copies of the match stop the move alike.
TEST(LanMatch, MovesThatMeetUnseenUnitsStopAlikeOnBothSides) {
    LanMatchPlan plan;
    plan.seed = 12;
    plan.deckCardIds = combatDeck();
    plan.arrange = [](GameState& game) {
        const auto lurker = makeUnitCard(
            {.id = "lurker", .name = "Lurker", .hp = 1, .atk = 0, .move = 0, .attackRange = 0, .visionRange = 0});
        for (const auto& [owner, cell] :
             {std::pair{Player::player1, Position{6, 7}}, std::pair{Player::player2, Position{8, 7}}}) {
            auto unit = std::make_shared<UnitOnBoard>(lurker, "lurker_" + std::string(enumName(owner)), owner, cell);
            unit->addStatusEffect("Invisible");
            game.placeUnit(unit, cell);
        }
    };
    const LanMatchOutcome match = playHeadlessLanMatch(plan);
    expectAlike(match, static_cast<std::uint32_t>(plan.seed));
    EXPECT_TRUE(logHas(match.hostLog, " was stopped at ") || logHas(match.clientLog, " was stopped at "))
        << "no move met an unseen unit";
}

// Random decks bring every kind of play: spells, sockets armed and disarmed, traps, items, abilities with
// discard costs. These seeds each once ended apart. QUORVANE_LAN_SEEDS=N plays seeds 1 to N instead, and
// QUORVANE_LAN_PERSON=host or client puts the scripted person on that seat.
TEST(LanMatch, MatchesOfRandomDecksEndAlike) {
    std::vector<std::uint32_t> seeds = {3, 6, 19, 52, 65};
    if (const char* wanted = std::getenv("QUORVANE_LAN_SEEDS")) {
        seeds.clear();
        for (std::uint32_t seed = 1; seed <= std::strtoul(wanted, nullptr, 10); ++seed)
            seeds.push_back(seed);
    }
    PersonSeat person = PersonSeat::none;
    if (const char* seat = std::getenv("QUORVANE_LAN_PERSON"))
        person = std::string(seat) == "host" ? PersonSeat::host : PersonSeat::client;
    for (std::uint32_t seed : seeds) {
        const LanMatchOutcome match = playHeadlessLanMatch(randomDecksPlan(seed, person));
        expectAlike(match, seed, person);
        expectEndedByTheRules(match, seed);
    }
}

// The host's person casts Joker's Gambit, whose effects wait for both seats' answers, and taps its Scout Captain to
// draw: the draw comes after the gambit has shuffled its cards back, on the host's copy (the door takes no act while
// a spell's effects run) and on the client's (the act waits for them). The seed once ended apart there: the
// client's copy drew from the deck before the gambit had shuffled it, and the copies played two matches.
TEST(LanMatch, APersonsActAfterASpellLandsAfterTheSpellsEffectsOnBothCopies) {
    const std::uint32_t seed = 19;
    const LanMatchOutcome match = playHeadlessLanMatch(randomDecksPlan(seed, PersonSeat::host));
    EXPECT_TRUE(logHas(match.clientLog, "Host cast Joker's Gambit"));
    expectAlike(match, seed, PersonSeat::host);
    expectEndedByTheRules(match, seed);
}

// The person's Blood Berserkers act by themselves in the battle phase (berserk): the client's copy plays
// those turns as the host's copy did.
TEST(LanMatch, APersonsBerserkUnitsActAlikeOnBothCopies) {
    const std::uint32_t seed = 12;
    const LanMatchOutcome match = playLanMatch(seed, std::vector<std::string>(60, "unit_black_016"), PersonSeat::host);
    EXPECT_TRUE(logHas(match.hostLog, "Blood Berserker goes BERSERK!"));
    expectAlike(match, seed, PersonSeat::host);
}

// A person on the host's seat ends its turns with a hand over the limit and picks the cards to drop; the
// client's copy drops the same ones.
TEST(LanMatch, APersonOnTheHostsSeatAndTheClientsComputerEndAlike) {
    for (std::uint32_t seed : {12u}) {
        const LanMatchOutcome match = playLanMatch(seed, {}, PersonSeat::host);
        expectAlike(match, seed, PersonSeat::host);
        EXPECT_TRUE(logHas(match.hostLog, "Host discards ")) << "the person discarded to the hand limit";
        EXPECT_EQ(match.hostHand, match.clientHand);
    }
}

// The person on the client's seat casts Planar Swap, whose units trade places after a pause, and ends its main
// phase at once: both copies let the swap happen before the phase ends (its end-of-turn heals see the units
// where the swap put them).
TEST(LanMatch, APersonsSpellEndsItsEffectsBeforeTheMainPhaseEndsOnBothCopies) {
    const std::uint32_t seed = 17;
    const LanMatchOutcome match = playLanMatch(seed, {}, PersonSeat::client);
    EXPECT_TRUE(logHas(match.clientLog, "Client cast Planar Swap"));
    expectAlike(match, seed, PersonSeat::client);
}

// The person on the client's seat and the host's computer, random decks seed by seed, each match ended by the
// rules. Seed 5 once ended apart: the person's champion fells the host's in the battle phase, and the host's copy
// waited for an end of that unit's turn that never comes after the match is over, so only the client's copy closed
// the battle phase with The Tower's end-of-battle damage. So did seed 33: the person tries an item that the unit
// refuses, and its copy keeps the hand in the order the peer's copy holds it.
TEST(LanMatch, APersonOnTheClientsSeatAndTheHostsComputerEndAlike) {
    for (std::uint32_t seed = 1; seed <= 33; ++seed) {
        const LanMatchOutcome match = playHeadlessLanMatch(randomDecksPlan(seed, PersonSeat::client));
        expectAlike(match, seed, PersonSeat::client);
        expectEndedByTheRules(match, seed);
    }
}

// The host's person casts Joker's Gambit: every copy asks its seats for their picks, and the client's copy,
// the computer's, answers for its seat as the computer does (no picks); the match ends by the rules, not by a
// seat that stopped answering.
TEST(LanMatch, TheClientsComputerAnswersAJokersGambitAndTheMatchEndsByTheRules) {
    const std::uint32_t seed = 4;
    const LanMatchOutcome match = playHeadlessLanMatch(randomDecksPlan(seed, PersonSeat::host));
    EXPECT_TRUE(logHas(match.clientLog, "Host cast Joker's Gambit"));
    expectAlike(match, seed, PersonSeat::host);
    expectEndedByTheRules(match, seed);
}

// The host's person wins a Joker's Gambit and keeps its three cheapest cards, not the three the computer would
// keep: the client's copy shows the gambit, waits for the host's picks and adds the same cards.
TEST(LanMatch, TheHostsPersonsGambitPicksReachTheClientsCopy) {
    const std::uint32_t seed = 30;
    LanMatchPlan plan = randomDecksPlan(seed, PersonSeat::host);
    plan.personPlays.cheapestGambitPicks = true;
    const LanMatchOutcome match = playHeadlessLanMatch(plan);
    EXPECT_TRUE(logHas(match.hostLog, "You win!")) << "the host's seat won a gambit";
    EXPECT_TRUE(logHas(match.hostLog, "You added ")) << "and kept cards of it";
    expectAlike(match, seed, PersonSeat::host);
    expectEndedByTheRules(match, seed);
}

// Tribute-rich decks on both seats, the person on either seat: a tribute whose sacrifices free no cell is refused
// at the person's door before anything is paid, so no copy pays a summon the other never hears of. Both copies
// end alike, compared a while past game over. A few seeds here; QUORVANE_TRIBUTE_SEEDS=300 by hand.
TEST(LanMatch, TributeRichDecksEndAlikeWithThePersonOnEitherSeat) {
    int ended = 0, played = 0;
    std::ptrdiff_t sacrificed = 0;
    for (const PersonSeat person : {PersonSeat::host, PersonSeat::client}) {
        for (const std::uint32_t seed : tributeSeeds(2)) {
            LanMatchPlan plan = randomDecksPlan(seed, person);
            plan.deckCardIds = tributeRichDeckIds();
            const LanMatchOutcome match = playHeadlessLanMatch(plan);
            SCOPED_TRACE(person == PersonSeat::host ? "the person hosts" : "the person joins");
            expectAlike(match, seed, person);
            expectEndedByTheRules(match, seed);
            ++played;
            ended += match.finished && match.hostCopy == match.clientCopy ? 1 : 0;
            sacrificed += std::count_if(match.hostLog.begin(), match.hostLog.end(), [](const std::string& line) {
                return line.find(" tributed ") != std::string::npos;
            });
        }
    }
    std::cout << "[tribute decks over LAN] " << ended << " of " << played << " ended alike; " << sacrificed
              << " units sacrificed\n";
}

// ---- Feral and berserk units, seed by seed ----

constexpr const char* kDireWolf = "unit_black_032";        // feral: strikes any unit, pounces into its prey's cell
constexpr const char* kBloodBerserker = "unit_black_016";  // berserk

std::vector<std::string> copies(const char* id, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), id);
}

std::vector<std::string> joinedDecks(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A deck the deck builder accepts (every card within its copy limit): wolves and berserkers beside units
// whose deaths and kills bring effects of their own (a line of fire, blasts on death, draws, Flow, gold,
// return to hand, push back, poison).
std::vector<std::string> builderDeck() {
    DeckDraft draft(std::make_shared<const CardPool>());
    std::vector<std::string> deck;
    for (const char* id : {kDireWolf,        kBloodBerserker,  "unit_black_043", "unit_black_018", "unit_black_019",
                           "unit_black_037", "unit_white_027", "unit_black_005", "unit_white_020", "unit_black_031",
                           "unit_white_012", "unit_black_004", "unit_black_017", "unit_black_002", "unit_black_003",
                           "unit_black_039", "unit_black_040", "unit_black_015", "unit_white_009", "unit_white_026"}) {
        const std::shared_ptr<const CardModel> card = packagedCard(std::string("minor_arcana/") + id);
        for (int copy = 0; copy < copyLimit(*card); ++copy) {
            EXPECT_TRUE(draft.addCard(*card)) << id;
            deck.push_back(id);
        }
    }
    return deck;
}

enum class Mix { wolves, berserkersAndWolves, wolvesAndOthers, builderDeck, combatDeck };

struct FeralRow {
    Mix mix;
    std::uint32_t seed;
    PersonSeat person = PersonSeat::none;
};

std::string mixName(Mix mix) {
    switch (mix) {
        case Mix::wolves:
            return "Wolves";
        case Mix::berserkersAndWolves:
            return "BerserkersAndWolves";
        case Mix::wolvesAndOthers:
            return "WolvesAndOthers";
        case Mix::builderDeck:
            return "BuilderDeck";
        case Mix::combatDeck:
            return "CombatDeck";
    }
    return "?";
}

std::vector<std::string> deckOf(Mix mix) {
    switch (mix) {
        case Mix::wolves:
            return copies(kDireWolf, 60);
        case Mix::berserkersAndWolves:
            return joinedDecks(copies(kBloodBerserker, 30), copies(kDireWolf, 30));
        case Mix::wolvesAndOthers: {
            std::vector<std::string> others = combatDeck();
            others.resize(20);
            return joinedDecks(copies(kDireWolf, 40), others);
        }
        case Mix::builderDeck:
            return builderDeck();
        case Mix::combatDeck:
            return combatDeck();
    }
    return {};
}

// A whole match is a few hours of match time at most, and writes a few hundred thousand console lines.
constexpr std::int64_t kFeralMatchTimeLimitMs = 6 * 60 * 60 * 1000;
constexpr std::size_t kFeralConsoleBudget = 3'000'000;

LanMatchPlan feralPlan(const FeralRow& row) {
    LanMatchPlan plan;
    plan.seed = row.seed;
    plan.deckCardIds = deckOf(row.mix);
    plan.personOnHost = row.person == PersonSeat::host;
    plan.personOnClient = row.person == PersonSeat::client;
    plan.virtualLimitMs = kFeralMatchTimeLimitMs;
    plan.diagnosticLines = kFeralConsoleBudget;
    return plan;
}

// Each copy plays the feral and berserk units' turns as the acts sent tell it, in the same order: the
// two copies hold one match at the end, whoever plays the seats (the computer both, or the scripted person
// the host's or the client's).
class FeralLanMatch : public ::testing::TestWithParam<FeralRow> {};

TEST_P(FeralLanMatch, BothCopiesEndAlike) {
    const FeralRow& row = GetParam();
    const LanMatchOutcome match = playHeadlessLanMatch(feralPlan(row));
    expectAlike(match, row.seed, row.person);
    // The match ended on the board, and a person played its own seat's cards.
    expectEndedByTheRules(match, row.seed);
    if (row.person != PersonSeat::none) {
        const bool onHost = row.person == PersonSeat::host;
        EXPECT_TRUE(logHas(onHost ? match.hostLog : match.clientLog, onHost ? "Host casts " : "Client casts "));
    }
}

std::vector<FeralRow> feralRows() {
    std::vector<FeralRow> rows;
    for (Mix mix : {Mix::wolves, Mix::berserkersAndWolves, Mix::wolvesAndOthers, Mix::builderDeck, Mix::combatDeck})
        for (std::uint32_t seed = 1; seed <= 20; ++seed)
            rows.push_back({mix, seed});
    for (PersonSeat person : {PersonSeat::host, PersonSeat::client})
        for (Mix mix : {Mix::wolves, Mix::berserkersAndWolves, Mix::builderDeck})
            for (std::uint32_t seed = 1; seed <= 7; ++seed)
                rows.push_back({mix, seed, person});
    return rows;
}

std::string personName(PersonSeat person) {
    switch (person) {
        case PersonSeat::none:
            return "";
        case PersonSeat::host:
            return "Person";
        case PersonSeat::client:
            return "ClientPerson";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FeralLanMatch, ::testing::ValuesIn(feralRows()),
                         [](const ::testing::TestParamInfo<FeralRow>& info) {
                             return mixName(info.param.mix) + personName(info.param.person) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

// One extra draw of the host's generator, which nothing sends: the test sees the copies part.
TEST(FeralLanMatchCheck, AnExtraDrawOnOneCopyIsSeen) {
    LanMatchPlan plan = feralPlan({Mix::berserkersAndWolves, 1});
    plan.hostOnly = [](GameState& state) { state.context->random->nextUint64(); };
    const LanMatchOutcome match = playHeadlessLanMatch(plan);
    ASSERT_TRUE(match.finished);
    EXPECT_NE(match.hostCopy, match.clientCopy);
}

}  // namespace
}  // namespace quorvane::testing

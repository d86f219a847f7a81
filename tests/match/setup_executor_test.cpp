/*
 * Checks how SetupExecutor takes a match from the mulligan through the placing of champions and
 * castles to the end of set-up. Placement calls answer an empty optional on success and a text on
 * refusal; progress shows in the sub-phase, the match log, the diagnostic lines and the calls to a
 * recording observer. For a person the order is champion first, then castle, while computer seats
 * are placed automatically. In a network match, set-up completes only after both seats have
 * placed, so the last test plays the peer's part as well.
 */
#include "match/setup_executor.h"

#include <gtest/gtest.h>

#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::UnitCardRecipe;

// Counts what the set-up reports.
struct SetupReports final : SetupObserver {
    // Counted rather than flagged, so that a second completion call would show.
    void setupComplete() override { ++completions; }
    void subPhaseChanged(SetupSubPhase phase) override { announced.push_back(phase); }
    void unitPlaced(const UnitRef& unit, const std::shared_ptr<const CardModel>& card) override {
        // The card reported next to a unit must be the unit's own.
        EXPECT_EQ(unit->card, card);
        placed.push_back(unit->instanceId + "@" + unit->position.toString());
    }
    int completions = 0;
    std::vector<SetupSubPhase> announced;
    std::vector<std::string> placed;
};

// A match in set-up on the built-in board with its walls; champions "Alice Hero" and "Bob Hero", the seats'
// default castles.
struct SetupMatch {
    // The callback captures this and writes to console, so the object must stay where it was
    // built. It keeps only the executor's own lines, as other code may report through the same
    // context.
    SetupMatch() {
        match.context().diagnostics = [this](const std::string& line) {
            if (line.starts_with("[SetupExecutor]"))
                console.push_back(line);
        };
        champion(Player::player1, {.name = "Alice Hero"});
        champion(Player::player2, {.name = "Bob Hero"});
        match.phase(GamePhase::setup);
    }
    // Swaps the card the seat's champion will be built from, so it has to run before that champion
    // is placed.
    void champion(Player seat, UnitCardRecipe recipe) {
        match->getPlayerState(seat).championCard = testing::makeUnitCard(recipe);
    }
    // Takes the line without its prefix and compares the whole of it, so a partial match does not
    // count.
    bool printed(const std::string& line) const {
        return std::find(console.begin(), console.end(), "[SetupExecutor] " + line) != console.end();
    }

    // The order of these members matters: the executor takes the match state and a pointer to the
    // reports, and the references below bind to fields of reports.
    MatchFixture match{{.startingWalls = true}};
    SetupReports reports;
    SetupExecutor setup{match.state(), &reports};
    int& completions = reports.completions;
    std::vector<SetupSubPhase>& announced = reports.announced;
    std::vector<std::string>& placed = reports.placed;
    std::vector<std::string> console;
};

// The match set-up is a plain struct apart from the test class, so a table test can also build a
// fresh one for each row.
class SetupExecutorTest : public ::testing::Test, public SetupMatch {};

// A refused placement answers its text and changes nothing.
struct Refusal {
    // arrange may touch the whole match, whereas attempt gets only the executor and returns its
    // answer.
    std::string name;
    std::function<void(SetupMatch&)> arrange;
    std::function<std::optional<std::string>(SetupExecutor&)> attempt;
    std::string text;
};

TEST_F(SetupExecutorTest, RefusedPlacementsAnswerTheirTextAndChangeNothing) {
    // One text covers three causes, so the rows for the centre exit and for a cell outside the
    // base expect the same words.
    const std::string badCastle =
        "Invalid position for Castle (must be in starting base, not occupied, and not blocking center exit)";
    // These build the attempt for a given cell. The cell is captured by value because the attempt
    // runs long after the helper has returned.
    auto champion = [](Position at) { return [at](SetupExecutor& s) { return s.placeChampionDuringSetup(at); }; };
    auto castle = [](Position at) { return [at](SetupExecutor& s) { return s.placeCastleDuringSetup(at); }; };
    auto none = [](SetupMatch&) {};
    // The optional is false when it is empty, so ASSERT_FALSE here means that the champion was
    // placed.
    auto championPlaced = [](SetupMatch& t) { ASSERT_FALSE(t.setup.placeChampionDuringSetup({13, 7})); };
    // The king row passes no cell: with player 2 to place, the one the executor picks by itself is
    // refused. The giant at (14, 9) is 2 by 2 and would need row 15, past the last row 14. The
    // champion cell (10, 7) and the castle cell (11, 6) both lie outside the base, whose centre
    // exit is (12, 7).
    const std::vector<Refusal> cases{
        {"champion outside set-up", [](SetupMatch& t) { t.match.phase(GamePhase::mulligan); }, champion({13, 7}),
         "Not in setup phase"},
        {"castle outside set-up", [](SetupMatch& t) { t.match.phase(GamePhase::drawPhase); }, castle({14, 7}),
         "Not in setup phase"},
        {"second champion", championPlaced, champion({13, 6}), "Already placed Champion"},
        {"castle before the champion", none, castle({14, 7}), "Must place Champion first"},
        {"second castle",
         [](SetupMatch& t) {
             // With both pieces down, a further castle gets the text for a finished seat and not
             // one about the cell.
             ASSERT_FALSE(t.setup.placeChampionDuringSetup({13, 7}));
             ASSERT_FALSE(t.setup.placeCastleDuringSetup({14, 7}));
         },
         castle({14, 6}), std::string(SetupExecutor::kBothPlacedText)},
        {"champion outside the base", none, champion({10, 7}), "Invalid position for Champion"},
        {"champion on a taken cell",
         [](SetupMatch& t) {
             t.match.place({.owner = Player::player2, .at = {13, 7}});
         },
         champion({13, 7}), "Invalid position for Champion"},
        {"the king's cell for player 2", [](SetupMatch& t) { t.match.current(Player::player2); },
         [](SetupExecutor& s) { return s.placeKingDuringSetup(); }, "Invalid position for Champion"},
        {"a larger champion the board cannot take",
         [](SetupMatch& t) { t.champion(Player::player1, {.name = "Giant", .width = 2, .height = 2}); },
         champion({14, 9}), "Invalid position for Champion"},
        {"castle on the centre exit", championPlaced, castle({12, 7}), badCastle},
        {"castle outside the base", championPlaced, castle({11, 6}), badCastle},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        SetupMatch t;  // a fresh match per case
        c.arrange(t);
        // Noted after arrange, which may itself place units and write log lines.
        const std::size_t units = t.match->unitsById.size();
        const std::size_t logLines = t.match->log.size();
        const SetupSubPhase before = t.setup.subPhase();
        // A copy of the pointer, so the later comparison is by identity; it is null in the rows
        // where no champion was placed.
        const auto champion1 = t.match->player1.champion;

        EXPECT_EQ(c.attempt(t.setup), c.text);
        EXPECT_EQ(t.match->unitsById.size(), units);
        EXPECT_EQ(t.match->log.size(), logLines);
        EXPECT_EQ(t.setup.subPhase(), before);
        EXPECT_EQ(t.match->player1.champion, champion1);
    }
}

TEST_F(SetupExecutorTest, APersonPlacesTheChampionThenTheCastleAndCompletesSetUp) {
    // The same cell is refused to a castle, so the two pieces follow different rules.
    EXPECT_FALSE(setup.placeChampionDuringSetup({12, 7})) << "a champion may stand on the centre exit";
    EXPECT_EQ(setup.subPhase(), SetupSubPhase::placeCastle);
    EXPECT_EQ(announced, std::vector{SetupSubPhase::placeCastle});
    EXPECT_EQ(match->player1.champion, match->getUnitAt({12, 7}));
    EXPECT_EQ(match->player1.champion->category, UnitCategory::champion);
    EXPECT_EQ(match->log,
              (std::vector<std::string>{"Alice placed Champion at Position(12, 7)", "Now place your Castle"}));

    // For a person who is not waiting for a peer, the castle ends set-up within the same call.
    EXPECT_FALSE(setup.placeCastleDuringSetup({14, 7}));
    EXPECT_EQ(setup.subPhase(), SetupSubPhase::complete);
    // Only the step to placeCastle was announced; the end is reported through setupComplete
    // instead.
    EXPECT_EQ(announced.size(), 1u) << "completion is not announced as a sub-phase change";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(match->player1.castle->instanceId, "player1_castle");
    // The test chooses no castle card, so this is the default of the seat.
    EXPECT_EQ(match->player1.castle->card->id, "castle_jack_diamonds");
    EXPECT_EQ(match->log.back(), "Alice placed Castle at Position(14, 7)");
    EXPECT_EQ(placed, (std::vector<std::string>{"player1_champion@Position(12, 7)", "player1_castle@Position(14, 7)"}));
}

// taken names a cell blocked beforehand by an opposing unit; the last two fields are the anchors
// expected for the pieces.
struct AutoPlacement {
    std::string name;
    Player seat;
    UnitCardRecipe championCard;
    std::optional<Position> taken;
    Position champion;
    Position castle;
};

TEST(SetupExecutorAuto, ComputerSeatsTakeTheNearestFreeCellsToTheCentre) {
    // Player 2's cells mirror player 1's: row 13 becomes 14 - 13 = 1 and row 14 becomes 0. With
    // (13, 7) taken the champion goes to (12, 7) and the castle keeps (14, 7). A 2 by 2 champion
    // at (13, 7) also covers (14, 7), which pushes the castle to (14, 6).
    const std::vector<AutoPlacement> cases{
        {"empty base", Player::player1, {}, std::nullopt, {13, 7}, {14, 7}},
        {"player 2", Player::player2, {}, std::nullopt, {1, 7}, {0, 7}},
        {"preferred cell taken", Player::player1, {}, Position(13, 7), {12, 7}, {14, 7}},
        {"a 2 by 2 champion", Player::player1, {.width = 2, .height = 2}, std::nullopt, {13, 7}, {14, 6}},
    };
    for (const AutoPlacement& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture match{{.startingWalls = true}};
        std::vector<std::string> console;
        match.context().diagnostics = [&console](const std::string& line) { console.push_back(line); };
        for (Player seat : {Player::player1, Player::player2})
            match->getPlayerState(seat).championCard = testing::makeUnitCard(c.championCard);
        if (c.taken)
            match.place({.owner = opponentOf(c.seat), .at = *c.taken});
        // The person's seat is current before the automatic placement starts and must still be so
        // afterwards.
        match.phase(GamePhase::setup).current(opponentOf(c.seat));
        SetupReports reports;
        SetupExecutor setup(match.state(), &reports);
        // Makes the row's seat a computer seat in a match that is not networked.
        setup.configure(c.seat, true, false);
        const int& completions = reports.completions;
        setup.aiAutoPlaceSetup();

        const PlayerState& player = match->getPlayerState(c.seat);
        ASSERT_TRUE(player.champion && player.castle);
        EXPECT_EQ(player.champion->position, c.champion);
        EXPECT_EQ(player.castle->position, c.castle);
        EXPECT_EQ(match->getUnitAt(c.champion), player.champion);
        // Unlike a person's placement, the match log names no cell here; the cell appears only in
        // the diagnostic line.
        EXPECT_EQ(match->log,
                  (std::vector<std::string>{player.name + " placed Champion", player.name + " placed Castle"}));
        const std::string seat = displayForm(c.seat);
        EXPECT_NE(std::find(console.begin(), console.end(),
                            "[SetupExecutor] AI placed Champion at " + c.champion.toString() + " for " + seat),
                  console.end());
        EXPECT_EQ(match->currentPlayer, opponentOf(c.seat)) << "the person's seat places next";
        // The person has placed nothing yet, so set-up stands at its first step and is not
        // complete.
        EXPECT_EQ(setup.subPhase(), SetupSubPhase::placeChampion);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(SetupExecutorTest, APieceThatFitsNowhereIsNotRecordedAsStanding) {
    // A 5 by 5 body finds no room in the base, which drives the automatic search to its end
    // without a cell.
    champion(Player::player2, {.name = "Colossus", .width = 5, .height = 5});
    setup.configure(Player::player2, true, false);
    setup.aiAutoPlaceSetup();

    EXPECT_FALSE(match->player2.champion);
    // The line names the preferred cell of the seat, although the search also failed elsewhere.
    EXPECT_TRUE(printed("Could not place Champion at Position(1, 7) for Player.player2"));
    // Automatic placement goes on without a champion, while a person would be told to place the
    // champion first.
    EXPECT_TRUE(match->player2.castle) << "the castle still finds its cell";
}

TEST_F(SetupExecutorTest, TheEndOfTheMulliganLeadsIntoSetUp) {
    match.phase(GamePhase::mulligan);
    setup.configure(Player::player2, true, false);
    setup.endMulliganPhase();

    EXPECT_EQ(match->phase, GamePhase::setup);
    // Ending the mulligan locally marks both seats as done, in contrast to a network match.
    EXPECT_TRUE(match->player1.mulliganUsed && match->player2.mulliganUsed);
    EXPECT_EQ(match->log.front(), "Setup Phase: Place your Champion");
    EXPECT_TRUE(printed("aiAutoPlaceSetup called, p1IsAI: false, p2IsAI: true"));
    EXPECT_TRUE(match->player2.castle) << "the computer seat placed at once";
    // The computer seat is placed first, then the turn to place goes to the person.
    EXPECT_TRUE(printed("Switched currentPlayer to Player.player1 for human setup"));
    EXPECT_EQ(completions, 0);

    // The phase is already setup, so the call must not log the opening line again or restart
    // anything.
    setup.endMulliganPhase();  // outside the mulligan: nothing
    EXPECT_EQ(std::count(match->log.begin(), match->log.end(), "Setup Phase: Place your Champion"), 1);
}

TEST_F(SetupExecutorTest, TwoComputerSeatsCompleteSetUpByThemselves) {
    match.phase(GamePhase::mulligan);
    // The two further flags make both seats computer seats, so nobody is left to wait for.
    setup.configure(Player::player2, true, false, true, true);
    setup.endMulliganPhase();

    EXPECT_TRUE(printed("Both players are AI, setup complete"));
    EXPECT_EQ(setup.subPhase(), SetupSubPhase::complete);
    // Here the end is announced as a sub-phase, which a person's own completion does not do, and
    // placeCastle is not announced.
    EXPECT_EQ(announced, std::vector{SetupSubPhase::complete});
    EXPECT_EQ(completions, 1);
}

TEST_F(SetupExecutorTest, ANetworkMatchWaitsForBothSeats) {
    // The peer's seat is current at the start, so the later check shows that set-up hands the
    // placing to the local seat.
    match.phase(GamePhase::mulligan).current(Player::player2);
    setup.configure(Player::player2, true, true);  // this client plays seat 1

    // The first call only records the local seat's mulligan; the phase stays until both flags are
    // set.
    setup.endMulliganPhase();
    EXPECT_EQ(match->phase, GamePhase::mulligan) << "the other seat has not reported";
    EXPECT_TRUE(match->player1.mulliganUsed);
    // Set directly in place of a message from the peer. endMulliganPhase must be called again, as
    // the flag alone does not move the phase.
    match->player2.mulliganUsed = true;  // the peer's report
    setup.endMulliganPhase();
    EXPECT_EQ(match->phase, GamePhase::setup);
    EXPECT_EQ(match->currentPlayer, Player::player1) << "the local seat places";
    EXPECT_FALSE(match->player2.champion) << "no automatic placement for the peer";

    // Without a seat argument the placements count for the local seat. They finish that seat but
    // not set-up, so the completion count stays at 0.
    ASSERT_FALSE(setup.placeChampionDuringSetup({13, 7}));
    ASSERT_FALSE(setup.placeCastleDuringSetup({14, 7}));
    EXPECT_TRUE(setup.isWaitingForRemoteSetup());
    EXPECT_EQ(match->log.back(), "Waiting for opponent to place units...");
    EXPECT_TRUE(printed("Local player setup done, waiting for opponent..."));
    EXPECT_EQ(completions, 0);
    // The seat that placed both waits, whatever it tries to place, and says so; the other seat still places.
    EXPECT_EQ(setup.subPhaseOf(Player::player1), SetupSubPhase::complete);
    // Progress is kept per seat, so one seat can be complete while the other is still at its first
    // step.
    EXPECT_EQ(setup.subPhaseOf(Player::player2), SetupSubPhase::placeChampion);
    for (const bool champion : {true, false}) {
        // Cells beside the ones already used, so the refusal comes from the finished seat and not
        // from the cell.
        const Position cell = champion ? Position(13, 6) : Position(14, 6);
        const auto check = champion ? setup.checkChampionPlacement(cell) : setup.checkCastlePlacement(cell);
        const auto placed = champion ? setup.placeChampionDuringSetup(cell) : setup.placeCastleDuringSetup(cell);
        EXPECT_EQ(check, std::string(SetupExecutor::kBothPlacedText));
        // The check and the placement must answer alike, so asking first predicts what placing
        // would say.
        EXPECT_EQ(placed, check);
    }
    // The order of champion before castle holds for the peer's seat separately, whatever the local
    // seat has placed.
    EXPECT_EQ(setup.checkCastlePlacement({0, 7}, Player::player2), "Must place Champion first");

    // Naming the seat applies the peer's moves while player 1 stays current, and a second champion
    // is refused as it is for a local seat.
    ASSERT_FALSE(setup.placeChampionDuringSetup({1, 7}, Player::player2));
    EXPECT_EQ(setup.placeChampionDuringSetup({1, 6}, Player::player2), "Already placed Champion");
    ASSERT_FALSE(setup.placeCastleDuringSetup({0, 7}, Player::player2));
    EXPECT_EQ(match->log.back(), "Bob placed Castle at Position(0, 7)");
    // The peer's castle was the last piece outstanding: the wait ends and completion is reported
    // exactly once.
    EXPECT_FALSE(setup.isWaitingForRemoteSetup());
    EXPECT_EQ(setup.subPhase(), SetupSubPhase::complete);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(match->currentPlayer, Player::player1);
}

}  // namespace
}  // namespace quorvane

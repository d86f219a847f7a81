/*
 * Starts matches from scenario definitions on a virtual clock and compares the resulting game
 * state with what the definition asks for. A definition is looked up by id, or copied and altered,
 * then handed to a small wrapper that builds and initialises a match. The tests read the pieces,
 * hands, sockets and phase straight from that match's state. Tests of the battle phase then step
 * the clock themselves, since turns begin and end only as virtual time passes. In them the test
 * plays the person's part, while the computer's units act or pass by themselves.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/match_seats.h"
#include "controller_fixture.h"
#include "model/board_layout.h"
#include "scenarios/scenario_library.h"

namespace quorvane::testing {
namespace {

// Returns a reference to the library's own definition, so a test that wants to change a scenario
// has to copy it first.
const ScenarioDefinition& libraryScenario(const std::string& id) {
    const ScenarioDefinition* found = ScenarioLibrary::find(id);
    // An unknown id throws here, which ends the test with the id in the message instead of a null
    // dereference further on.
    if (!found)
        throw std::logic_error("no scenario " + id);
    return *found;
}

// A scenario match of the person against the computer, initialised (and so applied) on a virtual clock.
struct ScenarioMatch {
    // Initialising in the constructor means a test holds a match whose scenario is already in
    // place. The tests declare their VirtualTime before the match, so the clock is destroyed after
    // the match that runs on it.
    ScenarioMatch(Clock& clock, const ScenarioDefinition& scenario)
        : harness(clock, GameModeConfig::scenarioMatch(scenario)) {
        harness.initialize();
    }
    GameState& state() { return harness->match().arrangeState(); }
    const TurnManager& turns() { return harness->match().turns(); }
    bool logged(const std::string& line) {
        return std::find(state().log.begin(), state().log.end(), line) != state().log.end();
    }

    ControllerHarness harness;
};

// Checks every piece the scenario names where it puts it; returns what is missing, one line each.
std::vector<std::string> missingPieces(const ScenarioDefinition& scenario, GameState& state) {
    // An empty result means that all is in place. Collecting lines instead of stopping at the
    // first lets one failing scenario show its whole list of misplaced pieces.
    std::vector<std::string> missing;
    // A piece counts as placed only if four things agree: it exists, it carries the cell as its
    // own position, the board finds that same unit at the cell, and the lookup by instance id
    // finds it too. The null test comes first because the others dereference the unit.
    const auto expectAt = [&](const UnitRef& unit, Position cell, const std::string& what) {
        if (!unit || unit->position != cell || state.getUnitAt(cell) != unit || !state.getUnitById(unit->instanceId))
            missing.push_back(what + " at " + cell.toString());
    };
    expectAt(state.player1.champion, scenario.player1ChampionPosition, "P1 champion");
    expectAt(state.player2.champion, scenario.player2ChampionPosition, "P2 champion");
    expectAt(state.player2.castle, scenario.player2CastlePosition, "P2 castle");
    // Player one's castle is optional in a definition, so both directions are checked: with a cell
    // given it has to stand there, and without one there must be no castle at all.
    if (scenario.player1CastlePosition)
        expectAt(state.player1.castle, *scenario.player1CastlePosition, "P1 castle");
    else if (state.player1.castle)
        missing.push_back("P1 castle where none belongs");
    for (const ScenarioUnit& entry : scenario.units) {
        const UnitRef& unit = state.getUnitAt(entry.position);
        // Hit points are compared only when the entry gives a number. An entry without one passes
        // with whatever the unit has, as long as cell, card and owner match.
        const bool found = unit && unit->position == entry.position && unit->card->id == entry.cardId &&
                           unit->owner == entry.owner && (!entry.currentHp || unit->currentHp == *entry.currentHp);
        if (!found)
            missing.push_back(entry.cardId + " at " + entry.position.toString());
        // The condition on found keeps the loop from dereferencing a missing unit, and a unit that
        // failed the check above is reported once, without a further line for each of its items.
        for (std::size_t i = 0; found && i < entry.equippedItems.size(); ++i) {
            const auto items = unit->getAllEquippedItems();
            if (std::none_of(items.begin(), items.end(),
                             [&](const EquippedItem* item) { return item->card->id == entry.equippedItems[i]; }))
                missing.push_back(entry.equippedItems[i] + " on " + entry.cardId);
        }
    }
    for (const ScenarioSocketCard& entry : scenario.socketCards) {
        // The slot index is used unchecked, so this helper suits only definitions whose slots lie
        // within the socket array. A negative index would become a huge one in the cast.
        const auto& slot = state.getPlayerState(entry.owner).sockets[static_cast<std::size_t>(entry.slotIndex)];
        if (!slot || slot->card->id != entry.cardId || slot->isFaceUp != entry.isFaceUp)
            missing.push_back(entry.cardId + " in slot " + std::to_string(entry.slotIndex));
    }
    for (const ScenarioTileOverride& entry : scenario.tileOverrides) {
        const Tile* tile = state.getTile(entry.position);
        if (!tile || tile->type != entry.tileType)
            missing.push_back("water at " + entry.position.toString());
    }
    return missing;
}

TEST(ScenarioMatchTest, ConfigurationOfAScenarioMatch) {
    const GameModeConfig config = GameModeConfig::scenarioMatch(libraryScenario("passive_ai_test"));
    EXPECT_EQ(config.modeName, "Scenario: Scripted AI: Passive Mode");
    EXPECT_TRUE(config.player1IsHuman);
    EXPECT_FALSE(config.player2IsHuman);
    // Joined with "or" under EXPECT_FALSE, so a single one of these being set fails the check. The
    // same holds for the flags tested further down.
    EXPECT_FALSE(config.player1Personality || config.player2Personality || config.selectedChampion);
    ASSERT_TRUE(config.scenario);
    EXPECT_EQ(config.scenario->id, "passive_ai_test");
    EXPECT_FALSE(config.isSpectator || config.showPreBattleIntro || config.autoRestart || config.isNetworked());
    EXPECT_EQ(config.speedFactor, 1.0);
    EXPECT_EQ(config.localPlayerNumber, 1);
    // Copying with no changes has to carry the scenario along; otherwise a copied configuration
    // would start an ordinary match.
    EXPECT_EQ(config.copyWith({}).scenario, config.scenario);
}

TEST(ScenarioMatchTest, EveryScenarioPutsEveryPieceWhereItSays) {
    VirtualTime time;
    // Each pass builds its own match and destroys it before the next, so no state passes between
    // scenarios except the shared virtual clock, which is not reset.
    for (const ScenarioDefinition& scenario : ScenarioLibrary::scenarios()) {
        ScenarioMatch match(time.clock(), scenario);
        // An assertion, not an expectation: after a failed initialisation the pieces could not be
        // compared sensibly, so the test stops and prints the error.
        ASSERT_FALSE(match.harness->status().initError())
            << scenario.id << ": " << *match.harness->status().initError();
        // Comparing with an empty list, instead of asking whether the result is empty, makes the
        // failure output show the missing pieces by name.
        EXPECT_EQ(missingPieces(scenario, match.state()), std::vector<std::string>{}) << scenario.id;
        // These two phrases come from the messages printed when a placement or a card is skipped.
        // They catch a library scenario that names a wrong card even where the state looks right.
        EXPECT_FALSE(match.harness.printed("refused")) << scenario.id;
        EXPECT_FALSE(match.harness.printed("not in the card pool")) << scenario.id;
        EXPECT_EQ(match.state().phase, scenario.startingPhase) << scenario.id;
    }
}

TEST(ScenarioMatchTest, WaterOverridesChangeOnlyTheirCells) {
    VirtualTime time;
    const ScenarioDefinition& scenario = libraryScenario("water_movement_channel");
    ScenarioMatch match(time.clock(), scenario);
    // A freshly built board serves as the reference, so a cell outside the overrides must keep
    // exactly the type it has before a scenario touches it.
    const BoardTiles board = createBoardTiles();
    int water = 0;
    for (const auto& [cell, tile] : board) {
        // The init capture gives the lambda an ordinary reference to the cell, because a
        // structured binding cannot be captured by name before C++20.
        const bool overridden =
            std::any_of(scenario.tileOverrides.begin(), scenario.tileOverrides.end(),
                        [&cell = cell](const ScenarioTileOverride& entry) { return entry.position == cell; });
        const TileType expected = overridden ? TileType::water : tile.type;
        EXPECT_EQ(match.state().getTile(cell)->type, expected) << cell.toString();
        // The comparison adds 0 or 1. The total covers the whole board, so it also catches a
        // definition whose override list has shrunk, which the cell by cell check would accept.
        water += match.state().getTile(cell)->type == TileType::water;
    }
    EXPECT_EQ(water, 8);
}

TEST(ScenarioMatchTest, HandsFlowGoldTurnAndHitPoints) {
    VirtualTime time;
    ScenarioMatch mend(time.clock(), libraryScenario("irinya_lumenar_mend"));
    for (int col : {6, 5, 4, 3})
        EXPECT_EQ(mend.state().getUnitAt(Position(10, col))->currentHp, 1) << col;
    const UnitRef& hero = mend.state().getUnitAt(Position(10, 7));
    EXPECT_EQ(hero->currentHp, hero->card->stats->hp) << "no HP given: the card's";
    EXPECT_EQ(mend.state().getUnitAt(Position(9, 7))->currentHp, 3);
    // Both seats start with the mulligan marked as used, not just the person's.
    EXPECT_TRUE(mend.state().player1.mulliganUsed && mend.state().player2.mulliganUsed);

    ScenarioMatch heal(time.clock(), libraryScenario("spell_mass_heal_test"));
    const PlayerState& person = heal.state().player1;
    // Flow is set as given and is not cut to the cap: 15 stands here beside a cap of 10.
    EXPECT_EQ(person.flow, 15);
    EXPECT_EQ(person.flowCap, 10) << "the cap stays";
    EXPECT_EQ(heal.state().player2.flow, 5);
    ASSERT_EQ(person.hand.size(), 2u);
    EXPECT_EQ(person.hand[0]->id, "spell_white_044");
    EXPECT_TRUE(heal.state().player2.hand.empty());
    EXPECT_EQ(heal.state().phase, GamePhase::mainPhase);

    ScenarioMatch karma(time.clock(), libraryScenario("spell_karmic_balance_test"));
    const auto& scrap = karma.state().player1.scrapPile;
    // Has to stop the test on failure, because size() is unsigned and subtracting 2 from a shorter
    // pile would wrap round to a huge index.
    ASSERT_GE(scrap.size(), 2u);
    // Counting from the end checks the order without fixing what lies beneath: the last of these
    // cards is on top, with the other directly under it.
    EXPECT_EQ(scrap[scrap.size() - 2]->id, "spell_white_041");
    EXPECT_EQ(scrap.back()->id, "spell_white_043");
    EXPECT_EQ(karma.state().player2.scrapPile.back()->id, "spell_black_048");

    ScenarioMatch gold(time.clock(), libraryScenario("gold_persistence"));
    EXPECT_EQ(gold.state().player1.gold, 5);
    EXPECT_EQ(gold.state().player2.gold, 3);
}

TEST(ScenarioMatchTest, SocketCardsFillTheirSlotsFaceUpOnlyWhereSaid) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("spell_lumenar_severance_test"));
    const auto& theirs = match.state().player2.sockets;
    for (int slot : {0, 1, 2}) {
        ASSERT_TRUE(theirs[slot]) << slot;
        // Only slot 0 is face up; 1 and 2 hold cards but stay hidden. All three are enabled yet
        // still in cooldown.
        EXPECT_EQ(theirs[slot]->isFaceUp, slot == 0) << slot;
        EXPECT_TRUE(theirs[slot]->isEnabled && theirs[slot]->isInCooldown) << slot;
        // The id joins the player's name, the slot and a closing 1, so slot 2 gives the name
        // followed by "_socket_2_1".
        EXPECT_EQ(theirs[slot]->instanceId, match.state().player2.name + "_socket_" + std::to_string(slot) + "_1");
    }
    EXPECT_FALSE(theirs[3] || theirs[4]);
    const auto& mine = match.state().player1.sockets;
    ASSERT_TRUE(mine[0]);
    EXPECT_EQ(mine[0]->card->id, "socket_white_063");
    EXPECT_FALSE(mine[0]->isFaceUp);
    EXPECT_FALSE(mine[1]);
}

// Two matches with the hero on the same cell differ in the cycle of their turn, and the attack
// bonus from the item is 0 in one and 2 in the other.
TEST(ScenarioMatchTest, ItemBonusesFollowTheSunOrMoonOfTheTurn) {
    VirtualTime time;
    ScenarioMatch moon(time.clock(), libraryScenario("sunblade_moon_phase_test"));
    EXPECT_FALSE(moon.state().isSunCycle());
    const UnitRef& moonHero = moon.state().getUnitAt(Position(10, 7));
    ScenarioMatch sun(time.clock(), libraryScenario("sunblade_sun_phase_test"));
    EXPECT_TRUE(sun.state().isSunCycle());
    const UnitRef& sunHero = sun.state().getUnitAt(Position(10, 7));
    EXPECT_EQ(moonHero->itemBonus.atk, 0) << "the blade's Sunfire holds in the Sun only";
    EXPECT_EQ(sunHero->itemBonus.atk, 2);
}

TEST(ScenarioMatchTest, WithoutACastleCellPlayerOneHasNoCastle) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("gold_black_market_ability"));
    const GameState& state = match.state();
    EXPECT_FALSE(state.player1.castle);
    // A castle that never existed must not count as a destroyed one.
    EXPECT_FALSE(state.player1.castleDestroyed());
    EXPECT_EQ(state.getUnitAt(Position(14, 7)), nullptr);
    // A castle card placed as an ordinary scenario unit belongs to player one and stands on the
    // board, but it does not become that player's castle, which stays empty.
    const UnitRef& stronghold = state.getUnitAt(Position(13, 5));
    ASSERT_TRUE(stronghold);
    EXPECT_EQ(stronghold->card->id, "castle_jack_diamonds");
    EXPECT_EQ(stronghold->owner, Player::player1);
    ASSERT_TRUE(state.player2.castle);
    EXPECT_EQ(state.player2.castle->position, Position(0, 7));
}

TEST(ScenarioMatchTest, StartingWallsGiveWayToNamedCellsOnly) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("spell_karmic_balance_test"));
    GameState& state = match.state();
    const UnitRef& injured = state.getUnitAt(Position(11, 8));
    ASSERT_TRUE(injured);
    EXPECT_EQ(injured->card->id, "hero_jack_diamonds");
    EXPECT_EQ(injured->currentHp, 3);
    // The wall that stood there has left both indexes; the other walls stand.
    for (const board_layout::StartingWall& wall : startingWalls()) {
        const bool named = wall.cell == Position(11, 8);
        // The equality checks both directions at once: the lookup has to fail for the wall on the
        // named cell and succeed for each of the others.
        EXPECT_EQ(state.getUnitById(wall.id) == nullptr, named) << wall.id;
        if (!named) {
            EXPECT_EQ(state.getUnitAt(wall.cell)->instanceId, wall.id);
        }
    }
    EXPECT_EQ(state.getLastKnownBuilding(Position(11, 8)), nullptr) << "nobody remembers the wall";
}

TEST(ScenarioMatchTest, MissingCardsAndRefusedPlacementsAreSkippedAndLogged) {
    VirtualTime time;
    // Taken by value, so the changes below stay in this test and do not reach the library's
    // definition.
    ScenarioDefinition scenario = libraryScenario("spell_holy_light_test");
    scenario.id = "broken";
    // The unknown card sits between two good ones to show that the hand closes up: the third entry
    // ends at index 1, with no empty place left behind.
    scenario.player1Hand = {"spell_white_041", "no_such_card", "spell_white_044"};
    scenario.units.push_back({Position(10, 7), "unit_white_001", Player::player2});  // the hero's cell
    scenario.units.push_back({Position(9, 9), "no_such_unit", Player::player2});
    // Four entries, of which one survives: slots 5 and -1 lie outside the range, and the two for
    // slot 1 compete, where the earlier one keeps the place.
    scenario.socketCards = {{"socket_white_051", Player::player1, 5, false, true},
                            {"socket_white_051", Player::player1, -1, false, true},
                            {"socket_white_063", Player::player1, 1, false, true},
                            {"socket_white_051", Player::player1, 1, true, true}};
    ScenarioMatch match(time.clock(), scenario);
    GameState& state = match.state();

    ASSERT_EQ(state.player1.hand.size(), 2u);
    EXPECT_EQ(state.player1.hand[0]->id, "spell_white_041");
    EXPECT_EQ(state.player1.hand[1]->id, "spell_white_044");
    EXPECT_TRUE(match.harness.printed("broken: card no_such_card (player1 hand) is not in the card pool, skipped"));
    EXPECT_TRUE(match.harness.printed("broken: card no_such_unit (unit at (9,9)) is not in the card pool, skipped"));
    EXPECT_TRUE(match.harness.printed("broken: unit_white_001 refused at (10,7), not placed"));
    // The refused unit leaves the earlier occupant untouched, so the order of entries decides who
    // holds a contested cell.
    EXPECT_EQ(state.getUnitAt(Position(10, 7))->card->id, "hero_queen_hearts");
    EXPECT_EQ(state.getUnitAt(Position(9, 9)), nullptr);

    // Slots outside 0 to 4 and a slot already filled are passed over.
    ASSERT_TRUE(state.player1.sockets[1]);
    EXPECT_EQ(state.player1.sockets[1]->card->id, "socket_white_063");
    EXPECT_EQ(state.player1.getSocketedCards().size(), 1u);
}

// One battle turn as the loop gave it: the unit and when its turn began.
struct BattleTurn {
    UnitRef unit;
    // Virtual clock time at which the polling loop first saw this unit as the current one.
    std::int64_t beganMs = 0;
};

// Plays the battle loop of a scenario on the virtual clock, answering every turn of the person's units
// with a wait; returns the turns in the order they were taken.
std::vector<BattleTurn> playBattleLoop(ScenarioMatch& match) {
    std::vector<BattleTurn> turns;
    // A bound in virtual time, so a battle that never finishes ends the loop after 60 seconds and
    // leaves the caller's checks to fail instead of hanging the run.
    const std::int64_t limit = Clock::instance().nowMs() + 60'000;
    while (Clock::instance().nowMs() < limit) {
        const UnitRef& unit = match.turns().currentBattleUnit();
        // The current unit is polled many times during its turn, so an entry is added only when it
        // differs from the last one. Two turns in a row by the same unit would therefore appear as
        // one.
        if (unit && (turns.empty() || turns.back().unit != unit))
            turns.push_back({unit, Clock::instance().nowMs()});
        // The answer is given only when all of this holds: the unit is the person's, the turn
        // manager is waiting, and no phase announcement is showing. Otherwise the loop just lets
        // time go on and asks again.
        if (unit && unit->owner == Player::player1 && match.turns().isWaitingForBattleAction() &&
            !match.harness->overlays().announcingPhase())
            match.harness->personInput().onWaitBattleAction();
        // No turn is being processed before the battle starts either, so the loop may stop only
        // once it has recorded a turn. Without that condition it would leave on its first pass.
        if (!turns.empty() && !match.turns().isProcessingTurn())
            break;
        // Steps of one millisecond let a turn's start be recorded to the millisecond, which the
        // exact comparison of turn lengths relies on.
        match.harness.advance(1);
    }
    return turns;
}

TEST(ScenarioMatchTest, BattlePhaseStartsAHundredMillisecondsAfterApplying) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("passive_ai_test"));
    EXPECT_EQ(match.state().phase, GamePhase::battlePhase);
    EXPECT_FALSE(match.harness->match().battleOrder().empty()) << "the order is built at once";
    // Stopping at 99 and then adding 1 pins the delay from both sides: a start that came too early
    // fails the first check, one that came too late the second.
    match.harness.advance(99);
    EXPECT_FALSE(match.turns().isProcessingTurn());
    match.harness.advance(1);
    EXPECT_TRUE(match.turns().isProcessingTurn());
}

TEST(ScenarioMatchTest, WithoutAiThePersonPlaysEveryOwnUnitAndComputerUnitsWaitAndPass) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("scripted_ai_dynamic_low_hp"));
    // Copied before the loop runs, so the turns are compared with the order as it was first built,
    // whatever happens to the match's own list during play.
    const std::vector<UnitRef> order = match.harness->match().battleOrder();
    const UnitRef king = match.state().getUnitAt(Position(7, 7));
    const std::vector<BattleTurn> turns = playBattleLoop(match);

    std::vector<UnitRef> acted;
    for (const BattleTurn& turn : turns)
        acted.push_back(turn.unit);
    EXPECT_EQ(acted, order) << "every unit of the order took its turn, the person's through the person";
    // A computer unit's turn: its 100 ms wait, then the loop's 200 ms between two units.
    int computerTurns = 0;
    // A turn is measured by the start of the one after it, so the last has no length to check.
    // Writing i + 1 < size() also keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < turns.size(); ++i) {
        if (turns[i].unit->owner != Player::player2)
            continue;
        ++computerTurns;
        EXPECT_EQ(turns[i + 1].beganMs - turns[i].beganMs, ComputerSeat::kScenarioIdleUnitMs + 200)
            << turns[i].unit->card->name;
    }
    // Without this the timing loop could pass without having measured a single computer unit.
    EXPECT_GE(computerTurns, 1);
    EXPECT_EQ(king->position, Position(7, 7)) << "the computer never moved";
    // The units in columns 6, 7 and 8 must end with 10, 5 and 1 hit points, each still on its
    // cell.
    for (int col : {6, 7, 8})
        EXPECT_EQ(match.state().getUnitAt(Position(8, col))->currentHp, col == 6 ? 10 : col == 7 ? 5 : 1);
}

TEST(ScenarioMatchTest, WithAiTheComputerAttacks) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("multi_attack_ai"));
    // A copy, not a reference, so it keeps naming this unit even if the cell is emptied or taken
    // by another during the battle.
    const UnitRef target = match.state().getUnitAt(Position(6, 7));
    ASSERT_TRUE(target);
    const std::int64_t fullHp = target->currentHp;
    playBattleLoop(match);
    // Either outcome proves an attack: the unit lost hit points, or it was defeated and its id is
    // no longer found.
    EXPECT_TRUE(target->currentHp < fullHp || !match.state().getUnitById(target->instanceId))
        << "King of Clubs attacked the unit in front of it";
}

// A match decided from outside (a story's scripted win or defeat) while a person's unit waits for its
// battle action ends that wait, and the turn loop stops instead of asking the next unit.
TEST(ScenarioMatchTest, AConcludedMatchEndsThePersonsBattleWait) {
    VirtualTime time;
    ScenarioMatch match(time.clock(), libraryScenario("scripted_ai_dynamic_low_hp"));
    const std::int64_t limit = Clock::instance().nowMs() + 60'000;
    while (Clock::instance().nowMs() < limit &&
           !(match.turns().isWaitingForBattleAction() && !match.harness->overlays().announcingPhase()))
        match.harness.advance(1);
    // The loop above can also end by running out of time, so this confirms that it stopped because
    // a unit is really waiting.
    ASSERT_TRUE(match.turns().isWaitingForBattleAction());

    match.harness->match().concludeMatch(Player::player2, "Story defeat");
    // Five more seconds give a loop that wrongly went on time to ask another unit, which the
    // checks below would then see.
    match.harness.advance(5000);
    EXPECT_FALSE(match.turns().isWaitingForBattleAction());
    EXPECT_FALSE(match.turns().isProcessingTurn());
    EXPECT_EQ(match.state().phase, GamePhase::gameOver);
}

}  // namespace
}  // namespace quorvane::testing

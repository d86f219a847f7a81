// The story told over a running match: the bridge's events from the match's own slots, the scripted
// actions on small states, and forced ends through to the story's post-battle beats.

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "build_paths.h"
#include "controller/controller_fixture.h"
#include "controller/story_game_bridge.h"
#include "story/story_beat.h"
#include "story/story_episode.h"
#include "support/game_manager_probe.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

// Reads the whole file into memory and parses it in one go, handing the parser the file name along
// with the text. The episode is shared as const, so the story and a test can hold it without
// either changing it.
std::shared_ptr<const StoryEpisode> testEpisode(const std::string& file) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/story/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(json::parse(text.str(), file)));
}

// Drains the Qt event queue for twenty rounds, because a continuation run in one round may post
// the next. The virtual clock does not move here: whatever waits for a delay on that clock needs
// harness.advance instead.
void settleStory() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Builds the event of a value found below a mark: value is the measured amount and the mark itself
// goes into data. A unit at 3 HP against mark 4 gives value 3 and a threshold of 4. Marks that
// concern a player and no unit, such as Flow, pass nullopt for unitId.
StoryGameEvent markEvent(TriggerType type, Player player, std::optional<std::string> unitId, std::int64_t value,
                         std::int64_t threshold) {
    StoryGameEvent event;
    event.type = type;
    event.player = player;
    event.unitId = std::move(unitId);
    event.value = value;
    event.data = Json{{"threshold", threshold}};
    return event;
}

// The count travels in value; unitId and data keep their defaults.
StoryGameEvent countEvent(Player player, std::int64_t count) {
    StoryGameEvent event;
    event.type = TriggerType::unitCount;
    event.player = player;
    event.value = count;
    return event;
}

// The members are public because the table of scripted actions hands its checks a
// StoryBridgeTest&. Each test body belongs to a class derived from this one, and C++ would not let
// it reach protected members through a reference to the base.
class StoryBridgeTest : public ::testing::Test {
public:
    // The harness is initialized before the bridge is built on its match. The soldier joins the
    // packaged cards so that scripted beats can name it by its id. Using soldierCard here is sound
    // although it is declared after the harness, since every member is initialized before the body
    // runs.
    StoryBridgeTest() : harness(time.clock(), storyConfig()) {
        harness.initialize();
        ControllerCardPool cards = packagedControllerPool();
        cards.push_back(soldierCard);
        bridge = std::make_unique<StoryGameBridge>(game(), cards);
        // Keeps the events in the order they are emitted; several tests compare that order as well
        // as the content.
        bridge->setOnEventEmitted([this](const StoryGameEvent& event) { events.push_back(event); });
        bridge->setSoundPlayer(nullptr);
    }
    // The bridge goes first, while the story and the event list its listener writes to still
    // exist. The story is then disposed and the queue drained, so that work already posted runs
    // out before the members are destroyed.
    ~StoryBridgeTest() override {
        bridge.reset();
        story.dispose();
        settleStory();
    }

    // Static, because the constructor calls it to build the harness, when the later members do not
    // exist yet.
    static GameModeConfig storyConfig() {
        GameModeConfig config = GameModeConfig::storyMode("Test", nullptr);
        config.showPreBattleIntro = false;
        return config;
    }

    GameManager& game() { return harness->match(); }
    // Hands out the whole state to be arranged. Tests that compare arrangeCalls must not call this
    // between their two readings; there they read through game().state() or take what they need
    // beforehand.
    GameState& match() { return game().arrangeState(); }

    // The units are copied out first, so that none is removed while allUnits is still being
    // walked.
    void clearBoard() {
        std::vector<UnitRef> units;
        for (const UnitRef& unit : match().allUnits())
            units.push_back(unit);
        for (const UnitRef& unit : units)
            match().removeUnit(unit);
    }

    // The bridge is attached before playback starts, so the first beats already find it. Playback
    // is spawned detached because it stays suspended while a beat waits for the player or the
    // match, and the battle UI is declared ready only after it has run as far as it can.
    void play(const std::string& file) {
        story.loadEpisode(testEpisode(file));
        bridge->attach(story);
        spawnDetached(story.startPlayback(), "test");
        settleStory();
        story.markBattleUiReady();
    }

    // Gives "none" both when no beat is playing and when the current beat has no id.
    std::string currentBeatId() const {
        const StoryBeat* beat = story.currentBeat();
        return beat && beat->id ? *beat->id : std::string("none");
    }

    // Ends a mulligan through the match's own step rather than writing the setup phase directly,
    // so that set-up starts as it does in play. The ASSERT leaves only this helper on failure; the
    // calling test goes on.
    void enterSetup() {
        match().phase = GamePhase::mulligan;
        GameManagerProbe::setup(game()).endMulliganPhase();
        ASSERT_TRUE(game().isInSetup());
    }

    // Sends the placement through apply, the way an action reaches the match, instead of editing
    // the state. Any legal cell will do, so the first is taken; the list must not be empty. An
    // empty error means that the action was accepted.
    void placeChampion() {
        const Position cell = game().validChampionPositions().front();
        ASSERT_EQ(game().apply(game_action::PlaceChampion{Player::player1, cell}).error(), std::nullopt);
    }
    void placeCastle() {
        const Position cell = game().validCastlePositions().front();
        ASSERT_EQ(game().apply(game_action::PlaceCastle{Player::player1, cell}).error(), std::nullopt);
    }

    // Looks at what has been recorded since the list was last cleared, so a test that asks about a
    // later step clears the list first.
    bool sawEvent(TriggerType type) const {
        return std::any_of(events.begin(), events.end(), [&](const StoryGameEvent& e) { return e.type == type; });
    }

    // The order matters: the harness is built from this clock, so the clock must be declared
    // before it and is destroyed after it.
    VirtualTime time;
    ControllerHarness harness;
    StoryController story;
    std::shared_ptr<const CardModel> soldierCard =
        makeUnitCard({.id = "story_soldier", .name = "Soldier", .hp = 20, .atk = 3, .move = 2});
    std::unique_ptr<StoryGameBridge> bridge;
    std::vector<StoryGameEvent> events;
    std::size_t handBefore = 0;  // player 1's hand before a scripted action
};

// Set-up as the story sees it: placements are no summons; the champion answers the beat that waits for
// it, and the castle phase reaches the story only after the beats the champion let play have ended.
TEST_F(StoryBridgeTest, SetUpStepsReachTheStoryInOrderAndPlacementsAreNoSummons) {
    // The story is started before set-up, so that its playback is already under way when the
    // champion event arrives.
    play("bridge_setup_episode.json");
    enterSetup();
    // The champion event is sent by hand here. The castle event further down is not: the bridge
    // emits it by itself after the champion has been placed.
    bridge->emitSetupChampionEvent();
    settleStory();
    ASSERT_EQ(currentBeatId(), "place_line");

    placeChampion();
    harness.advance(10);
    EXPECT_EQ(currentBeatId(), "castle_line") << "the reported placement answered the waiting beat";
    EXPECT_FALSE(sawEvent(TriggerType::setupCastle)) << "the castle phase waits for the running sequence";

    // Closing castle_line ends the sequence that held the castle report back. The bridge then
    // resumes, emits setupCastle, and castle_seen is the beat that answers it.
    story.advanceDialogue();
    harness.advance(10);
    ASSERT_TRUE(sawEvent(TriggerType::setupCastle));
    EXPECT_EQ(currentBeatId(), "castle_seen");
    story.advanceDialogue();
    settleStory();
    EXPECT_EQ(currentBeatId(), "castle_wait");

    placeCastle();
    harness.advance(10);
    EXPECT_EQ(currentBeatId(), "castle_done") << "completing set-up reports placeCastle";
    EXPECT_FALSE(sawEvent(TriggerType::unitSummoned));
    // The printed line shows that the bridge did see a placement and left it out. Without this
    // check, a bridge that heard nothing at all would pass the line above as well.
    EXPECT_TRUE(harness.printed("[StoryGameBridge] Skipping unitSummoned during setup phase for "));
}

// The bridge goes while its castle report waits for the sequence: nothing resumes into it.
TEST_F(StoryBridgeTest, ABridgeGoneMidSequenceReportsNothingMore) {
    play("bridge_setup_episode.json");
    enterSetup();
    bridge->emitSetupChampionEvent();
    settleStory();
    placeChampion();
    harness.advance(10);
    ASSERT_EQ(currentBeatId(), "castle_line");
    // castle_line is still open, so the bridge's castle report is suspended at this moment.
    // Advancing the dialogue afterwards gives it the signal it was waiting for, which must not
    // wake anything of the destroyed bridge.
    bridge.reset();
    story.advanceDialogue();
    harness.advance(10);
    EXPECT_FALSE(sawEvent(TriggerType::setupCastle));
    placeCastle();  // the match goes on without the bridge that watched it
    harness.advance(10);
    // Leaving set-up shows that the match completes the phase with its watcher gone.
    EXPECT_NE(match().phase, GamePhase::setup);
}

// A death through the chain's own listener: death, kill, the unit counts and every HP mark at or above
// a wounded unit's HP; Flow marks after a scripted Flow change; nothing once detached. A second watcher
// does not take the match from the bridge.
TEST_F(StoryBridgeTest, DeathsAndFlowChangesGiveTheirEventsUntilDetached) {
    // No episode is loaded in this test, so the recorded events come from the bridge alone and not
    // from beats acting on the match.
    bridge->attach(story);
    MatchWatcher second;
    EXPECT_FALSE(game().watch(second)) << "a second watcher does not replace the bridge";
    clearBoard();
    match().phase = GamePhase::mainPhase;
    const UnitRef killer = harness.place(makeUnitCard({.id = "killer", .hp = 20}), Player::player1, {10, 7});
    const UnitRef wounded = harness.place(makeUnitCard({.id = "wounded", .hp = 10}), Player::player2, {4, 7});
    // The unit is placed with its full 10 HP and wounded afterwards, which leaves it at 3 of 10.
    wounded->currentHp = 3;
    const UnitRef dead = harness.place(makeUnitCard({.id = "victim", .hp = 10}), Player::player2, {5, 7});
    // The victim leaves the board before its death is reported. That is why player 2's expected
    // count is 1, the wounded unit alone, and not 2.
    match().removeUnit(dead);

    runTask(GameManagerProbe::chain(game()).onUnitDied(dead, killer));
    // Compared element by element, so the order counts too: death, kill, counts, then marks. The
    // wounded unit's 3 HP lies below 4, 6 and 11, and the mark at 6 is expected twice. The killer,
    // at 20 HP, is below none of them.
    const std::vector<StoryGameEvent> expected{
        StoryGameEvent::unitDeath(Player::player2, "victim", "killer", Player::player1),
        StoryGameEvent::unitKill(Player::player1, "victim", "killer", Player::player2),
        countEvent(Player::player1, 1),
        countEvent(Player::player2, 1),
        markEvent(TriggerType::unitHpBelow, Player::player2, "wounded", 3, 4),
        markEvent(TriggerType::unitHpBelow, Player::player2, "wounded", 3, 6),
        markEvent(TriggerType::unitHpBelow, Player::player2, "wounded", 3, 11),
        markEvent(TriggerType::unitHpBelow, Player::player2, "wounded", 3, 6),
    };
    EXPECT_EQ(events, expected);

    events.clear();
    // The action's parameters name no player, and the marks are expected for player 1. Flow 0 lies
    // below 1, 2, 3 and 5, which gives one event for each mark in rising order.
    ASSERT_TRUE(bridge->makeActionExecutor()->execute(
        StoryAction::fromBeat(StoryBeat::fromJson(Json::parse(R"({"type": "action", "action": "set_flow",
                                                                  "actionParams": {"value": 0}})")))));
    std::vector<StoryGameEvent> flowMarks;
    for (std::int64_t mark : {1, 2, 3, 5})
        flowMarks.push_back(markEvent(TriggerType::playerFlowBelow, Player::player1, std::nullopt, 0, mark));
    EXPECT_EQ(events, flowMarks);

    events.clear();
    // The same death and the same Flow change are repeated after detaching. setFlow is called on
    // the bridge itself, so the silence covers the bridge's own edits as well as what the match
    // reports.
    bridge->detach();
    runTask(GameManagerProbe::chain(game()).onUnitDied(dead, killer));
    bridge->setFlow(Player::player1, 0);
    EXPECT_TRUE(events.empty());
}

// A battle beat speaks of a running match: the blow that decides it (the enemy champion falls) brings the
// story no news, though the player's champion is left below every warning's mark; the same wound reported
// by a death mid-match does reach it.
TEST_F(StoryBridgeTest, TheBlowThatDecidesTheMatchBringsTheStoryNoEvents) {
    bridge->attach(story);
    clearBoard();
    match().phase = GamePhase::mainPhase;
    // Places an ordinary unit and makes it a champion by hand. The unit's category and its seat's
    // champion reference are set together, so that the state agrees whichever of the two is asked.
    const auto champion = [&](const char* id, Player seat, Position at) {
        const UnitRef unit = harness.place(makeUnitCard({.id = id, .hp = 20}), seat, at);
        unit->category = UnitCategory::champion;
        (seat == Player::player1 ? match().player1 : match().player2).champion = unit;
        return unit;
    };
    const UnitRef mine = champion("hero", Player::player1, {10, 7});
    mine->currentHp = 6;
    const UnitRef theirs = champion("foe", Player::player2, {4, 7});
    const UnitRef soldier = harness.place(makeUnitCard({.id = "victim", .hp = 10}), Player::player2, {5, 7});

    // The counter-check comes first: with both champions standing, a soldier's death makes the
    // bridge report the hero's 6 of 20 HP. This shows that the wound does lie below a mark, so the
    // silence later on is due to the decided match.
    match().removeUnit(soldier);
    runTask(GameManagerProbe::chain(game()).onUnitDied(soldier, mine));
    EXPECT_TRUE(sawEvent(TriggerType::championHpBelow));

    events.clear();
    // Follows the order of the other deaths: HP at zero, off the board, then the report through
    // the chain.
    theirs->currentHp = 0;
    match().removeUnit(theirs);
    runTask(GameManagerProbe::chain(game()).onUnitDied(theirs, mine));
    // The streamed message is evaluated only when the expectation fails, that is, when there is at
    // least one event, so front() is never called on an empty list.
    EXPECT_TRUE(events.empty()) << events.size() << " events, the first " << enumName(events.front().type);
}

// A unit a damage spell destroys dies through the match's one death path, so the story hears of it as of
// a death in combat.
TEST_F(StoryBridgeTest, ASpellDeathReachesTheStory) {
    bridge->attach(story);
    clearBoard();
    match().phase = GamePhase::mainPhase;
    // With 4 HP against 9 damage the one hit is enough to kill.
    const UnitRef victim = harness.place(makeUnitCard({.id = "victim", .hp = 4}), Player::player2, {4, 7});
    CardEffect bolt = makeEffect("on_play", "damage", Json(9));
    bolt.target = "target_enemy_unit";
    const auto spell = makeUnitCard({.id = "bolt"});
    // Unlike the combat deaths above, the test neither removes the unit nor reports its death.
    // Both have to follow from the damage executor alone.
    GameManagerProbe::spells(game()).damageExecutor().execute(bolt, Player::player1, victim, *spell);
    settleStory();
    EXPECT_FALSE(match().unitsById.contains(victim->instanceId));
    ASSERT_TRUE(sawEvent(TriggerType::unitDeath));
    const auto death = std::find_if(events.begin(), events.end(),
                                    [](const StoryGameEvent& e) { return e.type == TriggerType::unitDeath; });
    // The event names the card's id, whereas the board's map above is keyed by the id of the
    // single instance.
    EXPECT_EQ(death->unitId, "victim");
    EXPECT_EQ(death->player, Player::player2);
}

// The scripted actions over small states, read from a test episode.
TEST_F(StoryBridgeTest, ScriptedActionsChangeTheMatchOrRefuse) {
    const std::shared_ptr<const StoryEpisode> episode = testEpisode("bridge_actions_episode.json");
    // Finds a beat by id in the first scene, which serves here as a store of actions and is never
    // played. An unknown id throws, so a misspelt row fails with its name. The reference stays
    // valid as long as the test holds the episode.
    auto beat = [&](const std::string& id) -> const StoryBeat& {
        for (const StoryBeat& candidate : episode->scenes.front().beats)
            if (candidate.id == id)
                return candidate;
        throw std::logic_error("no beat " + id);
    };
    const Position centre{7, 7};
    // One row: the beat to run, the board before it, the executor's answer and what must hold
    // afterwards. An empty printed text means that no line is checked, and an empty check means
    // that the answer is enough.
    struct Case {
        std::string beat;
        bool soldierAtCentre;  // a 20 HP soldier of player 1 stands at (7, 7) before the action
        bool result;
        std::string printed;  // a console line the action prints, if any
        std::function<void(StoryBridgeTest&)> check;
    };
    // A refused action answers false, but an action name the executor does not know answers true,
    // as the last row shows.
    const std::vector<Case> cases{
        {"spawn_opponent", false, true, "[StoryGameBridge] Spawned Soldier at Position(7, 7) for Player.player2",
         [&](StoryBridgeTest& t) {
             const UnitRef& unit = t.match().getUnitAt(centre);
             ASSERT_TRUE(unit);
             EXPECT_EQ(unit->owner, Player::player2);
             // Only the start of the instance id is fixed, by seat and card id; what follows is
             // left open.
             EXPECT_TRUE(unit->instanceId.starts_with("story_player2_story_soldier_")) << unit->instanceId;
             // Comparing the whole list also proves that a scripted spawn reports exactly one
             // event.
             EXPECT_EQ(t.events, std::vector{StoryGameEvent::unitSummoned(Player::player2, "story_soldier")});
         }},
        {"spawn_opponent", true, false, "[StoryGameBridge] ERROR: Position already occupied: Position(7, 7)",
         [&](StoryBridgeTest& t) { EXPECT_EQ(t.match().getUnitAt(centre)->owner, Player::player1); }},
        {"spawn_off_board", false, false, "[StoryGameBridge] ERROR: Invalid position: Position(15, 0)", {}},
        {"spawn_unknown_card", false, false, "[StoryGameBridge] ERROR: Card not found: no_such_card", {}},
        {"spawn_short_position", false, false, "",
         [](StoryBridgeTest& t) {
             // The row's empty text would pass whatever was printed, so the silence of the console
             // is checked here.
             EXPECT_FALSE(t.harness.printed("[StoryGameBridge]")) << "the bridge is not called";
         }},
        {"hp_above_card", true, true, "",
         [&](StoryBridgeTest& t) { EXPECT_EQ(t.match().getUnitAt(centre)->currentHp, 20); }},
        {"hp_below_zero", true, true, "[StoryGameBridge] Set unit HP at Position(7, 7) to -5",
         [&](StoryBridgeTest& t) {
             ASSERT_TRUE(t.match().getUnitAt(centre)) << "a unit at 0 HP stays";
             // The console line names the requested -5, while the stored HP stops at 0.
             EXPECT_EQ(t.match().getUnitAt(centre)->currentHp, 0);
         }},
        {"atk_up", true, true, "[StoryGameBridge] Modified unit stat at Position(7, 7): ATK += 2",
         [&](StoryBridgeTest& t) { EXPECT_EQ(t.match().getUnitAt(centre)->atk, 5); }},
        {"range_up", true, false, "", {}},
        {"add_flow", false, true, "", [](StoryBridgeTest& t) { EXPECT_EQ(t.match().player1.flow, 10); }},
        {"force_battle", false, true, "", [](StoryBridgeTest& t) { EXPECT_EQ(t.match().phase, GamePhase::mainPhase); }},
        {"force_battle_phase", false, true, "",
         [](StoryBridgeTest& t) { EXPECT_EQ(t.match().phase, GamePhase::battlePhase); }},
        {"move_unit", true, true, "[StoryGameBridge] Moved unit from Position(7, 7) to Position(8, 7)",
         [&](StoryBridgeTest& t) {
             // Both cells are checked, because a move must free the old one as well as fill the
             // new one.
             EXPECT_FALSE(t.match().getUnitAt(centre));
             EXPECT_TRUE(t.match().getUnitAt({8, 7}));
         }},
        {"remove_unit", true, true, "", [&](StoryBridgeTest& t) { EXPECT_FALSE(t.match().getUnitAt(centre)); }},
        {"add_to_hand", false, true, "[StoryGameBridge] Added Soldier to Player.player2's hand",
         [](StoryBridgeTest& t) { EXPECT_EQ(t.match().player2.hand.back()->id, "story_soldier"); }},
        {"draw", false, true, "",
         [](StoryBridgeTest& t) {
             EXPECT_EQ(t.match().player1.hand.size(), t.handBefore + 1);
             EXPECT_TRUE(t.harness.printed("[StoryGameBridge] Drew card: " + t.match().player1.hand.back()->name));
         }},
        {"scrap_first", false, true, "",
         [](StoryBridgeTest& t) {
             // One is added on the left because handBefore is unsigned and taking one from zero
             // would wrap around.
             EXPECT_EQ(t.match().player1.hand.size() + 1, t.handBefore);
             EXPECT_TRUE(t.harness.printed("[StoryGameBridge] Removed card from hand: " +
                                           t.match().player1.scrapPile.back()->name));
         }},
        {"scrap_missing", false, false, "",
         [](StoryBridgeTest& t) { EXPECT_EQ(t.match().player1.hand.size(), t.handBefore); }},
        {"set_flow_high", false, true, "", [](StoryBridgeTest& t) { EXPECT_EQ(t.match().player1.flow, 10); }},
        {"hp_down", true, true, "", [&](StoryBridgeTest& t) { EXPECT_EQ(t.match().getUnitAt(centre)->currentHp, 0); }},
        {"unknown_action", false, true, "", {}},
    };
    bridge->attach(story);
    for (const Case& c : cases) {
        // The suffix tells apart the rows that use the same beat, such as the two spawn_opponent
        // rows.
        SCOPED_TRACE(c.beat + (c.soldierAtCentre ? " over a soldier" : ""));
        // Board, phase, Flow, events and console start afresh for each row. The hands do not:
        // cards drawn, added or scrapped by earlier rows stay so, which is why handBefore is read
        // again each time.
        clearBoard();
        match().phase = GamePhase::drawPhase;
        // With Flow at 8 under a cap of 10, both the row that adds Flow and the one that sets it
        // high are expected to end at exactly 10.
        match().player1.flow = 8;
        match().player1.flowCap = 10;
        if (c.soldierAtCentre)
            harness.place(soldierCard, Player::player1, centre);
        // Cleared after the soldier is placed, so that nothing from preparing the row is taken for
        // a result of the action.
        events.clear();
        harness.console.clear();
        handBefore = match().player1.hand.size();
        const std::uint64_t arranged = GameManagerProbe::arrangeCalls(game());
        EXPECT_EQ(bridge->makeActionExecutor()->execute(StoryAction::fromBeat(beat(c.beat))), c.result);
        EXPECT_EQ(GameManagerProbe::arrangeCalls(game()), arranged) << "a scripted action edits, never arranges";
        if (!c.printed.empty()) {
            EXPECT_TRUE(harness.printed(c.printed)) << ::testing::PrintToString(harness.console);
        }
        if (c.check)
            c.check(*this);
    }
    // This beat is refused while it is turned into an action, before an executor is involved, so
    // it cannot be a row of the table.
    EXPECT_THROW(StoryAction::fromBeat(beat("wrong_kind")), JsonFormatError);
}

// A battle beat's actions run while the match plays, through the match's scripted edits: the whole state
// is never handed out to be arranged.
TEST_F(StoryBridgeTest, ScriptedActionsInPlayEditTheRunningMatch) {
    // Set-up is finished before the episode starts, so the story begins with a match that is ready
    // for its turn loop.
    enterSetup();
    placeChampion();
    placeCastle();
    ASSERT_NE(match().phase, GamePhase::setup);
    play("bridge_play_actions_episode.json");
    // Read after the last use of match(), so any further call counted would come from the scripted
    // actions or the turn loop.
    const std::uint64_t arranged = GameManagerProbe::arrangeCalls(game());
    // The turn loop runs detached beside the story, and the twenty seconds that follow pass on the
    // virtual clock, not in real time.
    spawnDetached(harness->startTurnProcessing(), "test");
    harness.advance(20000);

    EXPECT_EQ(GameManagerProbe::arrangeCalls(game()), arranged);
    const GameState& state = game().state();
    EXPECT_TRUE(std::any_of(state.player1.hand.begin(), state.player1.hand.end(),
                            [](const auto& card) { return card->id == "story_soldier"; }));
    EXPECT_TRUE(harness.printed("[StoryGameBridge] Set flow for Player.player1 to 1"))
        << ::testing::PrintToString(harness.console);
}

// postBattleBeat is the id of the beat the story must stand at once it has been told the outcome.
struct ForcedEndCase {
    std::string file;
    Player winner;
    std::string postBattleBeat;
};

class StoryBridgeForcedEndTest : public StoryBridgeTest, public ::testing::WithParamInterface<ForcedEndCase> {};

// A scripted win or defeat ends the match through its own game-over path with the right winner; the
// turn loop ends, and the story plays the matching post-battle beats.
TEST_P(StoryBridgeForcedEndTest, RecordsItsWinnerAndLeadsToItsPostBattleBeats) {
    const ForcedEndCase& c = GetParam();
    // Set up before the story is told, so that no reported placement is waiting in the story.
    enterSetup();
    placeChampion();
    placeCastle();
    ASSERT_NE(match().phase, GamePhase::setup);
    play(c.file);
    spawnDetached(harness->startTurnProcessing(), "test");
    harness.advance(20000);

    EXPECT_TRUE(harness->session().result().handled);
    // An ASSERT, because the seat is dereferenced further down and an empty one must stop the test
    // here.
    ASSERT_EQ(harness->session().result().winnerSeat, c.winner);
    EXPECT_EQ(match().phase, GamePhase::gameOver);
    EXPECT_FALSE(game().turns().isProcessingTurn()) << "the turn loop ended";

    bridge->detach();
    // The story takes the outcome from player 1's side: a win by player 1 passes true and leads to
    // "won", a win by player 2 passes false and leads to "lost".
    story.onBattleComplete(*harness->session().result().winnerSeat == Player::player1);
    settleStory();
    EXPECT_EQ(currentBeatId(), c.postBattleBeat);
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, StoryBridgeForcedEndTest,
                         ::testing::Values(ForcedEndCase{"bridge_forced_win_episode.json", Player::player1, "won"},
                                           ForcedEndCase{"bridge_forced_lose_episode.json", Player::player2, "lost"}));

}  // namespace
}  // namespace quorvane::testing

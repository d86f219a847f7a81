/*
 * Plays scripted actions against a real game manager and compares the events it reports, written
 * out as text, with an exact list of lines. A case gets a freshly prepared board whose recording
 * sink is attached last, so that nothing from the set-up reaches the list. Its script applies
 * actions through the board, which also runs the task an action starts and then lets virtual time
 * pass. Afterwards the recorded events are turned into lines in the order they came, without the
 * display-only ones unless the case asks for them, and the two lists must be equal.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/recording_event_sink.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

// The typed events a match reports for each kind of action through its one door, on a headless facade
// that nobody presents: which units, cells and amounts each event names.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// Row first, then column, which is also the order of the expected lines: (8,4) is row 8, column 4.
std::string cell(Position at) {
    return "(" + std::to_string(at.row) + "," + std::to_string(at.col) + ")";
}

// A null card prints as "-", so an event that carries no card still gives a line instead of a null
// dereference.
std::string nameOf(const CardRef& card) {
    return card ? card->name : "-";
}

// One event as a line of the table: its kind, then the units, cells and amounts it names.
std::string describe(const MatchEvent& event) {
    using namespace match_events;
    std::ostringstream line;
    // The kind is written before the type is looked at, so an event type without a branch below
    // still gives a line holding its kind alone.
    line << matchEventKind(event);
    if (const auto* e = std::get_if<Summoned>(&event))
        line << " " << e->unitId << " " << nameOf(e->card) << " at " << cell(e->cell);
    else if (const auto* e = std::get_if<Moved>(&event))
        line << " " << e->unitId << " " << cell(e->from) << "->" << cell(e->to);
    else if (const auto* e = std::get_if<Attacked>(&event))
        line << " " << e->attacker.id << " " << cell(e->from) << "->" << e->defender.id << " " << cell(e->target);
    else if (const auto* e = std::get_if<Damaged>(&event))
        line << " " << e->unitId << " at " << cell(e->cell) << " by " << e->amount << (e->raw ? " raw" : "")
             << (e->damageKind ? " " + *e->damageKind : "");
    else if (const auto* e = std::get_if<Blocked>(&event))
        line << " " << e->unitId << " at " << cell(e->cell) << " by " << (e->amount ? std::to_string(*e->amount) : "-");
    else if (const auto* e = std::get_if<Healed>(&event))
        line << " " << e->unitId << " at " << cell(e->cell) << " by " << e->amount;
    else if (const auto* e = std::get_if<Died>(&event))
        line << " " << e->unit.id << " at " << cell(e->cell);
    else if (const auto* e = std::get_if<CardPlayed>(&event))
        line << " " << nameOf(e->card) << " by " << enumName(e->seat)
             << (e->target ? " on " + nameOf(e->target->card) : "");
    else if (const auto* e = std::get_if<Socketed>(&event))
        line << " " << nameOf(e->card) << " by " << enumName(e->seat) << (e->faceUp ? " face up" : " face down");
    else if (const auto* e = std::get_if<FlowGained>(&event))
        line << " " << enumName(e->seat) << " " << e->amount;
    else if (const auto* e = std::get_if<SocketTriggered>(&event))
        line << " " << nameOf(e->card) << " of " << enumName(e->seat) << " at " << cell(e->cell);
    else if (const auto* e = std::get_if<Reported>(&event))
        line << " " << enumName(e->seat) << ": " << e->sentence.size() << " parts";
    else if (const auto* e = std::get_if<EffectShown>(&event))
        line << " " << e->effectId << " at " << cell(e->cell) << (e->from ? " from " + cell(*e->from) : "")
             << (e->asDamage ? " as damage" : "");
    else if (const auto* e = std::get_if<AnimationShown>(&event)) {
        // The enum's numeric value picks the word, so these words must stay in the order of the
        // enum's values.
        static constexpr const char* kKinds[] = {"summon", "death", "attack", "level-up"};
        // An animation that comes without a unit is named by its card, as in "summon Recruit at
        // (12,5)"; with a unit, the instance id is printed.
        line << " " << kKinds[static_cast<int>(e->kind)] << " " << (e->unit ? e->unit->instanceId : nameOf(e->card))
             << " at " << cell(e->cell);
    } else if (const auto* e = std::get_if<OverlayChanged>(&event)) {
        // Indexed by the enum's numeric value as well, so a change in the enum's order has to be
        // repeated here.
        static constexpr const char* kKinds[] = {"kill stacks", "buff", "debuff", "shield"};
        // A removal of everything names just the unit; kind, source and values are left out of the
        // line.
        if (e->allRemoved)
            line << " " << e->unitId << " all removed";
        else
            line << " " << e->unitId << " " << kKinds[static_cast<int>(e->kind)] << " " << e->sourceId
                 << (e->removed ? " removed" : " " + std::to_string(e->value) + "/" + std::to_string(e->maxValue));
    }
    return line.str();
}

// The events that only ask the board to show something: effects, animations, overlays.
bool onlyShown(const MatchEvent& event) {
    // A new display-only event type has to be added here, or its lines turn up in the cases that
    // do not ask for shown events.
    return std::holds_alternative<match_events::EffectShown>(event) ||
           std::holds_alternative<match_events::AnimationShown>(event) ||
           std::holds_alternative<match_events::OverlayChanged>(event);
}

// A started match in player 1's main phase with two units of each side's: the squire (player 1) next
// to the orc (player 2), and player 1 holding a spell, a unit and a socket card.
struct EventBoard {
    // Members are initialised in the order they are declared, so the context exists before the
    // game that takes it, and the cards and the sink exist before this body uses them.
    explicit EventBoard(Clock& clock)
        : context(std::make_shared<MatchContext>(clock, std::make_shared<Random>(7))), game(context) {
        // Takes the first 30 unit cards of the pool, or fewer if the pool has fewer; both seats
        // get the same list.
        std::vector<CardRef> deck;
        for (const PackagedCard& entry : PackagedCardPool::instance().cards)
            if (entry.card->type == "unit" && deck.size() < 30)
                deck.push_back(entry.card);
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}), deck,
                            "Alice", makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            deck, "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        // Comes before the arranging below, which then sets phase, seat and Flow by hand, so the
        // cases do not depend on where the mulligan leaves them.
        game.apply(game_action::EndMulligan{});
        GameState& match = game.arrangeState();
        match.phase = GamePhase::mainPhase;
        match.currentPlayer = Player::player1;
        match.player1.flow = 8;
        // The expected lines rest on these numbers: a blow is 5 slash, and with a move of 2 the
        // cell (7,4) is one step away while (2,4) is six rows off.
        squire = std::make_shared<UnitOnBoard>(makeUnitCard({.id = "unit_squire",
                                                             .name = "Squire",
                                                             .hp = 12,
                                                             .atk = 5,
                                                             .move = 2,
                                                             .attackRange = 1,
                                                             .manifestAtk = {{"slash", 5}},
                                                             .basicAttackManifests = {"slash"}}),
                                               "squire", Player::player1, Position(8, 4));
        // Stands one column from the squire, within its range of 1, and with 12 HP outlives a blow
        // of 5 unless a case lowers its HP first.
        orc = std::make_shared<UnitOnBoard>(makeUnitCard({.id = "unit_orc", .name = "Orc", .hp = 12}), "orc",
                                            Player::player2, Position(8, 3));
        // Throwing here stops the test at the set-up; otherwise a unit that was not placed would
        // show up later as a puzzling difference in the events.
        if (!match.placeUnit(squire, squire->position) || !match.placeUnit(orc, orc->position))
            throw std::logic_error("the prepared units do not fit");
        match.player1.hand = {spell, unitCard, socketCard};
        // Worked out for both seats after both units stand, so that each seat's vision takes in
        // the squire and the orc.
        calculateVision(match, Player::player1);
        calculateVision(match, Player::player2);
        // Attached last: the start of the match, the mulligan and the placing of units are not
        // recorded, and a case's list begins with its own action.
        context->events = sink;
    }

    // Makes the unit the acting one directly, without playing the battle turns that would come
    // before it. Cases that move or attack call this first.
    void battleTurnOf(const UnitRef& unit) {
        game.arrangeState().phase = GamePhase::battlePhase;
        game.arrangeBattleUnit(unit);
    }
    // Applies the action, plays out what it starts, and lets the match's own pauses pass.
    ActionResult act(const GameAction& action) {
        // The sequence is moved out of the result before it is returned, so callers should read
        // just whether the action applied and its error.
        ActionResult result = game.apply(action);
        if (result.sequence)
            runTask(std::move(*result.sequence));
        // Also runs after a refused action, so an event that came late would still be recorded and
        // break the empty list expected there.
        runTask(pause(5000));
        return result;
    }
    // The task reaches the clock through this board, so it has to finish while the board still
    // exists.
    QCoro::Task<void> pause(std::int64_t ms) { co_await context->clock.delay(ms); }
    // With `shown`, also the events that only ask the board to show something.
    std::vector<std::string> described(bool shown) const {
        std::vector<std::string> lines;
        for (const MatchEvent& event : sink->events)
            if (shown || !onlyShown(event))
                lines.push_back(describe(event));
        return lines;
    }

    std::shared_ptr<MatchContext> context;
    GameManager game;
    // Shared with the context: the match reports into it while described() reads the same object.
    std::shared_ptr<RecordingEventSink> sink = std::make_shared<RecordingEventSink>();
    CardRef spell = packagedCard("spell_black_046");  // 4 damage to a unit
    // At a cost of 1 the recruit can be paid from the 8 Flow that player 1 is given.
    CardRef unitCard = makeUnitCard({.id = "unit_recruit", .name = "Recruit"}, [](CardModel& card) { card.cost = 1; });
    CardRef socketCard = packagedCard("socket_white_051");
    UnitRef squire;
    UnitRef orc;
};

// One row of the table: a script for a fresh board and the full list of lines it must leave, in
// order.
struct EventCase {
    std::string name;
    std::function<void(EventBoard&)> play;
    std::vector<std::string> events;
    bool shown = false;  // the table lists the events that only ask the board to show something too
};

class MatchEventsTest : public ::testing::Test {
protected:
    // Lives as long as the test, so virtual time runs on from one case to the next while the board
    // is new each time.
    VirtualTime time;
};

TEST_F(MatchEventsTest, EachActionReportsItsTypedEvents) {
    using namespace game_action;
    const std::vector<EventCase> cases = {
        {"a move",
         [](EventBoard& b) {
             b.battleTurnOf(b.squire);
             ASSERT_TRUE(b.act(Move{Player::player1, "squire", {7, 4}}).applied());
         },
         {"moved squire (8,4)->(7,4)"}},
        {"a refused move reports nothing",
         [](EventBoard& b) {
             b.battleTurnOf(b.squire);
             // Six rows away with a move of 2, so the action is refused and the list stays empty.
             ASSERT_FALSE(b.act(Move{Player::player1, "squire", {2, 4}}).applied());
         },
         {}},
        {"an attack that kills",
         [](EventBoard& b) {
             // With 3 HP left the event still says 5: the amount is the whole blow, not the HP
             // that was there to lose.
             b.orc->currentHp = 3;
             b.battleTurnOf(b.squire);
             ASSERT_TRUE(b.act(Attack{Player::player1, "squire", "orc"}).applied());
         },
         {"attacked squire (8,4)->orc (8,3)", "damaged orc at (8,3) by 5 slash", "died orc at (8,3)"}},
        {"an attack on a shield: the blow's damage, then what the shield absorbed",
         [](EventBoard& b) {
             // The shield takes 3 of the blow of 5, which leaves 2 as damage; the two amounts add
             // up to the blow.
             b.orc->addShield(ShieldInstance{.id = "ward", .currentValue = 3, .maxValue = 3});
             b.battleTurnOf(b.squire);
             ASSERT_TRUE(b.act(Attack{Player::player1, "squire", "orc"}).applied());
         },
         {"attacked squire (8,4)->orc (8,3)", "damaged orc at (8,3) by 2 slash", "blocked orc at (8,3) by 3"}},
        {"a spell at a unit",
         [](EventBoard& b) {
             ASSERT_TRUE(b.act(CastSpell{Player::player1, b.spell, {.targetUnit = b.orc}}).applied());
             // Applying the cast does not finish it: the activation is resolved separately here,
             // and no value back means no error. The second pause then covers what the resolving
             // set off, since the one inside act() is already over.
             ASSERT_EQ(GameManagerProbe::resolveCurrentActivation(b.game), std::nullopt);
             runTask(b.pause(5000));
         },
         {"card played " + packagedCard("spell_black_046")->name + " by player1 on Orc",
          "damaged orc at (8,3) by 4 raw"}},
        {"a summon",
         [](EventBoard& b) {
             // The result is kept so that a refusal can print its error; the message is evaluated
             // on failure alone, when there is an error to read.
             const ActionResult result =
                 b.act(Summon{Player::player1, b.unitCard, {.targetPosition = Position(12, 5)}});
             ASSERT_TRUE(result.applied()) << *result.error();
             ASSERT_EQ(GameManagerProbe::resolveCurrentActivation(b.game), std::nullopt);
             runTask(b.pause(5000));
         },
         {"summoned player1_unit_1 Recruit at (12,5)"}},
        {"a card socketed face down",
         [](EventBoard& b) {
             // The event names the card even though it lies face down, so whoever presents it must
             // decide what a seat may see.
             ASSERT_TRUE(b.act(Socket{Player::player1, b.socketCard, 0, false}).applied());
         },
         {"socketed " + packagedCard("socket_white_051")->name + " by player1 face down"}},
        {"an attack that kills, as the board shows it",
         [](EventBoard& b) {
             // The same blow as in the kill above, with display events let through. The three
             // overlay lines read alike, so the list checks their number and that they follow the
             // death.
             b.orc->currentHp = 3;
             b.battleTurnOf(b.squire);
             ASSERT_TRUE(b.act(Attack{Player::player1, "squire", "orc"}).applied());
         },
         {"attacked squire (8,4)->orc (8,3)", "damaged orc at (8,3) by 5 slash", "died orc at (8,3)",
          // its items' overlays, its own, and those of the board it leaves
          "overlay changed orc all removed", "overlay changed orc all removed", "overlay changed orc all removed"},
         true},
        {"a summon, as the board shows it",
         [](EventBoard& b) {
             // The animation comes before the summoned event and names the card, while the event
             // after it already has the new unit's id.
             ASSERT_TRUE(b.act(Summon{Player::player1, b.unitCard, {.targetPosition = Position(12, 5)}}).applied());
             ASSERT_EQ(GameManagerProbe::resolveCurrentActivation(b.game), std::nullopt);
             runTask(b.pause(5000));
         },
         {"animation shown summon Recruit at (12,5)", "summoned player1_unit_1 Recruit at (12,5)"},
         true},
        {"a spell at a unit, as the board shows it",
         [](EventBoard& b) {
             // The effect is shown after the card is played and before the damage is reported, at
             // the cell of the unit that is hit.
             ASSERT_TRUE(b.act(CastSpell{Player::player1, b.spell, {.targetUnit = b.orc}}).applied());
             ASSERT_EQ(GameManagerProbe::resolveCurrentActivation(b.game), std::nullopt);
             runTask(b.pause(5000));
         },
         {"card played " + packagedCard("spell_black_046")->name + " by player1 on Orc",
          "effect shown default_damage at (8,3) as damage", "damaged orc at (8,3) by 4 raw"},
         true},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventBoard board(time.clock());
        // A failed ASSERT inside a script leaves just that lambda, so the comparison below and the
        // remaining cases still run.
        c.play(board);
        EXPECT_EQ(board.described(c.shown), c.events);
    }
}

}  // namespace
}  // namespace quorvane::testing

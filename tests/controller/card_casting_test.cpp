/*
 * Drives cards from the person's hand through casting and checks each way it can go. onCastCard()
 * shows the play at once, opens a choosing mode with its candidates, or refuses with a message. A
 * choosing mode then ends in a confirmation, which shows the play or refuses and keeps the mode
 * with its picks. The tests read the open mode through modeOr, where a mode that is not active has
 * no card, and the refusals through errors(). They start from one small board, and changes to it
 * carry over between casts until rebuild() replaces it.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/animation_config.h"
#include "controller/cast_plan.h"
#include "controller/casting_candidates.h"
#include "controller_fixture.h"
#include "rules/cost_rules.h"
#include "support/active_mode.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

CardRef castingCard(const std::string& file) {
    return packagedCard("minor_arcana/" + file);
}

// Counts the eight neighbours, diagonals included, but not the unit's own cell. For a unit at {10,
// 4}, {9, 5} touches it, while {10, 4} and {12, 4} do not.
bool touches(Position cell, Position unit) {
    return cell != unit && std::abs(cell.row - unit.row) <= 1 && std::abs(cell.col - unit.col) <= 1;
}

// Keeps the order of the units, so comparing the names also checks the order in which candidates
// are offered and would reveal a duplicate.
std::vector<std::string> namesOf(const std::vector<UnitRef>& units) {
    std::vector<std::string> names;
    for (const UnitRef& unit : units)
        names.push_back(unit->card->name);
    return names;
}

// The person's main phase on a small board: two own units (Guard whole before the base, Medic hurt
// inside it), a visible enemy Raider near them and a hidden enemy Lurker in the far corner; a face-up card
// in the person's socket 0 and a face-down one in the computer's socket 1.
struct CastingBoard {
    explicit CastingBoard(Clock& clock) : match(clock) {
        // No starting walls: they would be own units of every list.
        std::vector<UnitRef> walls;
        // The walls are gathered first and removed in a second loop, because taking units away
        // while allUnits() is being walked could upset the walk.
        for (const UnitRef& unit : match.state().allUnits())
            walls.push_back(unit);
        for (const UnitRef& wall : walls)
            match.state().removeUnit(wall);
        guard = place("Guard", Player::player1, {10, 4});
        medic = place("Medic", Player::player1, {12, 8});
        // Being below full health is what makes Medic a candidate for a healing spell; Guard, left
        // whole, is not one.
        medic->currentHp = 4;
        raider = place("Raider", Player::player2, {9, 5});
        // Nine rows from Guard and eleven from Medic, far outside their vision range of 3, so
        // Lurker should turn up in no list of visible enemies.
        lurker = place("Lurker", Player::player2, {1, 1});
        socket(Player::player1, 0, castingCard("socket_white_067"), true);
        socket(Player::player2, 1, castingCard("socket_black_071"), false);
        // Sight is worked out once everything stands in its place. A test that later moves sight
        // by adding or removing units calls see() again.
        match.see();
    }

    // The name doubles as the card's id. Sight is not refreshed here, so a test that depends on
    // what is seen calls match.see() after placing.
    UnitRef place(const std::string& name, Player owner, Position at) {
        return match.harness.place(makeUnitCard({.id = name, .name = name, .visionRange = 3}), owner, at);
    }
    // Writes the socket straight into the state, with no cost paid and no rule asked. Whatever the
    // slot held is replaced, and slot must be a valid index, since it is used unchecked. For slot
    // 0 the id is the player's name followed by _socket_0_1.
    void socket(Player owner, int slot, CardRef card, bool faceUp) {
        PlayerState& player = match.state().getPlayerState(owner);
        player.sockets[static_cast<std::size_t>(slot)].emplace(player.name + "_socket_" + std::to_string(slot) + "_1",
                                                               std::move(card), owner, slot, 1, faceUp);
    }

    PersonMainPhase match;
    // These references stay usable after a unit has left the board; the tribute test still reads
    // Guard's instanceId once Guard has been sacrificed.
    UnitRef guard, medic, raider, lurker;
};

class CardCastingTest : public ::testing::Test {
protected:
    // time and board are already constructed when this body runs, so rebuild() can take the clock.
    CardCastingTest() { rebuild(); }

    void rebuild() {
        // The old board goes first. Without this, make_unique would build the new match while the
        // old one was still alive on the same clock.
        board.reset();
        board = std::make_unique<CastingBoard>(time.clock());
    }
    PersonMainPhase& match() { return board->match; }
    const UnitRef& guard() const { return board->guard; }
    const UnitRef& medic() const { return board->medic; }
    const UnitRef& raider() const { return board->raider; }
    UnifiedGameController& controller() { return *board->match.harness; }
    BoardInteraction& input() { return board->match.input(); }
    GameState& game() { return board->match.state(); }
    std::vector<std::string>& errors() { return board->match.harness.errors; }
    // Holds the card (with two spare cards behind it) and casts it.
    void cast(const CardRef& card, int spares = 2) {
        // The card under test is at index 0 with the spares behind it. Tests about discarding rely
        // on that: the first spare is index 1.
        std::vector<CardRef> hand{card};
        for (int index = 0; index < spares; ++index)
            hand.push_back(makeSpellCard(1, "neutral", "spare_" + std::to_string(index)));
        match().hold(std::move(hand));
        // Drops what earlier casts reported, so errors() afterwards holds the messages of this
        // cast alone.
        errors().clear();
        // No card is selected explicitly: after hold(), it is the first card of the hand that gets
        // cast.
        controller().personInput().onCastCard();
    }

    // Must stay ahead of board, whose match uses this clock until it is destroyed.
    VirtualTime time;
    std::unique_ptr<CastingBoard> board;
};

TEST_F(CardCastingTest, UnitTargetingOffersTheCandidatesOfTheCardsTarget) {
    struct Case {
        std::string file;
        std::vector<std::string> candidates;
    };
    const std::vector<Case> cases{
        {"spell_black_046", {"Raider"}},                                 // enemy unit: only the visible one
        {"spell_white_041", {"Medic"}},                                  // healing an ally: only the hurt one
        {"spell_neutral_burst_of_speed", {"Guard", "Medic"}},            // ally
        {"spell_neutral_karmic_balance", {"Guard", "Medic", "Raider"}},  // own first, then visible enemies
    };
    // The last case needs a card in at least one scrap pile, or it is refused before any targeting
    // starts. One card in the computer's pile is enough.
    game().player2.scrapPile.push_back(makeSpellCard());
    for (const Case& c : cases) {
        const CardRef card = castingCard(c.file);
        cast(card);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(match().harness.errors.empty()) << c.file << ": " << match().harness.errors.front();
        EXPECT_EQ(modeOr<input_mode::UnitTargeting>(input()).card, card) << c.file;
        EXPECT_EQ(namesOf(modeOr<input_mode::UnitTargeting>(input()).candidates), c.candidates) << c.file;
        EXPECT_FALSE(controller().overlays().showActivationOverlay());
        // Ends the targeting, so the next case starts with no mode open and cannot pass on the
        // card or candidates of this one.
        input().clearSelection();
    }

    // An item goes only to an own unit that may carry it: not to the Guard and the Medic, which have no slot.
    match().harness.place(makeUnitCard({.id = "Squire", .name = "Squire", .itemSlots = 2}), Player::player1, {12, 6});
    cast(castingCard("item_wardens_charm"));
    // Sight and health play no part here: Squire is listed because its card has two item slots.
    EXPECT_EQ(namesOf(modeOr<input_mode::UnitTargeting>(input()).candidates), std::vector<std::string>{"Squire"});

    // The cell tap ends the targeting and casts at the picked unit.
    const CardRef bolt = castingCard("spell_black_046");
    cast(bolt);
    input().cancel<input_mode::UnitTargeting>();
    controller().personInput().castSpellWithTarget(bolt, raider());
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->targetUnit, raider());
}

// An enemy its seat cannot see for invisibility stands on a seen cell: it is no candidate, and with no
// other enemy in sight the card has nothing to aim at.
TEST_F(CardCastingTest, AConcealedEnemyIsNoCandidate) {
    // Two rows in front of Guard and so within its vision range of 3: the fog does not hide this
    // unit, its status does.
    const UnitRef shade = board->place("Shade", Player::player2, {8, 4});
    shade->addStatusEffect("Invisible");
    match().see();
    // Guards the meaning of the test. On an unseen cell, Shade would be missing from the
    // candidates for the wrong reason.
    ASSERT_TRUE(game().isVisibleTo(shade->position, Player::player1));
    const CardRef bolt = castingCard("spell_black_046");
    cast(bolt);
    EXPECT_EQ(namesOf(modeOr<input_mode::UnitTargeting>(input()).candidates), std::vector<std::string>{"Raider"});

    input().clearSelection();
    // With Raider gone, the enemies left are the concealed Shade and the distant Lurker, so the
    // same card that found a target a moment ago is now refused.
    game().removeUnit(raider());
    match().see();
    cast(bolt);
    EXPECT_FALSE(modeOr<input_mode::UnitTargeting>(input()).card);
    EXPECT_EQ(errors(), std::vector<std::string>{"No valid targets for " + bolt->name});
}

// A trap or a spell that puts something on a cell offers the cell of an enemy the person cannot see, like
// any free cell; placed there, it is refused in words that name nothing, the card is paid for and lost,
// and the aiming ends: the fog is not swept cell by cell for free.
TEST_F(CardCastingTest, ACardPutOnAnUnseenEnemysCellIsRefusedAndLost) {
    const Position hidden{9, 4};
    const UnitRef shade = board->place("Shade", Player::player2, hidden);
    shade->addStatusEffect("Invisible");
    // Plain grass without an upgrade, so the terrain gives no reason to leave the cell out and
    // Shade is the one thing that blocks it.
    game().getTile(hidden)->type = TileType::grass;
    game().getTile(hidden)->upgrade.reset();
    match().see();
    ASSERT_TRUE(game().isVisibleTo(hidden, Player::player1));
    // Together with the check above, this sets up the case: the cell is seen, the unit on it is
    // not.
    ASSERT_TRUE(game().isUnitConcealed(*shade, Player::player1));

    const CardRef snare = castingCard("trap_snare_net");
    cast(snare);
    const auto& trapCells = modeOr<input_mode::TrapPlacement>(input()).candidates;
    // Offering the cell is deliberate. Leaving it out would tell the person that something stands
    // there. The list is read before the tap, which ends the mode it belongs to.
    ASSERT_NE(std::find(trapCells.begin(), trapCells.end(), hidden), trapCells.end());
    const int flow = game().player1.flow;
    runTask(controller().personInput().onCellTap(hidden, nullptr));
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Something unseen blocks this tile: Snare Net and its 1 Flow are spent"});
    EXPECT_FALSE(modeOr<input_mode::TrapPlacement>(input()).card);
    // The full cost is taken although no trap is laid, the same as for a play that works.
    EXPECT_EQ(game().player1.flow, flow - getEffectiveCost(game(), *snare, Player::player1));
    // The card leaves the hand and ends on the scrap pile, while the cell below stays without a
    // trap: the loss is complete and the board unchanged.
    EXPECT_EQ(std::count(game().player1.hand.begin(), game().player1.hand.end(), snare), 0);
    EXPECT_EQ(game().player1.scrapPile.back(), snare);
    EXPECT_TRUE(game().getTile(hidden)->traps.empty());
    input().clearSelection();

    // The same refusal by another route: this spell chooses its cell in CellTargeting, the trap in
    // TrapPlacement.
    const CardRef totem = castingCard("spell_neutral_fire_totem");
    cast(totem);
    const auto& spellCells = modeOr<input_mode::CellTargeting>(input()).candidates;
    ASSERT_NE(std::find(spellCells.begin(), spellCells.end(), hidden), spellCells.end());
    // Read again because the trap has already been paid for. From 10 Flow, the trap's 1 leaves 9
    // and the totem's 2 then leaves 7.
    const int flowBeforeTotem = game().player1.flow;
    runTask(controller().personInput().onCellTap(hidden, nullptr));
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Something unseen blocks this tile: Fire Totem and its 2 Flow are spent"});
    EXPECT_FALSE(modeOr<input_mode::CellTargeting>(input()).card);
    EXPECT_EQ(game().player1.flow, flowBeforeTotem - getEffectiveCost(game(), *totem, Player::player1));
    EXPECT_EQ(game().player1.scrapPile.back(), totem);
    EXPECT_FALSE(controller().overlays().showActivationOverlay());

    // The person's log says the same of both, naming nothing that stood there.
    std::vector<std::string> lines;
    // A snapshot of the log, copied into plain strings so that each wanted sentence can be
    // searched for whole.
    const GameActionSnapshot entries = controller().interaction()->actionLog().actions();
    for (std::size_t index = 0; index < entries.size(); ++index)
        lines.push_back(entries[index].message);
    for (const std::string wanted : {"Something unseen blocks this tile: Snare Net and its 1 Flow are spent",
                                     "Something unseen blocks this tile: Fire Totem and its 2 Flow are spent"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << wanted;
    // Goes through the whole log, not just the two refusals, so an entry from any other step that
    // gave away the hidden unit would fail too.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Shade"), std::string::npos) << line;
}

TEST_F(CardCastingTest, CellSwapAndSocketModesStartWithTheirCandidates) {
    // Cell targeting: a visible-cell spell offers every seen cell, row by row.
    const CardRef meteor = castingCard("spell_neutral_meteor_call");
    cast(meteor);
    EXPECT_EQ(modeOr<input_mode::CellTargeting>(input()).card, meteor);
    const auto& seen = modeOr<input_mode::CellTargeting>(input()).candidates;
    ASSERT_FALSE(seen.empty());
    // Ordered by row and then by column: {9, 5} comes before {10, 4}, and {10, 4} before {10, 5}.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(),
                               [](Position a, Position b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }));
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(),
                            [this](Position cell) { return game().isVisibleTo(cell, Player::player1); }));
    input().clearSelection();

    struct TileCase {
        std::string file;
        std::function<bool(Position)> allowed;
    };
    // Within its own initializer the name game already means the new reference, so the method has
    // to be reached through this.
    GameState& game = this->game();
    // The part shared by the three tile rules below: no unit on the cell, and the person sees it.
    const auto emptySeen = [&game](Position cell) {
        return !game.getUnitAt(cell) && game.isVisibleTo(cell, Player::player1);
    };
    // These lambdas hold references to game and emptySeen, locals of this test, so the cases may
    // not be used beyond its body.
    const std::vector<TileCase> tiles{
        {"spell_neutral_overgrowth",
         [&](Position cell) {
             // Growth needs grass beside an own unit. Next to Guard at {10, 4}, the cell {9, 4}
             // qualifies if it is grass, while {9, 5} does not because Raider stands on it.
             return emptySeen(cell) && game.getTile(cell)->type == TileType::grass &&
                    (touches(cell, guard()->position) || touches(cell, medic()->position));
         }},
        {"spell_neutral_stone_barricade",
         [&](Position cell) { return emptySeen(cell) && isInDeploymentZone(cell, Player::player1); }},
        {"spell_neutral_fire_totem", [&](Position cell) { return emptySeen(cell) && !game.getTile(cell)->isWater(); }},
    };
    for (const TileCase& c : tiles) {
        const CardRef card = castingCard(c.file);
        cast(card);
        EXPECT_EQ(modeOr<input_mode::CellTargeting>(input()).card, card) << c.file;
        const auto& cells = modeOr<input_mode::CellTargeting>(input()).candidates;
        // all_of is true for an empty list, so without this check a spell that offered no cell at
        // all would pass the next line.
        EXPECT_FALSE(cells.empty()) << c.file;
        EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), c.allowed)) << c.file;
        input().clearSelection();
    }

    const CardRef swap = castingCard("spell_neutral_planar_swap");
    cast(swap);
    EXPECT_EQ(modeOr<input_mode::SwapTargeting>(input()).card, swap);
    // Both seats' units may be swapped, own ones first. Lurker is left out because it is not seen.
    EXPECT_EQ(namesOf(modeOr<input_mode::SwapTargeting>(input()).candidates),
              (std::vector<std::string>{"Guard", "Medic", "Raider"}));
    input().clearSelection();

    const CardRef severance = castingCard("spell_neutral_lumenar_severance");
    cast(severance);
    EXPECT_EQ(modeOr<input_mode::SocketTargeting>(input()).card, severance);
    // The computer's card is offered although it lies face down. Own sockets come first, then the
    // other seat's.
    EXPECT_EQ(modeOr<input_mode::SocketTargeting>(input()).candidates,
              (std::vector<SocketReference>{{Player::player1, 0}, {Player::player2, 1}}));
    // With the flag set, the list shrinks to the person's face-up card in socket 0.
    EXPECT_EQ(casting_candidates::socketTargets(controller().match().state(), true),
              (std::vector<SocketReference>{{Player::player1, 0}}));
    input().clearSelection();

    // Two sockets on the whole board: picking both confirms without a separate button.
    const CardRef twin = castingCard("spell_neutral_twin_severance");
    cast(twin);
    EXPECT_EQ(modeOr<input_mode::DualSocketTargeting>(input()).card, twin);
    // Slot 3 holds no card and so is no candidate; the pick is dropped without a message and the
    // mode stays open.
    controller().personInput().handleDualLumenarSocketSelection(Player::player1, 3);  // no candidate: nothing
    EXPECT_TRUE(modeOr<input_mode::DualSocketTargeting>(input()).picks.empty());
    controller().personInput().handleDualLumenarSocketSelection(Player::player2, 1);
    // One pick is not enough to confirm, even though just one candidate is left to choose.
    EXPECT_FALSE(controller().overlays().showActivationOverlay());
    controller().personInput().handleDualLumenarSocketSelection(Player::player1, 0);
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    // The order of picking decides the roles: the computer's socket, picked first, becomes the
    // first target, and the person's slot 0, picked second, fills the second.
    EXPECT_EQ(controller().overlays().currentActivation()->targetSocketOwner, Player::player2);
    EXPECT_EQ(controller().overlays().currentActivation()->targetSocketSlot2, 0);
    EXPECT_FALSE(modeOr<input_mode::DualSocketTargeting>(input()).card);
}

TEST_F(CardCastingTest, UntargetedCardsAreCastAtOnce) {
    for (const char* file : {"spell_black_054", "unit_black_009"}) {
        // Back to normal speed, on which the 3000 ms advance below depends.
        AnimationConfig::resetForTesting();
        const CardRef card = castingCard(file);
        cast(card);
        ASSERT_TRUE(controller().overlays().showActivationOverlay()) << file;
        EXPECT_EQ(controller().overlays().currentActivation()->card, card);
        EXPECT_FALSE(controller().overlays().currentActivation()->targetUnit);
        match().harness.advance(3000);
        EXPECT_FALSE(controller().overlays().showActivationOverlay()) << file;
        // The unit card, once resolved, waits for its cell. While it waited, a further cast would
        // be refused with the request to place it first.
        controller().focus().setPendingPlacementCard(nullptr);
        input().clearSelection();
    }
}

TEST_F(CardCastingTest, RefusalsNameWhatIsMissingAndChangeNothing) {
    struct Case {
        std::string file;
        std::function<void(CastingBoard&)> prepare;
        std::string message;
    };
    // Leaves Guard as the one unit that can be counted: one where a tribute or a swap needs two.
    // Lurker is still on the board but unseen.
    const auto onlyGuard = [](CastingBoard& b) {
        b.match.state().removeUnit(b.medic);
        b.match.state().removeUnit(b.raider);
        b.match.see();
    };
    const auto fullZone = [](CastingBoard& b) {
        // Fifteen cells, rows 12 to 14 by columns 5 to 9. Occupied ones are skipped, as Medic
        // already stands on {12, 8}.
        for (int row = 12; row <= 14; ++row)
            for (int col = 5; col <= 9; ++col)
                if (!b.match.state().getUnitAt({row, col}))
                    b.place("Filler", Player::player1, {row, col});
    };
    const std::vector<Case> cases{
        {"unit_black_036", onlyGuard, "Not enough units to tribute (need 2, have 1)"},
        {"spell_black_046",
         [](CastingBoard& b) {
             // Lurker remains, yet being unseen it does not count as a target, so the refusal
             // holds with an enemy still on the board.
             b.match.state().removeUnit(b.raider);
             b.match.see();
         },
         "No valid targets for Dark Bolt"},
        {"spell_white_041", [](CastingBoard& b) { b.medic->currentHp = b.medic->maxHp(); },
         "No valid targets for Holy Light"},
        {"spell_neutral_lumenar_severance",
         [](CastingBoard& b) {
             // Both filled sockets are emptied here. The case after the next brace empties one of
             // them, since a spell on two sockets already fails with one card left.
             b.match.state().player1.sockets[0].reset();
             b.match.state().player2.sockets[1].reset();
         },
         "No valid lumenar socket targets"},
        {"spell_neutral_twin_severance", [](CastingBoard& b) { b.match.state().player2.sockets[1].reset(); },
         "Need at least 2 socketed cards to cast"},
        {"spell_neutral_planar_swap", onlyGuard, "Not enough valid units to swap (need at least 2)"},
        {"spell_neutral_meteor_call",
         [](CastingBoard& b) { b.match.state().visiblePositions[Player::player1].clear(); },
         "No visible tiles to target"},
        {"spell_neutral_overgrowth",
         [](CastingBoard& b) {
             // The spell grows beside own units, so with Guard and Medic gone no cell qualifies,
             // however much grass is in sight.
             b.match.state().removeUnit(b.guard);
             b.match.state().removeUnit(b.medic);
         },
         "No valid placement positions"},
        {"spell_neutral_karmic_balance", [](CastingBoard&) {}, "Both scrap piles are empty"},
        {"unit_black_009", fullZone, "No valid placement positions for " + castingCard("unit_black_009")->name},
        // A unit that also aims at a unit (an ally to heal) needs its cell all the same.
        {"unit_white_014", fullZone, "No valid placement positions for " + castingCard("unit_white_014")->name},
    };
    for (const Case& c : cases) {
        // Each case damages the board in its own way, so it starts from a new one; prepare must
        // run after this and before the cast.
        rebuild();
        c.prepare(*board);
        const CardRef card = castingCard(c.file);
        cast(card);
        // Compares the whole list: a refusal is exactly one message, with no second reason behind
        // it.
        EXPECT_EQ(errors(), std::vector<std::string>{c.message}) << c.file;
        EXPECT_FALSE(controller().overlays().showActivationOverlay()) << c.file;
        EXPECT_FALSE(
            modeOr<input_mode::UnitTargeting>(input()).card || modeOr<input_mode::CellTargeting>(input()).card ||
            modeOr<input_mode::SwapTargeting>(input()).card || modeOr<input_mode::TributeSelection>(input()).card ||
            modeOr<input_mode::SocketTargeting>(input()).card || modeOr<input_mode::DualSocketTargeting>(input()).card)
            << c.file;
        // 10 is the Flow the person starts with, so a refused card has cost nothing.
        EXPECT_EQ(game().player1.flow, 10) << c.file;
    }

    // While a summoned unit waits for its cell, nothing else is cast; while a play shows, input waits.
    rebuild();
    // Set directly, without playing the unit, because the waiting card in focus is all that this
    // refusal looks for.
    controller().focus().setPendingPlacementCard(castingCard("unit_black_009"));
    cast(castingCard("spell_black_054"));
    EXPECT_EQ(errors(), std::vector<std::string>{"Place summoned unit first"});
    controller().focus().setPendingPlacementCard(nullptr);
    // The overlay is raised with no play behind it. A cast is then ignored in silence, unlike the
    // one above, and starts no activation of its own.
    controller().overlays().setShowActivationOverlay(true);
    cast(castingCard("spell_black_054"));
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(controller().overlays().currentActivation());
}

// One mode at a time: casting another card while a tribute is being chosen ends the tribute with its
// picks, so cancelling the new aim by a click on an empty cell leaves nothing behind to confirm.
TEST_F(CardCastingTest, CastingAnotherCardEndsTheModeOfTheFirst) {
    const CardRef overlord = castingCard("unit_black_036");
    cast(overlord);
    ASSERT_EQ(modeOr<input_mode::TributeSelection>(input()).card, overlord);
    input().togglePick(guard());
    // With both picks made the tribute is complete, so a confirmation would go through if the mode
    // survived the next cast.
    input().togglePick(medic());

    const CardRef hex = castingCard("spell_black_046");
    cast(hex);
    ASSERT_EQ(modeOr<input_mode::UnitTargeting>(input()).card, hex);
    EXPECT_FALSE(modeOr<input_mode::TributeSelection>(input()).card);
    EXPECT_FALSE(modeOr<input_mode::TributeSelection>(input()).picked(guard()));

    // An empty cell that is no candidate for the spell. The tap is a task and has to be run to its
    // end before the mode is checked.
    runTask(controller().personInput().onCellTap({5, 10}, nullptr));
    EXPECT_EQ(errors(), std::vector<std::string>{"Targeting cancelled"});
    EXPECT_TRUE(input().activeMode<input_mode::Idle>());
    // With no tribute open, confirming has nothing to act on, even though two units had been
    // picked earlier.
    controller().personInput().confirmTributeSelection();
    EXPECT_FALSE(controller().overlays().showActivationOverlay()) << "the ended tribute cannot be confirmed";
    EXPECT_EQ(game().player1.flow, 10);
}

// Demon Overlord sacrifices two units and then needs a cell of the deployment zone, where the cells of its
// sacrifices count as free. Without one it is refused before anything is paid: TRIBUTE is greyed with the
// reason, the door refuses the summon, and a choice of sacrifices that frees no cell is refused at SUMMON.
TEST_F(CardCastingTest, ATributeSummonIsTakenOnlyWhenItsUnitCanStand) {
    // The zone is full of walls, which no tribute may take; Guard and Scout stand before it.
    game().removeUnit(board->medic);
    // Guard and Scout both stand on row 10, outside the zone's rows 12 to 14, so sacrificing them
    // opens no cell. Medic was removed because it stood inside the zone.
    const UnitRef scout = board->place("Scout", Player::player1, {10, 6});
    const CardRef wall = makeUnitCard({.id = "Wall", .name = "Wall", .isStructure = true});
    for (int row = 12; row <= 14; ++row)
        for (int col = 5; col <= 9; ++col)
            match().harness.place(wall, Player::player1, {row, col});
    match().see();
    const CardRef overlord = castingCard("unit_black_036");
    const std::string nowhere = "No valid placement positions for Demon Overlord";
    // Evaluated anew at each call: Flow still 10, both would-be sacrifices on the board, the card
    // still first in the hand and no play on display.
    const auto untouched = [&] {
        return game().player1.flow == 10 && game().getUnitById(guard()->instanceId) &&
               game().getUnitById(scout->instanceId) && game().player1.hand.front() == overlord &&
               !controller().overlays().showActivationOverlay();
    };

    cast(overlord);
    EXPECT_EQ(errors(), std::vector<std::string>{nowhere});
    EXPECT_FALSE(modeOr<input_mode::TributeSelection>(input()).card);
    // The plan made ahead of a cast has to give the same reason as the cast itself, or the button
    // and the action would disagree.
    EXPECT_EQ(planCast(controller().match(), Player::player1, overlord, 0).refusal, nowhere) << "TRIBUTE is lit";
    // Hands the summon straight to the match, past the person's input, so the rule has to hold
    // there on its own and not just in the choosing mode.
    const ActionResult atTheDoor = controller().match().apply(
        game_action::Summon{Player::player1, overlord, {.tributeUnits = std::vector<UnitRef>{guard(), scout}}});
    EXPECT_EQ(atTheDoor.error(), nowhere);
    EXPECT_TRUE(untouched());

    // One wall gives way to Keeper, whom a tribute may take: the summon can stand where Keeper stood.
    game().removeUnit(game().getUnitAt({12, 7}));
    // Keeper is no structure, so it may be sacrificed, and its cell {12, 7} is the one place in
    // the zone that can become free.
    const UnitRef keeper = board->place("Keeper", Player::player1, {12, 7});
    match().see();
    cast(overlord);
    // The mode opens now because some choice of two sacrifices frees a cell; whether the actual
    // choice does is checked at confirmation.
    ASSERT_EQ(modeOr<input_mode::TributeSelection>(input()).card, overlord);
    input().togglePick(guard());
    input().togglePick(scout);
    EXPECT_EQ(controller().screen().view.rules().tributeRefusal(overlord, {guard(), scout}), nowhere)
        << "SUMMON is lit for sacrifices that free no cell";
    controller().personInput().confirmTributeSelection();
    EXPECT_EQ(errors(), std::vector<std::string>{nowhere});
    // Keeping the picks lets the person exchange one unit instead of starting over, which is what
    // happens next.
    EXPECT_EQ(modeOr<input_mode::TributeSelection>(input()).picks.size(), 2u) << "the refused choice is kept";
    EXPECT_TRUE(untouched());

    errors().clear();
    // Toggling a picked unit takes it out again, so after these two lines the picks are Guard and
    // Keeper.
    input().togglePick(scout);
    input().togglePick(keeper);
    EXPECT_EQ(controller().screen().view.rules().tributeRefusal(overlord, {guard(), keeper}), std::nullopt);
    controller().personInput().confirmTributeSelection();
    EXPECT_TRUE(errors().empty()) << errors().front();
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    match().harness.advance(3000);
    ASSERT_TRUE(controller().interaction()->pendingPlacement().has_value());
    // With the walls still in place, the sacrifice of Keeper leaves exactly one cell, and the
    // placement offers that one and no other.
    EXPECT_EQ(controller().interaction()->pendingPlacement()->cells, std::vector<Position>{Position(12, 7)});
    runTask(controller().personInput().onCellTap({12, 7}, nullptr));
    ASSERT_TRUE(game().getUnitAt({12, 7}));
    EXPECT_EQ(game().getUnitAt({12, 7})->card, overlord);
    // The picked sacrifice is gone, while Scout, which was picked and then released, must still be
    // there.
    EXPECT_FALSE(game().getUnitById(guard()->instanceId));
    EXPECT_TRUE(game().getUnitById(scout->instanceId));
}

TEST_F(CardCastingTest, CastCostSelectionsCountWhatIsNeededAndKeepTheirPicksWhenRefused) {
    // Discard cost: the other cards in hand must cover the count.
    const CardRef bargain = castingCard("spell_black_050");
    // The card being cast does not pay for itself: it is alone in the hand, and the message counts
    // 0 cards to discard.
    cast(bargain, 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Need 1 card(s) to discard (have 0)"});
    EXPECT_FALSE(modeOr<input_mode::DiscardCostSelection>(input()).card);
    cast(bargain, 1);
    ASSERT_EQ(modeOr<input_mode::DiscardCostSelection>(input()).card, bargain);
    EXPECT_EQ(modeOr<input_mode::DiscardCostSelection>(input()).castCardIndex, 0);
    // Confirming with nothing picked is refused, and the mode keeps its card, so the pick below
    // continues the same cast.
    controller().personInput().confirmDiscardCostAndCast();
    EXPECT_EQ(errors(), std::vector<std::string>{"Select 1 card(s) to discard"});
    EXPECT_EQ(modeOr<input_mode::DiscardCostSelection>(input()).card, bargain);
    // Discards are picked by their index in the hand: 0 is the card being cast, 1 the spare behind
    // it.
    input().togglePick(1);
    controller().personInput().confirmDiscardCostAndCast();
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->discardedCardIndices, std::vector<int>{1});
    EXPECT_FALSE(modeOr<input_mode::DiscardCostSelection>(input()).card);

    // Tribute: the candidates are the eligible units; a refused confirmation keeps the picks.
    rebuild();
    const CardRef overlord = castingCard("unit_black_036");
    cast(overlord);
    ASSERT_EQ(modeOr<input_mode::TributeSelection>(input()).card, overlord);
    EXPECT_EQ(modeOr<input_mode::TributeSelection>(input()).required, 2);
    EXPECT_EQ(namesOf(modeOr<input_mode::TributeSelection>(input()).candidates),
              (std::vector<std::string>{"Guard", "Medic"}));
    // One of the two required units. The refusal keeps this pick, so a single further one
    // completes the tribute.
    input().togglePick(board->guard);
    controller().personInput().confirmTributeSelection();
    EXPECT_EQ(errors(), std::vector<std::string>{"Select 2 units to tribute"});
    EXPECT_EQ(modeOr<input_mode::TributeSelection>(input()).picks.size(), 1u);
    input().togglePick(board->medic);
    controller().personInput().confirmTributeSelection();
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->tributeUnits->size(), 2u);
    EXPECT_FALSE(modeOr<input_mode::TributeSelection>(input()).card);

    // Swap and cell confirmations refuse incomplete or foreign picks and keep their mode.
    rebuild();
    const CardRef swap = castingCard("spell_neutral_planar_swap");
    cast(swap);
    input().togglePick(board->guard);
    controller().personInput().confirmSwapSelection();
    EXPECT_EQ(errors(), std::vector<std::string>{"Select 2 units to swap"});
    EXPECT_EQ(modeOr<input_mode::SwapTargeting>(input()).card, swap);
    // The two units may belong to different seats: an own Guard is swapped with the visible enemy
    // Raider.
    input().togglePick(board->raider);
    controller().personInput().confirmSwapSelection();
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    // The second unit picked becomes the swap target.
    EXPECT_EQ(controller().overlays().currentActivation()->swapTargetUnit, board->raider);

    rebuild();
    const CardRef barricade = castingCard("spell_neutral_stone_barricade");
    cast(barricade);
    // This cell is not among the offered ones, so it is refused and the mode remains open for
    // another try.
    controller().personInput().confirmSpellTilePlacement({0, 0});
    EXPECT_EQ(errors(), std::vector<std::string>{"Invalid placement position"});
    EXPECT_EQ(modeOr<input_mode::CellTargeting>(input()).card, barricade);
    // Copied by value, because a successful confirmation ends the mode and the position is still
    // needed for the comparison afterwards.
    const Position cell = modeOr<input_mode::CellTargeting>(input()).candidates.front();
    controller().personInput().confirmSpellTilePlacement(cell);
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->targetPosition, cell);
    EXPECT_FALSE(modeOr<input_mode::CellTargeting>(input()).card);
}

}  // namespace
}  // namespace quorvane::testing

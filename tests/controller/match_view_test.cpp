/*
 * Checks that what a screen reads of a match is cut down to what its viewer may see: hands, socket
 * cards, units, remembered buildings and traps. The tests arrange the match or the person's input
 * directly through the harness, then ask a MatchView or one of its sections and compare the answer
 * with the real state. One fixture starts from a match with dealt hands, the other from a board on
 * which each test places its own units and calls see() before asking about sight. Spectator mode
 * is switched on late in a test and stays on, so the checks for the person's own eyes come first.
 */
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "controller/match_view.h"
#include "controller_fixture.h"
#include "model/tile.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// A person (seat 1) against the computer after the set-up: both seats hold cards.
class MatchViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        // These are preconditions for every test of the fixture: with an empty hand on either
        // seat, a check that the hand is hidden would pass without proving anything.
        ASSERT_FALSE((*harness)->status().initError());
        ASSERT_FALSE(game().player1.hand.empty());
        ASSERT_FALSE(game().player2.hand.empty());
    }
    UnifiedGameController& controller() { return **harness; }
    const GameState& game() { return controller().match().state(); }

    // Declared before the harness because the harness is built on its clock: members are destroyed
    // in reverse order, so the clock outlives the harness.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
};

TEST_F(MatchViewTest, ShowsTheOtherSeatsHandOnlyAsACount) {
    const MatchView view(controller());
    ASSERT_TRUE(view.hasMatch());
    EXPECT_EQ(view.viewer(), Player::player1);
    EXPECT_EQ(view.handOf(Player::player1), game().player1.hand);
    EXPECT_TRUE(view.handOf(Player::player2).empty());
    // An empty answer from handOf() does not mean an empty hand. The number of cards comes from
    // handSize(), which stays true for a seat whose cards are held back.
    EXPECT_EQ(view.handSize(Player::player2), game().player2.hand.size());
    EXPECT_FALSE(view.mayLookInto(Player::player2));
}

TEST_F(MatchViewTest, FollowsTheSpectatorsVision) {
    BoardInteraction& input = *controller().interaction();
    input.enableSpectatorMode();
    // The one view is kept across the change of vision below, and its answers change with it. The
    // viewer is looked up at each question, not fixed when the view is made. With no single seat
    // as viewer, the hand of seat 2 is open.
    const MatchView view(controller());
    EXPECT_EQ(view.viewer(), std::nullopt);
    EXPECT_EQ(view.handOf(Player::player2), game().player2.hand);
    input.setVisionMode(SpectatorVisionMode::player2Vision);
    EXPECT_EQ(view.viewer(), Player::player2);
    EXPECT_TRUE(view.handOf(Player::player1).empty());
    EXPECT_EQ(view.handOf(Player::player2), game().player2.hand);
}

// What the viewer may not see of a seat is not given out: another seat's hand and face-down socket cards
// come as face-down stand-ins (their count kept), every deck only as a count; the rest as it is.
TEST_F(MatchViewTest, GivesOutASeatsSideWithoutTheCardsTheViewerMayNotSee) {
    GameState& arranged = controller().match().arrangeState();
    // Both seats get the same pair, so own and other can be compared: socket 0 holds a face-down
    // card and socket 1 one that is turned face up by hand.
    for (PlayerState* seat : {&arranged.player1, &arranged.player2}) {
        ASSERT_TRUE(seat->socketCard(seat->hand[0], 0, 1, false));
        ASSERT_TRUE(seat->socketCard(seat->hand[1], 1, 1));
        seat->sockets[1]->isFaceUp = true;
    }
    const auto cardsOf = [](const PlayerState& seat) {
        return std::vector<MatchView::CardRef>{seat.sockets[0]->card, seat.sockets[1]->card};
    };
    const MatchView::CardRef& faceDown = MatchView::faceDownCard();
    // all_of is true for an empty list, so this alone would accept a hand or deck that was dropped
    // altogether. The size checks made beside it are what prove that the count is kept.
    const auto hidden = [&faceDown](const std::vector<MatchView::CardRef>& cards) {
        return std::all_of(cards.begin(), cards.end(), [&faceDown](const auto& card) { return card == faceDown; });
    };

    const MatchView view(controller());
    const PlayerState own = view.seatAsSeen(Player::player1);
    const PlayerState other = view.seatAsSeen(Player::player2);
    EXPECT_EQ(own.hand, game().player1.hand);
    EXPECT_EQ(cardsOf(own), cardsOf(game().player1));
    EXPECT_EQ(other.hand.size(), game().player2.hand.size());
    EXPECT_TRUE(hidden(other.hand));
    EXPECT_EQ(other.sockets[0]->card, faceDown) << "face down";
    EXPECT_EQ(other.sockets[1]->card, game().player2.sockets[1]->card) << "face up";
    // Decks are hidden for both seats, the viewer's own included: a player knows how many cards
    // are left but not which. Name, flow and scrap pile pass through unchanged.
    for (const PlayerState* seat : {&own, &other}) {
        EXPECT_EQ(seat->deck.size(), game().getPlayerState(seat->player).deck.size());
        EXPECT_TRUE(hidden(seat->deck));
        EXPECT_EQ(seat->name, game().getPlayerState(seat->player).name);
        EXPECT_EQ(seat->flow, game().getPlayerState(seat->player).flow);
        EXPECT_EQ(seat->scrapPile, game().getPlayerState(seat->player).scrapPile);
    }

    controller().interaction()->enableSpectatorMode();  // showing all
    const PlayerState shown = MatchView(controller()).seatAsSeen(Player::player2);
    EXPECT_EQ(shown.hand, game().player2.hand);
    // This covers socket 0 as well, so a spectator showing all gets the real card even where it
    // lies face down.
    EXPECT_EQ(cardsOf(shown), cardsOf(game().player2));
}

// A screen has no way through the view or its sections to the whole match or the person's whole
// interaction, and so to the other seat's hand.
template <typename View>
concept HandsOutTheMatch = requires(const View& view) {
    view.match();
}
|| requires(const View& view) {
    view.game();
}
|| requires(const View& view) {
    view.state();
}
|| requires(const View& view) {
    view.input();
}
|| requires(const View& view) {
    view.interaction();
}
|| requires(const View& view) {
    view.controller();
}
|| requires(const View& view) {
    { view.rules() } -> std::convertible_to<const GameManager&>;
}
|| requires(const View& view) {
    { view.rules() } -> std::convertible_to<const GameState&>;
};
// These are checked when the test is compiled. The concept holds as soon as one of its
// alternatives compiles, so adding an accessor such as state() or input() to one of these types
// breaks the build. An accessor named rules() is allowed as long as its result does not convert to
// the whole GameManager or GameState.
static_assert(!HandsOutTheMatch<MatchView>);
static_assert(!HandsOutTheMatch<BoardInSight>);
static_assert(!HandsOutTheMatch<PersonsInteraction>);
static_assert(!HandsOutTheMatch<SeatRules>);
static_assert(!HandsOutTheMatch<ShownOverlays>);
static_assert(!HandsOutTheMatch<ShownResult>);

// Every reader of the view that gives out cards, walked for a seat's viewer (the person's own, and a
// spectator following one seat): none gives out a card of the other seat's hand.
TEST_F(MatchViewTest, NoReaderGivesOutACardOfTheOtherSeatsHand) {
    using Cards = std::vector<MatchView::CardRef>;
    // Collects the cards from each place of a side that the test knows of, so a leak through a
    // pile or a socket is found as well as one through the hand. Empty sockets are skipped. A new
    // place for cards in PlayerState has to be added here to be covered.
    const auto sideCards = [](const PlayerState& side) {
        Cards cards = side.hand;
        for (const Cards* pile : {&side.deck, &side.scrapPile, &side.cardsBeingPlayed, &side.cardsAwaitingPlacement})
            cards.insert(cards.end(), pile->begin(), pile->end());
        for (const auto& socket : side.sockets)
            if (socket)
                cards.push_back(socket->card);
        cards.insert(cards.end(), {side.championCard, side.castleCard, side.relicCard});
        return cards;
    };
    // Each row is a name for the failure message and a function that gathers the cards one part of
    // the view gives out. A new reader that hands out cards needs a row here, or the walk below
    // does not test it.
    const std::vector<std::pair<const char*, std::function<Cards(const MatchView&)>>> readers = {
        {"handOf",
         [](const MatchView& view) {
             Cards cards = view.handOf(Player::player1);
             const Cards& second = view.handOf(Player::player2);
             cards.insert(cards.end(), second.begin(), second.end());
             return cards;
         }},
        {"seatAsSeen",
         [&sideCards](const MatchView& view) {
             Cards cards = sideCards(view.seatAsSeen(Player::player1));
             const Cards second = sideCards(view.seatAsSeen(Player::player2));
             cards.insert(cards.end(), second.begin(), second.end());
             return cards;
         }},
        // The sections are taken from a view gone by the time they are read.
        {"the board",
         [this](const MatchView& view) {
             const BoardInSight board = MatchView(view).board();
             Cards cards;
             // Takes a unit in whatever form the board gives it, with its own card and those of
             // its equipped items. No unit is an ordinary answer for a cell or a memory, so it is
             // passed over.
             const auto carried = [&cards](const BoardInSight::KnownUnit& unit) {
                 if (!unit)
                     return;
                 cards.push_back(unit->card);
                 for (const auto& [slot, item] : unit->equippedItems)
                     cards.push_back(item.card);
             };
             for (const MatchView::UnitRef& unit : board.unitsInSight())
                 carried(unit);
             // Walks the units of the real match, not those the view lists, so the board is also
             // asked about cells and units the viewer cannot see.
             for (const UnitRef& unit : game().allUnits()) {
                 carried(board.shownAt(unit->position).unit);
                 carried(board.lastSeen(*unit));
                 carried(board.rememberedBuildingAt(unit->position));
             }
             return cards;
         }},
        {"the overlays",
         [](const MatchView& view) {
             const ShownOverlays overlays = MatchView(view).overlays();
             Cards cards;
             if (const CardActivation* shown = overlays.shownActivation())
                 cards.push_back(shown->card);
             if (const auto info = overlays.shownActivationInfo())
                 cards.push_back(info->card);
             return cards;
         }},
        {"the person's interaction",
         [](const MatchView& view) {
             const PersonsInteraction person = MatchView(view).person();
             Cards cards{person.selectedCard(), person.hoveredCard(), person.selection().viewingCard};
             // The input mode is one of several types. The test inside is settled at compile time
             // for each of them: a mode with a member called card adds it, the others add nothing.
             std::visit(
                 [&cards](const auto& mode) {
                     if constexpr (requires { mode.card; })
                         cards.push_back(mode.card);
                 },
                 person.inputMode());
             if (person.pendingPlacement())
                 cards.push_back(person.pendingPlacement()->card);
             cards.push_back(person.paidCardAwaitingCell());
             if (const auto prompt = person.prompt())
                 for (const ActivatableEffect& effect : prompt->effects)
                     cards.push_back(effect.sourceCard);
             return cards;
         }},
    };
    GameState& arranged = controller().match().arrangeState();
    for (PlayerState* seat : {&arranged.player1, &arranged.player2})
        ASSERT_TRUE(seat->socketCard(seat->hand[0], 0, 1, false));
    // The person (seat 1) pays a card's discard cost, has picked and hovers cards of their hand: none of
    // which a spectator following seat 2 may see.
    BoardInteraction& person = *controller().interaction();
    person.start(input_mode::DiscardCostSelection{game().player1.hand[1], 1, 1, {}});
    person.selectCard(1);
    person.setHoveredCardIndex(1);

    // The order matters: the first entry changes nothing and needs the person's own view, while
    // the second turns on spectator mode, which is not turned off again.
    const std::vector<std::pair<Player, std::function<void()>>> viewers = {
        {Player::player1, [] {}},
        {Player::player2,
         [this] {
             controller().interaction()->enableSpectatorMode();
             controller().interaction()->setVisionMode(SpectatorVisionMode::player2Vision);
         }},
    };
    for (const auto& [seat, become] : viewers) {
        become();
        const MatchView view(controller());
        // Without these two checks the search below could pass for the wrong reason: for another
        // viewer than the one named, or against an empty hand in which no card can be found.
        ASSERT_EQ(view.viewer(), seat);
        const Cards& otherHand =
            game().getPlayerState(seat == Player::player1 ? Player::player2 : Player::player1).hand;
        ASSERT_FALSE(otherHand.empty());
        for (const auto& [name, read] : readers) {
            // A null card means that the reader gave nothing out, so it passes. It also never
            // reaches the failure message, which reads the card's name.
            for (const MatchView::CardRef& card : read(view))
                EXPECT_TRUE(!card || std::find(otherHand.begin(), otherHand.end(), card) == otherHand.end())
                    << name << " gives out " << card->name << " of the other seat's hand to seat "
                    << static_cast<int>(seat) + 1;
        }
    }
}

TEST_F(MatchViewTest, ReportsEveryChangeOnOneChannelToEveryListenerUntilItGoes) {
    int heard = 0;
    int heardBySecond = 0;
    auto receiver = std::make_unique<QObject>();
    const QObject second;
    // The view is a temporary that is gone after this statement. The listening belongs to the
    // receiver object, so it lasts beyond the view.
    MatchView(controller()).onChanged(receiver.get(), [&heard] { ++heard; });
    // A second screen listening does not take the first one's place.
    MatchView(controller()).onChanged(&second, [&heardBySecond] { ++heardBySecond; });
    controller().interaction()->toggleMoves();                                            // the person's input
    controller().personInput().onSelectedElementPositionChanged(QRectF(10, 10, 40, 40));  // the controller's own fields
    // Each of the two changes is heard exactly once by each listener, giving 2 and 2. After the
    // receiver is destroyed, the next notify() reaches only the second listener, giving 2 and 3.
    // After disconnectChanges() the count stays at 3.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(heardBySecond, 2);
    EXPECT_EQ(MatchView(controller()).person().selectedElementRect(), QRectF(10, 10, 40, 40));
    receiver.reset();
    controller().notify();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(heardBySecond, 3);
    // A screen that lets go of the match hears nothing more of it.
    MatchView(controller()).disconnectChanges(&second);
    controller().notify();
    EXPECT_EQ(heardBySecond, 3);
}

// The person's main phase (seat 1) on a board without units; each test places its own and looks.
class MatchViewBoardTest : public ::testing::Test {
protected:
    // The clock is ready at this point because time is declared before match, and members are set
    // up in the order of their declaration.
    MatchViewBoardTest() : match(time.clock()) {}

    UnitRef place(Player owner, Position at, const std::string& id = "unit_test") {
        UnitCardRecipe recipe;
        recipe.id = id;
        return match.harness.place(makeUnitCard(recipe), owner, at);
    }
    UnitRef placeBuilding(Player owner, Position at) {
        UnitRef building = place(owner, at, "building_test");
        // The unit is placed from an ordinary unit card and becomes a building only through its
        // category, so the tests need no separate building card.
        building->category = UnitCategory::building;
        return building;
    }
    MatchView view() { return MatchView(*match.harness); }
    // The ids of the test's own units among these (the starting walls left out).
    static std::vector<std::string> idsOf(const std::vector<UnitRef>& units) {
        // The order of the given units is kept, and callers compare whole lists, so a change in
        // the order the view lists its units fails them too.
        std::vector<std::string> ids;
        for (const UnitRef& unit : units)
            if (unit->instanceId.starts_with("test"))
                ids.push_back(unit->instanceId);
        return ids;
    }

    VirtualTime time;
    PersonMainPhase match;
};

TEST_F(MatchViewBoardTest, AnotherSeatsUnitLeavesTheViewOnlyWhereTheViewerSeesIt) {
    const UnitRef own = place(Player::player1, {13, 0});
    const UnitRef far = place(Player::player2, {0, 14});     // out of sight
    const UnitRef hiding = place(Player::player2, {11, 1});  // in sight, in a bush
    const UnitRef open = place(Player::player2, {11, 0});    // in sight
    match.state().getTile({11, 1})->upgrade = TileUpgrade::bush();
    const UnitRef lookout = place(Player::player2, {1, 14});  // gives the other seat its sight of the corner
    // Called once all units and the bush are in place. The two assertions after it fix the
    // premise: the far corner is out of sight, while the bush's cell is in sight, so the unit
    // there is held back because of the bush and not because of its distance.
    match.see();
    ASSERT_FALSE(view().board().sees({0, 14}));
    ASSERT_TRUE(view().board().sees({11, 1}));

    struct Case {
        const char* what;
        std::optional<SpectatorVisionMode> spectator;  // none: the person's own eyes
        std::vector<std::string> inSight;
        std::vector<std::string> concealed;
    };
    const std::vector<Case> cases = {
        {"the person", std::nullopt, {own->instanceId, open->instanceId}, {hiding->instanceId}},
        {"a spectator showing all",
         SpectatorVisionMode::showAll,
         {own->instanceId, far->instanceId, hiding->instanceId, open->instanceId, lookout->instanceId},
         {}},
        // The other seat's units two rows up see the person's unit.
        {"a spectator with the other seat's vision",
         SpectatorVisionMode::player2Vision,
         {own->instanceId, far->instanceId, hiding->instanceId, open->instanceId, lookout->instanceId},
         {}},
    };
    // The person's case has to stay first, since the later ones switch to spectator mode and
    // nothing switches back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.spectator) {
            match.input().enableSpectatorMode();
            match.input().setVisionMode(*c.spectator);
        }
        const MatchView seen = view();
        EXPECT_EQ(idsOf(seen.board().unitsInSight()), c.inSight);
        EXPECT_EQ(seen.board().concealedInSight(), c.concealed);
        // The list, the lookup by id and the lookup by cell must agree on each unit, both for
        // those given out and for those withheld. Otherwise a screen could find through one what
        // another conceals.
        for (const UnitRef& unit : {own, far, hiding, open, lookout}) {
            const bool given = std::find(c.inSight.begin(), c.inSight.end(), unit->instanceId) != c.inSight.end();
            EXPECT_EQ(seen.board().unitInSight(unit->instanceId) != nullptr, given) << unit->position.toString();
            EXPECT_EQ(seen.board().shownAt(unit->position).unit != nullptr, given) << unit->position.toString();
        }
    }
}

TEST_F(MatchViewBoardTest, AUnitBeingMovedIsJudgedWhereItIsDrawn) {
    place(Player::player1, {13, 0});
    const UnitRef walker = place(Player::player2, {0, 14});
    match.see();
    ASSERT_FALSE(view().board().sees({0, 14}));
    ASSERT_TRUE(view().board().sees({11, 0}));
    // The drawn positions are the movement animator's to write; the test stands in for it.
    auto& moving = const_cast<std::map<std::string, VisualPosition>&>(match.harness->focus().animatingPositions());

    // The walker's own cell stays (0, 14), out of sight, through the whole test. Only the drawn
    // position changes: 10.6 and 0.4 round to (11, 0), so the unit is given out.
    moving[walker->instanceId] = VisualPosition{10.6, 0.4};  // drawn nearest (11, 0), in sight
    EXPECT_EQ(view().board().unitInSight(walker->instanceId), walker);
    EXPECT_FALSE(view().board().shownAt({0, 14}).unit) << "shown on its way, not on its cell";

    moving[walker->instanceId] = VisualPosition{1.2, 13.6};  // drawn nearest (1, 14), out of sight
    EXPECT_EQ(view().board().unitInSight(walker->instanceId), nullptr);
    // The one unit left is the person's own at (13, 0).
    EXPECT_EQ(idsOf(view().board().unitsInSight()).size(), 1u);
}

TEST_F(MatchViewBoardTest, ARememberedBuildingIsGivenAsItWasLastSeen) {
    const UnitRef scout = place(Player::player1, {12, 2});
    const UnitRef building = placeBuilding(Player::player2, {10, 2});
    match.see();
    ASSERT_TRUE(view().board().sees({10, 2}));
    EXPECT_FALSE(view().board().shownAt({10, 2}).remembered);
    const std::int64_t seenHp = building->currentHp;

    // The scout leaves; out of sight the building is damaged.
    match.state().removeUnit(scout);
    match.see();
    building->currentHp = seenHp - 4;
    const MatchView seen = view();
    ASSERT_FALSE(seen.board().sees({10, 2}));
    const MatchView::ShownUnit shown = seen.board().shownAt({10, 2});
    // The unit shown is the building itself, whose hp is already 4 lower. When remembered is set,
    // the values the viewer may know come from lastSeen().
    ASSERT_EQ(shown.unit, building);
    EXPECT_TRUE(shown.remembered);
    ASSERT_TRUE(seen.board().lastSeen(*building));
    EXPECT_EQ(seen.board().lastSeen(*building)->currentHp, seenHp);
    EXPECT_EQ(seen.board().visibilityOf(*building), UnitVisibilityState::fogged);
    EXPECT_TRUE(idsOf(seen.board().unitsInSight()).empty());

    // A spectator showing all sees the building itself, not a memory of it.
    match.input().enableSpectatorMode();
    EXPECT_FALSE(view().board().shownAt({10, 2}).remembered);
    EXPECT_EQ(view().board().visibilityOf(*building), UnitVisibilityState::visible);
}

TEST_F(MatchViewBoardTest, TheOtherSeatsTrapIsKnownOnlyOnceRevealed) {
    Tile& tile = *match.state().getTile({7, 7});
    for (const auto& [id, owner] : {std::pair{"mine", Player::player1}, std::pair{"theirs", Player::player2}}) {
        TileTrap trap;
        trap.id = id;
        trap.owner = owner;
        tile.traps.push_back(trap);
    }
    // The traps of the cell and those of its tile agree.
    const auto trapIds = [this] {
        std::vector<std::string> ids;
        for (const TileTrap* trap : view().board().trapsAt({7, 7}))
            ids.push_back(trap->id);
        std::vector<std::string> onTile;
        // This is the viewer's own copy of the tile, with the traps unknown to the viewer left
        // out. It hides the outer name only inside this lambda; the flags changed below are set on
        // the real tile.
        const std::optional<Tile> tile = view().board().tileAt({7, 7});
        for (const TileTrap& trap : tile->traps)
            onTile.push_back(trap.id);
        EXPECT_EQ(onTile, ids);
        return ids;
    };
    EXPECT_EQ(trapIds(), std::vector<std::string>{"mine"});
    tile.traps[1].isRevealed = true;
    EXPECT_EQ(trapIds(), (std::vector<std::string>{"mine", "theirs"}));
    // Hidden again first, so that the second trap can appear in the next check only because of the
    // spectator's vision, not because it is revealed.
    tile.traps[1].isRevealed = false;
    match.input().enableSpectatorMode();
    EXPECT_EQ(trapIds(), (std::vector<std::string>{"mine", "theirs"}));
}

}  // namespace
}  // namespace quorvane::testing

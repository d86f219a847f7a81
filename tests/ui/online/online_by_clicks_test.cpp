// An online match as a person plays it, by clicks only: two client windows go from the menu to the online
// hub, choose their deck and Find Match; the stand-in server pairs them, Ann plays her seat by clicks on her
// match screen against Bob's computer, both windows show the stand-in's result, and Ann's BACK takes her to
// the hub.

#include <QElapsedTimer>

#include <iterator>
#include <set>
#include <string>

#include "controller/unified_game_controller.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "net/game_action_message.h"
#include "rules/win_condition.h"
#include "support/lan_match_people.h"
#include "support/stall_watch.h"
#include "support/stand_in_server/stand_in_referee.h"
#include "ui/game/clicking_person_driver.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/selection_popup.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/online/hub_deck_entry.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/shell/localization.h"

namespace quorvane::testing {
namespace {

// The match's messages between the windows and the stand-in are counted: while one is on its way, virtual
// time stands still, so that no timer of a copy of the match overtakes the network.
class OnlineByClicksTest : public OnlineTest {
protected:
    // A bound on the whole match in real time, far above what a loaded machine takes, so that a match held
    // for good (a message that never arrives holds virtual time) ends the test instead of hanging it.
    static constexpr std::int64_t kRealLimitMs = 600'000;
    // A match in which nothing has moved for this long in virtual time has stopped: longer than the
    // longest wait of a copy on its peer (RemoteMatchSeat's limits).
    static constexpr std::int64_t kStallMs = 300'000;

    OnlineByClicksTest() {
        sources.observe = [this](NetworkMode, bool sent, const GameMessage&) { ++(sent ? seatsSent : seatsReceived); };
        // Bob's seat (the second queued, seat 2) is played by his computer.
        sources.adjustConfig = [](GameModeConfig& config) {
            config.showPreBattleIntro = false;
            if (config.username == "bob")
                config.player2IsHuman = false;
        };
        real.start();
    }
    bool inFlight() { return seatsSent != server.game().received.size() || server.game().sentToSeats != seatsReceived; }
    // From now on virtual time moves whenever the loop is idle and no message is on its way.
    void holdOnlyForMessages() {
        time.clock().setHoldWhile([this] { return inFlight() && real.elapsed() < kRealLimitMs; });
    }
    // Lets every message on its way arrive, without letting virtual time pass.
    void deliver() {
        time.clock().runUntil([this] { return !inFlight() || real.elapsed() >= kRealLimitMs; });
    }
    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }

    // The window's menu, Online Play, its first deck and Find Match: its queue screen, searching.
    MatchmakingScreen* findMatch(OnlineWindow& window) {
        use(window);
        auto* menu = window.page<MainMenuScreen>();
        if (!menu)
            return nullptr;
        menu->entryController().jumpToEnd();
        processEvents();
        EXPECT_TRUE(clickOnTop(menu->entry(i18n("main_menu.online_play"))));
        auto* hub = window.page<OnlineModeScreen>();
        EXPECT_TRUE(hub) << window.router.currentRouteName();
        if (!hub || !settle([&] { return !hub->isInitialising() && !hub->deckEntries().empty(); }))
            return nullptr;
        EXPECT_TRUE(clickOnTop(hub->deckEntries().front()));
        EXPECT_EQ(hub->selectedDeck(), 0);
        EXPECT_TRUE(clickOnTop(hub->findMatchButton()));
        // The deck goes to the server first.
        settle([&] { return window.page<MatchmakingScreen>() != nullptr; });
        auto* queue = window.page<MatchmakingScreen>();
        EXPECT_TRUE(queue) << window.router.currentRouteName();
        if (!queue || !settle([&] { return queue->status() == MatchmakingStatus::searching; }))
            return nullptr;
        return queue;
    }

    // What moves while the match goes on: the messages, each copy's cycle and phase.
    std::string progress(const GameState& served, const UnifiedGameController& ann, const UnifiedGameController& bob) {
        return std::to_string(seatsSent) + "/" + std::to_string(seatsReceived) + "; " + whereItStands(served, ann, bob);
    }
    static std::string whereItStands(const GameState& served, const UnifiedGameController& ann,
                                     const UnifiedGameController& bob) {
        const auto at = [](const GameState& state) {
            return "cycle " + std::to_string(state.turnNumber) + ", " + displayForm(state.phase) + ", " +
                   displayForm(state.currentPlayer) + " to act";
        };
        return "the server at " + at(served) + "; Ann's copy at " + at(ann.match().state()) + "; Bob's at " +
               at(bob.match().state());
    }

    // The window's match screen once its set-up has ended.
    MultiplayerGameScreen* matchOf(OnlineWindow& window) {
        settle([&] {
            auto* match = window.page<MultiplayerGameScreen>();
            return match && !match->isLoading();
        });
        return window.page<MultiplayerGameScreen>();
    }

    std::size_t seatsSent = 0, seatsReceived = 0;
    QElapsedTimer real;
};

TEST_F(OnlineByClicksTest, APersonFindsAMatchInTheQueueAndPlaysItByClicksToTheServersResult) {
    StoredDeck deck = savedDeck(1, "Thorns", 22);
    while (deck.cardCounts.size() > 20)
        deck.cardCounts.erase(std::prev(deck.cardCounts.end()));
    deck.totalCards = 60;
    decks = {deck};
    OnlineWindow& annWindow = openWindow();
    logIn(annWindow, "ann");
    OnlineWindow& bobWindow = openWindow();
    logIn(bobWindow, "bob");
    // Ann queues first and takes seat 1, the person's seat.
    ASSERT_TRUE(findMatch(annWindow));
    ASSERT_TRUE(findMatch(bobWindow));
    ASSERT_TRUE(server.matchmaking().matchedRoom("ann").has_value());
    pass(MatchmakingService::kPollPeriodMs);
    MultiplayerGameScreen* annMatch = matchOf(annWindow);
    MultiplayerGameScreen* bobMatch = matchOf(bobWindow);
    ASSERT_TRUE(annMatch && bobMatch);
    ASSERT_FALSE(annMatch->errorText()) << *annMatch->errorText();
    ASSERT_FALSE(bobMatch->errorText()) << *bobMatch->errorText();
    UnifiedGameController& ann = *annMatch->controller();
    UnifiedGameController& bob = *bobMatch->controller();
    ASSERT_EQ(ann.config().localPlayerNumber, 1);
    ASSERT_EQ(bob.config().localPlayerNumber, 2);
    const StandInRoom& room = server.game().rooms().begin()->second;
    ASSERT_TRUE(room.referee);

    holdOnlyForMessages();
    // Nobody looks at Bob's window while his computer plays: it stays hidden and unpainted.
    bobWindow.router.hide();
    annWindow.router.resize(960, 540);
    LanMatchPeople people(seed);
    ClickingPersonDriver driver(*annMatch->body(), ann, time.clock());
    driver.throughWindow = true;
    const auto bannerOf = [](MultiplayerGameScreen* match) {
        auto* banner = match->findChild<GameResultBanner*>();
        return banner && banner->isVisibleTo(match) ? banner : nullptr;
    };
    const auto resultShown = [&] {
        return room.result && ann.session().result().winnerName && bob.session().result().winnerName &&
               bannerOf(annMatch) && bannerOf(bobMatch);
    };
    const GameState& served = room.referee->game().state();
    StallWatch watch(time.clock(), kStallMs);
    while (!resultShown() && real.elapsed() < kRealLimitMs && !watch.stalled(progress(served, ann, bob))) {
        if (ann.match().state().phase != GamePhase::gameOver)
            people.act(ann, bob, driver, [this] { deliver(); });
        advance(LanMatchPeople::kSliceMs);
    }
    ASSERT_TRUE(resultShown()) << whereItStands(served, ann, bob) << "; still for " << watch.stillForMs()
                               << " virtual ms, after " << real.elapsed() << " ms";

    // The stand-in's own copy of the match ended by the engine's rules; both windows name its winner, and
    // each copy ends on its board.
    const GameOverResult over = checkGameOver(served);
    ASSERT_TRUE(over.isOver);
    EXPECT_EQ(room.result->winner, !over.winner ? 0 : (*over.winner == Player::player1 ? 1 : 2));
    EXPECT_EQ(ann.session().result().winnerSeat, over.winner);
    EXPECT_EQ(bob.session().result().winnerSeat, over.winner);
    EXPECT_EQ(ann.session().result().reason->find(" did not respond "), std::string::npos)
        << *ann.session().result().reason;
    const auto copiesEnded = [&] {
        return ann.match().state().phase == GamePhase::gameOver && bob.match().state().phase == GamePhase::gameOver;
    };
    // What the server sent last reaches both copies, which play on to the end of their own.
    while (!copiesEnded() && !watch.stalled(progress(served, ann, bob)))
        advance(LanMatchPeople::kSliceMs);
    ASSERT_TRUE(copiesEnded()) << whereItStands(served, ann, bob);
    EXPECT_EQ(matchDigest(ann.match().state(), false), matchDigest(served, false));
    EXPECT_EQ(matchDigest(bob.match().state(), false), matchDigest(served, false));
    EXPECT_EQ(gameResultType(ann), over.winner == Player::player1 ? GameResultType::victory : GameResultType::defeat);

    // Ann's seat got there by clicks: she placed, summoned, moved, attacked and ended her turns.
    std::set<std::string> played;
    for (const auto& [roomId, seat, message] : server.game().received)
        if (const auto* action = message.getIf<GameActionMessage>(); action && seat == 1)
            played.insert(action->action);
    for (const char* kind : {"place_champion", "place_castle", "summon", "move", "attack", "end_phase"})
        EXPECT_TRUE(played.count(kind)) << kind;

    time.clock().setHoldWhile([] { return true; });
    shoot(annWindow.router, QStringLiteral("match_by_clicks_result"));
    EXPECT_TRUE(clickOnTop(bannerOf(annMatch)->backButton()));
    EXPECT_TRUE(settle([&] { return annWindow.page<OnlineModeScreen>() != nullptr; }))
        << annWindow.router.currentRouteName();
}

}  // namespace
}  // namespace quorvane::testing

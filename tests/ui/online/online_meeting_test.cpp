// Two client windows meet on the stand-in server through the queue, and through a hosted lobby and the
// lobby browser; both end on the match screen of one room, built from the same game_start, and play its
// first cycles by clicks on their screens.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>

#include "controller/unified_game_controller.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "net/game_action_message.h"
#include "support/match_digest.h"
#include "support/stand_in_server/stand_in_referee.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/in_window_dialog.h"
#include "ui/online/lobby_browser_screen.h"
#include "ui/online/lobby_host_screen.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/shown_name.h"

namespace quorvane::testing {
namespace {

// One window's seat played by clicks on its match screen: it keeps its hand, places its champion and
// castle on the first offered cells, summons the first unit it can pay for once a turn, moves each of its
// units one step nearer the enemy in the battle phase, and ends its turn. One click per step, and only
// when the screen offers it.
class ClickedSeat {
public:
    explicit ClickedSeat(MultiplayerGameScreen& match)
        : body_(*match.body()), c_(*match.controller()), seat_(seatOf(c_.config().localPlayerNumber)) {}

    void step() {
        const GameState& state = c_.match().state();
        if (state.phase == GamePhase::gameOver || c_.isAnyAnimationActive() || c_.status().endTurnQueued())
            return;
        if (c_.match().isInMulliganPhase()) {
            press(QStringLiteral("KEEP HAND"));
            return;
        }
        if (c_.match().isInSetup()) {
            if (state.currentPlayer != seat_)
                return;
            const std::vector<Position> cells = c_.match().setupSubPhase() == SetupSubPhase::placeChampion
                                                    ? c_.match().validChampionPositions()
                                                    : c_.match().validCastlePositions();
            if (!cells.empty())
                clickCell(cells.front());
            return;
        }
        if (c_.focus().pendingPlacementCard()) {
            const std::vector<Position> cells =
                c_.match().validSummonPlacements(*c_.focus().pendingPlacementCard(), seat_);
            if (!cells.empty())
                clickCell(cells.back());
            return;
        }
        if (const std::optional<PersonPrompt> prompt = c_.personInput().personPrompt()) {
            if (prompt->seat == seat_)
                press(prompt->kind == PersonPrompt::Kind::standby ? QStringLiteral("CONTINUE")
                                                                  : QStringLiteral("PASS"));
            return;
        }
        if (state.phase == GamePhase::mainPhase && state.currentPlayer == seat_ &&
            c_.match().turns().hasActionCompleter()) {
            if (summonedIn_ != state.turnNumber && summon())
                return;
            press(QStringLiteral("END TURN"));
            return;
        }
        const UnitRef unit = c_.focus().currentBattleUnit();
        if (state.phase == GamePhase::battlePhase && unit && unit->owner == seat_)
            battleTurn(*unit);
    }

private:
    bool summon() {
        summonedIn_ = c_.match().state().turnNumber;
        const PlayerState& own = c_.match().state().getPlayerState(seat_);
        for (std::size_t index = 0; index < own.hand.size(); ++index) {
            const CardModel& card = *own.hand[index];
            if (!card.isUnit() || card.cost > own.flow || !card.stats || card.stats->isHeroUnit ||
                card.stats->isCastle || c_.match().validSummonPlacements(card, seat_).empty())
                continue;
            const QRectF box = body_.hand()->cardRect(static_cast<int>(index));
            if (box.isEmpty())
                continue;
            click(body_.hand(), box.center().toPoint());
            if (press(QStringLiteral("CAST")))
                return true;
            press(QStringLiteral("CLOSE"));  // the popup refuses the play: the card is put back
        }
        return false;
    }

    void battleTurn(const UnitOnBoard& unit) {
        if (movedIn_.insert(unit.instanceId + "@" + std::to_string(c_.match().state().turnNumber)).second &&
            unit.isNonStructure() && !unit.hasMoved) {
            if (const std::optional<Position> cell = stepTowardEnemy(unit)) {
                if (!button(QStringLiteral("MOVE")))
                    clickCell(unit.position);
                if (press(QStringLiteral("MOVE"))) {
                    clickCell(*cell);
                    return;
                }
            }
        }
        if (!button(QStringLiteral("WAIT")))
            clickCell(unit.position);
        press(QStringLiteral("WAIT"));
    }

    // The cell the unit may enter that lies nearest the nearest enemy, when it is nearer than the unit.
    std::optional<Position> stepTowardEnemy(const UnitOnBoard& unit) const {
        const GameState& state = c_.match().state();
        std::optional<Position> enemy;
        for (const UnitRef& other : state.allUnits())
            if (other->owner != unit.owner &&
                (!enemy || unit.position.distanceTo(other->position) < unit.position.distanceTo(*enemy)))
                enemy = other->position;
        if (!enemy)
            return std::nullopt;
        std::optional<Position> best;
        int bestDistance = unit.position.distanceTo(*enemy);
        for (const Position& cell : c_.match().getValidMovePositions(state.getUnitAt(unit.position)))
            if (cell.distanceTo(*enemy) < bestDistance) {
                bestDistance = cell.distanceTo(*enemy);
                best = cell;
            }
        return best;
    }

    GameActionButton* button(const QString& label) const {
        for (GameActionButton* button : body_.findChildren<GameActionButton*>())
            if (button->isVisible() && button->isEnabled() && button->text().startsWith(label))
                return button;
        return nullptr;
    }
    bool press(const QString& label) {
        GameActionButton* found = button(label);
        if (found)
            click(found, found->rect().center());
        return found != nullptr;
    }
    void clickCell(Position cell) { click(body_.board(), body_.board()->geometry().cellRect(cell).center().toPoint()); }
    static void click(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    UnifiedGameScreenBody& body_;
    UnifiedGameController& c_;
    Player seat_;
    int summonedIn_ = 0;
    std::set<std::string> movedIn_;
};

class OnlineMeetingTest : public OnlineTest {
protected:
    void openBoth() {
        decks = {savedDeck(1, "Thorns", 20)};
        for (const char* name : {"ann", "bob"}) {
            OnlineWindow& window = openWindow();
            logIn(window, name);
            hubs.push_back(openHub(window));
            ASSERT_TRUE(hubs.back());
            hubs.back()->selectDeck(0);
        }
    }
    // Both windows on their match screens, past the set-up; both built the room's match.
    void expectOneMatch() {
        matches.clear();
        for (auto& window : windows) {
            ASSERT_TRUE(settle([&] {
                auto* match = window->page<MultiplayerGameScreen>();
                return match && !match->isLoading();
            })) << (window->page<MultiplayerGameScreen>() ? window->page<MultiplayerGameScreen>()->loadingStatus()
                                                          : std::string("no match screen"));
            matches.push_back(window->page<MultiplayerGameScreen>());
        }
        ASSERT_EQ(server.game().rooms().size(), 1u);
        const StandInRoom& room = server.game().rooms().begin()->second;
        ASSERT_TRUE(room.starts[0] && room.starts[1]);
        GameStartMessage first = *room.starts[0];
        first.yourPlayer = 2;
        EXPECT_EQ(first, *room.starts[1]);
        const int annSeat = matches[0]->controller()->config().localPlayerNumber;
        EXPECT_EQ(matches[1]->controller()->config().localPlayerNumber, 3 - annSeat);
        EXPECT_EQ(matches[0]->controller()->match().state().player1.deck.size(),
                  room.referee->game().state().player1.deck.size());
        EXPECT_EQ(matches[0]->controller()->match().state().player1.hand.size(),
                  matches[1]->controller()->match().state().player1.hand.size());
    }

    // Both windows play their seats by clicks through the first two cycles (set-up, two turns of each seat
    // and two battle phases); then both clients and the server's copy agree on the match.
    void playTwoCyclesByClicks() {
        ASSERT_EQ(matches.size(), 2u);
        for (auto& window : windows)
            window->router.resize(1920, 1080);  // END TURN keeps its whole label
        processEvents();
        const StandInRoom& room = server.game().rooms().begin()->second;
        const GameState& served = room.referee->game().state();
        std::vector<ClickedSeat> seats;
        for (MultiplayerGameScreen* match : matches)
            seats.emplace_back(*match);
        const auto reached = [&](const GameState& state) {
            return state.turnNumber >= 3 && state.phase == GamePhase::mainPhase;
        };
        const auto allReached = [&] {
            return reached(served) && reached(matches[0]->controller()->match().state()) &&
                   reached(matches[1]->controller()->match().state());
        };
        for (int slice = 0; slice < 3000 && !allReached(); ++slice) {
            for (std::size_t i = 0; i < 2; ++i)
                if (!reached(matches[i]->controller()->match().state()))
                    seats[i].step();
            pass(100);
        }
        const std::string servedNow = matchDigest(served, false);
        ASSERT_TRUE(allReached()) << "the server at " << servedNow.substr(0, servedNow.find('\n'));
        for (MultiplayerGameScreen* match : matches)
            EXPECT_EQ(matchDigest(match->controller()->match().state(), false), servedNow);
        // Both seats placed, moved and ended their turns by clicks; a unit was summoned.
        std::map<std::string, std::set<int>> plays;
        for (const auto& [roomId, seat, message] : server.game().received)
            if (const auto* action = message.getIf<GameActionMessage>())
                plays[action->action].insert(seat);
        for (const char* kind : {"place_champion", "place_castle", "move", "end_phase"})
            EXPECT_EQ(plays[kind].size(), 2u) << kind;
        EXPECT_FALSE(plays["summon"].empty());
    }

    std::vector<OnlineModeScreen*> hubs;
    std::vector<MultiplayerGameScreen*> matches;
};

TEST_F(OnlineMeetingTest, BothFindAMatchInTheQueue) {
    openBoth();
    for (std::size_t i = 0; i < 2; ++i) {
        use(*windows[i]);
        QTest::mouseClick(hubs[i]->findMatchButton(), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return windows[i]->page<MatchmakingScreen>() != nullptr; }));
    }
    // Both searching (their polls started), then the next poll of each reports the match.
    for (auto& window : windows) {
        auto* queue = window->page<MatchmakingScreen>();
        ASSERT_TRUE(settle([&] { return queue->status() == MatchmakingStatus::searching; }));
    }
    ASSERT_TRUE(server.matchmaking().matchedRoom("ann").has_value());
    pass(MatchmakingService::kPollPeriodMs);
    expectOneMatch();
    playTwoCyclesByClicks();
}

TEST_F(OnlineMeetingTest, OneHostsALobbyAndTheOtherJoinsItFromTheBrowser) {
    openBoth();
    use(*windows[0]);
    QTest::mouseClick(hubs[0]->hostGameButton(), Qt::LeftButton);
    ASSERT_TRUE(hubs[0]->lobbyNameDialog());
    QTest::mouseClick(hubs[0]->lobbyNameDialog()->button(QStringLiteral("Create")), Qt::LeftButton);
    ASSERT_TRUE(settle([&] {
        auto* host = windows[0]->page<LobbyHostScreen>();
        return host && host->isWaiting();
    }));

    use(*windows[1]);
    QTest::mouseClick(hubs[1]->browseButton(), Qt::LeftButton);
    auto* browser = windows[1]->page<LobbyBrowserScreen>();
    ASSERT_TRUE(browser && settle([&] { return browser->cards().size() == 1; }));
    EXPECT_EQ(browser->cards()[0]->title(), isolated("ann's Game"));
    QTest::mouseClick(browser->cards()[0]->joinButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return windows[1]->page<MultiplayerGameScreen>() != nullptr; }));
    // The host hears of the guest at its next poll and opens its match half a second later. The poll's
    // answer comes over a real socket, so the virtual half second starts only once it is in.
    pass(LobbyHostScreen::kPollMs);
    ASSERT_TRUE(settle([&] {
        auto* host = windows[0]->page<LobbyHostScreen>();
        return !host || host->isFinished();
    }));
    for (int step = 0; step < 50 && !windows[0]->page<MultiplayerGameScreen>(); ++step)
        pass(100);
    expectOneMatch();
}

}  // namespace
}  // namespace quorvane::testing

// Two application windows of one process play LAN games on 127.0.0.1 through their screens: one hosts,
// the other finds the game or types its address, both reach the match screen.

#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "controller/action_post.h"
#include "controller/casting_candidates.h"
#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "controller/peer_silence.h"
#include "controller/remote_player_controller.h"
#include "decks/deck_draft.h"
#include "foundation/graphemes.h"
#include "lan_play_fixture.h"
#include "match/spell_aim.h"
#include "model/game_state.h"
#include "net/game_connection.h"
#include "net/lan_discovery.h"
#include "net/lan_game_host.h"
#include "support/headless_lan_match.h"
#include "support/lan_match_people.h"
#include "support/match_digest.h"
#include "support/network_seat_setup.h"
#include "support/packaged_cards.h"
#include "support/scripted_person.h"
#include "support/seat_record.h"
#include "support/stall_watch.h"
#include "ui/game/clicking_person_driver.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/tribute_by_clicks.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/net/network_action_panel.h"
#include "ui/net/opponent_left_dialog.h"
#include "ui/net/silence_clock_widget.h"
#include "ui/shown_name.h"

namespace quorvane::testing {
namespace {

const std::vector<std::string> kHostStatuses = {"Setting up game...", "Loading cards...", "Loading AI data...",
                                                "Loading deck...", "Initializing game..."};
const std::vector<std::string> kClientStatuses = {"Setting up game...",
                                                  "Loading cards...",
                                                  "Loading AI data...",
                                                  "Loading deck...",
                                                  "Waiting for host to start game...",
                                                  "Initializing game..."};

std::map<std::string, std::string> unitsOf(const GameState& state) {
    std::map<std::string, std::string> units;
    for (const UnitRef& unit : state.allUnits())
        units[unit->instanceId] =
            unit->card->id + " at " + unit->position.toString() + " HP " + std::to_string(unit->currentHp);
    return units;
}

// From the line after the last castle placement on, both sides log alike, apart from the moves and
// summon cells only one side sees.
std::vector<std::string> linesAfterSetup(const std::vector<std::string>& log) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].find(" placed Castle at ") != std::string::npos)
            from = i + 1;
    std::vector<std::string> lines;
    for (std::size_t i = from; i < log.size(); ++i) {
        std::string line = log[i];
        if (line.find(" moved to Position(") != std::string::npos)
            continue;
        const std::size_t cell = line.find(" at Position(");
        if (cell != std::string::npos && line.find(" summoned ") != std::string::npos)
            line.erase(cell);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The host finds its game listed, the joiner taps it; the host's person plays seat 1 by clicks on its
// window, the joiner's computer seat 2; both matches end alike (the person's hand-limit discards included),
// and as the headless LAN match of the seed ends, the same person playing it through controller calls.
TEST_F(LanPlayTest, AJoinerTapsTheAnnouncedGameAndBothWindowsPlayTheSameMatch) {
    LanMatchPlan plan;
    plan.seed = seed;
    plan.personOnHost = true;
    plan.hostName = "Hana";
    plan.clientName = "Jun";
    const LanMatchOutcome headless = playHeadlessLanMatch(plan);
    ASSERT_TRUE(headless.finished) << "the headless match stopped at cycle " << headless.cycles;

    adjust = [](GameModeConfig& config) {
        if (config.networkMode == NetworkMode::lanClient)
            config.player2IsHuman = false;
    };
    LanWindow hostWindow, joinWindow;
    LanHostScreen* hosting = host(hostWindow, "Hana", PlayerSide::sun);
    ASSERT_NE(hosting, nullptr);
    ASSERT_FALSE(hosting->errorText()) << *hosting->errorText();
    EXPECT_EQ(hosting->headingText(), "Waiting for Player 2...");
    EXPECT_FALSE(hosting->startButton()->isEnabled());
    EXPECT_TRUE(hosting->connectionLines().back().startsWith("Room: "));
    shoot(hostWindow.router, "host_waiting");

    LanJoinScreen* joining = join(joinWindow, "Jun");
    ASSERT_NE(joining, nullptr);
    waitForGames = true;
    ASSERT_TRUE(advanceUntil([&] { return !joining->games().empty(); }, 10'000));
    waitForGames = false;
    EXPECT_EQ(joining->games().front().hostName, "Hana");
    EXPECT_EQ(joining->gameList()->item(0)->text(),
              isolated("Hana") + "'s Game\n127.0.0.1:" + QString::number(sources.host.port));
    tapGame(*joining->gameList(), 0);
    EXPECT_TRUE(joining->isConnecting());

    MultiplayerGameScreen* hostMatch = matchOf(hostWindow);
    MultiplayerGameScreen* clientMatch = matchOf(joinWindow);
    ASSERT_TRUE(hostMatch && clientMatch);
    ASSERT_FALSE(hostMatch->errorText()) << *hostMatch->errorText();
    ASSERT_FALSE(clientMatch->errorText()) << *clientMatch->errorText();
    EXPECT_EQ(hostMatch->statusHistory(), kHostStatuses);
    EXPECT_EQ(clientMatch->statusHistory(), kClientStatuses);
    EXPECT_EQ(clientMatch->config().remotePlayerName, "Hana");  // the announced name
    EXPECT_EQ(hostMatch->config().remotePlayerName, "Jun");

    UnifiedGameController& hostSide = *hostMatch->controller();
    UnifiedGameController& clientSide = *clientMatch->controller();
    const GameState& hostGame = hostSide.match().state();
    const GameState& clientGame = clientSide.match().state();
    LanMatchPeople people(seed);
    ClickingPersonDriver driver(*hostMatch->body(), *hostMatch->controller(), time.clock());
    bool shotOwnTurn = false, shotTheirTurn = false;
    // Nobody looks at the joiner's window while its computer plays: it stays hidden, and unpainted, but for
    // its picture (painting both windows at every step of the match doubled the test's time). The person
    // clicks on a small window (a frame at 1280x720 paints almost twice the pixels), one at the size of the
    // check below but for that check.
    joinWindow.router.hide();
    hostWindow.router.resize(960, 540);
    StallWatch watch(time.clock(), kStallMs);
    while (!(hostGame.phase == GamePhase::gameOver && clientGame.phase == GamePhase::gameOver) &&
           real.elapsed() < kRealLimitMs && !watch.stalled(progress(hostGame, clientGame))) {
        people.act(hostSide, clientSide, driver, [this] { settle(); });
        if (hostGame.phase == GamePhase::mainPhase && hostGame.turnNumber >= 2) {
            const bool own = hostGame.currentPlayer == Player::player1;
            if (own && !shotOwnTurn) {
                shotOwnTurn = true;
                // A 1280 px window gives the action panel its whole 200 px (192 inside the frame): nothing is
                // shortened.
                hostWindow.router.resize(1280, 720);
                processEvents();
                EXPECT_EQ(hostMatch->actionPanel()->endTurnButton()->text(), "END TURN");
                shoot(hostWindow.router, "match_own_turn");
                shoot(joinWindow.router, "match_their_turn");
                hostWindow.router.resize(960, 540);
            } else if (!own && !shotTheirTurn) {
                shotTheirTurn = true;
                shoot(hostWindow.router, "match_opponent_turn");
            }
        }
        advance(LanMatchPeople::kSliceMs);
    }
    advanceUntil([&] { return !inFlight(); }, 10'000);
    ASSERT_EQ(hostGame.phase, GamePhase::gameOver)
        << whereItStands(hostGame, clientGame) << "; still for " << watch.stillForMs() << " virtual ms, after "
        << real.elapsed() << " ms";
    ASSERT_EQ(clientGame.phase, GamePhase::gameOver) << whereItStands(hostGame, clientGame);
    EXPECT_EQ(unitsOf(hostGame), unitsOf(clientGame));
    EXPECT_EQ(hostSide.session().result().winnerSeat, clientSide.session().result().winnerSeat);
    EXPECT_EQ(hostSide.session().result().reason, clientSide.session().result().reason);
    EXPECT_EQ(hostSide.session().result().reason->find(" did not respond "), std::string::npos)
        << *hostSide.session().result().reason;
    // The host's person sees its own plays worded from its seat ("casts", "placed", the discards it
    // chose); every other line both sides write alike.
    const auto shared = [](std::vector<std::string> lines) {
        std::erase_if(lines,
                      [](const std::string& line) { return line.starts_with("Hana ") || line.starts_with(" "); });
        return lines;
    };
    EXPECT_EQ(shared(linesAfterSetup(hostGame.log)), shared(linesAfterSetup(clientGame.log)));
    EXPECT_GT(hostSide.interaction()->actionLog().actions().size(), 10u);
    // Clicks and controller calls, windows and headless controllers: the same match to the last line.
    expectSameRecord(headless.host, seatRecordOf(hostSide), "the host's window against the headless host");
    expectSameRecord(headless.client, seatRecordOf(clientSide), "the joiner's window against the headless client");
}

// One window of a LAN match with a person on each seat: its screen, its copy, the scripted person of its seat and
// the driver of its clicks, and the other seat's unit turns it has tried commands on.
struct LanSeatWindow {
    LanSeatWindow(LanWindow& shown, MultiplayerGameScreen& match, Player seat, Clock& clock, const char* named)
        : window(shown),
          screen(match),
          side(*match.controller()),
          person(ScriptedPerson::Plays{}, seat),
          driver(*match.body(), *match.controller(), clock),
          name(named) {}

    LanWindow& window;
    MultiplayerGameScreen& screen;
    UnifiedGameController& side;
    ScriptedPerson person;
    ClickingPersonDriver driver;
    const char* name;
    std::set<std::string> triedTurns;
    // The words the screen was given to show.
    std::vector<std::string> words;
    bool picturedActing = false, picturedClicked = false, popupToPicture = false;
};

// The enabled buttons of the selection popup on show.
std::vector<QString> pressablePopupButtons(const MultiplayerGameScreen& screen) {
    std::vector<QString> labels;
    SelectionPopup* popup = screen.body()->popup();
    if (!popup->isVisible())
        return labels;
    for (GameActionButton* button : popup->buttons())
        if (button->isVisible() && button->isEnabled())
            labels.push_back(button->text());
    return labels;
}

// The first line where the two texts differ, for a failure message.
std::string firstDifference(const std::string& before, const std::string& after) {
    std::istringstream was(before), is(after);
    for (std::string line, now; std::getline(was, line);)
        if (!std::getline(is, now) || line != now)
            return "was \"" + line + "\", is \"" + now + "\"";
    return "lines were added";
}

bool copiesParted(const std::vector<std::shared_ptr<std::vector<std::string>>>& consoles) {
    for (const auto& console : consoles)
        for (const std::string& line : *console)
            if (line.find(RemotePlayerController::kPartedLine) != std::string::npos)
                return true;
    return false;
}

// A person on each seat plays by clicks on its own window. At every unit turn of the other seat, each screen
// offers no command for the acting unit: a click on it shows what it is and only CLOSE, and WAIT and ABILITY given
// for it through the person's input are refused with words; nothing changes on either copy. The copies end alike,
// and are still alike 300 s after game over. Each screen is pictured at the first such turn, before and after the
// click on the acting unit.
TEST_F(LanPlayTest, APersonOnEachSeatCommandsOnlyItsOwnUnitsAndBothCopiesEndAlike) {
    LanWindow hostWindow, joinWindow;
    const auto [hostMatch, clientMatch] = openMatch(hostWindow, joinWindow);
    ASSERT_TRUE(hostMatch && clientMatch && hostMatch->body() && clientMatch->body());
    // Both people click on a small window; each is pictured at the review sizes.
    hostWindow.router.resize(960, 540);
    joinWindow.router.resize(960, 540);
    LanSeatWindow host(hostWindow, *hostMatch, Player::player1, time.clock(), "host");
    LanSeatWindow joiner(joinWindow, *clientMatch, Player::player2, time.clock(), "joiner");
    // While time stands, a click's work is not waited for (none is started by what is tried). The words each
    // screen is given are kept as it shows them.
    for (LanSeatWindow* seat : {&host, &joiner}) {
        seat->driver.answerAwaited = [this] { return frozen; };
        seat->side.screenHooks().onError = [seat, shown = seat->side.screenHooks().onError](const std::string& text) {
            seat->words.push_back(text);
            if (shown)
                shown(text);
        };
    }
    const GameState& hostGame = host.side.match().state();
    const GameState& clientGame = joiner.side.match().state();
    const auto digests = [&] { return std::pair{matchDigest(hostGame), matchDigest(clientGame)}; };
    int turnsTried = 0;
    // The person of `seat` tries to command the other seat's acting unit, once a unit turn, at a moment when
    // both copies stand at that turn with nothing on show and the other copy waits for its person.
    const auto tryTheOthersUnit = [&](LanSeatWindow& seat, LanSeatWindow& acting) {
        const UnitRef unit = seat.side.focus().currentBattleUnit();
        const GameState& game = seat.side.match().state();
        if (game.phase != GamePhase::battlePhase || !unit || unit->owner == seat.person.seat() ||
            !seat.side.mirror().remoteActingStatus())
            return;
        SCOPED_TRACE(std::string(seat.name) + " at " + unit->card->name + "'s turn, cycle " +
                     std::to_string(game.turnNumber));
        for (const QString& label : pressablePopupButtons(seat.screen))
            EXPECT_EQ(label, QStringLiteral("CLOSE"));
        const UnitRef& actingThere = acting.side.match().turns().currentBattleUnit();
        if (!actingThere || actingThere->instanceId != unit->instanceId ||
            !acting.side.match().turns().isWaitingForBattleAction() || seat.side.isAnyAnimationActive() ||
            acting.side.isAnyAnimationActive())
            return;
        if (!seat.triedTurns.insert(unit->instanceId + "@" + std::to_string(game.turnNumber)).second)
            return;
        ++turnsTried;
        const auto counts = std::tuple{hostSent, hostReceived, clientSent, clientReceived};
        const auto before = digests();
        if (!seat.picturedActing) {
            seat.picturedActing = true;
            shoot(seat.window.router, QStringLiteral("other_unit_acting_%1").arg(seat.name));
        }
        seat.driver.clickCellAt(unit->position);
        for (const QString& label : pressablePopupButtons(seat.screen))
            EXPECT_EQ(label, QStringLiteral("CLOSE"));
        if (!seat.side.overlays().announcingPhase()) {
            seat.words.clear();
            seat.side.personInput().onWaitBattleAction();
            runTask(seat.side.personInput().onUseBattleAbility(unit));
            const std::string refused(ActionPost::kNotYours);
            EXPECT_EQ(seat.words, (std::vector<std::string>{refused, refused}));
            EXPECT_EQ(seat.screen.messageText(), QString::fromStdString(refused));
        }
        // The first popup of the other seat's unit is pictured once time moves again (the screen lays itself out
        // on the match's clock), then closed.
        seat.popupToPicture = !seat.picturedClicked && seat.screen.body()->popup()->isVisible();
        if (GameActionButton* close = seat.screen.body()->popup()->button(QStringLiteral("CLOSE"));
            close && close->isVisible() && !seat.popupToPicture)
            seat.driver.clickButton(close);
        settle();
        EXPECT_EQ((std::tuple{hostSent, hostReceived, clientSent, clientReceived}), counts) << "a message was sent";
        const auto after = digests();
        EXPECT_EQ(after.first, before.first)
            << "the host's copy changed: " << firstDifference(before.first, after.first);
        EXPECT_EQ(after.second, before.second)
            << "the joiner's copy changed: " << firstDifference(before.second, after.second);
    };

    StallWatch watch(time.clock(), kStallMs);
    while (!(hostGame.phase == GamePhase::gameOver && clientGame.phase == GamePhase::gameOver) &&
           real.elapsed() < kRealLimitMs && !watch.stalled(progress(hostGame, clientGame))) {
        // A unit turn that began in the last slice is tried before its person acts.
        whileTimeStands([&] { tryTheOthersUnit(host, joiner); });
        whileTimeStands([&] { tryTheOthersUnit(joiner, host); });
        for (LanSeatWindow* seat : {&host, &joiner})
            if (seat->popupToPicture) {
                seat->popupToPicture = false;
                seat->picturedClicked = true;
                shoot(seat->window.router, QStringLiteral("other_unit_clicked_%1").arg(seat->name));
                if (GameActionButton* close = seat->screen.body()->popup()->button(QStringLiteral("CLOSE")))
                    seat->driver.clickButton(close);
            }
        for (LanSeatWindow* seat : {&host, &joiner}) {
            settle();
            if (const std::optional<PersonDecision> decision = seat->person.decide(seat->side))
                seat->driver.carryOut(*decision);
        }
        advance(LanMatchPeople::kSliceMs);
    }
    advanceUntil([&] { return !inFlight(); }, 10'000);
    ASSERT_EQ(hostGame.phase, GamePhase::gameOver)
        << whereItStands(hostGame, clientGame) << "; still for " << watch.stillForMs() << " virtual ms";
    ASSERT_EQ(clientGame.phase, GamePhase::gameOver) << whereItStands(hostGame, clientGame);
    EXPECT_GT(turnsTried, 4) << "the people met few of the other seat's unit turns";
    EXPECT_TRUE(host.picturedClicked) << host.triedTurns.size() << " turns tried on the host's screen";
    EXPECT_TRUE(joiner.picturedClicked) << joiner.triedTurns.size() << " turns tried on the joiner's screen";
    const auto expectAlike = [&] {
        EXPECT_EQ(unitsOf(hostGame), unitsOf(clientGame));
        EXPECT_EQ(host.side.session().result().winnerSeat, joiner.side.session().result().winnerSeat);
        EXPECT_EQ(host.side.session().result().reason, joiner.side.session().result().reason);
        EXPECT_EQ(matchDigest(hostGame, false), matchDigest(clientGame, false));
        EXPECT_FALSE(copiesParted(consoles));
    };
    expectAlike();
    EXPECT_EQ(host.side.session().result().reason->find(" did not respond "), std::string::npos)
        << *host.side.session().result().reason;
    advance(300'000);
    expectAlike();
}

// The person who holds the match up sees, from 30 s before the silence limit, how long is left to act; the
// joiner's screen says whom it waits for and how long that one has. Both pictured.
TEST_F(LanPlayTest, TheSilenceClockShowsOnTheActingPersonsScreenAndTheWaitingNoteOnTheOthers) {
    adjust = [](GameModeConfig& config) {
        if (config.networkMode == NetworkMode::lanClient)
            config.player2IsHuman = false;
    };
    LanWindow hostWindow, joinWindow;
    const auto [hostMatch, clientMatch] = openMatch(hostWindow, joinWindow);
    ASSERT_TRUE(hostMatch && clientMatch);
    UnifiedGameController& hostSide = *hostMatch->controller();
    const GameState& hostGame = hostSide.match().state();
    LanMatchPeople people(seed);
    ClickingPersonDriver driver(*hostMatch->body(), hostSide, time.clock());
    // The person keeps its hand and places its pieces, then does nothing in its first main phase.
    for (int slice = 0; slice < 2'000 && hostGame.phase <= GamePhase::setup; ++slice) {
        people.act(hostSide, *clientMatch->controller(), driver, [this] { settle(); });
        advance(LanMatchPeople::kSliceMs);
    }
    ASSERT_TRUE(advanceUntil(
        [&] { return hostGame.phase == GamePhase::mainPhase && hostGame.currentPlayer == Player::player1; }, 60'000));
    SilenceClockWidget* acting = hostMatch->actionPanel()->silenceClock();
    SilenceClockWidget* waiting = clientMatch->actionPanel()->silenceClock();
    advance(PeerSilence::kLimitMs - PeerSilence::kShownMs - 2'000);
    EXPECT_FALSE(acting->isVisible()) << "shown before its window";
    advance(12'000);
    joinWindow.router.show();
    processEvents();
    EXPECT_TRUE(acting->isVisible());
    EXPECT_EQ(acting->noteText(), "left to act");
    EXPECT_TRUE(acting->timeText().startsWith("0:2")) << acting->timeText().toStdString();
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_EQ(waiting->noteText(), "Waiting for " + clientMatch->actionPanel()->opponentName());
    EXPECT_TRUE(waiting->timeText().endsWith(" left")) << waiting->timeText().toStdString();
    shoot(hostWindow.router, "silence_clock_acting");
    shoot(joinWindow.router, "silence_clock_waiting");
}

// A joiner who never keeps its hand, or never places its pieces once it has: the host, done with that step,
// waits for it, and from 30 s before the silence limit its screen says whom it waits for and how long that one has,
// while the joiner's screen shows its own time left to act. Both pictured at 1280x720.
TEST_F(LanPlayTest, BothScreensShowTheClockOfASeatThatNeverEndsItsMulliganOrSetUp) {
    for (const bool inSetUp : {false, true}) {
        SCOPED_TRACE(inSetUp ? "the set-up" : "the mulligan");
        LanWindow hostWindow, joinWindow;
        const auto [hostMatch, clientMatch] = openMatch(hostWindow, joinWindow);
        ASSERT_TRUE(hostMatch && clientMatch);
        UnifiedGameController& hostSide = *hostMatch->controller();
        UnifiedGameController& joinSide = *clientMatch->controller();
        if (inSetUp)
            joinSide.actions().endMulliganPhase();
        NetworkSeatSetup hostSetUp;
        Random cells(seed + 1);
        ASSERT_TRUE(advanceUntil([&] {
            if (const std::optional<std::string> refused = hostSetUp.step(hostSide, cells))
                ADD_FAILURE() << *refused;
            settle();
            return hostSide.mirror().silence().waitingForPeer();
        }));
        EXPECT_EQ(hostSide.match().state().phase, inSetUp ? GamePhase::setup : GamePhase::mulligan);
        ASSERT_TRUE(advanceUntil(
            [&] {
                const std::optional<MatchView::SilenceClock> shown = hostSide.screen().view.silenceClock();
                return shown && shown->secondsLeft <= 25;
            },
            PeerSilence::kLimitMs));
        hostWindow.router.show();
        joinWindow.router.show();
        processEvents();
        SilenceClockWidget* waiting = hostMatch->actionPanel()->silenceClock();
        SilenceClockWidget* silent = clientMatch->actionPanel()->silenceClock();
        EXPECT_TRUE(waiting->isVisible());
        EXPECT_EQ(waiting->noteText(), "Waiting for " + hostMatch->actionPanel()->opponentName());
        EXPECT_TRUE(waiting->timeText().endsWith(" left")) << waiting->timeText().toStdString();
        EXPECT_TRUE(silent->isVisible());
        EXPECT_EQ(silent->noteText(), "left to act");
        const QString step = inSetUp ? QStringLiteral("setup") : QStringLiteral("mulligan");
        shoot(hostWindow.router, "silence_clock_waiting_" + step, {{1280, 720}});
        shoot(joinWindow.router, "silence_clock_silent_" + step, {{1280, 720}});
        ASSERT_TRUE(advanceUntil([&] { return joinSide.session().result().handled; }, 60'000));
        for (const UnifiedGameController* side : {&hostSide, &joinSide}) {
            EXPECT_EQ(side->session().result().winnerSeat, Player::player1);
            EXPECT_EQ(side->session().result().reason, PeerSilence::reasonFor("Jun"));
        }
    }
}

// A legal saved deck of the packaged cards: the first champion and castle, twenty units three times.
StoredDeck legalStoredDeck(const ControllerCardPool& pool, std::int64_t id) {
    StoredDeck deck;
    deck.deckId = id;
    deck.deckName = "Thorns";
    int units = 0;
    for (const auto& card : pool) {
        const bool hero = card->isUnit() && card->stats && card->stats->isHeroUnit;
        const bool castle = card->isUnit() && card->stats && card->stats->isCastle;
        if (hero && deck.kingCardId.empty())
            deck.kingCardId = card->id;
        else if (castle && !deck.castleCardId)
            deck.castleCardId = card->id;
        else if (card->isUnit() && !hero && !castle && !card->isToken() && units < 20 && copyLimit(*card) >= 3) {
            deck.cardCounts[card->id] = 3;
            ++units;
        }
    }
    deck.totalCards = 60;
    return deck;
}

// The joiner types the address and brings its saved deck; the host takes the Moon, presses Start Game
// within the half second of the automatic start, and sees the joiner leave.
TEST_F(LanPlayTest, ATypedAddressJoinsAMoonHostThatPlaysTheJoinersDeckAndSeesItLeave) {
    decks = {legalStoredDeck(pool, 7)};
    LanWindow hostWindow, joinWindow;
    LanHostScreen* hosting = host(hostWindow, "<img src=x>", PlayerSide::moon);
    ASSERT_TRUE(hosting && !hosting->errorText());

    LanModeScreen* setup = openLanPlay(joinWindow, "  <b>Jun</b> ");
    ASSERT_NE(setup, nullptr);
    advance(10);
    setup->savedDeckTile()->click();
    setup->deckBox()->setCurrentIndex(0);
    Q_EMIT setup->deckBox()->activated(0);
    EXPECT_EQ(setup->choice(false).deckId, 7);
    EXPECT_EQ(setup->choice(false).playerName, "<b>Jun</b>");
    EXPECT_FALSE(setup->choice(false).side);
    setup->joinButton()->click();
    auto* joining = joinWindow.page<LanJoinScreen>();
    ASSERT_NE(joining, nullptr);
    joins.push_back(joining);
    waitForGames = true;
    ASSERT_TRUE(advanceUntil([&] { return !joining->games().empty(); }, 10'000));
    waitForGames = false;
    EXPECT_TRUE(joining->gameList()->item(0)->text().startsWith(isolated("<img src=x>") + "'s Game\n"));

    joining->connectManual();
    EXPECT_EQ(joining->errorText(), "Enter an IP address");
    QTest::keyClicks(joining->addressField(), " 127.0.0.1:" + QString::number(sources.host.port) + " ");
    QTest::keyClick(joining->addressField(), Qt::Key_Return);
    EXPECT_TRUE(joining->isConnecting());
    EXPECT_EQ(joining->lastUrl(), "ws://127.0.0.1:" + std::to_string(sources.host.port));
    joining->connectToGame("ws://127.0.0.1:1", "other");  // a second attempt while one runs does nothing
    EXPECT_EQ(joining->lastUrl(), "ws://127.0.0.1:" + std::to_string(sources.host.port));

    // Joined: the name shows as the characters it is; Start Game and the automatic start open one match.
    ASSERT_TRUE(advanceUntil([&] { return hosting->connectedPlayerName().has_value(); }, 5'000));
    EXPECT_EQ(*hosting->connectedPlayerName(), "<b>Jun</b>");
    bool namePlain = false;
    for (QLabel* label : hosting->findChildren<QLabel*>())
        namePlain = namePlain || (label->isVisible() && label->text() == isolated("<b>Jun</b>") &&
                                  label->textFormat() == Qt::PlainText);
    EXPECT_TRUE(namePlain);
    EXPECT_TRUE(hosting->startButton()->isEnabled());
    shoot(hostWindow.router, "host_connected");
    const int depth = hostWindow.router.depth();
    hosting->startButton()->click();
    MultiplayerGameScreen* hostMatch = matchOf(hostWindow);
    MultiplayerGameScreen* clientMatch = matchOf(joinWindow);
    advance(LanHostScreen::kAutoStartMs);
    ASSERT_TRUE(hostMatch && clientMatch);
    EXPECT_EQ(hostMatch->statusHistory(), kHostStatuses);
    EXPECT_EQ(clientMatch->statusHistory(), kClientStatuses);
    EXPECT_EQ(hostWindow.router.depth(), depth);
    EXPECT_EQ(hostWindow.router.findChildren<MultiplayerGameScreen*>().size(), 1u);
    EXPECT_EQ(hostWindow.page<MultiplayerGameScreen>(), hostMatch);
    EXPECT_EQ(clientMatch->config().remotePlayerName, "127.0.0.1");  // the host part of the typed text

    // The Moon host is player 2: the joiner plays seat 1 with its own deck, dealt as the host dealt it.
    UnifiedGameController& hostSide = *hostMatch->controller();
    UnifiedGameController& clientSide = *clientMatch->controller();
    EXPECT_EQ(hostSide.config().localPlayerNumber, 2);
    EXPECT_EQ(clientSide.config().localPlayerNumber, 1);
    EXPECT_EQ(hostSide.interaction()->humanPlayer(),
              Player::player2);  // the host's sight, hand and sockets are the Moon's
    // Every seat sees the board the one way round, row 0 at the top: the Moon's base lies at the top of the
    // host's board.
    const BoardGeometry& board = hostMatch->body()->board()->geometry();
    EXPECT_LT(board.cellRect(Position{0, 0}).top(), board.cellRect(Position{14, 0}).top());
    const GameState& hostGame = hostSide.match().state();
    const GameState& clientGame = clientSide.match().state();
    EXPECT_EQ(hostGame.player1.championCard->id, decks[0].kingCardId);
    EXPECT_EQ(hostGame.player1.castleCard->id, *decks[0].castleCardId);
    const auto ids = [](const auto& cards) {
        std::vector<std::string> list;
        for (const auto& card : cards)
            list.push_back(card->id);
        return list;
    };
    EXPECT_EQ(ids(hostGame.player1.hand).size(), 4u);
    EXPECT_EQ(ids(clientGame.player1.hand), ids(hostGame.player1.hand));
    EXPECT_EQ(ids(clientGame.player1.deck), ids(hostGame.player1.deck));
    EXPECT_EQ(ids(clientGame.player2.hand), ids(hostGame.player2.hand));
    std::multiset<std::string> played, saved;
    for (const std::string& id : ids(clientGame.player1.hand))
        played.insert(id);
    for (const std::string& id : ids(clientGame.player1.deck))
        played.insert(id);
    for (const auto& [id, count] : decks[0].cardCounts)
        for (int copy = 0; copy < count; ++copy)
            saved.insert(id);
    EXPECT_EQ(played, saved);

    // The joiner leaves before a result: the host wins by "Opponent disconnected" and only "Return to Menu"
    // leaves the dialog.
    clientMatch->actionPanel()->leaveButton()->click();
    advance(10);
    EXPECT_EQ(joinWindow.page<LanModeScreen>(), setup);  // back on the setup, choices kept
    ASSERT_TRUE(advanceUntil([&] { return hostMatch->opponentLeftDialog() != nullptr; }, 5'000));
    EXPECT_EQ(hostSide.session().result().reason, "Opponent disconnected");
    EXPECT_EQ(hostSide.session().result().winnerName, "<img src=x>");
    EXPECT_EQ(hostSide.session().result().winnerSeat, Player::player2);
    shoot(hostWindow.router, "opponent_disconnected");
    OpponentLeftDialog* dialog = hostMatch->opponentLeftDialog();
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    advance(10);
    EXPECT_EQ(hostWindow.page<MultiplayerGameScreen>(), hostMatch);
    dialog->returnButton()->click();
    advance(10);
    EXPECT_EQ(hostWindow.page<LanModeScreen>() != nullptr, true);
}

// A joiner who types a name longer than a LAN name may be plays under one name on both ends: its first 32
// characters as a player sees them (the flag at the cut whole), in its own field and on its screen, on the
// host's screen and in the end reason both copies show. The joiner's person stays silent in its main phase,
// so that the host ends the match in the joiner's name.
TEST_F(LanPlayTest, AJoinersLongNameIsOneNameOnBothEndsAndInTheEndReason) {
    const std::string kept = "Jun of the Thousand Lakes, far 🇫🇮";
    const std::string typed = kept + " and sea";
    ASSERT_EQ(graphemeCount(kept), LanGameHost::kMaxPlayerNameCharacters);
    ASSERT_EQ(graphemeCount(typed), 40u);
    adjust = [](GameModeConfig& config) {
        if (config.networkMode == NetworkMode::lanHost)
            config.player1IsHuman = false;
    };
    LanWindow hostWindow, joinWindow;
    LanHostScreen* hosting = host(hostWindow, "Hana", PlayerSide::sun);
    ASSERT_TRUE(hosting && !hosting->errorText());
    LanModeScreen* setup = openLanPlay(joinWindow, QString::fromStdString(typed));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->nameField()->text().toStdString(), kept);
    setup->joinButton()->click();
    auto* joining = joinWindow.page<LanJoinScreen>();
    ASSERT_NE(joining, nullptr);
    joins.push_back(joining);
    waitForGames = true;
    ASSERT_TRUE(advanceUntil([&] { return !joining->games().empty(); }, 10'000));
    waitForGames = false;
    tapGame(*joining->gameList(), 0);
    MultiplayerGameScreen* hostMatch = matchOf(hostWindow);
    MultiplayerGameScreen* clientMatch = matchOf(joinWindow);
    ASSERT_TRUE(hostMatch && clientMatch);
    joinWindow.router.hide();

    UnifiedGameController& hostSide = *hostMatch->controller();
    UnifiedGameController& clientSide = *clientMatch->controller();
    const GameState& hostGame = hostSide.match().state();
    const GameState& clientGame = clientSide.match().state();
    EXPECT_EQ(hostMatch->config().remotePlayerName, kept);
    EXPECT_EQ(hostGame.player2.name, kept);
    EXPECT_EQ(clientGame.player2.name, kept);
    EXPECT_EQ(hostMatch->actionPanel()->opponentName(), shownName(kept, QStringLiteral("Player")));

    // The set-up, then the joiner's first main phase, in which its person does nothing.
    LanMatchPeople people(seed, Player::player2);
    ControllerPersonDriver driver(clientSide);
    for (int slice = 0; slice < 2'000 && clientGame.phase <= GamePhase::setup; ++slice) {
        people.act(hostSide, clientSide, driver, [this] { settle(); });
        advance(LanMatchPeople::kSliceMs);
    }
    ASSERT_TRUE(advanceUntil(
        [&] { return clientGame.phase == GamePhase::mainPhase && clientGame.currentPlayer == Player::player2; },
        120'000))
        << whereItStands(hostGame, clientGame);
    ASSERT_TRUE(
        advanceUntil([&] { return clientSide.session().result().reason.has_value(); }, PeerSilence::kLimitMs + 30'000))
        << whereItStands(hostGame, clientGame);
    const std::string reason =
        kept + " did not respond for " + std::to_string(PeerSilence::kLimitMs / 1000) + " seconds";
    EXPECT_EQ(hostSide.session().result().reason, reason);
    EXPECT_EQ(clientSide.session().result().reason, reason);
    EXPECT_EQ(clientSide.session().result().winnerName, "Hana");
}

// A host that sends "game_start" the moment it accepts (before the joiner's match screen has loaded
// anything), a draw from the host, and a joiner who leaves while waiting for the host.
class LanJoinAgainstAHostTest : public LanPlayTest {
protected:
    LanJoinAgainstAHostTest() : lanHost(sources.host, &time.clock()) {
        lanHost.startHosting();
        port = lanHost.port();
        lanHost.onPlayerReady = [this](const PlayerReady&) { ++hostReceived; };
    }
    ~LanJoinAgainstAHostTest() override { lanHost.stopHosting(); }

    // The game_start of a match the host built headless.
    GameStartMessage builtStart() {
        ControllerHarness built(time.clock(), GameModeConfig::lanHost("Host", "Guest"), seed);
        built.initialize(pool);
        const GameStartMessage start = NetworkGameStart::fromMatch(built->match().state(), 2, 99);
        built->dispose();
        return start;
    }

    LanJoinScreen* typeAddress(LanWindow& window) {
        LanJoinScreen* joining = join(window, "Guest");
        if (joining) {
            joining->addressField()->setText("127.0.0.1:" + QString::number(port));
            joining->connectManual();
        }
        return joining;
    }

    LanGameHost lanHost;
    quint16 port = 0;
};

TEST_F(LanJoinAgainstAHostTest, AGameStartSentAtOnceIsKeptAndTheHostsResultIsRecorded) {
    const GameStartMessage start = builtStart();
    std::optional<PlayerReady> ready;
    lanHost.onPlayerJoined = [&](const std::string&) {
        ++hostSent;
        lanHost.sendToClient(start);
    };
    lanHost.onPlayerReady = [&](const PlayerReady& received) {
        ++hostReceived;
        ready = received;
    };
    LanWindow window;
    typeAddress(window);
    MultiplayerGameScreen* match = matchOf(window);
    ASSERT_NE(match, nullptr);
    ASSERT_FALSE(match->errorText()) << *match->errorText();
    EXPECT_EQ(match->statusHistory(), kClientStatuses);
    EXPECT_EQ(match->controller()->session().gameSeed(), 99u);
    // A 1280 px window gives the action panel its whole 200 px (192 inside the frame): no label is shortened.
    EXPECT_GE(match->actionPanel()->width(), 150);
    EXPECT_EQ(match->actionPanel()->leaveButton()->text(), "Disconnect");
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->deckCardIds.empty());  // a random deck: nothing of its own to play

    // The host's "game_over" reaches the match as a claim: a draw the joiner's board does not reach is refused
    // once the settle time is over; the host conceding is taken. The host's going afterwards changes nothing.
    ++hostSent;
    lanHost.sendToClient(GameOverMessage{0, "Both castles fell"});
    advance(NetworkMatchLink::kSettleLimitMs + 1'000);
    EXPECT_FALSE(match->controller()->session().result().handled);
    ++hostSent;
    lanHost.sendToClient(GameOverMessage{2, "Host's Champion was defeated!"});
    ASSERT_TRUE(advanceUntil([&] { return match->controller()->session().result().winnerName.has_value(); }, 5'000));
    EXPECT_EQ(match->controller()->session().result().winnerSeat, Player::player2);
    lanHost.stopHosting();
    advance(500);
    EXPECT_EQ(match->controller()->session().result().winnerSeat, Player::player2);
    EXPECT_EQ(match->controller()->session().result().reason, "Host's Champion was defeated!");
    EXPECT_EQ(match->opponentLeftDialog(), nullptr);
}

TEST_F(LanJoinAgainstAHostTest, LeavingWhileWaitingForTheHostClosesTheConnection) {
    bool clientGone = false;
    lanHost.onClientDisconnected = [&] { clientGone = true; };
    LanWindow window;
    typeAddress(window);
    ASSERT_TRUE(advanceUntil([&] {
        auto* screen = window.page<MultiplayerGameScreen>();
        return screen && screen->loadingStatus() == "Waiting for host to start game...";
    }));
    QPointer<MultiplayerGameScreen> match = window.page<MultiplayerGameScreen>();
    UnifiedGameController* controller = match->controller();
    ASSERT_NE(controller, nullptr);
    match->leave();
    advance(10);
    EXPECT_TRUE(match.isNull());
    EXPECT_NE(window.page<LanModeScreen>(), nullptr);
    ASSERT_TRUE(advanceUntil([&] { return clientGone; }, 5'000));
    EXPECT_FALSE(lanHost.hasClient());
}

// A full host refuses with its reason, shown on the join screen, and a new attempt starts at once.
TEST_F(LanJoinAgainstAHostTest, ARefusedJoinShowsTheHostsReasonAndCanBeTriedAgain) {
    LanWindow first, second;
    typeAddress(first);
    ASSERT_TRUE(advanceUntil([&] { return lanHost.hasClient(); }, 5'000));  // holding the seat
    LanDiscovery announcer(sources.discovery, &time.clock());
    announcer.startBroadcasting("Hana", lanHost.roomId());
    LanJoinScreen* refused = typeAddress(second);
    ASSERT_TRUE(advanceUntil([&] { return !refused->isConnecting(); }, 5'000));
    EXPECT_EQ(refused->errorText(), "Game is full");
    EXPECT_TRUE(refused->addressField()->isVisible());
    waitForGames = true;
    EXPECT_TRUE(advanceUntil([&] { return !refused->games().empty(); }, 5'000));
    waitForGames = false;
    EXPECT_TRUE(refused->gameList()->isVisible());
    EXPECT_EQ(refused->errorText(), "Game is full");
    shoot(second.router, "join_list_with_error");
    announcer.dispose();
    refused->connectManual();
    EXPECT_TRUE(refused->isConnecting());
    EXPECT_FALSE(refused->errorText());
}

// Both windows close while their match runs, one after the other or at once: each takes its match down,
// and nothing of either match runs on after them (no task left, no call into what is gone).
// A moment of a LAN match at which both windows close, and how.
struct LanCloseMoment {
    const char* name;
    std::function<bool(const UnifiedGameController& host)> reached;
    bool hostFirst;
    bool eventsBetween;  // the event loop runs between the two closings
};

void PrintTo(const LanCloseMoment& moment, std::ostream* out) {
    *out << moment.name;
}

bool lanJoinersMainPhase(const UnifiedGameController& host) {
    const GameState& game = host.match().state();
    return game.phase == GamePhase::mainPhase && game.currentPlayer == Player::player2;
}

bool lanUnitActsOf(const UnifiedGameController& host, Player owner) {
    return host.match().state().phase == GamePhase::battlePhase && host.focus().currentBattleUnit() &&
           host.focus().currentBattleUnit()->owner == owner;
}

// Each moment is an entry of its own, so that they run side by side.
class LanWindowsCloseMidMatchTest : public LanPlayTest, public ::testing::WithParamInterface<LanCloseMoment> {
protected:
    // Plays the match by the person's clicks until the moment holds on the host's copy, then closes both
    // windows.
    void closeAt(const LanCloseMoment& moment) {
        auto hostWindow = std::make_unique<LanWindow>();
        auto joinWindow = std::make_unique<LanWindow>();
        const auto [hostMatch, clientMatch] = openMatch(*hostWindow, *joinWindow);
        ASSERT_TRUE(hostMatch && clientMatch && hostMatch->body() && clientMatch->body());
        joinWindow->router.hide();
        LanMatchPeople people(seed);
        ClickingPersonDriver driver(*hostMatch->body(), *hostMatch->controller(), time.clock());
        UnifiedGameController& hostSide = *hostMatch->controller();
        const GameState& game = hostSide.match().state();
        const GameState& clientGame = clientMatch->controller()->match().state();
        StallWatch watch(time.clock(), kStallMs);
        while (!moment.reached(hostSide) && game.phase != GamePhase::gameOver && real.elapsed() < kRealLimitMs &&
               !watch.stalled(progress(game, clientGame))) {
            people.act(hostSide, *clientMatch->controller(), driver, [this] { settle(); });
            advance(LanMatchPeople::kSliceMs);
        }
        ASSERT_TRUE(moment.reached(hostSide)) << whereItStands(game, clientGame);
        (moment.hostFirst ? hostWindow : joinWindow).reset();
        if (moment.eventsBetween)
            advance(50);
        (moment.hostFirst ? joinWindow : hostWindow).reset();
        // What was on its way is lost with both ends.
        hostSent = clientReceived = clientSent = hostReceived = 0;
        advance(5'000);
    }
};

TEST_P(LanWindowsCloseMidMatchTest, NeitherMatchOutlivesItsWindow) {
    adjust = [](GameModeConfig& config) {
        if (config.networkMode == NetworkMode::lanClient)
            config.player2IsHuman = false;
    };
    closeAt(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LanWindowsCloseMidMatchTest,
    ::testing::Values(
        LanCloseMoment{"HostFirstInTheJoinersMainPhase", lanJoinersMainPhase, true, true},
        LanCloseMoment{"JoinerFirstWhileTheJoinersUnitActs",
                       [](const UnifiedGameController& host) { return lanUnitActsOf(host, Player::player2); }, false,
                       true},
        LanCloseMoment{"BothAtOnceInTheJoinersMainPhase", lanJoinersMainPhase, false, false},
        LanCloseMoment{"BothAtOnceWhileThePersonsUnitActs",
                       [](const UnifiedGameController& host) { return lanUnitActsOf(host, Player::player1); }, true,
                       false}),
    [](const ::testing::TestParamInfo<LanCloseMoment>& info) { return std::string(info.param.name); });

// Leaving the host screen while it waits stops the host and its announcements: the port is free.
TEST_F(LanPlayTest, LeavingTheWaitingHostScreenFreesThePort) {
    LanWindow window;
    QPointer<LanHostScreen> hosting = host(window, "Hana", PlayerSide::random);
    ASSERT_TRUE(hosting && hosting->host() && hosting->host()->isHosting());
    QTcpServer taken;
    EXPECT_FALSE(taken.listen(QHostAddress::LocalHost, sources.host.port));
    window.router.pop();
    advance(10);
    EXPECT_TRUE(hosting.isNull());
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, sources.host.port));
}

// The host's person summons a tribute card by clicks on its match screen (the card, TRIBUTE, two units, SUMMON
// on the strip, the unit's cell); the joiner's copy of the match takes the same summon.
TEST_F(LanPlayTest, AHostsPersonSummonsATributeCardByClicksAndTheJoinersCopyTakesIt) {
    LanWindow hostWindow, joinWindow;
    const auto [hostMatch, clientMatch] = openHostsPersonMatch(hostWindow, joinWindow);
    ASSERT_TRUE(hostMatch && clientMatch);
    UnifiedGameController& hostSide = *hostMatch->controller();
    UnifiedGameController& clientSide = *clientMatch->controller();
    const GameState& hostGame = hostSide.match().state();
    LanMatchPeople people(seed);
    ClickingPersonDriver driver(*hostMatch->body(), hostSide, time.clock());
    const auto waitUntil = [&](const std::function<bool()>& condition) {
        return advanceUntil([&] {
            settle();
            return condition();
        });
    };
    for (int slice = 0; slice < 2'000 && real.elapsed() < kRealLimitMs; ++slice) {
        settle();
        const std::vector<Position> cells = tribute_by_clicks::freeCells(hostSide, Player::player1);
        if (hostGame.phase == GamePhase::mainPhase && hostGame.currentPlayer == Player::player1 && !inFlight() &&
            !hostSide.isAnyAnimationActive() && !hostSide.focus().pendingPlacementCard() &&
            hostSide.interaction()->activeMode<input_mode::Idle>() && cells.size() == 2) {
            for (UnifiedGameController* side : {&hostSide, &clientSide})
                tribute_by_clicks::stage(side->match().arrangeState(), Player::player1, cells);
            hostMatch->body()->refreshNow();
            tribute_by_clicks::summon(driver, hostSide, cells, waitUntil);
            ASSERT_TRUE(advanceUntil([&] {
                settle();
                return tribute_by_clicks::summoned(clientSide.match().state(), Player::player1);
            })) << "the joiner's copy did not take the summon";
            EXPECT_TRUE(tribute_by_clicks::summoned(hostGame, Player::player1));
            EXPECT_EQ(unitsOf(hostGame), unitsOf(clientSide.match().state()));
            return;
        }
        people.act(hostSide, clientSide, driver, [this] { settle(); });
        advance(LanMatchPeople::kSliceMs);
    }
    FAIL() << "the host's person never had a free main phase";
}

// Hex Witch, Sanctified Healer and Irinya aim only with their battle abilities: in the host's opening turn, with
// no enemy in sight and no ally hurt, its person summons each by CAST and a click on its cell, and the joiner's
// copy takes every summon alike.
TEST_F(LanPlayTest, AHostsPersonSummonsUnitsWhoseBattleAbilitiesHaveNoTargetAndTheJoinersCopyTakesThem) {
    LanWindow hostWindow, joinWindow;
    const auto [hostMatch, clientMatch] = openHostsPersonMatch(hostWindow, joinWindow);
    ASSERT_TRUE(hostMatch && clientMatch);
    UnifiedGameController& hostSide = *hostMatch->controller();
    UnifiedGameController& clientSide = *clientMatch->controller();
    const GameState& hostGame = hostSide.match().state();
    LanMatchPeople people(seed);
    ClickingPersonDriver driver(*hostMatch->body(), hostSide, time.clock());
    const std::vector<std::shared_ptr<const CardModel>> cards = {packagedCard("minor_arcana/unit_black_041"),
                                                                 packagedCard("minor_arcana/unit_white_014"),
                                                                 packagedCard("minor_arcana/hero_king_hearts")};
    for (int slice = 0; slice < 2'000 && real.elapsed() < kRealLimitMs; ++slice) {
        settle();
        if (hostGame.phase == GamePhase::mainPhase && hostGame.currentPlayer == Player::player1 && !inFlight() &&
            !hostSide.isAnyAnimationActive() && hostSide.interaction()->activeMode<input_mode::Idle>()) {
            for (const auto& card : cards)
                ASSERT_TRUE(spell_aim::unitTargets(hostGame, *card, Player::player1).empty()) << card->name;
            // Irinya is summoned as a unit: the host's champion is another hero, on both copies.
            for (UnifiedGameController* side : {&hostSide, &clientSide}) {
                GameState& copy = side->match().arrangeState();
                copy.player1.hand = cards;
                copy.player1.flow = 20;
                for (const UnitRef& own : copy.getPlayerUnits(Player::player1))
                    if (own->category == UnitCategory::champion) {
                        own->card = packagedCard("minor_arcana/hero_king_clubs");
                        own->currentHp = own->maxHp();
                    }
            }
            hostMatch->body()->refreshNow();
            for (const auto& card : cards) {
                SCOPED_TRACE(card->name);
                PersonDecision cast;
                cast.kind = PersonDecision::Kind::castCard;
                cast.index = 0;
                driver.carryOut(cast);
                ASSERT_TRUE(advanceUntil([&] {
                    settle();
                    return hostSide.interaction()->pendingPlacement().has_value() && !hostSide.isAnyAnimationActive();
                })) << "the summoned unit never asked for its cell";
                driver.clickCellAt(hostSide.interaction()->pendingPlacement()->cells.front());
            }
            const auto summonedAll = [&](const GameState& state) {
                return std::all_of(cards.begin(), cards.end(), [&](const auto& card) {
                    const auto units = state.getPlayerUnits(Player::player1);
                    return std::any_of(units.begin(), units.end(),
                                       [&](const UnitRef& unit) { return unit->card->id == card->id; });
                });
            };
            EXPECT_TRUE(summonedAll(hostGame));
            ASSERT_TRUE(advanceUntil([&] {
                settle();
                return summonedAll(clientSide.match().state());
            })) << "the joiner's copy did not take the summons";
            EXPECT_EQ(unitsOf(hostGame), unitsOf(clientSide.match().state()));
            return;
        }
        people.act(hostSide, clientSide, driver, [this] { settle(); });
        advance(LanMatchPeople::kSliceMs);
    }
    FAIL() << "the host's person never had a free main phase";
}

}  // namespace
}  // namespace quorvane::testing

// Two client windows in one room of the stand-in server: both rejoin from their hubs, build the same
// match from the server's game_start, and end on the server's result with both ratings changed.

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <array>

#include "controller/cast_plan.h"
#include "controller/network_match_link.h"
#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/board_layout.h"
#include "model/game_state.h"
#include "rules/vision_pass.h"
#include "rules/win_condition.h"
#include "support/active_mode.h"
#include "support/network_seat_setup.h"
#include "support/packaged_cards.h"
#include "support/stand_in_server/stand_in_referee.h"
#include "support/unit_fixtures.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/selection_popup.h"
#include "ui/net/network_action_panel.h"
#include "ui/net/opponent_left_dialog.h"
#include "ui/online/online_fixture.h"

namespace quorvane::testing {
namespace {

// Each seat's cards in hand and deck, in order.
std::vector<std::string> onlineSeatCards(const GameState& state) {
    std::vector<std::string> ids;
    for (const PlayerState* player : {&state.player1, &state.player2}) {
        for (const auto& card : player->hand)
            ids.push_back(card->id);
        ids.emplace_back("|");
        for (const auto& card : player->deck)
            ids.push_back(card->id);
        ids.emplace_back("||");
    }
    return ids;
}

class OnlineMatchTest : public OnlineTest {
protected:
    // Both windows logged in, in one room, each on its match screen once the set-up has ended.
    void openMatch(std::uint32_t matchSeed = 31) { openRoomMatch(savedDeck(1, "Thorns", 20), matchSeed, matches); }

    // A window's console has a line that holds `words`.
    bool printed(const std::string& words) const {
        return std::any_of(consoles.begin(), consoles.end(), [&](const auto& console) {
            return std::any_of(console->begin(), console->end(),
                               [&](const std::string& line) { return line.find(words) != std::string::npos; });
        });
    }
    // The sounds the window's match plays from now on, the music's stop as "music:stop".
    std::shared_ptr<std::vector<std::string>> recordSounds(UnifiedGameController& window) {
        auto sounds = std::make_shared<std::vector<std::string>>();
        window.screenHooks().audio.playSpot = [sounds](const std::string& spot) { sounds->push_back(spot); };
        window.screenHooks().audio.stopMusic = [sounds] { sounds->push_back("music:stop"); };
        return sounds;
    }

    std::vector<MultiplayerGameScreen*> matches;
};

TEST_F(OnlineMatchTest, BothSeatsBuildTheServersMatchAndShowTheResultAndThenTheirRatings) {
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& started = *server.game().room(room);
    ASSERT_TRUE(started.referee);
    EXPECT_EQ(started.starts[0]->seed, 31);
    EXPECT_EQ(matches[0]->controller()->config().localPlayerNumber, 1);
    EXPECT_EQ(matches[1]->controller()->config().localPlayerNumber, 2);
    const std::vector<std::string> served = onlineSeatCards(started.referee->game().state());
    for (MultiplayerGameScreen* match : matches)
        EXPECT_EQ(onlineSeatCards(match->controller()->match().state()), served);

    server.game().endMatch(room, 1, "Castle destroyed");
    for (MultiplayerGameScreen* match : matches)
        ASSERT_TRUE(settle([&] { return match->controller()->session().result().winnerName.has_value(); }));
    EXPECT_EQ(matches[0]->controller()->session().result().reason, "Castle destroyed");
    std::vector<GameResultBanner*> banners;
    for (MultiplayerGameScreen* match : matches) {
        processEvents();
        auto* banner = match->findChild<GameResultBanner*>();
        ASSERT_TRUE(banner && banner->isVisible());
        EXPECT_TRUE(banner->ratingLine().isEmpty());
        banners.push_back(banner);
    }
    EXPECT_EQ(gameResultType(*matches[0]->controller()), GameResultType::victory);
    EXPECT_EQ(gameResultType(*matches[1]->controller()), GameResultType::defeat);

    // About 2 s later each seat reads its new rating.
    pass(MultiplayerGameScreen::kRatingFetchDelayMs - 100);
    EXPECT_FALSE(matches[0]->controller()->session().result().eloChange);
    pass(200);
    ASSERT_TRUE(settle([&] {
        return matches[0]->controller()->session().result().eloChange &&
               matches[1]->controller()->session().result().eloChange;
    }));
    processEvents();
    EXPECT_EQ(banners[0]->ratingLine(), "ELO: 1016 (+16)");
    EXPECT_EQ(banners[1]->ratingLine(), "ELO: 984 (-16)");
    shoot(windows[0]->router, QStringLiteral("match_won"));
}

// Seeds of the whole matches that two computer seats play through the stand-in.
class OnlineComputerMatchTest : public OnlineMatchTest, public ::testing::WithParamInterface<std::uint32_t> {};

// Each window's computer plays its seat: every action crosses the stand-in, whose own copy of the match ends
// it by the engine's rules; both windows end on that result, on the stand-in's board, and then show their
// new ratings.
TEST_P(OnlineComputerMatchTest, ComputerSeatsPlayTheServersMatchToItsOwnEndAndBothWindowsShowIt) {
    const std::uint32_t matchSeed = GetParam();
    sources.adjustConfig = [](GameModeConfig& config) {
        config.showPreBattleIntro = false;
        config.player1IsHuman = false;
        config.player2IsHuman = false;
    };
    openMatch(matchSeed);
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& played = *server.game().room(room);
    ASSERT_TRUE(played.referee);
    std::array<NetworkSeatSetup, 2> setups;
    std::array<Random, 2> cells{Random(matchSeed + 1), Random(matchSeed + 2)};
    // Each window shows the stand-in's result (a window whose own copy ended first waits for it).
    const auto bothEnded = [&] {
        return played.result && matches[0]->controller()->session().result().shown() &&
               matches[1]->controller()->session().result().shown();
    };
    QElapsedTimer real;
    real.start();
    while (!bothEnded() && real.elapsed() < 240'000) {
        for (std::size_t seat = 0; seat < 2; ++seat) {
            const std::optional<std::string> refused = setups[seat].step(*matches[seat]->controller(), cells[seat]);
            ASSERT_FALSE(refused) << *refused;
        }
        pass(200);
    }
    const GameState& served = played.referee->game().state();
    ASSERT_TRUE(bothEnded()) << "server at cycle " << served.turnNumber << ", phase " << displayForm(served.phase)
                             << " after " << real.elapsed() << " ms";
    const GameOverResult over = checkGameOver(served);
    ASSERT_TRUE(over.isOver) << "the server's match ended by its own rules";
    ASSERT_TRUE(over.winner) << "seed " << matchSeed << " gives no draw";
    EXPECT_EQ(played.result->reason, over.reason);
    EXPECT_EQ(played.result->winner, *over.winner == Player::player1 ? 1 : 2);
    std::vector<GameResultBanner*> banners;
    for (MultiplayerGameScreen* match : matches) {
        UnifiedGameController& side = *match->controller();
        EXPECT_EQ(side.session().result().winnerSeat, over.winner);
        // The stand-in's result names the seats by their accounts. A window whose own copy came to its end
        // first words the reason with its own names, and a window that rejoined its room knows its
        // opponent only as "Player".
        const GameOverResult own = checkGameOver(side.match().state());
        EXPECT_TRUE(side.session().result().reason == over.reason ||
                    (own.isOver && side.session().result().reason == own.reason))
            << *side.session().result().reason;
        processEvents();
        auto* banner = match->findChild<GameResultBanner*>();
        ASSERT_TRUE(banner && banner->isVisible());
        banners.push_back(banner);
    }
    // Each window reads its new rating a little after the stand-in's result reached it, which may come after
    // its own copy ended.
    const auto bothRated = [&] {
        return matches[0]->controller()->session().result().eloChange &&
               matches[1]->controller()->session().result().eloChange;
    };
    real.restart();
    while (!bothRated() && real.elapsed() < 60'000)
        pass(200);
    ASSERT_TRUE(bothRated());
    processEvents();
    const std::size_t winner = *over.winner == Player::player1 ? 0 : 1;
    EXPECT_EQ(banners[winner]->ratingLine(), "ELO: 1016 (+16)");
    EXPECT_EQ(banners[1 - winner]->ratingLine(), "ELO: 984 (-16)");
    // The result can reach a window while its own copy of the match is still playing earlier actions (the
    // shown plays of the other seat take their time): that copy goes on with every action the stand-in
    // told it, those that came before its result included, and ends alike, on the stand-in's board.
    const auto copiesEnded = [&] {
        return std::all_of(matches.begin(), matches.end(), [](MultiplayerGameScreen* match) {
            return match->controller()->match().state().phase == GamePhase::gameOver;
        });
    };
    real.restart();
    while (!copiesEnded() && real.elapsed() < 60'000)
        pass(200);
    ASSERT_TRUE(copiesEnded()) << "a window's own copy of the match did not end";
    const std::string board = matchDigest(served, false);
    for (std::size_t seat = 0; seat < 2; ++seat) {
        const GameState& mine = matches[seat]->controller()->match().state();
        EXPECT_EQ(checkGameOver(mine).winner, over.winner) << "seat " << seat + 1;
        EXPECT_EQ(matchDigest(mine, false), board)
            << "seat " << seat + 1 << " ended on another board than the stand-in's";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineComputerMatchTest, ::testing::Values(31u, 7u, 12u));

// Seat 1's deployment zone full: "keeper", whom a tribute may take, on its first free cell and walls, which none
// may take, on the rest (`keeper` false: walls alone); two more units a tribute may take, "tribute_a" and
// "tribute_b", outside it; Demon Overlord in hand with Flow for it. Alike on every copy.
void stageATributeWithoutRoom(GameState& state, bool keeper) {
    PlayerState& seat = state.player1;
    seat.hand.push_back(packagedCard("minor_arcana/unit_black_036"));
    seat.flow = 10;
    const auto fodder = packagedCard("minor_arcana/unit_black_009");
    const auto wall = makeUnitCard({.id = "wall", .name = "Wall", .isStructure = true});
    const auto put = [&state](std::shared_ptr<const CardModel> card, const std::string& id, Position cell) {
        EXPECT_TRUE(state.placeUnit(std::make_shared<UnitOnBoard>(std::move(card), id, Player::player1, cell), cell));
    };
    int walls = 0;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            if (const Position cell{row, col}; isInDeploymentZone(cell, Player::player1) && state.getTile(cell) &&
                                               state.cellsAreFree({cell}, nullptr)) {
                if (keeper && !state.getUnitById("keeper"))
                    put(fodder, "keeper", cell);
                else
                    put(wall, "wall_" + std::to_string(++walls), cell);
            }
    int outside = 0;
    for (int col = 0; col < 15 && outside < 2; ++col)
        if (const Position cell{10, col}; state.getTile(cell) && state.cellsAreFree({cell}, nullptr))
            put(fodder, outside++ == 0 ? "tribute_a" : "tribute_b", cell);
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
}

// Ann's Demon Overlord online. With no cell its sacrifices could free, TRIBUTE is greyed with the reason and the
// door refuses the summon: nothing is paid and the server hears nothing. With a cell, the summon goes to the
// server with the units it sacrificed, comes back to Bob as the server's action_result, and all three copies
// (Ann's, Bob's and the server's) take it alike.
TEST_F(OnlineMatchTest, ATributeSummonIsRefusedWithoutRoomAndReachesTheOtherSeatWithIt) {
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    StandInRoom& played = *server.game().room(room);
    ASSERT_TRUE(played.referee);
    UnifiedGameController& ann = *matches[0]->controller();
    UnifiedGameController& bob = *matches[1]->controller();
    std::array<NetworkSeatSetup, 2> setups;
    std::array<Random, 2> cells{Random(1), Random(2)};
    const auto annsMainPhase = [&](const GameState& state) {
        return state.phase == GamePhase::mainPhase && state.currentPlayer == Player::player1;
    };
    QElapsedTimer real;
    real.start();
    while (!(annsMainPhase(ann.match().state()) && annsMainPhase(bob.match().state()) &&
             annsMainPhase(played.referee->game().state()) && !ann.isAnyAnimationActive()) &&
           real.elapsed() < 60'000) {
        for (std::size_t seat = 0; seat < 2; ++seat)
            ASSERT_FALSE(setups[seat].step(*matches[seat]->controller(), cells[seat]));
        pass(200);
    }
    ASSERT_TRUE(annsMainPhase(ann.match().state()) && annsMainPhase(bob.match().state()));
    std::array<GameState*, 3> copies{&ann.match().arrangeState(), &bob.match().arrangeState(),
                                     &played.referee->game().arrangeState()};
    const auto overlord = packagedCard("minor_arcana/unit_black_036");
    const std::string nowhere = "No valid placement positions for Demon Overlord";

    for (GameState* copy : copies)
        stageATributeWithoutRoom(*copy, false);
    const std::size_t heard = server.game().received.size();
    const int annsCard = static_cast<int>(ann.match().state().player1.hand.size()) - 1;
    EXPECT_EQ(planCast(ann.match(), Player::player1, ann.match().state().player1.hand.back(), annsCard).refusal,
              nowhere);
    const auto& state = ann.match().state();
    const ActionResult refused = ann.post(game_action::Summon{
        Player::player1,
        state.player1.hand.back(),
        {.tributeUnits = std::vector<UnitRef>{state.getUnitById("tribute_a"), state.getUnitById("tribute_b")}}});
    EXPECT_EQ(refused.error(), nowhere);
    pass(1000);
    EXPECT_EQ(server.game().received.size(), heard) << "the refused summon reached the server";
    EXPECT_EQ(matchDigest(ann.match().state(), false), matchDigest(played.referee->game().state(), false));

    // One wall gives way to Keeper: Ann sacrifices Tribute A and Keeper and puts the Overlord where Keeper stood.
    for (GameState* copy : copies) {
        copy->player1.hand.pop_back();
        for (int walls = 1; copy->getUnitById("wall_" + std::to_string(walls)); ++walls)
            copy->removeUnit(copy->getUnitById("wall_" + std::to_string(walls)));
        copy->removeUnit(copy->getUnitById("tribute_a"));
        copy->removeUnit(copy->getUnitById("tribute_b"));
        stageATributeWithoutRoom(*copy, true);
    }
    const Position keeperCell = state.getUnitById("keeper")->position;
    ann.interaction()->selectCard(static_cast<int>(state.player1.hand.size()) - 1);
    ann.personInput().onCastCard();
    ASSERT_TRUE(ann.interaction()->activeMode<input_mode::TributeSelection>());
    ann.interaction()->togglePick(state.getUnitById("tribute_a"));
    ann.interaction()->togglePick(state.getUnitById("keeper"));
    ann.personInput().confirmTributeSelection();
    ASSERT_TRUE(settle([&] {
        time.clock().advance(50);
        return ann.interaction()->pendingPlacement().has_value();
    }));
    EXPECT_EQ(ann.interaction()->pendingPlacement()->cells, std::vector<Position>{keeperCell});
    runTask(ann.personInput().onCellTap(keeperCell, nullptr));
    const auto summoned = [&](const GameState& copy) {
        const UnitRef& standing = copy.getUnitAt(keeperCell);
        return standing && standing->card->id == overlord->id && !copy.getUnitById("tribute_a") &&
               copy.getUnitById("tribute_b");
    };
    ASSERT_TRUE(settle([&] {
        time.clock().advance(50);
        return summoned(bob.match().state()) && summoned(played.referee->game().state());
    })) << "Bob's copy or the server's did not take the tribute summon";
    EXPECT_TRUE(summoned(ann.match().state()));
    EXPECT_EQ(matchDigest(ann.match().state(), false), matchDigest(played.referee->game().state(), false));
    EXPECT_EQ(matchDigest(bob.match().state(), false), matchDigest(played.referee->game().state(), false));
}

// A seat whose computer stops in its main phase falls silent: the other window's copy ends the match after the
// silence limit and tells the stand-in, which ends the room with that result; the silent window hears it from
// the stand-in, and all three keep the one result.
TEST_F(OnlineMatchTest, ASilentSeatLosesOnBothWindowsAndOnTheServer) {
    sources.adjustConfig = [](GameModeConfig& config) {
        config.showPreBattleIntro = false;
        config.player1IsHuman = false;
        config.player2IsHuman = false;
    };
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& played = *server.game().room(room);
    UnifiedGameController& talking = *matches[0]->controller();
    UnifiedGameController& silent = *matches[1]->controller();
    silent.status().setPaused(true);
    std::array<NetworkSeatSetup, 2> setups;
    std::array<Random, 2> cells{Random(32), Random(33)};
    QElapsedTimer real;
    real.start();
    const auto allEnded = [&] {
        return played.result && talking.session().result().handled && silent.session().result().handled &&
               silent.match().state().phase == GamePhase::gameOver;
    };
    while (!allEnded() && real.elapsed() < 240'000) {
        for (std::size_t seat = 0; seat < 2; ++seat)
            ASSERT_FALSE(setups[seat].step(*matches[seat]->controller(), cells[seat]));
        pass(200);
    }
    ASSERT_TRUE(allEnded()) << "after " << real.elapsed() << " ms";
    const MatchResult& result = talking.session().result();
    EXPECT_EQ(result.winnerSeat, Player::player1);
    EXPECT_NE(result.reason.value_or("").find(" did not respond for 120 seconds"), std::string::npos)
        << result.reason.value_or("");
    EXPECT_EQ(played.result->winner, 1);
    EXPECT_EQ(played.result->reason, result.reason);
    EXPECT_EQ(silent.session().result().winnerSeat, Player::player1);
    EXPECT_EQ(silent.session().result().reason, result.reason);
    const GameOverMessage kept = *played.result;
    pass(200'000);
    EXPECT_EQ(*played.result, kept);
    EXPECT_EQ(talking.session().result().reason, result.reason);
    EXPECT_EQ(silent.session().result().winnerSeat, Player::player1);
}

TEST_F(OnlineMatchTest, ALostConnectionRecordsNoWinnerAndOffersToLeave) {
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    server.game().dropSeat(room, 1);
    ASSERT_TRUE(settle([&] { return matches[0]->opponentLeftDialog() != nullptr; }));
    OpponentLeftDialog* dialog = matches[0]->opponentLeftDialog();
    EXPECT_EQ(dialog->title().toStdString(), "Connection Lost");
    EXPECT_EQ(dialog->text().toStdString(), "The connection to the game server was lost.");
    EXPECT_FALSE(matches[0]->controller()->session().result().winnerName);
    EXPECT_FALSE(matches[1]->opponentLeftDialog());
    QTest::mouseClick(dialog->returnButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return windows[0]->page<MultiplayerGameScreen>() == nullptr; }));
}

// The stand-in refuses Bob's redrawn hand. Ann's window hears of the refused act and plays nothing of it: Bob's
// hand on her copy stays the one the server holds. Bob's window, which redrew already, is told that its match has
// parted from the server's, and the words stay in its action panel, not in the message bar that passes.
TEST_F(OnlineMatchTest, AnActTheServerRefusedChangesNothingOnTheOtherWindowAndTheActingOneKeepsSayingItParted) {
    server.game().refuseAction = [](int seat, const GameActionMessage& action) -> std::optional<std::string> {
        if (seat == 2 && action.action == "mulligan_done")
            return "Mulligan refused";
        return std::nullopt;
    };
    int refusalsHeard = 0;
    sources.observe = [&refusalsHeard](NetworkMode, bool sent, const GameMessage& message) {
        if (const auto* result = message.getIf<ActionResultMessage>(); result && !sent && result->result == "invalid")
            ++refusalsHeard;
    };
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& played = *server.game().room(room);
    ASSERT_TRUE(played.referee);
    UnifiedGameController& ann = *matches[0]->controller();
    UnifiedGameController& bob = *matches[1]->controller();
    ASSERT_TRUE(settle([&] {
        time.clock().advance(50);
        return bob.match().isInMulliganPhase() && !bob.overlays().announcingPhase();
    }));
    const std::vector<std::string> dealt = onlineSeatCards(ann.match().state());
    ASSERT_EQ(dealt, onlineSeatCards(played.referee->game().state()));
    bob.actions().doMulligan();
    ASSERT_TRUE(bob.match().state().player2.mulliganUsed) << "Bob's window did not redraw";
    ASSERT_TRUE(settle([&] { return refusalsHeard == 2; })) << "both windows hear of the refusal";
    pass(1000);
    EXPECT_TRUE(printed("Ignoring the opponent's action the server refused: mulligan_done — Mulligan refused"));
    EXPECT_EQ(onlineSeatCards(ann.match().state()), dealt) << "Ann's window played Bob's refused redraw";
    EXPECT_EQ(onlineSeatCards(played.referee->game().state()), dealt);
    EXPECT_FALSE(ann.match().state().player2.mulliganUsed);
    EXPECT_EQ(matches[0]->refereeNotice(), "");

    const std::string parted =
        "Your match has parted from the game server's: it refused your mulligan_done (Mulligan refused).";
    EXPECT_EQ(matches[1]->refereeNotice(), parted);
    // 10 s and 25 s later the words are still there, in the action panel.
    for (const auto& [wait, name] : {std::pair{9'000, "parted_10s"}, std::pair{15'000, "parted_25s"}}) {
        pass(wait);
        EXPECT_EQ(matches[1]->actionPanel()->refereeNotice().toStdString(), parted) << name;
        EXPECT_TRUE(matches[1]->messageText().isEmpty()) << name;
        shoot(windows[1]->router, QString::fromLatin1(name));
    }
    // The server's result ends the notice: the banner says the rest.
    server.game().endMatch(room, 1, "Castle destroyed");
    ASSERT_TRUE(settle([&] { return bob.session().result().shown(); }));
    EXPECT_EQ(matches[1]->refereeNotice(), "");
    EXPECT_TRUE(matches[1]->actionPanel()->refereeNotice().isEmpty());
}

// Ann's own copy ends first: her window shows no result until the server's comes and says, for as long, that it
// waits for it, then that none came; the victory sound comes with the server's result. Bob's window, still
// playing when the result reaches it, sounds its defeat at once, and not again when its own copy ends.
TEST_F(OnlineMatchTest, AWindowWhoseCopyEndedFirstSaysItWaitsUntilTheServersResultComesAndSoundsItThen) {
    openMatch();
    ASSERT_EQ(matches.size(), 2u);
    UnifiedGameController& ann = *matches[0]->controller();
    UnifiedGameController& bob = *matches[1]->controller();
    const auto annSounds = recordSounds(ann);
    const auto bobSounds = recordSounds(bob);
    const auto count = [](const std::vector<std::string>& sounds, const std::string& spot) {
        return std::count(sounds.begin(), sounds.end(), spot);
    };
    ann.match().concludeMatch(Player::player1, "bob's Champion was defeated!");
    const std::string waiting = "Waiting for the game server's result...";
    ASSERT_TRUE(settle([&] { return matches[0]->refereeNotice() == waiting; }));
    EXPECT_EQ(count(*annSounds, "game_victory") + count(*annSounds, "game_defeat"), 0)
        << "the window's own end sounded before the server's result";
    const std::string none = "The game server sent no result for this match.";
    // The words stay: 10 s and 25 s after each appeared (the server sends none for 30 s).
    const std::pair<std::int64_t, const char*> moments[] = {
        {10'000, "waiting_10s"}, {15'000, "waiting_25s"}, {15'000, "no_result_10s"}, {15'000, "no_result_25s"}};
    for (const auto& [wait, name] : moments) {
        pass(wait);
        const std::string expected = std::string(name).rfind("waiting", 0) == 0 ? waiting : none;
        EXPECT_EQ(matches[0]->actionPanel()->refereeNotice().toStdString(), expected) << name;
        EXPECT_TRUE(matches[0]->messageText().isEmpty()) << name;
        EXPECT_FALSE(matches[0]->findChild<GameResultBanner*>()) << name;
        shoot(windows[0]->router, QString::fromLatin1(name));
    }
    EXPECT_EQ(count(*annSounds, "game_victory"), 0);

    server.game().endMatch(room, 1, "Castle destroyed");
    ASSERT_TRUE(settle([&] { return ann.session().result().shown() && bob.session().result().shown(); }));
    EXPECT_EQ(count(*annSounds, "game_victory"), 1);
    EXPECT_EQ(matches[0]->refereeNotice(), "");
    EXPECT_EQ(count(*bobSounds, "game_defeat"), 1) << "the result reached Bob's window without its sound";
    ASSERT_NE(bob.match().state().phase, GamePhase::gameOver);
    pass(NetworkMatchLink::kSettleLimitMs + 1000);
    EXPECT_EQ(bob.match().state().phase, GamePhase::gameOver);
    EXPECT_EQ(count(*bobSounds, "game_defeat"), 1);
    EXPECT_EQ(count(*bobSounds, "game_victory"), 0);
    EXPECT_EQ(count(*annSounds, "game_victory"), 1);
}

// A seat opened with a saved deck tells the server that deck, its relic included.
TEST_F(OnlineMatchTest, ASavedDecksRelicGoesToTheServerInPlayerReady) {
    decks = {savedDeck(1, "Thorns", 20)};
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    server.addAccount("bob", "password1");
    StandInRoom& opened = server.openRoom("ann", "bob");
    auto connection = std::make_unique<GameConnection>(&time.clock());
    ASSERT_TRUE(runTask(connection->connect(server.game().url())));
    ASSERT_TRUE(
        runTask(connection->join(JoinRequest{"ann", "1.0.0", opened.tokens[0], opened.roomId}, 10'000)).joined());
    MultiplayerGameSetup setup;
    setup.config = GameModeConfig::online("ann", 1, server.game().url());
    setup.connection = std::move(connection);
    setup.deckId = 1;
    window.router.push(new MultiplayerGameScreen(std::move(setup)), "/multiplayer-game");
    ASSERT_TRUE(settle([&] { return !server.game().received.empty(); }));
    const auto* ready = std::get<2>(server.game().received.front()).getIf<PlayerReady>();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->relicId, decks[0].relicCardIds);
    EXPECT_EQ(ready->championId, decks[0].kingCardId);
    EXPECT_EQ(ready->deckCardIds.size(), 60u);
}

}  // namespace
}  // namespace quorvane::testing

// Seeded whole matches of two computer seats, each in its own window, through the stand-in server with decks
// that socket and switch triggers: both windows' copies of the match stay the server's copy, act by act, to the
// end and long after it. A few seeds here; QUORVANE_ONLINE_SEEDS=<n> (and QUORVANE_ONLINE_FIRST_SEED) by hand.

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "controller/remote_player_controller.h"
#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "match/turn_manager.h"
#include "model/game_state.h"
#include "rules/win_condition.h"
#include "support/network_seat_setup.h"
#include "support/stand_in_server/stand_in_referee.h"
#include "ui/online/online_fixture.h"

namespace quorvane::testing {
namespace {

// How long past game over the copies are compared again: past the silence and settle limits.
constexpr std::int64_t kCopiesComparedAfterMs = 300'000;
// The socketing deck: its size (the fewest cards a deck may hold online) and its spells.
constexpr int kSocketingDeckCards = 60;
constexpr int kSocketingDeckSpells = 4;

std::vector<std::uint32_t> onlineCopySeeds() {
    const auto number = [](const char* name, std::uint32_t fallback) {
        const char* given = std::getenv(name);
        return given ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : fallback;
    };
    const std::uint32_t first = number("QUORVANE_ONLINE_FIRST_SEED", 1);
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = first; seed < first + number("QUORVANE_ONLINE_SEEDS", 2); ++seed)
        seeds.push_back(seed);
    return seeds;
}

class OnlineCopiesTest : public OnlineTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    OnlineCopiesTest() {
        sources.adjustConfig = [](GameModeConfig& config) {
            config.showPreBattleIntro = false;
            config.player1IsHuman = false;
            config.player2IsHuman = false;
        };
    }

    // Every one-shot trigger card for the sockets, a few spells and units, each at its copy limit (a trigger
    // card and most spells may be held twice, a unit three times): 60 cards.
    StoredDeck socketingDeck() const {
        StoredDeck deck = savedDeck(1, "Sockets", 0);
        int spells = kSocketingDeckSpells;
        for (const auto& card : pool) {
            if (card->isToken() || (card->stats && (card->stats->isHeroUnit || card->stats->isCastle)))
                continue;
            const bool trigger = card->isSocket() && card->socketConfig && card->socketConfig->oneShot;
            if (trigger || (card->type == "spell" && spells-- > 0))
                deck.cardCounts[card->id] = copyLimit(*card);
        }
        int left = kSocketingDeckCards;
        for (const auto& [id, count] : deck.cardCounts)
            left -= count;
        for (const auto& card : pool) {
            if (left <= 0)
                break;
            if (card->isUnit() && !card->isToken() && card->stats && !card->stats->isHeroUnit &&
                !card->stats->isCastle && deck.cardCounts.count(card->id) == 0) {
                deck.cardCounts[card->id] = std::min(left, copyLimit(*card));
                left -= deck.cardCounts[card->id];
            }
        }
        deck.totalCards = 0;
        for (const auto& [id, count] : deck.cardCounts)
            deck.totalCards += count;
        return deck;
    }

    // How many switches of a socketed trigger crossed from one window to the other and were taken there.
    int crossedSwitches() const {
        int crossed = 0;
        for (const auto& console : consoles)
            for (const std::string& line : *console) {
                if (line.find("Received action: toggle_socket") != std::string::npos)
                    ++crossed;
                else if (line.find("toggle_socket") != std::string::npos &&
                         (line.find("refused") != std::string::npos || line.find("Refused") != std::string::npos))
                    --crossed;
            }
        return crossed;
    }

    // Both windows join the room with the socketing deck saved.
    void openSeededMatch(std::uint32_t matchSeed) {
        std::vector<MultiplayerGameScreen*> screens;
        openRoomMatch(socketingDeck(), matchSeed, screens, RoomEntry::withSavedDeck);
        for (MultiplayerGameScreen* screen : screens)
            matches.push_back(screen->controller());
    }

    // Lines of the windows' consoles where a copy refused an act the other copy took: this window's copy of
    // the other seat's act, or the server's copy of this window's own act.
    std::vector<std::string> partings() const {
        std::vector<std::string> lines;
        for (const auto& console : consoles)
            for (const std::string& line : *console)
                if (line.find(RemotePlayerController::kPartedLine) != std::string::npos ||
                    line.find("Action rejected by server") != std::string::npos)
                    lines.push_back(line);
        return lines;
    }

    void expectCopiesAlike(const GameState& served, const char* when) {
        const std::string board = matchDigest(served, false);
        for (std::size_t seat = 0; seat < 2; ++seat)
            EXPECT_EQ(matchDigest(matches[seat]->match().state(), false), board)
                << "seat " << seat + 1 << "'s copy " << when << " is not the server's";
    }

    std::vector<UnifiedGameController*> matches;
};

TEST_P(OnlineCopiesTest, BothWindowsKeepTheServersCopyToTheEndAndAfter) {
    const std::uint32_t matchSeed = GetParam();
    openSeededMatch(matchSeed);
    ASSERT_EQ(matches.size(), 2u);
    const StandInRoom& played = *server.game().room(room);
    ASSERT_TRUE(played.referee);
    // Each seat plays the socketing deck it told, in the order it told it.
    const StoredDeck deck = socketingDeck();
    std::vector<std::string> told;
    for (const auto& [id, count] : deck.cardCounts)
        told.insert(told.end(), static_cast<std::size_t>(count), id);
    const GameStartMessage& start = *played.starts[0];
    for (const PlayerReady& ready : {*played.ready[0], *played.ready[1]})
        EXPECT_EQ(ready.deckCardIds, told);
    EXPECT_EQ(start.p1Deck, told);
    EXPECT_EQ(start.p2Deck, told);
    EXPECT_EQ(start.p1Champion, deck.kingCardId);
    EXPECT_EQ(start.p2Champion, deck.kingCardId);
    // The deck socketing decks need: trigger cards that switch, spells and units, none past its copy limit.
    int triggers = 0, spells = 0, units = 0;
    for (const auto& [id, count] : deck.cardCounts) {
        const auto card = std::find_if(pool.begin(), pool.end(), [&](const auto& c) { return c->id == id; });
        ASSERT_NE(card, pool.end()) << id;
        EXPECT_LE(count, copyLimit(**card)) << id;
        triggers += (*card)->isSocket() && (*card)->socketConfig && (*card)->socketConfig->oneShot ? count : 0;
        spells += (*card)->type == "spell" ? count : 0;
        units += (*card)->isUnit() ? count : 0;
    }
    EXPECT_GE(triggers, 8) << "the deck lists the trigger cards for the sockets";
    EXPECT_GE(spells, 4);
    EXPECT_GE(units, 30);
    EXPECT_EQ(deck.totalCards, kSocketingDeckCards);
    std::array<NetworkSeatSetup, 2> setups;
    std::array<Random, 2> cells{Random(matchSeed + 1), Random(matchSeed + 2)};
    // Over on the server and on both windows, each window's last act played out (a spell's effects with their
    // pauses may still land after the blow that ended the match).
    const auto allOver = [&] {
        return played.result && std::all_of(matches.begin(), matches.end(), [](UnifiedGameController* side) {
                   return side->session().result().shown() && side->match().state().phase == GamePhase::gameOver &&
                          !side->match().turns().playEffectsRunning() && !side->isAnyAnimationActive();
               });
    };
    QElapsedTimer real;
    real.start();
    while (!allOver() && real.elapsed() < 240'000) {
        for (std::size_t seat = 0; seat < 2; ++seat) {
            const std::optional<std::string> refused = setups[seat].step(*matches[seat], cells[seat]);
            ASSERT_FALSE(refused) << *refused;
        }
        pass(200);
    }
    const GameState& served = played.referee->game().state();
    ASSERT_TRUE(allOver()) << "seed " << matchSeed << ": server at cycle " << served.turnNumber << ", phase "
                           << displayForm(served.phase);
    const GameOverResult over = checkGameOver(served);
    for (UnifiedGameController* side : matches)
        EXPECT_EQ(side->session().result().winnerSeat, over.winner) << "seed " << matchSeed;
    expectCopiesAlike(served, "at game over");

    pass(kCopiesComparedAfterMs);
    expectCopiesAlike(served, "long after game over");
    for (UnifiedGameController* side : matches)
        EXPECT_EQ(side->session().result().winnerSeat, over.winner) << "seed " << matchSeed;
    EXPECT_EQ(partings(), std::vector<std::string>{}) << "seed " << matchSeed;
    EXPECT_GT(crossedSwitches(), 0) << "seed " << matchSeed << ": no seat switched a trigger the other copy took";
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineCopiesTest, ::testing::ValuesIn(onlineCopySeeds()));

}  // namespace
}  // namespace quorvane::testing

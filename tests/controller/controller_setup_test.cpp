/*
 * Checks what initialize makes of a mode and a card pool: heroes, castles, hands, decks, seat
 * names, computer players and the errors it reports. Tests build a harness on the shared virtual
 * clock, change what must be set beforehand, initialize it and read the match state. Small
 * hand-made pools cover scarcity and failure, while the packaged pool covers ordinary set-up. One
 * test skips initialize and starts the game directly, to see which board the controller's match
 * was built on.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "content/map_loader.h"
#include "controller_fixture.h"
#include "foundation/asset_bundle.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

// Order and duplicates are kept, so comparing two results also compares the order of the cards.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<const CardModel>>& cards) {
    std::vector<std::string> ids;
    for (const auto& card : cards)
        ids.push_back(card->id);
    return ids;
}

// The pool must contain a match, because the result of the search is dereferenced unchecked. The
// returned reference points into the pool and lives no longer than it.
const std::shared_ptr<const CardModel>& findCard(const ControllerCardPool& pool, bool (*test)(const CardModel&)) {
    return *std::find_if(pool.begin(), pool.end(), [&](const auto& card) { return test(*card); });
}

// A card may come without stats, so their presence is tested before the flag is read.
bool isHero(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isHeroUnit;
}
bool isCastle(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isCastle;
}

class ControllerSetupTest : public ::testing::Test {
protected:
    VirtualTime time;
};

TEST_F(ControllerSetupTest, EveryModeSetsUpAMatchFromThePool) {
    const GameModeConfig modes[] = {
        GameModeConfig::aiVsAi(false, nullptr, nullptr, 2.0),
        GameModeConfig::debugGameplay(nullptr, true),
        GameModeConfig::debugGameplay(nullptr, false),
        GameModeConfig::storyMode("The Road", nullptr),
        GameModeConfig::lanHost("Ann", "Bo"),
        GameModeConfig::lanClient("Bo", "Ann"),
        GameModeConfig::online("Ann", 2, "ws://127.0.0.1:1"),
        GameModeConfig::onlineBotTest(nullptr, 1, "ws://x"),
    };
    for (const GameModeConfig& mode : modes) {
        // A fresh harness for each mode keeps one mode's match and recorded sounds out of the
        // next.
        ControllerHarness harness(time.clock(), mode);
        harness.initialize();
        UnifiedGameController& controller = *harness;
        // A failed set-up ends the test here, since the state read below would mean nothing; the
        // error text is dereferenced only on failure, when it exists.
        ASSERT_FALSE(controller.status().initError()) << mode.modeName << ": " << *controller.status().initError();
        EXPECT_FALSE(controller.status().isInitializing());
        EXPECT_EQ(controller.status().statusMessage(), "Game ready!");
        const GameState& state = controller.match().state();
        EXPECT_EQ(state.phase, GamePhase::mulligan) << mode.modeName;
        for (int seat : {1, 2}) {
            const PlayerState& player = state.getPlayerState(seatOf(seat));
            EXPECT_TRUE(isHero(*player.championCard)) << mode.modeName;
            EXPECT_EQ(player.hand.size(), 4u) << mode.modeName;
            // The opening hand of 4 is taken out of the deck, so both are counted: 56 cards left
            // in the deck are just enough for 60.
            EXPECT_GE(player.deck.size() + 4, 60u) << mode.modeName;
            // A computer player must exist for computer seats and be null for the others.
            EXPECT_EQ(controller.session().computerPlayerOf(seatOf(seat)) != nullptr, mode.isComputerSeat(seat))
                << mode.modeName << " seat " << seat;
        }
        EXPECT_EQ(harness.sounds.back(), "music:gameplay_battle");
    }
}

// The facade gets the match's run settings before the match is built; a computer seat plays with its
// personality's settings, so one that prefers cheap units may summon three a turn.
TEST_F(ControllerSetupTest, TheControllersOwnMatchIsBuiltOnTheLoadedBoardMap) {
    // The packaged map with one corner made impassable, which the built-in board does not have.
    Json map = Json::parse(AssetBundle::instance().readText(MapLoader::assetPath()));
    for (Json& tile : map["tiles"])
        if (tile["row"] == 0 && tile["col"] == 0)
            tile["type"] = "blocked";
    QTemporaryDir folder;
    // The changed map is stored under the same relative path as the packaged one, so a bundle
    // rooted in the temporary folder finds it.
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / MapLoader::assetPath();
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the loader reads it.
    std::ofstream(file) << map.dump();
    // The loader is shared by the whole process: it is reset before taking this map and again at
    // the end, so that later tests do not inherit the blocked corner.
    MapLoader::instance().reset();
    MapLoader::instance().initialize(AssetBundle(folder.path().toStdString()));

    {
        // The controller must be created after the loader has the changed map. Its match exists
        // from construction, so the game can start without initialize, here with empty decks.
        UnifiedGameController controller(GameModeConfig::aiVsAi(false, nullptr, nullptr));
        const auto hero = makeUnitCard({.id = "hero", .isHeroUnit = true});
        controller.match().initializeGame(hero, {}, "A", hero, {}, "B");
        EXPECT_EQ(controller.match().state().getTile({0, 0})->type, TileType::blocked);
    }
    MapLoader::instance().reset();
}

TEST_F(ControllerSetupTest, RunSettingsOfTheFacadeAndTheComputerSeats) {
    AIPersonality thrifty = AIPersonality::defaultPersonality();
    // Apart from its id, only the preference for cheap units differs from the default personality,
    // so the limit of 3 units against seat 2's 2 comes from that flag.
    thrifty.id = "thrifty";
    thrifty.economy.preferCheapUnits = true;
    ControllerHarness harness(time.clock(),
                              GameModeConfig::aiVsAi(false, std::make_shared<const AIPersonality>(thrifty), nullptr));
    // Before initialize the facade still has its idle settings; the same getter is read again
    // afterwards to see them replaced.
    EXPECT_EQ(harness->match().runSettings(), GameManager::idleAIConfig());
    harness.initialize();
    ASSERT_FALSE(harness->status().initError());
    EXPECT_EQ(harness->match().runSettings(), AIConfig::matchSeatDefaults());
    const AIController* seat1 = harness->session().computerPlayerOf(Player::player1);
    const AIController* seat2 = harness->session().computerPlayerOf(Player::player2);
    ASSERT_TRUE(seat1 && seat2);
    EXPECT_EQ(seat1->config(), thrifty.toAIConfig());
    EXPECT_EQ(seat1->config().maxUnitsPerTurn, 3);
    EXPECT_EQ(seat2->config().maxUnitsPerTurn, 2);
    EXPECT_EQ(seat2->config().mode, AIMode::basic);
}

// The first name given to a LAN mode is the local one. A client sits on seat 2, so Bo and Ann
// appear in reverse seat order. An online match without a name calls both seats Player.
TEST_F(ControllerSetupTest, SeatNamesFollowTheMode) {
    struct Case {
        GameModeConfig config;
        std::string name1, name2;
    };
    const Case cases[] = {
        {GameModeConfig::aiVsAi(false, nullptr, nullptr), "AI Alpha", "AI Opponent"},
        {GameModeConfig::debugGameplay(nullptr, true), "Player", "AI Opponent"},
        {GameModeConfig::lanClient("Bo", "Ann"), "Ann", "Bo"},
        {GameModeConfig::online(std::nullopt, 1, "ws://x"), "Player", "Player"},
    };
    for (const Case& c : cases) {
        ControllerHarness harness(time.clock(), c.config);
        harness.initialize();
        EXPECT_EQ(harness->match().getPlayerName(Player::player1), c.name1) << c.config.modeName;
        EXPECT_EQ(harness->match().getPlayerName(Player::player2), c.name2) << c.config.modeName;
    }
}

TEST_F(ControllerSetupTest, PoolWithoutHeroesFailsWithAClearError) {
    ControllerCardPool pool;
    for (const auto& card : packagedControllerPool()) {
        if (!isHero(*card))
            pool.push_back(card);
    }
    ControllerHarness harness(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr));
    // The failure does not escape as an exception: it ends up in the status, and the initializing
    // flag is cleared as well.
    harness.initialize(pool);
    ASSERT_TRUE(harness->status().initError());
    EXPECT_TRUE(harness->status().initError()->starts_with("Failed to initialize: "));
    EXPECT_NE(harness->status().initError()->find("No Hero cards found in card pool"), std::string::npos);
    EXPECT_FALSE(harness->status().isInitializing());
}

TEST_F(ControllerSetupTest, OneHeroAndOneCastleServeBothSeats) {
    ControllerCardPool pool;
    const ControllerCardPool packaged = packagedControllerPool();
    pool.push_back(findCard(packaged, isHero));
    pool.push_back(findCard(packaged, isCastle));
    // The ten fillers are neither hero nor castle, which leaves one candidate for each role.
    for (int i = 0; i < 10; ++i)
        pool.push_back(makeUnitCard({.id = "grunt_" + std::to_string(i), .name = "Grunt"}));
    ControllerHarness harness(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr));
    harness.initialize(pool);
    const GameState& state = harness->match().state();
    // These compare pointers, so both seats share the very same card object instead of set-up
    // failing for lack of a second one.
    EXPECT_EQ(state.player1.championCard, pool[0]);
    EXPECT_EQ(state.player2.championCard, pool[0]);
    EXPECT_EQ(state.player1.castleCard, pool[1]);
    EXPECT_EQ(state.player2.castleCard, pool[1]);
}

TEST_F(ControllerSetupTest, PersonOnSeatTwoGetsTheSelectionsAndTheSavedDeck) {
    const ControllerCardPool pool = packagedControllerPool();
    const auto hero = findCard(pool, isHero);
    const auto castle = findCard(pool, isCastle);
    // Sixty entries that share one card, with an id the packaged pool should not deal, make the
    // saved deck easy to recognise.
    std::vector<std::shared_ptr<const CardModel>> saved(60, makeUnitCard({.id = "saved", .name = "Saved"}));
    // The castle comes before the hero in this call; both have the same type, so swapping them
    // would still compile.
    ControllerHarness harness(time.clock(), GameModeConfig::debugGameplay(nullptr, false, castle, hero, saved));
    harness.initialize(pool);
    const GameState& state = harness->match().state();
    EXPECT_EQ(state.player2.championCard, hero);
    EXPECT_EQ(state.player2.castleCard, castle);
    EXPECT_NE(state.player1.championCard, hero);
    // Hand and deck are joined because the opening hand has already been drawn from the deck.
    const auto allSaved = [](const PlayerState& player) {
        std::vector<std::shared_ptr<const CardModel>> cards = player.hand;
        cards.insert(cards.end(), player.deck.begin(), player.deck.end());
        return std::all_of(cards.begin(), cards.end(), [](const auto& card) { return card->id == "saved"; });
    };
    EXPECT_TRUE(allSaved(state.player2));
    EXPECT_FALSE(allSaved(state.player1));
    EXPECT_EQ(harness->match().getPlayerName(Player::player1), "AI Alpha");
    EXPECT_EQ(harness->match().getPlayerName(Player::player2), "Player 2");
}

TEST_F(ControllerSetupTest, LanClientRebuildsHandsAndDecksFromTheHostsIdsSkippingUnknownOnes) {
    const ControllerCardPool pool = packagedControllerPool();
    std::vector<std::string> ids;
    // The ids come from pool positions 20 to 29, so the pool needs at least 30 cards; position 1
    // of the list gets the unknown id.
    for (int i = 0; i < 10; ++i)
        ids.push_back(i == 1 ? "no_such_card" : pool[static_cast<std::size_t>(20 + i)]->id);
    GameModeConfig config =
        GameModeConfig::lanClient("Bo", "Ann").copyWith({.p1DeckCardIds = ids, .p2DeckCardIds = ids});
    ControllerHarness harness(time.clock(), config);
    harness.initialize(pool);
    const PlayerState& player1 = harness->match().state().player1;
    // The list is split before unknown ids are dropped: entries 0 to 3 are the hand and lose one,
    // leaving 3, and entries 4 to 9 are the deck, leaving 6. Dropping first would give a hand of 4
    // and a deck starting at ids[5].
    EXPECT_EQ(player1.hand.size(), 3u);
    EXPECT_EQ(player1.deck.size(), 6u);
    EXPECT_EQ(player1.hand.front()->id, ids[0]);
    EXPECT_EQ(player1.deck.front()->id, ids[4]);
}

TEST_F(ControllerSetupTest, SameSeedSameChoicesAndDecks) {
    const auto choices = [this](std::uint64_t seed) {
        ControllerHarness harness(time.clock(), GameModeConfig::lanHost("Ann", "Bo"), 1000 + seed);
        // The shared seed has to be set before initialize, which makes the choices that depend on
        // it.
        harness->session().setGameSeed(42);
        harness.initialize();
        const GameState& state = harness->match().state();
        // A seat may have no castle; an empty entry keeps the later positions aligned between the
        // two runs.
        std::vector<std::string> picked = {state.player1.championCard->id, state.player2.championCard->id,
                                           state.player1.castleCard ? state.player1.castleCard->id : "",
                                           state.player2.castleCard ? state.player2.castleCard->id : ""};
        // Adding each hand and deck in order makes the comparison cover the shuffle as well as the
        // selection.
        for (const PlayerState* player : {&state.player1, &state.player2}) {
            const auto hand = idsOf(player->hand);
            const auto deck = idsOf(player->deck);
            picked.insert(picked.end(), hand.begin(), hand.end());
            picked.insert(picked.end(), deck.begin(), deck.end());
        }
        return picked;
    };
    // Different context generators: only the shared game seed decides.
    EXPECT_EQ(choices(1), choices(2));
}

}  // namespace
}  // namespace quorvane::testing

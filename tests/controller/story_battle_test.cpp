// A story battle's match headless: the scene's battle configuration, the intro wait before the story
// hears the match, and the result handed to the story once.

#include "controller/story_battle.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "ai/ai_personality_manager.h"
#include "controller/controller_fixture.h"
#include "controller/story_game_bridge.h"
#include "foundation/log.h"
#include "story/story_controller.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

// Runs a story battle without a window, on a virtual clock and a fixed random seed, so that waits
// pass at once and each run is the same. A test fills in a scene configuration, starts the battle,
// moves time forward and then looks at the match state. What the battle reports to the outside is
// collected on the way: log lines, events sent to the story and the final result. Tests that need
// a certain moment write it into the match directly and then notify the controller or call a turn
// hook.
class StoryBattleTest : public ::testing::Test {
protected:
    StoryBattleTest() {
        previousHook_ = Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); });
    }
    // The order matters. The battle refers to the story and goes first, then the advance lets
    // leftover timers and events run out. The log hook comes last, because it writes into this
    // object and must not outlive it.
    ~StoryBattleTest() override {
        battle.reset();
        story.dispose();
        advance(1000);
        Log::setCaptureHook(previousHook_);
    }

    void start(BattleConfig config) {
        auto context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(3));
        battle = std::make_unique<StoryBattle>(story, std::move(config), "Test", context);
        battle->setOnFinished([this](bool victory) { results.push_back(victory); });
        runTask(battle->start(pool));
        // The bridge is asked for only after the start has finished, so events sent during the
        // start itself are not recorded.
        battle->bridge()->setOnEventEmitted([this](const StoryGameEvent& event) { events.push_back(event.type); });
    }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        // Several rounds are run because handling one event can queue another.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    GameState& match() { return battle->controller()->match().arrangeState(); }

    int printed(const std::string& prefix) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& line) { return line.starts_with(prefix); }));
    }

    // The first units of the pool that cost nothing beyond their Flow.
    std::vector<std::string> freeUnitIds(std::size_t count) const {
        // Fewer ids than asked for come back if the pool runs out, so callers check the size.
        std::vector<std::string> ids;
        for (const auto& card : pool)
            if (ids.size() < count && card->isUnit() && !card->hasCastCost())
                ids.push_back(card->id);
        return ids;
    }

    VirtualTime time;
    ControllerCardPool pool = packagedControllerPool();
    StoryController story;
    std::unique_ptr<StoryBattle> battle;
    std::vector<bool> results;
    std::vector<TriggerType> events;
    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previousHook_;
};

TEST_F(StoryBattleTest, TheSceneConfigurationShapesTheOpeningOfTheMatch) {
    const std::vector<std::string> units = freeUnitIds(2);
    ASSERT_EQ(units.size(), 2u);
    BattleConfig config;
    config.opponent = "The_Magician";
    // The two known cards are listed against their order in the pool, so the hand shows that the
    // scene's order is kept. The unknown id is skipped with a warning and leaves no gap.
    config.forceStartingHand = std::vector<std::string>{units[1], "no_such_card", units[0]};
    config.playerFlow = 12;
    config.disableFeatures = {"mulligan"};
    start(config);

    std::vector<std::string> hand;
    for (const auto& card : match().player1.hand)
        hand.push_back(card->id);
    EXPECT_EQ(hand, (std::vector<std::string>{units[1], units[0]}));
    EXPECT_EQ(printed("[StoryGameplay] WARNING: forceStartingHand card not found: no_such_card"), 1);
    EXPECT_EQ(match().player1.deck.size(), 60u);
    EXPECT_TRUE(std::all_of(match().player1.deck.begin(), match().player1.deck.end(),
                            [](const auto& card) { return card->isUnit() && !card->hasCastCost(); }));
    EXPECT_EQ(match().player1.flow, 12);
    EXPECT_EQ(match().player1.flowCap, 12);
    EXPECT_EQ(match().phase, GamePhase::setup) << "the mulligan ended at once";
    EXPECT_EQ(battle->controller()->config().player2Personality,
              AIPersonalityManager::instance().getPersonality("arcana_01_the_magician"));

    // Player 1's first turn start sets the Flow again after its refill; later ones leave it.
    for (int turn : {1, 2}) {
        // These are the values a refill would leave. The first pass must turn 3 and 10 into 12 and
        // 12, and the second must leave them alone.
        match().player1.flow = 3;
        match().player1.flowCap = 10;
        const std::uint64_t arranged = GameManagerProbe::arrangeCalls(battle->controller()->match());
        GameManagerProbe::turnHooks(GameManagerProbe::turns(battle->controller()->match()))
            .turnStartEffects(Player::player1);
        // Checked before match() is used again, since that helper goes through arrangeState
        // itself.
        EXPECT_EQ(GameManagerProbe::arrangeCalls(battle->controller()->match()), arranged) << "during play";
        EXPECT_EQ(match().player1.flow, turn == 1 ? 12 : 3) << "turn " << turn;
        EXPECT_EQ(match().player1.flowCap, turn == 1 ? 12 : 10) << "turn " << turn;
    }
    EXPECT_EQ(printed("[StoryGameplay] Re-applied player flow: 12"), 1);

    // A deck with no unit left stays empty.
    match().player1.deck = {makeSpellCard(), makeSpellCard()};
    StoryBattle::applyConfig(match(), config, pool, *battle->controller()->match().matchContext().random);
    EXPECT_TRUE(match().player1.deck.empty());
}

TEST_F(StoryBattleTest, TheStoryHearsTheMatchAfterTheIntroAndTheSetUpOnlyWhenNotSkipped) {
    for (bool skipSetup : {false, true}) {
        SCOPED_TRACE(skipSetup ? "set-up skipped" : "with set-up");
        BattleConfig config;
        config.opponent = "fool";
        config.skipSetup = skipSetup;
        config.disableFeatures = {"mulligan"};
        start(config);
        EXPECT_FALSE(battle->isUiReady());
        // The board is locked while the intro plays: a click on a base cell places no champion before the
        // story has told the person to.
        const MatchScreen screen = battle->controller()->screen();
        const std::vector<Position> base = screen.view.rules().setupCells();
        if (!skipSetup) {
            ASSERT_FALSE(base.empty());
            // The same cell is tapped again after the intro, so the lock is the only thing that
            // can explain the different outcome.
            runTask(screen.board.onCellTap(base.front(), nullptr));
            EXPECT_FALSE(match().player1.champion);
        }
        advance(TimedOverlays::kPreBattleIntroMs + 1000);
        EXPECT_TRUE(battle->isUiReady());
        EXPECT_EQ(std::count(events.begin(), events.end(), TriggerType::setupChampion), skipSetup ? 0 : 1);
        // With set-up skipped the turns are already running after the intro; otherwise the match
        // still waits for the champion.
        EXPECT_EQ(battle->controller()->status().turnProcessingStarted(), skipSetup);
        if (!skipSetup) {
            runTask(screen.board.onCellTap(base.front(), nullptr));
            EXPECT_TRUE(match().player1.champion) << "the board opens with the battle view";
        }
        // Ended before the next round starts. Assigning a new battle would build it while the old
        // one was still attached to the same story.
        battle.reset();
        events.clear();
    }
}

TEST_F(StoryBattleTest, ADrawIsADefeatAndTheResultGoesOnce) {
    BattleConfig config;
    config.opponent = "eris";
    start(config);
    UnifiedGameController& controller = *battle->controller();
    // The phase is set without a winner, which is the state between the end of play and the
    // recorded result. The battle has to wait through it.
    match().phase = GamePhase::gameOver;
    controller.notify();
    EXPECT_TRUE(results.empty()) << "no result before the winner is recorded";

    controller.session().arrangeResult().winnerName = "Draw";
    controller.notify();
    // The second notification repeats the finished state and must not add a second result.
    controller.notify();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(battle->isCompleted());
    EXPECT_FALSE(battle->bridge()->isAttached());
}

TEST_F(StoryBattleTest, OpponentNamesChooseTheirPersonality) {
    // Case does not matter and the leading "the_" may be missing: "Magician" and "HIGH_PRIESTESS"
    // both find their card. A name without a personality of its own, such as "the_tower", or an
    // empty one falls back to the Fool.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"the_fool", "arcana_00_the_fool"},
        {"Magician", "arcana_01_the_magician"},
        {"HIGH_PRIESTESS", "arcana_02_the_high_priestess"},
        {"the_empress", "arcana_03_the_empress"},
        {"emperor", "arcana_04_the_emperor"},
        {"Eris", "arcana_eris"},
        {"the_tower", "arcana_00_the_fool"},
        {"", "arcana_00_the_fool"},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(StoryBattle::personalityIdFor(name), id) << name;
}

// The story names its tutorial opponent the Fool; the match the person plays is his, by name too, though
// the registry's list leaves his document out.
TEST_F(StoryBattleTest, TheFoolOfTheStoryIsTheOpponentOfItsMatch) {
    BattleConfig config;
    config.opponent = "the_fool";
    start(config);
    const UnifiedGameController& controller = *battle->controller();
    const auto& personality = controller.config().personalityOf(2);
    ASSERT_TRUE(personality);
    EXPECT_EQ(personality->id, "arcana_00_the_fool");
    EXPECT_EQ(controller.match().getPlayerName(Player::player2), "Zephyr 0 - The Fool");
    // The registry still has no such entry after the battle has started, so the personality
    // reached the match without being registered there.
    EXPECT_FALSE(AIPersonalityManager::instance().getPersonality("arcana_00_the_fool"));
}

}  // namespace
}  // namespace quorvane::testing

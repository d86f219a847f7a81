#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "clicking_person_driver.h"
#include "content/database_helper.h"
#include "controller/controller_fixture.h"
#include "decks/random_deck.h"
#include "foundation/random.h"
#include "net/game_action_message.h"
#include "support/packaged_cards.h"
#include "support/scripted_person.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// What a whole match left behind: the result, the action log's lines and the actions sent.
struct PlayedMatch {
    bool over = false;
    std::optional<Player> winnerSeat;
    std::optional<std::string> winnerName;
    std::vector<std::string> log;
    std::vector<std::string> actions;
    std::string where;
};

void record(PlayedMatch& played, UnifiedGameController& c, const std::vector<GameMessage>& sent) {
    const GameState& match = c.match().state();
    played.over = match.phase == GamePhase::gameOver;
    played.winnerSeat = c.session().result().winnerSeat;
    played.winnerName = c.session().result().winnerName;
    for (const ActionLogEntry& line : c.interaction()->actionLog().actions())
        played.log.push_back(line.message);
    for (const GameMessage& message : sent)
        if (const auto* action = message.getIf<GameActionMessage>())
            played.actions.push_back(action->action + " " + action->unitId.value_or("-") + " " +
                                     action->cardId.value_or("-") + " " +
                                     (action->position ? action->position->toString() : "-"));
    played.where = "cycle " + std::to_string(match.turnNumber) + ", " + displayForm(match.phase);
}

// Where two lists part: the first index at which they differ and both entries there.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t index = 0; index < std::max(a.size(), b.size()); ++index) {
        const std::string left = index < a.size() ? a[index] : "(end)";
        const std::string right = index < b.size() ? b[index] : "(end)";
        if (left != right)
            return "entry " + std::to_string(index) + ": " + left + " | " + right;
    }
    return "none";
}

// The person's deck: a random deck of the packaged pool with potions to drink, imps whose ability costs a
// discard and traps to set in place of its first cards.
StoredDeck personsDeck(std::uint64_t seed) {
    Random random(seed);
    std::vector<std::shared_ptr<const CardModel>> cards = buildRandomMatchDeck(packagedControllerPool(), random);
    std::size_t replaced = 0;
    for (int copy = 0; copy < 8; ++copy)
        for (const char* path : {"minor_arcana/item_health_potion", "minor_arcana/unit_black_049"})
            cards[replaced++] = packagedCard(path);
    for (int copy = 0; copy < 2; ++copy)
        for (const char* path : {"minor_arcana/trap_snare_net", "minor_arcana/trap_grave_whispers"})
            cards[replaced++] = packagedCard(path);
    StoredDeck deck;
    deck.deckId = 1;
    deck.deckName = "Potions and imps";
    // A saved deck is played only with its champion, whose free slot takes a potion.
    deck.kingCardId = "hero_king_hearts";
    for (const auto& card : cards)
        ++deck.cardCounts[card->id];
    deck.isValid = true;
    return deck;
}

// Both matches run in slices of the same virtual length, each ended by the person's next decision; a
// match ends within 2000 virtual seconds or 60 cycles.
constexpr int kSliceMs = 200;
constexpr int kSliceLimit = 2'000'000 / kSliceMs;
constexpr int kCycleLimit = 60;

// The scripted person plays a seeded match against the computer once by clicks on the screen and once
// through the controller: the same decisions give the same match.
class PersonScreenMatchTest : public UiTest {
protected:
    PersonScreenMatchTest() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
        sources.loadDeck = [this](std::int64_t) { return std::optional<StoredDeck>(personsDeck(seed_)); };
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(seed_));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    ~PersonScreenMatchTest() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }

    // By clicks; the controller's configuration is kept for the second match.
    PlayedMatch playByClicks(std::optional<GameModeConfig>& config) {
        PlayedMatch played;
        GameModeSelection selection;
        selection.deckId = 1;
        selection.side = PlayerSide::sun;
        DebugGameplayScreen screen(selection);
        // A small window: every click lands on a real widget as at any other size, at a fraction of the
        // painting.
        screen.resize(960, 540);
        screen.show();
        for (int waited = 0; waited < 1200 && !(screen.body() && !screen.isLoading()); ++waited)
            advance(50);
        if (!screen.body()) {
            played.where = "no game screen";
            return played;
        }
        UnifiedGameController& c = *screen.controller();
        config = c.config();
        std::vector<GameMessage> sent;
        c.mirror().setSender([&sent](const GameMessage& message) { sent.push_back(message); });
        ScriptedPerson person;
        ClickingPersonDriver driver(*screen.body(), c, time.clock());
        driver.waitStepMs = 16;
        const GameState& match = c.match().state();
        for (int slice = 0;
             slice < kSliceLimit && match.phase != GamePhase::gameOver && match.turnNumber <= kCycleLimit; ++slice) {
            if (const std::optional<PersonDecision> decision = person.decide(c))
                driver.carryOut(*decision);
            advance(kSliceMs);
        }
        record(played, c, sent);
        return played;
    }

    // Through the controller's operations, with the same configuration and seed.
    PlayedMatch playThroughTheController(GameModeConfig config) {
        PlayedMatch played;
        ControllerHarness harness(time.clock(), std::move(config), seed_);
        std::vector<GameMessage> sent;
        harness.sendActionsTo(sent);
        harness.initialize();
        if (harness->status().initError()) {
            played.where = *harness->status().initError();
            return played;
        }
        ScriptedPerson person;
        ControllerPersonDriver driver(*harness);
        const GameState& match = harness->match().state();
        for (int slice = 0;
             slice < kSliceLimit && match.phase != GamePhase::gameOver && match.turnNumber <= kCycleLimit; ++slice) {
            if (const std::optional<PersonDecision> decision = person.decide(*harness))
                driver.carryOut(*decision);
            harness.advance(kSliceMs);
        }
        record(played, *harness, sent);
        return played;
    }

    std::uint64_t seed_ = 5;
};

TEST_F(PersonScreenMatchTest, ClicksAndControllerCallsPlayTheSameMatch) {
    std::optional<GameModeConfig> config;
    const PlayedMatch clicked = playByClicks(config);
    ASSERT_TRUE(config) << clicked.where;
    ASSERT_TRUE(clicked.over) << "by clicks the match stopped in " << clicked.where;
    const PlayedMatch called = playThroughTheController(*config);
    ASSERT_TRUE(called.over) << "through the controller the match stopped in " << called.where;

    EXPECT_EQ(clicked.winnerSeat, called.winnerSeat);
    EXPECT_EQ(clicked.winnerName, called.winnerName);
    EXPECT_TRUE(clicked.actions == called.actions) << firstDifference(clicked.actions, called.actions);
    EXPECT_TRUE(clicked.log == called.log) << firstDifference(clicked.log, called.log);
    std::set<std::string> kinds;
    for (const std::string& action : clicked.actions)
        kinds.insert(action.substr(0, action.find(' ')));
    std::string played;
    for (const std::string& line : clicked.log)
        if (line.find("Potion") != std::string::npos || line.find("Imp") != std::string::npos ||
            line.find("trap") != std::string::npos)
            played += line + "\n";
    for (const char* kind : {"place_champion", "place_castle", "summon", "move", "attack", "skip_battle", "end_phase",
                             "equip_item", "use_item", "activate_ability", "place_trap"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " in " << clicked.where << "\n" << played;
    // The imp's ability was paid with a card.
    EXPECT_TRUE(std::any_of(clicked.actions.begin(), clicked.actions.end(), [](const std::string& action) {
        return action.starts_with("activate_ability ") && action.find(" - ") == std::string::npos;
    })) << "no ability paid with a discard";
}

}  // namespace
}  // namespace quorvane::testing

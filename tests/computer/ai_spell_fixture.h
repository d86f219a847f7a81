/*
 * Gives the spell tests a ready match, a computer player for player 1 and direct access to the
 * choices inside the controller. The AISpellTest constructor starts a real game, strips the board
 * and sets phase, turn and sight by hand, and then creates the controller. A test places units and
 * calls a selector or the whole spell step through AISpellStepAccess, and reads the results from
 * sent and console. useController can be called again to swap the personality, and it clears the
 * console but not the sent actions.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "computer/recording_post.h"
#include "content/animation_config.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "net/game_action_message.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane {

// Reaches the spell step of a controller for its tests.
struct AISpellStepAccess {
    using UnitPair = std::optional<std::pair<UnitRef, UnitRef>>;

    // The step is a task; runTask runs it here so that a test can call it like an ordinary
    // function and check the result on the next line.
    static void castSpells(AIController& ai, PlayerState& player) { testing::runTask(ai.tryCastSpells(player)); }
    // Puts back the run settings a personality replaced, for tests of settings no personality gives.
    static void useRunSettings(AIController& ai, const AIConfig& config) { ai.runSettings = config; }
    // The selectors take the controller as const and only return a choice. Nothing is cast, so a
    // test can ask several times on the same board.
    static UnitRef spellTarget(const AIController& ai, const CardModel& card) { return ai.selectSpellTarget(card); }
    static UnitRef karmicTarget(const AIController& ai) { return ai.selectKarmicBalanceTarget(); }
    // The pair is optional as a whole: there are either two units or none, never one alone.
    static UnitPair swapTargets(const AIController& ai) { return ai.selectSwapTargets(); }
    static std::optional<AIController::SocketTarget> socketTarget(const AIController& ai, bool faceUpOnly) {
        return ai.selectLumenarSocketTarget(faceUpOnly);
    }
    static std::optional<std::pair<AIController::SocketTarget, AIController::SocketTarget>> dualSocketTargets(
        const AIController& ai) {
        return ai.selectDualLumenarSocketTargets();
    }
    static std::optional<Position> structurePlacement(const AIController& ai, const CardModel& card) {
        return ai.selectStructurePlacement(card);
    }
    static std::optional<Position> meteorTarget(const AIController& ai, const CardModel& card) {
        return ai.selectMeteorTarget(card);
    }
};

namespace testing {

using CardRef = std::shared_ptr<const CardModel>;

// A packaged card with its AI tags replaced by `tags` (merged into any it has).
inline CardRef taggedCard(std::string_view path, const Json& tags) {
    Json json = packagedCardJson(path);
    // Missing tags, or tags that are not an object, count as empty. Merging is by top-level key:
    // {a: 1, b: 2} with {b: 3} gives {a: 1, b: 3}, and a nested object is replaced whole. The work
    // is done on a copy of the JSON, so other users of the packaged card see no change.
    Json merged = json.contains("ai_tags") && json["ai_tags"].is_object() ? json["ai_tags"] : Json::object();
    for (auto it = tags.begin(); it != tags.end(); ++it)
        merged[it.key()] = it.value();
    json["ai_tags"] = merged;
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

// A unit card with AI tags.
inline CardRef taggedUnit(UnitCardRecipe recipe, const Json& tags) {
    // Sets the tags outright, unlike taggedCard, which merges them. The lambda holds only a
    // reference to the tags, so it must run before this call returns.
    return makeUnitCard(recipe, [&tags](CardModel& card) { card.aiTags = AITags::fromJson(tags); });
}

// A personality whose willingness roll always passes: the spell weight is so high that every
// threshold is above 1.
inline std::shared_ptr<const AIPersonality> eagerCaster() {
    AIPersonality personality = AIPersonality::defaultPersonality();
    personality.cardPreferences.spellPriority = 10.0;
    personality.strategy.aggressionLevel = 1.0;
    return std::make_shared<const AIPersonality>(personality);
}

// A match in player 1's main phase on an empty board (no walls, champions or castles unless a test
// places them), with player 1 played by the computer. Player 1 sees the whole board unless a test says
// otherwise; the computer's console lines and sent actions are kept.
class AISpellTest : public ::testing::Test {
public:
    // The order matters: the game needs champions, decks and the end of the mulligan before its
    // state can be rearranged, and the controller comes last, when board, sight and log capture
    // are in place.
    AISpellTest() {
        AnimationConfig::resetForTesting();
        auto filler = [](const std::string& prefix) {
            std::vector<CardRef> cards;
            for (int i = 0; i < 20; ++i)
                cards.push_back(makeSpellCard(1, "neutral", prefix + std::to_string(i)));
            return cards;
        };
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}),
                            filler("a"), "Alice",
                            makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            filler("b"), "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        GameState& board = state();
        // Copies the units first, because removeUnit changes the collection that would otherwise
        // be walked.
        std::vector<UnitRef> everyone(board.allUnits().begin(), board.allUnits().end());
        for (const UnitRef& unit : everyone)
            board.removeUnit(unit);
        for (PlayerState* player : {&board.player1, &board.player2}) {
            // Removing the units from the board is not enough; the players hold their own
            // references to champion and castle, and these have to be dropped too.
            player->champion = nullptr;
            player->castle = nullptr;
            player->scrapPile.clear();
            player->hand.clear();
            // A fixed amount for both sides, so affordability depends only on the cards a test
            // adds to the emptied hand.
            player->flow = 10;
        }
        board.phase = GamePhase::mainPhase;
        board.currentPlayer = Player::player1;
        board.turnNumber = 4;
        seeAll();
        // The hook keeps a pointer to this fixture, so the earlier hook is saved here and put back
        // in the destructor before the console vector is gone.
        previousHook = Log::setCaptureHook([this](const std::string& line) { console.push_back(line); });
        useController(eagerCaster());
    }
    ~AISpellTest() override { Log::setCaptureHook(previousHook); }

    GameState& state() { return game.arrangeState(); }
    PlayerState& alice() { return state().player1; }
    PlayerState& bob() { return state().player2; }

    void useController(std::shared_ptr<const AIPersonality> personality, AIConfig config = {}) {
        ai = std::make_unique<AIController>(Player::player1, game, config, std::move(personality));
        // The personality can replace the settings given to the constructor, so they are written
        // again afterwards and the config passed in is the one that counts.
        AISpellStepAccess::useRunSettings(*ai, config);
        // Drops whatever was logged while the controller was being built, so a test sees only
        // lines from its own calls.
        console.clear();
        ai->post = recordingPost(game, sent);
    }

    void seeAll() {
        // Covers rows and columns 0 to 14, which is 225 cells, and replaces any earlier sight.
        PositionSet all;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                all.insert({row, col});
        state().visiblePositions[Player::player1] = all;
    }
    // Replaces the sight instead of adding to it; an empty list leaves player 1 seeing nothing.
    void seeOnly(std::vector<Position> cells) {
        PositionSet seen;
        for (Position cell : cells)
            seen.insert(cell);
        state().visiblePositions[Player::player1] = seen;
    }

    // Puts the unit straight onto the board without playing a card, so neither Flow nor hand
    // changes. A refused cell throws at once, which shows a wrong scene where it was written and
    // not in a later check.
    UnitRef place(CardRef card, Player owner, Position at, UnitCategory category = UnitCategory::unit) {
        auto unit = std::make_shared<UnitOnBoard>(card, state().generateInstanceId(std::string(enumName(owner))), owner,
                                                  at, UnitPlacement{.category = category});
        if (!state().placeUnit(unit, at))
            throw std::logic_error("could not place " + card->name + " at " + at.toString());
        // Only a champion is also entered in the player's record here. A castle placed as a
        // building gets no such entry from this function.
        if (category == UnitCategory::champion)
            state().getPlayerState(owner).champion = unit;
        return unit;
    }
    UnitRef place(UnitCardRecipe recipe, Player owner, Position at, UnitCategory category = UnitCategory::unit) {
        return place(makeUnitCard(recipe), owner, at, category);
    }

    void castSpells() { AISpellStepAccess::castSpells(*ai, alice()); }

    // The computer's lines without their "[AIController] " prefix.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        const std::string prefix = "[AIController] ";
        for (const std::string& line : console)
            if (line.rfind(prefix, 0) == 0)
                result.push_back(line.substr(prefix.size()));
        return result;
    }
    bool logged(const std::string& line) const {
        // Kept in a variable because lines() returns a new vector on each call, and begin and end
        // must belong to the same one.
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // The lines of the step that begin with "  -> ": its reasons.
    std::vector<std::string> reasons() const {
        std::vector<std::string> result;
        for (const std::string& line : lines())
            if (line.rfind("  -> ", 0) == 0)
                result.push_back(line);
        return result;
    }

    // The order of these members matters: context reads time, game is built from context, and the
    // controller works on game. Destruction runs in reverse, so the controller goes first.
    VirtualTime time;
    std::shared_ptr<MatchContext> context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(11));
    GameManager game{context};
    std::unique_ptr<AIController> ai;
    std::vector<GameActionMessage> sent;
    std::vector<std::string> console;
    std::function<void(const std::string&)> previousHook;
};

}  // namespace testing
}  // namespace quorvane

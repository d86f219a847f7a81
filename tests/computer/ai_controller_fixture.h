#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "computer/ai_controller.h"
#include "computer/recording_post.h"
#include "content/animation_config.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "net/game_action_message.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// A started match on a virtual clock whose seats the computer plays, with one computer controller for
// player 1 and its decision log kept (without the "[AIController] " prefix). Units placed by `put` stand
// in the middle of the board, far from both bases.
class ComputerSeatFixture {
public:
    static constexpr std::string_view kPrefix = "[AIController] ";

    explicit ComputerSeatFixture(std::uint64_t seed = 7, AIConfig config = AIConfig::matchSeatDefaults()) {
        AnimationConfig::resetForTesting();
        previousHook = Log::setCaptureHook([this](const std::string& line) {
            if (line.starts_with(kPrefix))
                lines.push_back(line.substr(kPrefix.size()));
        });
        game.setRandomSeed(seed);
        game.initializeGame(
            makeUnitCard(
                {.id = "alice_champion", .name = "Alice Champion", .move = 1, .attackRange = 1, .isHeroUnit = true}),
            TurnDeck("a"), "Alice",
            makeUnitCard(
                {.id = "bob_champion", .name = "Bob Champion", .move = 1, .attackRange = 1, .isHeroUnit = true}),
            TurnDeck("b"), "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        controller = std::make_unique<AIController>(Player::player1, game, config);
        controller->post = recordingPost(game, actions);
    }
    ~ComputerSeatFixture() {
        Log::setCaptureHook(previousHook);
        AnimationConfig::resetForTesting();
    }

    static std::vector<std::shared_ptr<const CardModel>> TurnDeck(const std::string& prefix) {
        std::vector<std::shared_ptr<const CardModel>> cards;
        for (int i = 1; i <= 20; ++i)
            cards.push_back(makeSpellCard(1, "neutral", prefix + std::to_string(i)));
        return cards;
    }

    GameState& state() { return game.arrangeState(); }

    UnitRef put(const std::shared_ptr<const CardModel>& card, Player owner, Position at, UnitPlacement placement = {}) {
        const std::string id = std::string(enumName(owner)) + "_unit_" + std::to_string(nextId++);
        auto unit = std::make_shared<UnitOnBoard>(card, id, owner, at, placement);
        if (!state().placeUnit(unit, at))
            throw std::logic_error("cannot place a unit at " + at.toString());
        return unit;
    }
    UnitRef put(const UnitCardRecipe& recipe, Player owner, Position at, UnitPlacement placement = {}) {
        return put(makeUnitCard(recipe), owner, at, placement);
    }
    // Player 1's posts that block movement, for narrowing the ways out.
    void fence(std::vector<Position> cells) {
        for (Position cell : cells)
            put(makeUnitCard(
                    {.id = "post", .name = "Post", .atk = 0, .move = 0, .attackRange = 0, .isStructure = true}),
                Player::player1, cell, {.category = UnitCategory::building, .blocksMovement = true});
    }

    // Makes it the unit's turn in the battle phase, with both seats' vision up to date.
    void battleTurnOf(const UnitRef& unit) {
        state().phase = GamePhase::battlePhase;
        state().currentPlayer = unit->owner;
        game.arrangeBattleUnit(unit);
        calculateVision(state(), Player::player1);
        calculateVision(state(), Player::player2);
    }

    // Plays the unit's battle turn; the lines it logged, the banner left out.
    std::vector<std::string> playTurn(const UnitRef& unit) {
        battleTurnOf(unit);
        lines.clear();
        started = time.clock().nowMs();
        runTask(controller->processBattleUnit(unit));
        elapsed = time.clock().nowMs() - started;
        return std::vector<std::string>(lines.begin() + std::min<std::ptrdiff_t>(3, std::ssize(lines)), lines.end());
    }

    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    VirtualTime time;
    std::shared_ptr<MatchContext> context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(7));
    GameManager game{context};
    std::unique_ptr<AIController> controller;
    std::vector<std::string> lines;
    std::vector<GameActionMessage> actions;
    std::int64_t started = 0;
    std::int64_t elapsed = 0;

private:
    std::function<void(const std::string&)> previousHook;
    int nextId = 100;
};

// Whether the card evaluator reads the "threat_level", "priority" and "movement" tags (not yet while it
// answers with fixed values); choices that turn on those tags are checked only then.
inline bool cardEvaluatorReadsTags() {
    auto card = makeUnitCard({}, [](CardModel& c) {
        c.aiTags = AITags{};
        c.aiTags->threatLevel = 9;
        c.aiTags->priority = 2;
        c.aiTags->movement = "flanking";
    });
    return AICardEvaluator::getThreatLevel(*card) == 9 && AICardEvaluator::getPriority(*card) == 2 &&
           AICardEvaluator::getMovementStyle(*card) == AIMovementStyle::flanking;
}

// Whether `expected` appears in `lines` in this order (other lines may stand between).
inline bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

}  // namespace quorvane::testing

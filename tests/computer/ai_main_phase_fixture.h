/*
 * Builds a ready-made match for testing the computer player's main phase and gives tests a way to
 * run its steps singly. MainPhaseMatch starts a game, overwrites its state to a fixed starting
 * point, creates the controller and sends the controller's posts through a recorder. A test then
 * arranges the board and hand, opens a DecisionLines to capture log lines, and calls one step
 * through the probe. Results are read from three places: the recorded actions, the captured lines
 * and the match state itself. The probe only borrows the controller, so the match must outlive it.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "computer/recording_post.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "net/game_action_message.h"
#include "support/match_fixture.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane {

// Runs the computer player's main-phase steps one at a time.
class AIControllerMainPhaseProbe {
public:
    explicit AIControllerMainPhaseProbe(AIController& controller) : ai(controller) {}

    // Looks the player up again at each call, so a step gets the state as the test last left it.
    const PlayerState& own() { return ai.state().getPlayerState(ai.aiPlayer); }
    // This step and the others that return a task are handed to runTask, so a test can call them
    // like ordinary functions.
    void mainPhase() { testing::runTask(ai.processMainPhaseActions()); }
    void demolishWalls() { testing::runTask(ai.tryDemolishWalls()); }
    void summon() { testing::runTask(ai.trySummonUnits(own())); }
    void items() { testing::runTask(ai.tryPlayItems(own())); }
    void traps() { testing::runTask(ai.tryPlaceTraps(own())); }
    void sockets() { testing::runTask(ai.trySocketCards(own())); }
    void abilities() { testing::runTask(ai.tryActivatedAbilities(own())); }
    // Unlike the steps above, this one is a direct call with no task to run.
    void manageTriggers() { ai.manageSocketTriggers(own()); }
    // Puts back the run settings a personality replaced, for tests of settings no personality gives.
    void useRunSettings(const AIConfig& config) { ai.runSettings = config; }

    // Static because the answer depends on the arguments alone; a test can ask without building a
    // match.
    static bool canReach(Position from, Position goal, const GameState& state, int height, int width) {
        return AIController::canReachPosition(from, goal, state, height, width);
    }
    std::shared_ptr<UnitOnBoard> itemTarget(const CardModel& card,
                                            const std::vector<std::shared_ptr<UnitOnBoard>>& units) {
        return ai.selectItemTarget(card, units);
    }
    std::optional<Position> trapCell(const std::vector<Position>& cells, const CardModel& card) {
        return ai.chooseBestTrapPosition(cells, card);
    }
    double socketValue(const CardModel& card) { return ai.evaluateSocketCardValue(card); }
    double triggerRelevance(const std::string& trigger) { return ai.evaluateTriggerRelevance(trigger); }
    bool shouldEnable(const SocketedCard& socketed, const std::string& trigger) {
        return ai.shouldEnableTrigger(socketed, trigger);
    }
    Position tokenCell(const std::vector<Position>& cells) { return ai.selectBestTokenPlacement(cells); }

    // A reference, not a copy: changes made through the probe, such as new run settings, reach the
    // match's own controller.
    AIController& ai;
};

namespace testing {

// The console lines of the computer player while it lives, without the "[AIController] " prefix.
class DecisionLines {
public:
    // The hook captures `this`, so the object must stay at one address while it is installed. The
    // hook that was there before is kept for the destructor.
    DecisionLines() {
        previous_ = Log::setCaptureHook([this](const std::string& line) {
            static const std::string prefix = "[AIController] ";
            if (line.starts_with(prefix))
                lines.push_back(line.substr(prefix.size()));
        });
    }
    // Puts back the earlier hook. Two overlapping captures must therefore end in reverse order of
    // their creation, or the wrong hook stays installed.
    ~DecisionLines() { Log::setCaptureHook(previous_); }
    // A copy would not be known to the hook, which fills the original's list, and its destructor
    // would put the old hook back a second time.
    DecisionLines(const DecisionLines&) = delete;
    DecisionLines& operator=(const DecisionLines&) = delete;

    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // For lines whose tail varies, such as a drawn number or a reason text.
    bool hasPrefix(const std::string& start) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
    }
    // Position of the first line equal to `line`, or -1.
    int indexOf(const std::string& line) const {
        auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
    }

    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

// A started match on a virtual clock whose computer seat (player 2 unless told otherwise) is in its main
// phase with an empty hand, 10 of 10 Flow and every cell in sight, and the controller of that seat.
class MainPhaseMatch {
public:
    struct Options {
        Player seat = Player::player2;
        std::uint64_t seed = 11;
        std::shared_ptr<const AIPersonality> personality{};
        AIConfig config{};  // kept even with a personality
    };

    // Delegates with a default Options, giving player 2, seed 11 and no personality.
    MainPhaseMatch() : MainPhaseMatch(Options{}) {}
    explicit MainPhaseMatch(Options options)
        : seat(options.seat),
          context(std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(options.seed))),
          game(context) {
        // The same seed goes to the context's Random and to the game, so a run can be repeated.
        game.setRandomSeed(options.seed);
        game.initializeGame(makeUnitCard({.id = "p1_champion", .name = "P1 Champion", .hp = 30, .isHeroUnit = true}),
                            filler("a"), "Alice",
                            makeUnitCard({.id = "p2_champion", .name = "P2 Champion", .hp = 30, .isHeroUnit = true}),
                            filler("b"), "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        // The mulligan is ended by a normal action first; the direct writes below then replace the
        // phase, seat and turn that the start left behind.
        game.apply(game_action::EndMulligan{});
        GameState& match = state();
        match.phase = GamePhase::mainPhase;
        match.currentPlayer = seat;
        match.turnNumber = 4;
        // Both seats get the same treatment, so a test can choose either one. Hands are emptied
        // here, after the start, and all 15 by 15 cells are marked visible to each side.
        for (Player side : {Player::player1, Player::player2}) {
            match.getPlayerState(side).hand.clear();
            match.getPlayerState(side).flow = 10;
            match.getPlayerState(side).flowCap = 10;
            for (int row = 0; row < 15; ++row)
                for (int col = 0; col < 15; ++col)
                    match.visiblePositions[side].insert(Position{row, col});
        }
        // Created once the state is in place. The run settings are written after construction
        // because a personality replaces them there, and the post is wired before any step can
        // run.
        controller = std::make_unique<AIController>(seat, game, options.config, options.personality);
        probe().useRunSettings(options.config);
        controller->post = recordingPost(game, actions);
    }

    GameState& state() { return game.arrangeState(); }
    PlayerState& own() { return state().getPlayerState(seat); }
    AIControllerMainPhaseProbe probe() { return AIControllerMainPhaseProbe(*controller); }

    // Puts a unit straight on the board without playing a card. The owner defaults to the computer
    // seat, and the instance id is drawn from the match state with a prefix made from the side.
    UnitRef place(std::shared_ptr<const CardModel> card, Position at, std::optional<Player> owner = std::nullopt,
                  UnitPlacement placement = {}) {
        const Player side = owner.value_or(seat);
        auto unit = std::make_shared<UnitOnBoard>(
            card, state().generateInstanceId(std::string(enumName(side)) + "_unit"), side, at, placement);
        // A refused cell throws, so a mistaken set-up stops the test instead of letting it go on
        // with a unit missing.
        if (!state().placeUnit(unit, at))
            throw std::logic_error("could not place a unit at " + at.toString());
        return unit;
    }
    // Takes every unit but the starting walls off the board; the seats keep their champion records.
    void clearBoardButWalls() { clearBoard(true); }
    // The units are copied to a list first, because removeUnit changes the collection being
    // walked. Champion records are not reset, so a test that wants no champion must also null
    // them.
    void clearBoard(bool keepWalls = false) {
        std::vector<UnitRef> units(state().allUnits().begin(), state().allUnits().end());
        for (const UnitRef& unit : units)
            if (!keepWalls || unit->card->id != "token_wall")
                state().removeUnit(unit);
    }
    // Keeps the order of posting, so one comparison checks both which actions were sent and how
    // many.
    std::vector<std::string> actionNames() const {
        std::vector<std::string> names;
        for (const GameActionMessage& message : actions)
            names.push_back(message.action);
        return names;
    }

    // Declared before context and game because members are built in declaration order: the context
    // needs this clock, and the game needs the context.
    VirtualTime time;
    Player seat;
    std::shared_ptr<MatchContext> context;
    GameManager game;
    std::unique_ptr<AIController> controller;
    std::vector<GameActionMessage> actions;

private:
    // Twenty spells with distinct ids, for example a_filler_1 to a_filler_20, to serve as a deck.
    static std::vector<std::shared_ptr<const CardModel>> filler(const std::string& prefix) {
        std::vector<std::shared_ptr<const CardModel>> cards;
        for (int i = 1; i <= 20; ++i)
            cards.push_back(makeSpellCard(9, "neutral", prefix + "_filler_" + std::to_string(i)));
        return cards;
    }
};

// Sets a card's AI tags "role" and "priority" (an adjustment for makeUnitCard).
inline void setRoleTags(CardModel& card, std::optional<std::string> role, std::optional<int> priority = std::nullopt) {
    // Starts from the tags the card already has, so its other tags survive. Role and priority are
    // both overwritten, and leaving out the priority clears it.
    AITags tags = card.aiTags.value_or(AITags{});
    tags.role = std::move(role);
    tags.priority = priority;
    card.aiTags = tags;
}

// A unit card with the AI tags "role" and "priority".
inline std::shared_ptr<const CardModel> taggedUnitCard(UnitCardRecipe recipe, std::string role, int priority) {
    return makeUnitCard(recipe, [&](CardModel& card) { setRoleTags(card, role, priority); });
}

}  // namespace testing
}  // namespace quorvane

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ai/ai_config.h"
#include "ai/ai_goal_manager.h"
#include "ai/threat_heatmap.h"
#include "foundation/random.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct AIPersonality;
struct GameActionMessage;
struct CardModel;
class AnimationQueue;

class GameManager;
class GameState;
struct PlayerState;
class UnitOnBoard;
struct SocketedCard;

// The computer player of one seat. It changes the match only through the facade's operations, as a
// person's input does; every action that succeeds is offered to `onAction`.
class AIController {
public:
    using MoveHook = std::function<QCoro::Task<std::optional<std::string>>(std::shared_ptr<UnitOnBoard>, Position)>;

    AIController(Player seat, GameManager& gameManager, AIConfig config = {},
                 std::shared_ptr<const AIPersonality> personality = nullptr);
    ~AIController();

    // The seat's whole main phase; never throws to the caller.
    QCoro::Task<> processTurn();
    // One unit's battle turn; never throws to the caller.
    QCoro::Task<> processBattleUnit(std::shared_ptr<UnitOnBoard> unit);

    // The stored personality, or the default one when none is stored.
    const AIPersonality& personality() const;
    void setPersonality(std::shared_ptr<const AIPersonality> value);

    Player seat() const { return aiPlayer; }
    const AIConfig& config() const { return runSettings; }
    bool isProcessing() const { return processing; }

    std::function<void(const GameActionMessage&)> onAction;
    std::function<void(std::shared_ptr<const CardModel>, Player)> onFaceUpContinuousSocket;
    MoveHook moveUnitAnimated;
    AnimationQueue* animationQueue = nullptr;

private:
    // Turn entry, pacing and logging.

    // Waits `ms` scaled by the animation speed, through the match clock; at once for 0 or less.
    QCoro::Task<> delay(int ms);
    static void log(std::string_view message);
    static void logError(std::string_view message, std::string_view error);
    GameState& state() const;

    // Battle turns.

    // Main phase steps. Each step builds its candidates afresh, logs why a candidate is skipped and
    // never throws to its caller.
    friend class AIControllerMainPhaseProbe;  // tests reach the steps one at a time

    QCoro::Task<> processMainPhaseActions();
    QCoro::Task<> tryDemolishWalls();
    // Breadth-first over the eight neighbours; only units that block movement stop the search.
    static bool canReachPosition(Position from, Position goal, const GameState& state, int height, int width);
    QCoro::Task<> trySummonUnits(PlayerState& playerState);
    QCoro::Task<> tryPlayItems(PlayerState& playerState);
    std::shared_ptr<UnitOnBoard> selectItemTarget(const CardModel& card,
                                                  const std::vector<std::shared_ptr<UnitOnBoard>>& candidates) const;
    QCoro::Task<> tryPlaceTraps(PlayerState& playerState);
    std::optional<Position> chooseBestTrapPosition(const std::vector<Position>& cells, const CardModel& card) const;
    QCoro::Task<> trySocketCards(PlayerState& playerState);
    double evaluateSocketCardValue(const CardModel& card) const;
    // The trigger of the card's first effect whose trigger begins with "when_".
    static std::optional<std::string> getCardTriggerCondition(const CardModel& card);
    double evaluateTriggerRelevance(const std::string& trigger) const;
    void manageSocketTriggers(PlayerState& playerState);
    bool shouldEnableTrigger(const SocketedCard& socketedCard, const std::string& trigger) const;
    QCoro::Task<> tryActivatedAbilities(PlayerState& playerState);
    Position selectBestTokenPlacement(const std::vector<Position>& cells);
    void offerAction(const GameActionMessage& message) const;

    // Spell step.
    QCoro::Task<> tryCastSpells(PlayerState& playerState);

    Player aiPlayer;
    GameManager& gameManager;
    AIConfig runSettings;
    std::shared_ptr<const AIPersonality> storedPersonality;
    bool processing = false;
    int unitsSummonedThisTurn = 0;
    std::optional<ThreatHeatmap> threatHeatmap;
    AIGoalManager goalManager;
    Random random;  // seeded from the match seed and the seat
};

}  // namespace quorvane

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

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
class UnitOnBoard;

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

    // Battle turns.

    // Main phase steps.

    // Spell step.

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

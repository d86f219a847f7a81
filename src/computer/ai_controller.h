#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
class UnitOnBoard;
struct PlayerState;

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

    // A socket slot chosen by a socket-targeting spell.
    struct SocketTarget {
        Player owner = Player::player1;
        int slotIndex = 0;
    };

    // Casts at most one spell of the hand through the facade's card activation; never throws.
    QCoro::Task<> tryCastSpells(PlayerState& playerState);
    bool spellNeedsTarget(const CardModel& card) const;
    std::shared_ptr<UnitOnBoard> selectSpellTarget(const CardModel& card) const;
    std::shared_ptr<UnitOnBoard> chooseSpellDamageTarget(const std::vector<std::shared_ptr<UnitOnBoard>>& candidates,
                                                         const CardModel& card) const;
    std::shared_ptr<UnitOnBoard> selectKarmicBalanceTarget() const;
    std::optional<std::pair<std::shared_ptr<UnitOnBoard>, std::shared_ptr<UnitOnBoard>>> selectSwapTargets() const;
    std::optional<SocketTarget> selectLumenarSocketTarget(bool faceUpOnly = false) const;
    std::optional<std::pair<SocketTarget, SocketTarget>> selectDualLumenarSocketTargets() const;
    // The first champion among the candidates, else the one of the highest threat level.
    std::shared_ptr<UnitOnBoard> selectBestDebuffTarget(
        const std::vector<std::shared_ptr<UnitOnBoard>>& candidates) const;
    // Printed costs of the "white" cards minus those of the "black" cards.
    static int calculateKarmaScore(const std::vector<std::shared_ptr<const CardModel>>& cards);
    std::optional<Position> selectStructurePlacement(const CardModel& card) const;
    std::optional<Position> selectFireTotemPlacement(const GameState& state) const;
    std::optional<Position> selectMeteorTarget(const CardModel& card) const;
    // A pause of the spell step, scaled by the animation speed.
    QCoro::Task<> spellStepPause(int ms);
    friend struct AISpellStepAccess;  // the spell step's tests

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

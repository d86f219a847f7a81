#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ai/ai_config.h"
#include "ai/ai_goal_manager.h"
#include "ai/ai_tactics.h"
#include "ai/threat_heatmap.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "match/action_result.h"
#include "model/game_action.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct AIPersonality;
struct CardModel;
class BattleAbility;
class GameState;

class GameManager;
struct PlayerState;
struct SocketedCard;
class UnitOnBoard;

// The computer player of one seat. It changes the match only through the facade's operations, as a
// person's input does; every action goes through `post` when it is set (the controller's one path of
// acts, which also tells the peer), else straight through the facade's door.
class AIController {
public:
    using MoveHook = std::function<QCoro::Task<std::optional<std::string>>(std::shared_ptr<UnitOnBoard>, Position)>;

    // With a personality the run settings are the personality's, whatever `config` says.
    AIController(Player seat, GameManager& gameManager, AIConfig config = {},
                 std::shared_ptr<const AIPersonality> personality = nullptr);
    ~AIController();

    // The seat's whole main phase; never throws to the caller, except TaskCancelled once stopped.
    QCoro::Task<> processTurn();
    // One unit's battle turn; never throws to the caller, except TaskCancelled once stopped.
    QCoro::Task<> processBattleUnit(std::shared_ptr<UnitOnBoard> unit);
    // Ends a turn that is still running: its next wait throws TaskCancelled instead of going on, so it
    // touches nothing after. Destroying the controller stops it too.
    void stop() { lifetime.dispose(); }

    // The stored personality, or the default one when none is stored.
    const AIPersonality& personality() const;
    // A personality also replaces the run settings; none keeps them.
    void setPersonality(std::shared_ptr<const AIPersonality> value);

    Player seat() const { return aiPlayer; }
    const AIConfig& config() const { return runSettings; }
    bool isProcessing() const { return processing; }

    using Post = std::function<ActionResult(const GameAction&)>;
    Post post;
    std::function<void(std::shared_ptr<const CardModel>, Player)> onFaceUpContinuousSocket;
    MoveHook moveUnitAnimated;
    // Its battle turns wait for the match's animations to end.
    bool waitsForAnimations = false;

    // ---- Turn entry, pacing and battle turns ----

    // White cards' costs minus black cards' costs; other karma counts nothing.
    static int calculateKarmaScore(const std::vector<std::shared_ptr<const CardModel>>& cards);
    // What attacking from where the unit stands is worth against its battle ability: 0 without targets,
    // else the best target (champion 180, castle 100, any other 20 or 45 when the estimate kills, plus
    // three times its threat level).
    static double bestAttackEstimate(const UnitOnBoard& attacker,
                                     const std::vector<std::shared_ptr<UnitOnBoard>>& targets);
    // The first enemy champion among the targets that the attacker's hit would bring to 0 HP, or null.
    static std::shared_ptr<UnitOnBoard> defeatableChampion(const UnitOnBoard& attacker,
                                                           const std::vector<std::shared_ptr<UnitOnBoard>>& targets);
    // The battle ability is used only when it scores above 0 and above the attack estimate; a tie attacks.
    static bool battleAbilityBeatsAttack(double abilityScore, double attackEstimate) {
        return abilityScore > attackEstimate && abilityScore > 0;
    }

    // The seed of a controller's own generator: the match seed mixed with the seat.
    static std::uint64_t generatorSeed(std::uint64_t matchSeed, Player seat);

    // ---- Battle abilities and their targets ----

    // Uses the unit's battle ability on the best target; true when it was used. Never throws.
    QCoro::Task<bool> useBattleAbilityAI(std::shared_ptr<UnitOnBoard> unit);

    std::optional<Position> selectBestLineAoeDirection(const UnitOnBoard& unit, const BattleAbility& ability) const;
    // The first champion, else the highest threat level (earlier wins a tie); null for an empty list.
    static std::shared_ptr<UnitOnBoard> selectBestDebuffTarget(
        const std::vector<std::shared_ptr<UnitOnBoard>>& targets);
    // The owner's unit of the lowest HP ratio below 0.8 (a champion's ratio counts 0.5 lower).
    static std::shared_ptr<UnitOnBoard> selectBestHealTarget(const std::vector<std::shared_ptr<UnitOnBoard>>& targets,
                                                             Player owner);
    // The hand card of lowest priority, the earlier winning a tie; the hand must not be empty.
    static std::shared_ptr<const CardModel> selectDiscardForAbility(
        const std::vector<std::shared_ptr<const CardModel>>& hand);

private:
    // Turn entry, pacing and logging.

    // Waits `ms` scaled by the animation speed, through the match clock; at once for 0 or less.
    QCoro::Task<> delay(int ms);
    static void log(std::string_view message);
    static void logError(std::string_view message, std::string_view error);
    const GameState& state() const;
    const AIPersonality* personalityForScoring() const { return &personality(); }

    // Battle turns.

    bool shouldDisengageAfterAttack(const UnitOnBoard& unit) const;
    QCoro::Task<> tryDisengageMove(std::shared_ptr<UnitOnBoard> unit);
    QCoro::Task<> runBattleUnit(std::shared_ptr<UnitOnBoard> unit);
    QCoro::Task<std::optional<std::string>> performMove(std::shared_ptr<UnitOnBoard> unit, Position cell);
    // Attack targets the seat can see: never a concealed or fogged enemy.
    std::vector<std::shared_ptr<UnitOnBoard>> visibleAttackTargets(const std::shared_ptr<UnitOnBoard>& unit) const;
    std::vector<std::shared_ptr<UnitOnBoard>> visibleOnly(std::vector<std::shared_ptr<UnitOnBoard>> units) const;
    // Logs and settles a successful attack; true when the match is now over.
    QCoro::Task<bool> afterAttack(std::shared_ptr<UnitOnBoard> unit);
    QCoro::Task<> waitForAnimations();
    QCoro::Task<bool> runBattleAbility(std::shared_ptr<UnitOnBoard> unit);

    // Main phase steps. Each step builds its candidates afresh, logs why a candidate is skipped and
    // never throws to its caller.
    friend class AIControllerMainPhaseProbe;  // tests reach the steps one at a time

    QCoro::Task<> processMainPhaseActions();
    QCoro::Task<> tryDemolishWalls();
    // Breadth-first over the eight neighbours; only units that block movement stop the search.
    static bool canReachPosition(Position from, Position goal, const GameState& state, int height, int width);
    QCoro::Task<> trySummonUnits(const PlayerState& playerState);
    QCoro::Task<> tryPlayItems(const PlayerState& playerState);
    std::shared_ptr<UnitOnBoard> selectItemTarget(const CardModel& card,
                                                  const std::vector<std::shared_ptr<UnitOnBoard>>& candidates) const;
    QCoro::Task<> tryPlaceTraps(const PlayerState& playerState);
    std::optional<Position> chooseBestTrapPosition(const std::vector<Position>& cells, const CardModel& card) const;
    QCoro::Task<> trySocketCards(const PlayerState& playerState);
    double evaluateSocketCardValue(const CardModel& card) const;
    // The trigger of the card's first effect whose trigger begins with "when_".
    static std::optional<std::string> getCardTriggerCondition(const CardModel& card);
    double evaluateTriggerRelevance(const std::string& trigger) const;
    void manageSocketTriggers(const PlayerState& playerState);
    bool shouldEnableTrigger(const SocketedCard& socketedCard, const std::string& trigger) const;
    QCoro::Task<> tryActivatedAbilities(const PlayerState& playerState);
    Position selectBestTokenPlacement(const std::vector<Position>& cells);
    // Every action of the seat: through `post`, or the facade's door without one.
    ActionResult act(const GameAction& action);
    // The door takes the play as the match stands (its dry run, `GameManager::check`): the seat picks only such
    // plays; a refused one is logged and left.
    bool doorTakes(const GameAction& action) const;
    // Waits for the started activation's display, then resolves it; false (logged) when it fails.
    QCoro::Task<bool> resolveShownActivation();

    // Spell step.

    // A socket slot chosen by a socket-targeting spell.
    struct SocketTarget {
        Player owner = Player::player1;
        int slotIndex = 0;
    };

    // Casts at most one spell of the hand through the facade's card activation; never throws.
    QCoro::Task<> tryCastSpells(const PlayerState& playerState);
    bool spellNeedsTarget(const CardModel& card) const;
    std::shared_ptr<UnitOnBoard> selectSpellTarget(const CardModel& card) const;
    std::shared_ptr<UnitOnBoard> chooseSpellDamageTarget(const std::vector<std::shared_ptr<UnitOnBoard>>& candidates,
                                                         const CardModel& card) const;
    std::shared_ptr<UnitOnBoard> selectKarmicBalanceTarget() const;
    std::optional<std::pair<std::shared_ptr<UnitOnBoard>, std::shared_ptr<UnitOnBoard>>> selectSwapTargets() const;
    std::optional<SocketTarget> selectLumenarSocketTarget(bool faceUpOnly = false) const;
    std::optional<std::pair<SocketTarget, SocketTarget>> selectDualLumenarSocketTargets() const;
    std::optional<Position> selectStructurePlacement(const CardModel& card) const;
    std::optional<Position> selectFireTotemPlacement(const GameState& gameState) const;
    std::optional<Position> selectMeteorTarget(const CardModel& card) const;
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
    // Every wait of a turn goes through it (`stop`).
    TaskGuard lifetime;
};

}  // namespace quorvane

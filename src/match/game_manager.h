#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "ai/ai_config.h"
#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "chain/response_manager.h"
#include "foundation/task_guard.h"
#include "match/battle_action_executor.h"
#include "match/card_activation_executor.h"
#include "match/combat_executor.h"
#include "match/game_start_executor.h"
#include "match/item_system_executor.h"
#include "match/setup_executor.h"
#include "match/spell_effect_executor.h"
#include "match/summon_executor.h"
#include "match/turn_manager.h"
#include "model/card_activation_manager.h"
#include "model/game_state.h"
#include "model/match_context.h"
#include "presentation/game_animation_helper.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/socket_notification_controller.h"
#include "presentation/vfx_controller.h"
#include "rules/activated_ability_system.h"
#include "rules/aura_system.h"
#include "rules/battle_ability_system.h"
#include "rules/battle_turn_trigger_system.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"
#include "rules/pathfinder.h"

namespace quorvane {

// How a new match is set up besides its seats' cards and names.
struct GameOptions {
    Player aiPlayer = Player::player2;
    bool debugMode = false;  // this client plays the computer seats itself
    bool isMultiplayer = false;
    std::shared_ptr<const CardModel> player1Castle{};  // null: the seat's default castle
    std::shared_ptr<const CardModel> player2Castle{};
    std::optional<bool> player1IsAI{};  // none: `aiPlayer` decides
    std::optional<bool> player2IsAI{};
    std::shared_ptr<const CardModel> wallCard{};  // null: the built-in wall
};

// The facade of one match. The match controller, the computer player and the remote player change a
// match only through its operations, each of which checks what it is given and returns the reason when
// it refuses (changing nothing). It owns every per-match object: the state, the turn loop, the response
// and chain machinery, the stateful rules systems, the match's presentation controllers and the
// executors, and wires them together.
//
// The executors exist only after `initializeGame`; each later `initializeGame` ends the running loop
// (its waits fail with "Game reset") and replaces the state and the executors, while the systems, the
// controllers, the generator and the owner's callbacks carry over.
class GameManager {
public:
    using CardRef = std::shared_ptr<const CardModel>;

    // The context's clock, generator, ids and diagnostics serve every match this facade runs.
    explicit GameManager(std::shared_ptr<MatchContext> context);
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    ~GameManager();

    std::shared_ptr<MatchContext> context;
    std::optional<std::uint64_t> seed;
    // The run settings of the match's computer seats: idle (mode skip, no delay) until the owner sets them.
    AIConfig aiConfig = idleAIConfig();

    HitsplatController hitsplatController;
    SocketNotificationController socketNotificationController;
    VfxController vfxController;
    GameAnimationHelper animationHelper;
    ResponseManager responseManager;
    TurnManager turnManager;
    CardActivationManager activationManager;
    ChainController chainController;
    ContinuousSocketSystem continuousSocketSystem;
    OnKillSystem onKillSystem;
    OnDeathSystem onDeathSystem;
    BattleTurnTriggerSystem battleTurnTriggerSystem;
    ActivatedAbilitySystem activatedAbilitySystem;
    BerserkSystem berserkSystem;
    EndOfBattlePhaseSystem endOfBattlePhaseSystem;
    AuraSystem auraSystem;
    // Set by the owner before `initializeGame`; may stay null.
    UnitOverlayController* unitOverlayController = nullptr;

    std::unique_ptr<GameState> gameState;
    std::unique_ptr<SetupExecutor> setupExecutor;
    std::unique_ptr<SpellEffectExecutor> spellEffectExecutor;
    std::unique_ptr<ItemSystemExecutor> itemSystemExecutor;
    std::unique_ptr<CardActivationExecutor> cardActivationExecutor;
    std::unique_ptr<CombatExecutor> combatExecutor;
    std::unique_ptr<BattleActionExecutor> battleActionExecutor;
    std::unique_ptr<SummonExecutor> summonExecutor;
    std::unique_ptr<GameStartExecutor> gameStartExecutor;

    std::function<void()> onGameStarted;
    std::function<void(const DrawVfxInfo&, Player)> onDrawVfx;

    // ---- Set-up ----

    // Reseeds the match generator in place (the state's generator, and the berserk and end-of-battle
    // rules', which draw from it).
    void setRandomSeed(std::uint64_t value);
    // The owner sets the run settings once, before `initializeGame`.
    void setAIConfig(const AIConfig& config) { aiConfig = config; }
    // Mode skip, no delays, aggression 0.5, summon limit 2, no reactive holding.
    static AIConfig idleAIConfig();
    void initializeGame(CardRef player1Champion, std::vector<CardRef> player1Deck, const std::string& player1Name,
                        CardRef player2Champion, std::vector<CardRef> player2Deck, const std::string& player2Name,
                        GameOptions options = {});
    void registerTokenCards(const std::vector<CardRef>& cards);
    std::string getPlayerName(Player player) const;
    void recalculateAuras();

    // The set-up executor's steps for the current player: the end of the mulligan, the cells where its
    // champion and castle may stand, and their placement (the player-facing reason when refused).
    void endMulliganPhase() { setupExecutor->endMulliganPhase(); }
    std::vector<Position> getValidChampionPositions() const { return setupExecutor->getValidChampionPositions(); }
    std::vector<Position> getValidCastlePositions() const { return setupExecutor->getValidCastlePositions(); }
    std::optional<std::string> placeChampionDuringSetup(Position cell) {
        return setupExecutor->placeChampionDuringSetup(cell);
    }
    std::optional<std::string> placeCastleDuringSetup(Position cell) {
        return setupExecutor->placeCastleDuringSetup(cell);
    }
    std::optional<std::string> placeKingDuringSetup() { return setupExecutor->placeKingDuringSetup(); }

    bool isInMulliganPhase() const { return gameState && gameState->phase == GamePhase::mulligan; }
    bool isInSetup() const { return gameState && gameState->phase == GamePhase::setup; }
    SetupSubPhase setupSubPhase() const { return setupExecutor->subPhase; }
    std::vector<UnitRef> battleOrder() const { return turnManager.battleOrder(); }
    int currentBattleIndex() const { return turnManager.currentBattleIndex; }

    // ---- Operations: an error text, or none when done ----

    std::optional<std::string> moveUnit(const UnitRef& unit, Position target);
    std::vector<Position> getValidMovePositions(const UnitRef& unit) const;
    std::optional<PathResult> getPathTo(const UnitRef& unit, Position target) const;
    std::vector<UnitRef> getValidAttackTargets(const UnitRef& attacker) const;
    std::vector<Position> getAttackableTileUpgradePositions(const UnitRef& attacker) const;
    QCoro::Task<std::optional<std::string>> attackTileUpgrade(UnitRef attacker, Position cell);
    std::optional<std::string> placeTrap(const CardRef& card, Position cell);
    std::optional<std::string> useActivatedAbility(const UnitRef& unit, std::int64_t index,
                                                   const CardRef& cardToDiscard = nullptr);
    std::vector<ActivatedAbility> getUnitActivatedAbilities(const UnitRef& unit) const;
    std::optional<BattleAbility> getUnitBattleAbility(const UnitRef& unit) const;
    std::vector<UnitRef> getBattleAbilityTargets(const UnitRef& unit) const;
    std::vector<Position> getBattleAbilityPlacements(const UnitRef& unit) const;
    std::vector<Position> getBattleAbilityLinePositions(const UnitRef& unit) const;
    BattleAbilityCheckResult canUseBattleAbility(const UnitRef& unit) const;
    std::optional<CardActivationDisplayInfo> getActivationDisplayInfo(Player viewer) const;
    std::vector<Position> getValidActivatedAbilityPlacements(const UnitRef& unit, std::int64_t index) const;
    std::optional<std::string> useActivatedAbilityWithPlacement(const UnitRef& unit, std::int64_t index, Position cell,
                                                                const CardRef& cardToDiscard = nullptr);
    // The older direct play from the current player's hand (development board screen): no activation
    // queue, no chain, no cast costs, the printed cost.
    std::optional<std::string> playCard(const CardRef& card, Position cell);
    std::optional<std::string> demolishWall(const UnitRef& wall);
    std::optional<std::string> attackWithUnit(const UnitRef& attacker, const UnitRef& defender,
                                              const std::optional<std::string>& manifest = std::nullopt);
    QCoro::Task<std::optional<std::string>> attackWithUnitAnimated(UnitRef attacker, UnitRef defender,
                                                                   std::optional<std::string> manifest = std::nullopt);
    QCoro::Task<std::optional<std::string>> useBattleAbility(UnitRef unit, CardRef cardToDiscard,
                                                             std::optional<Position> target,
                                                             std::optional<std::int64_t> chosenCostAmount = {});
    std::optional<std::string> equipItemToUnit(const CardRef& card, const UnitRef& unit);
    std::optional<std::string> unequipItemFromUnit(const UnitRef& unit, std::int64_t slot);
    std::optional<std::string> useItemAbility(const UnitRef& unit, std::int64_t slot);
    std::optional<std::string> startCardActivation(const CardRef& card, CardActivationTargets targets = {},
                                                   bool fromSocket = false);
    std::optional<std::string> resolveCurrentActivation();
    std::optional<std::string> placeUnitAfterCast(const CardRef& card, Position cell);
    void skipBattleAction();
    void completeBattleAction();
    // Ends a person's main phase; nothing during set-up or after the end of the match.
    void endTurn();
    // A person's standby phase that waits for an optional effect ends when the person passes.
    void endStandbyPhase();
    // The seat holding priority in the open response window passes.
    void passResponsePriority();
    // The whole match loop; the owner starts it once set-up is complete.
    QCoro::Task<void> startTurnProcessing();

    // ---- Effect hooks of the turn loop ----

    AuraHealResult processAuraHeals(Player player);
    QCoro::Task<void> processBattleTurnStartEffects(UnitRef unit);
    QCoro::Task<void> processBattlePhaseEndEffects();
    QCoro::Task<void> processEndOfBattlePhaseEffects();

private:
    struct RetiredMatch;

    std::optional<std::string> playUnit(const CardRef& card, Position cell);
    void playSpell(const CardRef& card);
    void playTrap(const CardRef& card);
    void startGame();
    void checkGameOver();
    void clearBuffDebuffOverlays(UnitOnBoard& unit);
    void createExecutors();
    void wireTurnManager();
    void defeatUnit(const UnitRef& unit, const UnitRef& killer);
    QCoro::Task<void> runBattlePhaseEnd();
    QCoro::Task<std::optional<std::string>> moveUnitLater(UnitRef unit, Position target);
    void recomputeVision();
    bool isVisible(Position cell, Player seat) const;
    // Has not attacked, is not tapped, may declare attacks, and acts now in the battle phase.
    bool mayAttackNow(const UnitOnBoard& attacker) const;
    void diagnose(const std::string& line) const;
    LogCallback diagnostics();

    // The state and executors a reset replaced, kept until the next reset so that a loop still unwinding
    // from the reset never reaches freed objects.
    std::unique_ptr<RetiredMatch> retired_;
    // The facade's own pauses in tasks that the turn loop or an operation leaves running: they end when
    // the facade goes.
    TaskGuard guard_;
};

}  // namespace quorvane

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include <QCoro/QCoroTask>

#include "ai/ai_config.h"
#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "chain/response_manager.h"
#include "foundation/clock.h"
#include "foundation/task_guard.h"
#include "match/action_result.h"
#include "match/battle_action_executor.h"
#include "match/card_activation_executor.h"
#include "match/combat_executor.h"
#include "match/game_start_executor.h"
#include "match/item_system_executor.h"
#include "match/match_hooks.h"
#include "match/match_watcher.h"
#include "match/scripted_edit.h"
#include "match/setup_executor.h"
#include "match/spell_effect_executor.h"
#include "match/summon_executor.h"
#include "match/turn_manager.h"
#include "model/card_activation_manager.h"
#include "model/game_action.h"
#include "model/game_state.h"
#include "model/match_context.h"
#include "rules/activated_ability_system.h"
#include "rules/aura_system.h"
#include "rules/battle_ability_system.h"
#include "rules/battle_turn_trigger_system.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"
#include "rules/pathfinder.h"
#include "rules/win_condition.h"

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
    std::shared_ptr<const CardModel> player1Relic{};
    std::shared_ptr<const CardModel> player2Relic{};
    // A seat's hand and deck as the host of a network match dealt them, in place of this copy's own deal.
    struct Opening {
        std::vector<std::shared_ptr<const CardModel>> hand;
        std::vector<std::shared_ptr<const CardModel>> deck;
    };
    std::optional<Opening> player1Opening{};
    std::optional<Opening> player2Opening{};
};

// The facade of one match. The match controller, the computer player and the remote player change a
// match only through its operations, each of which checks what it is given and returns the reason when
// it refuses (changing nothing); they read it through const views. It owns every per-match object: the
// state, the turn loop, the response and chain machinery, the stateful rules systems, the match's
// executors, and wires them together and to its one owner's hooks. What the screens show it reports
// as typed events to its context's sink; the moments it waits for (an attack's impact, a death's removal,
// a battle ability's effects, the presentation settled) are its hooks' awaitable steps.
//
// The executors exist only after `initializeGame`; each later `initializeGame` ends the running loop
// (its waits fail with "Game reset") and replaces the state and the executors, while the systems, the
// controllers, the generator and the hooks carry over.
class GameManager {
public:
    using CardRef = std::shared_ptr<const CardModel>;

    // The context's clock, generator, ids and diagnostics serve every match this facade runs. `hooks`
    // (may be null: nobody watches) outlive the facade.
    explicit GameManager(std::shared_ptr<MatchContext> context, MatchHooks* hooks = nullptr);
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    ~GameManager();

    // ---- Views ----

    MatchContext& matchContext() const { return *context; }
    const std::shared_ptr<MatchContext>& sharedContext() const { return context; }
    std::optional<std::uint64_t> matchSeed() const { return seed; }
    const AIConfig& runSettings() const { return aiConfig; }
    // A match has been set up (`initializeGame`); the views below that read it need one.
    bool hasMatch() const { return gameState != nullptr; }
    const GameState& state() const { return *gameState; }
    const TurnManager& turns() const { return turnManager; }
    const CardActivationManager& activations() const { return activationManager; }
    const ResponseManager& responses() const { return turnManager.responses(); }
    // The state to arrange a board before its loop runs: scenarios, a story battle's set-up and tests.
    // The play of a match never goes through it; scripted actions and development aids use the scripted
    // edits below.
    GameState& arrangeState() {
        ++arrangeCalls_;
        return *gameState;
    }
    // The unit whose battle turn runs on such a board, as the turn loop would set it.
    void arrangeBattleUnit(UnitRef unit) { turnManager.arrangeBattleUnit(std::move(unit)); }
    // Such a board that starts in the battle phase: its battle order is built now, and its battle phase
    // runs alone (every socket out of cooldown, each unit of the order its turn) when the owner starts it
    // (game_manager_prepared_board.cpp).
    void prepareBattlePhase();
    QCoro::Task<void> runPreparedBattlePhase();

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

    // Where the match stands in its opening and battle phase.
    bool isInMulliganPhase() const { return gameState && gameState->phase == GamePhase::mulligan; }
    bool isInSetup() const { return gameState && gameState->phase == GamePhase::setup; }
    // What the local person places next; with a seat, what that seat places next (its own step in a network
    // match, where each seat places at its pace).
    SetupSubPhase setupSubPhase(std::optional<Player> seat = std::nullopt) const {
        return seat ? setupExecutor->subPhaseOf(*seat) : setupExecutor->subPhase();
    }
    // A network match whose local seat has placed both pieces while the other seat has not.
    bool isWaitingForRemoteSetup() const { return setupExecutor && setupExecutor->isWaitingForRemoteSetup(); }
    std::vector<UnitRef> battleOrder() const { return turnManager.battleOrder(); }
    int currentBattleIndex() const { return turnManager.currentBattleIndex(); }
    // The cells where the seat (the current player when absent) may place its champion, and its castle,
    // in the set-up.
    std::vector<Position> validChampionPositions(std::optional<Player> seat = std::nullopt) const;
    std::vector<Position> validCastlePositions(std::optional<Player> seat = std::nullopt) const;

    // ---- Views of the rules for a card or unit ----

    CardRef tokenCard(const std::string& id) const;
    std::vector<UnitRef> validTributeTargets(const CardModel& card, Player seat) const;
    // The seat's anchors for the card (the current player when absent); the cells of the `leaving` units (the
    // summon's sacrifices) count as free.
    std::vector<Position> validSummonPlacements(const CardModel& card, std::optional<Player> seat = std::nullopt,
                                                const std::vector<UnitRef>& leaving = {}) const;
    std::vector<UnitRef> validEquipTargets(const CardModel& card) const;
    std::vector<UnitRef> battleAbilityHealTargets(const UnitOnBoard& unit) const;
    AbilityCheckResult canUseActivatedAbility(const UnitOnBoard& unit, std::int64_t index) const;

    // ---- Sockets and the hand ----

    // Face-up continuous socket cards apply their modifiers again.
    void refreshSocketModifiers();

    // ---- Presentation the owner shows ----

    // The hooks' "presentation settled" barrier; at once without hooks.
    QCoro::Task<void> waitForAnimations();
    // The shown card play has been displayed long enough; and the wait for that.
    void signalActivationDisplayComplete();
    QCoro::Task<void> waitForActivationDisplay();
    // A resolved spell's effects may go on with pauses; a seat's next play waits until they have ended.
    QCoro::Task<void> waitForPlayEffects();
    // Ends the running loop: its waits fail with "Game reset".
    void stopLoop();

    // ---- The one door of a seat's actions ----

    // Checks the action for its seat, turn, phase, unit, reach and range and applies it, or refuses it and
    // changes nothing (but what its rules still take: a card lost to a unit its seat could not see, a play
    // that fizzles as it resolves, a battle ability's line in the match log). The person's, the computer's and
    // the peer's actions all come through here; once the match is over every one is refused.
    ActionResult apply(const GameAction& action);
    // The dry run of `apply`: the same checks in the same order, with the same words, changing nothing;
    // past the door's own checks it asks the const checks of the operation that carries the act out (a
    // card's play or its resolution, a trap, a socket, an item, an ability, an attack, a set-up placement, a
    // response), which that operation asks itself. It answers as the acting seat knows the board: a cell
    // where a unit that seat could not see stands counts as free (the act itself then meets the unit), so
    // that no answer tells where such a unit stands. None: `apply` would take the action.
    std::optional<ActionRefusal> check(const GameAction& action) const;

    // ---- What a unit may do, and the match's own steps ----

    // Where the unit may move and its way there, as its seat sees the board: a unit the seat cannot see
    // leaves no hole and does not bar the way.
    std::vector<Position> getValidMovePositions(const UnitRef& unit) const;
    std::optional<PathResult> getPathTo(const UnitRef& unit, Position target) const;
    // The part of that way the unit really walks: it stops on the last cell it may end on before a unit
    // its seat could not see. None when the seat sees no way there.
    std::optional<PathResult> walkedPath(const UnitOnBoard& unit, Position target) const;
    std::vector<UnitRef> getValidAttackTargets(const UnitRef& attacker) const;
    // The unit's berserk or feral turn runs now: it acts by itself, whatever its owner asks.
    bool isUnderBerserkAction(const UnitRef& unit) const;
    std::vector<Position> getAttackableTileUpgradePositions(const UnitRef& attacker) const;
    std::vector<ActivatedAbility> getUnitActivatedAbilities(const UnitRef& unit) const;
    std::optional<BattleAbility> getUnitBattleAbility(const UnitRef& unit) const;
    std::vector<UnitRef> getBattleAbilityTargets(const UnitRef& unit) const;
    std::vector<Position> getBattleAbilityPlacements(const UnitRef& unit) const;
    std::vector<Position> getBattleAbilityLinePositions(const UnitRef& unit) const;
    BattleAbilityCheckResult canUseBattleAbility(const UnitRef& unit) const;
    std::optional<CardActivationDisplayInfo> getActivationDisplayInfo(Player viewer) const;
    std::vector<Position> getValidActivatedAbilityPlacements(const UnitRef& unit, std::int64_t index) const;
    // Ends the match with `winner` as its winner, outside its rules (a scripted end): reported, logged and
    // ended like a decided match; nothing after game over.
    void concludeMatch(Player winner, const std::string& reason);
    // The match's result: the one it was concluded with, else what its rules say of its state.
    GameOverResult result() const;
    // The whole match loop; the owner starts it once set-up is complete.
    QCoro::Task<void> startTurnProcessing();

    // ---- A watcher beside the owner (a story told over the match) ----

    // The watcher is told of the match's turns, phases, set-up and chain events after the match's own
    // wiring; it outlives its watch or ends it with `unwatch`. False, and nothing changes, while another
    // watcher watches.
    bool watch(MatchWatcher& watcher);
    void unwatch(const MatchWatcher& watcher);
    // A person's main phase ends (a story's scripted end of turn); elsewhere nothing changes.
    void endMainPhase() { turnManager.endMainPhase(); }

    // ---- Scripted edits: a story's scripted actions and the development aids ----

    // Changes outside the rules while a match runs: none is a seat's action, so no turn, phase, cost or
    // reach applies. Each checks what it is given and, when it refuses, returns the reason and changes
    // nothing (game_manager_scripted_edits.cpp).

    // The card joins the end of the seat's hand.
    std::optional<std::string> putCardInHand(Player seat, CardRef card);
    // The top card of the seat's deck joins the end of its hand; "Deck is empty!" when there is none.
    std::optional<std::string> drawCardToHand(Player seat);
    // The seat's hand card at `index` goes to its scrap pile.
    std::optional<std::string> scrapHandCard(Player seat, std::int64_t index);
    // The seat's Flow becomes `amount`, held to its cap as `cap` says; never below 0.
    std::optional<std::string> setFlow(Player seat, std::int64_t amount, FlowCap cap);
    // A unit not yet on the board stands at its own position: every cell of its footprint on the board,
    // enterable and free. Both seats' vision follows.
    std::optional<std::string> placeNewUnit(const UnitRef& unit);
    // The unit at the cell leaves the board; its card goes to its owner's scrap pile unless it is a building.
    std::optional<std::string> removeUnitAt(Position cell);
    // The unit at `from` moves to the free cell `to` as a move does, without path or reach; a unit that
    // has moved already or has no move left stays.
    std::optional<std::string> relocateUnit(Position from, Position to);
    // The unit's number grows by `amount` (a negative amount lowers it); HP stays within 0 .. its card's HP
    // and a unit at 0 HP stays on the board.
    std::optional<std::string> changeUnitStat(Position cell, UnitStat stat, std::int64_t amount);
    std::optional<std::string> setUnitHp(Position cell, std::int64_t hp);
    // The phase field alone changes; the turn loop is not told.
    std::optional<std::string> forcePhase(GamePhase phase);

    // ---- Effect hooks of the turn loop ----

    AuraHealResult processAuraHeals(Player player);
    QCoro::Task<void> processBattleTurnStartEffects(UnitRef unit);
    QCoro::Task<void> processBattlePhaseEndEffects();
    QCoro::Task<void> processEndOfBattlePhaseEffects();

private:
    // Tests look inside through it (tests/support).
    friend struct GameManagerProbe;
    struct RetiredMatch;
    class Wiring;
    template <typename Game>
    struct ActionDoor;

    // ---- The operations the door carries out once its checks pass; tests reach them through the probe ----

    // Ends the mulligan phase once every seat this client answers for is done.
    void endMulliganPhase();
    // The seat keeps its opening hand, or redraws it from `random` (once per match).
    void keepOpeningHand(Player seat);
    std::optional<std::string> mulligan(Player seat, Random& random);
    // Without `seat` the current player places.
    std::optional<std::string> placeChampionDuringSetup(Position cell, std::optional<Player> seat = std::nullopt);
    std::optional<std::string> placeCastleDuringSetup(Position cell, std::optional<Player> seat = std::nullopt);
    // The current player's champion on its first free default cell.
    std::optional<std::string> placeKingDuringSetup();
    // Puts the seat's hand card into the slot (face up when asked and the slot allows it), logs it and
    // applies a face-up continuous card's modifiers; "Failed to socket card" when the seat cannot.
    std::optional<std::string> socketCard(Player seat, const CardRef& card, int slot, bool faceUp);
    // Switches a socketed one-shot card on (`enabled`) or off, whatever it held; false when the slot holds no
    // card that can be switched.
    bool setSocketEnabled(Player seat, int slot, bool enabled);
    // Casts the seat's socketed card: it leaves the slot once the cast is taken; a refused cast leaves it there,
    // its Flow unspent.
    std::optional<std::string> castFromSocket(Player seat, int slot, CardActivationTargets targets = {});
    // A person's discard to the hand limit.
    void discardFromHand(Player seat, const CardRef& card);
    // The seat's hand card at the index goes to its scrap pile, logged as discarded; returns it.
    CardRef discardHandCardAt(Player seat, std::size_t index);
    // The socketed card goes to the seat's scrap pile (a cast with no target).
    void scrapSocketCard(Player seat, int slot);
    // An effect of the seat's pool in the open response window.
    std::optional<std::string> activateResponseEffect(Player seat, const ActivatableEffect& effect, UnitRef target);
    // Moves the unit whose battle turn it is to a free cell, without the door's reach check. An error
    // text, or none when done.
    std::optional<std::string> moveUnit(const UnitRef& unit, Position target);
    // The checks of `moveUnit`, changing nothing; as the seat knows the board, also that the unit can stand
    // on the cell.
    std::optional<std::string> checkMove(const UnitRef& unit, Position target, Judged judged) const;
    // The shown activation resolves (its display is over); an error text, or none when done.
    std::optional<std::string> resolveCurrentActivation();
    void abandonMatch(const std::string& reason);
    void endStandbyPhase();
    void passResponsePriority();
    QCoro::Task<std::optional<std::string>> attackTileUpgrade(UnitRef attacker, Position cell);
    // The checks of `attackTileUpgrade`, changing nothing: an upgrade on the cell, an attacker that may strike
    // and reaches it, with some attack power.
    std::optional<std::string> checkTileUpgradeStrike(const UnitRef& attacker, Position cell) const;
    std::optional<std::string> placeTrap(const CardRef& card, Position cell);
    // The current player's free copy in hand of the trap card (by id), or null.
    CardRef freeTrapCopy(const CardRef& card) const;
    // Every check of `placeTrap`, in its order and with its words, changing nothing.
    std::optional<std::string> checkTrapPlacement(const CardRef& card, Position cell, Judged judged) const;
    std::optional<std::string> useActivatedAbility(const UnitRef& unit, std::int64_t index,
                                                   const CardRef& cardToDiscard = nullptr);
    std::optional<std::string> useActivatedAbilityWithPlacement(const UnitRef& unit, std::int64_t index, Position cell,
                                                                const CardRef& cardToDiscard = nullptr);
    // The checks of both uses of an activated ability (with a placement cell for a token, and the card a
    // discard cost names), changing nothing.
    std::optional<std::string> checkActivatedAbility(const UnitRef& unit, std::int64_t index,
                                                     std::optional<Position> cell, const CardRef& cardToDiscard,
                                                     Judged judged) const;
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
    // A play of the current player's hand card (a socketed card is cast through `castFromSocket`).
    std::optional<std::string> startCardActivation(const CardRef& card, CardActivationTargets targets = {});
    std::optional<std::string> placeUnitAfterCast(const CardRef& card, Position cell);
    // Ends a person's main phase; nothing during set-up or after the end of the match.
    void endTurn();
    // The unit whose battle turn it is ends it, skipped or after an action.
    void skipBattleAction();
    void completeBattleAction();

    std::shared_ptr<MatchContext> context;
    std::optional<std::uint64_t> seed;
    // What the turn loop, the set-up and the chain controller ask of and tell the match; made first.
    std::unique_ptr<Wiring> wiring_;
    // The run settings of the match's computer seats: idle (mode skip, no delay) until the owner sets them.
    AIConfig aiConfig = idleAIConfig();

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
    MatchHooks* hooks = nullptr;

    std::unique_ptr<GameState> gameState;
    std::unique_ptr<SetupExecutor> setupExecutor;
    std::unique_ptr<SpellEffectExecutor> spellEffectExecutor;
    std::unique_ptr<ItemSystemExecutor> itemSystemExecutor;
    std::unique_ptr<CardActivationExecutor> cardActivationExecutor;
    std::unique_ptr<CombatExecutor> combatExecutor;
    std::unique_ptr<BattleActionExecutor> battleActionExecutor;
    std::unique_ptr<SummonExecutor> summonExecutor;
    std::unique_ptr<GameStartExecutor> gameStartExecutor;
    std::optional<GameOverResult> concludedResult;
    // How often the whole state was handed out to be arranged; tests read it through the probe.
    std::uint64_t arrangeCalls_ = 0;

    std::optional<std::string> playUnit(const CardRef& card, Position cell);
    void playSpell(const CardRef& card);
    void playTrap(const CardRef& card);
    void startGame();
    static void orderSetUpUnits(GameState& state);
    void checkGameOver();
    void endDecidedMatch(Player winner, const std::optional<std::string>& reason);
    void clearBuffDebuffOverlays(UnitOnBoard& unit);
    // The hooks that show the match, or the headless ones, which complete every step at once.
    MatchHooks& presentation();
    void showSummon(CardRef card, Position cell);
    void createExecutors();
    void wireHooks();
    void runTurnStartEffects(Player seat);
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

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "chain/activatable_effect.h"
#include "chain/chain_listener.h"
#include "chain/chain_manager.h"
#include "chain/chain_window_observer.h"
#include "chain/context_data.h"
#include "chain/damage_answer.h"
#include "chain/effect_resolver.h"
#include "chain/resolver_listener.h"
#include "chain/response_window.h"
#include "chain/trap_trigger_system.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "model/tile_trap.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnitOnBoard;
struct SocketedCard;

// The match's one entry point for effects that react to game events (a spell cast, a summon, a death,
// champion damage, a declared attack, the end of a turn, a destroyed socket). For each event it gathers
// the reacting unit effects, socket triggers and traps, opens a window on its chain manager, puts every
// mandatory trigger on the chain (the turn player's first), resolves the chain newest first through its
// effect resolver, pays, flips and discards the socket cards and consumes the traps that resolved, and
// closes the window. Optional triggers and fast effects fill the window's pools but are never activated
// here.
//
// Every entry does all of its work before its task first yields: a caller that does not wait still sees
// the effects applied when the call returns. Diagnostics go to the match's log slot ("[ChainController]",
// and "[SOCKET]" for socket matching).
class ChainController : private ResolverListener {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    // `listener` (null: nobody listens) and `windows` (null: nobody watches the event windows open and
    // close) outlive the controller.
    explicit ChainController(ChainListener* listener = nullptr, ChainWindowObserver* windows = nullptr);
    ~ChainController() override = default;
    ChainController(const ChainController&) = delete;
    ChainController& operator=(const ChainController&) = delete;

    // The event window that is open, while its chain resolves, and the chains resolved this turn.
    const ChainManager& chainManager() const { return chainManager_; }
    const EffectResolver& effectResolver() const { return effectResolver_; }

    const TrapTriggerSystem& traps() const { return trapTriggerSystem_; }
    // The summon whose window is open, while its chain resolves.
    const std::optional<PendingSummon>& pendingSummon() const { return pendingSummon_; }

    // Not owned; none: every entry does nothing and the damage entries leave the damage as it is.
    void setGameState(GameState* state);
    GameState* gameState() const { return gameState_; }

    QCoro::Task<void> onSpellCast(CardRef spell, Player caster);
    QCoro::Task<void> onUnitSummoned(UnitRef unit, CardRef card);
    QCoro::Task<void> onUnitDied(UnitRef deadUnit, UnitRef killerUnit);
    // What the chain opened by the damage did to it: prevented it, or cut it by the reductions of its
    // links. Only the chain of this call counts; without one the damage stands.
    QCoro::Task<DamageAnswer> onChampionDamage(UnitRef champion, int damage, UnitRef source);
    // What the chain opened by the attack did to the defender's damage from it, as above.
    QCoro::Task<DamageAnswer> onAttackDeclared(UnitRef attacker, UnitRef defender);
    QCoro::Task<void> onEndOfTurn(Player player);
    QCoro::Task<void> onLumenarSocketDestroyed(CardRef destroyedCard, Player owner, Player destroyer);

protected:
    // Resolves one link; the effect resolver's table in the match.
    virtual EffectResolutionResult resolveLink(const ChainLink& link, GameState& state);

private:
    // Tests look inside through it (tests/support).
    friend struct ChainProbe;

    // ---- What the effect resolver tells the controller ----
    void resolverLog(const std::string& line) override;
    void specialNotification(const CardRef& card, Position cell, const std::string& text,
                             const std::optional<Json>& popup, Player seat) override;
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override;

    void spellCast(const CardRef& spell, Player caster);
    void unitSummoned(const UnitRef& unit, const CardRef& card);
    void unitDied(const UnitRef& deadUnit, const UnitRef& killerUnit);
    DamageAnswer championDamage(const UnitRef& champion, int damage, const UnitRef& source);
    DamageAnswer attackDeclared(const UnitRef& attacker, const UnitRef& defender);
    void endOfTurn(Player player);
    void lumenarSocketDestroyed(const CardRef& destroyedCard, Player owner, Player destroyer);

    // Splits the gathered triggers and runs the window; what its chain did to the damage that opened it,
    // none when there were no triggers.
    std::optional<DamageAnswer> runEventWindow(const std::vector<ActivatableEffect>& triggers, ResponseTrigger trigger,
                                               WindowTriggerData triggerData);
    DamageAnswer openResponseWindow(const std::vector<ActivatableEffect>& mandatoryTriggers,
                                    const std::vector<ActivatableEffect>& optionalTriggers, ResponseTrigger trigger,
                                    WindowTriggerData triggerData);
    void addMandatoryTriggersToChain(const std::vector<ActivatableEffect>& triggers, Player turnPlayer);
    DamageAnswer autoResolveForTesting();
    DamageAnswer resolveChain();
    void negateEarlierLink(const ChainLink& link, Chain& chain);
    // Adds what a resolved link reported about the damage that opened the chain to that chain's answer.
    void recordDamageAnswer(const ContextData& data, DamageAnswer& answer);
    void closeWindow();
    void log(const std::string& text) const;

    // ---- Gathering per event (chain_controller_triggers.cpp) ----
    std::vector<ActivatableEffect> collectSpellTriggers(const CardRef& spell, Player caster);
    std::vector<ActivatableEffect> collectSummonTriggers(const UnitRef& unit, const CardRef& card);
    std::vector<ActivatableEffect> collectDeathTriggers(const UnitRef& deadUnit, const UnitRef& killerUnit);
    std::vector<ActivatableEffect> collectChampionDamageTriggers(const UnitRef& champion, int damage,
                                                                 const UnitRef& source);
    std::vector<ActivatableEffect> collectAttackTriggers(const UnitRef& attacker, const UnitRef& defender);
    std::vector<ActivatableEffect> collectEndOfTurnTriggers(Player player);
    std::vector<ActivatableEffect> collectLumenarSocketDestroyedTriggers(const CardRef& destroyedCard, Player owner,
                                                                         Player destroyer);
    void addFastEffectsToPool(Player player, std::vector<ActivatableEffect>& pool);

    // ---- Socket triggers (chain_controller_sockets.cpp) ----
    std::vector<ActivatableEffect> collectSocketTriggers(const ContextData& contextData, Player eventPlayer,
                                                         EffectTrigger triggerCondition,
                                                         std::optional<Player> affectedPlayer = std::nullopt);
    bool socketMatchesTrigger(const SocketedCard& socket, EffectTrigger condition, Player socketOwner,
                              Player eventPlayer, std::optional<Player> affectedPlayer);
    static std::optional<ActivatableEffect> createSocketActivatableEffect(
        const SocketedCard& socket, std::optional<ContextData> contextData = std::nullopt);
    // False when the link is a socket trigger whose owner can no longer pay its cost (an earlier link
    // of the same chain spent the Flow): the link then does not resolve.
    bool canPaySocketTrigger(const ChainLink& link) const;
    void handleSocketTriggerResolution(const ChainLink& link);
    void playSocketTriggerVfx(const SocketedCard& socket, const ContextData* contextData);
    void fireSocketNotification(const SocketedCard& socket, const ChainLink& link);
    void logSocket(const std::string& text) const;
    // The socket lines have somewhere to go (they are worth formatting).
    bool socketLinesOn() const;

    // ---- Traps (chain_controller_traps.cpp) ----
    std::vector<ActivatableEffect> collectTrapTriggersAtPosition(Position position, TrapTriggerType triggerType,
                                                                 Player player, const UnitRef& unit);
    void handleTrapTriggerResolution(const ChainLink& link);

    GameState* gameState_ = nullptr;
    ChainListener* listener_ = nullptr;
    ChainManager chainManager_;
    EffectResolver effectResolver_;
    TrapTriggerSystem trapTriggerSystem_;
    std::optional<PendingSummon> pendingSummon_;
};

}  // namespace quorvane

#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "chain/damage_answer.h"
#include "model/card_activation.h"
#include "model/game_state.h"
#include "model/poker_hand.h"

namespace quorvane {

// What the match's executors (card activation, summons, spells and their damage, combat, battle actions,
// items) ask of and tell the one object that wires them into a match, given to each at its construction.
// Each default is what an executor does when nobody answers: a step that returns none is left out, a
// lookup that returns none falls back to the executor's own answer, a report goes nowhere.
class ExecutorHooks {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    template <typename T = void>
    using Step = std::optional<QCoro::Task<T>>;
    using Refusal = std::optional<std::string>;

    ExecutorHooks() = default;
    ExecutorHooks(const ExecutorHooks&) = delete;
    ExecutorHooks& operator=(const ExecutorHooks&) = delete;
    virtual ~ExecutorHooks() = default;

    // ---- Reports ----

    // A blow may have decided the match; false when nobody checks it here (the spell and damage executors
    // then check it themselves).
    virtual bool checkGameOver() { return false; }
    virtual void recalculateAuras() {}
    // The match's one death path for a unit brought to 0 HP (unit, killer or null); false when there is
    // none, and the unit simply leaves the board.
    virtual bool defeatUnit(const UnitRef& /*unit*/, const UnitRef& /*killer*/) { return false; }
    // A unit entered the board through a summon or a battle ability.
    virtual void showSummon(const CardRef& /*card*/, Position /*cell*/) {}
    // A unit carrying items died: its buff and debuff overlays go.
    virtual void clearBuffDebuffOverlays(UnitOnBoard& /*unit*/) {}
    // A spell changed the board or the hands outside the reported events.
    virtual void stateChanged() {}
    // A spell destroyed the owner's socketed card.
    virtual void socketDestroyed(CardRef /*card*/, Player /*owner*/, Player /*destroyer*/) {}

    // ---- Lookups ----

    virtual CardRef tokenCard(const std::string& /*id*/) const { return nullptr; }
    // None: the state's name of the seat.
    virtual std::optional<std::string> playerName(Player /*seat*/) const { return std::nullopt; }
    // The seat a person plays here, who alone sees the gold numbers of the other seat's kills; none: both
    // seats' gold numbers show.
    virtual std::optional<Player> personsSeat() const { return std::nullopt; }

    // ---- Steps the executors await ----

    // A battle turn's attack and move of a unit acting by itself (berserk, feral); none: left out.
    virtual Step<Refusal> battleAttack(UnitRef /*attacker*/, UnitRef /*target*/) { return std::nullopt; }
    virtual Step<Refusal> battleMove(UnitRef /*unit*/, Position /*cell*/) { return std::nullopt; }
    // What the chain opened by a declared attack, or by damage to a champion, did to the damage; none: it
    // stands.
    virtual Step<DamageAnswer> attackDeclaredChain(UnitRef /*attacker*/, UnitRef /*defender*/) { return std::nullopt; }
    virtual Step<DamageAnswer> championDamageChain(UnitRef /*champion*/, int /*damage*/, UnitRef /*source*/) {
        return std::nullopt;
    }
    // A resolved spell's effects; none: the spell has none here.
    virtual Step<> spellEffects(CardActivation /*activation*/) { return std::nullopt; }
    // The winner's picks of a poker gambit; none: the best three are kept.
    virtual Step<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState /*request*/) { return std::nullopt; }
};

// The hooks of an executor built without any: every default holds.
inline ExecutorHooks& unansweredExecutorHooks() {
    static ExecutorHooks nobody;
    return nobody;
}

}  // namespace quorvane

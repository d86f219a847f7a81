#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "match/action_result.h"
#include "match/executor_hooks.h"
#include "model/card_activation.h"
#include "model/game_state.h"

namespace quorvane {

class CardActivationManager;
class ChainController;
class ItemSystemExecutor;
class SummonExecutor;

// Card plays from the hand (or from a socket): `startActivation` checks a play against the match for
// the current player (whose turn, phase, Flow, cast costs, the chosen cells, units, cards and socket
// slots), pays its Flow and hands it to the activation manager; `resolve` carries out the activation
// on display by its kind (a unit is summoned after its tribute is paid, a spell is cast, a trap is set
// on its tile, an item is equipped) and ends it.
//
// Every choice a play carries is checked, whoever made it: a peer's play passes the same checks as the
// local person's. One per match, made by the match facade; it holds references and owns nothing.
class CardActivationExecutor {
public:
    // An empty `logCallback` writes to the match context's diagnostics slot. `summonExecutor` places
    // summoned units (null: none can be placed). The hooks' `spellEffects` runs a resolved spell's
    // effects, started, not awaited (none: a spell resolves without effects).
    CardActivationExecutor(GameState& gameState, CardActivationManager& activationManager,
                           ChainController& chainController, ItemSystemExecutor& itemSystemExecutor,
                           LogCallback logCallback = {}, SummonExecutor* summonExecutor = nullptr,
                           ExecutorHooks* hooks = nullptr);

    // The current player's play, from the hand or from the seat's socket slot `socketSlot` (which it leaves
    // once the play is taken); the error text of the first check that fails, with nothing changed (but a card
    // put on a cell where a unit its seat could not see stands, which is paid and lost).
    std::optional<std::string> startActivation(const std::shared_ptr<const CardModel>& card,
                                               CardActivationTargets targets = {},
                                               std::optional<int> socketSlot = std::nullopt);
    // Every check of `startActivation`, in its order and with its words, changing nothing. Judged as the
    // seat knows the board, a cell where a unit the seat could not see stands passes.
    std::optional<std::string> checkActivation(const std::shared_ptr<const CardModel>& card,
                                               const CardActivationTargets& targets, std::optional<int> socketSlot,
                                               Judged judged) const;
    // Resolves the activation on display and ends it; a failed summon or trap says why (its card is lost).
    std::optional<std::string> resolve();
    // Every refusal of `resolve`, in its order and with its words, changing nothing. Judged as the seat knows
    // the board, a cell where a unit the seat could not see stands passes.
    std::optional<std::string> checkResolve(Judged judged) const;

    // The seat's units that may be sacrificed for the card; empty unless it costs a tribute.
    std::vector<UnitRef> getValidTributeTargets(const CardModel& card, Player player) const;
    // Whether the seat can pay the card's extra cast cost at all.
    std::optional<std::string> validateCastCost(const CardModel& card, Player player) const;
    // Whether a spell has something to act on, for the current player.
    std::optional<std::string> validateSpellTargets(const CardModel& card) const;
    // `leaving`: the units that leave before the unit is placed (those the play sacrifices).
    std::optional<std::string> validateUnitPosition(Position position, const CardModel& card,
                                                    const std::vector<const UnitOnBoard*>& leaving = {},
                                                    Judged judged = Judged::onTheBoard) const;
    // A play refused for a unit its seat could not see on the cell it puts its card on (a trap, a tile spell)
    // is paid and lost; a unit card refused so stays where it was, its Flow unspent.
    static bool losesCardToUnseenOccupant(const CardModel& card, std::string_view refusal);

private:
    // A unit needs a cell: the one its play names, or, for a unit placed once its card has resolved, any cell
    // of its seat's (the cells of its sacrifices counted free). Else the play would be paid and leave its unit
    // waiting for a cell that no click can give: "No valid placement positions for <card>".
    std::optional<std::string> checkRoom(const CardModel& card, const CardActivationTargets& targets,
                                         Judged judged) const;
    std::optional<std::string> checkChoices(const CardModel& card, const CardActivationTargets& targets,
                                            bool fromSocket) const;
    // The play names the aim its card's play effects ask for (`CardModel::playAim`), and nothing of another
    // kind: "Choose a target for <card>" when it is missing. The units, socket slots and cells it aims at are
    // among those its seat may aim it at, as the seat knows the board; a card cast from a socket slot cannot
    // aim at that slot.
    std::optional<std::string> checkAims(const CardModel& card, const CardActivationTargets& targets,
                                         std::optional<int> socketSlot) const;
    // Why a summon that named its cell cannot place its unit there now ("Failed to place unit").
    std::optional<std::string> summonCellRefusal(const CardActivation& activation, Judged judged) const;
    std::optional<std::string> resolveSummon(const CardActivation& activation);
    void payTribute(const CardActivation& activation);
    void resolveSpell(const CardActivation& activation);
    std::optional<std::string> resolveTrap(const CardActivation& activation);
    void resolveItemEquip(const CardActivation& activation);
    void log(const std::string& line) const;

    GameState& gameState;
    CardActivationManager& activationManager;
    ChainController& chainController;
    ItemSystemExecutor& itemSystemExecutor;
    LogCallback logCallback;
    SummonExecutor* summonExecutor;
    ExecutorHooks& hooks_;
};

}  // namespace quorvane

/*
 * Turns each GameAction into either a carried-out operation or a refusal with a kind and a reason.
 * The two public entry points at the end build a short-lived door over the facade and visit the
 * action, which picks one call operator by the action's type. That operator asks small shared
 * checks in turn, each returning an empty optional to let the action through, and the first one
 * that refuses ends the matter, so their order decides which refusal the caller sees. What passes
 * goes to the facade or one of its executors, chosen at compile time between asking and doing. The
 * door keeps no state of its own beyond its reference to the facade.
 */
#include <algorithm>
#include <type_traits>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/seat_sight.h"
#include "model/unit_bonus.h"
#include "model/unit_on_board.h"
#include "rules/berserk_system.h"
#include "rules/combat_system.h"
#include "rules/wall_demolition.h"

// The one door into a match: every seat's action, whoever makes it, is checked here for its seat, turn,
// phase, unit, reach and range, and only then applied by the operation that carries it out. A refused
// action changes nothing but what its rules still take (`ActionResult::refusalTakes`, a battle ability's
// line in the match log).

namespace quorvane {

namespace {

using DoorRefusal = std::optional<ActionRefusal>;

// Builds the filled optional that stands for a refusal; an empty one means the check passed. This
// is what lets callers write the check inside an if and return at once when it holds something.
DoorRefusal doorRefusal(RefusalKind kind, std::string reason) {
    return ActionRefusal{kind, std::move(reason)};
}

// Compares shared pointers, so it finds the same card object and not one with equal contents. It
// only says that at least one copy is in the hand, not whether a running play already holds that
// copy. A null card is never held.
bool doorHoldsCard(const PlayerState& player, const std::shared_ptr<const CardModel>& card) {
    return card && std::find(player.hand.begin(), player.hand.end(), card) != player.hand.end();
}

}  // namespace

// The facade's checks of each kind of action, written once. Over the facade (`apply`) the door carries an
// action out once its checks pass; over the const facade (`check`) it is the dry run, which, past its own
// checks, asks the checks of the operation that would carry the action out and changes nothing. The dry run
// judges as the acting seat knows the board: a unit the seat could not see leaves its cell free.
template <typename Game>
struct GameManager::ActionDoor {
    // Set by the template argument alone: ActionDoor<const GameManager> asks,
    // ActionDoor<GameManager> acts. Because the operators branch on it with if constexpr, the
    // acting branch is never instantiated for the const facade, where its calls to changing
    // methods would not compile.
    static constexpr bool dryRun = std::is_const_v<Game>;
    static constexpr Judged judged = dryRun ? Judged::asTheSeatKnows : Judged::onTheBoard;

    // The door borrows the facade and is built as a temporary for one call, so it must not be kept
    // beyond the facade's life.
    Game& game;

    // Dereferences the match state without a check. That holds because run refuses first when
    // there is none, so the checks and operators must be reached through run.
    const GameState& state() const { return *game.gameState; }

    // Every act meets the door's checks of its kind; none is taken once the match is over.
    ActionResult run(const GameAction& action) const {
        // Must stay ahead of the phase check below, which already reads the state.
        if (!game.gameState)
            return ActionResult::refused(RefusalKind::noMatch, "No match");
        if (state().phase == GamePhase::gameOver)
            return ActionResult::refused(RefusalKind::wrongPhase, "The match is over");
        // The door is itself the visitor. A new kind of action needs a call operator here, or this
        // line stops compiling.
        return std::visit(*this, action);
    }

    // Past the door's checks, the operation's own checks in a dry run (none: taken).
    static ActionResult checked(std::optional<std::string> refusal) {
        return ActionResult::fromRules(std::move(refusal));
    }

    // The seat acts now: it is the current player, whose Flow an action spends.
    DoorRefusal inTurn(Player seat) const {
        // Looks only at whose turn it is. Callers that need a certain phase ask for it themselves.
        if (state().currentPlayer != seat)
            return doorRefusal(RefusalKind::notYourTurn, "Not your turn");
        return std::nullopt;
    }

    // A play of the seat's main phase.
    DoorRefusal inMainPhase(Player seat, const char* phaseReason) const {
        // The phase is judged before the turn: a seat that acts outside the main phase gets the
        // caller's phase reason even when it is not its turn either.
        if (state().phase != GamePhase::mainPhase)
            return doorRefusal(RefusalKind::wrongPhase, phaseReason);
        if (DoorRefusal refusal = inTurn(seat))
            return refusal;
        return afterPlayEffects();
    }

    // The seat acts in its turn, once the effects of the spells played before have ended: a pause inside them
    // lasts by each copy's own clock, so an act taken there would land at a different point on the peer's copy.
    DoorRefusal inTurnAfterPlays(Player seat) const {
        if (DoorRefusal refusal = inTurn(seat))
            return refusal;
        return afterPlayEffects();
    }

    // Applies to the dry run as well, so a play offered while effects are still running is
    // reported as refused and can pass when asked again later.
    DoorRefusal afterPlayEffects() const {
        if (game.turnManager.playEffectsRunning())
            return doorRefusal(RefusalKind::rule, "The last spell is still resolving");
        return std::nullopt;
    }

    // Passes on any one matching copy; callers that must not reuse a copy held by a play need a
    // further check, as socketing does.
    DoorRefusal inHand(Player seat, const CardRef& card) const {
        if (!doorHoldsCard(state().getPlayerState(seat), card))
            return doorRefusal(RefusalKind::notInHand, "Card not in hand");
        return std::nullopt;
    }

    // Looks the unit up by id without asking what a seat can see. It serves the berserk turn's
    // target; units a player names go through knownUnit instead. The out-parameter is null when
    // this refuses.
    DoorRefusal findUnit(const std::string& id, UnitRef& unit) const {
        unit = state().getUnitById(id);
        if (!unit)
            return doorRefusal(RefusalKind::unknownUnit, "Unit not found: " + id);
        return std::nullopt;
    }

    // A unit the seat names: one it does not know (standing where it cannot see, or concealed) reads as one
    // that is not there, so that no answer tells it stands on the board.
    DoorRefusal knownUnit(Player seat, const std::string& id, UnitRef& unit) const {
        unit = state().getUnitById(id);
        // Uses the same kind and the same words as findUnit, since a different text would give the
        // unit away. For a unit that exists but is not known, the out-parameter is already filled
        // when this refuses, so the caller has to return without using it.
        if (!unit || !SeatSight(state(), seat).knowsAnyCellOf(*unit))
            return doorRefusal(RefusalKind::unknownUnit, "Unit not found: " + id);
        return std::nullopt;
    }

    // Knowledge comes before ownership: a foe's hidden unit answers "Unit not found", and only one
    // the seat knows answers "Not your unit".
    DoorRefusal ownUnit(Player seat, const std::string& id, UnitRef& unit) const {
        if (DoorRefusal refusal = knownUnit(seat, id, unit))
            return refusal;
        if (unit->owner != seat)
            return doorRefusal(RefusalKind::notYourUnit, "Not your unit");
        return std::nullopt;
    }

    // The seat's unit whose battle turn it is, in the battle phase.
    DoorRefusal battleUnit(Player seat, const std::string& id, const char* phaseReason, UnitRef& unit) const {
        // Does not ask inTurn. In the battle phase the right to act follows the unit whose battle
        // turn it is, so a seat may act here while the other one is the current player.
        if (DoorRefusal refusal = ownUnit(seat, id, unit))
            return refusal;
        if (state().phase != GamePhase::battlePhase)
            return doorRefusal(RefusalKind::wrongPhase, phaseReason);
        // Compares references, so it must be the very same unit object. The unit is not null by
        // now, which means this also refuses when no unit has the battle turn.
        if (unit != game.turnManager.currentBattleUnit())
            return doorRefusal(RefusalKind::notThisUnitsTurn, "Not this unit's turn in battle phase");
        return std::nullopt;
    }

    // A unit card's play (from the hand, a socket slot, or a spell play naming it) is refused before anything
    // is paid when its unit has no cell to stand on: the card's own checks ask for one.
    ActionResult operator()(const game_action::Summon& action) const {
        // A refusal from the door's checks is put into the result as it is, which keeps its kind.
        // The operations hand back only a reason text, and fromRules turns that into a result.
        if (DoorRefusal refusal = cardPlay(action.seat, action.card))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checkedPlay(action.card, action.targets);
        else
            return takenWhenUnseen(action.card,
                                   ActionResult::fromRules(game.startCardActivation(action.card, action.targets)));
    }

    // Takes the same path as a summon: the door does not look at what sort of card it is, and both
    // actions start an activation with the card and its targets.
    ActionResult operator()(const game_action::CastSpell& action) const {
        if (DoorRefusal refusal = cardPlay(action.seat, action.card))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checkedPlay(action.card, action.targets);
        else
            return takenWhenUnseen(action.card,
                                   ActionResult::fromRules(game.startCardActivation(action.card, action.targets)));
    }

    // Shared dry run of the plays that go through an activation. An empty socketSlot means the
    // card comes from the hand; CastFromSocket passes its slot so that the executor judges the
    // card where it lies.
    ActionResult checkedPlay(const CardRef& card, const CardActivationTargets& targets,
                             std::optional<int> socketSlot = std::nullopt) const {
        return checked(game.cardActivationExecutor->checkActivation(card, targets, socketSlot, judged));
    }

    // A card put on a cell where a unit its seat could not see stands (a trap, a tile spell) is lost all the
    // same.
    static ActionResult takenWhenUnseen(const CardRef& card, ActionResult result) {
        // True only when there is a card, the operation refused, and the reason is the one for an
        // unseen occupant. The decision rests on the reason passed along, so a change to that text
        // has to be matched in losesCardToUnseenOccupant. The null test on the card comes first
        // because the call dereferences it.
        result.refusalTakes =
            card && result.refusal && CardActivationExecutor::losesCardToUnseenOccupant(*card, result.refusal->reason);
        return result;
    }

    // Same checks and same activation call as a summon, but the result is not passed through
    // takenWhenUnseen, as the card goes onto a unit and not onto a cell.
    ActionResult operator()(const game_action::Equip& action) const {
        if (DoorRefusal refusal = cardPlay(action.seat, action.card))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checkedPlay(action.card, action.targets);
        else
            return ActionResult::fromRules(game.startCardActivation(action.card, action.targets));
    }

    // Hands the card straight to the item rules instead of starting an activation. The door names
    // no phase here: the seat's turn is enough, once earlier plays have finished resolving.
    ActionResult operator()(const game_action::EquipNow& action) const {
        UnitRef unit;
        if (DoorRefusal refusal = knownUnit(action.seat, action.unitId, unit))
            return {std::move(refusal), {}};
        if (DoorRefusal refusal = inTurnAfterPlays(action.seat))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.itemSystemExecutor->checkEquip(action.card, unit.get()));
        else
            return ActionResult::fromRules(game.equipItemToUnit(action.card, unit));
    }

    // Common gate of the plays from the hand: main phase, then turn, then running effects, then
    // the card itself. A card that is not in the hand is therefore reported only when the seat
    // could have played at all.
    DoorRefusal cardPlay(Player seat, const CardRef& card) const {
        if (DoorRefusal refusal = inMainPhase(seat, "Can only play cards during Main Phase"))
            return refusal;
        return inHand(seat, card);
    }

    ActionResult operator()(const game_action::CastFromSocket& action) const {
        const PlayerState& player = state().getPlayerState(action.seat);
        // The range tests must come before the lookup and rely on short-circuiting: slot -1 cast
        // to an unsigned index would read far outside the array. An empty slot gets the same
        // answer as one that does not exist.
        if (action.slot < 0 || action.slot >= static_cast<int>(PlayerState::kSocketSlotCount) ||
            !player.sockets[static_cast<std::size_t>(action.slot)])
            return ActionResult::refused(RefusalKind::emptySocket, "No card in that socket");
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only cast from socket during Main Phase"))
            return {std::move(refusal), {}};
        // Copied, not referenced. The cast can empty the slot, and the card is still read
        // afterwards to judge whether a refusal costs it.
        const CardRef card = player.sockets[static_cast<std::size_t>(action.slot)]->card;
        if constexpr (dryRun)
            return checkedPlay(card, action.targets, action.slot);
        else
            return takenWhenUnseen(
                card, ActionResult::fromRules(game.castFromSocket(action.seat, action.slot, action.targets)));
    }

    ActionResult operator()(const game_action::PlaceTrap& action) const {
        // The trap goes directly to its cell without an activation, so the door itself asks for
        // the phase and the hand instead of leaving them to cardPlay, and can name traps in its
        // reason.
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only place traps during main phase"))
            return {std::move(refusal), {}};
        if (DoorRefusal refusal = inHand(action.seat, action.card))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.checkTrapPlacement(action.card, action.cell, judged));
        else
            return takenWhenUnseen(action.card, ActionResult::fromRules(game.placeTrap(action.card, action.cell)));
    }

    ActionResult operator()(const game_action::PlaceAfterCast& action) const {
        // Only the turn is asked, neither the phase nor running effects: the right to place comes
        // from the card being on the seat's waiting list.
        if (DoorRefusal refusal = inTurn(action.seat))
            return {std::move(refusal), {}};
        const std::vector<CardRef>& waiting = state().getPlayerState(action.seat).cardsAwaitingPlacement;
        // The null test also covers the dry run below, which dereferences the card.
        if (!action.card || std::find(waiting.begin(), waiting.end(), action.card) == waiting.end())
            return ActionResult::refused(RefusalKind::nothingToPlace, "No unit waiting to be placed");
        if constexpr (dryRun)
            return checked(game.summonExecutor->validateUnitPosition(action.cell, *action.card, {}, judged));
        else
            return ActionResult::fromRules(game.placeUnitAfterCast(action.card, action.cell));
    }

    ActionResult operator()(const game_action::Socket& action) const {
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only socket cards during Main Phase"))
            return {std::move(refusal), {}};
        if (DoorRefusal refusal = inHand(action.seat, action.card))
            return {std::move(refusal), {}};
        // The check above is satisfied by a copy that a play already holds. With one copy in the
        // hand and that one being played, inHand passes and this refuses, so the same copy is not
        // used twice.
        if (!state().getPlayerState(action.seat).hasFreeCopyInHand(action.card))
            return ActionResult::refused(RefusalKind::rule, "Card is already being played");
        // canSocketCard answers only yes or no, so the dry run has to supply a reason text itself.
        if constexpr (dryRun)
            return checked(state().getPlayerState(action.seat).canSocketCard(action.card, action.slot)
                               ? std::nullopt
                               : std::optional<std::string>("Failed to socket card"));
        else
            return ActionResult::fromRules(game.socketCard(action.seat, action.card, action.slot, action.faceUp));
    }

    ActionResult operator()(const game_action::ToggleSocket& action) const {
        // Checked apart from the empty slot below because it must precede the lookup, and each
        // case gets its own reason naming the slot.
        if (action.slot < 0 || action.slot >= static_cast<int>(PlayerState::kSocketSlotCount))
            return ActionResult::refused(RefusalKind::emptySocket,
                                         "Invalid socket slot: " + std::to_string(action.slot));
        const auto& socketed = state().getPlayerState(action.seat).sockets[static_cast<std::size_t>(action.slot)];
        if (!socketed)
            return ActionResult::refused(RefusalKind::emptySocket,
                                         "No card in socket slot " + std::to_string(action.slot));
        // Arming a trigger is allowed at any time; in the seat's own main phase it keeps its place after the
        // spells played before it, as its other acts do.
        if (state().phase == GamePhase::mainPhase && state().currentPlayer == action.seat)
            if (DoorRefusal refusal = afterPlayEffects())
                return {std::move(refusal), {}};
        // In the dry run this means the card could be toggled, and the requested state is not
        // looked at; when acting it means setSocketEnabled reported success. Both end in the same
        // refusal below.
        bool toggled = false;
        if constexpr (dryRun)
            toggled = socketed->canToggleEnabled();
        else
            toggled = game.setSocketEnabled(action.seat, action.slot, action.enabled);
        if (!toggled)
            return ActionResult::refused(RefusalKind::rule,
                                         "Socket slot " + std::to_string(action.slot) + " cannot be toggled");
        return {};
    }

    ActionResult operator()(const game_action::Move& action) const {
        UnitRef unit;
        if (DoorRefusal refusal =
                battleUnit(action.seat, action.unitId, "Can only move units during Battle Phase", unit))
            return {std::move(refusal), {}};
        // Asked before the reach, so that a unit which has already moved hears that and not
        // "Cannot move unit there".
        if (!unit->canMove())
            return ActionResult::refused(RefusalKind::alreadyActed, "Unit has already moved this turn");
        // Reach is computed afresh from the present board, so a cell the caller worked out earlier
        // passes only if it is still reachable now.
        const std::vector<Position> reachable = game.getValidMovePositions(unit);
        if (std::find(reachable.begin(), reachable.end(), action.to) == reachable.end())
            return ActionResult::refused(RefusalKind::outOfReach, "Cannot move unit there");
        if constexpr (dryRun)
            return checked(game.checkMove(unit, action.to, judged));
        else
            return ActionResult::fromRules(game.moveUnit(unit, action.to));
    }

    ActionResult operator()(const game_action::Attack& action) const {
        UnitRef attacker;
        if (DoorRefusal refusal =
                battleUnit(action.seat, action.attackerId, "Can only attack during Battle Phase", attacker))
            return {std::move(refusal), {}};
        UnitRef defender;
        if (DoorRefusal refusal = knownUnit(action.seat, action.defenderId, defender))
            return {std::move(refusal), {}};
        // Relies on treatsAsFoe instead of comparing owners, so the question of who counts as a
        // foe stays in that one rule.
        if (!treatsAsFoe(*attacker, *defender))
            return ActionResult::refused(RefusalKind::rule, "Cannot attack your own units");
        if (attacker->hasAttacked)
            return ActionResult::refused(RefusalKind::alreadyActed, "Unit has already attacked this turn");
        // Both units are already known to exist and to be nameable by the seat; this list settles
        // whether the attacker reaches the defender. It is searched by reference, so the defender
        // must be the same object the state returned.
        const std::vector<UnitRef> targets = game.getValidAttackTargets(attacker);
        if (std::find(targets.begin(), targets.end(), defender) == targets.end())
            return ActionResult::refused(RefusalKind::outOfRange, "Cannot attack");
        // A named damage kind is one of the unit's and reaches the target (a kind the unit lacks reaches
        // nothing); the unit's best kind that reaches is taken when none is named.
        if (action.manifest &&
            !contains(attacker->getManifestsInRange(attacker->nearestCellOf(*defender)), *action.manifest))
            return ActionResult::refused(RefusalKind::outOfRange, "Target out of " + *action.manifest + " range");
        if constexpr (dryRun)
            return checked(game.combatExecutor->checkAttack(attacker, defender));
        else
            return ActionResult::running(game.combatExecutor->attackAnimated(attacker, defender, action.manifest));
    }

    ActionResult operator()(const game_action::AttackTileUpgrade& action) const {
        UnitRef attacker;
        if (DoorRefusal refusal =
                battleUnit(action.seat, action.attackerId, "Can only attack during Battle Phase", attacker))
            return {std::move(refusal), {}};
        // Shares the flag that the attack on a unit reads, so a unit that has already attacked
        // cannot strike a tile upgrade as well.
        if (attacker->hasAttacked)
            return ActionResult::refused(RefusalKind::alreadyActed, "Unit has already attacked this turn");
        const std::vector<Position> cells = game.getAttackableTileUpgradePositions(attacker);
        if (std::find(cells.begin(), cells.end(), action.cell) == cells.end())
            return ActionResult::refused(RefusalKind::outOfRange, "Target out of range");
        // Unlike most operations, the strike is wrapped as running work and gives back no reason
        // text, so its own check is asked in the acting branch too, before it starts. A refusal
        // found here leaves nothing begun.
        if constexpr (dryRun)
            return checked(game.checkTileUpgradeStrike(attacker, action.cell));
        else if (auto refusal = game.checkTileUpgradeStrike(attacker, action.cell))
            return ActionResult::fromRules(std::move(refusal));
        else
            return ActionResult::running(game.attackTileUpgrade(attacker, action.cell));
    }

    // The operation returns a full ActionResult, which is passed on untouched. Wrapping it again
    // from its reason would drop what else it reports, such as what a refusal still takes.
    ActionResult operator()(const game_action::UseBattleAbility& action) const {
        UnitRef unit;
        if (DoorRefusal refusal =
                battleUnit(action.seat, action.unitId, "Can only use battle abilities during Battle Phase", unit))
            return {std::move(refusal), {}};
        // An amount that was not given passes, as does 0; -1 is refused here before it can reach
        // the cost rules.
        if (action.costAmount && *action.costAmount < 0)
            return ActionResult::refused(RefusalKind::rule,
                                         "Invalid cost amount: " + std::to_string(*action.costAmount));
        // A discard is optional, so a null card skips this check and is passed on as no discard.
        if (action.discard && !doorHoldsCard(state().getPlayerState(action.seat), action.discard))
            return ActionResult::refused(RefusalKind::notInHand, "Card not in hand");
        // The ability's own checks: its target, range, chosen Flow and cost.
        if constexpr (dryRun)
            return checked(game.battleActionExecutor->checkBattleAbility(unit, action.discard, action.target,
                                                                         action.costAmount, judged));
        else
            return game.battleActionExecutor->startBattleAbility(unit, action.discard, action.target,
                                                                 action.costAmount);
    }

    ActionResult operator()(const game_action::ActivateAbility& action) const {
        UnitRef unit;
        if (DoorRefusal refusal = ownUnit(action.seat, action.unitId, unit))
            return {std::move(refusal), {}};
        // The unit is settled before the phase: a seat naming a unit that is not its own is told
        // so in any phase.
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only use during Main Phase"))
            return {std::move(refusal), {}};
        if (action.discard && !doorHoldsCard(state().getPlayerState(action.seat), action.discard))
            return ActionResult::refused(RefusalKind::notInHand, "Card not in hand");
        if constexpr (dryRun) {
            return checked(game.checkActivatedAbility(unit, action.index, action.cell, action.discard, judged));
        } else {
            // The chosen cell selects the operation: with one, the ability is used with a
            // placement there; without one, the plain form runs. The dry run above passes the
            // optional cell whole and leaves that distinction to its check.
            if (action.cell)
                return ActionResult::fromRules(
                    game.useActivatedAbilityWithPlacement(unit, action.index, *action.cell, action.discard));
            return ActionResult::fromRules(game.useActivatedAbility(unit, action.index, action.discard));
        }
    }

    // Asks for the seat's own unit and its turn, in no particular phase. Whether the slot holds
    // something usable is left to the item rules.
    ActionResult operator()(const game_action::UseItem& action) const {
        UnitRef unit;
        if (DoorRefusal refusal = ownUnit(action.seat, action.unitId, unit))
            return {std::move(refusal), {}};
        if (DoorRefusal refusal = inTurnAfterPlays(action.seat))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.itemSystemExecutor->checkItemUse(unit.get(), action.slot));
        else
            return ActionResult::fromRules(game.useItemAbility(unit, action.slot));
    }

    ActionResult operator()(const game_action::UnequipItem& action) const {
        UnitRef unit;
        if (DoorRefusal refusal = ownUnit(action.seat, action.unitId, unit))
            return {std::move(refusal), {}};
        if (DoorRefusal refusal = inTurnAfterPlays(action.seat))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.itemSystemExecutor->checkUnequip(unit.get(), action.slot));
        else
            return ActionResult::fromRules(game.unequipItemFromUnit(unit, action.slot));
    }

    // Looks up and compares the owner itself instead of calling ownUnit, only so that the reason
    // can speak of a wall. A wall the seat does not know still reads as not found.
    ActionResult operator()(const game_action::DemolishWall& action) const {
        UnitRef wall;
        if (DoorRefusal refusal = knownUnit(action.seat, action.wallId, wall))
            return {std::move(refusal), {}};
        if (wall->owner != action.seat)
            return ActionResult::refused(RefusalKind::notYourUnit, "Not your wall");
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only demolish during Main Phase"))
            return {std::move(refusal), {}};
        // By this point the main-phase check has shown that the current player is the acting seat,
        // so passing currentPlayer asks about the same side.
        if constexpr (dryRun)
            return checked(checkWallDemolition(state(), wall.get(), state().currentPlayer));
        else
            return ActionResult::fromRules(game.demolishWall(wall));
    }

    // Only an end that ends something is taken: the seat's main phase, its loop waiting for that end (not in
    // the draw, standby or end phase, nor while the hand-limit discard of an end is open).
    ActionResult operator()(const game_action::EndPhase& action) const {
        if (DoorRefusal refusal = inTurn(action.seat))
            return {std::move(refusal), {}};
        const TurnManager& turns = game.turnManager;
        // Asked before the general wait below so that the player learns what is missing, namely
        // the discard, and not merely that the phase cannot end.
        if (turns.isHandLimitDiscardOpen())
            return ActionResult::refused(RefusalKind::wrongPhase, "Discard down to the hand limit first");
        if (!turns.awaitsMainPhaseEnd(action.seat))
            return ActionResult::refused(RefusalKind::wrongPhase, "Not waiting for the end of your Main Phase");
        if constexpr (!dryRun)
            game.endTurn();
        return {};
    }

    ActionResult operator()(const game_action::EndBattleTurn& action) const {
        if (state().phase != GamePhase::battlePhase)
            return ActionResult::refused(RefusalKind::wrongPhase, "Not in Battle Phase");
        // The action names no unit, so the current one stands for it. When there is none, the
        // owner is not compared and the end is taken from either seat.
        const UnitRef& unit = game.turnManager.currentBattleUnit();
        if (unit && unit->owner != action.seat)
            return ActionResult::refused(RefusalKind::notThisUnitsTurn, "Not this unit's turn in battle phase");
        if constexpr (!dryRun) {
            // Both ways end the unit's battle turn; the flag only decides whether the facade is
            // told it was skipped or completed.
            if (action.skipped)
                game.skipBattleAction();
            else
                game.completeBattleAction();
        }
        return {};
    }

    ActionResult operator()(const game_action::MulliganDone& action) const {
        if (state().phase != GamePhase::mulligan)
            return ActionResult::refused(RefusalKind::wrongPhase, "Not in mulligan phase");
        if constexpr (dryRun) {
            // A seat redraws once, and pays for it; keeping its hand again changes nothing.
            return checked(action.redraw ? state().getPlayerState(action.seat).checkMulligan() : std::nullopt);
        } else {
            // Keeping the hand is taken without asking checkMulligan, in line with the dry run,
            // which refuses only a redraw.
            if (!action.redraw) {
                game.keepOpeningHand(action.seat);
                return {};
            }
            // Both copies of a seeded network match redraw the seat's hand alike.
            std::optional<Random> seeded;
            // The seat is mixed into the seed, so the two hands are drawn from different
            // sequences. With seed 7, player1 draws from 7 * 31 + 1 = 218 and player2 from 219.
            // Nothing else enters, so the order in which the seats redraw does not matter.
            if (game.seed)
                seeded.emplace(*game.seed * 31 + (action.seat == Player::player1 ? 1u : 2u));
            // Without a match seed, the draw falls back on the random source of the game's
            // context.
            return ActionResult::fromRules(game.mulligan(action.seat, seeded ? *seeded : *game.context->random));
        }
    }

    ActionResult operator()(const game_action::Discard& action) const {
        const PlayerState& player = state().getPlayerState(action.seat);
        if (state().currentPlayer != action.seat || state().phase != GamePhase::mainPhase)
            return ActionResult::refused(RefusalKind::wrongPhase, "Can only discard at the end of your main phase");
        // An upper bound, not an exact number: with 2 cards over the limit, choosing 1 is taken
        // and leaves 1 for a later action, while choosing 3 is refused as "3 for 2".
        const int excess = player.cardsToDiscard();
        if (excess == 0)
            return ActionResult::refused(RefusalKind::rule, "No cards to discard");
        if (action.cards.empty())
            return ActionResult::refused(RefusalKind::rule, "No cards chosen to discard");
        if (static_cast<int>(action.cards.size()) > excess)
            return ActionResult::refused(RefusalKind::rule, "Too many cards to discard (" +
                                                                std::to_string(action.cards.size()) + " for " +
                                                                std::to_string(excess) + ")");
        // Each chosen card is a copy in the hand that no play holds and no earlier choice took.
        for (std::size_t index = 0; index < action.cards.size(); ++index) {
            const CardRef& card = action.cards[index];
            // Counts this card among the choices up to and including the present one. With two
            // copies in the hand and one held by a play, the first choice gives 2 - 1 >= 1 and
            // passes; choosing the card again gives 1 < 2 and is refused.
            const auto chosen = std::count(action.cards.begin(), action.cards.begin() + index + 1, card);
            const auto copies = std::count(player.hand.begin(), player.hand.end(), card);
            const auto held = std::count(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), card);
            if (!card || copies - held < chosen)
                return ActionResult::refused(RefusalKind::notInHand, "Card not in hand");
        }
        // Runs only after the whole list has passed, so a refusal on the last card leaves the hand
        // as it was.
        if constexpr (!dryRun)
            for (const CardRef& card : action.cards)
                game.discardFromHand(action.seat, card);
        return {};
    }

    // The seat's turn at the end of its main phase, with a hand over the limit.
    DoorRefusal discardTime(Player seat) const {
        // A wrong seat and a wrong phase share one answer, since the reason names both conditions.
        if (state().currentPlayer != seat || state().phase != GamePhase::mainPhase)
            return doorRefusal(RefusalKind::wrongPhase, "Can only discard at the end of your main phase");
        if (state().getPlayerState(seat).cardsToDiscard() == 0)
            return doorRefusal(RefusalKind::rule, "No cards to discard");
        return std::nullopt;
    }

    ActionResult operator()(const game_action::DiscardAt& action) const {
        if (DoorRefusal refusal = discardTime(action.seat))
            return {std::move(refusal), {}};
        const PlayerState& player = state().getPlayerState(action.seat);
        // Works on a sorted copy: equal positions become neighbours, and the first and last
        // entries are the smallest and largest, so two comparisons bound them all.
        std::vector<int> indices = action.handIndices;
        std::sort(indices.begin(), indices.end());
        // Must come before front and back are read below, which is undefined on an empty list.
        if (indices.empty())
            return ActionResult::refused(RefusalKind::rule, "No cards chosen to discard");
        if (std::adjacent_find(indices.begin(), indices.end()) != indices.end())
            return ActionResult::refused(RefusalKind::rule, "A card was chosen twice");
        // The lower bound is tested first. Once the smallest position is not negative, neither is
        // the largest, and its cast to an unsigned type keeps its value.
        if (indices.front() < 0 || static_cast<std::size_t>(indices.back()) >= player.hand.size())
            return ActionResult::refused(RefusalKind::notInHand, "No such card in hand");
        if (static_cast<int>(indices.size()) > player.cardsToDiscard())
            return ActionResult::refused(RefusalKind::rule, "Too many cards to discard (" +
                                                                std::to_string(indices.size()) + " for " +
                                                                std::to_string(player.cardsToDiscard()) + ")");
        // Highest position first, so that the lower positions stay where they were.
        if constexpr (!dryRun)
            for (auto index = indices.rbegin(); index != indices.rend(); ++index)
                game.discardHandCardAt(action.seat, static_cast<std::size_t>(*index));
        return {};
    }

    // A discard by choice within the main phase: unlike the two above, it asks for no hand over
    // the limit, but it does wait for earlier plays to finish resolving.
    ActionResult operator()(const game_action::DiscardChosen& action) const {
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only discard in your main phase"))
            return {std::move(refusal), {}};
        const PlayerState& player = state().getPlayerState(action.seat);
        if (action.handIndex < 0 || static_cast<std::size_t>(action.handIndex) >= player.hand.size())
            return ActionResult::refused(RefusalKind::notInHand, "No such card in hand");
        // Refers into the hand itself, so it is good only until the discard below changes the
        // hand.
        const CardRef& card = player.hand[static_cast<std::size_t>(action.handIndex)];
        // Compares the card and not its position: while one copy is being played, each position
        // holding the same card object is refused.
        if (std::find(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), card) !=
            player.cardsBeingPlayed.end())
            return ActionResult::refused(RefusalKind::notInHand, "The card is being played");
        if constexpr (!dryRun)
            game.discardHandCardAt(action.seat, static_cast<std::size_t>(action.handIndex));
        return {};
    }

    ActionResult operator()(const game_action::ScrapSocket& action) const {
        const PlayerState& player = state().getPlayerState(action.seat);
        // Judged before the phase, so an empty or invalid slot is reported as such at any time.
        // The order of the tests keeps a bad slot from being used as an index.
        if (action.slot < 0 || action.slot >= static_cast<int>(PlayerState::kSocketSlotCount) ||
            !player.sockets[static_cast<std::size_t>(action.slot)])
            return ActionResult::refused(RefusalKind::emptySocket, "No card in that socket");
        if (DoorRefusal refusal = inMainPhase(action.seat, "Can only cast from socket during Main Phase"))
            return {std::move(refusal), {}};
        if constexpr (!dryRun)
            game.scrapSocketCard(action.seat, action.slot);
        return {};
    }

    // The seat holds priority in the open response window.
    DoorRefusal responsePriority(Player seat) const {
        // Priority is read only once a window is known to be open. The turn is not asked, because
        // the player holding priority need not be the current one.
        if (!game.turnManager.responses().hasActiveWindow())
            return doorRefusal(RefusalKind::wrongPhase, "No response window is open");
        if (game.turnManager.responses().priorityPlayer() != seat)
            return doorRefusal(RefusalKind::notYourTurn, "Not your priority");
        return std::nullopt;
    }

    ActionResult operator()(const game_action::UseResponse& action) const {
        if (DoorRefusal refusal = responsePriority(action.seat))
            return {std::move(refusal), {}};
        // A copy of the seat's pool, so the chosen effect stays valid while activating it changes
        // the response state.
        const std::vector<ActivatableEffect> pool = game.turnManager.responses().poolOf(action.seat);
        // The index counts within the seat's pool as it stands now, so one taken from an earlier
        // pool may name another effect or none.
        if (action.effectIndex >= pool.size())
            return ActionResult::refused(RefusalKind::rule, "No such response");
        // Stays null when the action names no target, and is passed on like that; whether the
        // effect needs one is left to its own check.
        UnitRef target;
        if (action.targetId)
            if (DoorRefusal refusal = knownUnit(action.seat, *action.targetId, target))
                return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.turnManager.checkResponseEffect(action.seat, pool[action.effectIndex], target));
        else
            return ActionResult::fromRules(game.activateResponseEffect(action.seat, pool[action.effectIndex], target));
    }

    ActionResult operator()(const game_action::PassPriority& action) const {
        if (DoorRefusal refusal = responsePriority(action.seat))
            return {std::move(refusal), {}};
        if constexpr (!dryRun)
            game.passResponsePriority();
        return {};
    }

    ActionResult operator()(const game_action::EndStandby& action) const {
        // Phase and turn are not enough: the turn manager must also be waiting for this end, as
        // checked last, so an end sent too early or twice is refused.
        if (state().phase != GamePhase::standbyPhase)
            return ActionResult::refused(RefusalKind::wrongPhase, "Not in Standby Phase");
        if (DoorRefusal refusal = inTurn(action.seat))
            return {std::move(refusal), {}};
        if (!game.turnManager.isWaitingForStandbyEnd())
            return ActionResult::refused(RefusalKind::rule, "The standby phase is not waiting");
        if constexpr (!dryRun)
            game.endStandbyPhase();
        return {};
    }

    // Ownership comes from the activation shown at the moment, not from the turn or the phase. The
    // optional is read before resolving, which may replace or clear it.
    ActionResult operator()(const game_action::ResolveActivation& action) const {
        const std::optional<CardActivation>& shown = game.activationManager.currentActivation();
        if (!shown)
            return ActionResult::refused(RefusalKind::rule, "No active activation");
        if (shown->player != action.seat)
            return ActionResult::refused(RefusalKind::notYourTurn, "Not your activation");
        if constexpr (dryRun) {
            return checked(game.cardActivationExecutor->checkResolve(judged));
        } else {
            // A play that fizzles when it resolves has left the hand or slot and is lost: refused, at its price.
            ActionResult result = ActionResult::fromRules(game.resolveCurrentActivation());
            // Any refusal from resolving counts as costing the card, while the door's own refusals
            // above return earlier and cost nothing.
            result.refusalTakes = result.refusal.has_value();
            return result;
        }
    }

    // Ends the phase as a whole, so the seat is not looked at; only the phase has to be right.
    ActionResult operator()(const game_action::EndMulligan&) const {
        if (state().phase != GamePhase::mulligan)
            return ActionResult::refused(RefusalKind::wrongPhase, "Not in mulligan phase");
        if constexpr (!dryRun)
            game.endMulliganPhase();
        return {};
    }

    // Asks only for the unit's battle turn. Whether it may still move and reaches the cell, which
    // Move asks at the door, is left here to the move operation or its check.
    ActionResult operator()(const game_action::AnimatedMove& action) const {
        UnitRef unit;
        if (DoorRefusal refusal =
                battleUnit(action.seat, action.unitId, "Can only move units during Battle Phase", unit))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.checkMove(unit, action.to, judged));
        else
            return ActionResult::fromRules(game.moveUnit(unit, action.to));
    }

    // The decision was made on the copy where the seat is played: here it must be one the berserk rules
    // could have made.
    ActionResult operator()(const game_action::BerserkTurn& action) const {
        UnitRef unit;
        if (DoorRefusal refusal = battleUnit(action.seat, action.unitId, "Can only act during Battle Phase", unit))
            return {std::move(refusal), {}};
        if (!BerserkSystem::isBerserked(*unit))
            return ActionResult::refused(RefusalKind::rule, "The unit is not berserk");
        // No cell means the unit stays where it is, and then neither its movement nor its reach is
        // asked. Reach is judged by the berserk rules and not by the list of ordinary moves.
        if (action.to && (unit->hasMoved || !BerserkSystem::mayMoveTo(*unit, *action.to, state())))
            return ActionResult::refused(RefusalKind::outOfReach, "Cannot move unit there");
        UnitRef target;
        if (action.targetId) {
            // Looks the target up without the seat's sight: the berserk rules chose it, not the
            // player, so it is judged by those rules alone.
            if (DoorRefusal refusal = findUnit(*action.targetId, target))
                return {std::move(refusal), {}};
            if (unit->hasAttacked || !unit->canDeclareAttacks())
                return ActionResult::refused(RefusalKind::alreadyActed, "Unit has already attacked this turn");
            // The move has not happened yet, so the attack is measured from where the unit will
            // stand: the chosen cell if there is one, otherwise its present position. A target out
            // of range now is accepted if the move brings it within range.
            if (!BerserkSystem::mayAttackFrom(*unit, action.to.value_or(unit->position), *target, state()))
                return ActionResult::refused(RefusalKind::outOfRange, "Cannot attack");
        }
        // The rules were asked in full above, so the dry run has no further check to make.
        if constexpr (dryRun)
            return {};
        else
            return ActionResult::running(game.battleActionExecutor->runBerserkTurn(unit, action.to, target));
    }

    // Taken from either seat in any phase, even outside its turn; only the lack of a match or a
    // finished one, both caught in run, refuses it.
    ActionResult operator()(const game_action::Abandon& action) const {
        if constexpr (!dryRun)
            game.abandonMatch(action.reason);
        return {};
    }

    // A set-up placement. In a match played here only the current player places, and the shared set-up
    // steps on; in a network match each seat places on its own, the local seat as the current player.
    DoorRefusal setupSeat(Player seat, std::optional<Player>& placedFor) const {
        if (state().phase != GamePhase::setup)
            return doorRefusal(RefusalKind::wrongPhase, "Not in setup phase");
        const SetupExecutor& setup = *game.setupExecutor;
        // Cleared first so that an empty value reliably means the ordinary case, a placement by
        // the current or local seat.
        placedFor.reset();
        if (!setup.isMultiplayer())
            return inTurn(seat);
        // With player1 as the local side, an action of player2 sets placedFor to player2, while
        // one of player1 leaves it empty. The turn is not asked in a network match.
        if (setup.localSide() != seat)
            placedFor = seat;
        return std::nullopt;
    }

    // The seat reaches the set-up rules only through placedFor, so dropping it would place the
    // other side's champion as the local one.
    ActionResult operator()(const game_action::PlaceChampion& action) const {
        std::optional<Player> placedFor;
        if (DoorRefusal refusal = setupSeat(action.seat, placedFor))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.setupExecutor->checkChampionPlacement(action.cell, placedFor));
        else
            return ActionResult::fromRules(game.placeChampionDuringSetup(action.cell, placedFor));
    }

    // Follows the champion's path. The door sets no order between the two placements; that is left
    // to the set-up rules.
    ActionResult operator()(const game_action::PlaceCastle& action) const {
        std::optional<Player> placedFor;
        if (DoorRefusal refusal = setupSeat(action.seat, placedFor))
            return {std::move(refusal), {}};
        if constexpr (dryRun)
            return checked(game.setupExecutor->checkCastlePlacement(action.cell, placedFor));
        else
            return ActionResult::fromRules(game.placeCastleDuringSetup(action.cell, placedFor));
    }
};

// The non-const facade selects the acting door. The result may carry more than a verdict: work
// still running, or a refusal that took its price.
ActionResult GameManager::apply(const GameAction& action) {
    return ActionDoor<GameManager>{*this}.run(action);
}

// Keeps only the refusal; empty means that nothing the seat knows speaks against the action. It is
// no promise, since apply judges the real board and can still refuse because of a unit the seat
// could not see.
std::optional<ActionRefusal> GameManager::check(const GameAction& action) const {
    return ActionDoor<const GameManager>{*this}.run(action).refusal;
}

}  // namespace quorvane

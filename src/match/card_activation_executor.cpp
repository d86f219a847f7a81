/*
 * Takes a card play from the current player's request to its effect on the match, in two stages.
 * Starting a play judges it, spends its Flow (equipment pays later), holds the hand copy or
 * empties the socket slot, and gives the play to the activation manager. Resolving fetches the
 * play on display, judges again what may have changed meanwhile, and carries it out by card type.
 * The hand and cardsBeingPlayed must stay in step across both stages, since a held card still lies
 * in the hand yet is not free for another play. Refusals travel as optional strings; nullopt means
 * accepted.
 */
#include "match/card_activation_executor.h"

#include <algorithm>
#include <functional>

#include "chain/chain_controller.h"
#include "foundation/enum_names.h"
#include "match/executor_support.h"
#include "match/item_system_executor.h"
#include "match/spell_aim.h"
#include "match/summon_executor.h"
#include "match/trap_setting.h"
#include "model/card_activation_manager.h"
#include "model/footprint.h"
#include "model/match_event_sink.h"
#include "model/match_requests.h"
#include "model/seat_sight.h"
#include "rules/cost_rules.h"
#include "rules/on_tribute_system.h"
#include "rules/placement_room.h"

namespace quorvane {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// Ends the hold that a play from the hand has on its card.
void releaseHeldCard(PlayerState& player, const CardActivation& activation) {
    // A play from a socket slot put no entry in cardsBeingPlayed, so erasing one here would end
    // the hold of some other play of the same card.
    if (!activation.fromHand)
        return;
    // One play holds one entry. Two plays of the same card leave two equal entries, so a single
    // one is erased and the other play keeps its hold.
    auto held = std::find(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), activation.card);
    if (held != player.cardsBeingPlayed.end())
        player.cardsBeingPlayed.erase(held);
}

// Takes the played card out of the hand, with the hold its play had on it; false when there is none. A
// play from a socket slot took its card from the slot: a copy of the same card in the hand stays there.
bool takeOneFromHand(PlayerState& player, const CardActivation& activation) {
    if (!activation.fromHand)
        return false;
    // The hold goes before the hand is searched, so it ends even when the card is no longer there.
    releaseHeldCard(player, activation);
    auto found = std::find(player.hand.begin(), player.hand.end(), activation.card);
    if (found == player.hand.end())
        return false;
    player.hand.erase(found);
    return true;
}

// The hand still holds the copy that the play took hold of at its start.
bool playedCopyInHand(const PlayerState& player, const CardActivation& activation) {
    // Counts are compared because copies of a card are equal here. With two plays of one card and
    // two copies in hand, 2 >= 2 holds. If one copy leaves, 1 >= 2 fails for whichever play
    // resolves first; once that play releases its hold, 1 >= 1 lets the other go on.
    const auto held = std::count(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), activation.card);
    return held > 0 && std::count(player.hand.begin(), player.hand.end(), activation.card) >= held;
}

// What an item costs on top of its cast cost. A negative equip cost counts as 0, so it cannot make
// the play cheaper.
int itemEquipCost(const CardModel& card) {
    return card.isItem() && card.itemConfig ? std::max(card.itemConfig->equipCost, 0) : 0;
}

// The listed units, each once, in their first order.
std::vector<UnitRef> distinctUnits(const std::vector<UnitRef>& units) {
    // Null entries are dropped as well, so callers may dereference what they get back. A unit
    // named twice counts as one sacrifice.
    std::vector<UnitRef> distinct;
    for (const UnitRef& unit : units)
        if (unit && std::find(distinct.begin(), distinct.end(), unit) == distinct.end())
            distinct.push_back(unit);
    return distinct;
}

bool isDamaged(const UnitOnBoard& unit) {
    return unit.currentHp < unit.maxHp();
}

// Wording for the refusal in validateCastCost. Only the two exclusions change it: a filter by
// subtype or HP alone still reads "units".
std::string tributeKind(const CastCostFilter* filter) {
    if (!filter)
        return "units";
    if (filter->excludeChampion && filter->excludeStructure)
        return "non-champion, non-structure units";
    if (filter->excludeChampion)
        return "non-champion units";
    if (filter->excludeStructure)
        return "non-structure units";
    return "units";
}

// An absent slot passes; whether the card needs one is decided later, in checkAims.
bool socketSlotInRange(const std::optional<int>& slot) {
    return !slot || (*slot >= 0 && *slot < static_cast<int>(PlayerState::kSocketSlotCount));
}

// Anything that is not a unit, spell or item comes out as a trap, so checkActivation must turn
// away unknown card types before it asks.
CardActivationType activationTypeOf(const CardModel& card) {
    if (card.isUnit())
        return CardActivationType::summon;
    if (card.type == "spell")
        return CardActivationType::spell;
    if (card.isItem())
        return CardActivationType::equipment;
    return CardActivationType::trap;
}

}  // namespace

// The summon executor may be null, and the methods that use it test for that. Without a log
// callback the lines go to the diagnostics of the match context; without hooks the unanswered set
// stands in.
CardActivationExecutor::CardActivationExecutor(GameState& gameState, CardActivationManager& activationManager,
                                               ChainController& chainController, ItemSystemExecutor& itemSystemExecutor,
                                               LogCallback logCallback, SummonExecutor* summonExecutor,
                                               ExecutorHooks* hooks)
    : gameState(gameState),
      activationManager(activationManager),
      chainController(chainController),
      itemSystemExecutor(itemSystemExecutor),
      logCallback(logCallback ? std::move(logCallback) : gameState.context->diagnostics),
      summonExecutor(summonExecutor),
      hooks_(hooks ? *hooks : unansweredExecutorHooks()) {}

void CardActivationExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
}

// ---- Starting a play ----

std::optional<std::string> CardActivationExecutor::checkActivation(const CardRef& card,
                                                                   const CardActivationTargets& targets,
                                                                   std::optional<int> socketSlot, Judged judged) const {
    // Runs the tests in a fixed order and returns the first refusal, changing nothing itself. The
    // judged argument decides about a unit hidden from the seat: asTheSeatKnows lets the play
    // pass, so the answer gives nothing away, while onTheBoard refuses it.
    const bool fromSocket = socketSlot.has_value();
    const Player seat = gameState.currentPlayer;
    const PlayerState& player = gameState.getPlayerState(seat);
    if (!card || (!fromSocket && std::find(player.hand.begin(), player.hand.end(), card) == player.hand.end()))
        return "Card not in hand";
    // A card already on its way (shown, or waiting behind another play) is not played a second time.
    if (!fromSocket && !player.hasFreeCopyInHand(card))
        return "Card is already being played";
    const int cost = getEffectiveCost(gameState, *card, seat);
    // An item is paid at resolution with its equip cost: the play must be able to pay both.
    const int due = cost + itemEquipCost(*card);
    // With a cast cost of 2 and an equip cost of 1, due is 3, so a player with 2 Flow is refused
    // now instead of falling short when the item resolves.
    if (player.flow < due)
        return "Not enough Flow (need " + std::to_string(due) + ", have " + std::to_string(player.flow) + ")";
    if (gameState.phase != GamePhase::mainPhase)
        return "Can only play cards during Main Phase";
    // A hero unit may stand once per seat. Units are matched by card id, so a separate card object
    // with the same id is caught too.
    if (card->isUnit() && card->stats && card->stats->isHeroUnit) {
        for (const UnitRef& unit : gameState.getPlayerUnits(seat))
            if (unit->card->id == card->id)
                return "You already control a " + card->name;
    }
    // The choices come before the room: checkRoom counts the cells of the named tributes as free,
    // which is right only once those units have proved eligible.
    if (auto refusal = checkChoices(*card, targets, fromSocket))
        return refusal;
    if (card->isUnit())
        if (auto refusal = checkRoom(*card, targets, judged))
            return refusal;
    // Must stay ahead of activationTypeOf, which would take an unknown type for a trap.
    if (!card->isUnit() && card->type != "spell" && !card->isItem() && !card->isTrap())
        return "Unknown card type";

    // A card put on a cell where a unit its seat could not see stands meets it there; the seat's own
    // knowledge shows the cell free.
    const auto unseenPasses = [judged](const std::optional<std::string>& refusal) {
        return judged == Judged::asTheSeatKnows && refusal == kUnseenOccupantRefusal;
    };
    const CardActivationType type = activationTypeOf(*card);
    if (type == CardActivationType::trap) {
        if (!targets.targetPosition)
            return "Invalid tile position";
        // A free cell leaves through this return as well: an empty refusal is not the
        // unseen-occupant one, so nullopt is handed back and the trap is accepted.
        if (auto refusal = checkTrapCell(gameState, *card, *targets.targetPosition, seat); !unseenPasses(refusal))
            return refusal;
    }
    if (type == CardActivationType::equipment) {
        // Goes first because it refuses an equipCarrier play that names no unit, and the tests
        // after it dereference that unit.
        if (auto refusal = checkAims(*card, targets, socketSlot))
            return refusal;
        const UnitRef& target = targets.targetUnit;
        if (target->owner != seat)
            return "Can only equip items to your own units";
        // resolveItemEquip repeats these tests, because the unit may die, leave the board or lose
        // its room for the item while the play waits.
        if (!executor_support::isOnBoard(gameState, target) || target->currentHp < 1 || !target->canEquipItem(*card))
            return "Target unit cannot equip this item";
    }
    if (type == CardActivationType::summon)
        if (auto refusal = checkAims(*card, targets, socketSlot))
            return refusal;
    if (type == CardActivationType::spell) {
        // Effects that pick their own targets are asked first whether they would find anything to
        // act on.
        if (auto refusal = validateSpellTargets(*card))
            return refusal;
        // The hidden occupant is tested after this, as the last thing of all. startActivation
        // answers that refusal by taking the card, so a play with an ordinary mistake in it must
        // be refused earlier and keep its card.
        if (auto refusal = checkAims(*card, targets, socketSlot))
            return refusal;
        // A spell that puts something on its cell meets a unit its seat could not see there: it is lost.
        if (card->requiresTilePlacement() && targets.targetPosition && judged == Judged::onTheBoard &&
            SeatSight(gameState, seat).hidesOccupantAt(*targets.targetPosition))
            return std::string(kUnseenOccupantRefusal);
    }
    return std::nullopt;
}

// A unit may be played with its cell or without one. With a cell, that cell is judged; without
// one, a single valid position anywhere is enough, since resolveSummon then leaves the card
// waiting for its placement.
std::optional<std::string> CardActivationExecutor::checkRoom(const CardModel& card,
                                                             const CardActivationTargets& targets,
                                                             Judged judged) const {
    // The cells of the units the play sacrifices are free once the tribute is paid, before the unit stands.
    const std::vector<UnitRef> tributes = distinctUnits(targets.tributeUnits.value_or(std::vector<UnitRef>{}));
    if (targets.targetPosition) {
        // Plain pointers serve here because the tributes vector keeps the units alive until the
        // call returns.
        std::vector<const UnitOnBoard*> leaving;
        for (const UnitRef& unit : tributes)
            leaving.push_back(unit.get());
        return validateUnitPosition(*targets.targetPosition, card, leaving, judged);
    }
    if (!summonExecutor || summonExecutor->getValidPlacementPositions(card, gameState.currentPlayer, tributes).empty())
        return "No valid placement positions for " + card.name;
    return std::nullopt;
}

// Works in three steps: refuse picks the card's kind of aim has no use for, refuse a play whose
// needed pick is missing, then test each pick against the aim rules. The order matters, since the
// last step dereferences picks that the second has shown to be present.
std::optional<std::string> CardActivationExecutor::checkAims(const CardModel& card,
                                                             const CardActivationTargets& targets,
                                                             std::optional<int> socketSlot) const {
    const Player seat = gameState.currentPlayer;
    const AimKind kind = card.playAim();
    // What the play names besides its own kind of aim: a unit's cell is its place, not its aim.
    const bool unitNamed = targets.targetUnit != nullptr;
    const bool secondUnitNamed = targets.swapTargetUnit != nullptr;
    // A unit card's target position is where it will stand, which checkRoom has already judged, so
    // it does not count as a stray cell.
    const bool cellNamed = targets.targetPosition && !card.isUnit();
    // An owner without a slot number still counts as naming a socket, so a card that does not aim
    // at sockets is refused for it.
    const bool socketNamed = targets.targetSocketSlot || targets.targetSocketOwner;
    const bool secondSocketNamed = targets.targetSocketSlot2 || targets.targetSocketOwner2;
    const bool unitAim = aimsAtOneUnit(kind) || kind == AimKind::equipCarrier;
    const bool cellAim = kind == AimKind::visibleCell || kind == AimKind::placementCell;
    const bool socketAim = kind == AimKind::socket || kind == AimKind::faceUpSocket || kind == AimKind::twoSockets;
    // A swap takes both units, so its first one is let through here although it is no one-unit
    // aim. If its second unit is absent, the next test catches that.
    if ((unitNamed && !unitAim && kind != AimKind::swap) || (secondUnitNamed && kind != AimKind::swap) ||
        (cellNamed && !cellAim) || (socketNamed && !socketAim) || (secondSocketNamed && kind != AimKind::twoSockets))
        return "Invalid target for " + card.name;
    // For sockets the slot number is what counts. An owner alone is still a missing target, while
    // a slot without an owner is complete and means the caster's own.
    const bool missing = (unitAim && !unitNamed) || (cellAim && !cellNamed) ||
                         (kind == AimKind::swap && !(unitNamed && secondUnitNamed)) ||
                         (socketAim && !targets.targetSocketSlot) ||
                         (kind == AimKind::twoSockets && !targets.targetSocketSlot2);
    if (missing)
        return "Choose a target for " + card.name;

    // Each pick is asked of the aim rule directly: a plan asks the door once per candidate.
    if (aimsAtOneUnit(kind) && !spell_aim::unitTargetable(gameState, card, seat, targets.targetUnit))
        return "Invalid target for " + card.name;
    // A socketed card leaves its slot when it is cast: it cannot aim at that slot.
    const auto socketAimed = [&](const std::optional<Player>& owner, const std::optional<int>& slot) {
        // No owner given means the caster's own sockets.
        const Player holder = owner.value_or(seat);
        // An absent slot passes, as the missing picks were refused above. A card cast from the
        // caster's slot 1 cannot aim at that slot but may aim at slot 1 of the other player. For a
        // play from the hand socketSlot is empty and equals no named slot.
        return !slot || (!(holder == seat && slot == socketSlot) &&
                         spell_aim::socketTargetable(gameState, holder, *slot, kind == AimKind::faceUpSocket));
    };
    // Two sockets must differ in slot or in holder. Slot 0 of each player is a valid pair; slot 0
    // with no owner and slot 0 with the caster as owner are the same socket and are refused.
    if (!socketAimed(targets.targetSocketOwner, targets.targetSocketSlot) ||
        !socketAimed(targets.targetSocketOwner2, targets.targetSocketSlot2) ||
        (targets.targetSocketSlot && targets.targetSocketSlot2 &&
         targets.targetSocketSlot == targets.targetSocketSlot2 &&
         targets.targetSocketOwner.value_or(seat) == targets.targetSocketOwner2.value_or(seat)))
        return std::string("Invalid socket target");
    if (kind == AimKind::visibleCell && !spell_aim::cellVisible(gameState, seat, *targets.targetPosition))
        return std::string("Invalid placement position");
    // The token lookup is passed along so that the aim rule can fetch a token's card by its id
    // when it judges the cell.
    if (kind == AimKind::placementCell &&
        !spell_aim::placementCellTakes(gameState, card, seat, *targets.targetPosition,
                                       [this](const std::string& id) { return hooks_.tokenCard(id); }))
        return std::string("Invalid placement position");
    // Both units must be swappable for this seat, and a unit cannot change places with itself.
    if (kind == AimKind::swap &&
        (targets.targetUnit == targets.swapTargetUnit || !spell_aim::swappable(gameState, seat, targets.targetUnit) ||
         !spell_aim::swappable(gameState, seat, targets.swapTargetUnit)))
        return std::string("Invalid swap targets");
    return std::nullopt;
}

// Pays for the play, holds its card and hands it to the activation manager, where it waits for
// resolve(). The check runs in full before any Flow or card moves, so an ordinary refusal needs
// nothing undone.
std::optional<std::string> CardActivationExecutor::startActivation(const CardRef& card, CardActivationTargets targets,
                                                                   std::optional<int> socketSlot) {
    const Player seat = gameState.currentPlayer;
    PlayerState& player = gameState.getPlayerState(seat);
    if (auto refusal = checkActivation(card, targets, socketSlot, Judged::onTheBoard)) {
        // A trap or tile spell that meets a unit its seat could not see is paid and lost, as a stopped move is
        // spent; every other refusal leaves the card where it was and the Flow unspent.
        if (losesCardToUnseenOccupant(*card, *refusal))
            return loseCardToUnseenOccupant(gameState, card, seat, getEffectiveCost(gameState, *card, seat),
                                            socketSlot);
        return refusal;
    }
    const CardActivationType type = activationTypeOf(*card);
    // Equipment pays in resolveItemEquip, where its equip cost is added if the target still
    // stands. Charging it here too would take the cast cost twice.
    if (type != CardActivationType::equipment)
        player.spendFlow(getEffectiveCost(gameState, *card, seat));
    // From now until it resolves the card stays shown in the hand, held by this play; a socketed card leaves
    // its slot.
    if (socketSlot)
        player.sockets[static_cast<std::size_t>(*socketSlot)].reset();
    else
        player.cardsBeingPlayed.push_back(card);
    // The last argument records whether the card came from the hand. Resolution depends on it: a
    // play from a socket has no hold to release and no hand copy to take.
    activationManager.startActivation(seat, card, type, std::move(targets), !socketSlot);
    return std::nullopt;
}

// Units are left out: a unit play refused for a hidden occupant keeps its card and its Flow.
bool CardActivationExecutor::losesCardToUnseenOccupant(const CardModel& card, std::string_view refusal) {
    return refusal == kUnseenOccupantRefusal && !card.isUnit();
}

// The cast cost and every chosen unit, card and socket slot of the play.
std::optional<std::string> CardActivationExecutor::checkChoices(const CardModel& card,
                                                                const CardActivationTargets& targets,
                                                                bool fromSocket) const {
    // Judges the player's picks apart from where they aim. Duplicate tributes are folded first:
    // for a cost of two units, naming the same unit twice leaves one, and the play is refused.
    const Player seat = gameState.currentPlayer;
    const std::vector<UnitRef> tributes = distinctUnits(targets.tributeUnits.value_or(std::vector<UnitRef>{}));
    if (card.hasCastCost()) {
        // A tribute is judged by the units actually picked. Other costs have no such pick to count
        // at this point, so validateCastCost asks whether the seat could pay them.
        if (card.requiresTribute()) {
            const int count = card.castCost->count;
            if (tributes.empty())
                return "Card requires tribute - select " + std::to_string(count) + " units to sacrifice";
            if (static_cast<int>(tributes.size()) < count)
                return "Need " + std::to_string(count) + " tribute units (selected " + std::to_string(tributes.size()) +
                       ")";
        } else if (auto refusal = validateCastCost(card, seat)) {
            return refusal;
        }
    }
    // Only a card that costs a tribute takes one, and only from the seat's eligible units on the board.
    if (!tributes.empty()) {
        // For a card without a tribute cost this list is empty, so a tribute named with such a
        // card is refused by the loop below.
        const std::vector<UnitRef> eligible = getValidTributeTargets(card, seat);
        for (const UnitRef& unit : tributes)
            if (std::find(eligible.begin(), eligible.end(), unit) == eligible.end())
                return unit->card->name + " cannot be tributed for this summon";
    }

    const PlayerState& player = gameState.getPlayerState(seat);
    std::vector<int> discards;
    for (const int index : targets.discardedCardIndices.value_or(std::vector<int>{})) {
        // An index outside the hand or named twice is refused outright, so the lookups below can
        // use the collected ones directly.
        if (index < 0 || index >= static_cast<int>(player.hand.size()) ||
            std::find(discards.begin(), discards.end(), index) != discards.end())
            return "Invalid discard selection";
        discards.push_back(index);
    }
    // Copies of a card are interchangeable, so what counts is how many of them the discards, the
    // waiting plays and this play claim together.
    for (const int index : discards) {
        // A discard takes a free copy: not the card played here, nor one that another play holds.
        const CardModel* discarded = player.hand[index].get();
        const auto matches = [discarded](const CardRef& held) { return held.get() == discarded; };
        const auto copies = std::count_if(player.hand.begin(), player.hand.end(), matches);
        const auto held = std::count_if(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), matches);
        const auto chosen =
            std::count_if(discards.begin(), discards.end(), [&](int other) { return matches(player.hand[other]); });
        // This play has no entry in cardsBeingPlayed yet, so its own copy is added by hand. A card
        // cast from a socket uses up no hand copy.
        const auto played = !fromSocket && discarded == &card ? 1 : 0;
        // With two copies in hand and one of them being played, discarding one gives 1 + 0 + 1 = 2
        // and passes; discarding both gives 3 against 2 copies and is refused.
        if (chosen + held + played > copies)
            return "Invalid discard selection";
    }
    // validateCastCost has only shown that the hand is large enough. A spell must also name the
    // cards, because resolveSpell takes exactly those picked at the start.
    if (card.type == "spell" && card.requiresDiscard() && static_cast<int>(discards.size()) < card.castCost->count)
        return "Need " + std::to_string(card.castCost->count) + " cards to discard (selected " +
               std::to_string(discards.size()) + ")";

    // The range is settled here, before checkAims passes the slot numbers on to the socket rule.
    if (!socketSlotInRange(targets.targetSocketSlot) || !socketSlotInRange(targets.targetSocketSlot2))
        return "Invalid socket slot";
    return std::nullopt;
}

// Lists the units the seat may sacrifice for this card. checkChoices holds the player's picks
// against it, and validateCastCost counts it.
std::vector<UnitRef> CardActivationExecutor::getValidTributeTargets(const CardModel& card, Player player) const {
    std::vector<UnitRef> units;
    if (!card.requiresTribute())
        return units;
    units = gameState.getPlayerUnits(player);
    if (!card.castCost->filter)
        return units;
    const CastCostFilter& filter = *card.castCost->filter;
    // Each true drops the unit, so a unit stays only if it passes every condition the filter sets.
    // Conditions left unset drop nothing.
    std::erase_if(units, [&filter](const UnitRef& unit) {
        if (filter.excludeChampion && unit->category == UnitCategory::champion)
            return true;
        if (filter.excludeStructure && unit->card->stats && unit->card->stats->isStructure)
            return true;
        const std::vector<std::string> subtypes = unit->card->effectiveUnitSubtypes();
        const auto hasSubtype = [&subtypes](const std::string& subtype) {
            return std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end();
        };
        // One matching subtype is enough: if the filter asks for A or B, a unit with only B stays.
        // An empty list asks for nothing.
        if (filter.requiredSubtypes && !filter.requiredSubtypes->empty() &&
            std::none_of(filter.requiredSubtypes->begin(), filter.requiredSubtypes->end(), hasSubtype))
            return true;
        // Here a single match drops the unit, whatever other subtypes it has.
        if (filter.excludedSubtypes && !filter.excludedSubtypes->empty() &&
            std::any_of(filter.excludedSubtypes->begin(), filter.excludedSubtypes->end(), hasSubtype))
            return true;
        // Both bounds look at current HP and include their own value: with a minimum of 3, a unit
        // at 3 stays and one at 2 goes.
        if (filter.minHp && unit->currentHp < *filter.minHp)
            return true;
        if (filter.maxHp && unit->currentHp > *filter.maxHp)
            return true;
        return false;
    });
    return units;
}

// Tells whether the seat has the means to pay the cast cost, without looking at any picks and
// without taking payment.
std::optional<std::string> CardActivationExecutor::validateCastCost(const CardModel& card, Player player) const {
    if (!card.hasCastCost())
        return std::nullopt;
    const CastCost& castCost = *card.castCost;
    const std::string count = std::to_string(castCost.count);
    if (castCost.requiresUnitSacrifice()) {
        const std::size_t have = getValidTributeTargets(card, player).size();
        if (static_cast<int>(have) < castCost.count)
            return "Need " + count + " " + tributeKind(castCost.filter ? &*castCost.filter : nullptr) +
                   " to tribute (have " + std::to_string(have) + ")";
    }
    const PlayerState& state = gameState.getPlayerState(player);
    if (castCost.requiresDiscard()) {
        // One card is set aside for the play itself, so a hand of 3 offers 2 discards. The size
        // becomes an int before the subtraction; in unsigned arithmetic an empty hand would wrap
        // round to a huge number.
        const int have = static_cast<int>(state.hand.size()) - 1;
        if (have < castCost.count)
            return "Need " + count + " cards to discard (have " + std::to_string(have) + ")";
    }
    if (castCost.requiresHpPayment()) {
        for (const UnitRef& unit : gameState.getPlayerUnits(player)) {
            if (unit->category != UnitCategory::champion)
                continue;
            // The champion must outlive the payment: for a cost of 5, a champion at 5 HP is
            // refused and one at 6 passes.
            if (unit->currentHp <= castCost.count)
                return "Not enough HP to pay (need " + count + ", champion has " + std::to_string(unit->currentHp) +
                       ")";
            // The first champion found decides.
            break;
        }
    }
    return std::nullopt;
}

// Refuses a spell if any of its listed effects would have nothing to work on, before its Flow is
// spent. Effects not named here are passed over.
std::optional<std::string> CardActivationExecutor::validateSpellTargets(const CardModel& card) const {
    if (card.type != "spell")
        return std::nullopt;
    const Player seat = gameState.currentPlayer;
    for (const CardEffect& effect : card.effects) {
        if (effect.effect.id() == EffectId::damageAllVisibleEnemies ||
            (effect.effect.id() == EffectId::damage && effect.targetWord() == TargetWord::allVisibleEnemies)) {
            // Asks for the enemies this seat knows of, not for those on the board, so a refusal
            // does not betray a hidden unit. Structures do not count: a seat that knows only of
            // enemy structures is refused, as is one that knows of no enemy.
            const std::vector<const UnitOnBoard*> visible = SeatSight(gameState, seat).knownEnemies();
            if (std::none_of(visible.begin(), visible.end(), [](const UnitOnBoard* unit) {
                    return !(unit->card->stats && unit->card->stats->isStructure);
                }))
                return "No visible enemy units to target";
        } else if (effect.effect.id() == EffectId::healAllAllies || effect.effect.id() == EffectId::healLowestAlly) {
            const std::vector<UnitRef> allies = gameState.getPlayerUnits(seat);
            // One damaged ally is enough. With no allies at all none_of is true, so an empty board
            // is refused too.
            if (std::none_of(allies.begin(), allies.end(), [](const UnitRef& unit) { return isDamaged(*unit); }))
                return "No damaged allies to heal";
        } else if (effect.effect.id() == EffectId::pokerGambit) {
            if (gameState.player1.deck.size() <= 4 || gameState.player2.deck.size() <= 4)
                return "Both players need at least 5 cards in their deck";
        } else if (effect.effect.id() == EffectId::karmicBalance) {
            // One pile with cards in it, on either side, is enough.
            if (gameState.player1.scrapPile.empty() && gameState.player2.scrapPile.empty())
                return "Both scrap piles are empty";
        }
    }
    return std::nullopt;
}

// Leaves the judgement to the summon rules. Without a summon executor there is no refusal here;
// summonCellRefusal gives one when the play resolves.
std::optional<std::string> CardActivationExecutor::validateUnitPosition(Position position, const CardModel& card,
                                                                        const std::vector<const UnitOnBoard*>& leaving,
                                                                        Judged judged) const {
    return summonExecutor ? summonExecutor->validateUnitPosition(position, card, leaving, judged)
                          : std::optional<std::string>{};
}

// ---- Resolving the activation on display ----

std::optional<std::string> CardActivationExecutor::checkResolve(Judged judged) const {
    // Foretells whether resolve() would refuse the play on display, and changes nothing. Spells
    // and equipment pass once their card is accounted for, because resolve() returns no refusal
    // for them even when an item fizzles. A summon without a cell passes too, as it goes on to
    // wait for its placement.
    const std::optional<CardActivation>& shown = activationManager.currentActivation();
    if (!shown)
        return "No active activation";
    const CardActivation& activation = *shown;
    if (activation.fromHand && !playedCopyInHand(gameState.getPlayerState(activation.player), activation))
        return "Card not in hand";
    if (activation.type == CardActivationType::summon && activation.targetPosition)
        return summonCellRefusal(activation, judged);
    if (activation.type == CardActivationType::trap) {
        if (!activation.targetPosition)
            return "Invalid tile position";
        std::optional<std::string> refusal =
            checkTrapCell(gameState, *activation.card, *activation.targetPosition, activation.player);
        // Passing the refusal on would tell the seat about a unit it cannot see; the play meets
        // that unit when it resolves.
        if (judged == Judged::asTheSeatKnows && refusal == kUnseenOccupantRefusal)
            return std::nullopt;
        return refusal;
    }
    return std::nullopt;
}

// Judges the unit's whole footprint, not just its target cell. checkResolve asks this while the
// play is shown, resolveSummon just before placing.
std::optional<std::string> CardActivationExecutor::summonCellRefusal(const CardActivation& activation,
                                                                     Judged judged) const {
    if (!summonExecutor)
        return "Failed to place unit";
    // The sacrifices leave the board before the unit stands.
    std::vector<const UnitOnBoard*> leaving;
    // When checkResolve asks, the tributes still stand on the board, so their cells have to be
    // treated as free. When resolveSummon asks, payTribute has already removed them.
    for (const UnitRef& unit : activation.tributeUnits.value_or(std::vector<UnitRef>{}))
        leaving.push_back(unit.get());
    const CardModel& card = *activation.card;
    // A card without stats takes up a single cell.
    const std::vector<Position> footprint = computeFootprint(
        *activation.targetPosition, card.stats ? card.stats->width : 1, card.stats ? card.stats->height : 1);
    const PlacementRoom room = placementRoom(gameState, activation.player, footprint, leaving);
    // A blocked footprint is refused either way. One that only an unseen unit obstructs is refused
    // on the board but not by the seat's own knowledge.
    if (room == PlacementRoom::blocked || (room == PlacementRoom::unseen && judged == Judged::onTheBoard))
        return "Failed to place unit";
    return std::nullopt;
}

// Carries out the play on display and returns a refusal if its card was gone, its unit could not
// be placed or its trap could not be set. The Flow spent at the start is not given back in any of
// these cases.
std::optional<std::string> CardActivationExecutor::resolve() {
    if (!activationManager.currentActivation())
        return "No active activation";
    // A copy, so the card and targets stay at hand through the effects and the closing call to the
    // manager, whatever becomes of the manager's own record.
    const CardActivation activation = *activationManager.currentActivation();
    log("[CardActivationExecutor] resolve: " + activation.card->name + ", type: " + displayForm(activation.type));
    if (activation.fromHand && !playedCopyInHand(gameState.getPlayerState(activation.player), activation)) {
        // Something took the card from the hand while it was shown: the play has nothing left to resolve.
        PlayerState& owner = gameState.getPlayerState(activation.player);
        // A hold left behind would count against the other copies of this card: a later play or
        // discard of one would be refused as already taken.
        releaseHeldCard(owner, activation);
        gameState.log.push_back(owner.name + " cast " + activation.card->name + " - fizzled (card left the hand)");
        activationManager.resolveCurrentActivation();
        return "Card not in hand";
    }
    std::optional<std::string> result;
    switch (activation.type) {
        case CardActivationType::summon:
            result = resolveSummon(activation);
            break;
        case CardActivationType::spell:
            log("[CardActivationExecutor]   -> Resolving as spell");
            resolveSpell(activation);
            break;
        case CardActivationType::trap:
            result = resolveTrap(activation);
            break;
        case CardActivationType::equipment:
            resolveItemEquip(activation);
            break;
        // Neither kind has work to do here; the activation is simply closed.
        case CardActivationType::effect:
        case CardActivationType::socket:
            break;
    }
    // Reached after a failed summon or trap too, so a play that fizzled does not stay current.
    activationManager.resolveCurrentActivation();
    return result;
}

// Sacrifices the chosen units one at a time. Position, on-tribute effects and the mention for the
// report are all taken while the unit still stands, and its removal comes after them.
void CardActivationExecutor::payTribute(const CardActivation& activation) {
    const std::vector<UnitRef> tributes = distinctUnits(activation.tributeUnits.value_or(std::vector<UnitRef>{}));
    PlayerState& owner = gameState.getPlayerState(activation.player);
    log("[CardActivationExecutor] Paying tribute cost: " + std::to_string(tributes.size()) + " units");
    const OnTributeSystem onTribute(logCallback);
    for (const UnitRef& unit : tributes) {
        // A unit that left the board while the play waited is no longer there to give.
        if (!executor_support::isOnBoard(gameState, unit))
            continue;
        log("[CardActivationExecutor]   -> Sacrificing " + unit->card->name + " at " + unit->position.toString());
        // The other seat reads of the tribute as it knew the unit before it was given.
        const UnitMention given = UnitMention::of(gameState, *unit);
        requestEffect(*gameState.context, "sacrifice_unit", unit->position);
        const OnTributeResult gift = onTribute.processOnTributeEffects(*unit);
        if (gift.flowGained > 0) {
            // The gain cannot lift Flow above the cap: 8 Flow with a gain of 3 and a cap of 10
            // ends at 10. A negative cap is raised to 0 because std::clamp requires its upper
            // bound to be no lower than its lower one.
            owner.flow =
                static_cast<int>(std::clamp<std::int64_t>(owner.flow + gift.flowGained, 0, std::max(owner.flowCap, 0)));
            for (const std::string& message : gift.messages) {
                gameState.log.push_back(message);
                gameState.context->report(match_events::Reported{
                    .seat = activation.player, .sentence = {message}, .sourceUnit = given, .named = {given}});
            }
        }
        // The unit can still be named in the lines below, since the tributes vector holds a
        // reference to it after it has left the board.
        executor_support::removeFromBoard(gameState, unit);
        gameState.log.push_back(owner.name + " tributed " + unit->card->name);
        gameState.context->report(
            match_events::Reported{.seat = activation.player, .sentence = {"Tributed ", given}, .sourceUnit = given});
    }
}

// Pays the tribute, takes the card from the hand, then places the unit. The tribute has to come
// first so that the unit can stand on cells the sacrifices held. If the placement fails, the
// tribute stays paid.
std::optional<std::string> CardActivationExecutor::resolveSummon(const CardActivation& activation) {
    if (activation.requiresTribute())
        payTribute(activation);
    PlayerState& owner = gameState.getPlayerState(activation.player);
    takeOneFromHand(owner, activation);
    // Played without a cell: the card moves to cardsAwaitingPlacement instead of the board, and
    // this still counts as success.
    if (!activation.targetPosition) {
        owner.cardsAwaitingPlacement.push_back(activation.card);
        gameState.log.push_back(owner.name + " casts " + activation.card->name);
        return std::nullopt;
    }
    // The order of the two tests matters: summonCellRefusal refuses when there is no summon
    // executor, so the call through that pointer is not reached when it is null.
    if (summonCellRefusal(activation, Judged::onTheBoard) ||
        !summonExecutor->summonUnit(activation.card, activation.player, *activation.targetPosition, "summoned")) {
        // The cell was taken while the play was shown: the card has left the hand and goes to the scrap pile.
        owner.scrapPile.push_back(activation.card);
        gameState.log.push_back(owner.name + " cast " + activation.card->name + " - fizzled (cell taken)");
        return "Failed to place unit";
    }
    return std::nullopt;
}

// Pays the discards, moves the spell to the scrap pile, announces it, runs its effects and then
// tells the chain controller. Its Flow was already spent in startActivation.
void CardActivationExecutor::resolveSpell(const CardActivation& activation) {
    const CardRef& card = activation.card;
    PlayerState& caster = gameState.getPlayerState(activation.player);
    log("[SpellResolve] _resolveSpell called for " + card->name);
    log("[SpellResolve]   activation.targetUnit: " +
        (activation.targetUnit ? activation.targetUnit->card->name : std::string("null")));
    if (activation.discardedCardIndices && !activation.discardedCardIndices->empty()) {
        std::vector<int> indices = *activation.discardedCardIndices;
        // Highest index first, so that an erase does not shift the cards still to be taken. For 1
        // and 3, going upwards would erase 1 and then find at 3 the card that had been at 4.
        // Sorting also puts equal indices side by side, which std::unique needs.
        std::sort(indices.begin(), indices.end(), std::greater<>());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (const int index : indices) {
            // The indices date from the start of the play and the hand may have shrunk since; one
            // that now points past its end is skipped.
            if (index < 0 || index >= static_cast<int>(caster.hand.size()))
                continue;
            const CardRef discarded = caster.hand[index];
            // The spell itself, or a card another play holds, is not the cost's to take.
            if (!caster.hasFreeCopyInHand(discarded))
                continue;
            caster.hand.erase(caster.hand.begin() + index);
            caster.scrapPile.push_back(discarded);
            log("[SpellResolve] Discarded " + discarded->name + " as cast cost");
            gameState.log.push_back(std::string(executor_support::kArrow) + "Discarded " + discarded->name);
        }
    }
    // Has to follow the discards. Taking the spell out earlier would shift the cards behind it
    // away from their recorded indices, and would end the hold that keeps the spell from being
    // discarded for its own cost.
    takeOneFromHand(caster, activation);
    // The spell lies in the scrap pile before its effects run, so an effect that reads the pile
    // finds it there, on top of the discards.
    caster.scrapPile.push_back(card);
    gameState.log.push_back(caster.name + " cast " + card->name);
    const UnitRef& aimed = activation.targetUnit;
    // Reported before the effects, so the target is described as it was when the spell was cast,
    // not as the spell leaves it.
    gameState.context->report(
        match_events::CardPlayed{.card = card,
                                 .seat = activation.player,
                                 .target = aimed ? std::optional(UnitMention::of(gameState, *aimed)) : std::nullopt});
    hooks_.spellEffects(activation);
    // The chain hears of the spell only after its effects have been carried out.
    chainController.onSpellCast(card, activation.player);
}

// Sets the trap on its cell, or sends it to the scrap pile with the reason in the match log.
// Either way the card leaves the hand first.
std::optional<std::string> CardActivationExecutor::resolveTrap(const CardActivation& activation) {
    const CardRef& card = activation.card;
    PlayerState& owner = gameState.getPlayerState(activation.player);
    takeOneFromHand(owner, activation);
    // The cell was checked when the play started; a play that waited may find it taken since.
    std::optional<std::string> refusal =
        activation.targetPosition ? checkTrapCell(gameState, *card, *activation.targetPosition, activation.player)
                                  : std::optional<std::string>("Invalid tile position");
    // Tried only if the cell passed. A false result becomes a refusal of its own, so both kinds of
    // failure end in the same branch below.
    if (!refusal && !setTrapOnTile(gameState, *card, *activation.targetPosition, activation.player,
                                   getEffectiveCost(gameState, *card, activation.player)))
        refusal = "You already have a trap on this tile";
    if (refusal) {
        owner.scrapPile.push_back(card);
        gameState.log.push_back(owner.name + " set " + card->name + " - fizzled (" + *refusal + ")");
        return refusal;
    }
    gameState.log.push_back(owner.name + " set " + card->name);
    gameState.context->report(match_events::Socketed{.card = card, .seat = activation.player, .faceUp = false});
    return std::nullopt;
}

// Pays for the item and puts it on the unit. Each failure here costs Flow and sends the item to
// the scrap pile, and it shows in the match log rather than as a refusal from resolve().
void CardActivationExecutor::resolveItemEquip(const CardActivation& activation) {
    const CardRef& card = activation.card;
    PlayerState& owner = gameState.getPlayerState(activation.player);
    log("[ItemResolve] _resolveItemEquip called for " + card->name);
    // Worked out afresh at resolution, so a change in the effective cost since the play began is
    // what gets charged.
    const int cost = getEffectiveCost(gameState, *card, activation.player);
    const UnitRef& target = activation.targetUnit;
    const auto fizzle = [&](const std::string& reason) {
        owner.scrapPile.push_back(card);
        gameState.log.push_back(owner.name + " cast " + card->name + " - " + reason);
    };
    if (!target || !executor_support::isOnBoard(gameState, target) || target->currentHp < 1 ||
        target->owner != activation.player || !target->canEquipItem(*card)) {
        // With no valid target only the cast cost is taken. An item with a cast cost of 2 and an
        // equip cost of 1 costs 2 here, and 3 once its target has passed.
        owner.spendFlow(cost);
        takeOneFromHand(owner, activation);
        fizzle(target ? "fizzled (invalid target)" : "fizzled (no target)");
        return;
    }
    // The other seat reads of the equip as it knew the unit before the item changed it (an item may hide it).
    const UnitMention holder = UnitMention::of(gameState, *target);
    // Both costs are paid before a slot is looked for, so an item that finds no slot or fails to
    // go on has still cost the full amount.
    owner.spendFlow(cost + itemEquipCost(*card));
    takeOneFromHand(owner, activation);
    // A negative result means that no slot takes the item.
    const std::int64_t slot = target->findSlotForItem(*card);
    if (slot < 0) {
        fizzle("fizzled (no slot)");
        return;
    }
    if (!target->equipItem(card, slot, gameState.isSunCycle())) {
        fizzle("failed to equip");
        return;
    }
    // An item that names no effect of its own gets the general equip effect.
    requestEffect(*gameState.context, card->equipVfxId().value_or("equipment_equip"), target->position);
    gameState.log.push_back(owner.name + " equipped " + card->name + " to " + target->card->name);
    gameState.context->report(match_events::Reported{
        .seat = activation.player, .sentence = {"Equipped " + card->name + " to ", holder}, .source = card});
    // The item's own effects come last, when it is already on the unit and the equip has been
    // logged and reported, so whatever they add to the log follows the equip line.
    itemSystemExecutor.executeItemEquipEffects(*card, *target);
}

}  // namespace quorvane

/*
 * Plays one seat as a scripted person. ScriptedPerson::decide reads the controller and names at
 * most one next act, and ControllerPersonDriver::carryOut turns that act into the calls a person's
 * clicks would cause. The two meet only in PersonDecision, which carries hand indices and units,
 * so a decision has to be carried out before the match moves on. The script remembers between
 * calls what it has tried, which keeps a refused act from being chosen over and over; countActions
 * then tallies the action messages that were sent.
 */
#include "support/scripted_person.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include <gtest/gtest.h>

#include "foundation/task_guard.h"
#include "match/item_system_executor.h"
#include "model/poker_hand.h"
#include "net/game_action_message.h"
#include "rules/combat_system.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

namespace {

// Walls, known by their card id, do not count as enemies. The comparison is strict, so of two
// equally near units the first in allUnits order stays, and the result is null when no enemy is
// left.
UnitRef nearestEnemyOf(const GameState& match, const UnitOnBoard& unit) {
    UnitRef nearest;
    for (const UnitRef& other : match.allUnits()) {
        if (other->owner == unit.owner || other->card->id == "token_wall")
            continue;
        if (!nearest || unit.position.distanceTo(other->position) < unit.position.distanceTo(nearest->position))
            nearest = other;
    }
    return nearest;
}

// A cell next to one of the seat's units that holds no unit and can be entered: where a trap goes.
std::optional<Position> trapCellNear(const GameState& match, Player seat) {
    for (const UnitRef& unit : match.getPlayerUnits(seat)) {
        // The order of the steps is the order of preference: for a unit at row 7, column 7 it
        // tries (6,7), (7,8), (7,6) and then (8,7). A step off the board is dropped by the null
        // check on the tile.
        for (const Position step : {Position{-1, 0}, Position{0, 1}, Position{0, -1}, Position{1, 0}}) {
            const Position cell{unit->position.row + step.row, unit->position.col + step.col};
            const Tile* tile = match.getTile(cell);
            if (tile && tile->canBeEntered() && !tile->getTrapForPlayer(seat) && !match.getUnitAt(cell))
                return cell;
        }
    }
    return std::nullopt;
}

// The first of the unit's kinds of attack whose range reaches the target's nearest cell.
std::optional<std::string> firstKindReaching(const UnitOnBoard& unit, const UnitOnBoard& target) {
    // The distance is measured from the target's `position` to each cell the unit fills, and the
    // smallest counts. If the unit's two cells lie 3 and 2 away, a kind with range 2 reaches.
    int nearest = target.position.attackDistanceTo(unit.position);
    for (const Position& cell : unit.getOccupiedPositions())
        nearest = std::min(nearest, target.position.attackDistanceTo(cell));
    // Kinds set on the unit itself replace those of its card; the card is asked only when the unit
    // has none.
    for (const std::string& kind :
         unit.basicAttackManifests.empty() ? unit.card->effectiveBasicAttackManifests() : unit.basicAttackManifests)
        if (unit.getAttackRangeForManifest(kind) >= nearest)
            return kind;
    return std::nullopt;
}

// Sets the kind alone. The caller fills in just the fields that carryOut reads for that kind, and
// the others keep their defaults.
PersonDecision decision(PersonDecision::Kind kind) {
    PersonDecision made;
    made.kind = kind;
    return made;
}

PersonDecision tapOn(Position cell) {
    PersonDecision made = decision(PersonDecision::Kind::tapCell);
    made.cell = cell;
    return made;
}

}  // namespace

std::string decisionName(PersonDecision::Kind kind) {
    using Kind = PersonDecision::Kind;
    // There is no default label, so a compiler that warns about unhandled enum values can point at
    // a kind added without a name.
    switch (kind) {
        case Kind::keepHand:
            return "keep hand";
        case Kind::tapCell:
            return "tap cell";
        case Kind::castCard:
            return "cast card";
        case Kind::socketCard:
            return "socket card";
        case Kind::placeTrap:
            return "place trap";
        case Kind::useUnitAbility:
            return "use unit ability";
        case Kind::useItem:
            return "use item";
        case Kind::useBattleAbility:
            return "use battle ability";
        case Kind::chooseAbilityCost:
            return "choose ability cost";
        case Kind::confirmTribute:
            return "confirm tribute";
        case Kind::confirmDiscardCost:
            return "confirm discard cost";
        case Kind::pickSocket:
            return "pick socket";
        case Kind::pickDualSocket:
            return "pick dual socket";
        case Kind::cancelMode:
            return "cancel mode";
        case Kind::discardToHandLimit:
            return "discard to hand limit";
        case Kind::dismissPoker:
            return "dismiss poker";
        case Kind::pickPoker:
            return "pick poker";
        case Kind::continueStandby:
            return "continue standby";
        case Kind::passResponse:
            return "pass response";
        case Kind::move:
            return "move";
        case Kind::attack:
            return "attack";
        case Kind::wait:
            return "wait";
        case Kind::endTurn:
            return "end turn";
    }
    return "?";
}

// The order of the checks is the priority of the acts: discard request and poker dialog, then
// waiting for running effects, mulligan, set-up, a pending placement, an open mode, a prompt, and
// last the seat's own turn. An empty result means that there is nothing to do now, and the caller
// may ask again later. Asking is not free of effect, since the tried sets and counters change here
// and not in carryOut.
std::optional<PersonDecision> ScriptedPerson::decide(const UnifiedGameController& c) {
    if (!c.match().hasMatch())
        return std::nullopt;
    const GameState& match = c.match().state();
    if (match.phase == GamePhase::gameOver)
        return std::nullopt;
    // This and the poker dialog come before the check for running animations, so they are answered
    // even while something is still being shown.
    if (c.personInput().discardRequestSeat() == seat_) {
        PersonDecision discard = decision(PersonDecision::Kind::discardToHandLimit);
        // Both sizes become int before the subtraction, so a hand below the limit gives a negative
        // excess and no indices instead of wrapping round. Two cards over the limit give indices 0
        // and 1.
        const int excess =
            static_cast<int>(match.getPlayerState(seat_).hand.size()) - static_cast<int>(PlayerState::kHandLimit);
        for (int index = 0; index < excess; ++index)
            discard.indices.push_back(index);
        return discard;
    }
    if (c.dialogs().pendingPokerGambit()) {
        const PokerGambitState& poker = *c.dialogs().pendingPokerGambit();
        // The request is told from seat 1's side.
        const int comparison = seat_ == Player::player1 ? poker.comparison : -poker.comparison;
        // Only a seat that is ahead picks cards. For seat 2 a told comparison of -1 has become 1
        // and leads to a pick, while 0 stays a tie and dismisses the dialog.
        if (comparison <= 0 || poker.revealOnly)
            return decision(PersonDecision::Kind::dismissPoker);
        PersonDecision keep = decision(PersonDecision::Kind::pickPoker);
        keep.indices = {4, 3, 2};
        if (plays_.cheapestGambitPicks) {
            const std::vector<PokerCard>& own = seat_ == Player::player1 ? poker.playerCards : poker.opponentCards;
            // The positions are sorted, not the cards, because the answer is given in positions.
            // Costs 5, 2, 4, 2, 1 give 4, 1, 3: the stable sort keeps position 1 ahead of position
            // 3 at equal cost.
            std::vector<int> order(own.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&own](int a, int b) {
                return own[static_cast<std::size_t>(a)].card->cost < own[static_cast<std::size_t>(b)].card->cost;
            });
            // The smaller of the two sizes is taken, because resizing a shorter list up to 3 would
            // add zeros, which would read as picks of card 0.
            order.resize(std::min<std::size_t>(order.size(), 3));
            keep.indices = order;
        }
        return keep;
    }
    // A spell still carrying out its effects holds the seat's next act, as the match's door does.
    if (c.isAnyAnimationActive() || c.status().endTurnQueued() || c.match().turns().playEffectsRunning())
        return std::nullopt;
    if (c.match().isInMulliganPhase())
        return decision(PersonDecision::Kind::keepHand);
    if (c.match().isInSetup())
        return setUp(c);
    if (c.focus().pendingPlacementCard()) {
        const std::vector<Position> cells = c.match().validSummonPlacements(*c.focus().pendingPlacementCard(), seat_);
        if (cells.empty())
            return std::nullopt;
        // Takes the last cell offered, unlike the targeting answers below, which take the first
        // that fits.
        return tapOn(cells.back());
    }
    // Modes are answered before prompts, and an open mode yields a decision each time, so nothing
    // below is reached until it has closed.
    if (std::optional<PersonDecision> answer = answerMode(c))
        return answer;
    if (const std::optional<PersonPrompt> prompt = c.personInput().personPrompt())
        return decision(prompt->kind == PersonPrompt::Kind::standby ? PersonDecision::Kind::continueStandby
                                                                    : PersonDecision::Kind::passResponse);
    // All three conditions are needed: the match must be waiting for an action, for this seat, in
    // the main phase.
    if (c.match().turns().hasActionCompleter() && match.currentPlayer == seat_ && match.phase == GamePhase::mainPhase)
        return mainPhase(c);
    // A berserked unit acts by itself: the screen offers nothing for it.
    if (c.focus().currentBattleUnit() && c.focus().currentBattleUnit()->owner == seat_ &&
        match.phase == GamePhase::battlePhase && !c.focus().currentBattleUnit()->isBerserked())
        return battleTurn(c);
    return std::nullopt;
}

// Tallies the answer under the mode's name and passes the decision through unchanged, so it can
// wrap a return value. Cancelling is not tallied.
PersonDecision ScriptedPerson::answered(const std::string& mode, PersonDecision decision) {
    ++modes_[mode];
    return decision;
}

std::optional<PersonDecision> ScriptedPerson::answerMode(const UnifiedGameController& c) {
    const BoardInteraction& board = *c.interaction();
    const bool open = !board.activeMode<input_mode::Idle>();
    // An idle board is what resets the count of answers, so the count runs on when one mode leads
    // straight to another.
    if (!open) {
        stuck_ = 0;
        return std::nullopt;
    }
    // A mode that does not close after a few answers is given up.
    if (++stuck_ > 4) {
        stuck_ = 0;
        return decision(PersonDecision::Kind::cancelMode);
    }
    using Kind = PersonDecision::Kind;
    namespace mode = input_mode;
    if (const auto* choice = board.activeMode<mode::AbilityCostChoice>()) {
        const std::optional<BattleAbility> ability = c.match().getUnitBattleAbility(choice->unit);
        PersonDecision cost = decision(Kind::chooseAbilityCost);
        // Pays the least the ability allows, or 1 when there is no ability or it states no
        // minimum.
        cost.index = static_cast<int>(ability ? ability->minCost().value_or(1) : 1);
        return answered("ability cost", cost);
    }
    if (const auto* aim = board.activeMode<mode::BattleAbilityTargeting>(); aim && aim->unit) {
        // `unitTargeting` tells which list to read. When that list is empty the mode is cancelled,
        // since no tap could complete it.
        if (aim->unitTargeting && !aim->targets.empty())
            return answered("battle ability unit", tapOn(aim->targets.front()->position));
        if (!aim->unitTargeting && !aim->cells.empty())
            return answered("battle ability cell", tapOn(aim->cells.front()));
        return decision(Kind::cancelMode);
    }
    // Items use the same mode as unit spells, so they must be handled before the general case
    // below, which would tap the first candidate whether or not it can wear the item.
    if (const auto* spell = board.activeMode<mode::UnitTargeting>(); spell && spell->card->isItem()) {
        // The first offered unit that can wear it.
        const std::vector<UnitRef> wearers = c.match().validEquipTargets(*spell->card);
        for (const UnitRef& unit : spell->candidates)
            if (std::find(wearers.begin(), wearers.end(), unit) != wearers.end())
                return answered("item unit", tapOn(unit->position));
        return decision(Kind::cancelMode);
    }
    if (const auto* spell = board.activeMode<mode::UnitTargeting>(); spell && !spell->candidates.empty())
        return answered("spell unit", tapOn(spell->candidates.front()->position));
    if (const auto* spell = board.activeMode<mode::CellTargeting>(); spell && !spell->candidates.empty())
        return answered("spell cell", tapOn(spell->candidates.front()));
    if (const auto* trap = board.activeMode<mode::TrapPlacement>(); trap && !trap->candidates.empty())
        return answered("trap cell", tapOn(trap->candidates.front()));
    // With as many picks as candidates there is nothing left to tap, and the mode falls through to
    // the cancel at the end.
    if (const auto* swap = board.activeMode<mode::SwapTargeting>();
        swap && swap->candidates.size() > swap->picks.size()) {
        // The next candidate not chosen yet.
        for (const UnitRef& unit : swap->candidates)
            if (!swap->picked(unit))
                return answered("swap", tapOn(unit->position));
    }
    if (const auto* tribute = board.activeMode<mode::TributeSelection>()) {
        // One unit is tapped per call and the tribute confirmed once enough are picked: with 2
        // required, two calls tap and the third confirms. Only the confirmation goes into the
        // tally.
        if (static_cast<int>(tribute->picks.size()) >= tribute->required)
            return answered("tribute", decision(Kind::confirmTribute));
        for (const UnitRef& unit : tribute->candidates)
            if (!tribute->picked(unit))
                return tapOn(unit->position);
        return decision(Kind::cancelMode);
    }
    if (const auto* discard = board.activeMode<mode::DiscardCostSelection>()) {
        PersonDecision pay = decision(Kind::confirmDiscardCost);
        const int held = static_cast<int>(c.match().state().getPlayerState(board.humanPlayer()).hand.size());
        // Collects hand positions from the front and steps over the card being cast, which cannot
        // pay for itself. With that card at position 0 and 2 required, a hand of four gives 1 and
        // 2. A hand that is too small gives fewer than required.
        for (int index = 0; index < held && static_cast<int>(pay.indices.size()) < discard->required; ++index)
            if (index != discard->castCardIndex)
                pay.indices.push_back(index);
        return answered("discard cost", pay);
    }
    const auto* single = board.activeMode<mode::SocketTargeting>();
    const auto* dual = board.activeMode<mode::DualSocketTargeting>();
    // The two socket modes share one switch in `plays_`; when it is off, either is cancelled.
    if (single || dual) {
        if (!plays_.socketTargeting)
            return decision(Kind::cancelMode);
        if (single && !single->candidates.empty()) {
            PersonDecision pick = decision(Kind::pickSocket);
            pick.owner = single->candidates.front().owner;
            pick.slot = single->candidates.front().slotIndex;
            return answered("socket", pick);
        }
        if (dual) {
            // Picks one slot per call, the first not yet picked; the mode itself remembers earlier
            // picks. When none is left, the cancel below ends it.
            for (const SocketReference& slot : dual->candidates) {
                if (dual->picked(slot))
                    continue;
                PersonDecision pick = decision(Kind::pickDualSocket);
                pick.owner = slot.owner;
                pick.slot = slot.slotIndex;
                return answered("dual socket", pick);
            }
        }
        return decision(Kind::cancelMode);
    }
    if (const auto* placing = board.activeMode<mode::AbilityPlacementTargeting>(); placing && !placing->cells.empty())
        return answered("ability placement", tapOn(placing->cells.front()));
    // Reached by a mode with nothing to choose from or one that no branch above knows. Cancelling
    // keeps the seat from waiting on it for good.
    return decision(Kind::cancelMode);
}

std::optional<PersonDecision> ScriptedPerson::setUp(const UnifiedGameController& c) const {
    const GameManager& game = c.match();
    if (game.state().currentPlayer != seat_)
        return std::nullopt;
    // The sub-phase decides whether a tap means the champion or the castle, so a single tap on the
    // first valid cell is enough for either.
    if (game.setupSubPhase() == SetupSubPhase::placeChampion && !game.validChampionPositions().empty())
        return tapOn(game.validChampionPositions().front());
    if (game.setupSubPhase() == SetupSubPhase::placeCastle && !game.validCastlePositions().empty())
        return tapOn(game.validCastlePositions().front());
    return std::nullopt;
}

std::optional<PersonDecision> ScriptedPerson::mainPhase(const UnifiedGameController& c) {
    const GameState& match = c.match().state();
    // The tried sets hold for one turn; a new turn number opens every card, ability and item
    // again.
    if (turnSeen_ != match.turnNumber) {
        turnSeen_ = match.turnNumber;
        cardsTried_.clear();
        abilitiesTried_.clear();
        itemsTried_.clear();
    }
    const PlayerState& mine = match.getPlayerState(seat_);
    const std::vector<std::shared_ptr<const CardModel>>& hand = mine.hand;
    // Each call returns the first act found, in the order cards, abilities, items, end of turn.
    // The scan starts over on the next call, and the tried sets are what move it forward.
    for (int index = 0; index < static_cast<int>(hand.size()); ++index)
        if (std::optional<PersonDecision> play = playCard(c, index))
            return play;
    if (plays_.activatedAbilities) {
        for (const UnitRef& unit : match.getPlayerUnits(seat_)) {
            const std::vector<ActivatedAbility> abilities = c.match().getUnitActivatedAbilities(unit);
            for (int index = 0; index < static_cast<int>(abilities.size()); ++index) {
                // The ability is marked before its usability is asked, so one that cannot be used
                // at the first look is passed over for the rest of the turn.
                if (!abilitiesTried_.insert({unit->instanceId, index}).second ||
                    !c.match().canUseActivatedAbility(*unit, index).canUse)
                    continue;
                PersonDecision use = decision(PersonDecision::Kind::useUnitAbility);
                use.unit = unit;
                use.index = index;
                // A discard cost is paid with the first hand card.
                if (abilities[static_cast<std::size_t>(index)].costType() == AbilityCostType::discardCard) {
                    if (hand.empty() || !plays_.discardCosts)
                        continue;
                    use.indices.push_back(0);
                }
                return use;
            }
        }
    }
    if (plays_.items) {
        // An item that may be used in the main phase and that the Flow pays for.
        for (const UnitRef& unit : match.getPlayerUnits(seat_))
            for (const auto& [slot, item] : unit->equippedItems) {
                // Here the mark comes last, so an item that is not ready or costs too much now
                // stays open for a later call in the same turn.
                if (!item.canActivate() || !ItemSystemExecutor::isUsableInPhase(*item.card, GamePhase::mainPhase) ||
                    item.card->itemConfig->activateCost.value_or(0) > mine.flow ||
                    !itemsTried_.insert({unit->instanceId, slot}).second)
                    continue;
                PersonDecision use = decision(PersonDecision::Kind::useItem);
                use.unit = unit;
                use.slot = static_cast<int>(slot);
                return use;
            }
    }
    // Forgets the turn along with the decision to end it. If the seat is asked again under the
    // same turn number, the tried sets are cleared and everything is tried afresh.
    turnSeen_ = -1;
    return decision(PersonDecision::Kind::endTurn);
}

std::optional<PersonDecision> ScriptedPerson::playCard(const UnifiedGameController& c, int index) {
    const GameState& match = c.match().state();
    const PlayerState& mine = match.getPlayerState(seat_);
    const CardModel& card = *mine.hand[static_cast<std::size_t>(index)];
    // An item also costs its equipping.
    const int cost = card.cost + (card.isItem() && card.itemConfig ? card.itemConfig->equipCost : 0);
    // The insert stands last on purpose: a card too dear now is not marked and can be played once
    // there is Flow for it. A card costing 2 with 1 to equip needs 3. The mark is the address of
    // the card model, so hand entries that share one model have a single try between them each
    // turn. Hero units and castles are not played from the hand.
    if (cost > mine.flow || (card.stats && (card.stats->isHeroUnit || card.stats->isCastle)) ||
        !cardsTried_.insert(&card).second)
        return std::nullopt;
    PersonDecision play = decision(PersonDecision::Kind::castCard);
    play.index = index;
    if (card.isTrap()) {
        const std::optional<Position> cell = trapCellNear(match, seat_);
        // The card is already marked at this point, so a trap without a cell is not looked at
        // again this turn; the same holds for a socket card with no free slot.
        if (!plays_.traps || !cell)
            return std::nullopt;
        play.kind = PersonDecision::Kind::placeTrap;
        play.cell = *cell;
        return play;
    }
    if (card.isSocket()) {
        const auto& slots = mine.sockets;
        // The slot number is the distance from the start: with slot 0 filled and slot 1 empty, the
        // card goes to slot 1.
        const auto empty = std::find_if(slots.begin(), slots.end(), [](const auto& slot) { return !slot; });
        if (!plays_.sockets || empty == slots.end())
            return std::nullopt;
        play.kind = PersonDecision::Kind::socketCard;
        play.slot = static_cast<int>(empty - slots.begin());
        return play;
    }
    if (card.requiresDiscard() && !plays_.discardCosts)
        return std::nullopt;
    return play;
}

std::optional<PersonDecision> ScriptedPerson::battleTurn(const UnifiedGameController& c) {
    const GameState& match = c.match().state();
    // The caller has checked that this unit exists, belongs to the seat and is not berserked, so
    // it is used here without another check.
    const UnitRef unit = c.focus().currentBattleUnit();
    // Each kind of action is tried once a turn: a refused one is not asked again.
    const std::string turn = unit->instanceId + "@" + std::to_string(match.turnNumber);
    // A key reads like "u3@5:attack", for unit u3 on turn 5. As the turn is part of it, marks from
    // earlier turns do not block later ones.
    const auto firstTry = [this, &turn](const char* action) { return battleTries_.insert(turn + action).second; };
    // firstTry marks as it asks, so it must come after the other conditions; placed earlier, it
    // would use up the try on an ability that is not ready.
    if (plays_.battleAbilities && c.match().getUnitBattleAbility(unit) && c.match().canUseBattleAbility(unit).canUse &&
        firstTry(":ability")) {
        PersonDecision use = decision(PersonDecision::Kind::useBattleAbility);
        use.unit = unit;
        return use;
    }
    if (!unit->hasAttacked && unit->canDeclareAttacks()) {
        // Enemies only, though a unit hostile to all may also be offered its own side.
        for (const UnitRef& target : c.match().getValidAttackTargets(unit)) {
            // The unit's own side is skipped before firstTry, so the try is spent only on a real
            // enemy. With no enemy in reach it stays unspent, and a unit that moves first can
            // still attack on a later call.
            if (target->owner == unit->owner || !firstTry(":attack"))
                continue;
            PersonDecision attack = decision(PersonDecision::Kind::attack);
            attack.unit = unit;
            attack.cell = target->position;
            // With a single kind of attack `manifest` stays empty, and carryOut then opens the
            // unit's attacks without naming one.
            if (hasMultipleAttackOptions(*unit))
                attack.manifest = firstKindReaching(*unit, *target);
            return attack;
        }
    }
    if (!unit->hasMoved && unit->isNonStructure()) {
        const UnitRef enemy = nearestEnemyOf(match, *unit);
        std::optional<Position> best;
        int bestDistance = INT_MAX;
        for (const Position& cell : c.match().getValidMovePositions(unit)) {
            const int distance = enemy ? cell.distanceTo(enemy->position) : cell.row;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = cell;
            }
        }
        // Moves only when that brings the unit strictly nearer: at distance 3, a best cell that is
        // also 3 away means waiting. The try is marked last, so it is not lost when no cell is
        // better.
        if (best && enemy && bestDistance < unit->position.distanceTo(enemy->position) && firstTry(":move")) {
            PersonDecision move = decision(PersonDecision::Kind::move);
            move.unit = unit;
            move.cell = *best;
            return move;
        }
    }
    // Nothing else was left to do, so the unit waits, which keeps the battle from stalling on it.
    PersonDecision wait = decision(PersonDecision::Kind::wait);
    wait.unit = unit;
    return wait;
}

// ---- The controller driver ----

void ControllerPersonDriver::run(QCoro::Task<void> task) {
    // Taps and battle abilities both start their coroutine through here, so `detached_` alone
    // decides whether the task is spawned on its own or handed to runTask.
    if (detached_)
        spawnDetached(std::move(task), "ControllerPersonDriver");
    else
        runTask(std::move(task));
}

void ControllerPersonDriver::tap(Position cell) {
    // The unit is looked up at the moment of the tap, so the handler gets whatever stands on the
    // cell now, not what stood there when the decision was made.
    run(c_.personInput().onCellTap(cell, c_.match().state().getUnitAt(cell)));
}

void ControllerPersonDriver::carryOut(const PersonDecision& decision) {
    using Kind = PersonDecision::Kind;
    BoardInteraction& board = *c_.interaction();
    // Each case reads only the fields that belong to its kind. Hand indices are used as they
    // stand, with no check here, so the hand must be the one the decision was made on.
    switch (decision.kind) {
        case Kind::keepHand:
            c_.actions().endMulliganPhase();
            return;
        case Kind::tapCell:
            tap(decision.cell);
            return;
        case Kind::castCard:
            // The selection must come first, since onCastCard takes no card and acts on what is
            // selected.
            board.selectCard(decision.index);
            c_.personInput().onCastCard();
            return;
        case Kind::socketCard:
            board.selectCard(decision.index);
            c_.personInput().onSocketCard(decision.slot);
            return;
        case Kind::placeTrap:
            // As by clicks: the trap's mode starts, then its cell is tapped.
            board.selectCard(decision.index);
            c_.personInput().onCastCard();
            // Casting may have failed to open the trap's mode. A tap would then be an ordinary
            // click on the board, so it is left out.
            if (board.activeMode<input_mode::TrapPlacement>())
                tap(decision.cell);
            return;
        case Kind::useUnitAbility: {
            // The unit's owner pays the discard cost from its hand.
            const auto& hand = c_.match().state().getPlayerState(decision.unit->owner).hand;
            const UnifiedGameController::CardRef discard =
                decision.indices.empty() ? nullptr : hand[static_cast<std::size_t>(decision.indices.front())];
            c_.actions().onUseUnitAbility(decision.unit, decision.index, discard);
            return;
        }
        case Kind::useItem:
            c_.actions().onUseItem(decision.unit, decision.slot);
            return;
        case Kind::useBattleAbility:
            run(c_.personInput().onUseBattleAbility(decision.unit));
            return;
        case Kind::chooseAbilityCost:
            c_.personInput().onAbilityCostSelected(decision.index);
            return;
        case Kind::confirmTribute:
            c_.personInput().confirmTributeSelection();
            return;
        case Kind::confirmDiscardCost:
            // The picks are toggled, so each index may appear only once; answerMode lists them
            // that way.
            for (const int index : decision.indices)
                board.togglePick(index);
            c_.personInput().confirmDiscardCostAndCast();
            return;
        case Kind::pickSocket:
            c_.personInput().confirmLumenarSocketTarget(decision.owner, decision.slot);
            return;
        case Kind::pickDualSocket:
            c_.personInput().handleDualLumenarSocketSelection(decision.owner, decision.slot);
            return;
        case Kind::cancelMode:
            board.clearSelection();
            c_.notify();
            return;
        case Kind::discardToHandLimit:
            // ADD_FAILURE marks the test as failed but lets it run on, so the refusal shows up
            // without stopping the script.
            if (const std::optional<std::string> refusal = c_.personInput().discardForHandLimit(decision.indices))
                ADD_FAILURE() << "discard refused: " << *refusal;
            return;
        case Kind::dismissPoker:
            // Dismissing sends no picks and sets the flag; picking, below, sends the positions
            // with the flag unset. Both name the board's human player as the seat that answers.
            c_.actions().answerPokerGambit(
                PokerGambitDialogResult{std::nullopt, true, c_.interaction()->humanPlayer()});
            return;
        case Kind::pickPoker:
            c_.actions().answerPokerGambit(
                PokerGambitDialogResult{decision.indices, false, c_.interaction()->humanPlayer()});
            return;
        case Kind::continueStandby:
            c_.personInput().continueStandbyPhase();
            return;
        case Kind::passResponse:
            c_.personInput().passResponseWindow();
            return;
        case Kind::move:
            // The unit is selected first because toggleMoves names none; only then does the tap on
            // a cell read as its destination.
            board.selectUnit(decision.unit);
            board.toggleMoves();
            tap(decision.cell);
            return;
        case Kind::attack:
            board.selectUnit(decision.unit);
            // A named kind goes through the attack-type choice; otherwise the general attack view
            // is opened. Either has to happen before the tap for it to count as an attack.
            if (decision.manifest)
                c_.personInput().onAttackTypeSelected(*decision.manifest);
            else
                board.toggleAttacks();
            tap(decision.cell);
            return;
        case Kind::wait:
            c_.personInput().onWaitBattleAction();
            return;
        case Kind::endTurn:
            c_.actions().endTurn();
            return;
    }
}

std::map<std::string, int> countActions(const std::vector<GameMessage>& sent) {
    std::map<std::string, int> counts;
    for (const GameMessage& message : sent)
        if (const auto* action = message.getIf<GameActionMessage>())
            ++counts[action->action];
    return counts;
}

}  // namespace quorvane::testing

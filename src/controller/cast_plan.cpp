/*
 * Turns the card a seat wants to play into a refusal or into an input mode filled with candidates.
 * planAim chooses the mode from the card and the board; narrowToDoor then builds the act a pick in
 * that mode would make and asks GameManager::check about it. Hand and socket casts both run
 * through planFrom and differ in the CastSource, which castAct turns into the matching action. The
 * full plans and the refusal-only queries share this path too and differ in how early the
 * candidate loops stop.
 */
#include "controller/cast_plan.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "controller/casting_candidates.h"
#include "match/game_manager.h"
#include "match/spell_aim.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

using CardRef = std::shared_ptr<const CardModel>;
// The door's answer to the play one pick makes; none: taken.
using Refusal = std::optional<std::string>;
// How many full tributes are asked of the door for one offered unit, at most.
constexpr int kMaxTributeTries = 256;

// How far the candidates are asked of the door: each of them (the mode offers those taken), or until enough
// are taken to light the cast (only its refusal is asked).
enum class Narrowing { everyCandidate, untilLit };

CastPlan refuse(std::string text) {
    return CastPlan{std::move(text), input_mode::Idle{}};
}

CastPlan aim(PersonInputMode mode) {
    return CastPlan{std::nullopt, std::move(mode)};
}

// An empty result means the act is accepted, so callers read `!refusal` as success. Of a refusal
// only the reason text is passed on.
Refusal askDoor(const GameManager& match, const GameAction& action) {
    const std::optional<ActionRefusal> refusal = match.check(action);
    return refusal ? Refusal(refusal->reason) : std::nullopt;
}

// Keeps the candidates whose play the door takes; the door's words for the first one when it takes none.
template <typename Candidate>
Refusal keepTaken(std::vector<Candidate>& candidates, const std::function<Refusal(const Candidate&)>& door,
                  Narrowing narrowing) {
    // The first refusal in candidate order is the one reported. With A refused and B and C taken,
    // everyCandidate leaves B and C, while untilLit stops after B and leaves B alone; both return
    // no refusal.
    Refusal first;
    std::vector<Candidate> taken;
    for (const Candidate& candidate : candidates) {
        Refusal refusal = door(candidate);
        if (!refusal)
            taken.push_back(candidate);
        else if (!first)
            first = std::move(refusal);
        if (!taken.empty() && narrowing == Narrowing::untilLit)
            break;
    }
    // The list is replaced only after the loop, because a door may read the same vector while it
    // is being asked, as the tribute door does.
    candidates = std::move(taken);
    // An earlier refusal is dropped as soon as one candidate was taken: the cast is then possible,
    // and the refused candidates are simply not offered.
    return candidates.empty() ? first : std::nullopt;
}

// The candidates that the door takes in a pick of two: with some other candidate.
template <typename Candidate>
Refusal keepTakenInPairs(std::vector<Candidate>& candidates,
                         const std::function<Refusal(const Candidate&, const Candidate&)>& door, Narrowing narrowing) {
    Refusal first;
    std::vector<Candidate> taken;
    for (const Candidate& candidate : candidates) {
        // Two are needed before stopping, since a pick of two cannot be completed from a single
        // candidate.
        if (taken.size() >= 2 && narrowing == Narrowing::untilLit)
            break;
        bool paired = false;
        for (const Candidate& other : candidates) {
            // A candidate is no partner for itself, so a list of n distinct entries costs at most
            // n * (n - 1) questions.
            if (other == candidate)
                continue;
            Refusal refusal = door(candidate, other);
            // The candidate is asked as the first pick and the other as the second, and one
            // accepted partner is enough. With A, B and C, if A with B is refused and A with C is
            // taken, A is kept after two questions.
            paired = !refusal;
            if (paired)
                break;
            if (!first)
                first = std::move(refusal);
        }
        if (paired)
            taken.push_back(candidate);
    }
    candidates = std::move(taken);
    // One survivor counts as a refusal as well. planAim hands over at least two candidates, so
    // fewer than two kept means that some pair was refused and `first` holds its words.
    return candidates.size() < 2 ? first : std::nullopt;
}

// The door's words for the plan's picks; the candidates it would not take are dropped (`untilLit`: they are
// asked only until the cast is lit, and the mode keeps those taken so far). `from`: where the card is played
// from, whose act each pick makes.
Refusal narrowToDoor(const GameManager& match, const CastSource& from, PersonInputMode& mode, Narrowing narrowing) {
    const Player seat = from.seat;
    // Every pick is checked as the complete act that castAct would build for it, so a socket cast
    // is judged as a cast from its slot and not as a play from the hand.
    const auto play = [&](const CardRef& card, CardActivationTargets targets) {
        return askDoor(match, castAct(from, card, std::move(targets)));
    };
    // The mode holds one alternative at a time, so at most one of these branches runs. The
    // candidate lists are edited in place, inside the caller's plan.
    if (auto* trap = std::get_if<input_mode::TrapPlacement>(&mode))
        return keepTaken<Position>(
            trap->candidates, [&](const Position& cell) { return play(trap->card, {.targetPosition = cell}); },
            narrowing);
    if (auto* units = std::get_if<input_mode::UnitTargeting>(&mode))
        return keepTaken<UnitRef>(
            units->candidates, [&](const UnitRef& unit) { return play(units->card, {.targetUnit = unit}); }, narrowing);
    if (auto* cells = std::get_if<input_mode::CellTargeting>(&mode))
        return keepTaken<Position>(
            cells->candidates, [&](const Position& cell) { return play(cells->card, {.targetPosition = cell}); },
            narrowing);
    if (auto* socket = std::get_if<input_mode::SocketTargeting>(&mode))
        return keepTaken<SocketReference>(
            socket->candidates,
            [&](const SocketReference& slot) {
                return play(socket->card, {.targetSocketOwner = slot.owner, .targetSocketSlot = slot.slotIndex});
            },
            narrowing);
    if (auto* sockets = std::get_if<input_mode::DualSocketTargeting>(&mode))
        return keepTakenInPairs<SocketReference>(
            sockets->candidates,
            [&](const SocketReference& first, const SocketReference& second) {
                return play(sockets->card, {.targetSocketOwner = first.owner,
                                            .targetSocketSlot = first.slotIndex,
                                            .targetSocketOwner2 = second.owner,
                                            .targetSocketSlot2 = second.slotIndex});
            },
            narrowing);
    if (auto* swap = std::get_if<input_mode::SwapTargeting>(&mode))
        return keepTakenInPairs<UnitRef>(
            swap->candidates,
            [&](const UnitRef& first, const UnitRef& second) {
                return play(swap->card, {.targetUnit = first, .swapTargetUnit = second});
            },
            narrowing);
    if (auto* tribute = std::get_if<input_mode::TributeSelection>(&mode)) {
        // A unit is offered when some full tribute with it is taken (which sacrifices free the cell the unit
        // stands on can matter): it with the first others, then with the other choices of the rest.
        const int required = tribute->required;
        // A reference to the list that keepTaken is walking. It stays complete during the search,
        // so units already refused can still serve as partners for later ones.
        const std::vector<UnitRef>& all = tribute->candidates;
        return keepTaken<UnitRef>(
            tribute->candidates,
            [&](const UnitRef& unit) {
                // The offered unit is always the first pick, and the others are added in rising
                // index order, so no set is tried twice. With A, B, C, D, three required and B
                // offered, the sets are B A C, then B A D, then B C D.
                std::vector<UnitRef> picks{unit};
                Refusal first;
                bool taken = false;
                int attempts = 0;
                const std::function<void(std::size_t)> choose = [&](std::size_t from) {
                    // Bounds a search that grows quickly: four required out of 21 units gives 1140
                    // sets for one offered unit. After 256 refused sets the unit is dropped with
                    // the words of the first one.
                    if (taken || attempts >= kMaxTributeTries)
                        return;
                    // The offered unit already counts, so a requirement of one is met at once and
                    // asks a single question.
                    if (static_cast<int>(picks.size()) >= required) {
                        ++attempts;
                        Refusal refusal = play(tribute->card, {.tributeUnits = picks});
                        // Read before the refusal is moved from below. Once it is true, the
                        // recursion unwinds without asking anything more.
                        taken = !refusal;
                        if (!first)
                            first = std::move(refusal);
                        return;
                    }
                    for (std::size_t index = from; index < all.size() && !taken; ++index) {
                        if (all[index] == unit)
                            continue;
                        picks.push_back(all[index]);
                        choose(index + 1);
                        picks.pop_back();
                    }
                };
                // Relies on planAim having checked that there are at least `required` candidates.
                // If no full set could be formed, nothing would be asked, `first` would stay empty
                // and the unit would pass as taken.
                choose(0);
                // `first` may still hold the words of an earlier set when a later one was
                // accepted, so success has to return an empty refusal explicitly.
                return taken ? Refusal{} : first;
            },
            narrowing);
    }
    // There is no candidate list to narrow here, so the door is asked once, about one sample
    // discard, and the mode is left as it was.
    if (auto* discard = std::get_if<input_mode::DiscardCostSelection>(&mode)) {
        // The play with the first cards of the hand but the one cast.
        std::vector<int> picks;
        const int handSize = static_cast<int>(match.state().getPlayerState(seat).hand.size());
        // With four cards in hand, the card at index 0 being cast and two required, the picks are
        // 1 and 2. For a socketed card castCardIndex is -1, which matches no index, so the picks
        // are 0 and 1.
        for (int index = 0; index < handSize && static_cast<int>(picks.size()) < discard->required; ++index)
            if (index != discard->castCardIndex)
                picks.push_back(index);
        return play(discard->card, {.discardedCardIndices = std::move(picks)});
    }
    return std::nullopt;
}

}  // namespace

// Units are tested before items, and whatever is neither becomes a spell cast, a null card
// included.
GameAction handPlay(Player seat, const CardRef& card, CardActivationTargets targets) {
    if (card && card->isUnit())
        return game_action::Summon{seat, card, std::move(targets)};
    if (card && card->isItem())
        return game_action::Equip{seat, card, std::move(targets)};
    return game_action::CastSpell{seat, card, std::move(targets)};
}

// Cards are matched by pointer, not by content, so a second copy of the same card is not mistaken
// for this one. The hand is searched first, and a card found in neither place is reported as
// played from the hand.
CastSource castSourceOf(const GameState& game, Player seat, const CardRef& card) {
    const PlayerState& player = game.getPlayerState(seat);
    if (std::find(player.hand.begin(), player.hand.end(), card) != player.hand.end())
        return {seat, std::nullopt};
    for (int slot = 0; slot < static_cast<int>(player.sockets.size()); ++slot)
        if (const auto& socketed = player.sockets[static_cast<std::size_t>(slot)]; socketed && socketed->card == card)
            return {seat, slot};
    return {seat, std::nullopt};
}

// The socket test comes first, so a trap cast from a socket becomes CastFromSocket and not
// PlaceTrap. That act names the slot and not the card, which is why the card may be null there. A
// hand trap without a target position falls through to handPlay.
GameAction castAct(const CastSource& from, const CardRef& card, CardActivationTargets targets) {
    if (from.socketSlot)
        return game_action::CastFromSocket{from.seat, *from.socketSlot, std::move(targets)};
    if (card && card->isTrap() && targets.targetPosition)
        return game_action::PlaceTrap{from.seat, card, *targets.targetPosition};
    return handPlay(from.seat, card, std::move(targets));
}

// The tests run in order and the first match decides the mode, so a card with both a tribute cost
// and a target opens the tribute selection. The card is dereferenced at once and must not be null.
// The refusals here are about missing candidates or cells; the match's own check comes later, in
// planFrom.
CastPlan planAim(const GameManager& match, Player seat, const CardRef& card, int handIndex) {
    const GameState& game = match.state();
    if (card->isTrap()) {
        std::vector<Position> cells = casting_candidates::trapCells(game, seat, *card);
        if (cells.empty())
            return refuse("No valid trap positions for " + card->name);
        return aim(input_mode::TrapPlacement{card, std::move(cells)});
    }
    if (card->requiresTribute()) {
        std::vector<UnitRef> candidates = match.validTributeTargets(*card, seat);
        // A card without a cast cost counts as needing zero tributes.
        const int required = card->castCost ? card->castCost->count : 0;
        if (static_cast<int>(candidates.size()) < required)
            return refuse("Not enough units to tribute (need " + std::to_string(required) + ", have " +
                          std::to_string(candidates.size()) + ")");
        // Even with every unit it may sacrifice gone, the unit would have no cell to stand on.
        if (card->isUnit() && match.validSummonPlacements(*card, seat, candidates).empty())
            return refuse("No valid placement positions for " + card->name);
        return aim(input_mode::TributeSelection{card, std::move(candidates), {}, required});
    }
    if (card->requiresDiscard()) {
        // The cost is read without a test, so a card that answers yes to requiresDiscard must
        // carry one.
        const int required = card->castCost->count;
        // The card itself is no discard when it is in the hand.
        const int available = static_cast<int>(game.getPlayerState(seat).hand.size()) - (handIndex >= 0 ? 1 : 0);
        if (available < required)
            return refuse("Need " + std::to_string(required) + " card(s) to discard (have " +
                          std::to_string(available) + ")");
        return aim(input_mode::DiscardCostSelection{card, handIndex, required, {}});
    }
    if (card->isItem()) {
        std::vector<UnitRef> units = match.validEquipTargets(*card);
        if (units.empty())
            return refuse("No valid targets for " + card->name);
        return aim(input_mode::UnitTargeting{card, std::move(units)});
    }
    // Tested before the wider socket rule below, so a card that answers yes to both is offered the
    // face-up slots alone.
    if (card->requiresFaceUpLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game, true);
        if (slots.empty())
            return refuse("No face-up lumenar socket targets");
        return aim(input_mode::SocketTargeting{card, std::move(slots)});
    }
    if (card->requiresLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game);
        if (slots.empty())
            return refuse("No valid lumenar socket targets");
        return aim(input_mode::SocketTargeting{card, std::move(slots)});
    }
    if (card->requiresDualLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game);
        // The two picks must be different slots, so a single socketed card is not enough.
        if (slots.size() < 2)
            return refuse("Need at least 2 socketed cards to cast");
        return aim(input_mode::DualSocketTargeting{card, std::move(slots), {}});
    }
    if (card->requiresSwapTarget()) {
        std::vector<UnitRef> units = spell_aim::swapTargets(game, seat);
        if (units.size() < 2)
            return refuse("Not enough valid units to swap (need at least 2)");
        return aim(input_mode::SwapTargeting{card, std::move(units), {}});
    }
    if (card->requiresVisibleTileTarget()) {
        std::vector<Position> cells = spell_aim::visibleCells(game, seat);
        if (cells.empty())
            return refuse("No visible tiles to target");
        return aim(input_mode::CellTargeting{card, std::move(cells)});
    }
    if (card->requiresTilePlacement()) {
        std::vector<Position> cells = spell_aim::placementCells(
            game, *card, seat, [&match](const std::string& id) { return match.tokenCard(id); });
        if (cells.empty())
            return refuse("No valid placement positions");
        return aim(input_mode::CellTargeting{card, std::move(cells)});
    }
    // A unit needs a cell whether or not it also aims at a unit: a unit that has none would wait for a
    // placement that no click can give.
    if (card->isUnit() && match.validSummonPlacements(*card, seat).empty())
        return refuse("No valid placement positions for " + card->name);
    if (card->requiresUnitTarget()) {
        std::vector<UnitRef> targets = spell_aim::unitTargets(game, *card, seat);
        if (targets.empty())
            return refuse("No valid targets for " + card->name);
        return aim(input_mode::UnitTargeting{card, std::move(targets)});
    }
    // Nothing is left to choose at this stage. For a unit this also means that at least one
    // placement cell was found above.
    return aim(input_mode::Idle{});
}

namespace {

// The aim of the card played from `from`, narrowed to what the door takes.
CastPlan planFrom(const GameManager& match, const CastSource& from, const CardRef& card, int handIndex,
                  Narrowing narrowing) {
    // A refusal from the aim is returned as it stands, so its words take precedence and the door
    // is not asked.
    CastPlan plan = planAim(match, from.seat, card, handIndex);
    if (plan.refused())
        return plan;
    // An Idle plan has no picks to test, so the play itself is asked about with empty targets. A
    // plan refused here keeps its mode, possibly with an emptied list, so callers must look at
    // refused() before using the mode.
    plan.refusal = std::holds_alternative<input_mode::Idle>(plan.mode)
                       ? askDoor(match, castAct(from, card, {}))
                       : narrowToDoor(match, from, plan.mode, narrowing);
    return plan;
}

CastPlan planSocketFrom(const GameManager& match, Player seat, int slot, Narrowing narrowing) {
    const CastSource from{seat, slot};
    const auto& socketed = match.state().getPlayerState(seat).sockets;
    // The range is tested before the slot is indexed, so a negative or too large slot ends in a
    // refusal instead of an access outside the vector.
    if (slot < 0 || slot >= static_cast<int>(socketed.size()) || !socketed[static_cast<std::size_t>(slot)])
        return refuse(askDoor(match, castAct(from, nullptr, {})).value_or("No card in that socket"));
    // The index -1 says that the card is not in the hand, so no hand card is excluded from a
    // discard cost.
    return planFrom(match, from, socketed[static_cast<std::size_t>(slot)]->card, -1, narrowing);
}

}  // namespace

// Asks about the whole list, because the caller shows the surviving candidates.
CastPlan planCast(const GameManager& match, Player seat, const CardRef& card, int handIndex) {
    return planFrom(match, {seat, std::nullopt}, card, handIndex, Narrowing::everyCandidate);
}

CastPlan planSocketCast(const GameManager& match, Player seat, int slot) {
    return planSocketFrom(match, seat, slot, Narrowing::everyCandidate);
}

// The words agree with planCast because the early stop needs accepted candidates. When too few are
// accepted, both narrowings walk the whole list and report the same first refusal. The shortened
// mode is discarded here, since its list may be incomplete.
std::optional<std::string> planCastRefusal(const GameManager& match, Player seat, const CardRef& card, int handIndex) {
    return planFrom(match, {seat, std::nullopt}, card, handIndex, Narrowing::untilLit).refusal;
}

std::optional<std::string> planSocketCastRefusal(const GameManager& match, Player seat, int slot) {
    return planSocketFrom(match, seat, slot, Narrowing::untilLit).refusal;
}

}  // namespace quorvane

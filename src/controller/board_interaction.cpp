/*
 * Keeps what one person has selected on the game screen and the single input mode that is active,
 * and turns each click, menu choice or pick into a change of both. Selections live in
 * `selection_`, the mode in the variant `mode_`, and a summoned card waiting for its cell in
 * `placement_`, so replacing the mode leaves the other two alone unless an operation clears them.
 * The match is only read here, through the game manager, so units and hand cards are looked up
 * afresh at each question. The private clear helpers are silent and can be combined freely; the
 * public operation that uses them notifies once, at its end.
 */
#include "controller/board_interaction.h"

#include <algorithm>
#include <cstdlib>

#include "match/game_manager.h"

namespace quorvane {

namespace {

BoardInteraction::CardRef handCardAt(const std::vector<BoardInteraction::CardRef>& hand, std::optional<int> index) {
    // The negative test has to come before the cast, since -1 as an unsigned size would be a huge
    // number. An index equal to the hand's size also gives null.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= hand.size())
        return nullptr;
    return hand[static_cast<std::size_t>(*index)];
}

// Removes `value` from the picks when it is there (as `same` matches), else adds it while fewer than `limit`
// are picked.
template <typename Value, typename Same>
void togglePickIn(std::vector<Value>& picks, const Value& value, std::size_t limit, Same same) {
    // With a limit of 2 and picks A and B, toggling C changes nothing, while toggling A leaves B,
    // after which C can be added. The remaining picks keep the order in which they were made.
    auto picked = std::find_if(picks.begin(), picks.end(), [&](const Value& pick) { return same(pick, value); });
    if (picked != picks.end())
        picks.erase(picked);
    else if (picks.size() < limit)
        picks.push_back(value);
}

// A negative count becomes 0, so that nothing can be picked; cast directly, it would wrap to an
// enormous limit.
std::size_t pickLimit(int required) {
    return static_cast<std::size_t>(std::max(required, 0));
}

// Joins several lambdas into one overload set for `std::visit`. A handler for an exact mode type
// wins over the generic one only while both take their argument by const reference: a generic
// `auto&` would fit a non-const mode better and swallow every case.
template <typename... Handlers>
struct ModeVisitor : Handlers... {
    using Handlers::operator()...;
};
// Lets the handler types be deduced from the lambdas, whose types cannot be written out.
template <typename... Handlers>
ModeVisitor(Handlers...) -> ModeVisitor<Handlers...>;

}  // namespace

// The manager is held by reference and must outlive this object.
BoardInteraction::BoardInteraction(const GameManager& manager, std::function<void()> changedCallback, Player human)
    : gameManager_(manager), onChanged_(std::move(changedCallback)), humanPlayer_(human) {}

// The callback may be empty; calling an empty `std::function` would throw.
void BoardInteraction::changed() const {
    if (onChanged_)
        onChanged_();
}

// ---- Readers ----

BoardInteraction::UnitRef BoardInteraction::selectedUnit() const {
    // The match is tested first, because the state is read only while there is one.
    if (!selection_.selectedPosition || !gameManager_.hasMatch())
        return nullptr;
    // The selection stores a cell, not a unit, so this gives whichever unit the state finds there
    // now, even if another one stood there when the cell was picked.
    return gameManager_.state().getUnitAt(*selection_.selectedPosition);
}

const PlayerState& BoardInteraction::humanPlayerState() const {
    return gameManager_.state().getPlayerState(humanPlayer_);
}

// Does not test for a match itself: each caller checks `hasMatch()` before asking. The reference
// points into the match state, so don't keep it across an act that changes the hand.
const std::vector<BoardInteraction::CardRef>& BoardInteraction::currentHand() const {
    return humanPlayerState().hand;
}

std::optional<int> BoardInteraction::selectedCardIndex() const {
    const std::optional<int> index = selection_.selectedCardIndex;
    // Without a remembered card there is nothing to follow, so the index is returned as stored and
    // may lie outside the hand; `selectedCard` still gives null for it, through `handCardAt`.
    if (!index || !selectedHandCard_ || !gameManager_.hasMatch())
        return index;
    const std::vector<CardRef>& hand = currentHand();
    if (handCardAt(hand, index) == selectedHandCard_)
        return index;
    // The card moved (cards before it left the hand) or left: its nearest copy, else none.
    std::optional<int> nearest;
    // Cards are compared by pointer. If the hand A, B, A has index 2 selected and the first A
    // leaves, index 2 lies outside B, A and the search finds the card at 1. The strict comparison
    // settles ties for the lower index: with copies at 1 and 3 and a stored index of 2, 1 stays.
    for (int at = 0; at < static_cast<int>(hand.size()); ++at)
        if (hand[static_cast<std::size_t>(at)] == selectedHandCard_ &&
            (!nearest || std::abs(at - *index) < std::abs(*nearest - *index)))
            nearest = at;
    return nearest;
}

BoardInteraction::CardRef BoardInteraction::selectedCard() const {
    if (!gameManager_.hasMatch())
        return nullptr;
    // Uses the followed index, not the stored one, which may by now point at a different card.
    return handCardAt(currentHand(), selectedCardIndex());
}

BoardInteraction::CardRef BoardInteraction::hoveredCard() const {
    if (!gameManager_.hasMatch())
        return nullptr;
    return handCardAt(currentHand(), selection_.hoveredCardIndex);
}

std::optional<Player> BoardInteraction::visionPlayer() const {
    if (!selection_.isSpectatorMode)
        return humanPlayer_;
    // The chosen vision counts only in spectator mode; outside it the early return above has
    // already answered.
    switch (selection_.visionMode) {
        case SpectatorVisionMode::player1Vision:
            return Player::player1;
        case SpectatorVisionMode::player2Vision:
            return Player::player2;
        case SpectatorVisionMode::showAll:
            break;
    }
    return std::nullopt;
}

// ---- Groups ----

void BoardInteraction::clearBoardSelection() {
    selection_.selectedPosition.reset();
    selection_.selectedIsEnemy = false;
}

void BoardInteraction::clearMoveAndAttack() {
    selection_.showMoves = false;
    selection_.showAttacks = false;
}

void BoardInteraction::clearViewingCard() {
    selection_.viewingCard = nullptr;
    selection_.viewingCardLabel.reset();
}

void BoardInteraction::clearMenus() {
    selection_.isAttackTypeMenuOpen = false;
    selection_.isItemsMenuOpen = false;
    selection_.isUnitAbilitiesMenuOpen = false;
}

// Leaves the hand index and the menus alone: a card being aimed is still the selected hand card.
void BoardInteraction::standardReset() {
    clearBoardSelection();
    selection_.selectedTile.reset();
    clearMoveAndAttack();
    clearViewingCard();
}

// What starting a battle-ability or activated-ability mode clears besides the mode it replaces.
void BoardInteraction::resetForUnitAbilityMode() {
    clearBoardSelection();
    selection_.selectedCardIndex.reset();
    selection_.selectedTile.reset();
    clearMoveAndAttack();
    clearMenus();
    clearViewingCard();
}

// ---- Selection, menus and hover ----

void BoardInteraction::followSelectedCard() {
    // Once the card has left the hand the index becomes empty. `selectedHandCard_` keeps the old
    // card, which does no harm, as an empty index ends the lookup before the card is compared.
    selection_.selectedCardIndex = selectedCardIndex();
}

void BoardInteraction::selectUnit(const UnitRef& unit, bool isEnemy) {
    // A null unit empties the selected cell. The active mode and the viewed card are not touched
    // here.
    selection_.selectedPosition = unit ? std::optional<Position>(unit->position) : std::nullopt;
    selection_.selectedIsEnemy = isEnemy;
    selection_.selectedCardIndex.reset();
    selection_.selectedTile.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::selectCard(int index) {
    selection_.selectedCardIndex = index;
    // The index and the card are recorded together, because later lookups trust the card and use
    // the index only to choose between copies. An index outside the hand, or no running match,
    // stores null.
    selectedHandCard_ = gameManager_.hasMatch() ? handCardAt(currentHand(), index) : nullptr;
    clearBoardSelection();
    selection_.selectedTile.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::selectTile(Position cell) {
    selection_.selectedTile = cell;
    clearBoardSelection();
    selection_.selectedCardIndex.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::setViewingCard(CardRef card, std::optional<std::string> label) {
    selection_.viewingCard = std::move(card);
    selection_.viewingCardLabel = std::move(label);
    clearBoardSelection();
    selection_.selectedCardIndex.reset();
    selection_.selectedTile.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::selectSocketedCardForCast(int slot) {
    selection_.selectedSocketIndex = slot;
    clearBoardSelection();
    selection_.selectedCardIndex.reset();
    selection_.selectedTile.reset();
    clearMoveAndAttack();
    // Does nothing when the active mode is none of these four; such a mode stays active.
    endModes<input_mode::UnitTargeting, input_mode::SocketTargeting, input_mode::DualSocketTargeting,
             input_mode::SwapTargeting>();
    // The slot is stored above as given, but checked here before it indexes the sockets. For a
    // slot out of range or an empty socket, the viewed card stays as it was.
    if (gameManager_.hasMatch() && slot >= 0 && static_cast<std::size_t>(slot) < PlayerState::kSocketSlotCount) {
        const PlayerState& player = humanPlayerState();
        if (const auto& socketed = player.sockets[static_cast<std::size_t>(slot)]) {
            selection_.viewingCard = socketed->card;
            selection_.viewingCardLabel = player.name;
        }
    }
    changed();
}

void BoardInteraction::toggleMoves() {
    // Moves and attacks are never shown together: switching one on or off also hides the other.
    selection_.showMoves = !selection_.showMoves;
    selection_.showAttacks = false;
    changed();
}

void BoardInteraction::toggleAttacks() {
    selection_.showAttacks = !selection_.showAttacks;
    selection_.showMoves = false;
    // Toggling drops the chosen attack type, which is why `selectAttackType` sets the flag itself
    // and does not call this.
    selection_.selectedManifest.reset();
    selection_.isAttackTypeMenuOpen = false;
    changed();
}

void BoardInteraction::selectAttackType(std::string manifest) {
    selection_.selectedManifest = std::move(manifest);
    selection_.showAttacks = true;
    selection_.isAttackTypeMenuOpen = false;
    selection_.showMoves = false;
    changed();
}

void BoardInteraction::setMenuOpen(UnitMenu menu, bool open) {
    if (open) {
        clearMoveAndAttack();
        selection_.selectedManifest.reset();
    }
    switch (menu) {
        case UnitMenu::attackType:
            selection_.isAttackTypeMenuOpen = open;
            // Opening has already dropped the attack type above; this line matters when the menu
            // closes.
            selection_.selectedManifest.reset();
            if (open)
                selection_.isItemsMenuOpen = false;
            break;
        case UnitMenu::items:
            selection_.isItemsMenuOpen = open;
            if (open)
                selection_.isAttackTypeMenuOpen = false;
            break;
        case UnitMenu::abilities:
            selection_.isUnitAbilitiesMenuOpen = open;
            // Runs on opening and on closing, so a discard pick never carries over from one use of
            // the menu to the next.
            selection_.abilityDiscardCardIndex.reset();
            if (open) {
                selection_.isAttackTypeMenuOpen = false;
                selection_.isItemsMenuOpen = false;
            }
            break;
    }
    changed();
}

void BoardInteraction::selectAbilityDiscardCard(int index) {
    selection_.abilityDiscardCardIndex = index;
    changed();
}

void BoardInteraction::setHoveredPosition(std::optional<Position> cell) {
    selection_.hoveredPosition = cell;
    changed();
}

void BoardInteraction::setHoveredCardIndex(std::optional<int> index) {
    selection_.hoveredCardIndex = index;
    changed();
}

void BoardInteraction::enableSpectatorMode() {
    selection_.isSpectatorMode = true;
    selection_.visionMode = SpectatorVisionMode::showAll;
    changed();
}

void BoardInteraction::setVisionMode(SpectatorVisionMode mode) {
    selection_.visionMode = mode;
    // The action log keeps its own viewing player, so it has to be set along with the vision mode;
    // none stands for the view of both seats.
    switch (mode) {
        case SpectatorVisionMode::showAll:
            actionLog_.setViewingPlayer(std::nullopt);
            break;
        case SpectatorVisionMode::player1Vision:
            actionLog_.setViewingPlayer(Player::player1);
            break;
        case SpectatorVisionMode::player2Vision:
            actionLog_.setViewingPlayer(Player::player2);
            break;
    }
    changed();
}

// ---- Starting and ending a mode ----

void BoardInteraction::start(PersonInputMode mode) {
    // Must run before `mode_` is overwritten, as the earlier amount is read from it. If 3 was
    // chosen and the new targeting names no amount, it takes over 3; if it names 5, 5 stays.
    if (auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&mode); aim && !aim->chosenCost) {
        // The Flow amount chosen for the ability goes on with its targeting.
        if (const auto* before = activeMode<input_mode::BattleAbilityTargeting>())
            aim->chosenCost = before->chosenCost;
    }
    mode_ = std::move(mode);
    // Each handler clears what its mode requires and returns whether to notify. The handlers run
    // on the mode just stored, so they must not replace `mode_` while it is being visited.
    const bool notify = std::visit(ModeVisitor{[](const input_mode::Idle&) { return true; },
                                               [](const input_mode::AbilityCostChoice&) { return false; },
                                               [this](const input_mode::DiscardCostSelection&) {
                                                   selection_.selectedCardIndex.reset();
                                                   return true;
                                               },
                                               [this](const input_mode::TributeSelection&) {
                                                   clearBoardSelection();
                                                   selection_.selectedCardIndex.reset();
                                                   selection_.selectedTile.reset();
                                                   clearMoveAndAttack();
                                                   clearMenus();
                                                   return true;
                                               },
                                               [this](const input_mode::BattleAbilityTargeting&) {
                                                   resetForUnitAbilityMode();
                                                   return true;
                                               },
                                               [this](const input_mode::AbilityPlacementTargeting&) {
                                                   resetForUnitAbilityMode();
                                                   return true;
                                               },
                                               [this](const auto&) {
                                                   // A card aimed at a unit, a cell, a socket or two, or set as a trap.
                                                   standardReset();
                                                   return true;
                                               }},
                                   mode_);
    if (notify)
        changed();
}

void BoardInteraction::cancelKind(const PersonInputMode& kind) {
    // Ends the card's mode with the hand selection and the viewed card.
    const auto endCardMode = [this](auto... modes) {
        // The parameters serve only as a list of types; their values are not read. The mode ends
        // only if it is one of them, but the selections below are cleared in either case.
        endModes<decltype(modes)...>();
        selection_.selectedCardIndex.reset();
        clearViewingCard();
    };
    // `kind` is a default-built value that only names the mode to end. Because it is separate from
    // `mode_`, the handlers can reset `mode_` during the visit. Modes without a handler of their
    // own just end, with no selection cleared.
    std::visit(
        ModeVisitor{[](const input_mode::Idle&) {},
                    [&](const input_mode::UnitTargeting&) {
                        endCardMode(input_mode::UnitTargeting{});
                        selection_.selectedSocketIndex.reset();
                    },
                    [&](const input_mode::SocketTargeting&) {
                        endCardMode(input_mode::SocketTargeting{}, input_mode::DualSocketTargeting{},
                                    input_mode::SwapTargeting{});
                    },
                    [&](const input_mode::CellTargeting&) { endCardMode(input_mode::CellTargeting{}); },
                    [&](const input_mode::TrapPlacement&) { endCardMode(input_mode::TrapPlacement{}); },
                    [&](const input_mode::SwapTargeting&) { endCardMode(input_mode::SwapTargeting{}); },
                    [&](const input_mode::DualSocketTargeting&) { endCardMode(input_mode::DualSocketTargeting{}); },
                    [this](const input_mode::AbilityCostChoice&) { abandonBattleAbility(); },
                    [this](const input_mode::BattleAbilityTargeting&) { abandonBattleAbility(); },
                    [this](const auto& mode) { endModes<std::decay_t<decltype(mode)>>(); }},
        kind);
    // `abandonBattleAbility` is silent, so this one call notifies for every branch.
    changed();
}

// ---- Silent writes ----

void BoardInteraction::chooseAbilityCost(int amount) {
    // `choice` points into `mode_`, but the new mode is built in full before the assignment
    // destroys the old one. If targeting is already active only its amount changes, and in any
    // other mode the call has no effect.
    if (const auto* choice = activeMode<input_mode::AbilityCostChoice>())
        mode_ = input_mode::BattleAbilityTargeting{choice->unit, {}, {}, false, amount};
    else if (auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&mode_))
        aim->chosenCost = amount;
}

void BoardInteraction::abandonBattleAbility() {
    endModes<input_mode::AbilityCostChoice, input_mode::BattleAbilityTargeting>();
}

void BoardInteraction::startUnitPlacement(CardRef card, std::vector<Position> cells) {
    // Replaces a placement that is still waiting, so at most one card waits at a time.
    placement_ = PendingUnitPlacement{std::move(card), std::move(cells)};
}

void BoardInteraction::endUnitPlacement() {
    placement_.reset();
}

// ---- Picking within a mode ----

void BoardInteraction::togglePick(const UnitRef& unit) {
    if (auto* tribute = std::get_if<input_mode::TributeSelection>(&mode_)) {
        if (!tribute->allows(unit))
            return;
        // Tributes are matched by position, so two references to units on the same cell count as
        // one pick.
        togglePickIn(tribute->picks, unit, pickLimit(tribute->required),
                     [](const UnitRef& pick, const UnitRef& value) { return pick->position == value->position; });
    } else if (auto* swap = std::get_if<input_mode::SwapTargeting>(&mode_); swap && unit) {
        // Swap picks are matched by instance id, so a unit is recognised even through a different
        // object or after it has moved.
        togglePickIn(swap->picks, unit, 2,
                     [](const UnitRef& pick, const UnitRef& value) { return pick->instanceId == value->instanceId; });
    }
    // Notifies even when no pick changed, for example at the limit or when the active mode takes
    // no units.
    changed();
}

void BoardInteraction::togglePick(SocketReference socket) {
    if (auto* mode = std::get_if<input_mode::DualSocketTargeting>(&mode_))
        togglePickIn(mode->picks, socket, 2, std::equal_to<>());
    changed();
}

void BoardInteraction::togglePick(int handIndex) {
    auto* mode = std::get_if<input_mode::DiscardCostSelection>(&mode_);
    // The card being cast cannot pay its own discard cost.
    if (mode && mode->castCardIndex == handIndex)
        return;
    if (mode)
        togglePickIn(mode->picks, handIndex, pickLimit(mode->required), std::equal_to<>());
    changed();
}

void BoardInteraction::clearSelection(bool keepViewingCard) {
    clearMoveAndAttack();
    mode_ = input_mode::Idle{};
    // A summoned unit waiting for its cell keeps waiting: only its placement (or the end of the match) ends it.
    selection_.selectedSocketIndex.reset();
    selection_.selectedManifest.reset();
    selection_.abilityDiscardCardIndex.reset();
    clearMenus();
    // Tests the stored index, not `selectedCardIndex()`, which is already empty when the card has
    // just left the hand. The remembered card can still be shown then. With no card selected, the
    // viewed card stays as it is.
    if (keepViewingCard && selection_.selectedCardIndex) {
        if (selectedHandCard_) {
            selection_.viewingCard = selectedHandCard_;
            selection_.viewingCardLabel = humanPlayerState().name;
        }
        // Without this the old index would mark whichever card has moved into that place.
        selection_.selectedCardIndex.reset();
    }
    if (!keepViewingCard) {
        clearBoardSelection();
        selection_.selectedCardIndex.reset();
        selection_.selectedTile.reset();
        clearViewingCard();
    }
    changed();
}

}  // namespace quorvane

/*
 * Turns a click on a board cell into whatever the current state of the match calls for: inspecting
 * a unit, answering a targeting mode, placing a piece, moving, attacking or selecting. onCellTap
 * runs through these in a fixed order and stops at the first that takes the click, so the order of
 * its branches is the priority between them. Placements, equips and attacks go through
 * match().apply first and are sent on only when accepted, while a refusal reaches the person
 * through onError. The selection in state, the acting unit and selectedElementRect are changed
 * together and followed by notify().
 */
#include <algorithm>
#include <cmath>

#include "controller/unified_game_controller.h"
#include "model/footprint.h"
#include "net/game_action_codec.h"

namespace quorvane {

namespace {

bool listsCell(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The size a placement of the card covers: its statistics, 1 for what is missing.
std::pair<int, int> placementSizeOf(const CardModel& card) {
    if (!card.stats)
        return {1, 1};
    // A stored width of 0 or less counts as 1, so 0 by 2 becomes 1 by 2 and the footprint checks
    // fed from here get no empty area.
    return {std::max(1, card.stats->width), std::max(1, card.stats->height)};
}

// The error hook may be unset. Calling an empty std::function throws, so the text is dropped
// instead.
void showTo(const std::function<void(const std::string&)>& onError, const std::string& text) {
    if (onError)
        onError(text);
}

}  // namespace

bool UnifiedGameController::isUnitMoving() const {
    return movementAnimator && movementAnimator->isAnimating;
}

// Local means the seat the view is set to, which need not be the seat whose turn it is.
bool UnifiedGameController::isLocalSeat(Player seat) const {
    return seat == seatOf(config.viewingSeat());
}

// Own units may be inspected whatever their visibility. Another seat's unit must be visible or
// fogged from the viewing seat, and any other state refuses it.
bool UnifiedGameController::mayInspect(const UnitOnBoard& unit) const {
    if (isLocalSeat(unit.owner))
        return true;
    const UnitVisibilityState visibility = match().state().getUnitVisibilityState(unit, seatOf(config.viewingSeat()));
    return visibility == UnitVisibilityState::visible || visibility == UnitVisibilityState::fogged;
}

// Where footprints from several anchors cover the cell, the first in list order wins, so the order
// of the anchors decides the result. No match gives nullopt and leaves the refusal to the caller.
std::optional<Position> UnifiedGameController::snapToAnchor(Position cell, const std::vector<Position>& anchors,
                                                            int width, int height) const {
    for (const Position& anchor : anchors) {
        if (isInFootprint(cell, anchor, width, height))
            return anchor;
    }
    return std::nullopt;
}

// The cell and the unit are taken by value because this coroutine suspends, and references to the
// caller's objects might not outlive the waits.
QCoro::Task<void> UnifiedGameController::onCellTap(Position cell, UnitRef unit) {
    if (tapFilter && tapFilter())
        co_return;
    if (!match().hasMatch())
        co_return;
    DebugGameplayState& board = *state;

    // While a remote unit acts or a card activation shows, a click only inspects visible units.
    if (mirror_.remoteActingStatus() || showActivationOverlay) {
        // A click on an empty cell or a hidden unit changes nothing here, so the present selection
        // stays.
        if (!unit || !mayInspect(*unit))
            co_return;
        board.selectUnit(unit, !isLocalSeat(unit->owner));
        selectedElementRect.reset();
        notify();
        co_return;
    }
    // Tested after the inspection branch, so units can still be inspected during an announcement
    // while a remote unit acts. Otherwise the click is dropped.
    if (announcingPhase || showingLumenarShift)
        co_return;

    // The active mode takes the click when the board serves it; the socket modes, the discard-cost
    // picks and the Flow-amount popup are answered elsewhere and leave the click to what follows.
    if (const auto* aim = board.activeMode<input_mode::UnitTargeting>()) {
        // Only an empty cell leaves the targeting. A wrong unit gives a message and keeps the
        // mode, so the person can click again.
        if (!unit) {
            board.cancelSpellTargeting();
            showTo(onError, "Targeting cancelled");
        } else if (!board.isValidSpellTarget(unit)) {
            showTo(onError, "Invalid target");
        } else {
            // The card is copied first because aim points into the active mode, which the next
            // call ends.
            const CardRef card = aim->card;
            board.cancelSpellTargeting();
            if (card->isItem())
                onEquipItem(card, unit);
            else
                castSpellWithTarget(card, unit);
        }
        co_return;
    }

    if (board.activeMode<input_mode::AbilityPlacementTargeting>()) {
        // The mode is still active at this call: executeActivatedAbilityPlacement reads the unit
        // and the ability index from it and ends it itself. A wrong cell cancels at once, unlike a
        // wrong unit in spell targeting.
        if (board.isValidActivatedAbilityPlacementPosition(cell)) {
            executeActivatedAbilityPlacement(cell);
        } else {
            board.cancelActivatedAbilityPlacementTargeting();
            showTo(onError, "Ability placement cancelled");
            notify();
        }
        co_return;
    }

    if (const auto* aim = board.activeMode<input_mode::BattleAbilityTargeting>()) {
        // When a unit is wanted, an empty cell is invalid and cancels. Either way the ability is
        // run with the clicked cell, even if its target is a unit.
        const bool valid = aim->unitTargeting ? unit && board.isValidBattleAbilityTarget(unit)
                                              : board.isValidBattleAbilityPosition(cell);
        if (valid) {
            co_await executeBattleAbility(cell);
        } else {
            board.cancelBattleAbilityTargeting();
            showTo(onError, "Battle ability cancelled");
            notify();
        }
        co_return;
    }

    // Clicks only toggle units in the choice and nothing here confirms it. A unit that is no valid
    // tribute is ignored without a message.
    if (board.activeMode<input_mode::TributeSelection>()) {
        if (!unit) {
            cancelTributeSelection();
            showTo(onError, "Tribute selection cancelled");
        } else if (board.isValidTributeTarget(unit)) {
            board.toggleTributeSelection(unit);
            notify();
        }
        co_return;
    }

    if (board.activeMode<input_mode::SwapTargeting>()) {
        if (!unit) {
            board.cancelSwapTargeting();
            showTo(onError, "Swap targeting cancelled");
            notify();
        } else if (board.isValidSwapTarget(unit)) {
            board.toggleSwapSelection(unit);
            // The second pick confirms the swap by itself. With one unit chosen, a click on
            // another valid one makes the count 2 and goes to confirmSwapSelection, while any
            // other count only refreshes the view.
            if (board.selectedSwapUnits().size() == 2)
                confirmSwapSelection();
            else
                notify();
        }
        co_return;
    }

    if (board.activeMode<input_mode::TrapPlacement>()) {
        if (board.isValidTrapPosition(cell)) {
            onPlaceTrap(cell);
        } else {
            board.cancelTrapPlacement();
            showTo(onError, "Trap placement cancelled");
            notify();
        }
        co_return;
    }

    if (board.activeMode<input_mode::CellTargeting>()) {
        if (board.isValidSpellPlacementPosition(cell)) {
            confirmSpellTilePlacement(cell);
        } else {
            board.cancelSpellTileTargeting();
            showTo(onError, "Tile targeting cancelled");
            notify();
        }
        co_return;
    }

    // Set-up takes the remaining clicks whole, so placement, movement and selection below are not
    // reached before it is complete.
    if (match().isInSetup()) {
        co_await handleSetupTap(cell);
        co_return;
    }

    // A refused cell leaves pendingPlacementCard set, so the following click comes back here until
    // the placement succeeds or the card is cleared elsewhere.
    if (pendingPlacementCard) {
        placePendingUnit(cell);
        co_return;
    }

    // Drops clicks during a movement animation, so no second move or attack starts from here
    // meanwhile. The modes, set-up and pending placement above are still answered.
    if (isUnitMoving())
        co_return;

    // An own copy, because the selection may change while an attack below is awaited.
    const UnitRef selected = board.selectedUnit();
    if (board.showMoves && selected) {
        if (tapAcrossBattleTurn(selected))
            co_return;
        const std::vector<Position> allowed = match().getValidMovePositions(selected);
        std::optional<Position> target;
        // The exact cell wins over snapping. For a 2 by 2 unit, a click on a cell that is no
        // anchor itself still counts if the footprint from an allowed anchor covers it.
        if (listsCell(allowed, cell))
            target = cell;
        else if (selected->width > 1 || selected->height > 1)
            target = snapToAnchor(cell, allowed, static_cast<int>(selected->width), static_cast<int>(selected->height));
        if (target) {
            // Unlike the attacks below, the move is not put through match().apply here: the action
            // goes out and the animator is started towards the target.
            broadcastAction(game_action::Move{personsSeat(), selected->instanceId, *target});
            if (movementAnimator)
                movementAnimator->startMovement(selected, *target);
            co_return;
        }
        // There is no return after this message. The same click goes on to the attack check and
        // the selection, so clicking another unit instead of a move target can still select it.
        showTo(onError, "Cannot move there");
    }

    if (board.showAttacks && selected) {
        if (tapAcrossBattleTurn(selected))
            co_return;
        std::optional<GameAction> attack;
        std::optional<std::string> failure;
        if (!unit) {
            const Tile* tile = match().state().getTile(cell);
            // Without an attackable upgrade on the cell, attack stays empty and the click falls
            // through to clear the selection.
            if (tile && tile->upgrade && listsCell(match().getAttackableTileUpgradePositions(selected), cell)) {
                attack = game_action::AttackTileUpgrade{personsSeat(), selected->instanceId, cell};
                // Named before the wait: a temporary of the action must not live across it.
                ActionResult started = match().apply(*attack);
                failure = co_await guarded(ActionResult::finish(std::move(started)));
            }
        } else {
            const std::optional<std::string> manifest = board.selectedManifest;
            // The distance runs to the target's nearest cell, so a large unit is in reach as soon
            // as its closest edge is. With range 2 and distance 3, 2 < 3 refuses the attack and
            // the selection stays for another try.
            if (manifest && selected->getAttackRangeForManifest(*manifest) <
                                selected->attackDistanceTo(selected->nearestCellOf(*unit))) {
                showTo(onError, "Target out of " + *manifest + " range");
                co_return;
            }
            attack = game_action::Attack{personsSeat(), selected->instanceId, unit->instanceId, manifest};
            ActionResult started = match().apply(*attack);
            failure = co_await guarded(ActionResult::finish(std::move(started)));
        }
        // After a failed attack the click falls through: a clicked unit goes to
        // handleUnitSelection, and an empty cell clears the selection.
        if (attack && failure) {
            showTo(onError, *failure);
        } else if (attack) {
            // Sent only after the attack has finished without failure, so a refused one does not
            // go out. The attack also uses up the unit's battle turn, which is ended next.
            broadcastAction(*attack);
            match().apply(game_action::EndBattleTurn{selected->owner, false});
            endPersonsBattleAction();
            co_return;
        }
    }

    if (!unit) {
        board.clearSelection();
        selectedElementRect.reset();
        notify();
        co_return;
    }
    handleUnitSelection(unit);
}

// Returns true when the click is used up and the caller must stop. Outside the battle phase it is
// false at once. For the acting unit refusedWhileBerserk decides, and any other selected unit is
// refused and deselected.
bool UnifiedGameController::tapAcrossBattleTurn(const UnitRef& selected) {
    if (match().state().phase != GamePhase::battlePhase)
        return false;
    if (selected == currentBattleUnit)
        return refusedWhileBerserk(selected);
    showTo(onError, "Not this unit's turn");
    state->clearSelection();
    selectedElementRect.reset();
    notify();
    return true;
}

void UnifiedGameController::endPersonsBattleAction() {
    state->clearSelection(true);
    // The acting unit is recorded both here and in state, and both must be cleared together.
    // tapAcrossBattleTurn and handleUnitSelection compare with this one.
    currentBattleUnit = nullptr;
    state->actingBattleUnit = nullptr;
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::placePendingUnit(Position cell) {
    const CardRef card = pendingPlacementCard;
    const auto [width, height] = placementSizeOf(*card);
    Position anchor = cell;
    const std::vector<Position>& anchors = state->validPlacementPositions();
    // Only cards larger than 1 by 1 snap. A wrong cell for a 1 by 1 card goes to the match as
    // clicked, and the match's own error text is shown.
    if ((width > 1 || height > 1) && !listsCell(anchors, cell)) {
        const std::optional<Position> snapped = snapToAnchor(cell, anchors, width, height);
        if (!snapped) {
            showTo(onError, "Not enough room for this unit here");
            return;
        }
        anchor = *snapped;
    }
    const game_action::PlaceAfterCast action{personsSeat(), card, anchor};
    // On a refusal the pending card and the placement mode both stay, so the person can try
    // another cell.
    if (std::optional<std::string> error = match().apply(action).error()) {
        showTo(onError, *error);
        return;
    }
    broadcastAction(action);
    pendingPlacementCard = nullptr;
    state->endUnitPlacement();
    notify();
}

void UnifiedGameController::handleUnitSelection(const UnitRef& unit) {
    DebugGameplayState& board = *state;
    if (isLocalSeat(unit->owner)) {
        board.selectUnit(unit, false);
        const GamePhase phase = match().state().phase;
        // Every own unit has a popup in the main phase (its actions, or what it is and CLOSE); in the
        // battle phase only the acting unit. A click on such a unit opens its popup again, also when the
        // unit was selected already and its popup closed.
        bool keepAnchor = false;
        if (phase == GamePhase::mainPhase)
            keepAnchor = true;
        else if (phase == GamePhase::battlePhase)
            keepAnchor = unit == currentBattleUnit;
        // Three outcomes: a unit without a popup loses the rectangle, a missing rectangle raises
        // the request counter, and one already stored is kept. The next report to
        // onSelectedElementPositionChanged fills a missing one.
        if (!keepAnchor)
            selectedElementRect.reset();
        else if (!selectedElementRect)
            ++selectionAnchorRequest;
    } else {
        // A unit the person may not inspect clears the selection, as an empty cell would, so the
        // click does not select it.
        if (mayInspect(*unit))
            board.selectUnit(unit, true);
        else
            board.clearSelection();
        selectedElementRect.reset();
    }
    notify();
}

namespace {

// The anchor a set-up click stands for: the clicked cell when it is an allowed anchor or the card is
// 1 by 1, else the first allowed anchor whose footprint covers it, else the clicked cell (the facade
// refuses it with its own text).
Position resolveSetupAnchor(Position cell, const std::vector<Position>& anchors, const CardModel* card) {
    if (listsCell(anchors, cell) || !card)
        return cell;
    const auto [width, height] = placementSizeOf(*card);
    if (width == 1 && height == 1)
        return cell;
    for (const Position& anchor : anchors) {
        if (isInFootprint(cell, anchor, width, height))
            return anchor;
    }
    return cell;
}

}  // namespace

// The card to place belongs to the match's current player, while the action names personsSeat().
// The match is asked first, so a refused anchor makes no sound and is not sent.
QCoro::Task<void> UnifiedGameController::handleSetupTap(Position cell) {
    GameManager& game = match();
    const GameState& match = game.state();
    const Player seat = match.currentPlayer;
    switch (game.setupSubPhase()) {
        case SetupSubPhase::placeChampion: {
            const CardRef champion = match.getPlayerState(seat).championCard;
            const Position anchor = resolveSetupAnchor(cell, game.validChampionPositions(), champion.get());
            const game_action::PlaceChampion action{personsSeat(), anchor};
            if (std::optional<std::string> error = game.apply(action).error()) {
                showTo(onError, *error);
                co_return;
            }
            playSpot("unit_summon_white");
            broadcastAction(action);
            notify();
            co_return;
        }
        case SetupSubPhase::placeCastle: {
            const CardRef castle = match.getCastleCardForPlayer(seat);
            const Position anchor = resolveSetupAnchor(cell, game.validCastlePositions(), castle.get());
            const game_action::PlaceCastle action{personsSeat(), anchor};
            if (std::optional<std::string> error = game.apply(action).error()) {
                showTo(onError, *error);
                co_return;
            }
            playSpot("unit_summon_neutral");
            broadcastAction(action);
            notify();
            // Read after the placement, since this castle may be the one that completes set-up.
            // While a set-up step remains nothing starts, and the flag keeps the turns from being
            // started a second time.
            if (!turnProcessingStarted && game.setupSubPhase() == SetupSubPhase::complete)
                co_await startTurnProcessing();
            co_return;
        }
        case SetupSubPhase::complete:
            co_return;
    }
}

void UnifiedGameController::onEquipItem(const CardRef& item, const UnitRef& unit) {
    const game_action::EquipNow action{personsSeat(), item, unit ? unit->instanceId : std::string()};
    // Read while the item is still in the hand.
    const std::optional<GameActionMessage> message = game_action_codec::encode(action, match().state());
    // On a refusal nothing is sent and the selection is kept.
    if (std::optional<std::string> error = match().apply(action).error()) {
        showTo(onError, *error);
        return;
    }
    broadcastLocalAction(*message);
    state->clearSelection(true);
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::onCellSecondaryTap(Position cell) {
    state->selectTile(cell);
    // The rectangle belongs to a selected unit's popup, so it must not survive the change to a
    // tile.
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::onSelectedElementPositionChanged(QRectF rect) {
    if (selectedElementRect) {
        const QRectF& stored = *selectedElementRect;
        // Differences up to 1.0 are ignored to avoid a refresh for layout jitter. The comparison
        // is with the stored rectangle, so slow drift still counts: from a stored left of 100,
        // 100.6 is ignored, but 101.2 is then 1.2 away and is stored.
        const auto near = [](qreal a, qreal b) { return std::abs(a - b) <= 1.0; };
        if (near(stored.left(), rect.left()) && near(stored.top(), rect.top()) && near(stored.right(), rect.right()) &&
            near(stored.bottom(), rect.bottom()))
            return;
    }
    selectedElementRect = rect;
    notify();
}

}  // namespace quorvane

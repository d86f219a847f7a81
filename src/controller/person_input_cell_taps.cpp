/*
 * Decides what a click on the board means and carries it out. onCellTap is a chain of stages:
 * inspection while another unit acts, the active targeting mode, set-up, a unit waiting to be
 * placed, a move, an attack, and finally plain selection. A stage that claims the click returns,
 * so their order is part of the behaviour. Actions go through posting_ and refusals are shown with
 * hooks_.onError. The stages share the board's mode and selection as well as focus_, whose
 * rectangle ties the popup to the selected element; after changing them they call host_.notify().
 */
#include <algorithm>
#include <cmath>

#include "controller/action_post.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/game_mode_config.h"
#include "controller/game_screen_actions.h"
#include "controller/game_screen_hooks.h"
#include "controller/match_seat.h"
#include "controller/match_status.h"
#include "controller/network_mirror.h"
#include "controller/person_input.h"
#include "controller/timed_overlays.h"
#include "controller/unit_movement_animator.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "model/footprint.h"
#include "model/seat_sight.h"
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
    // Values below 1 are raised as well: statistics of 0 by 2 give 1 by 2, so a footprint covers
    // at least one cell.
    return {std::max(1, card.stats->width), std::max(1, card.stats->height)};
}

void showTo(const std::function<void(const std::string&)>& onError, const std::string& text) {
    // The hook may be unset, and calling an empty std::function throws.
    if (onError)
        onError(text);
}

}  // namespace

bool PersonInput::isUnitMoving() const {
    // Without an animator nothing can be moving, so a null movement_ counts as idle.
    return movement_ && movement_->isAnimating();
}

bool PersonInput::isLocalSeat(Player seat) const {
    return seat == seatOf(config_.viewingSeat());
}

// Own units can be looked at without a visibility check. For another seat's unit, visible and
// fogged both suffice; any other state is treated by the callers as if nothing were there.
bool PersonInput::mayInspect(const UnitOnBoard& unit) const {
    if (isLocalSeat(unit.owner))
        return true;
    const UnitVisibilityState visibility = SeatSight(match_.state(), seatOf(config_.viewingSeat())).visibilityOf(unit);
    return visibility == UnitVisibilityState::visible || visibility == UnitVisibilityState::fogged;
}

// Turns a click on any part of a large footprint into the anchor it belongs to. Where several
// footprints cover the cell, the earliest anchor in the list wins, so the order of the list
// matters.
std::optional<Position> PersonInput::snapToAnchor(Position cell, const std::vector<Position>& anchors, int width,
                                                  int height) const {
    for (const Position& anchor : anchors) {
        if (isInFootprint(cell, anchor, width, height))
            return anchor;
    }
    return std::nullopt;
}

// The unit is the one clicked, or null for an empty cell; several stages read null as a wish to
// cancel. Both parameters are values because the coroutine may suspend.
QCoro::Task<void> PersonInput::onCellTap(Position cell, UnitRef unit) {
    // The filter comes before everything else: when it returns true the click is used up and no
    // stage sees it.
    if (hooks_.tapFilter && hooks_.tapFilter())
        co_return;
    if (!match_.hasMatch())
        co_return;
    BoardInteraction& board = *board_;

    // While a remote unit acts or a card activation shows, a click only inspects visible units.
    if (mirror_.remoteActingStatus() || overlays_.showActivationOverlay()) {
        if (!unit || !mayInspect(*unit))
            co_return;
        // The second argument is true for another seat's unit and false for an own one, as in
        // handleUnitSelection.
        board.selectUnit(unit, !isLocalSeat(unit->owner));
        focus_.setSelectedElementRect({});
        host_.notify();
        co_return;
    }
    // Stands after the inspection branch on purpose of order: during a phase announcement clicks
    // are dropped, yet units can still be inspected while a remote unit acts.
    if (overlays_.announcingPhase() || overlays_.showingLumenarShift())
        co_return;

    // The active mode takes the click when the board serves it; the socket modes, the discard-cost
    // picks and the Flow-amount popup are answered elsewhere and leave the click to what follows.
    if (const auto* aim = board.activeMode<input_mode::UnitTargeting>()) {
        if (!unit) {
            board.cancel<input_mode::UnitTargeting>();
            showTo(hooks_.onError, "Targeting cancelled");
        } else if (!aim->allows(unit)) {
            showTo(hooks_.onError, "Invalid target");
        } else {
            // The card and its origin are taken before the cancel, because aim points into the
            // mode being ended. A click on a wrong unit, by contrast, keeps the mode open for
            // another try.
            const CardRef card = aim->card;
            const bool fromSocket = socketSlotOfCast(card).has_value();
            board.cancel<input_mode::UnitTargeting>();
            // A hand item is equipped at once; a socketed one is cast from its slot at the unit.
            if (card->isItem() && !fromSocket)
                onEquipItem(card, unit);
            else
                castSpellWithTarget(card, unit);
        }
        co_return;
    }

    if (const auto* placing = board.activeMode<input_mode::AbilityPlacementTargeting>()) {
        if (placing->allows(cell)) {
            executeActivatedAbilityPlacement(cell);
        } else {
            board.cancel<input_mode::AbilityPlacementTargeting>();
            showTo(hooks_.onError, "Ability placement cancelled");
            host_.notify();
        }
        co_return;
    }

    if (const auto* aim = board.activeMode<input_mode::BattleAbilityTargeting>()) {
        // The same test is made again in executeBattleAbility, which can also be entered from the
        // cost popup. Here a miss ends the aiming.
        const bool valid = aim->unitTargeting ? aim->allows(unit) : aim->allows(cell);
        if (valid) {
            co_await executeBattleAbility(cell);
        } else {
            board.cancel<input_mode::BattleAbilityTargeting>();
            showTo(hooks_.onError, "Battle ability cancelled");
            host_.notify();
        }
        co_return;
    }

    if (const auto* tribute = board.activeMode<input_mode::TributeSelection>()) {
        if (!unit) {
            cancelTributeSelection();
            showTo(hooks_.onError, "Tribute selection cancelled");
        } else if (tribute->allows(unit)) {
            // Tributes are only collected here; confirmTributeSelection plays the card later. A
            // click on a unit that is not allowed does nothing and keeps the picks.
            board.togglePick(unit);
            host_.notify();
        }
        co_return;
    }

    if (const auto* swap = board.activeMode<input_mode::SwapTargeting>()) {
        if (!unit) {
            board.cancel<input_mode::SwapTargeting>();
            showTo(hooks_.onError, "Swap targeting cancelled");
            host_.notify();
        } else if (swap->allows(unit)) {
            board.togglePick(unit);
            // The mode is fetched anew after the toggle. Two picks are all a swap needs, so the
            // second confirms at once; with one pick the board is just redrawn.
            if (board.activeMode<input_mode::SwapTargeting>()->picks.size() == 2)
                confirmSwapSelection();
            else
                host_.notify();
        }
        co_return;
    }

    if (const auto* trap = board.activeMode<input_mode::TrapPlacement>()) {
        if (trap->allows(cell)) {
            // A hand trap is set on the cell; a socketed one is cast from its slot at the cell.
            if (socketSlotOfCast(trap->card))
                confirmSpellTilePlacement(cell);
            else
                actions_.onPlaceTrap(cell);
        } else {
            board.cancel<input_mode::TrapPlacement>();
            showTo(hooks_.onError, "Trap placement cancelled");
            host_.notify();
        }
        co_return;
    }

    if (const auto* aimAtCell = board.activeMode<input_mode::CellTargeting>()) {
        if (aimAtCell->allows(cell)) {
            confirmSpellTilePlacement(cell);
        } else {
            board.cancel<input_mode::CellTargeting>();
            showTo(hooks_.onError, "Tile targeting cancelled");
            host_.notify();
        }
        co_return;
    }

    // Set-up has pieces of its own to place, so moves, attacks and selection below are not reached
    // until it is over.
    if (match_.isInSetup()) {
        co_await handleSetupTap(cell);
        co_return;
    }

    // Until the summoned unit stands, each click that gets this far is an attempt to place it.
    if (focus_.pendingPlacementCard()) {
        placePendingUnit(cell);
        co_return;
    }

    // An animated move reaches the match only on landing, so until then the match still has the
    // unit in its old place and the choices below would be based on that.
    if (isUnitMoving())
        co_return;

    // A copy, since the waits below let other input change the board's selection while this unit
    // is still needed.
    const UnitRef selected = board.selectedUnit();
    if (board.selection().showMoves && selected) {
        if (tapAcrossBattleTurn(selected))
            co_return;
        const std::vector<Position> allowed = match_.getValidMovePositions(selected);
        std::optional<Position> target;
        // An exact hit goes first: a clicked cell that is itself an allowed anchor is used even if
        // the footprint of an earlier anchor covers it too. Snapping is tried only for units
        // larger than 1 by 1.
        if (listsCell(allowed, cell))
            target = cell;
        else if (selected->width > 1 || selected->height > 1)
            target = snapToAnchor(cell, allowed, static_cast<int>(selected->width), static_cast<int>(selected->height));
        // Asked before the animation starts, so that a unit the person may not move does not set
        // off.
        if (target &&
            refusedForAnotherSeat(game_action::AnimatedMove{selected->owner, selected->instanceId, *target, true}))
            co_return;
        if (target) {
            // The move reaches the match, and the peer, when the animation lands it.
            if (movement_)
                movement_->startMovement(selected, *target, true);
            co_return;
        }
        // No return follows: the click goes on to the attack stage and then to selection, so
        // clicking another unit shows this message and can still select that unit.
        showTo(hooks_.onError, "Cannot move there");
    }

    if (board.selection().showAttacks && selected) {
        if (tapAcrossBattleTurn(selected))
            co_return;
        // Two values tell three outcomes apart: no attack means nothing was sent, an attack with a
        // failure was refused, and an attack without one succeeded.
        std::optional<GameAction> attack;
        std::optional<std::string> failure;
        if (!unit) {
            const Tile* tile = match_.state().getTile(cell);
            // An empty cell is attacked only when its tile has an upgrade within the unit's reach.
            // Otherwise attack stays empty and the click ends by clearing the selection.
            if (tile && tile->upgrade && listsCell(match_.getAttackableTileUpgradePositions(selected), cell)) {
                attack = game_action::AttackTileUpgrade{host_.personsSeat(), selected->instanceId, cell};
                // Named before the wait: a temporary of the action must not live across it.
                ActionResult started = posting_.postByPerson(*attack);
                failure = co_await lifetime_(ActionResult::finish(std::move(started)));
            }
        } else {
            const std::optional<std::string> manifest = board.selection().selectedManifest;
            // With an attack type chosen, its own range is compared with the distance: range 1
            // against distance 2 is refused here, while equal values pass. With none chosen, the
            // check is left to the posted action.
            if (manifest && selected->getAttackRangeForManifest(*manifest) <
                                selected->attackDistanceTo(selected->nearestCellOf(*unit))) {
                showTo(hooks_.onError, "Target out of " + *manifest + " range");
                co_return;
            }
            attack = game_action::Attack{host_.personsSeat(), selected->instanceId, unit->instanceId, manifest};
            ActionResult started = posting_.postByPerson(*attack);
            failure = co_await lifetime_(ActionResult::finish(std::move(started)));
        }
        // A failed attack shows its text and falls through, so the clicked unit may become the
        // selected one. Only success returns from this stage.
        if (attack && failure) {
            showTo(hooks_.onError, *failure);
        } else if (attack) {
            // Posted after the attack has finished, for the seat that owns the attacker, and
            // before the local state is cleared.
            posting_.postByPerson(game_action::EndBattleTurn{selected->owner, false});
            endPersonsBattleAction();
            co_return;
        }
    }

    if (!unit) {
        board.clearSelection();
        focus_.setSelectedElementRect({});
        host_.notify();
        co_return;
    }
    handleUnitSelection(unit);
}

// Tells onCellTap whether the battle turn order has already settled the click. Outside the battle
// phase it answers false. For the acting unit only going berserk stops the click; for any other
// selected unit it shows the error, clears the selection and answers true.
bool PersonInput::tapAcrossBattleTurn(const UnitRef& selected) {
    if (match_.state().phase != GamePhase::battlePhase)
        return false;
    if (selected == focus_.currentBattleUnit())
        return refusedWhileBerserk(selected);
    showTo(hooks_.onError, "Not this unit's turn");
    board_->clearSelection();
    focus_.setSelectedElementRect({});
    host_.notify();
    return true;
}

// The common ending of a wait and of a successful attack. Call it once the match has accepted the
// action, for afterwards no unit is acting here.
void PersonInput::endPersonsBattleAction() {
    board_->clearSelection(true);
    focus_.setCurrentBattleUnit(nullptr);
    focus_.setSelectedElementRect({});
    host_.notify();
}

// The caller has checked that a card is pending; it is dereferenced without another test.
void PersonInput::placePendingUnit(Position cell) {
    const CardRef card = focus_.pendingPlacementCard();
    const auto [width, height] = placementSizeOf(*card);
    Position anchor = cell;
    // Gives the reference below a lasting empty list to bind to when no placement is pending, so
    // the cells are never copied.
    static const std::vector<Position> kNoAnchors;
    const std::optional<PendingUnitPlacement>& pending = board_->pendingPlacement();
    const std::vector<Position>& anchors = pending ? pending->cells : kNoAnchors;
    // A 1 by 1 unit skips this and sends the clicked cell even if it is not listed, leaving the
    // answer to the match. For a 2 by 2 unit, a cell inside a listed footprint is replaced by that
    // footprint's anchor, and a cell outside them all is refused here.
    if ((width > 1 || height > 1) && !listsCell(anchors, cell)) {
        const std::optional<Position> snapped = snapToAnchor(cell, anchors, width, height);
        if (!snapped) {
            showTo(hooks_.onError, "Not enough room for this unit here");
            return;
        }
        anchor = *snapped;
    }
    const game_action::PlaceAfterCast action{host_.personsSeat(), card, anchor, focus_.pendingTributeIds()};
    if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
        showTo(hooks_.onError, *error);
        return;
    }
    // Cleared only on acceptance: after a refusal the card is still pending and the person can try
    // another cell.
    focus_.setPendingPlacementCard(nullptr);
    board_->endUnitPlacement();
    host_.notify();
}

void PersonInput::handleUnitSelection(const UnitRef& unit) {
    BoardInteraction& board = *board_;
    if (isLocalSeat(unit->owner)) {
        board.selectUnit(unit, false);
        const GamePhase phase = match_.state().phase;
        // Every own unit has a popup in the main phase (its actions, or what it is and CLOSE); in the
        // battle phase only the acting unit. A click on such a unit opens its popup again, also when the
        // unit was selected already and its popup closed.
        bool keepAnchor = false;
        if (phase == GamePhase::mainPhase)
            keepAnchor = true;
        else if (phase == GamePhase::battlePhase)
            keepAnchor = unit == focus_.currentBattleUnit();
        // Three cases: no popup is due and the rectangle is dropped; a rectangle exists and is
        // left alone; or there is none and a new one is asked for, which reopens a closed popup.
        if (!keepAnchor)
            focus_.setSelectedElementRect({});
        else if (!focus_.selectedElementRect())
            focus_.raiseSelectionAnchor();
    } else {
        // A unit the viewer may not inspect is handled like an empty cell, without a message, so
        // the click does not give its presence away.
        if (mayInspect(*unit))
            board.selectUnit(unit, true);
        else
            board.clearSelection();
        focus_.setSelectedElementRect({});
    }
    host_.notify();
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

// Places the champion, then the castle, by the sub-phase of the person's seat. The piece's card is
// used only for its size when snapping the click to an anchor; the action itself carries the seat
// and the cell.
QCoro::Task<void> PersonInput::handleSetupTap(Position cell) {
    GameManager& game = match_;
    const GameState& match = game.state();
    const Player seat = match.currentPlayer;
    switch (game.setupSubPhase(host_.personsSeat())) {
        case SetupSubPhase::placeChampion: {
            const CardRef champion = match.getPlayerState(seat).championCard;
            const Position anchor = resolveSetupAnchor(cell, game.validChampionPositions(), champion.get());
            const game_action::PlaceChampion action{host_.personsSeat(), anchor};
            if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
                showTo(hooks_.onError, *error);
                co_return;
            }
            host_.playSpot("unit_summon_white");
            co_return;
        }
        case SetupSubPhase::placeCastle: {
            const CardRef castle = match.getCastleCardForPlayer(seat);
            const Position anchor = resolveSetupAnchor(cell, game.validCastlePositions(), castle.get());
            const game_action::PlaceCastle action{host_.personsSeat(), anchor};
            if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
                showTo(hooks_.onError, *error);
                co_return;
            }
            host_.playSpot("unit_summon_neutral");
            // The earlier query was for one seat, this one names none. The castle just placed may
            // be the last piece of the whole set-up, and then the turns are started from here; the
            // first test keeps them from being started twice.
            if (!status_.turnProcessingStarted() && game.setupSubPhase() == SetupSubPhase::complete)
                co_await host_.startTurnProcessing();
            co_return;
        }
        case SetupSubPhase::complete: {
            // Both pieces stand: the door says that the seat waits for the other player.
            const game_action::PlaceCastle action{host_.personsSeat(), cell};
            if (std::optional<std::string> error = posting_.postByPerson(action).error())
                showTo(hooks_.onError, *error);
            co_return;
        }
    }
}

void PersonInput::onEquipItem(const CardRef& item, const UnitRef& unit) {
    // The id is read only from an existing unit, so a null one does not get dereferenced and the
    // match decides on the request.
    const game_action::EquipNow action{host_.personsSeat(), item, unit ? unit->instanceId : std::string()};
    if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
        showTo(hooks_.onError, *error);
        return;
    }
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

// Affects only what is shown as selected; nothing is posted to the match.
void PersonInput::onCellSecondaryTap(Position cell) {
    board_->selectTile(cell);
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::onSelectedElementPositionChanged(QRectF rect) {
    if (focus_.selectedElementRect()) {
        const QRectF& stored = *focus_.selectedElementRect();
        // Changes of up to 1.0 on every edge are ignored, which spares a redraw that could itself
        // report a slightly different rectangle. The comparison is with the stored value, not the
        // last reported one: from a stored left of 100, 100.8 is ignored, but 101.2 is then stored
        // because it differs by 1.2.
        const auto near = [](qreal a, qreal b) { return std::abs(a - b) <= 1.0; };
        if (near(stored.left(), rect.left()) && near(stored.top(), rect.top()) && near(stored.right(), rect.right()) &&
            near(stored.bottom(), rect.bottom()))
            return;
    }
    focus_.setSelectedElementRect(rect);
    host_.notify();
}

}  // namespace quorvane

#include <algorithm>
#include <cmath>

#include "controller/person_input.h"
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
    return {std::max(1, card.stats->width), std::max(1, card.stats->height)};
}

void showTo(const std::function<void(const std::string&)>& onError, const std::string& text) {
    if (onError)
        onError(text);
}

}  // namespace

bool PersonInput::isUnitMoving() const {
    return c_.movementAnimator() && c_.movementAnimator()->isAnimating();
}

bool PersonInput::isLocalSeat(Player seat) const {
    return seat == c_.seatOf(c_.config().viewingSeat());
}

bool PersonInput::mayInspect(const UnitOnBoard& unit) const {
    if (isLocalSeat(unit.owner))
        return true;
    const UnitVisibilityState visibility =
        c_.match().state().getUnitVisibilityState(unit, c_.seatOf(c_.config().viewingSeat()));
    return visibility == UnitVisibilityState::visible || visibility == UnitVisibilityState::fogged;
}

std::optional<Position> PersonInput::snapToAnchor(Position cell, const std::vector<Position>& anchors, int width,
                                                  int height) const {
    for (const Position& anchor : anchors) {
        if (isInFootprint(cell, anchor, width, height))
            return anchor;
    }
    return std::nullopt;
}

QCoro::Task<void> PersonInput::onCellTap(Position cell, UnitRef unit) {
    if (c_.tapFilter() && c_.tapFilter())
        co_return;
    if (!c_.match().hasMatch())
        co_return;
    BoardInteraction& board = *c_.interaction();

    // While a remote unit acts or a card activation shows, a click only inspects visible units.
    if (c_.mirror_.remoteActingStatus() || c_.showActivationOverlay()) {
        if (!unit || !mayInspect(*unit))
            co_return;
        board.selectUnit(unit, !isLocalSeat(unit->owner));
        c_.setSelectedElementRect({});
        c_.notify();
        co_return;
    }
    if (c_.announcingPhase() || c_.showingLumenarShift())
        co_return;

    // The active mode takes the click when the board serves it; the socket modes, the discard-cost
    // picks and the Flow-amount popup are answered elsewhere and leave the click to what follows.
    if (const auto* aim = board.activeMode<input_mode::UnitTargeting>()) {
        if (!unit) {
            board.cancel<input_mode::UnitTargeting>();
            showTo(c_.onError(), "Targeting cancelled");
        } else if (!aim->allows(unit)) {
            showTo(c_.onError(), "Invalid target");
        } else {
            const CardRef card = aim->card;
            board.cancel<input_mode::UnitTargeting>();
            if (card->isItem())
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
            showTo(c_.onError(), "Ability placement cancelled");
            c_.notify();
        }
        co_return;
    }

    if (const auto* aim = board.activeMode<input_mode::BattleAbilityTargeting>()) {
        const bool valid = aim->unitTargeting ? aim->allows(unit) : aim->allows(cell);
        if (valid) {
            co_await executeBattleAbility(cell);
        } else {
            board.cancel<input_mode::BattleAbilityTargeting>();
            showTo(c_.onError(), "Battle ability cancelled");
            c_.notify();
        }
        co_return;
    }

    if (const auto* tribute = board.activeMode<input_mode::TributeSelection>()) {
        if (!unit) {
            cancelTributeSelection();
            showTo(c_.onError(), "Tribute selection cancelled");
        } else if (tribute->allows(unit)) {
            board.togglePick(unit);
            c_.notify();
        }
        co_return;
    }

    if (const auto* swap = board.activeMode<input_mode::SwapTargeting>()) {
        if (!unit) {
            board.cancel<input_mode::SwapTargeting>();
            showTo(c_.onError(), "Swap targeting cancelled");
            c_.notify();
        } else if (swap->allows(unit)) {
            board.togglePick(unit);
            if (board.activeMode<input_mode::SwapTargeting>()->picks.size() == 2)
                confirmSwapSelection();
            else
                c_.notify();
        }
        co_return;
    }

    if (const auto* trap = board.activeMode<input_mode::TrapPlacement>()) {
        if (trap->allows(cell)) {
            c_.onPlaceTrap(cell);
        } else {
            board.cancel<input_mode::TrapPlacement>();
            showTo(c_.onError(), "Trap placement cancelled");
            c_.notify();
        }
        co_return;
    }

    if (const auto* aimAtCell = board.activeMode<input_mode::CellTargeting>()) {
        if (aimAtCell->allows(cell)) {
            confirmSpellTilePlacement(cell);
        } else {
            board.cancel<input_mode::CellTargeting>();
            showTo(c_.onError(), "Tile targeting cancelled");
            c_.notify();
        }
        co_return;
    }

    if (c_.match().isInSetup()) {
        co_await handleSetupTap(cell);
        co_return;
    }

    if (c_.pendingPlacementCard()) {
        placePendingUnit(cell);
        co_return;
    }

    if (isUnitMoving())
        co_return;

    const UnitRef selected = board.selectedUnit();
    if (board.selection().showMoves && selected) {
        if (tapAcrossBattleTurn(selected))
            co_return;
        const std::vector<Position> allowed = c_.match().getValidMovePositions(selected);
        std::optional<Position> target;
        if (listsCell(allowed, cell))
            target = cell;
        else if (selected->width > 1 || selected->height > 1)
            target = snapToAnchor(cell, allowed, static_cast<int>(selected->width), static_cast<int>(selected->height));
        if (target) {
            c_.broadcastAction(game_action::Move{c_.personsSeat(), selected->instanceId, *target});
            if (c_.movementAnimator())
                c_.movementAnimator()->startMovement(selected, *target);
            co_return;
        }
        showTo(c_.onError(), "Cannot move there");
    }

    if (board.selection().showAttacks && selected) {
        if (tapAcrossBattleTurn(selected))
            co_return;
        std::optional<GameAction> attack;
        std::optional<std::string> failure;
        if (!unit) {
            const Tile* tile = c_.match().state().getTile(cell);
            if (tile && tile->upgrade && listsCell(c_.match().getAttackableTileUpgradePositions(selected), cell)) {
                attack = game_action::AttackTileUpgrade{c_.personsSeat(), selected->instanceId, cell};
                // Named before the wait: a temporary of the action must not live across it.
                ActionResult started = c_.match().apply(*attack);
                failure = co_await c_.guarded(ActionResult::finish(std::move(started)));
            }
        } else {
            const std::optional<std::string> manifest = board.selection().selectedManifest;
            if (manifest && selected->getAttackRangeForManifest(*manifest) <
                                selected->attackDistanceTo(selected->nearestCellOf(*unit))) {
                showTo(c_.onError(), "Target out of " + *manifest + " range");
                co_return;
            }
            attack = game_action::Attack{c_.personsSeat(), selected->instanceId, unit->instanceId, manifest};
            ActionResult started = c_.match().apply(*attack);
            failure = co_await c_.guarded(ActionResult::finish(std::move(started)));
        }
        if (attack && failure) {
            showTo(c_.onError(), *failure);
        } else if (attack) {
            c_.broadcastAction(*attack);
            c_.match().apply(game_action::EndBattleTurn{selected->owner, false});
            endPersonsBattleAction();
            co_return;
        }
    }

    if (!unit) {
        board.clearSelection();
        c_.setSelectedElementRect({});
        c_.notify();
        co_return;
    }
    handleUnitSelection(unit);
}

bool PersonInput::tapAcrossBattleTurn(const UnitRef& selected) {
    if (c_.match().state().phase != GamePhase::battlePhase)
        return false;
    if (selected == c_.currentBattleUnit())
        return refusedWhileBerserk(selected);
    showTo(c_.onError(), "Not this unit's turn");
    c_.interaction()->clearSelection();
    c_.setSelectedElementRect({});
    c_.notify();
    return true;
}

void PersonInput::endPersonsBattleAction() {
    c_.interaction()->clearSelection(true);
    c_.setCurrentBattleUnit(nullptr);
    c_.interaction()->setActingBattleUnit(nullptr);
    c_.setSelectedElementRect({});
    c_.notify();
}

void PersonInput::placePendingUnit(Position cell) {
    const CardRef card = c_.pendingPlacementCard();
    const auto [width, height] = placementSizeOf(*card);
    Position anchor = cell;
    static const std::vector<Position> kNoAnchors;
    const std::optional<PendingUnitPlacement>& pending = c_.interaction()->pendingPlacement();
    const std::vector<Position>& anchors = pending ? pending->cells : kNoAnchors;
    if ((width > 1 || height > 1) && !listsCell(anchors, cell)) {
        const std::optional<Position> snapped = snapToAnchor(cell, anchors, width, height);
        if (!snapped) {
            showTo(c_.onError(), "Not enough room for this unit here");
            return;
        }
        anchor = *snapped;
    }
    const game_action::PlaceAfterCast action{c_.personsSeat(), card, anchor};
    if (std::optional<std::string> error = c_.match().apply(action).error()) {
        showTo(c_.onError(), *error);
        return;
    }
    c_.broadcastAction(action);
    c_.setPendingPlacementCard(nullptr);
    c_.interaction()->endUnitPlacement();
    c_.notify();
}

void PersonInput::handleUnitSelection(const UnitRef& unit) {
    BoardInteraction& board = *c_.interaction();
    if (isLocalSeat(unit->owner)) {
        board.selectUnit(unit, false);
        const GamePhase phase = c_.match().state().phase;
        // Every own unit has a popup in the main phase (its actions, or what it is and CLOSE); in the
        // battle phase only the acting unit. A click on such a unit opens its popup again, also when the
        // unit was selected already and its popup closed.
        bool keepAnchor = false;
        if (phase == GamePhase::mainPhase)
            keepAnchor = true;
        else if (phase == GamePhase::battlePhase)
            keepAnchor = unit == c_.currentBattleUnit();
        if (!keepAnchor)
            c_.setSelectedElementRect({});
        else if (!c_.selectedElementRect())
            c_.focus_.raiseSelectionAnchor();
    } else {
        if (mayInspect(*unit))
            board.selectUnit(unit, true);
        else
            board.clearSelection();
        c_.setSelectedElementRect({});
    }
    c_.notify();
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

QCoro::Task<void> PersonInput::handleSetupTap(Position cell) {
    GameManager& game = c_.match();
    const GameState& match = game.state();
    const Player seat = match.currentPlayer;
    switch (game.setupSubPhase()) {
        case SetupSubPhase::placeChampion: {
            const CardRef champion = match.getPlayerState(seat).championCard;
            const Position anchor = resolveSetupAnchor(cell, game.validChampionPositions(), champion.get());
            const game_action::PlaceChampion action{c_.personsSeat(), anchor};
            if (std::optional<std::string> error = game.apply(action).error()) {
                showTo(c_.onError(), *error);
                co_return;
            }
            c_.playSpot("unit_summon_white");
            c_.broadcastAction(action);
            c_.notify();
            co_return;
        }
        case SetupSubPhase::placeCastle: {
            const CardRef castle = match.getCastleCardForPlayer(seat);
            const Position anchor = resolveSetupAnchor(cell, game.validCastlePositions(), castle.get());
            const game_action::PlaceCastle action{c_.personsSeat(), anchor};
            if (std::optional<std::string> error = game.apply(action).error()) {
                showTo(c_.onError(), *error);
                co_return;
            }
            c_.playSpot("unit_summon_neutral");
            c_.broadcastAction(action);
            c_.notify();
            if (!c_.turnProcessingStarted() && game.setupSubPhase() == SetupSubPhase::complete)
                co_await c_.startTurnProcessing();
            co_return;
        }
        case SetupSubPhase::complete:
            co_return;
    }
}

void PersonInput::onEquipItem(const CardRef& item, const UnitRef& unit) {
    const game_action::EquipNow action{c_.personsSeat(), item, unit ? unit->instanceId : std::string()};
    // Read while the item is still in the hand.
    const std::optional<GameActionMessage> message = game_action_codec::encode(action, c_.match().state());
    if (std::optional<std::string> error = c_.match().apply(action).error()) {
        showTo(c_.onError(), *error);
        return;
    }
    c_.broadcastLocalAction(*message);
    c_.interaction()->clearSelection(true);
    c_.setSelectedElementRect({});
    c_.notify();
}

void PersonInput::onCellSecondaryTap(Position cell) {
    c_.interaction()->selectTile(cell);
    c_.setSelectedElementRect({});
    c_.notify();
}

void PersonInput::onSelectedElementPositionChanged(QRectF rect) {
    if (c_.selectedElementRect()) {
        const QRectF& stored = *c_.selectedElementRect();
        const auto near = [](qreal a, qreal b) { return std::abs(a - b) <= 1.0; };
        if (near(stored.left(), rect.left()) && near(stored.top(), rect.top()) && near(stored.right(), rect.right()) &&
            near(stored.bottom(), rect.bottom()))
            return;
    }
    c_.setSelectedElementRect(rect);
    c_.notify();
}

}  // namespace quorvane

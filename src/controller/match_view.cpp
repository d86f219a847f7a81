#include "controller/match_view.h"

#include <algorithm>
#include <cmath>

#include "model/game_state.h"
#include "model/tile.h"

namespace quorvane {

MatchView::MatchView(const UnifiedGameController& controller) : controller_(controller) {}

bool MatchView::hasMatch() const {
    return controller_.match().hasMatch() && controller_.interaction();
}

bool MatchView::isDisposed() const {
    return controller_.isDisposed();
}

const GameModeConfig& MatchView::config() const {
    return controller_.config();
}

const QObject* MatchView::guard() const {
    return &controller_;
}

bool MatchView::isPaused() const {
    return controller_.status().isPaused();
}

const AIPersonality* MatchView::computerPersonality(Player seat) const {
    const AIController* computer = controller_.session().computerPlayerOf(seat);
    return computer ? &computer->personality() : nullptr;
}

const GameManager& MatchView::rules() const {
    return controller_.match();
}

const GameState& MatchView::game() const {
    return rules().state();
}

const PersonInputMode& MatchView::inputMode() const {
    static const PersonInputMode kIdle;
    return mayLookInto(personsSeat()) ? controller_.interaction()->inputMode() : kIdle;
}

const PersonSelection& MatchView::selection() const {
    return controller_.interaction()->selection();
}

MatchView::UnitRef MatchView::selectedUnit() const {
    return controller_.interaction()->selectedUnit();
}

MatchView::CardRef MatchView::selectedCard() const {
    return mayLookInto(personsSeat()) ? controller_.interaction()->selectedCard() : nullptr;
}

MatchView::CardRef MatchView::hoveredCard() const {
    return mayLookInto(personsSeat()) ? controller_.interaction()->hoveredCard() : nullptr;
}

const std::optional<PendingUnitPlacement>& MatchView::pendingPlacement() const {
    static const std::optional<PendingUnitPlacement> kNone;
    return mayLookInto(personsSeat()) ? controller_.interaction()->pendingPlacement() : kNone;
}

std::optional<Player> MatchView::viewer() const {
    return controller_.interaction()->visionPlayer();
}

Player MatchView::personsSeat() const {
    return controller_.interaction()->humanPlayer();
}

bool MatchView::isSpectating() const {
    return controller_.interaction()->selection().isSpectatorMode;
}

bool MatchView::mayLookInto(Player seat) const {
    const std::optional<Player> seer = viewer();
    return !seer || *seer == seat;
}

const std::vector<MatchView::CardRef>& MatchView::handOf(Player seat) const {
    static const std::vector<CardRef> kNoCards;
    return mayLookInto(seat) ? game().getPlayerState(seat).hand : kNoCards;
}

std::size_t MatchView::handSize(Player seat) const {
    return game().getPlayerState(seat).hand.size();
}

bool MatchView::sees(Position cell) const {
    const std::optional<Player> seer = viewer();
    return !seer || game().isVisibleTo(cell, *seer);
}

bool MatchView::isViewers(const UnitOnBoard& unit) const {
    const std::optional<Player> seer = viewer();
    return seer && unit.owner == *seer;
}

bool MatchView::conceals(const UnitOnBoard& unit) const {
    const std::optional<Player> seer = viewer();
    return seer && unit.owner != *seer && game().isUnitConcealed(unit, *seer);
}

MatchView::ShownUnit MatchView::shownAt(Position cell) const {
    const UnitRef& unit = game().getUnitAt(cell);
    if (!unit || movingUnits().contains(unit->instanceId))
        return {};
    const bool inSight = sees(cell);
    if (inSight || isViewers(*unit))
        return {inSight && conceals(*unit) ? nullptr : unit, false};
    UnitRef building = rememberedBuildingAt(cell);
    const bool remembered = building != nullptr;
    return {std::move(building), remembered};
}

bool MatchView::showsMoving(const UnitOnBoard& unit, const VisualPosition& drawn) const {
    const Position nearest{static_cast<int>(std::lround(drawn.row)), static_cast<int>(std::lround(drawn.col))};
    if (sees(nearest))
        return !conceals(unit);
    return rememberedBuildingAt(nearest) != nullptr;
}

bool MatchView::mayShow(const UnitOnBoard& unit) const {
    if (!viewer() || isViewers(unit))
        return true;
    if (const auto moving = movingUnits().find(unit.instanceId); moving != movingUnits().end())
        return showsMoving(unit, moving->second);
    if (conceals(unit))
        return false;
    const std::vector<Position> footprint = unit.getOccupiedPositions();
    return std::any_of(footprint.begin(), footprint.end(), [this](Position cell) { return sees(cell); });
}

std::vector<MatchView::UnitRef> MatchView::unitsInSight() const {
    std::vector<UnitRef> shown;
    for (const UnitRef& unit : game().allUnits())
        if (unit && mayShow(*unit))
            shown.push_back(unit);
    return shown;
}

MatchView::UnitRef MatchView::unitInSight(const std::string& instanceId) const {
    const UnitRef& unit = game().getUnitById(instanceId);
    return unit && mayShow(*unit) ? unit : nullptr;
}

std::vector<std::string> MatchView::concealedInSight() const {
    std::vector<std::string> hidden;
    if (!viewer())
        return hidden;
    for (const UnitRef& unit : game().allUnits()) {
        if (!unit || !conceals(*unit))
            continue;
        const std::vector<Position> footprint = unit->getOccupiedPositions();
        if (std::any_of(footprint.begin(), footprint.end(), [this](Position cell) { return sees(cell); }))
            hidden.push_back(unit->instanceId);
    }
    return hidden;
}

MatchView::UnitRef MatchView::rememberedBuildingAt(Position cell) const {
    const std::optional<Player> seer = viewer();
    return seer && game().isBuildingFogged(cell, *seer) ? game().getLastKnownBuilding(cell) : nullptr;
}

MatchView::KnownUnit MatchView::lastSeen(const UnitOnBoard& unit) const {
    return isViewers(unit) ? nullptr : game().getLastKnownUnitState(unit.instanceId);
}

std::optional<Position> MatchView::lastSeenCell(const UnitOnBoard& unit) const {
    if (isViewers(unit))
        return std::nullopt;
    const auto seen = game().lastKnownPositions.find(unit.instanceId);
    return seen == game().lastKnownPositions.end() ? std::nullopt : std::optional<Position>(seen->second);
}

UnitVisibilityState MatchView::visibilityOf(const UnitOnBoard& unit) const {
    const std::optional<Player> seer = viewer();
    return seer ? game().getUnitVisibilityState(unit, *seer) : UnitVisibilityState::visible;
}

std::vector<const TileTrap*> MatchView::trapsAt(Position cell) const {
    std::vector<const TileTrap*> known;
    const Tile* tile = game().getTile(cell);
    if (!tile)
        return known;
    const std::optional<Player> seer = viewer();
    for (const TileTrap& trap : tile->traps)
        if (!seer || trap.owner == *seer || trap.isRevealed)
            known.push_back(&trap);
    return known;
}

const MatchView::UnitRef& MatchView::currentBattleUnit() const {
    return controller_.focus().currentBattleUnit();
}

bool MatchView::isWaitingForPlacement() const {
    return controller_.interaction()->pendingPlacement() || controller_.focus().pendingPlacementCard();
}

bool MatchView::paidUnitWaitsForCell() const {
    return controller_.focus().pendingPlacementCard() != nullptr;
}

bool MatchView::placementHoldsTheTurn() const {
    return controller_.placementHoldsTheTurn();
}

const std::map<std::string, VisualPosition>& MatchView::movingUnits() const {
    return controller_.focus().animatingPositions();
}

const std::string& MatchView::statusMessage() const {
    return controller_.status().statusMessage();
}

const std::optional<QRectF>& MatchView::selectedElementRect() const {
    return controller_.focus().selectedElementRect();
}

std::uint64_t MatchView::selectionAnchorRequest() const {
    return controller_.focus().selectionAnchorRequest();
}

const OverlayQueue::Completion& MatchView::overlayWait(OverlayQueue::Kind kind) const {
    return controller_.overlays().completion(kind);
}

bool MatchView::showingPreBattleIntro() const {
    return controller_.overlays().showingPreBattleIntro();
}

const std::optional<GamePhase>& MatchView::announcingPhase() const {
    return controller_.overlays().announcingPhase();
}

const std::optional<std::string>& MatchView::announcingPlayerName() const {
    return controller_.overlays().announcingPlayerName();
}

const std::optional<bool>& MatchView::showingLumenarShift() const {
    return controller_.overlays().showingLumenarShift();
}

bool MatchView::relicActivationActive() const {
    return controller_.overlays().relicActivationActive();
}

const std::optional<DrawVfxInfo>& MatchView::activeDrawNotification() const {
    return controller_.overlays().activeDrawNotification();
}

const std::optional<std::string>& MatchView::drawNotificationPlayerName() const {
    return controller_.overlays().drawNotificationPlayerName();
}

const CardActivation* MatchView::shownActivation() const {
    return controller_.overlays().showActivationOverlay() && controller_.overlays().currentActivation()
               ? &*controller_.overlays().currentActivation()
               : nullptr;
}

const std::optional<PokerGambitState>& MatchView::pendingPokerGambit() const {
    return controller_.dialogs().pendingPokerGambit();
}

const std::optional<Player>& MatchView::winnerSeat() const {
    return controller_.session().result().winnerSeat;
}

const std::optional<std::string>& MatchView::winnerName() const {
    return controller_.session().result().winnerName;
}

const std::optional<std::string>& MatchView::gameOverReason() const {
    return controller_.session().result().reason;
}

const std::optional<int>& MatchView::eloChange() const {
    return controller_.session().result().eloChange;
}

const std::optional<int>& MatchView::newElo() const {
    return controller_.session().result().newElo;
}

const std::optional<int>& MatchView::autoRestartCountdown() const {
    return controller_.gameOver().autoRestartCountdown();
}

bool MatchView::resultBannerMinimized() const {
    return controller_.gameOver().resultBannerMinimized();
}

const std::vector<std::string>& MatchView::battleLogLines() const {
    return controller_.status().battleLogLines();
}

int MatchView::turnNumber() const {
    return controller_.match().hasMatch() ? controller_.match().state().turnNumber : 0;
}

GamePhase MatchView::phase() const {
    return game().phase;
}

Player MatchView::currentSeat() const {
    return game().currentPlayer;
}

bool MatchView::isSunCycle() const {
    return game().isSunCycle();
}

const std::string& MatchView::playerName(Player seat) const {
    return game().getPlayerState(seat).name;
}

std::optional<Tile> MatchView::tileAt(Position cell) const {
    const Tile* tile = game().getTile(cell);
    if (!tile)
        return std::nullopt;
    Tile shown = *tile;
    const std::optional<Player> seer = viewer();
    std::erase_if(shown.traps,
                  [&seer](const TileTrap& trap) { return seer && trap.owner != *seer && !trap.isRevealed; });
    return shown;
}

const MatchView::CardRef& MatchView::faceDownCard() {
    static const CardRef kFaceDown = std::make_shared<const CardModel>();
    return kFaceDown;
}

PlayerState MatchView::seatAsSeen(Player seat) const {
    PlayerState shown = game().getPlayerState(seat);
    std::fill(shown.deck.begin(), shown.deck.end(), faceDownCard());
    if (mayLookInto(seat))
        return shown;
    std::fill(shown.hand.begin(), shown.hand.end(), faceDownCard());
    for (std::optional<SocketedCard>& socket : shown.sockets)
        if (socket && !socket->isFaceUp)
            socket->card = faceDownCard();
    return shown;
}

bool MatchView::isRevealed(const UnitOnBoard& unit) const {
    return game().isStealthOrInvisibilityRevealed(unit);
}

}  // namespace quorvane

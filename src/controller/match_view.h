#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "controller/person_input_mode.h"
#include "controller/person_selection.h"
#include "controller/unified_game_controller.h"
#include "model/card_activation.h"
#include "model/fog_memory.h"
#include "model/player_state.h"
#include "model/position.h"
#include "model/tile.h"
#include "rules/activated_ability_system.h"
#include "rules/battle_ability.h"
#include "rules/battle_ability_system.h"

namespace quorvane {

// What a game screen reads of a running match, made for one viewing seat: the interaction state's
// vision seat (the person's own, the spectated one, or nobody in a spectator's show-all). It reads the
// controller and never changes it; the screens change the match only through the controller's operations.
//
// The other seat's hand reaches a screen only as a count: `handOf` gives the cards of a seat the viewer
// may look into (its own; any seat under show-all) and nothing for the other. The board's units, the fog
// memory and the traps are read through the board section below, which answers with the viewer's sight:
// another seat's unit on a cell out of sight or concealed from the viewer is not given out, a remembered
// building is shown as it was last seen, and another seat's trap only once revealed. The public parts of
// the match (phase, current seat, turn, each tile, each seat's side) are read through the section below;
// a seat's side comes with the cards the viewer may not see replaced by a face-down stand-in.
//
// The rules' questions the screens ask (what a card costs, whether it can be played, where a unit may move
// or attack, the set-up cells, the activation on show) are answered below from the match inside the view,
// for the viewed seat; the match itself is never handed out.
//
// `onChanged` joins the screen to the controller's one change channel (`UnifiedGameController::changed`).
class MatchView {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    // Implicit: a screen's reader takes the controller it is handed as its view.
    MatchView(const UnifiedGameController& controller);  // NOLINT(google-explicit-constructor)

    // ---- The match ----

    // A match is set up and the interaction state exists; every reader below but `config` and the
    // result needs it.
    bool hasMatch() const;
    bool isDisposed() const;
    const GameModeConfig& config() const;
    // Lives as long as the match behind the view: a `QPointer` to it tells a late callback whether the
    // view may still be read.
    const QObject* guard() const;
    // The computer's turns are paused.
    bool isPaused() const;
    // The personality of this client's computer playing the seat, or null when no computer plays it here.
    const AIPersonality* computerPersonality(Player seat) const;

    // ---- The viewer ----

    // The seat whose sight the view shows; none under a spectator's show-all.
    std::optional<Player> viewer() const;
    // The seat a person here plays (the interaction state's seat).
    Player personsSeat() const;
    bool isSpectating() const;
    // The viewer may look into this seat's hand and face-down cards.
    bool mayLookInto(Player seat) const;
    // The seat's hand as the viewer may see it: the cards, or none for a seat it may not look into.
    const std::vector<CardRef>& handOf(Player seat) const;
    std::size_t handSize(Player seat) const;

    // ---- The public match ----

    GamePhase phase() const;
    Player currentSeat() const;
    bool isSunCycle() const;
    const std::string& playerName(Player seat) const;
    // The tile on the cell with only the traps the viewer may know of (as `trapsAt`); none off the board.
    std::optional<Tile> tileAt(Position cell) const;
    // The seat's side as the viewer may see it: its name, Flow, units, scrap pile and relic as they are;
    // its deck as a count of face-down cards; for a seat the viewer may not look into, its hand as a count
    // of face-down cards and its face-down socket cards face down. The stand-in card (`faceDownCard`) has
    // no id and no name.
    PlayerState seatAsSeen(Player seat) const;
    static const CardRef& faceDownCard();
    // The viewer's own unit hidden by stealth or invisibility has been revealed to the other seat.
    bool isRevealed(const UnitOnBoard& unit) const;

    // ---- The board as the viewer sees it ----

    using KnownUnit = std::shared_ptr<const UnitOnBoard>;

    // The viewer sees the cell (every cell without a viewer).
    bool sees(Position cell) const;
    // The unit is the viewer's own (none without a viewer).
    bool isViewers(const UnitOnBoard& unit) const;
    // The unit is hidden from the viewer by stealth, invisibility or a bush (never its own; none without a viewer).
    bool conceals(const UnitOnBoard& unit) const;
    // What the viewer is shown on the cell. The unit standing there when the viewer may see it: its own,
    // or one on a cell in sight and not concealed. On a cell out of sight where another seat's unit
    // stands, the building the viewer remembers there, if any (`remembered`; an empty cell shows none).
    // A unit being moved shows on its way (`movingUnits`), not on its cell.
    struct ShownUnit {
        UnitRef unit;
        bool remembered = false;
    };
    ShownUnit shownAt(Position cell) const;
    // The units the viewer may see, in the board's order: its own; the others not concealed with a cell of
    // their footprint in sight, or, while being moved, in sight at the cell they are drawn nearest to or
    // there on a cell where the viewer remembers a building.
    std::vector<UnitRef> unitsInSight() const;
    // The unit of that id when it is among `unitsInSight`, else null.
    UnitRef unitInSight(const std::string& instanceId) const;
    // The instance ids of the other seat's units that stand in sight but are concealed from the viewer:
    // what the board's layers drop.
    std::vector<std::string> concealedInSight() const;
    // The other seat's building the viewer remembers on a cell out of its sight, or null; the fog copy
    // (`lastSeen`) is what it looks like.
    UnitRef rememberedBuildingAt(Position cell) const;
    // The viewer's last sight of another seat's unit (its fog copy), or null when it has none.
    KnownUnit lastSeen(const UnitOnBoard& unit) const;
    // The cell where the viewer last saw another seat's unit, when it did.
    std::optional<Position> lastSeenCell(const UnitOnBoard& unit) const;
    // "visible" for a unit the viewer sees, "fogged" for one it remembers, else "unknown".
    UnitVisibilityState visibilityOf(const UnitOnBoard& unit) const;
    // The traps on the cell the viewer may know of: its own and the other seat's revealed ones (all
    // without a viewer).
    std::vector<const TileTrap*> trapsAt(Position cell) const;

    // ---- The person's interaction ----

    // The active targeting or selection mode of the person (idle for a viewer who may not look into the
    // person's hand), and what the person has picked and hovers.
    const PersonInputMode& inputMode() const;
    const PersonSelection& selection() const;
    // The unit on the selected cell, or null.
    UnitRef selectedUnit() const;
    // The selected and the hovered card of the person's hand, null for a viewer who may not look into it.
    CardRef selectedCard() const;
    CardRef hoveredCard() const;
    // The person's summoned unit card waiting for its cell (none for a viewer who may not look into the
    // person's hand).
    const std::optional<PendingUnitPlacement>& pendingPlacement() const;

    // ---- The person's turn ----

    // The unit whose battle turn runs, or null.
    const UnitRef& currentBattleUnit() const;
    // A unit card waits for its cell (chosen, or paid and not yet placed).
    bool isWaitingForPlacement() const;
    // A summoned unit card is paid for and waits for its cell.
    bool paidUnitWaitsForCell() const;
    // A paid unit waits for its cell and one is free for it: the turn cannot end yet.
    bool placementHoldsTheTurn() const;
    // The drawn position of each unit being moved, by instance id.
    const std::map<std::string, VisualPosition>& movingUnits() const;
    const std::string& statusMessage() const;
    // Where the board last drew the selected element: the selection popup's anchor, none while closed.
    const std::optional<QRectF>& selectedElementRect() const;
    // Changes each time the selected unit's cells are asked for again (the board then reports them anew).
    std::uint64_t selectionAnchorRequest() const;

    // ---- The rules' questions, for the viewed seat ----

    // The seat whose cards the questions are about: the viewer, or under a spectator's show-all the seat
    // whose turn it is.
    Player viewedSeat() const;
    // What the card costs the viewed seat now.
    int costOf(const CardModel& card) const;
    // The card aimed by its first effect has something to aim at, as the viewed seat sees the board.
    bool hasTargets(const CardModel& card) const;
    // The cells where the viewed seat may place the unit card (its anchors).
    std::vector<Position> placementCells(const CardModel& card) const;
    // The card asks for no placement terrain, or some cell takes it.
    bool isPlaceable(const CardModel& card) const;
    // A possessed item that one of the viewed seat's units already carries.
    bool isEquipped(const CardModel& card) const;
    // The tribute the card asks for is short: "Need N units to tribute (have M)"; none when it is not.
    std::optional<std::string> tributeShortage(const CardModel& card) const;
    // The viewed seat may play the card from its hand now: its main phase and turn, the Flow for its cost,
    // not an item already carried, something to aim at and a cell to take it, and no card waiting for its
    // cell.
    bool canPlay(const CardModel& card) const;

    // Where the unit may move; the units it may attack; the tile upgrades it may attack.
    std::vector<Position> moveCells(const UnitRef& unit) const;
    std::vector<UnitRef> attackTargetsOf(const UnitRef& unit) const;
    std::vector<Position> attackableUpgradeCells(const UnitRef& unit) const;
    // The unit's battle ability, if it has one, and whether it may use it now.
    std::optional<BattleAbility> battleAbilityOf(const UnitRef& unit) const;
    BattleAbilityCheckResult battleAbilityCheck(const UnitRef& unit) const;
    // The cells a line ability of the unit aimed at `clicked` strikes.
    std::vector<Position> abilityLineCells(const UnitOnBoard& unit, const BattleAbility& ability,
                                           Position clicked) const;
    // Whether the unit may use its activated ability of that index now, and why not.
    AbilityCheckResult activatedAbilityCheck(const UnitOnBoard& unit, std::size_t index) const;

    // The step of the set-up and the cells where the seat setting up may place its champion or castle
    // (none past the set-up).
    SetupSubPhase setupSubPhase() const;
    std::vector<Position> setupCells() const;
    // The battle turn that runs (from 0) and how many the battle has.
    int battleTurnIndex() const;
    std::size_t battleTurnCount() const;

    // ---- Timed overlays ----

    // The wait of the kind's latest overlay (null before the first): a screen keys its display on it and
    // reports the end only while it is still the latest.
    const OverlayQueue::Completion& overlayWait(OverlayQueue::Kind kind) const;
    bool showingPreBattleIntro() const;
    const std::optional<GamePhase>& announcingPhase() const;
    const std::optional<std::string>& announcingPlayerName() const;
    const std::optional<bool>& showingLumenarShift() const;
    bool relicActivationActive() const;
    const std::optional<DrawVfxInfo>& activeDrawNotification() const;
    const std::optional<std::string>& drawNotificationPlayerName() const;
    // The activation the overlay shows, when it shows one, and what the person's seat is shown of it.
    const CardActivation* shownActivation() const;
    std::optional<CardActivationDisplayInfo> shownActivationInfo() const;
    const std::optional<PokerGambitState>& pendingPokerGambit() const;

    // ---- The result ----

    const std::optional<Player>& winnerSeat() const;
    const std::optional<std::string>& winnerName() const;
    const std::optional<std::string>& gameOverReason() const;
    const std::optional<int>& eloChange() const;
    const std::optional<int>& newElo() const;
    const std::optional<int>& autoRestartCountdown() const;
    bool resultBannerMinimized() const;
    const std::vector<std::string>& battleLogLines() const;
    // The turn number of the match, 0 without one.
    int turnNumber() const;

    // ---- The change channel ----

    // Calls `onChange` (in `receiver`'s thread, until `receiver` goes) after every change of the controller.
    template <typename Slot>
    QMetaObject::Connection onChanged(const QObject* receiver, Slot&& onChange) const;

private:
    const GameState& game() const;
    // A unit being moved, judged at the cell it is drawn nearest to.
    bool showsMoving(const UnitOnBoard& unit, const VisualPosition& drawn) const;
    bool mayShow(const UnitOnBoard& unit) const;
    const GameManager& rules() const;

    const UnifiedGameController& controller_;
};

template <typename Slot>
QMetaObject::Connection MatchView::onChanged(const QObject* receiver, Slot&& onChange) const {
    return QObject::connect(&controller_, &UnifiedGameController::changed, receiver, std::forward<Slot>(onChange));
}

}  // namespace quorvane

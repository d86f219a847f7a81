#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "controller/person_input_mode.h"
#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "presentation/game_action_log.h"

namespace quorvane {

class GameManager;
struct PlayerState;
class UnitOnBoard;

// Whose vision a spectator sees.
enum class SpectatorVisionMode { showAll, player1Vision, player2Vision };

template <>
struct EnumTraits<SpectatorVisionMode> {
    static constexpr std::string_view typeName = "SpectatorVisionMode";
    static constexpr std::array values{
        std::pair{SpectatorVisionMode::showAll, std::string_view("showAll")},
        std::pair{SpectatorVisionMode::player1Vision, std::string_view("player1Vision")},
        std::pair{SpectatorVisionMode::player2Vision, std::string_view("player2Vision")}};
};

// The board-interaction state of one running match: what the person has picked on the game screen and
// which targeting or selection mode is active. It holds no rules: the controller computes candidate
// lists and hands them over when a mode starts; the state stores them and answers membership questions.
//
// One mode at a time: the active mode is one `PersonInputMode` (idle or one targeting or selection mode
// with its own card, candidates, picks and limits), so starting a mode ends any other. The selections
// (board, hand, inspected cell, socket for casting, viewed card), the move and attack modes and the unit
// menus are no such mode and stay beside it, as does a summoned unit waiting for its cell. The readers
// named after each mode's data answer empty, none or 0 while that mode is not the active one.
//
// It is no change notifier itself: every operation that changes it (all but the getters, the membership
// questions, `setSelectedUnit` and the writes marked silent) ends by calling `onChanged` exactly once.
// The field setters (`setSelectedPosition`, `setActingBattleUnit`...) and the writes marked silent call nothing;
// the writer notifies.
class BoardInteraction {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    BoardInteraction(const GameManager& gameManager, std::function<void()> onChanged,
                     Player humanPlayer = Player::player1);
    BoardInteraction(const BoardInteraction&) = delete;
    BoardInteraction& operator=(const BoardInteraction&) = delete;

    // ---- What the person has picked (no change callback) ----
    // The setters are silent: the writer notifies.

    const GameManager& gameManager() const { return gameManager_; }
    Player humanPlayer() const { return humanPlayer_; }
    // The log of the match's actions as this person reads it.
    GameActionLog& actionLog() { return actionLog_; }
    const GameActionLog& actionLog() const { return actionLog_; }
    // The board cell picked (a unit's anchor or an empty cell).
    const std::optional<Position>& selectedPosition() const { return selectedPosition_; }
    void setSelectedPosition(std::optional<Position> value) { selectedPosition_ = std::move(value); }
    bool selectedIsEnemy() const { return selectedIsEnemy_; }
    // The picked card of the person's hand.
    const std::optional<int>& selectedCardIndex() const { return selectedCardIndex_; }
    // The cell being inspected.
    const std::optional<Position>& selectedTile() const { return selectedTile_; }
    // The move mode of the selected unit.
    bool showMoves() const { return showMoves_; }
    // The attack mode of the selected unit.
    bool showAttacks() const { return showAttacks_; }
    bool showDebugOverlay() const { return showDebugOverlay_; }
    void setShowDebugOverlay(bool value) { showDebugOverlay_ = value; }
    // The card shown in the detail, and whose it is.
    const CardRef& viewingCard() const { return viewingCard_; }
    const std::optional<std::string>& viewingCardLabel() const { return viewingCardLabel_; }
    const std::optional<Position>& hoveredPosition() const { return hoveredPosition_; }
    const std::optional<int>& hoveredCardIndex() const { return hoveredCardIndex_; }
    bool isSpectatorMode() const { return isSpectatorMode_; }
    void setIsSpectatorMode(bool value) { isSpectatorMode_ = value; }
    SpectatorVisionMode visionMode() const { return visionMode_; }
    const std::optional<int>& selectedSocketIndex() const { return selectedSocketIndex_; }
    // The attack type chosen for the attack mode.
    const std::optional<std::string>& selectedManifest() const { return selectedManifest_; }
    bool isAttackTypeMenuOpen() const { return isAttackTypeMenuOpen_; }
    bool isItemsMenuOpen() const { return isItemsMenuOpen_; }
    bool isUnitAbilitiesMenuOpen() const { return isUnitAbilitiesMenuOpen_; }
    const std::optional<int>& abilityDiscardCardIndex() const { return abilityDiscardCardIndex_; }
    // The unit whose battle turn a person here plays.
    const UnitRef& actingBattleUnit() const { return actingBattleUnit_; }
    void setActingBattleUnit(UnitRef value) { actingBattleUnit_ = std::move(value); }

    // ---- Getters (no change callback) ----

    // The unit the match state holds on `selectedPosition` (any cell of a footprint finds it), or null.
    UnitRef selectedUnit() const;
    // Stores the unit's anchor cell, or none for null; calls no callback.
    void setSelectedUnit(const UnitRef& unit);
    const PlayerState& humanPlayerState() const;
    const std::vector<CardRef>& currentHand() const;
    // The hand card at the index, null when the index lies outside the hand.
    CardRef selectedCard() const;
    CardRef hoveredCard() const;
    // `humanPlayer` outside spectator mode; in it the chosen seat, none for `showAll` (nothing fogged).
    std::optional<Player> visionPlayer() const;

    // ---- The active mode (no change callback) ----

    const PersonInputMode& inputMode() const { return mode_; }
    // The active mode when it is a `Mode`, else null.
    template <typename Mode>
    const Mode* activeMode() const {
        return std::get_if<Mode>(&mode_);
    }
    bool isIdle() const { return std::holds_alternative<input_mode::Idle>(mode_); }

    // Each mode's data by name, empty (null, none, 0) while another mode is active.
    CardRef spellTargetingCard() const;
    const std::vector<UnitRef>& validSpellTargets() const;
    CardRef spellTileTargetingCard() const;
    const std::vector<Position>& validSpellPlacementPositions() const;
    CardRef trapPlacementCard() const;
    const std::vector<Position>& validTrapPositions() const;
    CardRef swapTargetingCard() const;
    const std::vector<UnitRef>& validSwapTargets() const;
    const std::vector<UnitRef>& selectedSwapUnits() const;
    CardRef lumenarSocketTargetingCard() const;
    const std::vector<SocketReference>& validLumenarSocketTargets() const;
    CardRef dualLumenarSocketTargetingCard() const;
    const std::vector<SocketReference>& validDualSocketTargets() const;
    const std::vector<SocketReference>& selectedDualSocketTargets() const;
    CardRef tributeCard() const;
    const std::vector<UnitRef>& validTributeTargets() const;
    const std::vector<UnitRef>& selectedTributeUnits() const;
    int requiredTributeCount() const;
    CardRef discardCostCard() const;
    std::optional<int> discardCostCardIndex() const;
    int requiredDiscardCount() const;
    const std::vector<int>& selectedDiscardIndices() const;
    // The Flow-amount popup is open.
    bool isChoosingAbilityCost() const;
    // The amount chosen in that popup, kept while the ability is aimed.
    std::optional<int> chosenAbilityCost() const;
    // The unit of the open Flow-amount popup or of battle-ability targeting.
    UnitRef battleAbilityUnit() const;
    const std::vector<Position>& validBattleAbilityPositions() const;
    const std::vector<UnitRef>& validBattleAbilityTargets() const;
    bool isBattleAbilityUnitTargeting() const;
    UnitRef activatedAbilityPlacementUnit() const;
    std::optional<int> activatedAbilityIndex() const;
    const std::vector<Position>& validActivatedAbilityPlacementPositions() const;

    // The summoned unit card waiting for its cell, beside any mode.
    CardRef placementCard() const;
    const std::vector<Position>& validPlacementPositions() const;
    bool isPlacingUnit() const { return placement_.has_value(); }

    // ---- Membership questions ----

    bool isValidSpellTarget(const UnitRef& unit) const;  // this very unit object
    bool isValidSwapTarget(const UnitRef& unit) const;   // same instance id
    bool isSwapSelected(const UnitRef& unit) const;
    bool isValidTributeTarget(const UnitRef& unit) const;  // same anchor cell
    bool isTributeSelected(const UnitRef& unit) const;
    bool isValidBattleAbilityTarget(const UnitRef& unit) const;  // same anchor cell
    bool isValidBattleAbilityPosition(Position cell) const;
    bool isValidSpellPlacementPosition(Position cell) const;
    bool isValidTrapPosition(Position cell) const;
    bool isValidActivatedAbilityPlacementPosition(Position cell) const;
    bool isValidDualSocketTarget(Player owner, int slotIndex) const;
    bool isDiscardSelected(int index) const;

    // ---- Selection, menus and hover ----

    void selectUnit(const UnitRef& unit, bool isEnemy = false);
    void selectCard(int index);
    void selectTile(Position cell);
    void setViewingCard(CardRef card, std::optional<std::string> label);
    void selectSocketedCardForCast(int slot);
    void toggleMoves();
    void toggleAttacks();
    void selectAttackType(std::string manifest);
    void showAttackTypeSelection();
    void cancelAttackTypeSelection();
    void showItemsMenu();
    void hideItemsMenu();
    void showUnitAbilitiesMenu();
    void hideUnitAbilitiesMenu();
    void selectAbilityDiscardCard(int index);
    void setHoveredPosition(std::optional<Position> cell);
    void setHoveredCardIndex(std::optional<int> index);
    void enableSpectatorMode();
    void setVisionMode(SpectatorVisionMode mode);

    // ---- Starting a mode ----

    void startSpellTargeting(CardRef card, std::vector<UnitRef> units);
    void startSpellTileTargeting(CardRef card, std::vector<Position> cells);
    void startTrapPlacement(CardRef card, std::vector<Position> cells);
    void startSwapTargeting(CardRef card, std::vector<UnitRef> units);
    void startLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references);
    void startDualLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references);
    void startDiscardCostSelection(CardRef card, int castCardIndex, int count);
    void startTributeSelection(CardRef card, std::vector<UnitRef> units, int count);
    void startBattleAbilityUnitTargeting(UnitRef unit, std::vector<UnitRef> targets);
    void startBattleAbilityTargeting(UnitRef unit, std::vector<Position> cells);
    void startActivatedAbilityPlacementTargeting(UnitRef unit, int abilityIndex, std::vector<Position> cells);

    // Silent (no change callback), as the battle-phase input writes them: the Flow-amount popup opens
    // for the unit; an amount chosen there keeps the unit, now aimed at nothing until targeting starts;
    // abandoning ends the popup or the ability's targeting.
    void startAbilityCostChoice(UnitRef unit);
    void chooseAbilityCost(int amount);
    void abandonBattleAbility();

    // Silent: a summoned unit card waits for one of the cells, or waits no more.
    void startUnitPlacement(CardRef card, std::vector<Position> cells);
    void endUnitPlacement();

    // ---- Picking within a mode ----

    // Nothing at all (no callback) for a unit that is no candidate; otherwise removes a picked unit or
    // adds one while fewer than `requiredTributeCount` are picked.
    void toggleTributeSelection(const UnitRef& unit);
    // Removes a picked unit or adds one while fewer than 2 are picked; the candidates are not tested.
    void toggleSwapSelection(const UnitRef& unit);
    void toggleDualSocketSelection(Player owner, int slotIndex);
    // Nothing at all (no callback) for the index of the card being cast.
    void toggleDiscardSelection(int index);

    // ---- Ending a mode ----

    // Each cancel ends its own mode only (another active mode stays) and clears its selections.
    void cancelSpellTargeting();
    void cancelSpellTileTargeting();
    void cancelTrapPlacement();
    void cancelSwapTargeting();
    void cancelDualLumenarSocketTargeting();
    // Also ends two-socket or swap targeting.
    void cancelLumenarSocketTargeting();
    void cancelTributeSelection();
    void cancelDiscardCostSelection();
    // Also ends the Flow-amount popup.
    void cancelBattleAbilityTargeting();
    void cancelActivatedAbilityPlacementTargeting();

    // Ends the active mode and every menu (a summoned unit waiting for its cell keeps waiting: only
    // `endUnitPlacement` ends that); unless `keepViewingCard` it also
    // empties the board and hand selection, the inspected cell and the viewed card. With
    // `keepViewingCard` the board selection and the inspected cell stay, and a selected hand card becomes
    // the viewed card: a card that has just left the hand is shown still, and the card that slides into
    // its place is not selected. Hover, spectator settings and `actingBattleUnit` stay.
    void clearSelection(bool keepViewingCard = false);

private:
    void changed() const;
    void resetForUnitAbilityMode();
    void clearBoardSelection();
    void clearMoveAndAttack();
    void clearViewingCard();
    void clearMenus();
    // Board selection, inspected cell, move and attack modes and viewed card; the hand card stays.
    void standardReset();
    // Ends the active mode when it is one of `Modes`.
    template <typename... Modes>
    void endModes() {
        if ((std::holds_alternative<Modes>(mode_) || ...))
            mode_ = input_mode::Idle{};
    }

    const GameManager& gameManager_;
    std::function<void()> onChanged_;
    Player humanPlayer_;
    GameActionLog actionLog_;
    std::optional<Position> selectedPosition_;
    bool selectedIsEnemy_ = false;
    std::optional<int> selectedCardIndex_;
    std::optional<Position> selectedTile_;
    bool showMoves_ = false;
    bool showAttacks_ = false;
    bool showDebugOverlay_ = true;
    CardRef viewingCard_;
    std::optional<std::string> viewingCardLabel_;
    std::optional<Position> hoveredPosition_;
    std::optional<int> hoveredCardIndex_;
    bool isSpectatorMode_ = false;
    SpectatorVisionMode visionMode_ = SpectatorVisionMode::showAll;
    std::optional<int> selectedSocketIndex_;
    std::optional<std::string> selectedManifest_;
    bool isAttackTypeMenuOpen_ = false;
    bool isItemsMenuOpen_ = false;
    bool isUnitAbilitiesMenuOpen_ = false;
    std::optional<int> abilityDiscardCardIndex_;
    UnitRef actingBattleUnit_;
    PersonInputMode mode_;
    std::optional<PendingUnitPlacement> placement_;
    // The card `selectCard` chose, as it was then (the index may name another card once it has left).
    CardRef selectedHandCard_;
};

}  // namespace quorvane

#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// One socket slot of one seat, as a targeting mode lists and picks it.
struct SocketReference {
    Player owner = Player::player1;
    int slotIndex = 0;  // 0 to 4

    friend bool operator==(const SocketReference&, const SocketReference&) = default;
};

// The board-interaction state of one running match: what the person has picked on the game screen and
// which targeting or selection mode is active. It holds no rules: the controller computes candidate
// lists and hands them over when a mode starts; the state stores them and answers membership questions.
//
// It is no change notifier itself: every operation that changes it (all but the getters, the membership
// questions and `setSelectedUnit`) ends by calling `onChanged` exactly once. Fields that the controller
// writes directly (`chosenAbilityCost`, `isChoosingAbilityCost`, the placement fields, `actingBattleUnit`)
// call nothing; the writer notifies. Two targeting modes may be active at once; the cell tap serves them
// in a fixed order.
class DebugGameplayState {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    DebugGameplayState(const GameManager& gameManager, std::function<void()> onChanged,
                       Player humanPlayer = Player::player1);
    DebugGameplayState(const DebugGameplayState&) = delete;
    DebugGameplayState& operator=(const DebugGameplayState&) = delete;

    const GameManager& gameManager;
    std::function<void()> onChanged;
    Player humanPlayer;
    GameActionLog actionLog;

    std::optional<Position> selectedPosition;
    bool selectedIsEnemy = false;
    std::optional<int> selectedCardIndex;
    std::optional<Position> selectedTile;
    bool showMoves = false;
    bool showAttacks = false;
    bool showDebugOverlay = true;
    CardRef viewingCard;
    std::optional<std::string> viewingCardLabel;
    std::optional<Position> hoveredPosition;
    std::optional<int> hoveredCardIndex;
    CardRef spellTargetingCard;
    std::vector<UnitRef> validSpellTargets;
    bool isSpectatorMode = false;
    SpectatorVisionMode visionMode = SpectatorVisionMode::showAll;
    CardRef lumenarSocketTargetingCard;
    std::vector<SocketReference> validLumenarSocketTargets;
    CardRef dualLumenarSocketTargetingCard;
    std::vector<SocketReference> validDualSocketTargets;
    std::vector<SocketReference> selectedDualSocketTargets;
    CardRef swapTargetingCard;
    std::vector<UnitRef> validSwapTargets;
    std::vector<UnitRef> selectedSwapUnits;
    CardRef spellTileTargetingCard;
    std::vector<Position> validSpellPlacementPositions;
    std::optional<int> selectedSocketIndex;
    std::optional<std::string> selectedManifest;
    bool isAttackTypeMenuOpen = false;
    bool isItemsMenuOpen = false;
    bool isUnitAbilitiesMenuOpen = false;
    std::optional<int> abilityDiscardCardIndex;
    bool isChoosingAbilityCost = false;
    std::optional<int> chosenAbilityCost;
    UnitRef battleAbilityUnit;
    std::vector<Position> validBattleAbilityPositions;
    std::vector<UnitRef> validBattleAbilityTargets;
    bool isBattleAbilityUnitTargeting = false;
    UnitRef activatedAbilityPlacementUnit;
    std::optional<int> activatedAbilityIndex;
    std::vector<Position> validActivatedAbilityPlacementPositions;
    CardRef placementCard;
    std::vector<Position> validPlacementPositions;
    bool isPlacingUnit = false;
    CardRef tributeCard;
    std::vector<UnitRef> validTributeTargets;
    std::vector<UnitRef> selectedTributeUnits;
    int requiredTributeCount = 0;
    CardRef discardCostCard;
    std::optional<int> discardCostCardIndex;
    int requiredDiscardCount = 0;
    std::vector<int> selectedDiscardIndices;
    UnitRef actingBattleUnit;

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

    // ---- Membership questions ----

    bool isValidSpellTarget(const UnitRef& unit) const;  // this very unit object
    bool isValidSwapTarget(const UnitRef& unit) const;   // same instance id
    bool isSwapSelected(const UnitRef& unit) const;
    bool isValidTributeTarget(const UnitRef& unit) const;  // same anchor cell
    bool isTributeSelected(const UnitRef& unit) const;
    bool isValidBattleAbilityTarget(const UnitRef& unit) const;  // same anchor cell
    bool isValidBattleAbilityPosition(Position cell) const;
    bool isValidSpellPlacementPosition(Position cell) const;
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
    void startSwapTargeting(CardRef card, std::vector<UnitRef> units);
    void startLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references);
    void startDualLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references);
    void startDiscardCostSelection(CardRef card, int castCardIndex, int count);
    void startTributeSelection(CardRef card, std::vector<UnitRef> units, int count);
    void startBattleAbilityUnitTargeting(UnitRef unit, std::vector<UnitRef> targets);
    void startBattleAbilityTargeting(UnitRef unit, std::vector<Position> cells);
    void startActivatedAbilityPlacementTargeting(UnitRef unit, int abilityIndex, std::vector<Position> cells);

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

    void cancelSpellTargeting();
    void cancelSpellTileTargeting();
    void cancelSwapTargeting();
    void cancelDualLumenarSocketTargeting();
    // Also ends two-socket and swap targeting.
    void cancelLumenarSocketTargeting();
    void cancelTributeSelection();
    void cancelDiscardCostSelection();
    void cancelBattleAbilityTargeting();
    void cancelActivatedAbilityPlacementTargeting();

    // Ends every mode and menu; unless `keepViewingCard` it also empties the board and hand selection,
    // the inspected cell and the viewed card. Hover, spectator settings and `actingBattleUnit` stay.
    void clearSelection(bool keepViewingCard = false);

private:
    void changed() const;
    void clearBoardSelection();
    void clearMoveAndAttack();
    void clearViewingCard();
    void clearMenus();
    // Board selection, inspected cell, move and attack modes and viewed card; the hand card stays.
    void standardReset();
    void clearBattleAbilityTargeting();
};

}  // namespace quorvane

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "model/position.h"

namespace quorvane {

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

// The menus of the selected unit's popup.
enum class UnitMenu { attackType, items, abilities };

// What the person has picked on the game screen beside the active targeting mode: the board and hand
// selection, the inspected cell, the move and attack modes of the selected unit and its menus, the viewed
// card, the hover and the spectator's settings. A value read whole; `BoardInteraction` writes it.
struct PersonSelection {
    // The board cell picked (a unit's anchor or an empty cell), and whether it holds an enemy.
    std::optional<Position> selectedPosition;
    bool selectedIsEnemy = false;
    // The picked card of the person's hand.
    std::optional<int> selectedCardIndex;
    // The cell being inspected.
    std::optional<Position> selectedTile;
    // The move and attack modes of the selected unit.
    bool showMoves = false;
    bool showAttacks = false;
    bool showDebugOverlay = true;
    // The card shown in the detail, and whose it is.
    std::shared_ptr<const CardModel> viewingCard;
    std::optional<std::string> viewingCardLabel;
    std::optional<Position> hoveredPosition;
    std::optional<int> hoveredCardIndex;
    bool isSpectatorMode = false;
    SpectatorVisionMode visionMode = SpectatorVisionMode::showAll;
    std::optional<int> selectedSocketIndex;
    // The attack type chosen for the attack mode.
    std::optional<std::string> selectedManifest;
    bool isAttackTypeMenuOpen = false;
    bool isItemsMenuOpen = false;
    bool isUnitAbilitiesMenuOpen = false;
    std::optional<int> abilityDiscardCardIndex;
};

}  // namespace quorvane

#include "controller/board_interaction.h"

#include <algorithm>

#include "match/game_manager.h"

namespace quorvane {

namespace {

using StateUnitRef = BoardInteraction::UnitRef;

bool holdsSameAnchor(const std::vector<StateUnitRef>& units, const StateUnitRef& unit) {
    return unit && std::any_of(units.begin(), units.end(), [&](const StateUnitRef& candidate) {
               return candidate && candidate->position == unit->position;
           });
}

bool holdsSameInstance(const std::vector<StateUnitRef>& units, const StateUnitRef& unit) {
    return unit && std::any_of(units.begin(), units.end(), [&](const StateUnitRef& candidate) {
               return candidate && candidate->instanceId == unit->instanceId;
           });
}

bool holdsCell(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

BoardInteraction::BoardInteraction(const GameManager& manager, std::function<void()> changedCallback, Player human)
    : gameManager_(manager), onChanged_(std::move(changedCallback)), humanPlayer_(human) {}

void BoardInteraction::changed() const {
    if (onChanged_)
        onChanged_();
}

// ---- Getters ----

BoardInteraction::UnitRef BoardInteraction::selectedUnit() const {
    if (!selectedPosition_ || !gameManager_.hasMatch())
        return nullptr;
    return gameManager_.state().getUnitAt(*selectedPosition_);
}

void BoardInteraction::setSelectedUnit(const UnitRef& unit) {
    selectedPosition_ = unit ? std::optional<Position>(unit->position) : std::nullopt;
}

const PlayerState& BoardInteraction::humanPlayerState() const {
    return gameManager_.state().getPlayerState(humanPlayer_);
}

const std::vector<BoardInteraction::CardRef>& BoardInteraction::currentHand() const {
    return humanPlayerState().hand;
}

namespace {

BoardInteraction::CardRef handCardAt(const std::vector<BoardInteraction::CardRef>& hand, std::optional<int> index) {
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= hand.size())
        return nullptr;
    return hand[static_cast<std::size_t>(*index)];
}

}  // namespace

BoardInteraction::CardRef BoardInteraction::selectedCard() const {
    if (!gameManager_.hasMatch())
        return nullptr;
    return handCardAt(currentHand(), selectedCardIndex_);
}

BoardInteraction::CardRef BoardInteraction::hoveredCard() const {
    if (!gameManager_.hasMatch())
        return nullptr;
    return handCardAt(currentHand(), hoveredCardIndex_);
}

std::optional<Player> BoardInteraction::visionPlayer() const {
    if (!isSpectatorMode_)
        return humanPlayer_;
    switch (visionMode_) {
        case SpectatorVisionMode::player1Vision:
            return Player::player1;
        case SpectatorVisionMode::player2Vision:
            return Player::player2;
        case SpectatorVisionMode::showAll:
            break;
    }
    return std::nullopt;
}

// ---- The active mode ----

namespace {

const std::vector<StateUnitRef> kNoModeUnits;
const std::vector<Position> kNoModeCells;
const std::vector<SocketReference> kNoModeSockets;
const std::vector<int> kNoModeIndices;

}  // namespace

BoardInteraction::CardRef BoardInteraction::spellTargetingCard() const {
    const auto* mode = activeMode<input_mode::UnitTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<BoardInteraction::UnitRef>& BoardInteraction::validSpellTargets() const {
    const auto* mode = activeMode<input_mode::UnitTargeting>();
    return mode ? mode->candidates : kNoModeUnits;
}

BoardInteraction::CardRef BoardInteraction::spellTileTargetingCard() const {
    const auto* mode = activeMode<input_mode::CellTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<Position>& BoardInteraction::validSpellPlacementPositions() const {
    const auto* mode = activeMode<input_mode::CellTargeting>();
    return mode ? mode->candidates : kNoModeCells;
}

BoardInteraction::CardRef BoardInteraction::trapPlacementCard() const {
    const auto* mode = activeMode<input_mode::TrapPlacement>();
    return mode ? mode->card : nullptr;
}

const std::vector<Position>& BoardInteraction::validTrapPositions() const {
    const auto* mode = activeMode<input_mode::TrapPlacement>();
    return mode ? mode->candidates : kNoModeCells;
}

BoardInteraction::CardRef BoardInteraction::swapTargetingCard() const {
    const auto* mode = activeMode<input_mode::SwapTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<BoardInteraction::UnitRef>& BoardInteraction::validSwapTargets() const {
    const auto* mode = activeMode<input_mode::SwapTargeting>();
    return mode ? mode->candidates : kNoModeUnits;
}

const std::vector<BoardInteraction::UnitRef>& BoardInteraction::selectedSwapUnits() const {
    const auto* mode = activeMode<input_mode::SwapTargeting>();
    return mode ? mode->picks : kNoModeUnits;
}

BoardInteraction::CardRef BoardInteraction::lumenarSocketTargetingCard() const {
    const auto* mode = activeMode<input_mode::SocketTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<SocketReference>& BoardInteraction::validLumenarSocketTargets() const {
    const auto* mode = activeMode<input_mode::SocketTargeting>();
    return mode ? mode->candidates : kNoModeSockets;
}

BoardInteraction::CardRef BoardInteraction::dualLumenarSocketTargetingCard() const {
    const auto* mode = activeMode<input_mode::DualSocketTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<SocketReference>& BoardInteraction::validDualSocketTargets() const {
    const auto* mode = activeMode<input_mode::DualSocketTargeting>();
    return mode ? mode->candidates : kNoModeSockets;
}

const std::vector<SocketReference>& BoardInteraction::selectedDualSocketTargets() const {
    const auto* mode = activeMode<input_mode::DualSocketTargeting>();
    return mode ? mode->picks : kNoModeSockets;
}

BoardInteraction::CardRef BoardInteraction::tributeCard() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->card : nullptr;
}

const std::vector<BoardInteraction::UnitRef>& BoardInteraction::validTributeTargets() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->candidates : kNoModeUnits;
}

const std::vector<BoardInteraction::UnitRef>& BoardInteraction::selectedTributeUnits() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->picks : kNoModeUnits;
}

int BoardInteraction::requiredTributeCount() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->required : 0;
}

BoardInteraction::CardRef BoardInteraction::discardCostCard() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? mode->card : nullptr;
}

std::optional<int> BoardInteraction::discardCostCardIndex() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? std::optional<int>(mode->castCardIndex) : std::nullopt;
}

int BoardInteraction::requiredDiscardCount() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? mode->required : 0;
}

const std::vector<int>& BoardInteraction::selectedDiscardIndices() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? mode->picks : kNoModeIndices;
}

bool BoardInteraction::isChoosingAbilityCost() const {
    return activeMode<input_mode::AbilityCostChoice>() != nullptr;
}

std::optional<int> BoardInteraction::chosenAbilityCost() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->chosenCost : std::nullopt;
}

BoardInteraction::UnitRef BoardInteraction::battleAbilityUnit() const {
    if (const auto* choice = activeMode<input_mode::AbilityCostChoice>())
        return choice->unit;
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->unit : nullptr;
}

const std::vector<Position>& BoardInteraction::validBattleAbilityPositions() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->cells : kNoModeCells;
}

const std::vector<BoardInteraction::UnitRef>& BoardInteraction::validBattleAbilityTargets() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->targets : kNoModeUnits;
}

bool BoardInteraction::isBattleAbilityUnitTargeting() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode && mode->unitTargeting;
}

BoardInteraction::UnitRef BoardInteraction::activatedAbilityPlacementUnit() const {
    const auto* mode = activeMode<input_mode::AbilityPlacementTargeting>();
    return mode ? mode->unit : nullptr;
}

std::optional<int> BoardInteraction::activatedAbilityIndex() const {
    const auto* mode = activeMode<input_mode::AbilityPlacementTargeting>();
    return mode ? std::optional<int>(mode->abilityIndex) : std::nullopt;
}

const std::vector<Position>& BoardInteraction::validActivatedAbilityPlacementPositions() const {
    const auto* mode = activeMode<input_mode::AbilityPlacementTargeting>();
    return mode ? mode->cells : kNoModeCells;
}

BoardInteraction::CardRef BoardInteraction::placementCard() const {
    return placement_ ? placement_->card : nullptr;
}

const std::vector<Position>& BoardInteraction::validPlacementPositions() const {
    return placement_ ? placement_->cells : kNoModeCells;
}

// ---- Membership questions ----

bool BoardInteraction::isValidSpellTarget(const UnitRef& unit) const {
    const std::vector<UnitRef>& candidates = validSpellTargets();
    return unit && std::find(candidates.begin(), candidates.end(), unit) != candidates.end();
}

bool BoardInteraction::isValidSwapTarget(const UnitRef& unit) const {
    return holdsSameInstance(validSwapTargets(), unit);
}

bool BoardInteraction::isSwapSelected(const UnitRef& unit) const {
    return holdsSameInstance(selectedSwapUnits(), unit);
}

bool BoardInteraction::isValidTributeTarget(const UnitRef& unit) const {
    return holdsSameAnchor(validTributeTargets(), unit);
}

bool BoardInteraction::isTributeSelected(const UnitRef& unit) const {
    return holdsSameAnchor(selectedTributeUnits(), unit);
}

bool BoardInteraction::isValidBattleAbilityTarget(const UnitRef& unit) const {
    return holdsSameAnchor(validBattleAbilityTargets(), unit);
}

bool BoardInteraction::isValidBattleAbilityPosition(Position cell) const {
    return holdsCell(validBattleAbilityPositions(), cell);
}

bool BoardInteraction::isValidSpellPlacementPosition(Position cell) const {
    return holdsCell(validSpellPlacementPositions(), cell);
}

bool BoardInteraction::isValidTrapPosition(Position cell) const {
    return holdsCell(validTrapPositions(), cell);
}

bool BoardInteraction::isValidActivatedAbilityPlacementPosition(Position cell) const {
    return holdsCell(validActivatedAbilityPlacementPositions(), cell);
}

bool BoardInteraction::isValidDualSocketTarget(Player owner, int slotIndex) const {
    const std::vector<SocketReference>& candidates = validDualSocketTargets();
    return std::find(candidates.begin(), candidates.end(), SocketReference{owner, slotIndex}) != candidates.end();
}

bool BoardInteraction::isDiscardSelected(int index) const {
    const std::vector<int>& picks = selectedDiscardIndices();
    return std::find(picks.begin(), picks.end(), index) != picks.end();
}

// ---- Groups ----

void BoardInteraction::clearBoardSelection() {
    selectedPosition_.reset();
    selectedIsEnemy_ = false;
}

void BoardInteraction::clearMoveAndAttack() {
    showMoves_ = false;
    showAttacks_ = false;
}

void BoardInteraction::clearViewingCard() {
    viewingCard_ = nullptr;
    viewingCardLabel_.reset();
}

void BoardInteraction::clearMenus() {
    isAttackTypeMenuOpen_ = false;
    isItemsMenuOpen_ = false;
    isUnitAbilitiesMenuOpen_ = false;
}

void BoardInteraction::standardReset() {
    clearBoardSelection();
    selectedTile_.reset();
    clearMoveAndAttack();
    clearViewingCard();
}

// ---- Selection, menus and hover ----

void BoardInteraction::selectUnit(const UnitRef& unit, bool isEnemy) {
    setSelectedUnit(unit);
    selectedIsEnemy_ = isEnemy;
    selectedCardIndex_.reset();
    selectedTile_.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::selectCard(int index) {
    selectedCardIndex_ = index;
    selectedHandCard_ = gameManager_.hasMatch() ? handCardAt(currentHand(), index) : nullptr;
    clearBoardSelection();
    selectedTile_.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::selectTile(Position cell) {
    selectedTile_ = cell;
    clearBoardSelection();
    selectedCardIndex_.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::setViewingCard(CardRef card, std::optional<std::string> label) {
    viewingCard_ = std::move(card);
    viewingCardLabel_ = std::move(label);
    clearBoardSelection();
    selectedCardIndex_.reset();
    selectedTile_.reset();
    clearMoveAndAttack();
    changed();
}

void BoardInteraction::selectSocketedCardForCast(int slot) {
    selectedSocketIndex_ = slot;
    clearBoardSelection();
    selectedCardIndex_.reset();
    selectedTile_.reset();
    clearMoveAndAttack();
    endModes<input_mode::UnitTargeting, input_mode::SocketTargeting, input_mode::DualSocketTargeting,
             input_mode::SwapTargeting>();
    if (gameManager_.hasMatch() && slot >= 0 && static_cast<std::size_t>(slot) < PlayerState::kSocketSlotCount) {
        const PlayerState& player = humanPlayerState();
        if (const auto& socketed = player.sockets[static_cast<std::size_t>(slot)]) {
            viewingCard_ = socketed->card;
            viewingCardLabel_ = player.name;
        }
    }
    changed();
}

void BoardInteraction::toggleMoves() {
    showMoves_ = !showMoves_;
    showAttacks_ = false;
    changed();
}

void BoardInteraction::toggleAttacks() {
    showAttacks_ = !showAttacks_;
    showMoves_ = false;
    selectedManifest_.reset();
    isAttackTypeMenuOpen_ = false;
    changed();
}

void BoardInteraction::selectAttackType(std::string manifest) {
    selectedManifest_ = std::move(manifest);
    showAttacks_ = true;
    isAttackTypeMenuOpen_ = false;
    showMoves_ = false;
    changed();
}

void BoardInteraction::showAttackTypeSelection() {
    isAttackTypeMenuOpen_ = true;
    clearMoveAndAttack();
    selectedManifest_.reset();
    isItemsMenuOpen_ = false;
    changed();
}

void BoardInteraction::cancelAttackTypeSelection() {
    isAttackTypeMenuOpen_ = false;
    selectedManifest_.reset();
    changed();
}

void BoardInteraction::showItemsMenu() {
    isItemsMenuOpen_ = true;
    clearMoveAndAttack();
    isAttackTypeMenuOpen_ = false;
    selectedManifest_.reset();
    changed();
}

void BoardInteraction::hideItemsMenu() {
    isItemsMenuOpen_ = false;
    changed();
}

void BoardInteraction::showUnitAbilitiesMenu() {
    isUnitAbilitiesMenuOpen_ = true;
    clearMoveAndAttack();
    isAttackTypeMenuOpen_ = false;
    isItemsMenuOpen_ = false;
    selectedManifest_.reset();
    abilityDiscardCardIndex_.reset();
    changed();
}

void BoardInteraction::hideUnitAbilitiesMenu() {
    isUnitAbilitiesMenuOpen_ = false;
    abilityDiscardCardIndex_.reset();
    changed();
}

void BoardInteraction::selectAbilityDiscardCard(int index) {
    abilityDiscardCardIndex_ = index;
    changed();
}

void BoardInteraction::setHoveredPosition(std::optional<Position> cell) {
    hoveredPosition_ = cell;
    changed();
}

void BoardInteraction::setHoveredCardIndex(std::optional<int> index) {
    hoveredCardIndex_ = index;
    changed();
}

void BoardInteraction::enableSpectatorMode() {
    isSpectatorMode_ = true;
    visionMode_ = SpectatorVisionMode::showAll;
    changed();
}

void BoardInteraction::setVisionMode(SpectatorVisionMode mode) {
    visionMode_ = mode;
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

// ---- Starting a mode ----

void BoardInteraction::startSpellTargeting(CardRef card, std::vector<UnitRef> units) {
    mode_ = input_mode::UnitTargeting{std::move(card), std::move(units)};
    standardReset();
    changed();
}

void BoardInteraction::startSpellTileTargeting(CardRef card, std::vector<Position> cells) {
    mode_ = input_mode::CellTargeting{std::move(card), std::move(cells)};
    standardReset();
    changed();
}

void BoardInteraction::startTrapPlacement(CardRef card, std::vector<Position> cells) {
    mode_ = input_mode::TrapPlacement{std::move(card), std::move(cells)};
    standardReset();
    changed();
}

void BoardInteraction::startSwapTargeting(CardRef card, std::vector<UnitRef> units) {
    mode_ = input_mode::SwapTargeting{std::move(card), std::move(units), {}};
    standardReset();
    changed();
}

void BoardInteraction::startLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references) {
    mode_ = input_mode::SocketTargeting{std::move(card), std::move(references)};
    standardReset();
    changed();
}

void BoardInteraction::startDualLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references) {
    mode_ = input_mode::DualSocketTargeting{std::move(card), std::move(references), {}};
    standardReset();
    changed();
}

void BoardInteraction::startDiscardCostSelection(CardRef card, int castCardIndex, int count) {
    mode_ = input_mode::DiscardCostSelection{std::move(card), castCardIndex, count, {}};
    selectedCardIndex_.reset();
    changed();
}

void BoardInteraction::startTributeSelection(CardRef card, std::vector<UnitRef> units, int count) {
    mode_ = input_mode::TributeSelection{std::move(card), std::move(units), {}, count};
    clearBoardSelection();
    selectedCardIndex_.reset();
    selectedTile_.reset();
    clearMoveAndAttack();
    clearMenus();
    changed();
}

// What starting a battle-ability or activated-ability mode clears besides the mode it replaces.
void BoardInteraction::resetForUnitAbilityMode() {
    selectedPosition_.reset();
    selectedIsEnemy_ = false;
    selectedCardIndex_.reset();
    selectedTile_.reset();
    showMoves_ = false;
    showAttacks_ = false;
    isAttackTypeMenuOpen_ = false;
    isItemsMenuOpen_ = false;
    isUnitAbilitiesMenuOpen_ = false;
    viewingCard_ = nullptr;
    viewingCardLabel_.reset();
}

void BoardInteraction::startBattleAbilityUnitTargeting(UnitRef unit, std::vector<UnitRef> targets) {
    // The Flow amount chosen for the ability goes on with its targeting.
    mode_ = input_mode::BattleAbilityTargeting{std::move(unit), std::move(targets), {}, true, chosenAbilityCost()};
    resetForUnitAbilityMode();
    changed();
}

void BoardInteraction::startBattleAbilityTargeting(UnitRef unit, std::vector<Position> cells) {
    mode_ = input_mode::BattleAbilityTargeting{std::move(unit), {}, std::move(cells), false, chosenAbilityCost()};
    resetForUnitAbilityMode();
    changed();
}

void BoardInteraction::startActivatedAbilityPlacementTargeting(UnitRef unit, int abilityIndex,
                                                               std::vector<Position> cells) {
    mode_ = input_mode::AbilityPlacementTargeting{std::move(unit), abilityIndex, std::move(cells)};
    resetForUnitAbilityMode();
    changed();
}

// ---- Silent writes ----

void BoardInteraction::startAbilityCostChoice(UnitRef unit) {
    mode_ = input_mode::AbilityCostChoice{std::move(unit)};
}

void BoardInteraction::chooseAbilityCost(int amount) {
    if (const auto* choice = activeMode<input_mode::AbilityCostChoice>())
        mode_ = input_mode::BattleAbilityTargeting{choice->unit, {}, {}, false, amount};
    else if (auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&mode_))
        aim->chosenCost = amount;
}

void BoardInteraction::abandonBattleAbility() {
    endModes<input_mode::AbilityCostChoice, input_mode::BattleAbilityTargeting>();
}

void BoardInteraction::startUnitPlacement(CardRef card, std::vector<Position> cells) {
    placement_ = PendingUnitPlacement{std::move(card), std::move(cells)};
}

void BoardInteraction::endUnitPlacement() {
    placement_.reset();
}

// ---- Picking within a mode ----

void BoardInteraction::toggleTributeSelection(const UnitRef& unit) {
    auto* mode = std::get_if<input_mode::TributeSelection>(&mode_);
    if (!mode || !isValidTributeTarget(unit))
        return;
    std::vector<UnitRef>& picks = mode->picks;
    auto picked = std::find_if(picks.begin(), picks.end(),
                               [&](const UnitRef& candidate) { return candidate->position == unit->position; });
    if (picked != picks.end())
        picks.erase(picked);
    else if (static_cast<int>(picks.size()) < mode->required)
        picks.push_back(unit);
    changed();
}

void BoardInteraction::toggleSwapSelection(const UnitRef& unit) {
    auto* mode = std::get_if<input_mode::SwapTargeting>(&mode_);
    if (mode && unit) {
        std::vector<UnitRef>& picks = mode->picks;
        auto picked = std::find_if(picks.begin(), picks.end(),
                                   [&](const UnitRef& candidate) { return candidate->instanceId == unit->instanceId; });
        if (picked != picks.end())
            picks.erase(picked);
        else if (picks.size() < 2)
            picks.push_back(unit);
    }
    changed();
}

void BoardInteraction::toggleDualSocketSelection(Player owner, int slotIndex) {
    if (auto* mode = std::get_if<input_mode::DualSocketTargeting>(&mode_)) {
        std::vector<SocketReference>& picks = mode->picks;
        const SocketReference reference{owner, slotIndex};
        auto picked = std::find(picks.begin(), picks.end(), reference);
        if (picked != picks.end())
            picks.erase(picked);
        else if (picks.size() < 2)
            picks.push_back(reference);
    }
    changed();
}

void BoardInteraction::toggleDiscardSelection(int index) {
    auto* mode = std::get_if<input_mode::DiscardCostSelection>(&mode_);
    if (mode && mode->castCardIndex == index)
        return;
    if (mode) {
        std::vector<int>& picks = mode->picks;
        auto picked = std::find(picks.begin(), picks.end(), index);
        if (picked != picks.end())
            picks.erase(picked);
        else if (static_cast<int>(picks.size()) < mode->required)
            picks.push_back(index);
    }
    changed();
}

// ---- Ending a mode ----

void BoardInteraction::cancelSpellTargeting() {
    endModes<input_mode::UnitTargeting>();
    selectedCardIndex_.reset();
    selectedSocketIndex_.reset();
    clearViewingCard();
    changed();
}

void BoardInteraction::cancelSpellTileTargeting() {
    endModes<input_mode::CellTargeting>();
    selectedCardIndex_.reset();
    clearViewingCard();
    changed();
}

void BoardInteraction::cancelTrapPlacement() {
    endModes<input_mode::TrapPlacement>();
    selectedCardIndex_.reset();
    clearViewingCard();
    changed();
}

void BoardInteraction::cancelSwapTargeting() {
    endModes<input_mode::SwapTargeting>();
    selectedCardIndex_.reset();
    clearViewingCard();
    changed();
}

void BoardInteraction::cancelDualLumenarSocketTargeting() {
    endModes<input_mode::DualSocketTargeting>();
    selectedCardIndex_.reset();
    clearViewingCard();
    changed();
}

void BoardInteraction::cancelLumenarSocketTargeting() {
    endModes<input_mode::SocketTargeting, input_mode::DualSocketTargeting, input_mode::SwapTargeting>();
    selectedCardIndex_.reset();
    clearViewingCard();
    changed();
}

void BoardInteraction::cancelTributeSelection() {
    endModes<input_mode::TributeSelection>();
    changed();
}

void BoardInteraction::cancelDiscardCostSelection() {
    endModes<input_mode::DiscardCostSelection>();
    changed();
}

void BoardInteraction::cancelBattleAbilityTargeting() {
    endModes<input_mode::AbilityCostChoice, input_mode::BattleAbilityTargeting>();
    changed();
}

void BoardInteraction::cancelActivatedAbilityPlacementTargeting() {
    endModes<input_mode::AbilityPlacementTargeting>();
    changed();
}

void BoardInteraction::clearSelection(bool keepViewingCard) {
    clearMoveAndAttack();
    mode_ = input_mode::Idle{};
    // A summoned unit waiting for its cell keeps waiting: only its placement (or the end of the match) ends it.
    selectedSocketIndex_.reset();
    selectedManifest_.reset();
    abilityDiscardCardIndex_.reset();
    clearMenus();
    if (keepViewingCard && selectedCardIndex_) {
        if (selectedHandCard_) {
            viewingCard_ = selectedHandCard_;
            viewingCardLabel_ = humanPlayerState().name;
        }
        selectedCardIndex_.reset();
    }
    if (!keepViewingCard) {
        clearBoardSelection();
        selectedCardIndex_.reset();
        selectedTile_.reset();
        clearViewingCard();
    }
    changed();
}

}  // namespace quorvane

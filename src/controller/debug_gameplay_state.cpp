#include "controller/debug_gameplay_state.h"

#include <algorithm>

#include "match/game_manager.h"

namespace quorvane {

namespace {

using StateUnitRef = DebugGameplayState::UnitRef;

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

DebugGameplayState::DebugGameplayState(const GameManager& manager, std::function<void()> changedCallback, Player human)
    : gameManager(manager), onChanged(std::move(changedCallback)), humanPlayer(human) {}

void DebugGameplayState::changed() const {
    if (onChanged)
        onChanged();
}

// ---- Getters ----

DebugGameplayState::UnitRef DebugGameplayState::selectedUnit() const {
    if (!selectedPosition || !gameManager.hasMatch())
        return nullptr;
    return gameManager.state().getUnitAt(*selectedPosition);
}

void DebugGameplayState::setSelectedUnit(const UnitRef& unit) {
    selectedPosition = unit ? std::optional<Position>(unit->position) : std::nullopt;
}

const PlayerState& DebugGameplayState::humanPlayerState() const {
    return gameManager.state().getPlayerState(humanPlayer);
}

const std::vector<DebugGameplayState::CardRef>& DebugGameplayState::currentHand() const {
    return humanPlayerState().hand;
}

namespace {

DebugGameplayState::CardRef handCardAt(const std::vector<DebugGameplayState::CardRef>& hand, std::optional<int> index) {
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= hand.size())
        return nullptr;
    return hand[static_cast<std::size_t>(*index)];
}

}  // namespace

DebugGameplayState::CardRef DebugGameplayState::selectedCard() const {
    if (!gameManager.hasMatch())
        return nullptr;
    return handCardAt(currentHand(), selectedCardIndex);
}

DebugGameplayState::CardRef DebugGameplayState::hoveredCard() const {
    if (!gameManager.hasMatch())
        return nullptr;
    return handCardAt(currentHand(), hoveredCardIndex);
}

std::optional<Player> DebugGameplayState::visionPlayer() const {
    if (!isSpectatorMode)
        return humanPlayer;
    switch (visionMode) {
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

DebugGameplayState::CardRef DebugGameplayState::spellTargetingCard() const {
    const auto* mode = activeMode<input_mode::UnitTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<DebugGameplayState::UnitRef>& DebugGameplayState::validSpellTargets() const {
    const auto* mode = activeMode<input_mode::UnitTargeting>();
    return mode ? mode->candidates : kNoModeUnits;
}

DebugGameplayState::CardRef DebugGameplayState::spellTileTargetingCard() const {
    const auto* mode = activeMode<input_mode::CellTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<Position>& DebugGameplayState::validSpellPlacementPositions() const {
    const auto* mode = activeMode<input_mode::CellTargeting>();
    return mode ? mode->candidates : kNoModeCells;
}

DebugGameplayState::CardRef DebugGameplayState::trapPlacementCard() const {
    const auto* mode = activeMode<input_mode::TrapPlacement>();
    return mode ? mode->card : nullptr;
}

const std::vector<Position>& DebugGameplayState::validTrapPositions() const {
    const auto* mode = activeMode<input_mode::TrapPlacement>();
    return mode ? mode->candidates : kNoModeCells;
}

DebugGameplayState::CardRef DebugGameplayState::swapTargetingCard() const {
    const auto* mode = activeMode<input_mode::SwapTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<DebugGameplayState::UnitRef>& DebugGameplayState::validSwapTargets() const {
    const auto* mode = activeMode<input_mode::SwapTargeting>();
    return mode ? mode->candidates : kNoModeUnits;
}

const std::vector<DebugGameplayState::UnitRef>& DebugGameplayState::selectedSwapUnits() const {
    const auto* mode = activeMode<input_mode::SwapTargeting>();
    return mode ? mode->picks : kNoModeUnits;
}

DebugGameplayState::CardRef DebugGameplayState::lumenarSocketTargetingCard() const {
    const auto* mode = activeMode<input_mode::SocketTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<SocketReference>& DebugGameplayState::validLumenarSocketTargets() const {
    const auto* mode = activeMode<input_mode::SocketTargeting>();
    return mode ? mode->candidates : kNoModeSockets;
}

DebugGameplayState::CardRef DebugGameplayState::dualLumenarSocketTargetingCard() const {
    const auto* mode = activeMode<input_mode::DualSocketTargeting>();
    return mode ? mode->card : nullptr;
}

const std::vector<SocketReference>& DebugGameplayState::validDualSocketTargets() const {
    const auto* mode = activeMode<input_mode::DualSocketTargeting>();
    return mode ? mode->candidates : kNoModeSockets;
}

const std::vector<SocketReference>& DebugGameplayState::selectedDualSocketTargets() const {
    const auto* mode = activeMode<input_mode::DualSocketTargeting>();
    return mode ? mode->picks : kNoModeSockets;
}

DebugGameplayState::CardRef DebugGameplayState::tributeCard() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->card : nullptr;
}

const std::vector<DebugGameplayState::UnitRef>& DebugGameplayState::validTributeTargets() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->candidates : kNoModeUnits;
}

const std::vector<DebugGameplayState::UnitRef>& DebugGameplayState::selectedTributeUnits() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->picks : kNoModeUnits;
}

int DebugGameplayState::requiredTributeCount() const {
    const auto* mode = activeMode<input_mode::TributeSelection>();
    return mode ? mode->required : 0;
}

DebugGameplayState::CardRef DebugGameplayState::discardCostCard() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? mode->card : nullptr;
}

std::optional<int> DebugGameplayState::discardCostCardIndex() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? std::optional<int>(mode->castCardIndex) : std::nullopt;
}

int DebugGameplayState::requiredDiscardCount() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? mode->required : 0;
}

const std::vector<int>& DebugGameplayState::selectedDiscardIndices() const {
    const auto* mode = activeMode<input_mode::DiscardCostSelection>();
    return mode ? mode->picks : kNoModeIndices;
}

bool DebugGameplayState::isChoosingAbilityCost() const {
    return activeMode<input_mode::AbilityCostChoice>() != nullptr;
}

std::optional<int> DebugGameplayState::chosenAbilityCost() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->chosenCost : std::nullopt;
}

DebugGameplayState::UnitRef DebugGameplayState::battleAbilityUnit() const {
    if (const auto* choice = activeMode<input_mode::AbilityCostChoice>())
        return choice->unit;
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->unit : nullptr;
}

const std::vector<Position>& DebugGameplayState::validBattleAbilityPositions() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->cells : kNoModeCells;
}

const std::vector<DebugGameplayState::UnitRef>& DebugGameplayState::validBattleAbilityTargets() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode ? mode->targets : kNoModeUnits;
}

bool DebugGameplayState::isBattleAbilityUnitTargeting() const {
    const auto* mode = activeMode<input_mode::BattleAbilityTargeting>();
    return mode && mode->unitTargeting;
}

DebugGameplayState::UnitRef DebugGameplayState::activatedAbilityPlacementUnit() const {
    const auto* mode = activeMode<input_mode::AbilityPlacementTargeting>();
    return mode ? mode->unit : nullptr;
}

std::optional<int> DebugGameplayState::activatedAbilityIndex() const {
    const auto* mode = activeMode<input_mode::AbilityPlacementTargeting>();
    return mode ? std::optional<int>(mode->abilityIndex) : std::nullopt;
}

const std::vector<Position>& DebugGameplayState::validActivatedAbilityPlacementPositions() const {
    const auto* mode = activeMode<input_mode::AbilityPlacementTargeting>();
    return mode ? mode->cells : kNoModeCells;
}

DebugGameplayState::CardRef DebugGameplayState::placementCard() const {
    return placement_ ? placement_->card : nullptr;
}

const std::vector<Position>& DebugGameplayState::validPlacementPositions() const {
    return placement_ ? placement_->cells : kNoModeCells;
}

// ---- Membership questions ----

bool DebugGameplayState::isValidSpellTarget(const UnitRef& unit) const {
    const std::vector<UnitRef>& candidates = validSpellTargets();
    return unit && std::find(candidates.begin(), candidates.end(), unit) != candidates.end();
}

bool DebugGameplayState::isValidSwapTarget(const UnitRef& unit) const {
    return holdsSameInstance(validSwapTargets(), unit);
}

bool DebugGameplayState::isSwapSelected(const UnitRef& unit) const {
    return holdsSameInstance(selectedSwapUnits(), unit);
}

bool DebugGameplayState::isValidTributeTarget(const UnitRef& unit) const {
    return holdsSameAnchor(validTributeTargets(), unit);
}

bool DebugGameplayState::isTributeSelected(const UnitRef& unit) const {
    return holdsSameAnchor(selectedTributeUnits(), unit);
}

bool DebugGameplayState::isValidBattleAbilityTarget(const UnitRef& unit) const {
    return holdsSameAnchor(validBattleAbilityTargets(), unit);
}

bool DebugGameplayState::isValidBattleAbilityPosition(Position cell) const {
    return holdsCell(validBattleAbilityPositions(), cell);
}

bool DebugGameplayState::isValidSpellPlacementPosition(Position cell) const {
    return holdsCell(validSpellPlacementPositions(), cell);
}

bool DebugGameplayState::isValidTrapPosition(Position cell) const {
    return holdsCell(validTrapPositions(), cell);
}

bool DebugGameplayState::isValidActivatedAbilityPlacementPosition(Position cell) const {
    return holdsCell(validActivatedAbilityPlacementPositions(), cell);
}

bool DebugGameplayState::isValidDualSocketTarget(Player owner, int slotIndex) const {
    const std::vector<SocketReference>& candidates = validDualSocketTargets();
    return std::find(candidates.begin(), candidates.end(), SocketReference{owner, slotIndex}) != candidates.end();
}

bool DebugGameplayState::isDiscardSelected(int index) const {
    const std::vector<int>& picks = selectedDiscardIndices();
    return std::find(picks.begin(), picks.end(), index) != picks.end();
}

// ---- Groups ----

void DebugGameplayState::clearBoardSelection() {
    selectedPosition.reset();
    selectedIsEnemy = false;
}

void DebugGameplayState::clearMoveAndAttack() {
    showMoves = false;
    showAttacks = false;
}

void DebugGameplayState::clearViewingCard() {
    viewingCard = nullptr;
    viewingCardLabel.reset();
}

void DebugGameplayState::clearMenus() {
    isAttackTypeMenuOpen = false;
    isItemsMenuOpen = false;
    isUnitAbilitiesMenuOpen = false;
}

void DebugGameplayState::standardReset() {
    clearBoardSelection();
    selectedTile.reset();
    clearMoveAndAttack();
    clearViewingCard();
}

// ---- Selection, menus and hover ----

void DebugGameplayState::selectUnit(const UnitRef& unit, bool isEnemy) {
    setSelectedUnit(unit);
    selectedIsEnemy = isEnemy;
    selectedCardIndex.reset();
    selectedTile.reset();
    clearMoveAndAttack();
    changed();
}

void DebugGameplayState::selectCard(int index) {
    selectedCardIndex = index;
    selectedHandCard_ = gameManager.hasMatch() ? handCardAt(currentHand(), index) : nullptr;
    clearBoardSelection();
    selectedTile.reset();
    clearMoveAndAttack();
    changed();
}

void DebugGameplayState::selectTile(Position cell) {
    selectedTile = cell;
    clearBoardSelection();
    selectedCardIndex.reset();
    clearMoveAndAttack();
    changed();
}

void DebugGameplayState::setViewingCard(CardRef card, std::optional<std::string> label) {
    viewingCard = std::move(card);
    viewingCardLabel = std::move(label);
    clearBoardSelection();
    selectedCardIndex.reset();
    selectedTile.reset();
    clearMoveAndAttack();
    changed();
}

void DebugGameplayState::selectSocketedCardForCast(int slot) {
    selectedSocketIndex = slot;
    clearBoardSelection();
    selectedCardIndex.reset();
    selectedTile.reset();
    clearMoveAndAttack();
    endModes<input_mode::UnitTargeting, input_mode::SocketTargeting, input_mode::DualSocketTargeting,
             input_mode::SwapTargeting>();
    if (gameManager.hasMatch() && slot >= 0 && static_cast<std::size_t>(slot) < PlayerState::kSocketSlotCount) {
        const PlayerState& player = humanPlayerState();
        if (const auto& socketed = player.sockets[static_cast<std::size_t>(slot)]) {
            viewingCard = socketed->card;
            viewingCardLabel = player.name;
        }
    }
    changed();
}

void DebugGameplayState::toggleMoves() {
    showMoves = !showMoves;
    showAttacks = false;
    changed();
}

void DebugGameplayState::toggleAttacks() {
    showAttacks = !showAttacks;
    showMoves = false;
    selectedManifest.reset();
    isAttackTypeMenuOpen = false;
    changed();
}

void DebugGameplayState::selectAttackType(std::string manifest) {
    selectedManifest = std::move(manifest);
    showAttacks = true;
    isAttackTypeMenuOpen = false;
    showMoves = false;
    changed();
}

void DebugGameplayState::showAttackTypeSelection() {
    isAttackTypeMenuOpen = true;
    clearMoveAndAttack();
    selectedManifest.reset();
    isItemsMenuOpen = false;
    changed();
}

void DebugGameplayState::cancelAttackTypeSelection() {
    isAttackTypeMenuOpen = false;
    selectedManifest.reset();
    changed();
}

void DebugGameplayState::showItemsMenu() {
    isItemsMenuOpen = true;
    clearMoveAndAttack();
    isAttackTypeMenuOpen = false;
    selectedManifest.reset();
    changed();
}

void DebugGameplayState::hideItemsMenu() {
    isItemsMenuOpen = false;
    changed();
}

void DebugGameplayState::showUnitAbilitiesMenu() {
    isUnitAbilitiesMenuOpen = true;
    clearMoveAndAttack();
    isAttackTypeMenuOpen = false;
    isItemsMenuOpen = false;
    selectedManifest.reset();
    abilityDiscardCardIndex.reset();
    changed();
}

void DebugGameplayState::hideUnitAbilitiesMenu() {
    isUnitAbilitiesMenuOpen = false;
    abilityDiscardCardIndex.reset();
    changed();
}

void DebugGameplayState::selectAbilityDiscardCard(int index) {
    abilityDiscardCardIndex = index;
    changed();
}

void DebugGameplayState::setHoveredPosition(std::optional<Position> cell) {
    hoveredPosition = cell;
    changed();
}

void DebugGameplayState::setHoveredCardIndex(std::optional<int> index) {
    hoveredCardIndex = index;
    changed();
}

void DebugGameplayState::enableSpectatorMode() {
    isSpectatorMode = true;
    visionMode = SpectatorVisionMode::showAll;
    changed();
}

void DebugGameplayState::setVisionMode(SpectatorVisionMode mode) {
    visionMode = mode;
    switch (mode) {
        case SpectatorVisionMode::showAll:
            actionLog.setViewingPlayer(std::nullopt);
            break;
        case SpectatorVisionMode::player1Vision:
            actionLog.setViewingPlayer(Player::player1);
            break;
        case SpectatorVisionMode::player2Vision:
            actionLog.setViewingPlayer(Player::player2);
            break;
    }
    changed();
}

// ---- Starting a mode ----

void DebugGameplayState::startSpellTargeting(CardRef card, std::vector<UnitRef> units) {
    mode_ = input_mode::UnitTargeting{std::move(card), std::move(units)};
    standardReset();
    changed();
}

void DebugGameplayState::startSpellTileTargeting(CardRef card, std::vector<Position> cells) {
    mode_ = input_mode::CellTargeting{std::move(card), std::move(cells)};
    standardReset();
    changed();
}

void DebugGameplayState::startTrapPlacement(CardRef card, std::vector<Position> cells) {
    mode_ = input_mode::TrapPlacement{std::move(card), std::move(cells)};
    standardReset();
    changed();
}

void DebugGameplayState::startSwapTargeting(CardRef card, std::vector<UnitRef> units) {
    mode_ = input_mode::SwapTargeting{std::move(card), std::move(units), {}};
    standardReset();
    changed();
}

void DebugGameplayState::startLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references) {
    mode_ = input_mode::SocketTargeting{std::move(card), std::move(references)};
    standardReset();
    changed();
}

void DebugGameplayState::startDualLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references) {
    mode_ = input_mode::DualSocketTargeting{std::move(card), std::move(references), {}};
    standardReset();
    changed();
}

void DebugGameplayState::startDiscardCostSelection(CardRef card, int castCardIndex, int count) {
    mode_ = input_mode::DiscardCostSelection{std::move(card), castCardIndex, count, {}};
    selectedCardIndex.reset();
    changed();
}

void DebugGameplayState::startTributeSelection(CardRef card, std::vector<UnitRef> units, int count) {
    mode_ = input_mode::TributeSelection{std::move(card), std::move(units), {}, count};
    clearBoardSelection();
    selectedCardIndex.reset();
    selectedTile.reset();
    clearMoveAndAttack();
    clearMenus();
    changed();
}

namespace {

// What starting a battle-ability or activated-ability mode clears besides the mode it replaces.
void resetForUnitAbilityMode(DebugGameplayState& state) {
    state.selectedPosition.reset();
    state.selectedIsEnemy = false;
    state.selectedCardIndex.reset();
    state.selectedTile.reset();
    state.showMoves = false;
    state.showAttacks = false;
    state.isAttackTypeMenuOpen = false;
    state.isItemsMenuOpen = false;
    state.isUnitAbilitiesMenuOpen = false;
    state.viewingCard = nullptr;
    state.viewingCardLabel.reset();
}

}  // namespace

void DebugGameplayState::startBattleAbilityUnitTargeting(UnitRef unit, std::vector<UnitRef> targets) {
    // The Flow amount chosen for the ability goes on with its targeting.
    mode_ = input_mode::BattleAbilityTargeting{std::move(unit), std::move(targets), {}, true, chosenAbilityCost()};
    resetForUnitAbilityMode(*this);
    changed();
}

void DebugGameplayState::startBattleAbilityTargeting(UnitRef unit, std::vector<Position> cells) {
    mode_ = input_mode::BattleAbilityTargeting{std::move(unit), {}, std::move(cells), false, chosenAbilityCost()};
    resetForUnitAbilityMode(*this);
    changed();
}

void DebugGameplayState::startActivatedAbilityPlacementTargeting(UnitRef unit, int abilityIndex,
                                                                 std::vector<Position> cells) {
    mode_ = input_mode::AbilityPlacementTargeting{std::move(unit), abilityIndex, std::move(cells)};
    resetForUnitAbilityMode(*this);
    changed();
}

// ---- Silent writes ----

void DebugGameplayState::startAbilityCostChoice(UnitRef unit) {
    mode_ = input_mode::AbilityCostChoice{std::move(unit)};
}

void DebugGameplayState::chooseAbilityCost(int amount) {
    if (const auto* choice = activeMode<input_mode::AbilityCostChoice>())
        mode_ = input_mode::BattleAbilityTargeting{choice->unit, {}, {}, false, amount};
    else if (auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&mode_))
        aim->chosenCost = amount;
}

void DebugGameplayState::abandonBattleAbility() {
    endModes<input_mode::AbilityCostChoice, input_mode::BattleAbilityTargeting>();
}

void DebugGameplayState::startUnitPlacement(CardRef card, std::vector<Position> cells) {
    placement_ = PendingUnitPlacement{std::move(card), std::move(cells)};
}

void DebugGameplayState::endUnitPlacement() {
    placement_.reset();
}

// ---- Picking within a mode ----

void DebugGameplayState::toggleTributeSelection(const UnitRef& unit) {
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

void DebugGameplayState::toggleSwapSelection(const UnitRef& unit) {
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

void DebugGameplayState::toggleDualSocketSelection(Player owner, int slotIndex) {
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

void DebugGameplayState::toggleDiscardSelection(int index) {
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

void DebugGameplayState::cancelSpellTargeting() {
    endModes<input_mode::UnitTargeting>();
    selectedCardIndex.reset();
    selectedSocketIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelSpellTileTargeting() {
    endModes<input_mode::CellTargeting>();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelTrapPlacement() {
    endModes<input_mode::TrapPlacement>();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelSwapTargeting() {
    endModes<input_mode::SwapTargeting>();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelDualLumenarSocketTargeting() {
    endModes<input_mode::DualSocketTargeting>();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelLumenarSocketTargeting() {
    endModes<input_mode::SocketTargeting, input_mode::DualSocketTargeting, input_mode::SwapTargeting>();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelTributeSelection() {
    endModes<input_mode::TributeSelection>();
    changed();
}

void DebugGameplayState::cancelDiscardCostSelection() {
    endModes<input_mode::DiscardCostSelection>();
    changed();
}

void DebugGameplayState::cancelBattleAbilityTargeting() {
    endModes<input_mode::AbilityCostChoice, input_mode::BattleAbilityTargeting>();
    changed();
}

void DebugGameplayState::cancelActivatedAbilityPlacementTargeting() {
    endModes<input_mode::AbilityPlacementTargeting>();
    changed();
}

void DebugGameplayState::clearSelection(bool keepViewingCard) {
    clearMoveAndAttack();
    mode_ = input_mode::Idle{};
    // A summoned unit waiting for its cell keeps waiting: only its placement (or the end of the match) ends it.
    selectedSocketIndex.reset();
    selectedManifest.reset();
    abilityDiscardCardIndex.reset();
    clearMenus();
    if (keepViewingCard && selectedCardIndex) {
        if (selectedHandCard_) {
            viewingCard = selectedHandCard_;
            viewingCardLabel = humanPlayerState().name;
        }
        selectedCardIndex.reset();
    }
    if (!keepViewingCard) {
        clearBoardSelection();
        selectedCardIndex.reset();
        selectedTile.reset();
        clearViewingCard();
    }
    changed();
}

}  // namespace quorvane

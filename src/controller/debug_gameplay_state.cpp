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

// ---- Membership questions ----

bool DebugGameplayState::isValidSpellTarget(const UnitRef& unit) const {
    return unit && std::find(validSpellTargets.begin(), validSpellTargets.end(), unit) != validSpellTargets.end();
}

bool DebugGameplayState::isValidSwapTarget(const UnitRef& unit) const {
    return holdsSameInstance(validSwapTargets, unit);
}

bool DebugGameplayState::isSwapSelected(const UnitRef& unit) const {
    return holdsSameInstance(selectedSwapUnits, unit);
}

bool DebugGameplayState::isValidTributeTarget(const UnitRef& unit) const {
    return holdsSameAnchor(validTributeTargets, unit);
}

bool DebugGameplayState::isTributeSelected(const UnitRef& unit) const {
    return holdsSameAnchor(selectedTributeUnits, unit);
}

bool DebugGameplayState::isValidBattleAbilityTarget(const UnitRef& unit) const {
    return holdsSameAnchor(validBattleAbilityTargets, unit);
}

bool DebugGameplayState::isValidBattleAbilityPosition(Position cell) const {
    return holdsCell(validBattleAbilityPositions, cell);
}

bool DebugGameplayState::isValidSpellPlacementPosition(Position cell) const {
    return holdsCell(validSpellPlacementPositions, cell);
}

bool DebugGameplayState::isValidActivatedAbilityPlacementPosition(Position cell) const {
    return holdsCell(validActivatedAbilityPlacementPositions, cell);
}

bool DebugGameplayState::isValidDualSocketTarget(Player owner, int slotIndex) const {
    const SocketReference wanted{owner, slotIndex};
    return std::find(validDualSocketTargets.begin(), validDualSocketTargets.end(), wanted) !=
           validDualSocketTargets.end();
}

bool DebugGameplayState::isDiscardSelected(int index) const {
    return std::find(selectedDiscardIndices.begin(), selectedDiscardIndices.end(), index) !=
           selectedDiscardIndices.end();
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

void DebugGameplayState::clearBattleAbilityTargeting() {
    battleAbilityUnit = nullptr;
    validBattleAbilityPositions.clear();
    validBattleAbilityTargets.clear();
    isBattleAbilityUnitTargeting = false;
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
    spellTargetingCard = nullptr;
    validSpellTargets.clear();
    lumenarSocketTargetingCard = nullptr;
    validLumenarSocketTargets.clear();
    dualLumenarSocketTargetingCard = nullptr;
    validDualSocketTargets.clear();
    selectedDualSocketTargets.clear();
    swapTargetingCard = nullptr;
    validSwapTargets.clear();
    selectedSwapUnits.clear();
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
    spellTargetingCard = std::move(card);
    validSpellTargets = std::move(units);
    standardReset();
    changed();
}

void DebugGameplayState::startSpellTileTargeting(CardRef card, std::vector<Position> cells) {
    spellTileTargetingCard = std::move(card);
    validSpellPlacementPositions = std::move(cells);
    standardReset();
    changed();
}

void DebugGameplayState::startSwapTargeting(CardRef card, std::vector<UnitRef> units) {
    swapTargetingCard = std::move(card);
    validSwapTargets = std::move(units);
    selectedSwapUnits.clear();
    standardReset();
    changed();
}

void DebugGameplayState::startLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references) {
    lumenarSocketTargetingCard = std::move(card);
    validLumenarSocketTargets = std::move(references);
    standardReset();
    changed();
}

void DebugGameplayState::startDualLumenarSocketTargeting(CardRef card, std::vector<SocketReference> references) {
    dualLumenarSocketTargetingCard = std::move(card);
    validDualSocketTargets = std::move(references);
    selectedDualSocketTargets.clear();
    standardReset();
    changed();
}

void DebugGameplayState::startDiscardCostSelection(CardRef card, int castCardIndex, int count) {
    discardCostCard = std::move(card);
    discardCostCardIndex = castCardIndex;
    requiredDiscardCount = count;
    selectedDiscardIndices.clear();
    selectedCardIndex.reset();
    changed();
}

void DebugGameplayState::startTributeSelection(CardRef card, std::vector<UnitRef> units, int count) {
    tributeCard = std::move(card);
    validTributeTargets = std::move(units);
    requiredTributeCount = count;
    selectedTributeUnits.clear();
    clearBoardSelection();
    selectedCardIndex.reset();
    selectedTile.reset();
    clearMoveAndAttack();
    clearMenus();
    changed();
}

namespace {

// What starting a battle-ability or activated-ability mode clears besides its own fields.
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
    battleAbilityUnit = std::move(unit);
    validBattleAbilityTargets = std::move(targets);
    validBattleAbilityPositions.clear();
    isBattleAbilityUnitTargeting = true;
    resetForUnitAbilityMode(*this);
    changed();
}

void DebugGameplayState::startBattleAbilityTargeting(UnitRef unit, std::vector<Position> cells) {
    battleAbilityUnit = std::move(unit);
    validBattleAbilityPositions = std::move(cells);
    validBattleAbilityTargets.clear();
    isBattleAbilityUnitTargeting = false;
    resetForUnitAbilityMode(*this);
    changed();
}

void DebugGameplayState::startActivatedAbilityPlacementTargeting(UnitRef unit, int abilityIndex,
                                                                 std::vector<Position> cells) {
    activatedAbilityPlacementUnit = std::move(unit);
    activatedAbilityIndex = abilityIndex;
    validActivatedAbilityPlacementPositions = std::move(cells);
    resetForUnitAbilityMode(*this);
    changed();
}

// ---- Picking within a mode ----

void DebugGameplayState::toggleTributeSelection(const UnitRef& unit) {
    if (!isValidTributeTarget(unit))
        return;
    auto picked = std::find_if(selectedTributeUnits.begin(), selectedTributeUnits.end(),
                               [&](const UnitRef& candidate) { return candidate->position == unit->position; });
    if (picked != selectedTributeUnits.end())
        selectedTributeUnits.erase(picked);
    else if (static_cast<int>(selectedTributeUnits.size()) < requiredTributeCount)
        selectedTributeUnits.push_back(unit);
    changed();
}

void DebugGameplayState::toggleSwapSelection(const UnitRef& unit) {
    if (unit) {
        auto picked = std::find_if(selectedSwapUnits.begin(), selectedSwapUnits.end(),
                                   [&](const UnitRef& candidate) { return candidate->instanceId == unit->instanceId; });
        if (picked != selectedSwapUnits.end())
            selectedSwapUnits.erase(picked);
        else if (selectedSwapUnits.size() < 2)
            selectedSwapUnits.push_back(unit);
    }
    changed();
}

void DebugGameplayState::toggleDualSocketSelection(Player owner, int slotIndex) {
    const SocketReference reference{owner, slotIndex};
    auto picked = std::find(selectedDualSocketTargets.begin(), selectedDualSocketTargets.end(), reference);
    if (picked != selectedDualSocketTargets.end())
        selectedDualSocketTargets.erase(picked);
    else if (selectedDualSocketTargets.size() < 2)
        selectedDualSocketTargets.push_back(reference);
    changed();
}

void DebugGameplayState::toggleDiscardSelection(int index) {
    if (discardCostCardIndex && *discardCostCardIndex == index)
        return;
    auto picked = std::find(selectedDiscardIndices.begin(), selectedDiscardIndices.end(), index);
    if (picked != selectedDiscardIndices.end())
        selectedDiscardIndices.erase(picked);
    else if (static_cast<int>(selectedDiscardIndices.size()) < requiredDiscardCount)
        selectedDiscardIndices.push_back(index);
    changed();
}

// ---- Ending a mode ----

void DebugGameplayState::cancelSpellTargeting() {
    spellTargetingCard = nullptr;
    validSpellTargets.clear();
    selectedCardIndex.reset();
    selectedSocketIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelSpellTileTargeting() {
    spellTileTargetingCard = nullptr;
    validSpellPlacementPositions.clear();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelSwapTargeting() {
    swapTargetingCard = nullptr;
    validSwapTargets.clear();
    selectedSwapUnits.clear();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelDualLumenarSocketTargeting() {
    dualLumenarSocketTargetingCard = nullptr;
    validDualSocketTargets.clear();
    selectedDualSocketTargets.clear();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelLumenarSocketTargeting() {
    lumenarSocketTargetingCard = nullptr;
    validLumenarSocketTargets.clear();
    dualLumenarSocketTargetingCard = nullptr;
    validDualSocketTargets.clear();
    selectedDualSocketTargets.clear();
    swapTargetingCard = nullptr;
    validSwapTargets.clear();
    selectedSwapUnits.clear();
    selectedCardIndex.reset();
    clearViewingCard();
    changed();
}

void DebugGameplayState::cancelTributeSelection() {
    tributeCard = nullptr;
    validTributeTargets.clear();
    selectedTributeUnits.clear();
    requiredTributeCount = 0;
    changed();
}

void DebugGameplayState::cancelDiscardCostSelection() {
    discardCostCard = nullptr;
    discardCostCardIndex.reset();
    selectedDiscardIndices.clear();
    requiredDiscardCount = 0;
    changed();
}

void DebugGameplayState::cancelBattleAbilityTargeting() {
    clearBattleAbilityTargeting();
    changed();
}

void DebugGameplayState::cancelActivatedAbilityPlacementTargeting() {
    activatedAbilityPlacementUnit = nullptr;
    activatedAbilityIndex.reset();
    validActivatedAbilityPlacementPositions.clear();
    changed();
}

void DebugGameplayState::clearSelection(bool keepViewingCard) {
    clearMoveAndAttack();
    spellTargetingCard = nullptr;
    validSpellTargets.clear();
    spellTileTargetingCard = nullptr;
    validSpellPlacementPositions.clear();
    swapTargetingCard = nullptr;
    validSwapTargets.clear();
    selectedSwapUnits.clear();
    lumenarSocketTargetingCard = nullptr;
    validLumenarSocketTargets.clear();
    dualLumenarSocketTargetingCard = nullptr;
    validDualSocketTargets.clear();
    selectedDualSocketTargets.clear();
    tributeCard = nullptr;
    validTributeTargets.clear();
    selectedTributeUnits.clear();
    requiredTributeCount = 0;
    discardCostCard = nullptr;
    discardCostCardIndex.reset();
    selectedDiscardIndices.clear();
    requiredDiscardCount = 0;
    selectedSocketIndex.reset();
    selectedManifest.reset();
    abilityDiscardCardIndex.reset();
    clearMenus();
    isChoosingAbilityCost = false;
    chosenAbilityCost.reset();
    clearBattleAbilityTargeting();
    activatedAbilityPlacementUnit = nullptr;
    activatedAbilityIndex.reset();
    validActivatedAbilityPlacementPositions.clear();
    placementCard = nullptr;
    validPlacementPositions.clear();
    isPlacingUnit = false;
    if (!keepViewingCard) {
        clearBoardSelection();
        selectedCardIndex.reset();
        selectedTile.reset();
        clearViewingCard();
    }
    changed();
}

}  // namespace quorvane

#include <algorithm>

#include "ai/ai_tactics.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/person_input.h"
#include "controller/timed_overlays.h"
#include "match/game_manager.h"
#include "match/trap_setting.h"
#include "model/board_layout.h"
#include "rules/builder_placement.h"
#include "rules/cost_rules.h"

// Playing a card from the human player's hand: `onCastCard` starts the activation at once or enters
// the targeting or selection mode the card needs, with its candidates; the confirmations start the
// activation through the facade with the picks.

namespace quorvane {
namespace {

bool castingIsWater(TileType type) {
    return type == TileType::river || type == TileType::ocean || type == TileType::riverOcean;
}

bool castingIsStructure(const UnitOnBoard& unit) {
    return unit.card->stats && unit.card->stats->isStructure;
}

void addCastingCell(std::vector<Position>& cells, Position cell) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

bool isHealingEffect(const CardEffect& effect) {
    return effect.effect == "heal_target" || effect.effect == "heal_self" || effect.effect.starts_with("heal");
}

// A play effect of the card aims at `target`.
bool castingPlayTargets(const CardModel& card, std::string_view target) {
    return std::any_of(card.effects.begin(), card.effects.end(), [target](const CardEffect& effect) {
        return effect.trigger == "on_play" && effect.target == target;
    });
}

Player otherSeat(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

template <typename Units>
void appendUnitsWhere(std::vector<UnitRef>& into, const Units& units, bool (*keep)(const UnitOnBoard&)) {
    for (const UnitRef& unit : units)
        if (keep(*unit))
            into.push_back(unit);
}

}  // namespace

// ---- Casting ----

void PersonInput::onCastCard() {
    if (overlays_.showActivationOverlay())
        return;
    if (focus_.pendingPlacementCard())
        return host_.reportActionError("Place summoned unit first", board_->humanPlayer());
    const CardRef card = board_->selectedCard();
    if (!card)
        return;
    // A socketed card that waited for its target is no longer being cast.
    pendingSocketCast.reset();
    const GameState& game = match_.state();
    const Player seat = game.currentPlayer;
    const auto refuse = [this](const std::string& text) { host_.reportActionError(text, board_->humanPlayer()); };

    if (card->isTrap()) {
        // Nothing is paid before the cell is clicked: the trap is set through `onPlaceTrap`.
        const int cost = getEffectiveCost(game, *card, seat);
        if (game.getPlayerState(seat).flow < cost)
            return refuse("Not enough Flow (need " + std::to_string(cost) + ")");
        std::vector<Position> cells = getValidTrapCells(*card);
        if (cells.empty())
            return refuse("No valid trap positions for " + card->name);
        board_->start(input_mode::TrapPlacement{card, std::move(cells)});
    } else if (card->requiresTribute()) {
        std::vector<UnitRef> candidates = match_.validTributeTargets(*card, seat);
        const int required = card->castCost ? card->castCost->count : 0;
        if (static_cast<int>(candidates.size()) < required)
            return refuse("Not enough units to tribute (need " + std::to_string(required) + ", have " +
                          std::to_string(candidates.size()) + ")");
        board_->start(input_mode::TributeSelection{card, std::move(candidates), {}, required});
    } else if (card->requiresDiscard()) {
        if (!board_->selection().selectedCardIndex)
            return;
        const int required = card->castCost->count;
        const int available = static_cast<int>(game.getPlayerState(seat).hand.size()) - 1;
        if (available < required)
            return refuse("Need " + std::to_string(required) + " card(s) to discard (have " +
                          std::to_string(available) + ")");
        board_->start(input_mode::DiscardCostSelection{card, *board_->selection().selectedCardIndex, required, {}});
    } else if (card->isItem()) {
        std::vector<UnitRef> units = game.getPlayerUnits(board_->humanPlayer());
        if (units.empty())
            return refuse("No valid targets for " + card->name);
        board_->start(input_mode::UnitTargeting{card, std::move(units)});
    } else if (card->requiresFaceUpLumenarSocketTarget()) {
        std::vector<SocketReference> slots = getValidLumenarSocketTargets(true);
        if (slots.empty())
            return refuse("No face-up lumenar socket targets");
        board_->start(input_mode::SocketTargeting{card, std::move(slots)});
    } else if (card->requiresLumenarSocketTarget()) {
        std::vector<SocketReference> slots = getValidLumenarSocketTargets();
        if (slots.empty())
            return refuse("No valid lumenar socket targets");
        board_->start(input_mode::SocketTargeting{card, std::move(slots)});
    } else if (card->requiresDualLumenarSocketTarget()) {
        std::vector<SocketReference> slots = getValidLumenarSocketTargets();
        if (slots.size() < 2)
            return refuse("Need at least 2 socketed cards to cast");
        board_->start(input_mode::DualSocketTargeting{card, std::move(slots), {}});
    } else if (card->requiresSwapTarget()) {
        std::vector<UnitRef> units = getValidSwapTargets();
        if (units.size() < 2)
            return refuse("Not enough valid units to swap (need at least 2)");
        board_->start(input_mode::SwapTargeting{card, std::move(units), {}});
    } else if (card->requiresVisibleTileTarget()) {
        std::vector<Position> cells = getValidVisibleTilePositions();
        if (cells.empty())
            return refuse("No visible tiles to target");
        board_->start(input_mode::CellTargeting{card, std::move(cells)});
    } else if (card->requiresTilePlacement()) {
        std::vector<Position> cells = getValidSpellPlacementPositions(*card);
        if (cells.empty())
            return refuse("No valid placement positions");
        board_->start(input_mode::CellTargeting{card, std::move(cells)});
    } else {
        const bool karmicBalance =
            std::any_of(card->effects.begin(), card->effects.end(),
                        [](const CardEffect& effect) { return effect.effect == "karmic_balance"; });
        if (karmicBalance && game.player1.scrapPile.empty() && game.player2.scrapPile.empty())
            return refuse("Both scrap piles are empty");
        // A unit needs a cell whether or not it also aims at a unit: a unit that has none would wait for a
        // placement that no click can give.
        if (card->isUnit() && match_.validSummonPlacements(*card, seat).empty())
            return refuse("No valid placement positions for " + card->name);
        if (!card->requiresUnitTarget())
            return castSpellWithTarget(card, nullptr);
        std::vector<UnitRef> targets = getValidSpellTargets(*card);
        if (targets.empty())
            return refuse("No valid targets for " + card->name);
        board_->start(input_mode::UnitTargeting{card, std::move(targets)});
    }
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::castSpellWithTarget(const CardRef& card, const UnitRef& target) {
    if (!card)
        return;
    // The aimed card of a cast from a socket leaves its slot now.
    const std::optional<PendingSocketCast> socketCast = std::exchange(pendingSocketCast, std::nullopt);
    if (socketCast && socketCast->card == card) {
        const auto& slot =
            match_.state().getPlayerState(board_->humanPlayer()).sockets[static_cast<std::size_t>(socketCast->slot)];
        if (slot && slot->card == card) {
            castFromSocketNow(socketCast->slot, card, {.targetUnit = target});
            board_->clearSelection(true);
            focus_.setSelectedElementRect({});
            host_.notify();
            return;
        }
    }
    if (std::optional<std::string> refusal = host_.playFromHand(card, {.targetUnit = target}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

// ---- Candidates ----

std::vector<UnitRef> PersonInput::getValidSpellTargets(const CardModel& card) const {
    std::vector<UnitRef> units;
    const std::optional<std::string> requirement = card.targetingRequirement();
    if (!requirement)
        return units;
    const GameState& game = match_.state();
    const Player seat = game.currentPlayer;
    const Player opponent = otherSeat(seat);
    const auto visibleEnemies = [&game, seat, opponent] {
        std::vector<UnitRef> seen;
        for (const UnitRef& unit : game.getPlayerUnits(opponent))
            if (game.isVisibleTo(unit->position, seat) && !game.isUnitConcealed(*unit, seat))
                seen.push_back(unit);
        return seen;
    };
    const std::string& target = *requirement;
    if (target == "enemy_unit" || target == "target_enemy" || target == "target_enemy_unit") {
        units = visibleEnemies();
    } else if (target == "ally_unit" || target == "target_ally" || target == "target_ally_unit") {
        units = game.getPlayerUnits(seat);
        if (std::any_of(card.effects.begin(), card.effects.end(), isHealingEffect))
            std::erase_if(units, [](const UnitRef& unit) { return unit->currentHp >= unit->maxHp(); });
    } else if (target == "any_unit" || target == "target_unit") {
        units = game.getPlayerUnits(seat);
        for (const UnitRef& unit : visibleEnemies())
            units.push_back(unit);
    } else if (target == "any_non_champion_unit") {
        const auto notChampion = [](const UnitOnBoard& unit) { return unit.category != UnitCategory::champion; };
        appendUnitsWhere(units, game.getPlayerUnits(seat), notChampion);
        appendUnitsWhere(units, visibleEnemies(), notChampion);
    }

    const std::optional<Json>& filter = card.effects.front().targetFilter;
    if (filter && filter->is_object()) {
        if (const auto exclude = filter->find("exclude_structures");
            exclude != filter->end() && exclude->is_boolean() && exclude->get<bool>())
            std::erase_if(units, [](const UnitRef& unit) { return castingIsStructure(*unit); });
        if (const auto manifests = filter->find("require_manifest");
            manifests != filter->end() && manifests->is_array() && !manifests->empty()) {
            std::erase_if(units, [&manifests](const UnitRef& unit) {
                return std::none_of(manifests->begin(), manifests->end(), [&unit](const Json& kind) {
                    const auto& own = unit->basicAttackManifests;
                    return kind.is_string() && std::find(own.begin(), own.end(), kind.get<std::string>()) != own.end();
                });
            });
        }
    }
    return units;
}

std::vector<UnitRef> PersonInput::getValidSwapTargets() const {
    const GameState& game = match_.state();
    const auto swappable = [](const UnitOnBoard& unit) {
        return unit.category != UnitCategory::champion && unit.category != UnitCategory::building &&
               !castingIsStructure(unit);
    };
    std::vector<UnitRef> units;
    appendUnitsWhere(units, game.getPlayerUnits(board_->humanPlayer()), swappable);
    appendUnitsWhere(units, game.getVisibleEnemyUnits(board_->humanPlayer()), swappable);
    return units;
}

std::vector<SocketReference> PersonInput::getValidLumenarSocketTargets(bool faceUpOnly) const {
    const GameState& game = match_.state();
    std::vector<SocketReference> slots;
    for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot)
        for (const Player owner : {Player::player1, Player::player2})
            if (const auto& socketed = game.getPlayerState(owner).sockets[static_cast<std::size_t>(slot)];
                socketed && (!faceUpOnly || socketed->isFaceUp))
                slots.push_back({owner, slot});
    return slots;
}

std::vector<Position> PersonInput::getValidTrapCells(const CardModel& card) const {
    const GameState& game = match_.state();
    const Player seat = board_->humanPlayer();
    GameState::UnitsByPosition seen = game.unitsByPosition;
    std::erase_if(seen, [&game, seat](const auto& entry) {
        const UnitRef& unit = entry.second;
        return unit && unit->owner != seat &&
               (!game.isVisibleTo(unit->position, seat) || game.isUnitConcealed(*unit, seat));
    });
    return getValidTrapPositions(allowedTrapTilesOf(card), seen, game.phase, seat, game.tiles);
}

std::vector<Position> PersonInput::getValidVisibleTilePositions() const {
    const GameState& game = match_.state();
    std::vector<Position> cells;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col)
            if (game.isVisibleTo({row, col}, game.currentPlayer))
                cells.push_back({row, col});
    return cells;
}

std::vector<Position> PersonInput::getValidSpellPlacementPositions(const CardModel& card) const {
    const GameState& game = match_.state();
    const Player seat = game.currentPlayer;
    std::vector<Position> cells;
    const auto usable = [&game, seat](Position cell) {
        return board_layout::isOnBoard(cell) && !game.unitsByPosition.contains(cell) && game.isVisibleTo(cell, seat);
    };
    if (castingPlayTargets(card, "grass_tile_adjacent")) {
        for (const UnitRef& unit : game.getPlayerUnits(seat))
            for (Position cell : unit->position.allNeighbors()) {
                const Tile* tile = board_layout::isOnBoard(cell) ? game.getTile(cell) : nullptr;
                if (tile && tile->type == TileType::grass && !tile->upgrade && usable(cell))
                    addCastingCell(cells, cell);
            }
        return cells;
    }
    if (castingPlayTargets(card, "river_tile_unit_adjacent")) {
        for (const UnitRef& unit : game.getPlayerUnits(seat))
            for (Position cell : unit->position.orthogonalNeighbors()) {
                const Tile* tile = board_layout::isOnBoard(cell) ? game.getTile(cell) : nullptr;
                if (tile && (tile->type == TileType::river || tile->type == TileType::riverOcean) && !tile->upgrade &&
                    usable(cell))
                    addCastingCell(cells, cell);
            }
        return cells;
    }
    if (castingPlayTargets(card, "empty_tile_in_vision")) {
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col) {
                const Tile* tile = game.getTile({row, col});
                if (tile && usable({row, col}) && !castingIsWater(tile->type) && tile->type != TileType::water &&
                    tile->type != TileType::bridge && tile->type != TileType::blocked)
                    cells.push_back({row, col});
            }
        return cells;
    }
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            const Tile* tile = game.getTile(cell);
            if (isInDeploymentZone(cell, seat) && usable(cell) && !(tile && castingIsWater(tile->type)))
                cells.push_back(cell);
        }
    if (const std::optional<std::string> tokenId = AITactics::getTokenIdFromStructureSpell(card)) {
        const CardRef token = match_.tokenCard(*tokenId);
        for (Position cell :
             getBuilderPlacementPositions(seat, game, token ? token->material : std::optional<std::string>{}))
            addCastingCell(cells, cell);
    }
    return cells;
}

// ---- Confirmations ----

void PersonInput::confirmTributeSelection() {
    const auto* tribute = board_->activeMode<input_mode::TributeSelection>();
    if (!tribute || !tribute->card)
        return;
    const int required = tribute->required;
    if (static_cast<int>(tribute->picks.size()) < required)
        return host_.reportActionError("Select " + std::to_string(required) + " units to tribute",
                                       board_->humanPlayer());
    // A copy: the activation may change the state while it starts.
    const CardRef card = tribute->card;
    if (auto refusal = host_.playFromHand(card, {.tributeUnits = tribute->picks}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::TributeSelection>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::cancelTributeSelection() {
    board_->cancel<input_mode::TributeSelection>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmDiscardCostAndCast() {
    const auto* discard = board_->activeMode<input_mode::DiscardCostSelection>();
    if (!discard || !discard->card)
        return;
    const int required = discard->required;
    if (static_cast<int>(discard->picks.size()) < required)
        return host_.reportActionError("Select " + std::to_string(required) + " card(s) to discard",
                                       board_->humanPlayer());
    const CardRef card = discard->card;
    std::vector<int> picks = discard->picks;
    board_->cancel<input_mode::DiscardCostSelection>();
    if (auto refusal = host_.playFromHand(card, {.discardedCardIndices = std::move(picks)}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmSwapSelection() {
    const auto* swap = board_->activeMode<input_mode::SwapTargeting>();
    if (!swap || !swap->card)
        return;
    if (swap->picks.size() < 2)
        return host_.reportActionError("Select 2 units to swap", board_->humanPlayer());
    const CardRef card = swap->card;
    if (auto refusal = host_.playFromHand(card, {.targetUnit = swap->picks[0], .swapTargetUnit = swap->picks[1]}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::SwapTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmSpellTilePlacement(Position cell) {
    const auto* aim = board_->activeMode<input_mode::CellTargeting>();
    if (!aim || !aim->card)
        return;
    if (!aim->allows(cell))
        return host_.reportActionError("Invalid placement position", board_->humanPlayer());
    const CardRef card = aim->card;
    if (auto refusal = host_.playFromHand(card, {.targetPosition = cell}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::CellTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmLumenarSocketTarget(Player owner, int slot) {
    const auto* aim = board_->activeMode<input_mode::SocketTargeting>();
    if (!aim || !aim->card)
        return;
    const CardRef card = aim->card;
    if (auto refusal = host_.playFromHand(card, {.targetSocketOwner = owner, .targetSocketSlot = slot}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::SocketTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::handleDualLumenarSocketSelection(Player owner, int slot) {
    const auto* aim = board_->activeMode<input_mode::DualSocketTargeting>();
    if (!aim || !aim->allows({owner, slot}))
        return;
    board_->togglePick(SocketReference{owner, slot});
    if (aim->picks.size() >= 2)
        confirmDualLumenarSocketTarget();
    host_.notify();
}

void PersonInput::confirmDualLumenarSocketTarget() {
    const auto* aim = board_->activeMode<input_mode::DualSocketTargeting>();
    if (!aim || !aim->card || aim->picks.size() < 2)
        return;
    const SocketReference first = aim->picks[0];
    const SocketReference second = aim->picks[1];
    const CardRef card = aim->card;
    if (auto refusal = host_.playFromHand(card, {.targetSocketOwner = first.owner,
                                                 .targetSocketSlot = first.slotIndex,
                                                 .targetSocketOwner2 = second.owner,
                                                 .targetSocketSlot2 = second.slotIndex}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::DualSocketTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

}  // namespace quorvane

/*
 * Answers what a seat may aim a play at, both as a whole list and as a yes or no for one pick.
 * Unit aims and tile placements each have a small rule object, built afresh for a call from the
 * game, the card and the seat, and both public forms of a question go through it so that they
 * agree. What the seat knows comes from its SeatSight. Nothing here changes the game; the rule
 * objects keep references or pointers into their arguments and must not outlive the call.
 */
#include "match/spell_aim.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ai/ai_tactics.h"
#include "model/board_layout.h"
#include "model/seat_sight.h"
#include "rules/builder_placement.h"

namespace quorvane::spell_aim {
namespace {

// A card without stats counts as no structure, and the test keeps the missing stats from being
// read.
bool aimIsStructure(const UnitOnBoard& unit) {
    return unit.card->stats && unit.card->stats->isStructure;
}

// The prefix decides: any effect text that begins with "heal" counts, the two named ones included.
bool aimIsHealing(const CardEffect& effect) {
    return effect.effect == "heal_target" || effect.effect == "heal_self" || effect.effect.starts_with("heal");
}

// TileType::water is not in this set, so a rule that also bars that type has to test for it
// separately.
bool aimIsWater(TileType type) {
    return type == TileType::river || type == TileType::ocean || type == TileType::riverOcean;
}

// The unit stands on the board as the match's own (not a copy, not a unit that has left).
bool aimStandsOnBoard(const GameState& game, const UnitRef& unit) {
    // The unit is looked up by its id and the pointers are compared, so an equal id on another
    // object is not enough. A null unit is refused before its id is read.
    return unit && game.getUnitById(unit->instanceId) == unit;
}

// Appends without clearing, so a caller can gather both seats' units into one list. The units are
// dereferenced unchecked and must not be null.
template <typename Keep>
void appendKept(std::vector<UnitRef>& into, const std::vector<UnitRef>& units, Keep keep) {
    for (const UnitRef& unit : units)
        if (keep(*unit))
            into.push_back(unit);
}

// Keeps the list free of duplicates and in the order of first finding. The linear search is
// bounded by the number of cells on the board.
void addAimCell(std::vector<Position>& cells, Position cell) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

// Which units a card's play may aim at for a seat, read once from the card.
class UnitAimRule {
public:
    // A card that aims at no single unit leaves here early, before playAimEffect() is
    // dereferenced. Such a rule keeps its defaults, and its takes() has no meaning.
    UnitAimRule(const GameState& game, const CardModel& card, Player seat)
        : seat_(seat), sight_(game, seat), kind_(card.playAim()) {
        if (!aimsAtOneUnit(kind_))
            return;
        // One healing effect anywhere on the card is enough to narrow an ally aim to hurt units.
        // Other aims are not narrowed, even when the card heals.
        hurtOnly_ = kind_ == AimKind::allyUnit && std::any_of(card.effects.begin(), card.effects.end(), aimIsHealing);
        const std::optional<Json>& filter = card.playAimEffect()->targetFilter;
        if (!filter || !filter->is_object())
            return;
        // Only a JSON true switches this on; a number or a text under the key is ignored.
        if (const auto exclude = filter->find("exclude_structures");
            exclude != filter->end() && exclude->is_boolean() && exclude->get<bool>())
            noStructures_ = true;
        // Points into the card's own JSON instead of copying it, so the card has to outlive the
        // rule. An empty list leaves the pointer null, which means no restriction.
        if (const auto manifests = filter->find("require_manifest");
            manifests != filter->end() && manifests->is_array() && !manifests->empty())
            manifests_ = &*manifests;
    }

    bool aimsAtAUnit() const { return aimsAtOneUnit(kind_); }
    // Both questions also answer true for a card that aims at no unit, so aimsAtAUnit() has to be
    // asked first.
    bool takesOwn() const { return kind_ != AimKind::enemyUnit; }
    bool takesOthers() const { return kind_ != AimKind::allyUnit; }

    // The unit of either seat is one the play may aim at (for a card that aims at one unit).
    bool takes(const UnitOnBoard& unit) const {
        // Own units and the other seat's are refused for different reasons. With a maximum of 20
        // HP, an own unit at 20 is refused by a healing card and one at 19 is kept; another seat's
        // unit has to be known to this seat.
        if (unit.owner == seat_ ? !takesOwn() || (hurtOnly_ && unit.currentHp >= unit.maxHp())
                                : !takesOthers() || !sight_.knowsUnit(unit))
            return false;
        if (kind_ == AimKind::anyNonChampionUnit && unit.category == UnitCategory::champion)
            return false;
        if (noStructures_ && aimIsStructure(unit))
            return false;
        // One match between the listed kinds and the unit's basic attacks is enough. Entries that
        // are not texts match nothing, so a list of only such entries refuses every unit.
        return !manifests_ || std::any_of(manifests_->begin(), manifests_->end(), [&unit](const Json& kind) {
            const auto& own = unit.basicAttackManifests;
            return kind.is_string() && std::find(own.begin(), own.end(), kind.get<std::string>()) != own.end();
        });
    }

private:
    Player seat_;
    SeatSight sight_;
    AimKind kind_;
    bool hurtOnly_ = false;
    bool noStructures_ = false;
    const Json* manifests_ = nullptr;  // the "require_manifest" list, when it names some
};

// A structure is recognised both by its category and by its card's stats, and either one bars the
// swap. Own units need no sight test.
bool swappableAs(const SeatSight& sight, Player seat, const UnitOnBoard& unit) {
    return unit.category != UnitCategory::champion && unit.category != UnitCategory::building &&
           !aimIsStructure(unit) && (unit.owner == seat || sight.knowsUnit(unit));
}

// Which cells a tile-placing card may take for a seat, by its aiming effect's target word.
class PlacementRule {
public:
    PlacementRule(const GameState& game, const CardModel& card, Player seat, const TokenCards& token)
        : game_(game), card_(card), seat_(seat), token_(token), sight_(game, seat) {
        const CardEffect* aiming = card.playAimEffect();
        // A card without an aiming effect or a known word falls to the default branches below, the
        // deployment zone with the builder cells.
        word_ = aiming ? aiming->targetWord().value_or(TargetWord::unknown) : TargetWord::unknown;
    }

    // Has to agree with cells() for every word: a change to one branch here needs the same change
    // there. Adjacency is worked out from the units' neighbours in both, all of them for grass and
    // the orthogonal ones for river.
    bool takes(Position cell) const {
        if (!board_layout::isOnBoard(cell))
            return false;
        switch (word_) {
            case TargetWord::grassTileAdjacent:
                return landTakes(cell) && besideOwnUnit(cell, [](Position at) { return at.allNeighbors(); });
            case TargetWord::riverTileUnitAdjacent:
                return landTakes(cell) && besideOwnUnit(cell, [](Position at) { return at.orthogonalNeighbors(); });
            case TargetWord::emptyTileInVision:
                return landTakes(cell);
            default: {
                if (landTakes(cell))
                    return true;
                // The builder cells are worked out only once the zone has refused the cell, which
                // spares that work for most picks within the zone.
                const std::vector<Position> built = builderCells();
                return std::find(built.begin(), built.end(), cell) != built.end();
            }
        }
    }

    std::vector<Position> cells() const {
        std::vector<Position> cells;
        switch (word_) {
            case TargetWord::grassTileAdjacent:
                // Walks outward from the units rather than over the board. A cell beside two units
                // is met twice, hence the duplicate check.
                for (const UnitRef& unit : game_.getPlayerUnits(seat_))
                    for (Position cell : unit->position.allNeighbors())
                        if (landTakes(cell))
                            addAimCell(cells, cell);
                return cells;
            case TargetWord::riverTileUnitAdjacent:
                for (const UnitRef& unit : game_.getPlayerUnits(seat_))
                    for (Position cell : unit->position.orthogonalNeighbors())
                        if (landTakes(cell))
                            addAimCell(cells, cell);
                return cells;
            default:
                for (int row = 0; row < board_layout::kBoardSize; ++row)
                    for (int col = 0; col < board_layout::kBoardSize; ++col)
                        if (landTakes({row, col}))
                            cells.push_back({row, col});
                // The scan above visits each cell once and needs no duplicate check, but a builder
                // cell may already be in the list from the zone.
                if (word_ != TargetWord::emptyTileInVision)
                    for (Position cell : builderCells())
                        addAimCell(cells, cell);
                return cells;
        }
    }

private:
    const Tile* tileAt(Position cell) const { return board_layout::isOnBoard(cell) ? game_.getTile(cell) : nullptr; }

    // The occupant is asked of the seat's sight and not of the game, so the answer rests on what
    // this seat knows. The board test comes first so that sight is not asked about cells outside
    // it.
    bool usable(Position cell) const {
        return board_layout::isOnBoard(cell) && sight_.sees(cell) && !sight_.occupantAt(cell).unit;
    }

    // The cell itself suits the word (beside which unit aside).
    bool landTakes(Position cell) const {
        // May be null. The three named words refuse a cell without a tile, while the deployment
        // zone accepts it, since there the tile matters only for being water.
        const Tile* tile = tileAt(cell);
        switch (word_) {
            case TargetWord::grassTileAdjacent:
                return tile && tile->type == TileType::grass && !tile->upgrade && usable(cell);
            case TargetWord::riverTileUnitAdjacent:
                return tile && (tile->type == TileType::river || tile->type == TileType::riverOcean) &&
                       !tile->upgrade && usable(cell);
            case TargetWord::emptyTileInVision:
                return tile && usable(cell) && !aimIsWater(tile->type) && tile->type != TileType::water &&
                       tile->type != TileType::bridge && tile->type != TileType::blocked;
            default:
                return isInDeploymentZone(cell, seat_) && usable(cell) && !(tile && aimIsWater(tile->type));
        }
    }

    // The caller passes the neighbour function, so one search serves both kinds of adjacency.
    template <typename Neighbours>
    bool besideOwnUnit(Position cell, Neighbours neighbours) const {
        for (const UnitRef& unit : game_.getPlayerUnits(seat_)) {
            const std::vector<Position> around = neighbours(unit->position);
            if (std::find(around.begin(), around.end(), cell) != around.end())
                return true;
        }
        return false;
    }

    // The builder cells of the structure the card builds, if it builds one.
    std::vector<Position> builderCells() const {
        const std::optional<std::string> tokenId = AITactics::getTokenIdFromStructureSpell(card_);
        if (!tokenId)
            return {};
        // The token lookup may be an empty function, which would throw if called. Without a card
        // for the token the placement is asked with no material.
        const std::shared_ptr<const CardModel> built = token_ ? token_(*tokenId) : nullptr;
        return getBuilderPlacementPositions(seat_, game_, built ? built->material : std::optional<std::string>{});
    }

    const GameState& game_;
    const CardModel& card_;
    Player seat_;
    const TokenCards& token_;
    SeatSight sight_;
    TargetWord word_;
};

}  // namespace

std::vector<UnitRef> unitTargets(const GameState& game, const CardModel& card, Player seat) {
    std::vector<UnitRef> units;
    const UnitAimRule rule(game, card, seat);
    if (!rule.aimsAtAUnit())
        return units;
    // The lambda holds the rule by reference, which is enough because both uses end within this
    // function.
    const auto takes = [&rule](const UnitOnBoard& unit) { return rule.takes(unit); };
    if (rule.takesOwn())
        appendKept(units, game.getPlayerUnits(seat), takes);
    if (rule.takesOthers())
        appendKept(units, game.getPlayerUnits(opponentOf(seat)), takes);
    return units;
}

// The order matters: the last test dereferences the unit, which the board test has by then shown
// not to be null.
bool unitTargetable(const GameState& game, const CardModel& card, Player seat, const UnitRef& unit) {
    const UnitAimRule rule(game, card, seat);
    return rule.aimsAtAUnit() && aimStandsOnBoard(game, unit) && rule.takes(*unit);
}

std::vector<UnitRef> swapTargets(const GameState& game, Player seat) {
    const SeatSight sight(game, seat);
    const auto swappable = [&](const UnitOnBoard& unit) { return swappableAs(sight, seat, unit); };
    std::vector<UnitRef> units;
    appendKept(units, game.getPlayerUnits(seat), swappable);
    appendKept(units, game.getPlayerUnits(opponentOf(seat)), swappable);
    return units;
}

bool swappable(const GameState& game, Player seat, const UnitRef& unit) {
    return aimStandsOnBoard(game, unit) && swappableAs(SeatSight(game, seat), seat, *unit);
}

bool socketTargetable(const GameState& game, Player owner, int slot, bool faceUpOnly) {
    // The range is checked before the slot is used as an index; a negative slot would become a
    // huge one in the cast.
    if (slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount))
        return false;
    const auto& socketed = game.getPlayerState(owner).sockets[static_cast<std::size_t>(slot)];
    return socketed && (!faceUpOnly || socketed->isFaceUp);
}

std::vector<Position> visibleCells(const GameState& game, Player seat) {
    const SeatSight sight(game, seat);
    std::vector<Position> cells;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col)
            if (sight.sees({row, col}))
                cells.push_back({row, col});
    return cells;
}

bool cellVisible(const GameState& game, Player seat, Position cell) {
    // The board test guards the sight query, as the loops in visibleCells do by their bounds.
    return board_layout::isOnBoard(cell) && SeatSight(game, seat).sees(cell);
}

std::vector<Position> placementCells(const GameState& game, const CardModel& card, Player seat,
                                     const TokenCards& token) {
    return PlacementRule(game, card, seat, token).cells();
}

bool placementCellTakes(const GameState& game, const CardModel& card, Player seat, Position cell,
                        const TokenCards& token) {
    return PlacementRule(game, card, seat, token).takes(cell);
}

}  // namespace quorvane::spell_aim

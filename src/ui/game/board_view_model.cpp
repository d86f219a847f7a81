/*
 * Turns the match as one viewer sees it into a plain model of the board: a fill, fog, highlight
 * and unit look for each cell, plus separate lists for units larger than one cell and units on the
 * move. makeBoardViewModel first gathers the selection, targets and candidate cells into
 * BoardInputs, then runs fillCell over the grid, then adds the large and moving units, and last
 * reads the finished highlights back to collect the selected cells. The colour, icon and sun or
 * moon helpers depend on their arguments alone, so they work without a match.
 */
#include "ui/game/board_view_model.h"

#include <algorithm>
#include <cmath>

#include "controller/match_view.h"
#include "model/builtin_cards.h"
#include "model/footprint.h"
#include "model/game_state.h"
#include "rules/activated_ability_system.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

using BoardUnit = std::shared_ptr<UnitOnBoard>;

constexpr double kFogHidden = 0.85;
constexpr double kMoonTint = 0.15;

// Packs a colour as 0xAARRGGBB, dropping whatever the top byte held: opacity 0.5 gives 127.5,
// rounded to 128, so 0xFFEB3B becomes 0x80FFEB3B. The opacity must lie in 0 to 1, or the value no
// longer fits its byte.
quint32 withOpacity(quint32 rgb, double opacity) {
    return (static_cast<quint32>(std::lround(opacity * 255)) << 24) | (rgb & 0x00FFFFFFu);
}

struct Size2 {
    int width = 1;
    int height = 1;
};

// A missing card or one without stats counts as 1 by 1, and sizes below 1 are raised to 1, so the
// footprint checks never get an empty box from a card.
Size2 cardSize(const CardModel* card) {
    if (!card || !card->stats)
        return {};
    return {std::max(1, card->stats->width), std::max(1, card->stats->height)};
}

// The first candidate anchor whose footprint covers the cell, walking the list in order.
const Position* coveringAnchor(const std::vector<Position>& anchors, Position cell, Size2 size) {
    for (const Position& anchor : anchors)
        if (isInFootprint(cell, anchor, size.width, size.height))
            return &anchor;
    return nullptr;
}

bool listHasCell(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// A 1 by 1 size asks for the cell itself; larger ones for a candidate covering it.
bool candidateCovers(const std::vector<Position>& anchors, Position cell, Size2 size) {
    if (size.width == 1 && size.height == 1)
        return listHasCell(anchors, cell);
    return coveringAnchor(anchors, cell, size) != nullptr;
}

// The preview of a placement onto the hovered cell: whether `cell` is among the cells it would fill; none
// when no candidate covers the hovered cell (for sizes above 1 by 1).
std::optional<bool> footprintPreview(const std::vector<Position>& anchors, Position hovered, Position cell,
                                     Size2 size) {
    // A single-cell size answers false rather than none, even when the hovered cell is no
    // candidate; hoverPreview relies on the difference to decide whether to look further.
    if (size.width == 1 && size.height == 1)
        return cell == hovered && listHasCell(anchors, hovered);
    const Position* anchor = coveringAnchor(anchors, hovered, size);
    if (!anchor)
        return std::nullopt;
    return isInFootprint(cell, *anchor, size.width, size.height);
}

// What one build of the board needs to know, each list asked of the rules once.
struct BoardInputs {
    const MatchView& view;
    GamePhase phase;
    Player currentSeat;
    bool hideSetupBanner = false;

    // Null when nothing is selected; chosenKindReaches can read it unchecked, so fillCell tests it
    // before asking about attack targets.
    BoardUnit selected;
    std::vector<Position> moveCells;
    std::vector<BoardUnit> attackTargets;
    std::vector<Position> upgradeCells;
    std::vector<std::string> attackerManifests;
    std::vector<Position> setupCells;
    Size2 setupSize;
    bool deploying = false;
    Size2 deploySize;
    std::vector<Position> linePreview;

    BoardInputs(const MatchView& owner, bool hideSetup)
        : view(owner),
          phase(owner.phase()),
          currentSeat(owner.currentSeat()),
          hideSetupBanner(hideSetup),
          selected(owner.person().selectedUnit()) {
        // The lists stay empty unless their display is switched on, which also turns off the
        // highlights and previews drawn from them.
        if (selected && view.person().selection().showMoves)
            moveCells = owner.rules().moveCells(selected);
        if (selected && view.person().selection().showAttacks) {
            attackTargets = owner.rules().attackTargetsOf(selected);
            upgradeCells = owner.rules().attackableUpgradeCells(selected);
            attackerManifests = selected->card->effectiveBasicAttackManifests();
        }
        if (phase == GamePhase::setup) {
            const PlayerState current = owner.seatAsSeen(currentSeat);
            setupCells = owner.rules().setupCells();
            if (owner.rules().setupSubPhase() == SetupSubPhase::placeChampion)
                setupSize = cardSize(current.championCard.get());
            else if (owner.rules().setupSubPhase() == SetupSubPhase::placeCastle)
                setupSize =
                    cardSize(current.castleCard ? current.castleCard.get() : builtinCastleCardFor(currentSeat).get());
        }
        deploying = phase == GamePhase::mainPhase && owner.person().isWaitingForPlacement();
        deploySize =
            cardSize(view.person().pendingPlacement() ? view.person().pendingPlacement()->card.get() : nullptr);
        const auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&view.person().inputMode());
        // A line is previewed just while the pointer is on a cell the ability may aim at, so
        // moving off those cells clears it on the next build.
        if (aim && aim->unit && !aim->unitTargeting && view.person().selection().hoveredPosition &&
            listHasCell(aim->cells, *view.person().selection().hoveredPosition)) {
            const std::optional<BattleAbility> ability = owner.rules().battleAbilityOf(aim->unit);
            if (ability && ability->effectType() == "line_aoe_damage")
                linePreview =
                    owner.rules().abilityLineCells(*aim->unit, *ability, *view.person().selection().hoveredPosition);
        }
    }

    bool isViewers(const UnitOnBoard& unit) const { return view.board().isViewers(unit); }
    bool visible(Position cell) const { return view.board().sees(cell); }
    bool isMoving(const UnitOnBoard& unit) const { return view.board().movingUnits().contains(unit.instanceId); }

    // The chosen attack kind's range reaches the cell (none chosen: always).
    bool chosenKindReaches(Position cell) const {
        if (!view.person().selection().selectedManifest)
            return true;
        // Measured from the closest cell the attacker covers: if its anchor is 3 away but another
        // of its cells is 2 away, range 2 reaches.
        const std::int64_t range = selected->getAttackRangeForManifest(*view.person().selection().selectedManifest);
        int nearest = cell.attackDistanceTo(selected->position);
        for (const Position& covered : selected->getOccupiedPositions())
            nearest = std::min(nearest, cell.attackDistanceTo(covered));
        return range >= nearest;
    }
    bool isAttackTarget(Position cell) const {
        // Matches a target's anchor cell, so the other cells of a large target are not marked.
        const bool anchored = std::any_of(attackTargets.begin(), attackTargets.end(),
                                          [&](const BoardUnit& target) { return target->position == cell; });
        return anchored && chosenKindReaches(cell);
    }
    bool isAttackableUpgrade(Position cell) const { return listHasCell(upgradeCells, cell) && chosenKindReaches(cell); }
    // Only some of two or more attack kinds reach the cell.
    bool onlySomeKindsReach(Position cell) const {
        if (attackerManifests.size() < 2)
            return false;
        const std::size_t reaching = selected->getManifestsInRange(cell).size();
        return reaching > 0 && reaching < attackerManifests.size();
    }

    // Tries the sources in a fixed order: setup, a unit being deployed, an ability's line, then
    // the selected unit's move. The setup phase ends the search whatever its answer.
    bool hoverPreview(Position cell) const {
        if (!view.person().selection().hoveredPosition)
            return false;
        const Position hovered = *view.person().selection().hoveredPosition;
        if (phase == GamePhase::setup)
            return !setupCells.empty() && footprintPreview(setupCells, hovered, cell, setupSize).value_or(false);
        if (const std::optional<PendingUnitPlacement>& placing = view.person().pendingPlacement();
            placing && placing->card) {
            // None means that no candidate of a larger unit covers the pointer, and the line and
            // move previews then get their turn.
            if (const std::optional<bool> inside = footprintPreview(placing->cells, hovered, cell, deploySize))
                return *inside;
            if (deploySize.width == 1 && deploySize.height == 1)
                return false;
        }
        if (!linePreview.empty() && listHasCell(linePreview, cell))
            return true;
        if (selected && view.person().selection().showMoves) {
            const Size2 size{static_cast<int>(selected->width), static_cast<int>(selected->height)};
            return footprintPreview(moveCells, hovered, cell, size).value_or(false);
        }
        return false;
    }
};

// Two zones five columns wide, rows 12 to 14 and 0 to 2, take their colour before the tile is
// looked at, so the terrain there does not show in the fill. Elsewhere a cell without a tile falls
// back to a checkerboard: (0, 0) has an even sum and is light, (0, 1) is dark.
quint32 baseFill(const Tile* tile, Position cell, bool moon) {
    const bool middle = cell.col >= 5 && cell.col <= 9;
    if (middle && cell.row >= 12)
        return moon ? withOpacity(0xFFE082, 0.3) : withOpacity(0xFFD54F, 0.5);
    if (middle && cell.row <= 2)
        return moon ? withOpacity(0x7986CB, 0.5) : withOpacity(0x9FA8DA, 0.3);
    if (!tile)
        return (cell.row + cell.col) % 2 == 1 ? theme::colors::boardCellDark : theme::colors::boardCellLight;
    return tileColor(tile);
}

// The castle test comes first, since a castle whose category is building would otherwise get the
// plain building form.
UnitForm unitFormOf(const UnitOnBoard& unit) {
    if (unit.isCastle() || (unit.card && unit.card->id == "castle_building"))
        return UnitForm::castle;
    return unit.category == UnitCategory::building ? UnitForm::building : UnitForm::unit;
}

// Fills the parts shared by small, large and moving units. What depends on the cell, such as the
// target marks and the remembered flag, keeps its default here, and fillCell sets it for
// single-cell units.
UnitLook lookOf(const BoardInputs& in, const UnitOnBoard& unit) {
    UnitLook look;
    look.card = unit.card;
    look.instanceId = unit.instanceId;
    look.owner = unit.owner;
    look.category = unit.category;
    look.hp = unit.currentHp;
    look.maxHp = unit.maxHp();
    // The attack shown is that of the first basic attack kind; the empty test guards front(),
    // which is undefined on an empty list.
    look.atk = unit.basicAttackManifests.empty() ? 0 : unit.getManifestAtk(unit.basicAttackManifests.front());
    look.form = unitFormOf(unit);
    look.star = unit.category == UnitCategory::champion || (unit.card && unit.card->isStartingUnit.value_or(false));
    look.width = static_cast<int>(std::max<std::int64_t>(1, unit.width));
    look.height = static_cast<int>(std::max<std::int64_t>(1, unit.height));
    look.selected = in.selected && in.selected->instanceId == unit.instanceId;
    // Dims the viewer's own concealed unit until it is revealed, so the player still sees it and
    // can tell that it is hidden.
    const bool dimmed =
        in.isViewers(unit) && (unit.hasStealth() || unit.isInvisible()) && !in.view.board().isRevealed(unit);
    look.opacity = dimmed ? 0.55 : 1.0;
    return look;
}

// Whether the human player's unit still has something to do this phase.
bool hasReadyAction(const BoardInputs& in, const UnitOnBoard& unit) {
    if (unit.owner != in.view.personsSeat())
        return false;
    // The battle phase does not look at the current seat, unlike the main phase below, where
    // abilities count just on the person's own turn.
    if (in.phase == GamePhase::battlePhase)
        return unit.canDeclareAttacks() && !unit.hasAttacked && !unit.isTapped;
    if (in.phase != GamePhase::mainPhase || in.currentSeat != in.view.personsSeat())
        return false;
    const auto abilities = ActivatedAbilitySystem::getActivatedAbilities(unit);
    for (std::size_t index = 0; index < abilities.size(); ++index)
        if (in.view.rules().activatedAbilityCheck(unit, index).canUse)
            return true;
    return false;
}

// Works in steps that build on each other: the tile, then sight and the shown unit, then the
// target tests, then the highlight and hover preview, and last the unit's look, which reuses those
// tests.
void fillCell(const BoardInputs& in, BoardCellModel& cell, bool moon) {
    const Position at = cell.position;
    const std::optional<Tile> tile = in.view.board().tileAt(at);
    cell.fill = baseFill(tile ? &*tile : nullptr, at, moon);
    if (tile) {
        cell.tileType = tile->type;
        cell.upgrade = tile->upgrade ? tile->upgrade->type : std::string();
        cell.artVariant = tile->artVariant.value_or("");
    }

    // Sight and the shown unit.
    cell.visible = in.visible(at);
    const MatchView::ShownUnit seen = in.view.board().shownAt(at);
    const BoardUnit& shown = seen.unit;
    const bool remembered = seen.remembered;
    // A remembered unit keeps its cell out of the fog even when the cell is unseen, and
    // memoryShade then marks it as memory instead. The night tint goes on lit cells alone, so an
    // unseen cell at night gets fog and no tint.
    const bool lit = cell.visible || remembered;
    cell.fog = lit ? 0.0 : kFogHidden;
    cell.night = lit && moon ? kMoonTint : 0.0;
    cell.memoryShade = remembered && !cell.visible;
    cell.bush = shown && tile && tile->providesConcealment();

    // The highlight, by its fixed order.
    const MatchView& view = in.view;
    const bool selectionCovers = in.selected && in.selected->occupiesPosition(at);
    const bool attackTarget = in.selected && view.person().selection().showAttacks && in.isAttackTarget(at);
    const bool attackableUpgrade =
        in.selected && view.person().selection().showAttacks && !attackTarget && in.isAttackableUpgrade(at);
    const auto* spell = std::get_if<input_mode::UnitTargeting>(&view.person().inputMode());
    const bool spellUnitTarget = spell && std::any_of(spell->candidates.begin(), spell->candidates.end(),
                                                      [&](const BoardUnit& target) { return target->position == at; });
    const auto* spellCell = std::get_if<input_mode::CellTargeting>(&view.person().inputMode());
    const auto* trap = std::get_if<input_mode::TrapPlacement>(&view.person().inputMode());
    const bool spellCellTarget =
        (spellCell && spellCell->card && spellCell->allows(at)) || (trap && trap->card && trap->allows(at));
    const auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&view.person().inputMode());
    const bool aiming = aim && aim->unit;
    const bool abilityCellTarget = aiming && !aim->unitTargeting && aim->allows(at);
    const bool abilityUnitTarget = aiming && aim->unitTargeting && shown && aim->allows(shown);
    const auto* placing = std::get_if<input_mode::AbilityPlacementTargeting>(&view.person().inputMode());
    const bool abilityPlacement = placing && placing->unit && placing->allows(at);
    const auto* tribute = std::get_if<input_mode::TributeSelection>(&view.person().inputMode());
    const auto* swap = std::get_if<input_mode::SwapTargeting>(&view.person().inputMode());
    const bool tributing = tribute && tribute->card && shown;
    const bool swapping = swap && swap->card && shown;
    // Hiding the setup banner also takes away the highlight of the setup cells, though not the
    // hover preview, which does not look at that flag.
    const bool setupTarget = in.phase == GamePhase::setup && !in.hideSetupBanner && !in.setupCells.empty() &&
                             candidateCovers(in.setupCells, at, in.setupSize);
    const bool deployTarget = in.deploying && view.person().pendingPlacement() &&
                              candidateCovers(view.person().pendingPlacement()->cells, at, in.deploySize);
    // A larger unit lights the cells that some reachable anchor would make it cover, less those it
    // already stands on; a single-cell unit lights the reachable cells themselves.
    const bool moveTarget = [&] {
        if (!in.selected || !view.person().selection().showMoves)
            return false;
        const Size2 size{static_cast<int>(in.selected->width), static_cast<int>(in.selected->height)};
        if (size.width == 1 && size.height == 1)
            return listHasCell(in.moveCells, at);
        return !in.selected->occupiesPosition(at) && coveringAnchor(in.moveCells, at, size) != nullptr;
    }();

    // The first match wins, so the order is the priority: the selected unit's own cell stays in
    // the selection colour even if it is a target too. Chosen is tested before candidate in the
    // tribute and swap pairs, because a picked unit that is still allowed would otherwise look
    // unpicked.
    if (selectionCovers)
        cell.highlight = CellHighlight::selection;
    else if (attackTarget)
        cell.highlight = in.onlySomeKindsReach(at) ? CellHighlight::attackTargetPartial : CellHighlight::attackTarget;
    else if (attackableUpgrade)
        cell.highlight = CellHighlight::attackableUpgrade;
    else if (spellUnitTarget || spellCellTarget || abilityCellTarget || abilityUnitTarget)
        cell.highlight = CellHighlight::effectTarget;
    else if (abilityPlacement)
        cell.highlight = CellHighlight::abilityPlacement;
    else if (tributing && tribute->picked(shown))
        cell.highlight = CellHighlight::tributeChosen;
    else if (tributing && tribute->allows(shown))
        cell.highlight = CellHighlight::tributeCandidate;
    else if (swapping && swap->picked(shown))
        cell.highlight = CellHighlight::swapChosen;
    else if (swapping && swap->allows(shown))
        cell.highlight = CellHighlight::swapCandidate;
    else if (moveTarget)
        cell.highlight = CellHighlight::moveTarget;
    else if (setupTarget || deployTarget)
        cell.highlight = CellHighlight::placementTarget;
    cell.hoverPreview = in.hoverPreview(at);

    // The unit drawn in the cell: 1 by 1 only.
    if (shown && shown->width <= 1 && shown->height <= 1) {
        // A remembered building looks as it was last seen.
        const MatchView::KnownUnit lastSeen = remembered ? in.view.board().lastSeen(*shown) : nullptr;
        // Without a stored last sight the live unit is drawn. Either way, ownership and the marks
        // set below are judged from the live unit.
        UnitLook look = lookOf(in, lastSeen ? *lastSeen : *shown);
        look.remembered = remembered;
        const bool own = shown->owner == view.personsSeat();
        look.isActiveUnit = own && in.view.person().currentBattleUnit() &&
                            in.view.person().currentBattleUnit()->instanceId == shown->instanceId;
        // The active unit has its own border, so it does not get the ready mark as well, and
        // hasReadyAction is then not even asked.
        look.hasReadyAction = !remembered && !look.isActiveUnit && hasReadyAction(in, *shown);
        // Set when a spell may take this unit, or when a cell-aimed ability both allows this cell
        // and has it in the hover preview.
        look.isEffectTarget = spellUnitTarget || (abilityCellTarget && cell.hoverPreview);
        look.isAttackTarget = attackTarget;
        look.isTributeTarget = tributing && tribute->allows(shown);
        look.isTributeSelected = tributing && tribute->picked(shown);
        look.isSwapTarget = swapping && swap->allows(shown);
        look.isSwapSelected = swapping && swap->picked(shown);
        cell.activeBorder = look.isActiveUnit;
        cell.unit = std::move(look);
    }
}

}  // namespace

quint32 highlightColor(CellHighlight highlight) {
    switch (highlight) {
        case CellHighlight::selection:
            return withOpacity(0xFFEB3B, 0.5);
        case CellHighlight::attackTarget:
            return withOpacity(0xFF9800, 0.5);
        case CellHighlight::attackTargetPartial:
            return withOpacity(0xFF9800, 0.25);
        case CellHighlight::attackableUpgrade:
            return withOpacity(0xFF5722, 0.4);
        case CellHighlight::effectTarget:
            return withOpacity(0x9C27B0, 0.5);
        case CellHighlight::abilityPlacement:
            return withOpacity(0xFFC107, 0.5);
        case CellHighlight::tributeChosen:
            return withOpacity(0xF44336, 0.7);
        case CellHighlight::tributeCandidate:
            return withOpacity(0xF44336, 0.4);
        case CellHighlight::swapChosen:
            return withOpacity(0x64FFDA, 0.7);
        case CellHighlight::swapCandidate:
            return withOpacity(0x009688, 0.4);
        case CellHighlight::moveTarget:
            return withOpacity(0x4CAF50, 0.5);
        case CellHighlight::placementTarget:
            return withOpacity(0x00BCD4, 0.8);
        case CellHighlight::none:
            break;
    }
    return 0;
}

quint32 tileTypeColor(std::optional<TileType> type) {
    if (!type)
        return theme::colors::tileUnknown;
    switch (*type) {
        case TileType::grass:
            return theme::colors::tileGrass;
        case TileType::stoneFloor:
            return theme::colors::tileStoneFloor;
        case TileType::river:
            return theme::colors::tileRiver;
        case TileType::bridge:
            return theme::colors::tileBridge;
        case TileType::water:
            return theme::colors::tileWater;
        case TileType::hazard:
            return theme::colors::tileHazard;
        case TileType::blocked:
            return theme::colors::tileBlocked;
        case TileType::bush:
            return theme::colors::tileBush;
        case TileType::coast:
            return theme::colors::tileCoast;
        case TileType::ocean:
            return theme::colors::tileOcean;
        case TileType::riverOcean:
            return theme::colors::tileRiverOcean;
    }
    return theme::colors::tileUnknown;
}

// A wood bridge or bush upgrade hides the terrain under it: a river tile with a wood bridge gets
// the bridge colour. Other upgrades leave the type's colour, and no tile gives the unknown one.
quint32 tileColor(const Tile* tile) {
    if (tile && tile->upgrade) {
        if (tile->upgrade->type == TileUpgrade::kWoodBridge)
            return theme::colors::tileBridge;
        if (tile->upgrade->type == TileUpgrade::kBush)
            return theme::colors::tileBush;
    }
    return tileTypeColor(tile ? std::optional<TileType>(tile->type) : std::nullopt);
}

// Follows the same precedence as tileColor, so icon and colour agree on an upgraded tile. No tile,
// or a type without an icon of its own, gives helpOutline.
char16_t tileIcon(const Tile* tile) {
    constexpr char16_t helpOutline = 0xe8fd;
    if (!tile)
        return helpOutline;
    if (tile->upgrade && tile->upgrade->type == TileUpgrade::kWoodBridge)
        return 0xea3c;  // architecture
    if (tile->upgrade && tile->upgrade->type == TileUpgrade::kBush)
        return 0xea63;  // park
    switch (tile->type) {
        case TileType::grass:
            return 0xf205;
        case TileType::stoneFloor:
            return 0xef4a;  // square
        case TileType::river:
            return 0xf084;  // water
        case TileType::bridge:
            return 0xea3c;
        case TileType::water:
            return 0xf084;
        case TileType::hazard:
            return 0xe002;  // warning
        case TileType::blocked:
            return 0xe14b;  // block
        case TileType::bush:
            return 0xea63;
        case TileType::coast:
            return 0xea3e;  // beach access
        case TileType::ocean:
            return 0xe532;  // sailing
        case TileType::riverOcean:
            break;
    }
    return helpOutline;
}

// Three turns of sun, then three of moon: turn 3 gives remainder 2 and is sun, turn 4 gives 3 and
// is moon, turn 7 starts over at 0. The second modulo is for turns below 1, as % keeps the sign:
// turn 0 gives -1, then 5, so moon.
bool isSunCycle(int turnNumber) {
    const int remainder = ((turnNumber - 1) % 6 + 6) % 6;
    return remainder < 3;
}

quint32 cycleFrameColor(int turnNumber) {
    return isSunCycle(turnNumber) ? theme::colors::cycleSun : theme::colors::cycleMoon;
}

quint32 cycleGlowColor(int turnNumber) {
    return isSunCycle(turnNumber) ? theme::colors::cycleSunGlow : theme::colors::cycleMoonGlow;
}

BoardViewModel makeBoardViewModel(const MatchView& view, bool hideSetupBanner) {
    BoardViewModel model;
    if (!view.hasMatch())
        return model;
    const BoardInputs in(view, hideSetupBanner);
    model.moon = !isSunCycle(view.turnNumber());
    for (int row = 0; row < BoardViewModel::kCells; ++row) {
        for (int col = 0; col < BoardViewModel::kCells; ++col) {
            BoardCellModel& cell = model.at({row, col});
            cell.position = {row, col};
            fillCell(in, cell, model.moon);
        }
    }

    // Units covering several cells: drawn once, when some cell of the footprint is seen and the unit is
    // not concealed from the viewer.
    for (const BoardUnit& unit : view.board().unitsInSight()) {
        // fillCell has already dealt with single-cell units, and moving ones are added below, so a
        // large unit in motion must be skipped here or it would be listed twice.
        if ((unit->width <= 1 && unit->height <= 1) || in.isMoving(*unit))
            continue;
        const std::vector<Position> footprint = unit->getOccupiedPositions();
        BoardViewModel::PlacedUnit placed;
        // Takes the smallest row and column, so the order of the footprint does not matter: (5,
        // 6), (4, 7), (4, 6), (5, 7) gives top 4, left 6. An empty footprint falls back to the
        // unit's position.
        placed.topRow = footprint.empty() ? unit->position.row : footprint.front().row;
        placed.leftCol = footprint.empty() ? unit->position.col : footprint.front().col;
        for (const Position& cell : footprint) {
            placed.topRow = std::min(placed.topRow, cell.row);
            placed.leftCol = std::min(placed.leftCol, cell.col);
        }
        placed.look = lookOf(in, *unit);
        model.largeUnits.push_back(std::move(placed));
    }

    // Units on their way: drawn where the viewer sees them (or where a remembered building stands), never
    // while concealed.
    for (const auto& [instanceId, drawn] : view.board().movingUnits()) {
        // A moving unit that is not in the viewer's sight comes back null and is left out, so its
        // movement does not give it away.
        const BoardUnit unit = view.board().unitInSight(instanceId);
        if (!unit)
            continue;
        BoardViewModel::MovingUnit moving;
        moving.row = drawn.row;
        moving.col = drawn.col;
        moving.look = lookOf(in, *unit);
        // A unit in motion is drawn at full opacity and without the selection mark, overriding
        // what lookOf chose.
        moving.look.selected = false;
        moving.look.opacity = 1.0;
        moving.look.isMoving = true;
        model.movingUnits.push_back(std::move(moving));
    }

    // Runs after the grid is filled, as it reads the highlights fillCell set; before that they
    // would still be at their defaults.
    if (in.selected) {
        model.selectedUnitId = in.selected->instanceId;
        for (const Position& cell : in.selected->getOccupiedPositions())
            if (model.at(cell).highlight == CellHighlight::selection)
                model.selectedCells.push_back(cell);
    }
    return model;
}

// Asks the same shownAt as fillCell, so the answer agrees with what the model shows in that cell;
// without a match it is null.
std::shared_ptr<UnitOnBoard> shownUnitAt(const MatchView& view, Position cell) {
    return view.hasMatch() ? view.board().shownAt(cell).unit : nullptr;
}

}  // namespace quorvane

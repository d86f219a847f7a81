// The game board's paint at 1920x1080: a mid-game board (units of both seats, fog, Moon tint) with the
// move highlights of a selected unit, painted whole as after a resize (all caches warm but the unit
// sprites' first use), and what a hover change repaints: the cells whose look changed and their area.
//
// The hand strip under it at the same size, painted whole (every card face, as after a scroll); the
// faces are kept from the first paint, as on the screen.
//
// The same board with its presentation layers busy (10 running effects, 20 unit overlays, 10 floating numbers):
// what one animation frame costs (the layers' frame step and the paint of what they ask to repaint, the
// board beneath included) and the area a frame repaints.
//
//   quorvane_bench_board_paint [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "content/tile_art_manager.h"
#include "content/ui_settings.h"
#include "controller/unified_game_controller.h"
#include "foundation/asset_bundle.h"
#include "foundation/json.h"
#include "foundation/virtual_clock.h"
#include "model/game_state.h"
#include "rules/vision_pass.h"
#include "screen_bench.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/vfx/hitsplat_overlay.h"
#include "ui/game/vfx/socket_notification_overlay.h"
#include "ui/game/vfx/unit_overlay_renderer.h"
#include "ui/game/vfx/vfx_renderer.h"

namespace {

using namespace quorvane;

// Cycle 4 (Moon) with up to eight units a side, in the battle phase with the person's acting unit selected
// in move mode.
struct MidGame {
    // Declared before the controller, so the clock exists when the match is made and is released
    // after the controller.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<UnifiedGameController> controller;

    MidGame() {
        controller = bench::newScreenMatch(clock);
        GameState& game = controller->match().arrangeState();
        game.phase = GamePhase::mainPhase;
        game.turnNumber = 4;
        game.currentPlayer = Player::player1;
        std::vector<std::shared_ptr<const CardModel>> units;
        // Only units of a single cell are kept, because the placement below reckons with one cell
        // per unit. The test for stats comes before the fields read through it, so a card without
        // stats is passed over.
        for (const auto& card : bench::packagedCardPool())
            if (card->isUnit() && card->stats && card->stats->width <= 1 && card->stats->height <= 1 &&
                !card->stats->isCastle)
                units.push_back(card);
        int placed = 0;
        for (int index = 0; index < 16 && index < static_cast<int>(units.size()); ++index) {
            const Player owner = index % 2 == 0 ? Player::player1 : Player::player2;
            // Player1 fills rows 9 to 11 and player2 rows 3 to 5, and the eight columns within a
            // side all differ, so no two of these units share a cell. Index 0 goes to {9, 2},
            // index 1 to {3, 3} and index 11 to {5, 2}, as 11 / 2 = 5, 5 % 3 = 2 and 11 % 11 = 0.
            const Position at{owner == Player::player1 ? 9 + (index / 2) % 3 : 3 + (index / 2) % 3, 2 + index % 11};
            auto unit = std::make_shared<UnitOnBoard>(units[static_cast<std::size_t>(index)],
                                                      game.generateInstanceId("bench"), owner, at);
            if (game.placeUnit(unit, at))
                ++placed;
        }
        calculateVision(game, Player::player1);
        calculateVision(game, Player::player2);
        // The shared battle phase, a unit of the person's acting: its move cells are highlighted.
        game.phase = GamePhase::battlePhase;
        // The first unit of the plain category becomes the acting one; champions and other
        // categories are passed over. The match is told first, then the focus, then the selection,
        // and the moves are switched on last, for the unit selected by then.
        for (const UnitRef& unit : game.getPlayerUnits(Player::player1)) {
            if (unit->category != UnitCategory::unit)
                continue;
            controller->match().arrangeBattleUnit(unit);
            controller->focus().setCurrentBattleUnit(unit);
            controller->interaction()->selectUnit(unit);
            controller->interaction()->toggleMoves();
            break;
        }
    }
};

// Built at the first call, inside a benchmark and not during static initialisation, then shared by
// the benchmarks of the process. What one of them changes through the controller, such as the
// hovered cell or the overlays, carries over to the next; the widgets are made anew each time.
MidGame& midGame() {
    static MidGame game;
    return game;
}

// The size follows the real screen layout. toAlignedRect rounds outwards: a left edge at 10.4 and
// a right edge at 110.6 become 10 and 111, so 101 pixels wide.
QSize boardSize() {
    const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(1920, 1080), UISettings::instance());
    return GameScreenLayout::inner(layout.board).toAlignedRect().size();
}

void BM_BoardFullFrame1920(benchmark::State& bench) {
    MidGame& game = midGame();
    GameBoardWidget board(*game.controller, game.controller->personInput());
    board.resize(boardSize());
    board.refresh();
    QImage frame(board.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The first paint warms the caches and is not timed. The scope ends this painter before
        // the loop opens its own, as a QImage takes one active painter at a time.
        QPainter warm(&frame);
        board.paintBoard(warm, QRegion(board.rect()));
    }
    for (auto _ : bench) {
        QPainter painter(&frame);
        board.paintBoard(painter, QRegion(board.rect()));
    }
    bench.counters["board_w"] = board.width();
    bench.counters["board_h"] = board.height();
}
BENCHMARK(BM_BoardFullFrame1920)->Unit(benchmark::kMillisecond);

// Times building the view model alone, with no widget, refresh or paint, so that its share of the
// cost of a change can be seen apart from the drawing.
void BM_BoardModelPerChange(benchmark::State& bench) {
    MidGame& game = midGame();
    for (auto _ : bench)
        benchmark::DoNotOptimize(makeBoardViewModel(*game.controller));
}
BENCHMARK(BM_BoardModelPerChange)->Unit(benchmark::kMicrosecond);

void BM_HandStripPaint1920(benchmark::State& bench) {
    MidGame& game = midGame();
    HandAreaWidget hand(*game.controller, game.controller->actions(), game.controller->personInput());
    const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(1920, 1080), UISettings::instance());
    hand.resize(GameScreenLayout::inner(layout.handArea).toAlignedRect().size());
    hand.refresh();
    QImage frame(hand.size(), QImage::Format_ARGB32_Premultiplied);
    hand.render(&frame);
    for (auto _ : bench)
        hand.render(&frame);
    bench.counters["cards"] = static_cast<double>(hand.model().cards.size());
}
BENCHMARK(BM_HandStripPaint1920)->Unit(benchmark::kMicrosecond);

// A hover moving from one move cell to the next: the cells it repaints and their share of the board.
void BM_BoardHoverChange(benchmark::State& bench) {
    MidGame& game = midGame();
    GameBoardWidget board(*game.controller, game.controller->personInput());
    board.resize(boardSize());
    board.refresh();
    const std::vector<Position> moves =
        game.controller->match().getValidMovePositions(game.controller->interaction()->selectedUnit());
    std::size_t step = 0;
    double cells = 0, area = 0;
    long changes = 0;
    for (auto _ : bench) {
        // The hover walks through the move cells and wraps: with 5 cells, steps 0 to 5 visit cells
        // 0, 1, 2, 3, 4 and 0. With no move cells it rests on {7, 7}, so steps after the first
        // bring no new hover.
        game.controller->interaction()->setHoveredPosition(moves.empty() ? Position{7, 7}
                                                                         : moves[step++ % moves.size()]);
        board.refresh();
        // The two figures describe the last refresh, so they are added up after each one. The
        // rectangles of a QRegion do not overlap, so their areas sum to the true pixel count.
        cells += board.lastRepaintedCells();
        for (const QRect& rect : board.lastRepaintedRegion())
            area += rect.width() * rect.height();
        ++changes;
    }
    bench.counters["cells_per_hover"] = cells / std::max(1L, changes);
    // A share of 1 would be the whole board: 7200 pixels per hover on a board of 900 by 900 give
    // 7200 / 810000, about 0.009. The max keeps the divisor at 1 or more.
    bench.counters["board_share_per_hover"] = area / std::max(1L, changes) / (board.width() * board.height());
}
BENCHMARK(BM_BoardHoverChange)->Unit(benchmark::kMicrosecond);

// Ten looping effects of every kind between the units, twenty overlays (kill stacks, shields, buffs,
// debuffs) and ten numbers.
void makeBoardBusy(MidGame& game, GameBoardWidget& board) {
    GameManager& manager = game.controller->match();
    MatchPresentation& channels = game.controller->presentation();
    UnitOverlayController& overlays = channels.overlays();
    // The board gets the channels before anything is emitted below, since a Qt signal reaches only
    // the receivers connected at that moment.
    board.showPresentation({overlays, channels.effects(), channels.hitsplats(), channels.socketNotifications()});
    board.refresh();
    std::vector<UnitRef> units;
    for (const UnitRef& unit : manager.state().allUnits())
        units.push_back(unit);
    // Five overlays of each kind are dealt round the units; with 16 units, indexes 16 to 19 return
    // to the first four. An empty list ends the loop before the modulo could divide by zero.
    for (int index = 0; index < 20 && !units.empty(); ++index) {
        const UnitOnBoard& unit = *units[static_cast<std::size_t>(index) % units.size()];
        switch (index % 4) {
            case 0:
                overlays.updateKillStackOverlay("bench_blade", 10, 3 + index % 7, unit);
                break;
            case 1:
                overlays.updateShieldOverlay(10, "bench_shield", 6, unit.instanceId);
                break;
            case 2:
                // Indexes 2, 10 and 18 pass "buff_flame" and 6 and 14 pass nothing, so both forms
                // of the call are covered.
                overlays.updateBuffOverlay("bench_buff_" + std::to_string(index), "physical", 3, 2, unit.instanceId,
                                           index % 8 == 2 ? std::optional<std::string>("buff_flame") : std::nullopt);
                break;
            default:
                overlays.updateDebuffOverlay("poison", "bench_debuff_" + std::to_string(index), 3, 1, unit.instanceId,
                                             true);
                break;
        }
    }
    const VfxCategory kinds[] = {VfxCategory::projectile, VfxCategory::impact, VfxCategory::aura, VfxCategory::beam,
                                 VfxCategory::trail};
    for (int index = 0; index < 10 && !units.empty(); ++index) {
        auto definition = std::make_shared<VfxDefinition>();
        VfxLayer layer;
        layer.category = kinds[index % 5];
        // Looping keeps the load steady; an effect that ran out would leave later frames with less
        // to draw.
        layer.loop = true;
        layer.colors = {VfxColor{0xFFFF7043, 0}, VfxColor{0xFF7E57C2, 1}};
        layer.projectileArc = 30;
        // Even indexes get particles. Ten effects go through the five kinds twice, and 5 is odd,
        // so each kind appears once with particles and once without: indexes 0 and 5 are both
        // projectiles, and only 0 has them.
        if (index % 2 == 0) {
            layer.particles = VfxParticleConfig{};
            layer.particles->count = 16;
            layer.particles->lifetime = 30;
        }
        definition->layers = {layer};
        VfxInstance instance;
        instance.id = "bench_vfx_" + std::to_string(index);
        instance.definition = definition;
        instance.startMicros = Clock::instance().nowMicros();
        instance.source = units[static_cast<std::size_t>(index) % units.size()]->position;
        instance.target = units[static_cast<std::size_t>(index + 3) % units.size()]->position;
        Q_EMIT channels.effects().onEffectStarted(instance);
    }
    for (int index = 0; index < 10 && !units.empty(); ++index) {
        const UnitOnBoard& unit = *units[static_cast<std::size_t>(index) % units.size()];
        HitsplatEvent number = HitsplatEvent::damage(3 + index, unit.position, unit.instanceId);
        // The suffix keeps the ids of the ten numbers apart.
        number.id += "_" + std::to_string(index);
        Q_EMIT game.controller->presentation().hitsplats().hitsplatStream(number);
    }
}

void BM_BoardBusyFrame1920(benchmark::State& bench) {
    MidGame& game = midGame();
    GameBoardWidget board(*game.controller, game.controller->personInput());
    board.resize(boardSize());
    board.refresh();
    makeBoardBusy(game, board);
    // Dereferenced only after makeBoardBusy, which hands the board its presentation channels.
    const BoardPresentationLayers& layers = *board.presentation();
    QImage frame(board.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&frame);
        board.paintBoard(warm, QRegion(board.rect()));
    }
    double area = 0;
    long frames = 0;
    for (auto _ : bench) {
        // The frame steps come first, because lastRepaint is read for what they ask to repaint.
        // Adding the regions forms a union, so pixels wanted by two layers are painted and counted
        // once.
        layers.overlays()->frame();
        layers.effects()->frame();
        layers.numbers()->frame();
        layers.socketPopups()->frame();
        QRegion dirty = layers.overlays()->lastRepaint() + layers.effects()->lastRepaint() +
                        layers.numbers()->lastRepaint() + layers.socketPopups()->lastRepaint();
        {
            // The board beneath is repainted first, clipped to the dirty area, and the painter
            // closes before the layers render into the same image.
            QPainter painter(&frame);
            painter.setClipRegion(dirty);
            board.paintBoard(painter, dirty);
        }
        // The empty render flags leave out the window background and child widgets that
        // QWidget::render draws by default; a background fill would cover the board just painted.
        for (QWidget* layer : {static_cast<QWidget*>(layers.overlays()), static_cast<QWidget*>(layers.effects()),
                               static_cast<QWidget*>(layers.numbers())})
            layer->render(&frame, QPoint(), dirty, QWidget::RenderFlags());
        for (const QRect& rect : dirty)
            area += rect.width() * rect.height();
        ++frames;
    }
    // Read back from the layers after the run, so the counters show the load they really held.
    bench.counters["effects"] = static_cast<double>(layers.effects()->effects().size());
    bench.counters["overlays"] = static_cast<double>(layers.overlays()->content().overlays.size());
    bench.counters["numbers"] = static_cast<double>(layers.numbers()->numbers().size());
    bench.counters["repainted_px_per_frame"] = area / std::max(1L, frames);
    bench.counters["board_share_per_frame"] = area / std::max(1L, frames) / (board.width() * board.height());
}
BENCHMARK(BM_BoardBusyFrame1920)->Unit(benchmark::kMillisecond);

}  // namespace

// Loading the tile art is passed in as a callback and not done here, so runScreenBenchmarks
// decides when it happens.
int main(int argc, char** argv) {
    return quorvane::bench::runScreenBenchmarks(argc, argv, [] { quorvane::TileArtManager::instance().initialize(); });
}

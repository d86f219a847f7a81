// The game board's paint at 1920x1080: a mid-game board (units of both seats, fog, Moon tint) with the
// move highlights of a selected unit, painted whole as after a resize (all caches warm but the unit
// sprites' first use), and what a hover change repaints: the cells whose look changed and their area.
//
//   quorvane_bench_board_paint [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QPainter>

#include "bench_support.h"
#include "content/tile_art_manager.h"
#include "content/ui_settings.h"
#include "controller/unified_game_controller.h"
#include "foundation/asset_bundle.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "model/game_state.h"
#include "model/match_context.h"
#include "rules/vision_pass.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_layout.h"

namespace {

using namespace quorvane;

// Cycle 4 (Moon) with up to eight units a side, in the battle phase with the person's acting unit selected
// in move mode.
struct MidGame {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<UnifiedGameController> controller;

    MidGame() {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        controller = std::make_unique<UnifiedGameController>(
            config, std::make_shared<MatchContext>(*clock, std::make_shared<Random>(5)));
        QCoro::waitFor(controller->initialize(bench::packagedCardPool()));
        GameState& game = controller->gameManager->arrangeState();
        game.phase = GamePhase::mainPhase;
        game.turnNumber = 4;
        game.currentPlayer = Player::player1;
        std::vector<std::shared_ptr<const CardModel>> units;
        for (const auto& card : bench::packagedCardPool())
            if (card->isUnit() && card->stats && card->stats->width <= 1 && card->stats->height <= 1 &&
                !card->stats->isCastle)
                units.push_back(card);
        int placed = 0;
        for (int index = 0; index < 16 && index < static_cast<int>(units.size()); ++index) {
            const Player owner = index % 2 == 0 ? Player::player1 : Player::player2;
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
        for (const UnitRef& unit : game.getPlayerUnits(Player::player1)) {
            if (unit->category != UnitCategory::unit)
                continue;
            controller->gameManager->arrangeBattleUnit(unit);
            controller->currentBattleUnit = unit;
            controller->state->selectUnit(unit);
            controller->state->toggleMoves();
            break;
        }
    }
};

MidGame& midGame() {
    static MidGame game;
    return game;
}

QSize boardSize() {
    const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(1920, 1080), UISettings::instance());
    return GameScreenLayout::inner(layout.board).toAlignedRect().size();
}

void BM_BoardFullFrame1920(benchmark::State& bench) {
    MidGame& game = midGame();
    GameBoardWidget board(*game.controller);
    board.resize(boardSize());
    board.refresh();
    QImage frame(board.size(), QImage::Format_ARGB32_Premultiplied);
    {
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

void BM_BoardModelPerChange(benchmark::State& bench) {
    MidGame& game = midGame();
    for (auto _ : bench)
        benchmark::DoNotOptimize(makeBoardViewModel(*game.controller));
}
BENCHMARK(BM_BoardModelPerChange)->Unit(benchmark::kMicrosecond);

// A hover moving from one move cell to the next: the cells it repaints and their share of the board.
void BM_BoardHoverChange(benchmark::State& bench) {
    MidGame& game = midGame();
    GameBoardWidget board(*game.controller);
    board.resize(boardSize());
    board.refresh();
    const std::vector<Position> moves =
        game.controller->gameManager->getValidMovePositions(game.controller->state->selectedUnit());
    std::size_t step = 0;
    double cells = 0, area = 0;
    long changes = 0;
    for (auto _ : bench) {
        game.controller->state->setHoveredPosition(moves.empty() ? Position{7, 7} : moves[step++ % moves.size()]);
        board.refresh();
        cells += board.lastRepaintedCells();
        for (const QRect& rect : board.lastRepaintedRegion())
            area += rect.width() * rect.height();
        ++changes;
    }
    bench.counters["cells_per_hover"] = cells / std::max(1L, changes);
    bench.counters["board_share_per_hover"] = area / std::max(1L, changes) / (board.width() * board.height());
}
BENCHMARK(BM_BoardHoverChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Log::setEnabled(false);
    TileArtManager::instance().initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

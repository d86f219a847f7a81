// The heap over a session of spectated matches at 1920x1080: the development screen ("/ai-vs-ai", the
// first personality on both sides, the fastest announcements, automatic restart) plays seeded matches one
// after another in real time, and the heap in use (malloc's figures, whole process) is printed when each
// match is over, with the bytes the card art cache and the unit sprites keep (both bounded). The goal: the
// tenth match's heap within 10 MB of the first's.
//
//   quorvane_bench_spectated_session_heap [matches, default 10] [first seed, default 11] [minutes, default 30]

#include <malloc.h>

#include <QCheckBox>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "content/tile_art_manager.h"
#include "controller/match_view.h"
#include "controller/unified_game_controller.h"
#include "foundation/log.h"
#include "spectated_screen.h"
#include "ui/card_art_cache.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/game/unit_art_painter.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/theme.h"

namespace {

using namespace quorvane;
using bench::runEventLoopFor;

double heapMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ClientApplication application(argc, argv);
    theme::apply(application);
    Log::setEnabled(false);
    const int matches = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 11;
    const int minutes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    QTemporaryDir data;
    if (qEnvironmentVariableIsEmpty("LOCALAPPDATA"))
        qputenv("LOCALAPPDATA", data.path().toUtf8());
    DatabaseInitializer(DatabaseHelper::instance()).initialize();
    TileArtManager::instance().initialize();

    MainWindow window;
    AIvsAIUnifiedScreen* screen = bench::openSpectatedScreen(window, [seed = firstSeed]() mutable { return seed++; });
    if (!screen)
        return 1;
    screen->setupView()->speedSlider()->setValue(screen->setupView()->speedSlider()->minimum());
    screen->setupView()->autoRestartSwitch()->setChecked(true);
    screen->startGame();

    // Each match's heap is read once it is over, its result shown: the same moment of every match (the
    // next match's intro holds large pictures while it runs).
    std::vector<double> heaps;
    bool wasOver = false;
    const int limitMs = minutes * 60'000;
    for (int elapsed = 0; static_cast<int>(heaps.size()) < matches && elapsed < limitMs; elapsed += 250) {
        runEventLoopFor(250);
        UnifiedGameController* controller = screen->controller();
        const bool over = controller && MatchView(*controller).phase() == GamePhase::gameOver;
        const bool ended = over && !wasOver;
        wasOver = over;
        if (!ended)
            continue;
        runEventLoopFor(500);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        heaps.push_back(heapMb());
        std::printf(
            "after match %zu: heap %.1f MB (%+.1f MB from the first), card art kept %.1f MB, unit sprites "
            "kept %.1f MB\n",
            heaps.size(), heaps.back(), heaps.back() - heaps.front(),
            static_cast<double>(CardArtCache::instance().keptBytes()) / (1024.0 * 1024.0),
            static_cast<double>(UnitArtPainter::keptSpriteBytes()) / (1024.0 * 1024.0));
    }
    if (static_cast<int>(heaps.size()) < matches)
        std::printf("only %zu matches ended within %d minutes\n", heaps.size(), minutes);
    screen->close();
    DevMatchSources::setForTesting(std::nullopt);
    return 0;
}

#pragma once

#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "content/map_loader.h"
#include "foundation/random.h"
#include "model/match_context.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"

// The spectated-match benchmarks open the AI-vs-AI screen at 1920x1080 the way the client does.
namespace quorvane::bench {

inline void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens the AI-vs-AI screen in the window, its matches seeded by `nextSeed` and played on the first map,
// and waits until a match can start; null (with a line on stderr) when it cannot.
inline AIvsAIUnifiedScreen* openSpectatedScreen(MainWindow& window, std::function<std::uint64_t()> nextSeed) {
    DevMatchSources sources = DevMatchSources::fromStores();
    sources.makeContext = [nextSeed = std::move(nextSeed)] {
        return std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(nextSeed()),
                                              MapLoader::instance().mapData());
    };
    sources.pick = [](std::size_t) { return std::size_t{0}; };
    DevMatchSources::setForTesting(sources);

    window.resize(1920, 1080);
    auto* router = new Router(&window);
    MyApp::registerRoutes(*router);
    router->setGeometry(window.rect());
    router->pushNamed("/ai-vs-ai");
    window.show();
    auto* screen = qobject_cast<AIvsAIUnifiedScreen*>(router->currentPage());
    for (int waited = 0; screen && !screen->choices().canStart() && waited < 200; ++waited)
        runEventLoopFor(50);
    if (!screen || !screen->choices().canStart()) {
        std::fprintf(stderr, "the spectated match could not start\n");
        return nullptr;
    }
    return screen;
}

}  // namespace quorvane::bench

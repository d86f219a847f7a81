// The client's window with one screen that runs a match, closed at a chosen step of that match, then
// ended as the client ends: the screens go, the later-work queue runs out, and the application goes.
// A test starts it as a child process and kills it when it does not end (a hang at quit).
//
//   quorvane_quit_probe <screen> <close after, in steps of the match>
//
// Screens: "spectated" (two computer seats), "person" (a person against the computer), "scenario" (the
// scenario runner), "story" (an episode's battle), "lan" (a LAN host, its joiner in the same process) and
// "online" (two seats of the stand-in server). Everything runs on a virtual clock; the people at the match
// act once per step (100 ms of it), and the window closes at the given step counted from the moment the
// window's screen has a match controller. Prints "closing with a match" as it closes the window, and
// "quit took <n> ms" from the close to the application's end. Ends with 0 once everything is gone, or
// with 3 when a match controller outlives the screens' end (something the application would destroy at
// its very end, while Qt throws its queued events away, still holds it).

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

#include "ai/ai_personality_manager.h"
#include "content/app_mode_config.h"
#include "controller/controller_fixture.h"
#include "controller/story_battle.h"
#include "controller/unified_game_controller.h"
#include "foundation/preference_store.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "model/game_state.h"
#include "scenarios/scenario_library.h"
#include "support/scripted_person.h"
#include "support/widgets/packaged_gameplay_sources.h"
#include "support/widgets/quit_probe_screen.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/shell/router.h"
#include "ui/story/story_gameplay_screen.h"

namespace quorvane::testing {
namespace {

// Virtual time between two steps of the people at the match.
constexpr std::int64_t kProbeStepMs = 100;
// A screen whose match has not started after this many steps closes all the same (and says so).
constexpr int kProbeStartSteps = 3'000;

QCoro::Task<UnifiedGameController::CardPool> loadProbeCards(bool) {
    co_return packagedControllerPool();
}

QCoro::Task<DevMatchSources::Personalities> loadProbePersonalities() {
    AIPersonalityManager::instance().loadAll();
    co_return AIPersonalityManager::instance().enabled();
}

// The development screens' sources: the packaged cards and personalities, each match on `clock`.
void useProbeDevSources(Clock& clock) {
    DevMatchSources sources;
    sources.loadCards = loadProbeCards;
    sources.loadPersonalities = loadProbePersonalities;
    sources.makeContext = [&clock] { return std::make_shared<MatchContext>(clock, std::make_shared<Random>(11)); };
    sources.pick = [](std::size_t) { return std::size_t{0}; };
    DevMatchSources::setForTesting(sources);
}

// A screen whose match seat 1 is a person's: the scripted person decides once per step.
template <typename Page>
QuitProbeScreen personProbeScreen(Page* page, std::function<UnifiedGameController*(Page&)> controllerOf) {
    QuitProbeScreen screen;
    auto controller = [page = QPointer<Page>(page), controllerOf]() -> UnifiedGameController* {
        return page ? controllerOf(*page) : nullptr;
    };
    screen.controllers = [controller] { return std::vector<UnifiedGameController*>{controller()}; };
    screen.step = [person = std::make_shared<ScriptedPerson>(), controller] {
        UnifiedGameController* c = controller();
        if (!c || c->isDisposed())
            return;
        if (const auto decision = person->decide(*c))
            ControllerPersonDriver(*c, true).carryOut(*decision);
    };
    return screen;
}

const ScenarioDefinition& probeScenario() {
    for (const ScenarioDefinition& scenario : ScenarioLibrary::scenarios())
        if (scenario.aiEnabled)
            return scenario;
    return ScenarioLibrary::scenarios().front();
}

// Opens the screen on the window's `router`; no controllers for an unknown name.
QuitProbeScreen openProbeScreen(const std::string& name, QWidget& window, Router& router, VirtualClock& clock) {
    if (name == "spectated") {
        useProbeDevSources(clock);
        auto* page = new AIvsAIUnifiedScreen;
        router.push(page, "/ai-vs-ai");
        if (QSlider* speed = page->setupView()->speedSlider())
            speed->setValue(speed->maximum());
        QuitProbeScreen screen;
        screen.controllers = [page = QPointer<AIvsAIUnifiedScreen>(page)] {
            return std::vector<UnifiedGameController*>{page ? page->controller() : nullptr};
        };
        // START BATTLE once the personalities are in, as a person would press it.
        screen.step = [page = QPointer<AIvsAIUnifiedScreen>(page), started = std::make_shared<bool>(false)] {
            if (page && !*started && page->view() == AIvsAIUnifiedScreen::View::setup) {
                *started = true;
                page->startGame();
            }
        };
        return screen;
    }
    if (name == "person") {
        DebugGameplayScreen::setSourcesForTesting(packagedGameplaySources(clock, 11));
        auto* page = new DebugGameplayScreen(GameModeSelection{});
        router.push(page, "/debug-gameplay");
        return personProbeScreen<DebugGameplayScreen>(page, [](DebugGameplayScreen& p) { return p.controller(); });
    }
    if (name == "scenario") {
        useProbeDevSources(clock);
        auto* page = new ScenarioGameplayScreen(probeScenario());
        router.push(page, "/scenario-gameplay");
        return personProbeScreen<ScenarioGameplayScreen>(page,
                                                         [](ScenarioGameplayScreen& p) { return p.controller(); });
    }
    if (name == "story") {
        // The first packaged episode with a battle, straight to its battle; the progress goes to the
        // process's store (under the test's data folder).
        useProbeDevSources(clock);
        auto* page = new StoryGameplayScreen("ep_01_awakening", true);
        router.push(page, "/story-gameplay");
        return personProbeScreen<StoryGameplayScreen>(
            page, [](StoryGameplayScreen& p) { return p.battle() ? p.battle()->controller() : nullptr; });
    }
    if (name == "lan")
        return openLanProbeScreen(window, router, clock);
    if (name == "online")
        return openOnlineProbeScreen(window, router, clock);
    return {};
}

// Runs the probe; returns the exit code.
int runQuitProbe(int argc, char** argv, QElapsedTimer& sinceClose) {
    const std::string name = argv[1];
    const int closeAfterSteps = std::atoi(argv[2]);
    ClientApplication application(argc, argv);
    auto clock = std::make_shared<VirtualClock>();
    Clock::setInstance(clock);
    PreferenceStore::setInstance(std::make_shared<MemoryPreferenceStore>());
    AppModeConfig::setCurrentForTesting(AppMode::debug);

    MainWindow window;
    // The smallest window the client allows: what is pending at quit does not depend on the size, and
    // every frame of the match paints far fewer pixels.
    window.resize(window.minimumSize());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* router = new Router(&window);
    layout->addWidget(router);
    router->push(new QWidget, "/main-menu");
    window.show();
    QuitProbeScreen screen = openProbeScreen(name, window, *router, *clock);
    if (!screen.controllers) {
        std::fprintf(stderr, "unknown screen: %s\n", name.c_str());
        return 2;
    }
    // The match controllers at the close.
    std::vector<QPointer<UnifiedGameController>> controllers;
    int steps = 0;
    int stepsInMatch = 0;
    bool closed = false;
    const TimerId stepper = clock->periodic(kProbeStepMs, [&] {
        if (closed)
            return;
        ++steps;
        screen.step();
        const std::vector<UnifiedGameController*> now = screen.controllers();
        const bool withMatch = !now.empty() && now.front();
        if (withMatch ? stepsInMatch++ < closeAfterSteps : steps < kProbeStartSteps)
            return;
        closed = true;
        for (UnifiedGameController* controller : now)
            controllers.emplace_back(controller);
        std::string at;
        if (withMatch && !now.front()->status().isInitializing()) {
            const GameState& game = now.front()->match().state();
            at = " (cycle " + std::to_string(game.turnNumber) + ", " + std::string(displayForm(game.phase)) + ")";
        }
        std::printf("closing%s%s after %d steps\n", withMatch ? " with a match" : "", at.c_str(), steps);
        std::fflush(stdout);
        sinceClose.start();
        window.close();
    });
    const int result = ClientApplication::exec();
    clock->cancel(stepper);
    ClientApplication::closeDown(window);
    clock->setHoldWhile(nullptr);
    for (const QPointer<UnifiedGameController>& controller : controllers)
        if (controller) {
            std::puts("a match controller outlived the screens");
            return 3;
        }
    return result;
}

}  // namespace
}  // namespace quorvane::testing

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s spectated|person|scenario|story|lan|online <close after steps>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Line by line: a run killed as hung still shows how far it came.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QElapsedTimer sinceClose;
    const int result = quorvane::testing::runQuitProbe(argc, argv, sinceClose);
    if (sinceClose.isValid())
        std::printf("quit took %lld ms\n", static_cast<long long>(sinceClose.elapsed()));
    return result;
}

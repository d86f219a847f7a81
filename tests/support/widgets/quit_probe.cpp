// The client's window with one screen that runs a match, closed at a chosen moment of that match, then
// ended as the client ends: the screens go, the later-work queue runs out, and the application goes.
// A test starts it as a child process and kills it when it does not end (a hang at quit).
//
//   quorvane_quit_probe <screen> <close at, in ms>
//
// Screens: "spectated" (two computer seats), "person" (a person against the computer), "scenario" (the
// scenario runner). Everything runs on a virtual clock, so the moment is the same in every run. Prints
// "closing" as it closes the window. Ends with 0 once everything is gone, or with 3 when the screen's match
// controller outlives the screens' end (something the application would destroy at its very end, while
// Qt throws its queued events away, still holds it).

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

#include "ai/ai_personality_manager.h"
#include "content/app_mode_config.h"
#include "controller/controller_fixture.h"
#include "controller/unified_game_controller.h"
#include "foundation/preference_store.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "scenarios/scenario_library.h"
#include "support/scripted_person.h"
#include "support/widgets/packaged_gameplay_sources.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/shell/router.h"

namespace quorvane::testing {
namespace {

// How often the scripted person looks at its match.
constexpr std::int64_t kPersonStepMs = 100;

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

void useProbePersonSources(Clock& clock) {
    DebugGameplayScreen::setSourcesForTesting(packagedGameplaySources(clock, 11));
}

// Plays seat 1 of the screen's current match, one decision per step.
void playPerson(Clock& clock, std::function<UnifiedGameController*()> controller) {
    auto person = std::make_shared<ScriptedPerson>();
    clock.periodic(kPersonStepMs, [person, controller = std::move(controller)] {
        UnifiedGameController* c = controller();
        if (!c || c->isDisposed())
            return;
        if (const auto decision = person->decide(*c))
            ControllerPersonDriver(*c, true).carryOut(*decision);
    });
}

const ScenarioDefinition& probeScenario() {
    for (const ScenarioDefinition& scenario : ScenarioLibrary::scenarios())
        if (scenario.aiEnabled)
            return scenario;
    return ScenarioLibrary::scenarios().front();
}

// Opens the screen on `router`; false for an unknown name.
// The screen's controller, once it has one.
using ControllerOf = std::function<UnifiedGameController*()>;

// Opens the screen on `router` and tells how to find its controller; empty for an unknown name.
ControllerOf openProbeScreen(const std::string& screen, Router& router, Clock& clock) {
    if (screen == "spectated") {
        useProbeDevSources(clock);
        auto* page = new AIvsAIUnifiedScreen;
        router.push(page, "/ai-vs-ai");
        if (QSlider* speed = page->setupView()->speedSlider())
            speed->setValue(speed->maximum());
        // START BATTLE once the personalities are in, as a person would press it.
        auto started = std::make_shared<bool>(false);
        clock.periodic(kPersonStepMs, [page = QPointer<AIvsAIUnifiedScreen>(page), started] {
            if (page && !*started && page->view() == AIvsAIUnifiedScreen::View::setup) {
                *started = true;
                page->startGame();
            }
        });
        return [page = QPointer<AIvsAIUnifiedScreen>(page)] { return page ? page->controller() : nullptr; };
    }
    if (screen == "person") {
        useProbePersonSources(clock);
        auto* page = new DebugGameplayScreen(GameModeSelection{});
        router.push(page, "/debug-gameplay");
        ControllerOf controller = [page = QPointer<DebugGameplayScreen>(page)] {
            return page ? page->controller() : nullptr;
        };
        playPerson(clock, controller);
        return controller;
    }
    if (screen == "scenario") {
        useProbeDevSources(clock);
        auto* page = new ScenarioGameplayScreen(probeScenario());
        router.push(page, "/scenario-gameplay");
        ControllerOf controller = [page = QPointer<ScenarioGameplayScreen>(page)] {
            return page ? page->controller() : nullptr;
        };
        playPerson(clock, controller);
        return controller;
    }
    return {};
}

}  // namespace
}  // namespace quorvane::testing

int main(int argc, char** argv) {
    using namespace quorvane;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s spectated|person|scenario <close at ms>\n", argv[0]);
        return 2;
    }
    const std::string screen = argv[1];
    const std::int64_t closeAtMs = std::atoll(argv[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ClientApplication application(argc, argv);
    auto clock = std::make_shared<VirtualClock>();
    Clock::setInstance(clock);
    PreferenceStore::setInstance(std::make_shared<MemoryPreferenceStore>());
    AppModeConfig::setCurrentForTesting(AppMode::debug);

    MainWindow window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* router = new Router(&window);
    layout->addWidget(router);
    router->push(new QWidget, "/main-menu");
    window.show();
    const quorvane::testing::ControllerOf controllerOf = quorvane::testing::openProbeScreen(screen, *router, *clock);
    if (!controllerOf) {
        std::fprintf(stderr, "unknown screen: %s\n", screen.c_str());
        return 2;
    }
    // The screen's controller at the close.
    QPointer<UnifiedGameController> controller;
    clock->singleShot(closeAtMs, [&] {
        controller = controllerOf();
        std::printf("closing%s\n", controller ? " with a match" : "");
        std::fflush(stdout);
        window.close();
    });
    const int result = ClientApplication::exec();
    ClientApplication::closeDown(window);
    if (controller) {
        std::puts("the match controller outlived the screens");
        return 3;
    }
    return result;
}

/*
 * Gives the tests of the development screens replaceable sources for cards, personalities, match
 * contexts and random picks. The constructor installs them for the whole program, and each one
 * reads the fixture's fields when it is called, so a test steers a start by setting fields
 * beforehand. Held loads wait on a gate that the test completes. The destructor first lets the
 * remaining tasks end and only then removes the sources.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ai/ai_personality_manager.h"
#include "content/animation_config.h"
#include "controller/controller_fixture.h"
#include "foundation/completer.h"
#include "foundation/task_guard.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/game/selection_popup.h"
#include "ui/shell/router.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {

// The development screens over the packaged card pool and the packaged personalities, each match on the
// virtual clock with a seeded generator; a test may hold the card import open (`holdImport`) to act
// while a start awaits it.
class DevScreenTest : public UiTest {
protected:
    // The sources capture this fixture, so they must not stay installed after it is gone.
    DevScreenTest() {
        DevMatchSources sources;
        sources.loadCards = [this](bool clearExisting) { return cardPool(clearExisting); };
        sources.loadPersonalities = [this] { return personalities(); };
        sources.makeContext = [this] {
            auto context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(seed));
            if (onContext)
                onContext(context);
            return context;
        };
        // With no picks queued the first entry is chosen. Otherwise a queued number is wrapped
        // into range: 7 among 5 gives 2.
        sources.pick = [this](std::size_t count) { return picks.empty() ? std::size_t{0} : nextPick() % count; };
        DevMatchSources::setForTesting(sources);
    }
    ~DevScreenTest() override {
        // A load that is still held would never end; completing its gate lets the coroutine run
        // out while the fixture's fields still exist.
        for (const auto& gate : {importGate, personalityGate})
            if (gate && !gate->isCompleted())
                gate->complete();
        // The screens are gone: what their matches left running ends on the next turns.
        advance(1000);
        DevMatchSources::setForTesting(std::nullopt);
        AnimationConfig::resetForTesting();
    }

    // The call is recorded and logged before it can fail or wait, so failed and held imports count
    // as well. The local copy of the gate keeps it alive if another import replaces the field.
    QCoro::Task<UnifiedGameController::CardPool> cardPool(bool clearExisting) {
        imports.push_back(clearExisting);
        Log::line("CardLoader", "Imported the packaged cards");
        if (failImport)
            throw std::runtime_error("card store unreadable");
        if (holdImport) {
            importGate = std::make_shared<Completer<void>>();
            std::shared_ptr<Completer<void>> gate = importGate;
            co_await gate->future();
        }
        co_return emptyPool ? UnifiedGameController::CardPool{} : packagedControllerPool();
    }

    QCoro::Task<DevMatchSources::Personalities> personalities() {
        if (holdPersonalities) {
            personalityGate = std::make_shared<Completer<void>>();
            std::shared_ptr<Completer<void>> gate = personalityGate;
            co_await gate->future();
        }
        AIPersonalityManager::instance().loadAll();
        co_return AIPersonalityManager::instance().enabled();
    }

    // The queue must not be empty; the caller checks that first.
    std::size_t nextPick() {
        const std::size_t pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    // Tests the condition before each step and once more after the last. The defaults allow 400
    // steps of 50 ms, 20 seconds of virtual time.
    template <typename Condition>
    bool waitFor(Condition condition, int steps = 400, std::int64_t stepMs = 50) {
        for (int step = 0; step < steps && !condition(); ++step)
            advance(stepMs);
        return condition();
    }
    // The second round handles what the first one has posted in turn. A null widget fails the test
    // but returns only from this helper.
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processEvents();
        processEvents();
    }

    std::uint64_t seed = 5;
    // Called with each new match's context, just before its controller is made.
    std::function<void(const std::shared_ptr<MatchContext>&)> onContext;
    bool failImport = false;
    bool emptyPool = false;
    std::vector<std::size_t> picks;
    std::vector<bool> imports;
    bool holdImport = false;
    std::shared_ptr<Completer<void>> importGate;
    bool holdPersonalities = false;
    std::shared_ptr<Completer<void>> personalityGate;
};

}  // namespace quorvane::testing

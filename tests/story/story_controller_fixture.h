/*
 * Runs a StoryController in virtual time and turns its callbacks into lines of text that tests
 * compare. Set-up installs the clock, builds the controller and wires the callbacks; play then
 * loads a scripted episode and starts playback as a detached coroutine. Playback suspends at
 * dialogue, choices and timed beats, so a test follows an input or a clock move with settle, which
 * lets the suspended code run on. takeTrace hands over the lines written so far and leaves the
 * trace empty for the next check.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include "foundation/task_guard.h"
#include "foundation/virtual_clock.h"
#include "story/story_controller.h"
#include "story_log_capture.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// A story controller on a clock that moves only when the test advances it. Every callback writes one line
// to `trace_`, so a test can check what the views were told and in which order.
class StoryControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock goes in before the controller exists, so nothing the controller does can read
        // the previous one.
        previousClock_ = Clock::setInstance(clock_);
        controller_ = std::make_unique<StoryController>();
        wireCallbacks();
    }

    void wireCallbacks() {
        auto& c = *controller_;
        c.onCharacterChange = [this](const std::string& id, const std::string& expression, const std::string& position,
                                     bool visible) {
            trace_.push_back("character " + id + " " + expression + " " + position + (visible ? " shown" : " hidden"));
        };
        c.onBackgroundChange = [this](const std::string& id) { trace_.push_back("background " + id); };
        c.onHighlight = [this](const std::string& target, const std::optional<std::string>& filter, bool active) {
            trace_.push_back("highlight " + target + " " + filter.value_or("-") + (active ? " on" : " off"));
        };
        c.onIllustration = [this](const std::string& path, const std::optional<std::string>& caption,
                                  const std::string& position, double scale, const std::string& transition,
                                  bool visible) {
            // std::to_string writes six decimals and the first three characters are kept, so 0.5
            // becomes "0.500000" and then "0.5".
            trace_.push_back("illustration " + path + " " + caption.value_or("-") + " " + position + " " +
                             std::to_string(scale).substr(0, 3) + " " + transition + (visible ? " shown" : " hidden"));
        };
        c.onGameAction = [this](const std::string& action, const std::optional<Json>& params) -> QCoro::Task<void> {
            trace_.push_back("action " + action + " " + (params ? params->dump() : "null"));
            co_return;
        };
        c.onPauseGame = [this](bool paused) { trace_.push_back(paused ? "pause" : "resume"); };
        c.onSceneComplete = [this](const StoryScene& scene) { trace_.push_back("scene complete " + scene.id); };
        c.onEpisodeComplete = [this](const StoryEpisode& episode, bool victory) {
            trace_.push_back("episode complete " + episode.id + (victory ? " victory" : " defeat"));
        };
    }

    void TearDown() override {
        // Disposal releases waiting playback, which resumes through posted events and still uses
        // the controller. The events have to run before the controller is destroyed.
        controller_->dispose();
        settle();
        controller_.reset();
        settle();
        Clock::setInstance(previousClock_);
    }

    static std::shared_ptr<const StoryEpisode> episode(const std::string& scenesJson) {
        return std::make_shared<const StoryEpisode>(
            StoryEpisode::fromJson(Json::parse(R"({"id": "ep", "title": "Episode", "scenes": )" + scenesJson + "}")));
    }

    // Loads the episode and starts playback without waiting for it; `playbackEnded_` tells when it returns.
    void play(const std::string& scenesJson) {
        controller_->loadEpisode(episode(scenesJson));
        trace_.clear();
        playbackEnded_ = false;
        // The state is passed as parameters and not captured: captures live in the lambda object,
        // which is gone once play returns, while the coroutine may still be suspended. Parameters
        // are kept in the coroutine's own frame.
        auto run = [](StoryController& controller, bool& ended) -> QCoro::Task<void> {
            co_await controller.startPlayback();
            ended = true;
        };
        spawnDetached(run(*controller_, playbackEnded_), "test");
        settle();
    }

    // Runs everything that is due now (resumed waiters are posted events).
    static void settle() {
        // A resumed waiter can post further events, so the queue is processed repeatedly. Twenty
        // passes is a fixed limit, not a check that nothing is left.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    void advance(std::int64_t ms) {
        clock_->advance(ms);
        settle();
    }

    void advanceDialogue() {
        controller_->advanceDialogue();
        settle();
    }

    std::vector<std::string> takeTrace() { return std::exchange(trace_, {}); }

    const StoryBeat* current() const { return controller_->currentBeat(); }
    std::string currentBeatId() const {
        const StoryBeat* beat = current();
        // "none" stands both for no current beat and for a beat without an id.
        return beat && beat->id ? *beat->id : std::string("none");
    }

    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>(1767225600000000LL, false);
    std::shared_ptr<Clock> previousClock_;
    std::unique_ptr<StoryController> controller_;
    std::vector<std::string> trace_;
    bool playbackEnded_ = false;
    LogCapture log_;
};

}  // namespace quorvane::testing

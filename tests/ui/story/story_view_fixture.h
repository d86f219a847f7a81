#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <QCoreApplication>

#include "build_paths.h"
#include "foundation/task_guard.h"
#include "story/story_controller.h"
#include "story/story_episode.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {

// The story views over a story controller in virtual time, with test episodes from tests/data/story.
class StoryViewTest : public UiTest {
protected:
    StoryViewTest() { time.clock().setAutoAdvance(false); }

    static std::shared_ptr<const StoryEpisode> testEpisode(const std::string& file) {
        std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/story/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(json::parse(text.str(), file)));
    }

    // Loads the episode into the controller and plays until the first beat that waits.
    static void play(StoryController& controller, const std::string& file) {
        controller.loadEpisode(testEpisode(file));
        spawnDetached(controller.startPlayback(), "test");
        settle();
    }

    static void settle() {
        for (int i = 0; i < 20; ++i)
            processEvents();
    }

    void advance(std::int64_t ms) {
        time.clock().advance(ms);
        settle();
    }

    static std::string beatId(const StoryController& controller) {
        const StoryBeat* beat = controller.currentBeat();
        return beat && beat->id ? *beat->id : std::string("none");
    }
};

}  // namespace quorvane::testing

/*
 * Gives each test its own asset folder and story database on disk, then points the process-wide
 * asset bundle and the story screens' sources at them. The constructor works strictly in order:
 * files first, then the bundle that reads them, then the store, the progress service over it, and
 * last the screens' sources. The destructor takes the shared pieces down again and puts the
 * earlier bundle back, so nothing here leaks into the next test.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "build_paths.h"
#include "content/database_helper.h"
#include "foundation/asset_bundle.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/dev/dev_screen_fixture.h"
#include "ui/story/story_screen_sources.h"

namespace quorvane::testing {

// The story's screens over the packaged episodes and the test episodes in one asset folder, with the
// story progress in a store of their own, and their matches on the virtual clock.
class StoryStoreTest : public DevScreenTest {
protected:
    StoryStoreTest() {
        namespace fs = std::filesystem;
        root_ = fs::path(temp_.path().toStdString());
        // The packaged assets but the pictures and sounds of the cards, with episodes of the tests' own.
        const fs::path packaged = fs::path(QUORVANE_SOURCE_ROOT) / "assets";
        fs::create_directories(root_ / "assets");
        for (const auto& entry : fs::directory_iterator(packaged)) {
            const std::string name = entry.path().filename().string();
            if (name != "card_art" && name != "audio")
                fs::copy(entry.path(), root_ / "assets" / name, fs::copy_options::recursive);
        }
        const fs::path episodes = root_ / "assets" / "story" / "episodes";
        // The recursive copy above also brought in the packaged episodes, so the folder is emptied
        // to leave just the ones listed below.
        fs::remove_all(episodes);
        fs::create_directories(episodes);
        for (const char* id : {"ep_00_test", "ep_01_awakening", "ep_demo_tutorial"})
            fs::copy_file(packaged / "story" / "episodes" / (std::string(id) + ".json"),
                          episodes / (std::string(id) + ".json"));
        // The copies are renamed to their episode ids, so screen_episode.json arrives as
        // ep_screen_test.json.
        for (const char* file : {"screen_episode", "screen_two_battles_episode", "screen_broken_battle_episode",
                                 "screen_scripted_end_episode"})
            fs::copy_file(fs::path(QUORVANE_TEST_DATA_DIR) / "story" / (std::string(file) + ".json"),
                          episodes / (idOf(file) + ".json"));
        // The stream is a temporary, so the manifest is flushed and closed at the end of this
        // statement, before the bundle is installed.
        std::ofstream(episodes / "manifest.json")
            << R"({"episodes": ["ep_00_test", "ep_01_awakening", "ep_demo_tutorial", "ep_screen_test",)"
            << R"( "ep_two_battles", "ep_broken_battle", "ep_scripted_end"]})";
        previousBundle_ = AssetBundle::setInstance(std::make_shared<AssetBundle>(root_));
        StoryLoaderService::resetForTests();
        store_ = std::make_unique<DatabaseHelper>(storeFolder());
        progress_ = std::make_unique<StoryProgressService>(*store_);
        runTask(progress_->initialize());
        // The test episodes are open like the first packaged ones.
        StoryState state = StoryState::initial();
        // Each pass builds on the state from the one before, so a single update stores all four
        // episodes.
        for (const char* id : {"ep_screen_test", "ep_two_battles", "ep_broken_battle", "ep_scripted_end"}) {
            EpisodeProgress open;
            open.episodeId = id;
            open.status = EpisodeStatus::unlocked;
            state = state.withEpisodeProgress(open);
        }
        runTask(progress_->updateState(state));
        // The sources get a plain pointer, and progress_ keeps ownership.
        StoryScreenSources::setForTesting(StoryScreenSources{progress_.get()});
    }
    // Clears the sources before the service they point to goes away, and drops the service before
    // the store it was built on.
    ~StoryStoreTest() override {
        StoryScreenSources::setForTesting(std::nullopt);
        progress_.reset();
        store_.reset();
        StoryLoaderService::resetForTests();
        AssetBundle::setInstance(previousBundle_);
    }

    // Any unknown name falls through to ep_broken_battle, so a further test file needs a branch of
    // its own.
    static std::string idOf(const std::string& file) {
        if (file == "screen_episode")
            return "ep_screen_test";
        if (file == "screen_scripted_end_episode")
            return "ep_scripted_end";
        return file == "screen_two_battles_episode" ? "ep_two_battles" : "ep_broken_battle";
    }

    std::filesystem::path storeFolder() const { return root_ / "databases"; }
    StoryState stored() { return runTask(progress_->getState()); }

    std::vector<std::string> achievements() {
        std::vector<std::string> unlocked;
        for (const Json& row : store_->query("story_achievements", {"is_unlocked = 1", {}, {}, 100}))
            unlocked.push_back(row.at("achievement_id").get<std::string>());
        // Sorted so that expectations don't depend on row order.
        std::sort(unlocked.begin(), unlocked.end());
        return unlocked;
    }

    // Declared first and so destroyed last: the folder is removed after the store in it is gone.
    QTemporaryDir temp_;
    std::filesystem::path root_;
    std::shared_ptr<AssetBundle> previousBundle_;
    std::unique_ptr<DatabaseHelper> store_;
    std::unique_ptr<StoryProgressService> progress_;
};

}  // namespace quorvane::testing

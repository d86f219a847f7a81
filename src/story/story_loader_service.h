#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "story/story_episode.h"

namespace quorvane {

using StoryEpisodePtr = std::shared_ptr<const StoryEpisode>;

// Reads the packaged story episodes: "assets/story/episodes/manifest.json" lists the ids, and each id has
// its own "assets/story/episodes/<id>.json". Every episode that reads is kept for the rest of the run, and
// the sorted list is built once. Failures are printed and never reach the caller.
class StoryLoaderService {
public:
    static constexpr std::string_view kManifestKey = "assets/story/episodes/manifest.json";
    static constexpr std::string_view kFallbackEpisodeId = "ep_00_test";

    static StoryLoaderService& instance();
    // Tests: forgets the process-wide instance, so the next use starts with empty caches.
    static void resetForTests();

    // Every readable episode of the manifest, by chapter and then order (ties keep manifest order). When the
    // manifest cannot be read, a list holding only the fallback episode; empty when that fails too.
    QCoro::Task<std::vector<StoryEpisodePtr>> getAllEpisodes();
    // One episode; null when it cannot be read. The same id always gives the same cached object.
    QCoro::Task<StoryEpisodePtr> loadEpisode(std::string id);

    static std::string episodeKey(std::string_view id);

private:
    StoryEpisodePtr readEpisode(const std::string& id);
    std::vector<std::string> readManifest() const;

    std::map<std::string, StoryEpisodePtr, std::less<>> cache_;
    std::optional<std::vector<StoryEpisodePtr>> episodes_;
};

}  // namespace quorvane

/*
 * Loads story episodes from the packaged assets and keeps them in two layers: a cache of single
 * episodes by requested id, and a sorted list built from it on the first full request. Both public
 * tasks go through readEpisode, which turns an exception into a log line and a null pointer. The
 * tasks contain no co_await, so the reading happens within the call itself.
 */
#include "story/story_loader_service.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kStoryLoader = "StoryLoaderService";

// Returns the holder by reference so that instance() can fill it and resetForTests() can empty it.
// A reference obtained from instance() dangles after a reset.
std::unique_ptr<StoryLoaderService>& processInstance() {
    static std::unique_ptr<StoryLoaderService> service;
    return service;
}

}  // namespace

StoryLoaderService& StoryLoaderService::instance() {
    auto& service = processInstance();
    if (!service)
        service = std::make_unique<StoryLoaderService>();
    return *service;
}

void StoryLoaderService::resetForTests() {
    processInstance().reset();
}

std::string StoryLoaderService::episodeKey(std::string_view id) {
    std::string key = "assets/story/episodes/";
    key += id;
    key += ".json";
    return key;
}

StoryEpisodePtr StoryLoaderService::readEpisode(const std::string& id) {
    // Only successes are cached, so an id that failed is read again on the next request.
    if (auto cached = cache_.find(id); cached != cache_.end())
        return cached->second;
    try {
        const std::string key = episodeKey(id);
        Json document = json::parse(AssetBundle::instance().readText(key), key);
        json::requireObject(document, key);
        // Conversion finishes before the cache is touched; an episode that throws halfway leaves
        // no entry behind.
        auto episode = std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(document));
        // Cached under the requested id, also when the episode names itself differently.
        cache_[id] = episode;
        Log::line(kStoryLoader, "Loaded episode: " + episode->title);
        return episode;
    } catch (const std::exception& error) {
        Log::line(kStoryLoader, "Error loading episode " + id + ": " + error.what());
        return nullptr;
    }
}

std::vector<std::string> StoryLoaderService::readManifest() const {
    const std::string key(kManifestKey);
    Json document = json::parse(AssetBundle::instance().readText(key), key);
    json::requireObject(document, key);
    return json::requireStringList(document, "episodes");
}

QCoro::Task<StoryEpisodePtr> StoryLoaderService::loadEpisode(std::string id) {
    co_return readEpisode(id);
}

QCoro::Task<std::vector<StoryEpisodePtr>> StoryLoaderService::getAllEpisodes() {
    // Always hand out a copy: a task's co_return of a non-const lvalue moves from it.
    auto listCopy = [this] { return std::vector<StoryEpisodePtr>(*episodes_); };
    if (episodes_)
        co_return listCopy();
    std::vector<std::string> ids;
    try {
        ids = readManifest();
    } catch (const std::exception& error) {
        Log::line(kStoryLoader, std::string("Error loading episode manifest: ") + error.what());
        StoryEpisodePtr fallback = readEpisode(std::string(kFallbackEpisodeId));
        // Without the fallback the list stays unset, so the next call reads the assets again.
        if (!fallback)
            co_return std::vector<StoryEpisodePtr>{};
        episodes_ = std::vector<StoryEpisodePtr>{fallback};
        co_return listCopy();
    }
    std::vector<StoryEpisodePtr> episodes;
    episodes.reserve(ids.size());
    // An unreadable episode is skipped and the others still load. An id listed twice appears
    // twice, both entries pointing to the same cached object.
    for (const auto& id : ids)
        if (StoryEpisodePtr episode = readEpisode(id))
            episodes.push_back(std::move(episode));
    // Chapter decides first: (1, 2), (0, 5), (1, 1) become (0, 5), (1, 1), (1, 2).
    std::stable_sort(episodes.begin(), episodes.end(), [](const StoryEpisodePtr& a, const StoryEpisodePtr& b) {
        if (a->chapter != b->chapter)
            return a->chapter < b->chapter;
        return a->order < b->order;
    });
    // Stored even when empty: once the manifest has been read, episodes that failed stay out of
    // the list for the life of this service.
    episodes_ = std::move(episodes);
    co_return listCopy();
}

}  // namespace quorvane

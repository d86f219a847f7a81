/*
 * Drives the episode loader against script files that each test writes or removes through the
 * fixture, then compares the returned episodes and the logged error lines. The loader is one
 * shared instance that keeps loaded episodes and the manifest list between calls, so the order of
 * writes and loads inside a test is part of what is checked. runTask waits for each task's result,
 * which lets the checks read like plain calls.
 */
#include "story/story_loader_service.h"

#include <gtest/gtest.h>

#include "story_assets_fixture.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::runTask;

class StoryLoaderServiceTest : public testing::StoryAssetsFixture {
protected:
    // The ids come from the loaded episodes themselves, not from the manifest entries, so an
    // episode that fails to load simply does not appear.
    std::vector<std::string> allIds() {
        std::vector<std::string> ids;
        for (const auto& episode : runTask(StoryLoaderService::instance().getAllEpisodes()))
            ids.push_back(episode->id);
        return ids;
    }
};

TEST_F(StoryLoaderServiceTest, UnreadableEpisodesAreLeftOutAndTheRestSortByChapterThenOrder) {
    writeEpisode("late", 2, 1);
    writeEpisode("prologue", 0, 5);
    writeEpisode("third", 1, 3);
    writeEpisode("first", 1, 1);
    writeEpisode("first_tie", 1, 1);
    writeManifest(R"("late", "missing", "prologue", "third", "first", "first_tie", "first")");

    // The three entries at chapter 1, order 1 compare equal and keep their manifest order: first,
    // first_tie, first. Around them sort prologue (0, 5), third (1, 3) and late (2, 1).
    EXPECT_EQ(allIds(), (std::vector<std::string>{"prologue", "first", "first_tie", "first", "third", "late"}));
    auto errors = log_.startingWith("[StoryLoaderService] Error loading episode missing: ");
    EXPECT_EQ(errors.size(), 1u);

    // An id listed twice is the same episode object twice.
    auto episodes = runTask(StoryLoaderService::instance().getAllEpisodes());
    ASSERT_EQ(episodes.size(), 6u) << ::testing::PrintToString(log_.lines());
    EXPECT_EQ(episodes[1].get(), episodes[3].get());
}

TEST_F(StoryLoaderServiceTest, AnEpisodeIsReadOnceAndCachedUnderTheRequestedId) {
    writeAsset(StoryLoaderService::episodeKey("alias"), R"({"id": "real", "title": "Named Differently"})");
    auto& loader = StoryLoaderService::instance();
    StoryEpisodePtr first = runTask(loader.loadEpisode("alias"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "real");
    EXPECT_TRUE(log_.contains("[StoryLoaderService] Loaded episode: Named Differently"));

    // With the file gone, only the cached object can answer the second request. "real" fails
    // because the cache key is the id asked for, not the id inside the script.
    removeAsset(StoryLoaderService::episodeKey("alias"));
    EXPECT_EQ(runTask(loader.loadEpisode("alias")).get(), first.get());
    EXPECT_FALSE(runTask(loader.loadEpisode("real")));
}

TEST_F(StoryLoaderServiceTest, FailedEpisodesAreReportedAndTriedAgain) {
    const std::vector<std::pair<std::string, std::string>> broken{
        {"not_json", "{ oops"}, {"not_object", "[1, 2]"}, {"wrong_type", R"({"id": "w", "title": 7})"}};
    for (const auto& [id, text] : broken)
        writeAsset(StoryLoaderService::episodeKey(id), text);
    auto& loader = StoryLoaderService::instance();
    for (const auto& [id, text] : broken) {
        EXPECT_FALSE(runTask(loader.loadEpisode(id))) << id;
        EXPECT_EQ(log_.startingWith("[StoryLoaderService] Error loading episode " + id + ": ").size(), 1u) << id;
    }
    // Loading works once the file is mended, so a failure must not leave anything in the cache for
    // that id.
    writeEpisode("not_json", 1, 1, "Mended");
    ASSERT_TRUE(runTask(loader.loadEpisode("not_json")));
}

TEST_F(StoryLoaderServiceTest, ABrokenManifestFallsBackToTheTestEpisodeAndKeepsThatList) {
    writeAsset(std::string(StoryLoaderService::kManifestKey), "not json");
    writeEpisode("ep_00_test", 0, 0);
    EXPECT_EQ(allIds(), std::vector<std::string>{"ep_00_test"});
    EXPECT_EQ(log_.startingWith("[StoryLoaderService] Error loading episode manifest: ").size(), 1u);

    // The list is kept for the run, even once the manifest is mended.
    writeEpisode("other", 1, 1);
    writeManifest(R"("other")");
    EXPECT_EQ(allIds(), std::vector<std::string>{"ep_00_test"});
}

TEST_F(StoryLoaderServiceTest, WithoutManifestOrFallbackTheListIsEmptyAndTheNextCallTriesAgain) {
    const std::vector<std::string> brokenManifests{"", R"({"list": []})", R"({"episodes": "ep"})",
                                                   R"({"episodes": ["a", 3]})", R"([])"};
    for (const auto& manifest : brokenManifests) {
        // An empty entry stands for a manifest that does not exist; the others exist but have the
        // wrong shape.
        if (manifest.empty())
            removeAsset(std::string(StoryLoaderService::kManifestKey));
        else
            writeAsset(std::string(StoryLoaderService::kManifestKey), manifest);
        EXPECT_TRUE(allIds().empty()) << manifest;
    }
    // An empty result is not kept, unlike the fallback list in the test above, so a manifest that
    // appears later is still picked up.
    writeEpisode("a", 1, 1);
    writeManifest(R"("a")");
    EXPECT_EQ(allIds(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace quorvane

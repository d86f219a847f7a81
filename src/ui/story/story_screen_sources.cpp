/*
 * Chooses the progress service for the story screens: an override held in a function-local static
 * if one is set, otherwise the process-wide service.
 */
#include "ui/story/story_screen_sources.h"

#include "story/story_progress_service.h"

namespace quorvane {
namespace {

std::optional<StoryScreenSources>& storySourcesOverride() {
    static std::optional<StoryScreenSources> sources;
    return sources;
}

}  // namespace

StoryProgressService& StoryScreenSources::progressService() const {
    return progress ? *progress : StoryProgressService::instance();
}

StoryScreenSources StoryScreenSources::current() {
    return storySourcesOverride() ? *storySourcesOverride() : StoryScreenSources{};
}

// Passing nullopt removes the override. Only later calls to current see the change; copies already
// taken keep their pointer.
void StoryScreenSources::setForTesting(std::optional<StoryScreenSources> sources) {
    storySourcesOverride() = sources;
}

}  // namespace quorvane

#pragma once

#include <optional>

namespace quorvane {

class StoryProgressService;

// Where the story screens keep the player's story progress: the process-wide service, or a test's.
// The card pool and each battle's match context come from the development screens' sources.
struct StoryScreenSources {
    StoryProgressService* progress = nullptr;  // null: the process-wide service

    StoryProgressService& progressService() const;

    static StoryScreenSources current();
    static void setForTesting(std::optional<StoryScreenSources> sources);
};

}  // namespace quorvane

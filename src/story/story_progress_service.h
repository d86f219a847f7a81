#pragma once

#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "story/story_state.h"

namespace quorvane {

class DatabaseHelper;

// Keeps the player's story progress: read from the local store (table story_state, row 1) on first use,
// kept in memory for the run, and written back 2 s after the last change, so that a run of changes is
// written once; a completed episode is written at once. Also records the story achievements (table
// story_achievements).
class StoryProgressService {
public:
    static constexpr std::int64_t kSaveDelayMs = 2000;

    // The process-wide service over the process-wide store.
    static StoryProgressService& instance();
    // Tests: forgets the process-wide service (a pending save is dropped).
    static void resetForTests();
    // At quit: writes the process-wide service's pending save now (nothing when none was created).
    static void savePendingOfInstance();

    // A service over the given store (tests, tools); the store must outlive it.
    explicit StoryProgressService(DatabaseHelper& store);
    StoryProgressService(const StoryProgressService&) = delete;
    StoryProgressService& operator=(const StoryProgressService&) = delete;

    // Loads the stored state once; later calls do nothing. A failed load leaves the initial state.
    QCoro::Task<void> initialize();
    QCoro::Task<StoryState> getState();
    // Makes `state` current and queues a save.
    QCoro::Task<void> updateState(StoryState state);
    QCoro::Task<StoryState> startEpisode(std::string episodeId);
    // Writes the new state at once, then unlocks the achievements the result earns; a failing unlock fails
    // the call (the new state is already current and written).
    QCoro::Task<StoryState> completeEpisode(std::string episodeId, bool victory);
    QCoro::Task<void> unlockAchievement(std::string achievementId);
    // Writes a change still waiting for its delayed save at once (the client is closing).
    void savePendingNow();

    bool isInitialized() const { return initialized_; }
    bool isSavePending() const { return savePending_; }
    // For the player once the stored progress proved unreadable, or while the store is read-only (written by
    // a newer client): where it lies and that this run leaves it as it is and keeps nothing. None while it
    // reads and saves fine.
    std::optional<std::string> unreadableNotice() const;

private:
    void load();
    void queueSave();
    void saveCurrent();
    void setCurrent(StoryState state);
    // A store open read-only takes no writes: saves and unlocks are held back.
    bool writesHeldBack();

    DatabaseHelper& store_;
    std::optional<StoryState> state_;
    bool initialized_ = false;
    bool savePending_ = false;
    // Set when a stored state exists but could not be read: this run then never writes over it.
    bool savingHeldBack_ = false;
    ScopedTimer saveTimer_;
};

}  // namespace quorvane

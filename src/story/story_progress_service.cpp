/*
 * Holds the player's story progress in memory and mirrors it to row 1 of story_state, with
 * achievements in their own table. Getting the state loads it on first use; a change replaces the
 * whole state, marks it pending and starts a timer that ends in saveCurrent, while completing an
 * episode or quitting skips the wait. Two guards stop writes: a stored state that could not be
 * read, and a read-only store. Load and save failures are logged and noted with the store rather
 * than thrown, so play continues from memory.
 */
#include "story/story_progress_service.h"

#include <exception>
#include <memory>

#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "content/database_sql.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kStoryProgress = "StoryProgress";

std::unique_ptr<StoryProgressService>& progressInstance() {
    static std::unique_ptr<StoryProgressService> service;
    return service;
}

std::string errorText(const std::exception& error) {
    return error.what();
}

}  // namespace

StoryProgressService& StoryProgressService::instance() {
    auto& service = progressInstance();
    if (!service)
        service = std::make_unique<StoryProgressService>(DatabaseHelper::instance());
    return *service;
}

void StoryProgressService::resetForTests() {
    progressInstance().reset();
}

void StoryProgressService::savePendingOfInstance() {
    // Looks at the holder instead of calling instance(), so quitting does not create a service
    // just to find nothing pending.
    if (auto& service = progressInstance())
        service->savePendingNow();
}

StoryProgressService::StoryProgressService(DatabaseHelper& store) : store_(store) {}

QCoro::Task<void> StoryProgressService::initialize() {
    if (!initialized_)
        load();
    co_return;
}

void StoryProgressService::load() {
    try {
        auto rows = store_.query("story_state", {"state_id = 1", {}, {}, std::nullopt});
        if (rows.empty()) {
            // The state must be set before saving, since saveCurrent dereferences it. Saving at
            // once creates row 1 for later updates to hit.
            state_ = StoryState::initial();
            saveCurrent();
        } else {
            const Json& data = rows.front()["state_data"];
            // A value that is not text, such as a database NULL, counts as no progress yet: the
            // run starts from the initial state and saving stays allowed.
            std::string text = data.is_string() ? data.get<std::string>() : std::string();
            if (text.empty() || text == "{}") {
                state_ = StoryState::initial();
            } else {
                // A stored state that fails to read must not be replaced by this run's progress.
                savingHeldBack_ = true;
                state_ = StoryState::fromJson(json::parse(text, "story_state.state_data"));
                savingHeldBack_ = false;
            }
        }
    } catch (const std::exception& error) {
        Log::line(kStoryProgress, "Error loading state: " + errorText(error));
        store_.noteFailure(error, StorePart::story);
        // Whatever the store holds stays as it is: this run's progress is not written over it.
        savingHeldBack_ = true;
        state_ = StoryState::initial();
    }
    // Set after a failed load too, so the load is not retried and cannot replace progress made in
    // this run.
    initialized_ = true;
    Log::line(kStoryProgress,
              "Initialized with state: " + std::to_string(state_->episodeProgress.size()) + " episodes tracked");
}

QCoro::Task<StoryState> StoryProgressService::getState() {
    co_await initialize();
    co_return state_ ? *state_ : StoryState::initial();
}

// Expects the load to have happened: the first initialize() overwrites whatever state_ holds.
void StoryProgressService::setCurrent(StoryState state) {
    state_ = std::move(state);
    queueSave();
}

QCoro::Task<void> StoryProgressService::updateState(StoryState state) {
    setCurrent(std::move(state));
    co_return;
}

QCoro::Task<StoryState> StoryProgressService::startEpisode(std::string episodeId) {
    // getState() loads first if needed and hands out a copy; the current state changes only when
    // setCurrent takes the result.
    StoryState next = (co_await getState()).startEpisode(episodeId);
    setCurrent(next);
    co_return next;
}

QCoro::Task<StoryState> StoryProgressService::completeEpisode(std::string episodeId, bool victory) {
    StoryState next = (co_await getState()).completeEpisode(episodeId, victory);
    // A completion is written at once, before its achievements and before the player is told of it: a
    // kill, a crash or a logout right after the completion screen shows keeps it.
    setCurrent(next);
    // Works only after setCurrent, because it returns early unless a save is pending. It also
    // cancels the timer just started.
    savePendingNow();
    // A defeat is recorded as a completion too but earns nothing. Winning "ep_01_awakening"
    // unlocks first_victory and tutorial_complete; the third achievement goes to an id containing
    // "fool".
    if (victory) {
        co_await unlockAchievement("first_victory");
        if (episodeId == "ep_01_awakening")
            co_await unlockAchievement("tutorial_complete");
        if (episodeId.find("fool") != std::string::npos)
            co_await unlockAchievement("fool_defeated");
    }
    co_return next;
}

QCoro::Task<void> StoryProgressService::unlockAchievement(std::string achievementId) {
    // Returns normally, so a read-only store does not make completeEpisode fail. An unreadable
    // story state does not stop unlocks, as that guard covers the story_state row alone.
    if (writesHeldBack()) {
        Log::line(kStoryProgress, "Achievement not recorded (the store is read-only): " + achievementId);
        co_return;
    }
    const std::string now = formatStoryDateTime(storyNow());
    // Only a locked achievement changes, so an unlock keeps its first time.
    QSqlQuery update = sql::run(store_.database(),
                                "UPDATE story_achievements SET is_unlocked = 1, unlocked_at = ? "
                                "WHERE achievement_id = ? AND is_unlocked = 0",
                                {Json(now), Json(achievementId)});
    // Zero changed rows means either already unlocked or no such row. The query tells them apart,
    // so an existing unlock is not inserted a second time.
    if (update.numRowsAffected() == 0 &&
        store_.query("story_achievements", {"achievement_id = ?", {Json(achievementId)}, {}, 1}).empty()) {
        // A store whose schema did not seed this achievement still records it.
        store_.insert("story_achievements",
                      Json{{"achievement_id", achievementId}, {"is_unlocked", 1}, {"unlocked_at", now}});
    }
    Log::line(kStoryProgress, "Achievement unlocked: " + achievementId);
    co_return;
}

void StoryProgressService::queueSave() {
    savePending_ = true;
    // The flag is checked again when the timer fires, because a direct save may have written the
    // change in the meantime.
    saveTimer_.startSingleShot(kSaveDelayMs, [this] {
        if (savePending_ && state_)
            saveCurrent();
    });
}

void StoryProgressService::savePendingNow() {
    if (!savePending_ || !state_)
        return;
    saveTimer_.cancel();
    saveCurrent();
}

bool StoryProgressService::writesHeldBack() {
    try {
        // Called for its exception: a store that cannot be opened must surface before its
        // read-only state is asked. After false, the caller's own database call fails in turn;
        // saveCurrent catches that, unlockAchievement passes it on.
        store_.database();
    } catch (const std::exception&) {
        return false;  // the write reports the failure
    }
    return store_.isReadOnly();
}

// Needs state_ to be set. Each early return and the catch leave savePending_ as it was, so a
// change that was not written can be tried again by savePendingNow.
void StoryProgressService::saveCurrent() {
    if (savingHeldBack_) {
        Log::line(kStoryProgress, "Save held back: the stored state could not be read and is kept as it is");
        return;
    }
    if (writesHeldBack()) {
        Log::line(kStoryProgress, "Save held back: the store was written by a newer client and is read-only");
        return;
    }
    try {
        const StoryState& state = *state_;
        Json values = Json::object();
        values["state_data"] = state.toJson().dump();
        // The episode id and the count repeat what the JSON text holds; load reads back state_data
        // alone.
        values["current_episode_id"] = state.currentPosition ? Json(state.currentPosition->episodeId) : Json();
        values["total_episodes_completed"] = state.completedEpisodeCount();
        values["updated_at"] = formatStoryDateTime(storyNow());
        QSqlQuery update = sql::run(store_.database(),
                                    "UPDATE story_state SET state_data = ?, current_episode_id = ?, "
                                    "total_episodes_completed = ?, updated_at = ? WHERE state_id = 1",
                                    {values["state_data"], values["current_episode_id"],
                                     values["total_episodes_completed"], values["updated_at"]});
        // No changed row means row 1 does not exist yet, so the same columns are inserted together
        // with its id.
        if (update.numRowsAffected() == 0) {
            Json row = Json::object();
            row["state_id"] = 1;
            for (const auto& [column, value] : values.items())
                row[column] = value;
            store_.insert("story_state", row);
        }
        Log::line(kStoryProgress, "State saved");
        savePending_ = false;
    } catch (const std::exception& error) {
        store_.noteFailure(error, StorePart::story);
        Log::line(kStoryProgress, "Error saving state: " + errorText(error));
    }
}

std::optional<std::string> StoryProgressService::unreadableNotice() const {
    if (!savingHeldBack_ && !store_.isReadOnly())
        return std::nullopt;
    // The store's own notice takes precedence; the story text below is used when the store has
    // none to give.
    if (std::optional<std::string> store = store_.storeNotice())
        return store;
    return "Your story progress could not be read. It was left untouched in " + store_.openedFile().string() +
           ". Progress made now will not be saved over it.";
}

}  // namespace quorvane

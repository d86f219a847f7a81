#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "foundation/clock.h"
#include "ui/coalesced_call.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/in_window_dialog.h"
#include "ui/shell/fullscreen_aware.h"
#include "ui/story/illustration_overlay.h"
#include "ui/story/story_screen_sources.h"

class QToolButton;

namespace quorvane {

class BackgroundLayer;
class CharacterLayer;
class DevPage;
class DialogueOverlay;
class MessageBar;
class StoryActionPanel;
class StoryBattle;
class StoryController;
class StoryInfoPanel;
class UnifiedGameScreenBody;
struct StoryEpisode;
struct StoryScene;

// Plays one story episode: the story stage (background, characters, illustration, dialogue and choices)
// while its dialogue scenes play, and each battle scene as a match against the computer on the game
// screen body with the story's dialogue over it. At the end the completion is stored and a dialog says
// so; "Continue" closes the screen. A battle that cannot start shows the error view and stores nothing;
// a battle scene that follows another one at once starts when the first one's match is cleared away.
// Each battle scene's match is played once. Every wait that resumes after the screen has gone changes nothing.
class StoryGameplayScreen : public QWidget {
    Q_OBJECT

public:
    enum class View { loading, error, battle, story };
    static constexpr std::int64_t kBattleCleanupMs = 500;
    static constexpr std::int64_t kEndTurnHighlightMs = 4000;

    StoryGameplayScreen(std::string episodeId, bool skipDialogue, QWidget* parent = nullptr);
    ~StoryGameplayScreen() override;

    View view() const { return view_; }
    const std::optional<std::string>& errorText() const { return error_; }
    StoryController& storyController() const { return *story_; }
    StoryBattle* battle() const { return battle_.get(); }
    UnifiedGameScreenBody* body() const { return body_; }
    StoryActionPanel* actionPanel() const { return actionPanel_; }
    DialogueOverlay* dialogueOverlay() const;
    CharacterLayer* characterLayer() const { return characters_; }
    BackgroundLayer* backgroundLayer() const { return background_; }
    // The story's information lines: over the stage, or in the action panel over a match.
    StoryInfoPanel* infoPanel() const;
    DevPage* page() const { return page_; }
    QToolButton* backButton() const { return back_; }
    QString messageText() const;
    bool isEndTurnHighlighted() const { return endTurnHighlight_; }
    const std::optional<QString>& highlightedPanel() const { return highlightedPanel_; }
    // The completion dialog once open.
    InWindowDialog* completionDialog() const { return completion_; }

    void openExitConfirmation();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void wireStory();
    QCoro::Task<void> loadEpisode();
    QCoro::Task<void> startBattle(StoryScene scene);
    void onBattleFinished();
    void clearBattle();
    QCoro::Task<void> completeEpisode(std::shared_ptr<const StoryEpisode> episode, bool victory);
    void openCompletionDialog(const StoryEpisode& episode, bool victory);
    void setEndTurnHighlight(bool on);
    void showError(const std::string& text);
    void leave();
    void rebuild();
    void scheduleRebuild();
    void refreshStage();
    void placeChildren();
    bool isShown() const;
    // A battle beat's lines show over the board: the set-up's highlights and banner give way to them.
    bool storySpeaksInBattle() const;

    FullscreenAwareMixin fullscreenAware_{this};
    std::string episodeId_;
    bool skipDialogue_;
    DevMatchSources matchSources_;
    StoryScreenSources sources_;
    std::unique_ptr<StoryController> story_;
    std::unique_ptr<StoryBattle> battle_;
    std::optional<std::string> battleSceneId_;
    // The battle scenes whose match was started: each is played once.
    std::set<std::string> battleScenesStarted_;
    // A battle scene reported while the previous battle's match is still being cleared away.
    std::shared_ptr<const StoryScene> pendingBattle_;
    OwnedMatch::CardPool pool_;
    bool loading_ = true;
    std::optional<std::string> error_;
    std::optional<std::string> backgroundId_;
    IllustrationState illustration_;
    std::optional<QString> highlightedPanel_;
    bool endTurnHighlight_ = false;
    bool completionHandled_ = false;
    View view_ = View::loading;

    BackgroundLayer* background_;
    CharacterLayer* characters_;
    IllustrationOverlay* illustrationOverlay_;
    DialogueOverlay* storyDialogue_ = nullptr;
    DialogueOverlay* battleDialogue_ = nullptr;
    StoryInfoPanel* info_;
    QToolButton* back_;
    DevPage* page_;
    MessageBar* message_;
    UnifiedGameScreenBody* body_ = nullptr;
    StoryActionPanel* actionPanel_ = nullptr;
    QPointer<InWindowDialog> completion_;
    ScopedTimer cleanupTimer_;
    ScopedTimer highlightTimer_;
    CoalescedCall rebuildLater_{this, [this] { rebuild(); }};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

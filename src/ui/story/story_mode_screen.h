#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QWidget>

#include "story/story_state.h"
#include "ui/shell/fullscreen_aware.h"
#include "ui/story/story_screen_sources.h"

class QScrollArea;

namespace quorvane {

class DevPage;
class PageTitleBar;
class EpisodeCard;
class InWindowDialog;
struct StoryEpisode;

// The story's episode list ("/story-mode"): the episodes by chapter ("Prologue" for chapter 0) with
// their status from the stored progress; the demo build lists only demo episodes and adds its two
// panels. Playing an episode marks it in progress and opens its story screen; the progress is read again
// when that screen closes.
class StoryModeScreen : public QWidget {
    Q_OBJECT

public:
    explicit StoryModeScreen(QWidget* parent = nullptr);
    ~StoryModeScreen() override;

    bool isLoading() const { return loading_; }
    const std::optional<std::string>& errorText() const { return error_; }
    const StoryState& progress() const { return progress_; }
    const std::vector<EpisodeCard*>& cards() const { return cards_; }
    EpisodeCard* card(const std::string& episodeId) const;
    // The chapter labels in list order ("Prologue", "Chapter 1").
    QStringList chapterLabels() const;
    QString titleText() const;
    // The texts of the page shown instead of the list (loading, error, no episodes); empty otherwise.
    DevPage* page() const { return page_; }
    QWidget* demoFooter() const { return demoFooter_; }

    QCoro::Task<void> playEpisode(std::shared_ptr<const StoryEpisode> episode, bool skipDialogue = false);
    InWindowDialog* showEpisodeOptions(std::shared_ptr<const StoryEpisode> episode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> loadData();
    QCoro::Task<void> refreshProgress();
    void rebuild();
    QWidget* buildList();

    FullscreenAwareMixin fullscreenAware_{this};
    StoryScreenSources sources_;
    std::optional<std::vector<std::shared_ptr<const StoryEpisode>>> episodes_;
    StoryState progress_ = StoryState::initial();
    bool loading_ = true;
    std::optional<std::string> error_;
    DevPage* page_;
    PageTitleBar* bar_;
    QScrollArea* scroll_;
    QWidget* demoFooter_ = nullptr;
    std::vector<EpisodeCard*> cards_;
    QStringList chapters_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

#pragma once

#include <memory>

#include <QAbstractButton>
#include <QTimer>

#include "story/episode_progress.h"
#include "story/story_episode.h"

namespace quorvane {

// One episode of the story list: the status badge, the title, the description (two lines at most) and,
// for a completed episode, how often it was completed; at the right a play button (a lock when locked)
// and, where offered, "More options". A locked card reacts to nothing; otherwise a tap plays it and a
// long press (or "More options") asks for its options.
class EpisodeCard : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kLongPressMs = 500;
    static constexpr int kHeight = 112;

    EpisodeCard(std::shared_ptr<const StoryEpisode> episode, EpisodeProgress progress, QWidget* parent = nullptr);

    const StoryEpisode& episode() const { return *episode_; }
    EpisodeStatus status() const { return progress_.status; }
    // "Completed 2 times", or empty.
    QString completedText() const;
    bool hasMoreOptions() const { return moreOptions_ != nullptr; }
    QAbstractButton* moreOptionsButton() const { return moreOptions_; }
    QAbstractButton* playButton() const { return play_; }
    // The status colour of the badge.
    static quint32 statusColor(EpisodeStatus status);

Q_SIGNALS:
    void playRequested();
    void optionsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const StoryEpisode> episode_;
    EpisodeProgress progress_;
    QAbstractButton* play_ = nullptr;
    QAbstractButton* moreOptions_ = nullptr;
    QTimer longPress_;
    bool longPressed_ = false;
};

}  // namespace quorvane

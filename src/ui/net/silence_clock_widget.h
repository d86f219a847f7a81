#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "controller/match_view.h"

namespace quorvane {

// The silence clock of a network match, in its action panel: in the last seconds of the silence limit it
// tells the person whose act the match waits for how long is left ("0:25 left to act"), and the person who
// waits for the peer how long the peer has before the match ends. Hidden otherwise.
class SilenceClockWidget : public QWidget {
public:
    explicit SilenceClockWidget(QWidget* parent);

    // Shows the clock (or hides the widget without one); `peerName` names the peer in the waiting note.
    void setClock(const std::optional<MatchView::SilenceClock>& clock, const QString& peerName);
    // What it shows now: the time left, and the line under it; empty while hidden.
    QString timeText() const { return time_; }
    QString noteText() const { return note_; }
    // The height it wants at its width.
    int preferredHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool urgent_ = false;
    QString time_;
    QString note_;
};

}  // namespace quorvane

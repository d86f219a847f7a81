#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QLabel>
#include <QWidget>

#include "ui/net/network_play_sources.h"
#include "ui/shell/animation_controller.h"
#include "ui/shell/fullscreen_aware.h"

class QPainter;

namespace quorvane {

class AuthService;
class GameActionButton;
class PageTitleBar;

// What the screens that wait on the servers (the queue, the hosted lobby) share: the status message (red
// while an error is held), the app bar's close icon, Cancel and Retry, and the pulse of the status icon.
// The sources and the account are taken when the screen is made.
class OnlineWaitScreen : public QWidget {
    Q_OBJECT

public:
    QString message() const { return message_->text(); }
    const std::optional<std::string>& errorText() const { return error_; }
    GameActionButton* cancelButton() const { return cancel_; }
    GameActionButton* retryButton() const { return retry_; }
    AnimationController& pulse() { return pulse_; }

protected:
    // The message in type of `messagePx` pixels; the close icon and Cancel run `cancel`, Retry `retry`.
    OnlineWaitScreen(int messagePx, QWidget* parent);

    // Shows the text and refreshes the screen.
    void setMessage(const QString& text);
    // Updates what depends on the state (the message's colour first), then lays the screen out again.
    virtual void refresh() = 0;
    virtual void cancel() = 0;
    virtual void retry() = 0;
    // Colours the message by the error; the screens' refresh starts with it.
    void styleMessage();
    // Cancel and Retry on one row at `y`: side by side when both are shown.
    void placeButtons(int y);
    // The backdrop under `title` and the status icon centred above `iconCenterY`.
    void paintFrame(QPainter& painter, const QString& title, char16_t icon, double iconCenterY);
    bool shown() const { return *alive_; }

    NetworkPlaySources sources_;
    std::shared_ptr<AuthService> account_;
    std::optional<std::string> error_;
    QLabel* message_;
    // Set false first thing when the screen closes; tasks that outlive the screen hold it weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    FullscreenAwareMixin fullscreen_{this};
    AnimationController pulse_{2000, this};
    int messagePx_;
    PageTitleBar* bar_;
    GameActionButton* cancel_;
    GameActionButton* retry_;
};

}  // namespace quorvane

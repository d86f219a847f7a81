#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QLabel>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/task_guard.h"
#include "net/matchmaking_service.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/animation_controller.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class GameActionButton;

// The wait in the ranked queue: joins it at once (leaving any earlier entry first), shows the search with
// the seconds waited and the Elo range the server searches in, and when a match is reported joins its
// game server and replaces itself by the network match screen, handing the connection over. Closing it
// while searching leaves the queue; a connection joined after it closed is disconnected.
class MatchmakingScreen : public QWidget {
    Q_OBJECT

public:
    MatchmakingScreen(std::string serverDeckId, std::optional<std::int64_t> deckId,
                      std::optional<std::string> castleCardId, QWidget* parent = nullptr);
    ~MatchmakingScreen() override;

    QString message() const { return message_->text(); }
    const std::optional<std::string>& errorText() const { return error_; }
    MatchmakingStatus status() const { return status_; }
    int elapsedSeconds() const { return elapsed_; }
    bool isConnecting() const { return connecting_; }
    QLabel* elapsedLabel() const { return elapsedLabel_; }
    QLabel* eloRangeLabel() const { return eloRange_; }
    GameActionButton* cancelButton() const { return cancel_; }
    GameActionButton* retryButton() const { return retry_; }
    AnimationController& pulse() { return pulse_; }

    void cancelSearch();
    void retry();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> startSearch();
    QCoro::Task<void> joinMatch(MatchFoundInfo match);
    void onStatus(MatchmakingStatus status);
    void setMessage(const QString& text);
    void refresh();
    bool shown() const { return *alive_; }

    std::string serverDeckId_;
    std::optional<std::int64_t> deckId_;
    std::optional<std::string> castleCardId_;
    NetworkPlaySources sources_;
    std::shared_ptr<AuthService> account_;
    FullscreenAwareMixin fullscreen_{this};
    MatchmakingService matchmaking_;
    AnimationController pulse_{2000, this};
    ScopedTimer ticker_;
    MatchmakingStatus status_ = MatchmakingStatus::idle;
    std::optional<std::string> error_;
    int elapsed_ = 0;
    bool connecting_ = false;
    QLabel* message_;
    QLabel* elapsedLabel_;
    QLabel* eloRange_;
    GameActionButton* close_;
    GameActionButton* cancel_;
    GameActionButton* retry_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TaskGuard guard_;
};

}  // namespace quorvane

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
#include "ui/online/online_wait_screen.h"

namespace quorvane {

// The wait in the ranked queue: joins it at once (leaving any earlier entry first), shows the search with
// the seconds waited and the Elo range the server searches in, and when a match is reported joins its
// game server and replaces itself by the network match screen, handing the connection over. Closing it
// while searching leaves the queue; a connection joined after it closed is disconnected.
class MatchmakingScreen : public OnlineWaitScreen {
    Q_OBJECT

public:
    MatchmakingScreen(std::string serverDeckId, std::optional<std::int64_t> deckId,
                      std::optional<std::string> castleCardId, QWidget* parent = nullptr);
    ~MatchmakingScreen() override;

    MatchmakingStatus status() const { return status_; }
    int elapsedSeconds() const { return elapsed_; }
    bool isConnecting() const { return connecting_; }
    QLabel* elapsedLabel() const { return elapsedLabel_; }
    QLabel* eloRangeLabel() const { return eloRange_; }

    void cancelSearch();
    void retry() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> startSearch();
    QCoro::Task<void> joinMatch(MatchFoundInfo match);
    void onStatus(MatchmakingStatus status);
    void refresh() override;
    void cancel() override { cancelSearch(); }

    std::string serverDeckId_;
    std::optional<std::int64_t> deckId_;
    std::optional<std::string> castleCardId_;
    MatchmakingService matchmaking_;
    ScopedTimer ticker_;
    MatchmakingStatus status_ = MatchmakingStatus::idle;
    int elapsed_ = 0;
    bool connecting_ = false;
    QLabel* elapsedLabel_;
    QLabel* eloRange_;
    TaskGuard guard_;
};

}  // namespace quorvane

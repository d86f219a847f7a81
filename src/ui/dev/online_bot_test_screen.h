#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include <QCoro/QCoroTask>

#include "content/online_bot_settings.h"
#include "controller/online_bot_account_steps.h"
#include "foundation/completer.h"
#include "net/game_message.h"
#include "ui/coalesced_call.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/shell/fullscreen_aware.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTime;

namespace quorvane {

class DevPage;
class GameActionButton;
class GameConnection;
class MessageBar;
class OnlineBotClient;
class OnlineBotSeat;
class UnifiedGameScreenBody;

// One line of the test's log: "[hh:mm:ss.mmm] <message>" in local time.
std::string onlineBotLogLine(const QTime& time, const std::string& message);

// The two-bot online test (debug app mode only): logs two bot accounts in on the account server, cleans
// up a stale game of each, uploads a random deck for each, queues both and, once the server matched them,
// lets this process's computer play both seats of the online match: Bot 1 on the game screen above the
// test's log, Bot 2 headless. Stop Test (or leaving) ends both bots' matches and connections; the form
// keeps its values, and the next run starts with an empty log.
class OnlineBotTestScreen : public QWidget {
    Q_OBJECT

public:
    enum class View { loadingPersonalities, setup, busy, error, initializing, running };
    // How long the viewer waits for the game server's "game_start".
    static constexpr std::int64_t kGameStartLimitMs = 30'000;

    explicit OnlineBotTestScreen(QWidget* parent = nullptr);
    ~OnlineBotTestScreen() override;

    View view() const { return view_; }
    const std::vector<std::string>& log() const { return log_; }
    const std::string& status() const { return status_; }
    const std::optional<std::string>& error() const { return error_; }
    UnifiedGameController* controller() const;
    UnifiedGameController* headlessController() const;
    UnifiedGameScreenBody* body() const { return body_; }
    DevPage* page() const { return page_; }
    QString messageText() const;

    // The form's fields: "API URL", "Game Server URL", "Bot 1 Username", "Bot 1 Password", "Bot 2 Username",
    // "Bot 2 Password".
    QLineEdit* field(const QString& name) const;
    QComboBox* personalityList(int bot) const;
    GameActionButton* startButton() const { return start_; }
    QWidget* stopButton() const { return stop_; }

    void startTest();
    void stopTest();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Run;

    QCoro::Task<void> loadPersonalities();
    QCoro::Task<void> runTest(std::shared_ptr<Run> run);
    QCoro::Task<void> startBots(std::shared_ptr<Run> run);
    QCoro::Task<void> connectHeadlessBot(std::shared_ptr<Run> run);
    QCoro::Task<void> runHeadlessBot(std::shared_ptr<Run> run, GameStartMessage start);
    void handleViewerMessage(const std::shared_ptr<Run>& run, const GameMessage& message);
    void addLog(const std::string& message);
    void setStatus(const std::string& text);
    void endRun();
    void buildForm();
    QWidget* buildActionPanel(QWidget* parent);
    void rebuild();
    void scheduleRebuild();
    void place();

    FullscreenAwareMixin fullscreenAware_{this};
    DevMatchSources sources_;
    OnlineBotSettings settings_;
    bool personalitiesLoading_ = true;
    DevMatchSources::Personalities personalities_;
    std::array<std::shared_ptr<const AIPersonality>, 2> botPersonalities_;
    bool setupShown_ = true;
    bool busy_ = false;
    std::optional<std::string> error_;
    std::string status_;
    std::vector<std::string> log_;
    std::shared_ptr<Run> run_;
    View view_ = View::loadingPersonalities;

    DevPage* page_;
    QScrollArea* formArea_;
    QWidget* form_ = nullptr;
    std::vector<std::pair<QString, QLineEdit*>> fields_;
    std::array<QComboBox*, 2> lists_{};
    GameActionButton* start_ = nullptr;
    QPlainTextEdit* logBox_;
    UnifiedGameScreenBody* body_ = nullptr;
    QWidget* stop_ = nullptr;
    MessageBar* message_;
    CoalescedCall rebuildLater_{this, [this] { rebuild(); }};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

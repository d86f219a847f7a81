#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "foundation/clock.h"
#include "net/session_messages.h"
#include "ui/game/game_mode_selection.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class GameActionButton;
class PageTitleBar;
class LanDiscovery;
class LanGameHost;

// The choices the LAN setup screen hands to the host and join screens.
struct LanPlayChoice {
    std::string playerName = "Player";
    std::optional<std::int64_t> deckId;
    std::optional<std::string> castleCardId;
    std::optional<std::string> relicCardId;
    std::optional<PlayerSide> side;  // the host's only
};

// Opens a LAN game: starts the host and its announcements, shows where it can be reached, waits for one
// player and, 500 ms after the join or on "Start Game", replaces itself (once) with the network match
// screen, handing the running host over. Leaving it before that stops the host and the announcements.
class LanHostScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kAutoStartMs = 500;

    explicit LanHostScreen(LanPlayChoice choice, QWidget* parent = nullptr);
    ~LanHostScreen() override;

    bool isStarting() const { return starting_; }
    const std::optional<std::string>& errorText() const { return error_; }
    const std::optional<std::string>& connectedPlayerName() const { return connectedName_; }
    GameActionButton* startButton() const { return start_; }
    GameActionButton* backButton() const { return back_; }
    LanGameHost* host() const { return host_.get(); }
    LanDiscovery* discovery() const { return discovery_.get(); }
    // The texts of the connection info: one "<address>:<port>" per address, then "Room: <id>".
    QStringList connectionLines() const;
    QString headingText() const;
    // The match screen was opened from here.
    bool hasStartedGame() const { return started_; }

    void startGame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startHosting();
    void refresh();

    LanPlayChoice choice_;
    NetworkPlaySources sources_;
    ScopedTimer autoStart_;
    FullscreenAwareMixin fullscreen_{this};
    std::unique_ptr<LanGameHost> host_;
    std::unique_ptr<LanDiscovery> discovery_;
    bool starting_ = true;
    bool started_ = false;
    std::optional<std::string> error_;
    std::optional<std::string> connectedName_;
    std::optional<PlayerReady> peerReady_;
    std::vector<std::string> addresses_;
    QLabel* heading_;
    QLabel* joinedName_;
    QLabel* info_;
    QLabel* note_;
    QLabel* errorLabel_;
    GameActionButton* start_;
    GameActionButton* back_;
    PageTitleBar* titleBar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

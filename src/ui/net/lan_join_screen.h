#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "net/lan_game_info.h"
#include "ui/net/lan_host_screen.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class GameActionButton;
class PageTitleBar;
class GameConnection;
class LanDiscovery;

// Finds LAN games by their announcements and lists them, also takes a typed address, connects to the
// chosen host, asks to join and, once accepted, replaces itself with the network match screen, handing
// the open connection over. A refused or failed attempt shows its reason and the next can start at once.
class LanJoinScreen : public QWidget {
    Q_OBJECT

public:
    explicit LanJoinScreen(LanPlayChoice choice, QWidget* parent = nullptr);
    ~LanJoinScreen() override;

    // The "Connect" button and the address field's return key.
    void connectManual();
    // The games discovery reports (every 3 s): rows of games still listed stay as they are.
    void showGames(const std::vector<LanGameInfo>& games);
    // A tap on a listed game.
    void connectToGame(const std::string& url, const std::string& hostName);

    bool isConnecting() const { return connecting_; }
    const std::optional<std::string>& errorText() const { return error_; }
    const std::vector<LanGameInfo>& games() const { return games_; }
    QListWidget* gameList() const { return list_; }
    QLineEdit* addressField() const { return address_; }
    GameActionButton* connectButton() const { return connect_; }
    // The url of the attempt under way or last made.
    const std::string& lastUrl() const { return lastUrl_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startDiscovery();
    QCoro::Task<void> attempt(std::string url, std::string hostName);
    void refresh();

    LanPlayChoice choice_;
    NetworkPlaySources sources_;
    FullscreenAwareMixin fullscreen_{this};
    std::unique_ptr<LanDiscovery> discovery_;
    std::unique_ptr<GameConnection> connection_;
    std::vector<LanGameInfo> games_;
    bool connecting_ = false;
    std::optional<std::string> error_;
    std::string lastUrl_;
    QListWidget* list_;
    QLabel* searching_;
    QLineEdit* address_;
    GameActionButton* connect_;
    QLabel* errorLabel_;
    PageTitleBar* titleBar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

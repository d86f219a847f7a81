#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "controller/owned_match.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "net/game_message.h"

namespace quorvane {

class UnifiedGameController;

class NetworkMatchLink;

// One bot of the two-bot online test, both seats of one online match being played by this process's
// computer: its own match controller, built alike from the game server's "game_start", joined to the game
// server through a NetworkMatchLink (the peer's actions arrive as results of the server and are applied
// without an answer; "unit_turn" announcements are not sent). The bot keeps its dealt hand, waits for the
// set-up phase and places its champion and castle on cells drawn at random; a placement its own match
// refuses is logged and ends its set-up, and nothing unplaced is sent. The viewer's controller is shown by
// the screen; the headless bot's by nobody.
class OnlineBotSeat {
public:
    enum class Role { viewer, headless };
    using Send = std::function<void(const GameMessage&)>;
    using CardPool = OwnedMatch::CardPool;

    static constexpr std::int64_t kSetupWaitStepMs = 100;
    static constexpr int kSetupWaitSteps = 100;

    OnlineBotSeat(Role role, Send send, LogCallback log);
    ~OnlineBotSeat();
    OnlineBotSeat(const OnlineBotSeat&) = delete;
    OnlineBotSeat& operator=(const OnlineBotSeat&) = delete;

    // Builds the match of `start` for `config` (its seat is the start's "your_player") and initialises it;
    // the failure text, or none.
    QCoro::Task<std::optional<std::string>> start(GameModeConfig config, GameStartMessage start, CardPool pool,
                                                  std::shared_ptr<MatchContext> context);
    // A message of the game server after the start ("game_start" again changes nothing).
    void handleMessage(const GameMessage& message);
    // Keeps the hand, waits for the set-up phase (at most 10 s) and places champion and castle.
    QCoro::Task<void> playMulliganAndSetup();
    // Ends the match for good: the link goes, the controller is disposed.
    void stop();

    UnifiedGameController* controller() const { return controller_.get(); }
    // The match as its owning screen drives it; null before the match exists.
    OwnedMatch* match() const;
    std::shared_ptr<UnifiedGameController> sharedController() const { return controller_; }
    Role role() const { return role_; }

private:
    void log(const std::string& line) const;
    std::string tagged(const std::string& line) const;
    void sendToServer(const GameMessage& message);
    // Places the champion (or castle) on a drawn cell; the cell when placed.
    std::optional<Position> place(bool champion, Random& random);

    Role role_;
    Send send_;
    LogCallback log_;
    std::shared_ptr<UnifiedGameController> controller_;
    std::unique_ptr<NetworkMatchLink> link_;
    bool stopped_ = false;
    TaskGuard guard_;
};

}  // namespace quorvane

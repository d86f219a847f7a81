#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/enum_names.h"
#include "foundation/task_guard.h"
#include "net/lobby_records.h"

namespace quorvane {

class AuthService;

enum class MatchmakingStatus { idle, joining, searching, matched, error };

template <>
struct EnumTraits<MatchmakingStatus> {
    static constexpr std::string_view typeName = "MatchmakingStatus";
    static constexpr std::array values{std::pair{MatchmakingStatus::idle, std::string_view("idle")},
                                       std::pair{MatchmakingStatus::joining, std::string_view("joining")},
                                       std::pair{MatchmakingStatus::searching, std::string_view("searching")},
                                       std::pair{MatchmakingStatus::matched, std::string_view("matched")},
                                       std::pair{MatchmakingStatus::error, std::string_view("error")}};
};

// The ranked queue: joins it, polls the server every 2 s until it pairs the player with an opponent, and
// reports status changes, the match found and errors through the callbacks. Never throws: every failure
// becomes the `error` status with its text.
class MatchmakingService {
public:
    static constexpr std::int64_t kPollPeriodMs = 2000;

    explicit MatchmakingService(AuthService& auth, Clock* clock = nullptr);
    ~MatchmakingService();

    MatchmakingStatus status() const { return status_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<int>& currentEloRange() const { return currentEloRange_; }
    bool isPolling() const { return pollTimer_.isActive(); }

    // True when the search runs (the server accepted the join, or the player was already queued).
    QCoro::Task<bool> joinQueue(std::string deckId);
    // Stops polling, tells the server (errors only logged) and goes idle.
    QCoro::Task<void> leaveQueue();
    void stopPolling() { pollTimer_.cancel(); }

    // A 200 reply of "/api/matchmaking/status": its "status" text, the match when "matched", the Elo
    // range when "searching". Throws JsonFormatError naming the key.
    struct PollReply {
        std::string state;
        std::optional<MatchFoundInfo> match;
        std::optional<int> currentEloRange;
    };
    static PollReply readPollReply(std::string_view body);

    std::function<void(MatchmakingStatus)> onStatusChanged;
    std::function<void(const MatchFoundInfo&)> onMatchFound;
    std::function<void(const std::string&)> onError;

private:
    void startPolling();
    QCoro::Task<void> pollStatus();
    void setStatus(MatchmakingStatus status);
    void setError(std::string text);

    AuthService& auth_;
    Clock& clock_;
    MatchmakingStatus status_ = MatchmakingStatus::idle;
    std::optional<std::string> error_;
    std::optional<int> currentEloRange_;
    ScopedTimer pollTimer_;
    TaskGuard guard_;
};

}  // namespace quorvane

/*
 * Drives a queue search as a small state machine. joinQueue goes through joining to searching and
 * starts a periodic timer; each tick runs pollStatus, which stops the timer on a match, on a lost
 * queue place or on an expired session. State changes go through setStatus and setError, which
 * store the new state before they run callbacks, so a handler can read it from the service.
 * Requests are awaited through guard_, and a TaskCancelled is passed on, not turned into an error
 * status.
 */
#include "net/matchmaking_service.h"

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "net/auth_service.h"
#include "net/server_error_text.h"

namespace quorvane {
namespace {
constexpr std::string_view kMatchmaking = "Matchmaking";
}  // namespace

// A null clock selects the shared Clock::instance(). Only a reference is kept, so a clock passed
// in must outlive the service. clock_ is declared before pollTimer_, which is built from it.
MatchmakingService::MatchmakingService(AuthService& auth, Clock* clock)
    : auth_(auth), clock_(clock ? *clock : Clock::instance()), pollTimer_(clock_) {}

MatchmakingService::~MatchmakingService() = default;

QCoro::Task<bool> MatchmakingService::joinQueue(std::string deckId) {
    // Without a login no request is sent, and the status goes straight to error without passing
    // through joining.
    if (!auth_.isAuthenticated()) {
        setError("Not authenticated");
        co_return false;
    }
    setStatus(MatchmakingStatus::joining);
    Log::line(kMatchmaking, "Joining queue with deck: " + outsideText(deckId));
    try {
        Json body = Json::object();
        body["deckId"] = deckId;
        HttpReply reply = co_await guard_(auth_.authenticatedPost("/api/matchmaking/queue", std::move(body)));
        Log::line(kMatchmaking, "Join queue response: " + std::to_string(reply.status));
        // A 409 counts as success: the player is already queued, so polling simply picks up that
        // search.
        if (reply.status == 409)
            Log::line(kMatchmaking, "Already in queue, resuming search");
        if (reply.status == 200 || reply.status == 409) {
            // The status has to be searching before the timer starts, because pollStatus returns
            // at once in any other state.
            setStatus(MatchmakingStatus::searching);
            startPolling();
            co_return true;
        }
        Log::line(kMatchmaking, "Join queue failed (" + std::to_string(reply.status) + "): " + outsideText(reply.body));
        setError(serverErrorText(reply, "Failed to join queue (" + std::to_string(reply.status) + ")"));
        co_return false;
    } catch (const TaskCancelled&) {
        // Leaves before the general handler, so a cancelled join changes no state and runs no
        // callback.
        throw;
    } catch (const std::exception& error) {
        std::string text = "Connection error: " + outsideText(error.what());
        Log::line(kMatchmaking, text);
        setError(text);
        co_return false;
    }
}

QCoro::Task<void> MatchmakingService::leaveQueue() {
    // Comes before the request, so no new tick starts while the server's answer is awaited.
    stopPolling();
    if (auth_.isAuthenticated()) {
        try {
            co_await guard_(auth_.authenticatedDelete("/api/matchmaking/queue"));
        } catch (const TaskCancelled&) {
            throw;
        } catch (const std::exception& error) {
            Log::line(kMatchmaking, "Error leaving queue: " + outsideText(error.what()));
        }
    }
    // Reached after a failed request too: the player ends up idle whether or not the server could
    // be told.
    setStatus(MatchmakingStatus::idle);
}

void MatchmakingService::startPolling() {
    // Each tick polls on its own: a slow reply does not hold back the next tick.
    pollTimer_.startPeriodic(kPollPeriodMs, [this] { spawnDetached(pollStatus(), std::string(kMatchmaking)); });
}

QCoro::Task<void> MatchmakingService::pollStatus() {
    if (status_ != MatchmakingStatus::searching || !auth_.isAuthenticated())
        co_return;
    try {
        HttpReply reply = co_await guard_(auth_.sendWithCurrentToken("GET", "/api/matchmaking/status"));
        if (reply.status == 401) {
            stopPolling();
            setError("Session expired — please log in again");
            co_return;
        }
        // Other failure statuses are treated as passing: the search goes on and the next tick asks
        // again.
        if (reply.status != 200)
            co_return;
        PollReply poll = readPollReply(reply.body);
        // The timer is stopped and the status set before onMatchFound runs, so its handler sees a
        // finished search. readPollReply fills match for this state, which is what allows the
        // dereference.
        if (poll.state == "matched") {
            stopPolling();
            setStatus(MatchmakingStatus::matched);
            if (onMatchFound)
                onMatchFound(*poll.match);
        } else if (poll.state == "searching") {
            // The status itself has not changed; the callback runs so that listeners can fetch the
            // new Elo range.
            currentEloRange_ = poll.currentEloRange;
            if (onStatusChanged)
                onStatusChanged(status_);
        } else if (poll.state == "not_in_queue") {
            stopPolling();
            setStatus(MatchmakingStatus::idle);
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // A failed or unreadable poll is only logged, and the timer keeps running.
        Log::line(kMatchmaking, "Poll error: " + outsideText(error.what()));
    }
}

MatchmakingService::PollReply MatchmakingService::readPollReply(std::string_view body) {
    Json json = json::parse(body, "status");
    PollReply poll{json::requireString(json, "status"), std::nullopt, std::nullopt};
    if (poll.state == "matched") {
        poll.match = json::readNested(json, "match", [](const Json& inner) { return MatchFoundInfo::fromJson(inner); });
    } else if (poll.state == "searching") {
        // These two calls only check the kinds of the values; the results are dropped.
        json::optionalReal(json, "queuePosition");
        json::optionalReal(json, "waitTimeSeconds");
        poll.currentEloRange = json::optionalTruncatedInt32(json, "currentEloRange");
    }
    return poll;
}

// Drops the previous error text before the callback, so a new attempt does not show an old
// failure.
void MatchmakingService::setStatus(MatchmakingStatus status) {
    status_ = status;
    error_.reset();
    if (onStatusChanged)
        onStatusChanged(status);
}

void MatchmakingService::setError(std::string text) {
    error_ = text;
    status_ = MatchmakingStatus::error;
    if (onStatusChanged)
        onStatusChanged(status_);
    // Passes the local text, not error_, because the status handler just called may have reset
    // error_, for instance by starting a new join.
    if (onError)
        onError(text);
}

}  // namespace quorvane

#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvane {

// The one way the network layer reports an expected failure: a service that cannot start (a socket or
// server that cannot be bound), a request the account server refused, a reply that cannot be used.
// what() is the text the screens show (after their own prefix); `status` is the HTTP status of the
// reply that caused it, when there was one. Operations whose contract is a result value (login, the
// matchmaking status, the active-game check) turn these errors into that value at their boundary.
class NetworkError : public std::runtime_error {
public:
    explicit NetworkError(const std::string& message, std::optional<int> status = std::nullopt)
        : std::runtime_error(message), status_(status) {}

    const std::optional<int>& status() const { return status_; }
    // The server refused the login token itself (401 or 403), as opposed to being unreachable or failing.
    bool isRejectedLogin() const { return status_ == 401 || status_ == 403; }

private:
    std::optional<int> status_;
};

}  // namespace quorvane

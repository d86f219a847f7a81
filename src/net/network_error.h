#pragma once

#include <stdexcept>
#include <string>

namespace quorvane {

// A network service could not start (a socket or server could not be bound).
class NetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An account, deck or lobby request failed; what() is the text the online screens show.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvane

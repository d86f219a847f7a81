#pragma once

#include <stdexcept>

namespace quorvane {

// A wait of the match loop that can no longer be answered because the match was reset ("Game reset").
// The loop that receives it ends quietly.
class StateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvane

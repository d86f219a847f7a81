#pragma once

#include <string>

namespace quorvane {

// A reply body as shown in an error text: its first 200 characters and "..." when it is longer.
std::string shortenedBody(const std::string& body);

}  // namespace quorvane

#pragma once

#include <string>
#include <string_view>

#include "net/http_json_client.h"

// The texts of refused account-server requests. Every text taken from a reply goes through outsideText():
// it is shown to the player and logged, so it is escaped and bounded.
namespace quorvane {

// A reply body as shown in an error text: its first 200 characters and "..." when it is longer.
std::string shortenedBody(const std::string& body);

// The reply's "error" text, or `fallback` for a JSON object without one; when the body is not a JSON
// object (or its "error" not a text): "Server error (<status>): " and the shortened body.
std::string serverErrorText(const HttpReply& reply, std::string_view fallback);

}  // namespace quorvane

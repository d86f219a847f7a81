#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/json.h"

namespace quorvane::testing {

// An answer of the stand-in's account interface: its status and JSON body.
struct StandInReply {
    int status = 200;
    Json body;
};

inline Json standInError(const std::string& text) {
    return Json{{"error", text}};
}

// A JSON object body, or nothing when it is not one.
inline std::optional<Json> standInObjectBody(const std::string& body) {
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

inline std::string standInTextField(const Json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace quorvane::testing

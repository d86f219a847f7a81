#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/json.h"

namespace quorvane::testing {

// The smallest document the current reader accepts: an id, version 2 and the seven required sections,
// each empty so that every key takes its default.
inline Json minimalPersonalityDocument(const std::string& id = "tester") {
    Json document = Json::object();
    document["id"] = id;
    document["version"] = 2;
    for (const char* section :
         {"strategy", "targeting", "positioning", "economy", "cardPreferences", "riskTolerance", "timing"})
        document[section] = Json::object();
    return document;
}

}  // namespace quorvane::testing

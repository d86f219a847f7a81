/*
 * Turns the account server's profile JSON into a record, filling absent ratings and counts with
 * defaults.
 */
#include "net/account_records.h"

#include <nlohmann/json.hpp>

namespace quorvane {

UserProfile UserProfile::fromJson(const Json& json) {
    // These five calls run for their checks alone, ahead of the reads, so a malformed field is
    // reported before a profile is filled.
    json::requireString(json, "userId");
    json::requireString(json, "username");
    json::optionalString(json, "displayName");
    json::optionalString(json, "email");
    json::optionalReal(json, "peakElo");
    UserProfile profile;
    profile.currentElo = json::readTruncatedInt32(json, "currentElo", 1000);
    profile.rankTier = json::readString(json, "rankTier", "Bronze");
    profile.totalMatchesPlayed = json::readTruncatedInt32(json, "totalMatchesPlayed", 0);
    profile.totalWins = json::readTruncatedInt32(json, "totalWins", 0);
    profile.totalLosses = json::readTruncatedInt32(json, "totalLosses", 0);
    return profile;
}

}  // namespace quorvane

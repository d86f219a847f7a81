/*
 * Converts the weight sections of a personality between JSON and plain structs, and answers small
 * questions about them: the preferred stance, the role lists and the aggression of a turn. The
 * readers share one pattern: require an object, start from a default-built struct, and pass the
 * member's current value as the fallback, so a partial section keeps the declared defaults for
 * what it omits. Ranges are not checked here, so code that uses a weight gets the number as the
 * document gave it. The writers use the readers' key names, and two weights are also written under
 * an older spelling.
 */
#include "ai/ai_personality_sections.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

double number(const Json& object, std::string_view key, double fallback) {
    return json::readReal(object, key, fallback);
}

// The first of two spellings that is present and not null.
double numberEitherKey(const Json& object, std::string_view key, std::string_view olderKey, double fallback) {
    // A newer key that is present settles it, and the older one is not looked at: with 2.0 under
    // the newer key and 1.5 under the older one the result is 2.0. The fallback counts only when
    // neither gives a value.
    if (json::has(object, key))
        return json::requireReal(object, key);
    return json::readReal(object, olderKey, fallback);
}

bool containsName(const std::vector<std::string>& names, AIRole role) {
    // The comparison is exact, so a listed name with other capitals, or an unknown name, simply
    // matches no role.
    return std::find(names.begin(), names.end(), enumName(role)) != names.end();
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // Only A to Z change, by a shift into the lower-case range, so 'B' becomes 'b'; other bytes
    // stay as they are and the locale plays no part.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

StrategyConfig StrategyConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    StrategyConfig config;
    config.aggressionLevel = number(object, "aggressionLevel", config.aggressionLevel);
    config.retreatHealthThreshold = number(object, "retreatHealthThreshold", config.retreatHealthThreshold);
    config.structureHealthThreshold = number(object, "structureHealthThreshold", config.structureHealthThreshold);
    config.preferredStance = json::readString(object, "preferredStance", config.preferredStance);
    config.adaptiveStance = json::readBool(object, "adaptiveStance", config.adaptiveStance);
    config.championProtection = number(object, "championProtection", config.championProtection);
    config.threatMapAwareness = number(object, "threatMapAwareness", config.threatMapAwareness);
    // At 0.1 or below, AIGoalManager::updateGoals assigns no new goals.
    config.stealthPlanningWeight = number(object, "stealthPlanningWeight", config.stealthPlanningWeight);
    config.goalPersistence = number(object, "goalPersistence", config.goalPersistence);
    // This is both the lifetime of a stealth approach and a factor of its reach: speed 2 with 3
    // turns covers targets up to 6 cells away.
    config.goalMaxTurns = json::readTruncatedInt32(object, "goalMaxTurns", config.goalMaxTurns);
    return config;
}

Json StrategyConfig::toJson() const {
    Json object = Json::object();
    object["aggressionLevel"] = aggressionLevel;
    object["retreatHealthThreshold"] = retreatHealthThreshold;
    object["structureHealthThreshold"] = structureHealthThreshold;
    // Written as the stored text, not as the stance derived from it, so an unknown word survives a
    // round trip.
    object["preferredStance"] = preferredStance;
    object["adaptiveStance"] = adaptiveStance;
    object["championProtection"] = championProtection;
    object["threatMapAwareness"] = threatMapAwareness;
    object["stealthPlanningWeight"] = stealthPlanningWeight;
    object["goalPersistence"] = goalPersistence;
    object["goalMaxTurns"] = goalMaxTurns;
    return object;
}

StrategicStance StrategyConfig::preferredStanceEnum() const {
    // Matching ignores case, so "Aggressive" works. Other words, misspelt ones included, fall
    // through to advancing instead of failing.
    const std::string stance = lowerAscii(preferredStance);
    if (stance == "aggressive")
        return StrategicStance::aggressive;
    if (stance == "defensive")
        return StrategicStance::defensive;
    return StrategicStance::advancing;
}

TargetingConfig TargetingConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    TargetingConfig config;
    config.championPriority = numberEitherKey(object, "championPriority", "kingPriority", config.championPriority);
    config.castlePriority = number(object, "castlePriority", config.castlePriority);
    config.unitPriority = number(object, "unitPriority", config.unitPriority);
    config.lowHpBonus = number(object, "lowHpBonus", config.lowHpBonus);
    config.highThreatBonus = number(object, "highThreatBonus", config.highThreatBonus);
    config.killSecureBonus = number(object, "killSecureBonus", config.killSecureBonus);
    return config;
}

Json TargetingConfig::toJson() const {
    Json object = Json::object();
    object["championPriority"] = championPriority;
    // Both spellings carry the same value. When such a document is read back championPriority
    // wins, so editing kingPriority alone changes nothing.
    object["kingPriority"] = championPriority;
    object["castlePriority"] = castlePriority;
    object["unitPriority"] = unitPriority;
    object["lowHpBonus"] = lowHpBonus;
    object["highThreatBonus"] = highThreatBonus;
    object["killSecureBonus"] = killSecureBonus;
    return object;
}

PositioningConfig PositioningConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    PositioningConfig config;
    config.forwardBias = number(object, "forwardBias", config.forwardBias);
    config.flankingBonus = number(object, "flankingBonus", config.flankingBonus);
    config.clusterPenalty = number(object, "clusterPenalty", config.clusterPenalty);
    config.championProximityWeight =
        numberEitherKey(object, "championProximityWeight", "kingProximityWeight", config.championProximityWeight);
    config.safetyWeight = number(object, "safetyWeight", config.safetyWeight);
    config.stealthPositionBonus = number(object, "stealthPositionBonus", config.stealthPositionBonus);
    return config;
}

Json PositioningConfig::toJson() const {
    Json object = Json::object();
    object["forwardBias"] = forwardBias;
    object["flankingBonus"] = flankingBonus;
    object["clusterPenalty"] = clusterPenalty;
    object["championProximityWeight"] = championProximityWeight;
    // Written from the same member as the line above, so the two spellings cannot disagree.
    object["kingProximityWeight"] = championProximityWeight;
    object["safetyWeight"] = safetyWeight;
    object["stealthPositionBonus"] = stealthPositionBonus;
    return object;
}

EconomyConfig EconomyConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    EconomyConfig config;
    config.flowEfficiencyTarget = number(object, "flowEfficiencyTarget", config.flowEfficiencyTarget);
    config.saveForBigUnits = json::readBool(object, "saveForBigUnits", config.saveForBigUnits);
    config.maxFlowToHold = json::readInt32(object, "maxFlowToHold", config.maxFlowToHold);
    // AIPersonality::toAIConfig turns this into the unit limit per turn: 3 when set, otherwise 2.
    config.preferCheapUnits = json::readBool(object, "preferCheapUnits", config.preferCheapUnits);
    return config;
}

Json EconomyConfig::toJson() const {
    Json object = Json::object();
    object["flowEfficiencyTarget"] = flowEfficiencyTarget;
    object["saveForBigUnits"] = saveForBigUnits;
    object["maxFlowToHold"] = maxFlowToHold;
    object["preferCheapUnits"] = preferCheapUnits;
    return object;
}

CardPreferencesConfig CardPreferencesConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    CardPreferencesConfig config;
    config.unitPriority = number(object, "unitPriority", config.unitPriority);
    config.spellPriority = number(object, "spellPriority", config.spellPriority);
    config.trapPriority = number(object, "trapPriority", config.trapPriority);
    // Role names are kept as text and not checked here; containsName compares them when a role is
    // asked about.
    config.preferredRoles = json::readStringList(object, "preferredRoles", {});
    config.avoidedRoles = json::readStringList(object, "avoidedRoles", {});
    return config;
}

Json CardPreferencesConfig::toJson() const {
    Json object = Json::object();
    object["unitPriority"] = unitPriority;
    object["spellPriority"] = spellPriority;
    object["trapPriority"] = trapPriority;
    object["preferredRoles"] = preferredRoles;
    object["avoidedRoles"] = avoidedRoles;
    return object;
}

// The two lists are searched independently, so a role named in both is preferred and avoided at
// once, and the caller has to decide which counts.
bool CardPreferencesConfig::isPreferredRole(AIRole role) const {
    return containsName(preferredRoles, role);
}
bool CardPreferencesConfig::isAvoidedRole(AIRole role) const {
    return containsName(avoidedRoles, role);
}

RiskToleranceConfig RiskToleranceConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    RiskToleranceConfig config;
    config.suicideAttackThreshold = number(object, "suicideAttackThreshold", config.suicideAttackThreshold);
    config.tradeWillingness = number(object, "tradeWillingness", config.tradeWillingness);
    config.counterAttackTolerance = number(object, "counterAttackTolerance", config.counterAttackTolerance);
    return config;
}

Json RiskToleranceConfig::toJson() const {
    Json object = Json::object();
    object["suicideAttackThreshold"] = suicideAttackThreshold;
    object["tradeWillingness"] = tradeWillingness;
    object["counterAttackTolerance"] = counterAttackTolerance;
    return object;
}

TimingConfig TimingConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    TimingConfig config;
    config.earlyGameAggression = number(object, "earlyGameAggression", config.earlyGameAggression);
    config.midGameAggression = number(object, "midGameAggression", config.midGameAggression);
    config.lateGameAggression = number(object, "lateGameAggression", config.lateGameAggression);
    // A list in the document replaces the default as a whole and is not merged with it. Its length
    // is not checked here, which is why getPhaseForTurn tests it.
    config.turnThresholds = json::readInt32List(object, "turnThresholds", config.turnThresholds);
    return config;
}

Json TimingConfig::toJson() const {
    Json object = Json::object();
    object["earlyGameAggression"] = earlyGameAggression;
    object["midGameAggression"] = midGameAggression;
    object["lateGameAggression"] = lateGameAggression;
    object["turnThresholds"] = turnThresholds;
    return object;
}

AITimingPhase TimingConfig::getPhaseForTurn(int cycle) const {
    // Fewer than two thresholds cannot mark out three phases, so the cycle counts as mid. The test
    // must come before the indexing below, since operator[] does not check bounds.
    if (turnThresholds.size() < 2)
        return AITimingPhase::mid;
    // A threshold still belongs to the phase it ends: with 3 and 8, cycle 3 is early, 4 to 8 are
    // mid and 9 is late. Entries after the second are ignored. The order matters: with 8 and 3,
    // cycles up to 8 are early, later ones are late and none is mid.
    if (cycle <= turnThresholds[0])
        return AITimingPhase::early;
    if (cycle > turnThresholds[1])
        return AITimingPhase::late;
    return AITimingPhase::mid;
}

double TimingConfig::getAggressionForTurn(int cycle) const {
    switch (getPhaseForTurn(cycle)) {
        case AITimingPhase::early:
            return earlyGameAggression;
        case AITimingPhase::late:
            return lateGameAggression;
        // Leaves the switch for the return below, which also gives the function a result for a
        // value that matches no case.
        case AITimingPhase::mid:
            break;
    }
    return midGameAggression;
}

TerritoryConfig TerritoryConfig::fromJson(const Json& object) {
    // A null section does not get here from AIPersonality, because readSections replaces it with
    // the defaults first.
    json::requireObject(object, "");
    TerritoryConfig config;
    config.territoryWeight = number(object, "territoryWeight", config.territoryWeight);
    config.visionWeight = number(object, "visionWeight", config.visionWeight);
    config.antiTurtleWeight = number(object, "antiTurtleWeight", config.antiTurtleWeight);
    config.centerControlWeight = number(object, "centerControlWeight", config.centerControlWeight);
    config.earlyDeploymentUrgency = number(object, "earlyDeploymentUrgency", config.earlyDeploymentUrgency);
    config.minDeploymentRatio = number(object, "minDeploymentRatio", config.minDeploymentRatio);
    config.stealthAwareness = number(object, "stealthAwareness", config.stealthAwareness);
    config.invisibilityAwareness = number(object, "invisibilityAwareness", config.invisibilityAwareness);
    return config;
}

// AIPersonality::toJson writes this section even if the document read had none. The defaults then
// become explicit values, which later changes to the declared defaults no longer reach.
Json TerritoryConfig::toJson() const {
    Json object = Json::object();
    object["territoryWeight"] = territoryWeight;
    object["visionWeight"] = visionWeight;
    object["antiTurtleWeight"] = antiTurtleWeight;
    object["centerControlWeight"] = centerControlWeight;
    object["earlyDeploymentUrgency"] = earlyDeploymentUrgency;
    object["minDeploymentRatio"] = minDeploymentRatio;
    object["stealthAwareness"] = stealthAwareness;
    object["invisibilityAwareness"] = invisibilityAwareness;
    return object;
}

}  // namespace quorvane

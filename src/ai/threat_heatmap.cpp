#include "ai/threat_heatmap.h"

namespace quorvane {

// Placeholder until the heatmap lands.
ThreatHeatmap ThreatHeatmap::compute(Player, const AIPersonality&, const GameState&) {
    return {};
}

double ThreatHeatmap::getThreat(Position cell) const {
    auto found = threat.find(cell);
    return found == threat.end() ? 0.0 : found->second;
}

double ThreatHeatmap::getSuspicion(Position cell) const {
    auto found = suspicion.find(cell);
    return found == suspicion.end() ? 0.0 : found->second;
}

}  // namespace quorvane

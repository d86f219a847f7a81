/*
 * Starts from the default settings and changes three of them for match seats.
 */
#include "ai/ai_config.h"

namespace quorvane {

AIConfig AIConfig::matchSeatDefaults() {
    AIConfig config;
    config.actionDelayMs = 600;
    config.aggression = 0.6;
    config.retreatThreshold = 0.35;
    return config;
}

}  // namespace quorvane

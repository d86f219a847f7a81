/*
 * Turns what a match and its presentation controllers emit into string lists a test can compare.
 * The constructor points the match's presenter at the fixture's own controllers and captures the
 * effect controller's log lines, which played() parses from the start on each call. By contrast,
 * newLog() advances a cursor through the match log.
 */
#include "executor_fixture.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "foundation/enum_names.h"

namespace quorvane::testing {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

ExecutorFixture::ExecutorFixture() {
    const auto presenter = presentEvents(match.context());
    presenter->numbers = &hitsplats;
    presenter->effects = &vfx;
    vfx.setLogCallback([this](const std::string& line) { vfxLines_.push_back(line); });
}

std::vector<std::string> ExecutorFixture::newLog() {
    std::vector<std::string> lines(match->log.begin() + static_cast<std::ptrdiff_t>(logRead_), match->log.end());
    // The next call starts at this index, so the log must not shrink in between.
    logRead_ = match->log.size();
    return lines;
}

std::vector<std::string> ExecutorFixture::played() const {
    const std::string damage = "[VfxController] playDamage called: effectId=";
    const std::string effect = "[VfxController] playEffect: request.effectId=";
    std::vector<std::string> ids;
    bool announced = false;
    for (const std::string& line : vfxLines_) {
        if (startsWith(line, damage)) {
            std::string rest = line.substr(damage.size());
            const auto comma = rest.find(", position=");
            // The 11 skips ", position=", so "fire, position=X" becomes "fire at X".
            ids.push_back(rest.substr(0, comma) + " at " + rest.substr(comma + 11));
            announced = true;
        } else if (startsWith(line, effect)) {
            // A preceding damage line has already recorded this effect, so it is skipped once and
            // the flag cleared.
            if (!announced)
                ids.push_back(line.substr(effect.size(), line.find(", dbInitialized=") - effect.size()));
            announced = false;
        }
    }
    return ids;
}

std::vector<std::string> ExecutorFixture::numbers() const {
    std::vector<std::string> shown;
    // Reads only hitsplats still active; one without a value prints as 0.
    for (const auto& [id, event] : hitsplats.activeHitsplats())
        shown.push_back(std::string(enumName(event.type)) + " " + std::to_string(event.value.value_or(0)) +
                        (event.manifest ? " " + *event.manifest : "") + " on " + event.unitId);
    return shown;
}

}  // namespace quorvane::testing

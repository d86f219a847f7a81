#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "model/card_model.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/vfx_controller.h"
#include "support/match_fixture.h"
#include "support/presenting_event_sink.h"
#include "support/slot_executor_hooks.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// A small match with the presentation controllers an executor writes to, and what it wrote: the match
// log, diagnostic lines, the visual effects it started and the floating numbers it showed.
class ExecutorFixture : public ::testing::Test {
protected:
    ExecutorFixture();

    LogCallback diagnosticsSink() {
        return [this](const std::string& line) { diagnostics.push_back(line); };
    }

    // Match-log lines written since the last call.
    std::vector<std::string> newLog();
    // One entry per effect asked for, in order: "<id> at <cell>" for damage effects (which name their
    // cell), "<id>" for the others.
    std::vector<std::string> played() const;
    // The effects another match asks for are recorded here too.
    void showEffectsOf(MatchFixture& board) { presentEvents(board.context())->effects = &vfx; }
    // One entry per floating number shown: "<type> <value>[ <kind>] on <unit id>".
    std::vector<std::string> numbers() const;

    VirtualTime time;
    MatchFixture match{MatchFixture::Options{.clock = &time.clock()}};
    HitsplatController hitsplats;
    VfxController vfx;
    std::vector<std::string> diagnostics;

private:
    std::vector<std::string> vfxLines_;
    std::size_t logRead_ = 0;
};

}  // namespace quorvane::testing

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/virtual_clock.h"

class QWidget;

namespace quorvane {
class Router;
class UnifiedGameController;
}  // namespace quorvane

namespace quorvane::testing {

// A screen of the quit probe, open in the probe's window, with the people at its match.
struct QuitProbeScreen {
    // The match controllers of the screen's match, once they exist: the window's screen's first (null
    // while it has none), then those of other seats in this process.
    std::function<std::vector<UnifiedGameController*>()> controllers;
    // One step of the people at the match (a decision, a set-up placement, a press of a button).
    std::function<void()> step;
    // What the screen needs for as long as the probe runs (servers, accounts, counters).
    std::shared_ptr<void> held;
};

// The LAN host's screen in the window; the joiner's screens in a second, hidden router of the window.
// Both seats are played by the computer, the set-ups by the probe.
QuitProbeScreen openLanProbeScreen(QWidget& window, Router& router, VirtualClock& clock);
// Two seats of one room of the stand-in server, rejoined from their hubs: the window's, and a second one in
// a hidden router of the window. Both seats are played by the computer, the set-ups by the probe.
QuitProbeScreen openOnlineProbeScreen(QWidget& window, Router& router, VirtualClock& clock);

}  // namespace quorvane::testing

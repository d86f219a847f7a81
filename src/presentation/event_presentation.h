#pragma once

#include "model/match_event.h"

namespace quorvane {

class HitsplatController;
class SocketNotificationController;

// How a match's typed events show on the board's channels. Each function shows the events of its
// channel and leaves every other event alone, so that a listener hands each event to all of them.

// Damage, blocks, healing and gold as floating numbers over the unit's cell.
void showNumbersOf(const MatchEvent& event, HitsplatController& numbers);
// A socketed card's trigger as its pop-up.
void showSocketNotificationOf(const MatchEvent& event, SocketNotificationController& notifications);

}  // namespace quorvane

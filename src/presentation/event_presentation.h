#pragma once

#include <QCoro/QCoroTask>

#include "model/match_event.h"
#include "model/match_requests.h"

namespace quorvane {

class GameAnimationHelper;
class HitsplatController;
class SocketNotificationController;
class UnitOverlayController;
class VfxController;

// How a match's typed events show on the board's channels. Each function shows the events of its
// channel and leaves every other event alone, so that a listener hands each event to all of them.

// Damage, blocks, healing and gold as floating numbers over the unit's cell.
void showNumbersOf(const MatchEvent& event, HitsplatController& numbers);
// A socketed card's trigger as its pop-up.
void showSocketNotificationOf(const MatchEvent& event, SocketNotificationController& notifications);
// A visual effect the match asked for.
void showEffectOf(const MatchEvent& event, VfxController& effects);
// A unit's overlay set to its count, or removed.
void showOverlayChangeOf(const MatchEvent& event, UnitOverlayController& overlays);
// A unit's summon, death, attack or level-up animation; the timed ones run on their own and register
// in the helper's queue.
void showAnimationOf(const MatchEvent& event, GameAnimationHelper& animations);
// A battle ability's cast effect, the pause after it and its target effect.
QCoro::Task<void> playAbility(AbilityShown ability, VfxController& effects);

}  // namespace quorvane

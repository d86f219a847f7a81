#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chain/effect_resolver.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/unit_overlay_controller.h"
#include "presentation/vfx_controller.h"
#include "support/match_fixture.h"
#include "support/presenting_event_sink.h"
#include "support/slot_chain_listener.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// An effect of the card with its effect id as the action and its parameters as the value: its "value",
// else its "value_map", else its "int_value" (packaged cards keep their parameters under any of them).
ActivatableEffect effectOf(const std::shared_ptr<const CardModel>& card, std::size_t index = 0);

// Console lines go nowhere while it lives.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();

private:
    std::function<void(const std::string&)> previous_;
};

// A resolver with the match's three presentation controllers over a small board in virtual time. The
// packaged effect catalogue is loaded, so that every effect an action plays is recorded with its cell.
class EffectActionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    EffectActionTest();

    // A link of player 1 with the given action and value, aimed at `target`.
    ChainLink link(std::string action, std::optional<Json> value = std::nullopt,
                   std::shared_ptr<UnitOnBoard> target = nullptr);
    ChainLink linkOf(ActivatableEffect effect, std::shared_ptr<UnitOnBoard> target = nullptr);
    EffectResolutionResult resolve(const ChainLink& link) { return resolver.resolve(link, match.state()); }

    // (effect id, target cell) of every effect started so far, in order.
    std::vector<std::pair<std::string, Position>> effectsPlayed() const;
    // The floating numbers shown so far, as their display texts, oldest first.
    std::vector<std::string> numbersShown() const;
    // The resolver without floating numbers, effects, overlays and notifications.
    void withoutPresentation();

    QuietLog quiet;
    VirtualTime time;
    MatchFixture match;
    std::shared_ptr<PresentingEventSink> presenter = presentEvents(match.context());
    HitsplatController hitsplats;
    VfxController vfx;
    UnitOverlayController overlays;
    SlotResolverListener heard;
    EffectResolver resolver{&heard};
    std::vector<std::string> lines;  // the resolver's, without the "[EffectResolver] " prefix
};

}  // namespace quorvane::testing

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chain/effect_resolver.h"
#include "foundation/enum_names.h"
#include "model/game_state.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/vfx_controller.h"
#include "support/match_fixture.h"
#include "support/presenting_event_sink.h"
#include "support/slot_chain_listener.h"

namespace quorvane::testing {

// What a link carries besides its action.
struct LinkParts {
    std::optional<Json> value{};
    std::shared_ptr<UnitOnBoard> source{};
    std::shared_ptr<UnitOnBoard> target{};
    Player player = Player::player1;
    std::shared_ptr<const CardModel> sourceCard{};
    bool overheal = false;
    std::optional<ContextData> linkContext{};
    std::optional<ContextData> effectContext{};
};

inline ChainLink makeLink(std::string action, LinkParts parts = {}) {
    ChainLink link;
    link.effect.name = "Test Effect";
    link.effect.action = std::move(action);
    link.effect.value = std::move(parts.value);
    link.effect.sourceUnit = parts.source;
    link.effect.sourceCard = parts.sourceCard ? parts.sourceCard : (parts.source ? parts.source->card : nullptr);
    link.effect.owner = parts.player;
    link.effect.overheal = parts.overheal;
    link.effect.contextData = std::move(parts.effectContext);
    link.activatingPlayer = parts.player;
    link.targetUnit = parts.target;
    link.contextData = std::move(parts.linkContext);
    return link;
}

// A small board, a resolver that records its log lines, the floating numbers it shows and the effects
// it asks for. The effect catalogue stays empty, so effects are seen by the requests the controller logs.
class ResolverActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.onLog = [this](const std::string& line) { lines.push_back(line); };
        presenter->numbers = &numbers;
        presenter->effects = &effects;
        effects.setLogCallback([this](const std::string& line) {
            static const std::string kPlay = "[VfxController] playEffect: request.effectId=";
            static const std::string kDamage = "[VfxController] playDamage called: effectId=";
            if (line.starts_with(kPlay))
                played.push_back(line.substr(kPlay.size(), line.find(',') - kPlay.size()));
            else if (line.starts_with(kDamage))
                damageEffects.push_back(line.substr(kDamage.size()));
        });
    }

    EffectResolutionResult run(const ChainLink& link) { return resolver.resolve(link, match.state()); }
    EffectResolutionResult run(std::string action, LinkParts parts = {}) {
        return run(makeLink(std::move(action), std::move(parts)));
    }

    // The numbers shown, as "<type> <amount> <unit id>" with " <kind>" for a damage kind, oldest first.
    std::vector<std::string> shown() const { return shownBy(numbers); }
    static std::vector<std::string> shownBy(const HitsplatController& layer) {
        std::vector<std::string> list;
        for (const auto& [id, event] : layer.activeHitsplats()) {
            std::string text = std::string(enumName(event.type)) + " " +
                               (event.value ? std::to_string(*event.value) : std::string("-")) + " " + event.unitId;
            if (event.manifest)
                text += " " + *event.manifest;
            list.push_back(text);
        }
        return list;
    }

    // The numbers and effects of a match other than the fixture's show on the same channels.
    void showNumbersOf(MatchFixture& board) {
        const auto shown = presentEvents(board.context());
        shown->numbers = &numbers;
        shown->effects = &effects;
    }

    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    // Leaves out the floating numbers and the effects: nobody watches the match.
    void withoutPresentation() { match.context().events = nullptr; }

    MatchFixture match;
    std::shared_ptr<PresentingEventSink> presenter = presentEvents(match.context());
    SlotResolverListener heard;
    EffectResolver resolver{&heard};
    HitsplatController numbers;
    VfxController effects;
    std::vector<std::string> lines;
    std::vector<std::string> played;         // effect ids asked for
    std::vector<std::string> damageEffects;  // "<id>, position=Position(r, c)"
};

}  // namespace quorvane::testing

/*
 * Builds chain links for the action tests and collects what resolving them produces. Card effects
 * or bare action names become activatable effects, which are wrapped into links for player one.
 * The fixture routes log lines, floating numbers, visual effects and overlays into its own
 * members, and the helper methods turn these into plain lists for comparison.
 */
#include "effect_action_fixture.h"

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "model/card_model.h"
#include "presentation/vfx_database.h"

namespace quorvane::testing {

ActivatableEffect effectOf(const std::shared_ptr<const CardModel>& card, std::size_t index) {
    // An index beyond the card's effects throws here instead of reading past the list.
    const CardEffect& cardEffect = card->effects.at(index);
    ActivatableEffect effect;
    effect.id = card->id + "_" + cardEffect.trigger + "_" + cardEffect.effect;
    effect.name = card->name;
    effect.description = cardEffect.description;
    effect.sourceCard = card;
    effect.trigger = cardEffect.trigger;
    effect.action = cardEffect.effect;
    // The first form present wins: the plain value, then the map, then the integer wrapped as
    // Json. With none of them the effect keeps no value, which lets a test reach an action's
    // default amount.
    if (cardEffect.value)
        effect.value = cardEffect.value;
    else if (cardEffect.valueMap)
        effect.value = cardEffect.valueMap;
    else if (cardEffect.intValue)
        effect.value = Json(*cardEffect.intValue);
    return effect;
}

// Setting the hook returns the one it replaces, and the destructor puts that back. Nested
// instances therefore have to end in reverse order, as scoped objects do.
QuietLog::QuietLog() : previous_(Log::setCaptureHook([](const std::string&) {})) {}

QuietLog::~QuietLog() {
    Log::setCaptureHook(previous_);
}

// Runs once per suite, before its first test; the log is silenced just for the loading.
void EffectActionTest::SetUpTestSuite() {
    QuietLog quiet;
    VfxDatabase::instance().initialize();
}

EffectActionTest::EffectActionTest() {
    heard.onLog = [this](const std::string& line) {
        // Drops the resolver's prefix so tests compare the bare text; other lines are kept whole.
        const std::string prefix = "[EffectResolver] ";
        lines.push_back(line.starts_with(prefix) ? line.substr(prefix.size()) : line);
    };
    presenter->numbers = &hitsplats;
    presenter->effects = &vfx;
    presenter->overlays = &overlays;
}

ChainLink EffectActionTest::link(std::string action, std::optional<Json> value, std::shared_ptr<UnitOnBoard> target) {
    ActivatableEffect effect;
    effect.name = "Test Effect";
    effect.action = std::move(action);
    effect.value = std::move(value);
    return linkOf(std::move(effect), std::move(target));
}

ChainLink EffectActionTest::linkOf(ActivatableEffect effect, std::shared_ptr<UnitOnBoard> target) {
    ChainLink chainLink;
    chainLink.effect = std::move(effect);
    // Tests that need the other side change this on the returned link.
    chainLink.activatingPlayer = Player::player1;
    chainLink.targetUnit = std::move(target);
    return chainLink;
}

std::vector<std::pair<std::string, Position>> EffectActionTest::effectsPlayed() const {
    std::vector<std::pair<std::string, Position>> played;
    // An effect without a target cell is listed at (-1, -1).
    for (const auto& [id, instance] : vfx.activeInstances())
        played.emplace_back(instance.definition->id, instance.target.value_or(Position{-1, -1}));
    return played;
}

std::vector<std::string> EffectActionTest::numbersShown() const {
    std::vector<std::string> texts;
    for (const auto& [id, event] : hitsplats.activeHitsplats())
        texts.push_back(event.displayText());
    return texts;
}

void EffectActionTest::withoutPresentation() {
    // Clears the event sink and the notice callback together, since notices do not go through the
    // sink.
    match.context().events = nullptr;
    heard.onSpecialNotification = nullptr;
}

}  // namespace quorvane::testing

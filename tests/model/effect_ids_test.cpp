/*
 * Checks that the enum tables for triggers, effects and statuses map each text to one value and
 * back, then that a card's effects are searched for ids those tables do not hold. The round-trip
 * helper walks a table through EnumTraits and is run once per enum; the unknown-id test builds a
 * nested card and compares the key path of each finding.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "model/effect_id.h"
#include "model/effect_trigger.h"
#include "model/status_id.h"
#include "model/unknown_effect_ids.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

// Each id text names one value, so reading a card's text back finds the value it was written from.
template <typename E>
void expectTextsRoundTrip() {
    std::set<std::string_view> seen;
    for (const auto& [value, text] : EnumTraits<E>::values) {
        EXPECT_TRUE(seen.insert(text).second) << "repeated " << text;
        EXPECT_EQ(enumFromName<E>(text), value) << text;
    }
}

TEST(EffectIds, TablesReadTheTextsCardsWrite) {
    expectTextsRoundTrip<EffectTrigger>();
    expectTextsRoundTrip<EffectId>();
    expectTextsRoundTrip<StatusId>();
    EXPECT_EQ(enumFromName<EffectTrigger>("on_kill"), EffectTrigger::onKill);
    EXPECT_EQ(enumFromName<EffectTrigger>("onSummon"), EffectTrigger::trapOnSummon);
    EXPECT_EQ(displayForm(EffectId::dealDamage), "EffectId.deal_damage");
    EXPECT_EQ(enumName(StatusId::stealthed), "Stealthed");
    // Lookup is by exact case: the text of this value is "deal_damage", so the capitalised form
    // finds nothing.
    EXPECT_EQ(enumFromName<EffectId>("Deal_Damage"), std::nullopt);
}

TEST(EffectIds, UnknownIdsAreFoundWithTheirKeysInChainedEffectsToo) {
    CardEffect chained = testing::makeEffect("on_play", "teleport_home");
    CardEffect odd = testing::makeEffect("on_sneeze", "draw_cards");
    odd.chainedEffects = std::vector{testing::makeEffect("on_play", "draw_cards"), chained};
    // The known flying effect sits at index 0, so the expected paths start at effects[1], its
    // trigger listed before its chained effect.
    auto card = testing::makeUnitCard({.effects = {testing::makeEffect("passive", "flying"), odd}});
    EXPECT_EQ(findUnknownEffectIds(*card),
              (std::vector<UnknownEffectId>{{"effects[1].trigger", "on_sneeze"},
                                            {"effects[1].chained_effects[1].effect", "teleport_home"}}));
}

}  // namespace
}  // namespace quorvane

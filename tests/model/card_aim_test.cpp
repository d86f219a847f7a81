/*
 * Follows a target word from its text to what a play aims at. aimKindOfTargetWord turns a word
 * into an AimKind, and CardModel::playAim picks one kind for a whole card from its effects. The
 * last test holds the packaged cards to both: the target words it meets must be known, and aiming
 * play effects must agree with playAim.
 */
#include "model/card_aim.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "support/packaged_card_pool.h"

namespace quorvane::testing {
namespace {

TEST(CardAim, EachTargetWordAimsAtItsKind) {
    struct Case {
        const char* word;
        // none and nullopt differ: none belongs to a known word that asks for no choice, such as
        // all_allies, while nullopt marks a word the table lacks, the empty text included.
        std::optional<AimKind> kind;
    };
    const Case cases[] = {
        {"target_enemy_unit", AimKind::enemyUnit},
        {"target_ally", AimKind::allyUnit},
        {"target_unit", AimKind::anyUnit},
        {"any_unit", AimKind::anyUnit},
        {"any_non_champion_unit", AimKind::anyNonChampionUnit},
        {"target_visible_tile", AimKind::visibleCell},
        {"grass_tile_adjacent", AimKind::placementCell},
        {"empty_tile_deploy_or_builder", AimKind::placementCell},
        {"target_lumenar_socket", AimKind::socket},
        {"target_face_up_lumenar_socket", AimKind::faceUpSocket},
        {"target_two_lumenar_sockets", AimKind::twoSockets},
        {"target_two_non_champion_units", AimKind::swap},
        {"all_allies", AimKind::none},
        {"self", AimKind::none},
        {"lowest_ally", AimKind::none},
        {"black_spells", AimKind::none},
        {"", std::nullopt},
        {"target_everything", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(aimKindOfTargetWord(c.word), c.kind);
    }
}

// What the play aims at is the first aiming play effect's kind; an item aims at its carrier, whatever its
// effects say; an effect that runs later never makes the play aim.
TEST(CardAim, ThePlayAimsByItsFirstAimingPlayEffect) {
    struct Case {
        const char* name;
        const char* json;
        AimKind kind;
    };
    // In the second row the draw has no target and is passed over, so the heal decides. In the
    // third, all_allies is known but aims at nothing, so the socket word decides. The battle
    // ability names an enemy unit, yet its trigger is not on_play and the kind stays none.
    const Case cases[] = {
        {"no effects", R"({"type": "spell", "effects": []})", AimKind::none},
        {"draw then ally",
         R"({"type": "spell", "effects": [{"trigger": "on_play", "effect": "draw_cards"},
                                          {"trigger": "on_play", "effect": "heal", "target": "target_ally"}]})",
         AimKind::allyUnit},
        {"group then socket",
         R"({"type": "spell", "effects": [{"trigger": "on_play", "effect": "heal", "target": "all_allies"},
                                          {"trigger": "on_play", "effect": "x", "target": "target_lumenar_socket"}]})",
         AimKind::socket},
        {"battle ability",
         R"({"type": "unit", "effects": [{"trigger": "battle_ability", "effect": "x", "target": "target_enemy_unit"}]})",
         AimKind::none},
        {"item",
         R"({"type": "equipment", "effects": [{"trigger": "on_equip", "effect": "x", "target": "equipped_unit"}]})",
         AimKind::equipCarrier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = Json::parse(c.json);
        // The rows state just type and effects. The other card keys get filler text here, and cost
        // is set apart because it is a number.
        for (const char* key : {"id", "name", "karma", "rarity", "description", "card_number"})
            json[key] = "x";
        json["cost"] = 1;
        EXPECT_EQ(CardModel::fromJson(json).playAim(), c.kind);
    }
}

// Every target word a packaged card's effect carries (chained effects and battle abilities included) is one
// the table knows, so every rule that acts on it knows what it reaches; and a card's aiming play effects agree
// on one kind: the content decides a card's aim once.
TEST(CardAim, EveryPackagedTargetWordIsKnown) {
    const PackagedCardPool& pool = PackagedCardPool::instance();
    // Checked first, because a card that failed to read could be missing from the pool and its
    // words would go untested.
    ASSERT_TRUE(pool.readErrors.empty());
    ASSERT_FALSE(pool.cards.empty());
    bool someAim = false;
    int abilityWords = 0;
    for (const PackagedCard& entry : pool.cards) {
        SCOPED_TRACE(entry.key);
        std::vector<const CardEffect*> effects;
        for (const CardEffect& effect : entry.card->effects)
            effects.push_back(&effect);
        for (std::size_t next = 0; next < effects.size(); ++next)
            for (const CardEffect& chained : effects[next]->chainedEffects.value_or(std::vector<CardEffect>{}))
                effects.push_back(&chained);
        for (const CardEffect* effect : effects) {
            if (!effect->target)
                continue;
            EXPECT_NE(effect->target->id(), TargetWord::unknown)
                << "unknown target word \"" << effect->target->text() << "\" of " << effect->effect.text();
            // The comparison adds 0 or 1, which counts the targets on battle abilities.
            abilityWords += effect->trigger.id() == EffectTrigger::battleAbility;
            const AimKind kind = aimKindOf(effect->target->id());
            // Kinds of none are left out since they ask for no choice, and items since playAim
            // answers with their carrier.
            if (effect->trigger.id() == EffectTrigger::onPlay && kind != AimKind::none && !entry.card->isItem()) {
                EXPECT_EQ(kind, entry.card->playAim()) << effect->target->text();
                someAim = true;
            }
        }
    }
    // Guards against an empty pass: the checks in the loop would also succeed if no card aimed or
    // no battle ability had a target.
    EXPECT_TRUE(someAim);
    EXPECT_GT(abilityWords, 0);
    const CardModel* unmaking = pool.find("spell_black_052");
    // Ends the test if the card is absent, as the next lines use the pointer.
    ASSERT_NE(unmaking, nullptr);
    EXPECT_EQ(unmaking->name, "Unmaking");
    EXPECT_TRUE(unmaking->requiresUnitTarget());
}

}  // namespace
}  // namespace quorvane::testing

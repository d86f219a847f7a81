/*
 * Checks how a card placed in a socket slot derives its kind from its card model and when it may
 * trigger. The small builders below turn a recipe of type and optional configuration into a shared
 * card model and then into a SocketedCard with fixed owner, slot and turn. The tests then set the
 * public state fields directly and ask canTriggerOnTurn(), flipFaceUp() or toggleEnabled() for the
 * result. A new card starts in cooldown, so a test that wants it to trigger has to clear that flag
 * first.
 */
#include "model/socketed_card.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// The two inputs that decide a card's kind. An empty config stands for a card model without socket
// configuration, which differs from one whose settings are left at their defaults.
struct CardRecipe {
    const char* type;
    std::optional<LumenarSocketConfig> config;
};

// Builds a mutable model and returns it as pointer to const, so the card under test shares it but
// cannot change it.
std::shared_ptr<const CardModel> makeSocketCard(const CardRecipe& recipe) {
    auto card = std::make_shared<CardModel>();
    card->id = "card_id";
    card->name = "Ember Lens";
    card->type = recipe.type;
    card->socketConfig = recipe.config;
    return card;
}

// A one-shot configuration is what makes a card a trigger. Leaving out perTurn means no per-turn
// limit, not a limit of zero.
LumenarSocketConfig trigger(std::optional<int> perTurn = std::nullopt) {
    LumenarSocketConfig config;
    config.oneShot = true;
    config.triggersPerTurn = perTurn;
    return config;
}

LumenarSocketConfig continuous() {
    LumenarSocketConfig config;
    config.oneShot = false;
    return config;
}

// Slot 0 and turn 1 are fixed; the face-up argument is left out, so the card lies face down.
SocketedCard socketed(const CardRecipe& recipe) {
    return SocketedCard("P_socket_0_1", makeSocketCard(recipe), Player::player1, 0, 1);
}

TEST(SocketedCard, KindsFollowTheSocketConfiguration) {
    struct Case {
        const char* label;
        CardRecipe recipe;
        bool isTrigger, isContinuous, isOneShot, isSocket;
        std::string display;
    };
    // The last two rows separate the questions: without a configuration isOneShot() still answers
    // true, but isTrigger() is false. Whether the card counts as a socket card comes from its type
    // text alone, and both "socket" and "lumenar_socket" are accepted.
    const std::vector<Case> cases{
        {"trigger", {"socket", trigger()}, true, false, true, true, "Trigger (One-Shot)"},
        {"continuous", {"lumenar_socket", continuous()}, false, true, false, true, "Continuous"},
        {"socket card without configuration", {"socket", std::nullopt}, false, false, true, true, "Unknown"},
        {"spell in a slot", {"spell", std::nullopt}, false, false, true, false, "Non-Socket Card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SocketedCard card = socketed(c.recipe);
        EXPECT_EQ(card.isTrigger(), c.isTrigger);
        EXPECT_EQ(card.isContinuous(), c.isContinuous);
        EXPECT_EQ(card.isOneShot(), c.isOneShot);
        EXPECT_EQ(card.isLumenarSocket(), c.isSocket);
        EXPECT_EQ(card.socketTypeDisplay(), c.display);
    }
}

TEST(SocketedCard, StartsInCooldownEnabledAndFaceDown) {
    SocketedCard card = socketed({"socket", trigger()});
    EXPECT_TRUE(card.isInCooldown);
    EXPECT_TRUE(card.isEnabled);
    EXPECT_FALSE(card.isFaceUp);
    EXPECT_EQ(card.triggersThisTurn, 0);
    EXPECT_FALSE(card.hasUsedIgnitionThisTurn);
    // The card is enabled, face down and has not triggered yet, so the cooldown alone is what
    // blocks it.
    EXPECT_FALSE(card.canTriggerOnTurn(1));
}

TEST(SocketedCard, CanTriggerOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* label;
        CardRecipe recipe;
        bool enabled, faceUp, cooldown;
        int triggersThisTurn;
        bool expected;
    };
    // Most refusals differ from the ready row in one input, so a failing row points at one
    // condition. The limit blocks once the count reaches it: 1 of 1 is refused, 1 of 2 is allowed,
    // and without a limit even 7 is allowed.
    const std::vector<Case> cases{
        {"ready trigger", {"socket", trigger()}, true, false, false, 0, true},
        {"in cooldown", {"socket", trigger()}, true, false, true, 0, false},
        {"switched off", {"socket", trigger()}, false, false, false, 0, false},
        {"already face up", {"socket", trigger()}, true, true, false, 0, false},
        {"per-turn limit reached", {"socket", trigger(1)}, true, false, false, 1, false},
        {"below per-turn limit", {"socket", trigger(2)}, true, false, false, 1, true},
        {"no limit, many triggers", {"socket", trigger()}, true, false, false, 7, true},
        {"continuous card", {"socket", continuous()}, true, false, false, 0, false},
        {"no configuration", {"socket", std::nullopt}, true, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SocketedCard card = socketed(c.recipe);
        card.isEnabled = c.enabled;
        card.isFaceUp = c.faceUp;
        card.isInCooldown = c.cooldown;
        card.triggersThisTurn = c.triggersThisTurn;
        EXPECT_EQ(card.canTriggerOnTurn(1), c.expected);
        EXPECT_EQ(card.canTriggerOnTurn(99), c.expected);  // the turn does not matter
    }
}

TEST(SocketedCard, FlipFaceUpRevealsAndCountsATrigger) {
    SocketedCard card = socketed({"socket", trigger()});
    card.isInCooldown = false;
    // Without this check the refusal after the flip would prove nothing, since the card might
    // never have been ready.
    ASSERT_TRUE(card.canTriggerOnTurn(1));
    card.flipFaceUp();
    EXPECT_TRUE(card.isFaceUp);
    EXPECT_EQ(card.triggersThisTurn, 1);
    // No limit is configured, so it is being face up, not the count of 1, that stops a second
    // trigger.
    EXPECT_FALSE(card.canTriggerOnTurn(1));
}

TEST(SocketedCard, OnlyAFaceDownTriggerCardCanBeSwitched) {
    SocketedCard triggerCard = socketed({"socket", trigger()});
    // The return value says whether the switch was accepted, not the new state: both calls answer
    // true while isEnabled goes to false and back. The card is still in cooldown here, which does
    // not prevent switching.
    EXPECT_TRUE(triggerCard.toggleEnabled());
    EXPECT_FALSE(triggerCard.isEnabled);
    EXPECT_FALSE(triggerCard.canTriggerOnTurn(1));
    EXPECT_TRUE(triggerCard.toggleEnabled());
    EXPECT_TRUE(triggerCard.isEnabled);

    SocketedCard faceUpTrigger = socketed({"socket", trigger()});
    faceUpTrigger.isFaceUp = true;
    SocketedCard continuousCard = socketed({"socket", continuous()});
    SocketedCard unconfigured = socketed({"socket", std::nullopt});
    // Pointers are used because elements of a braced list are const copies, and toggleEnabled()
    // has to act on the cards themselves.
    for (SocketedCard* card : {&faceUpTrigger, &continuousCard, &unconfigured}) {
        SCOPED_TRACE(card->socketTypeDisplay());
        EXPECT_FALSE(card->toggleEnabled());
        EXPECT_TRUE(card->isEnabled);
    }
}

TEST(SocketedCard, TextAndJsonForms) {
    SocketedCard card("Ana_socket_3_9", makeSocketCard({"socket", continuous()}), Player::player2, 3, 9, true);
    card.isEnabled = false;
    card.triggersThisTurn = 2;
    card.hasUsedIgnitionThisTurn = true;
    EXPECT_EQ(card.toString(), "SocketedCard(Ember Lens, slot:3, type:Continuous, enabled:false, faceUp:true)");

    // Parsing and dumping the literal removes its line breaks and spaces, leaving content and key
    // order to compare. The cooldown is true without being set above, as it is the starting state.
    const Json expected = Json::parse(R"({"instanceId": "Ana_socket_3_9", "cardId": "card_id", "owner": "player2",
        "slotIndex": 3, "socketedOnTurn": 9, "isFaceUp": true, "isEnabled": false, "triggersThisTurn": 2,
        "hasUsedIgnitionThisTurn": true, "isInCooldown": true})");
    // Compared as text so that the key order counts.
    EXPECT_EQ(card.toJson().dump(), expected.dump());
}

}  // namespace
}  // namespace quorvane

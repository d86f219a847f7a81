/*
 * Checks which game events a story trigger fits, and how events are copied and printed. The first
 * test is a table whose rows hold a trigger as JSON text, an event and the expected answer; one
 * loop parses, matches and compares them. The second builds events directly and reads them back.
 * The tests share no state, so rows can stand in any order.
 */
#include "story/trigger_matcher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Leaves all but the type at its default, to show what happens when the event lacks what the
// trigger asks about: a unitHpBelow trigger with threshold 5 still fits, while a unitKill trigger
// naming killer "k" does not.
StoryGameEvent eventOf(TriggerType type) {
    StoryGameEvent event;
    event.type = type;
    return event;
}

// Fills in the number that threshold and cycle triggers are compared with; unit and card keep
// their defaults.
StoryGameEvent withValue(TriggerType type, Player player, std::int64_t value) {
    StoryGameEvent event;
    event.type = type;
    event.player = player;
    event.value = value;
    return event;
}

TEST(TriggerMatcher, EveryFieldTheTriggerSetsMustFitTheEvent) {
    // Sides are seen from player1's seat: "player" and "ally_any" fit events of p1, "opponent" and
    // "enemy_any" those of p2. The matcher takes no seat as an argument, so swapping these two
    // would turn the side rows round.
    const auto p1 = Player::player1;
    const auto p2 = Player::player2;
    struct Case {
        // Held as text so that a row also runs StoryTrigger::fromJson and a failed row can print
        // its trigger as written.
        const char* trigger;
        StoryGameEvent event;
        bool expected;
    };
    // A unitCount trigger with threshold 2 and no comparison fits a count of 2 but not 3; with
    // "gte" it fits 3 but not 1. Unknown words are not all treated alike: "foe_any" and the
    // comparison "lt" let the event through, but the player word "player1" refuses even an event
    // of player1.
    const std::vector<Case> cases{
        // Type.
        {R"({"type": "unitDeath"})", StoryGameEvent::unitDeath(p1, "u", std::nullopt, std::nullopt), true},
        {R"({"type": "unitKill"})", StoryGameEvent::unitDeath(p1, "u", std::nullopt, std::nullopt), false},
        // Turn: an event without a turn fails.
        {R"({"type": "turnStart", "turn": 2})", StoryGameEvent::turnStart(2, p1), true},
        {R"({"type": "turnStart", "turn": 2})", StoryGameEvent::turnStart(3, p1), false},
        // Player words.
        {R"({"type": "turnStart", "player": "player"})", StoryGameEvent::turnStart(1, p1), true},
        {R"({"type": "turnStart", "player": "player"})", StoryGameEvent::turnStart(1, p2), false},
        {R"({"type": "turnStart", "player": "opponent"})", StoryGameEvent::turnStart(1, p2), true},
        {R"({"type": "turnStart", "player": "any"})", StoryGameEvent::turnStart(1, p2), true},
        {R"({"type": "turnStart", "player": "player1"})", StoryGameEvent::turnStart(1, p1), false},
        // Phase by value name.
        {R"({"type": "phaseChange", "phase": "battlePhase"})", StoryGameEvent::phaseChange(GamePhase::battlePhase, p1),
         true},
        {R"({"type": "phaseChange", "phase": "battlePhase"})", StoryGameEvent::phaseChange(GamePhase::mainPhase, p1),
         false},
        // Units: "any", side words followed by "_any", or one card id.
        {R"({"type": "unitDeath", "unitId": "enemy_any"})",
         StoryGameEvent::unitDeath(p2, "u", std::nullopt, std::nullopt), true},
        {R"({"type": "unitDeath", "unitId": "enemy_any"})",
         StoryGameEvent::unitDeath(p1, "u", std::nullopt, std::nullopt), false},
        {R"({"type": "unitDeath", "unitId": "ally_any"})",
         StoryGameEvent::unitDeath(p1, "u", std::nullopt, std::nullopt), true},
        {R"({"type": "unitDeath", "unitId": "ally_any"})",
         StoryGameEvent::unitDeath(p2, "u", std::nullopt, std::nullopt), false},
        {R"({"type": "unitDeath", "unitId": "foe_any"})",
         StoryGameEvent::unitDeath(p1, "u", std::nullopt, std::nullopt), true},
        {R"({"type": "unitDeath", "unitId": "any"})", StoryGameEvent::unitDeath(p2, "u", std::nullopt, std::nullopt),
         true},
        {R"({"type": "unitDeath", "unitId": "u"})", StoryGameEvent::unitDeath(p2, "u", std::nullopt, std::nullopt),
         true},
        {R"({"type": "unitDeath", "unitId": "v"})", StoryGameEvent::unitDeath(p2, "u", std::nullopt, std::nullopt),
         false},
        // Card ids.
        {R"({"type": "spellCast", "cardId": "bolt"})", StoryGameEvent::spellCast(p1, "bolt"), true},
        {R"({"type": "spellCast", "cardId": "bolt"})", StoryGameEvent::spellCast(p1, "heal"), false},
        {R"({"type": "unitSummoned", "cardId": "c"})", StoryGameEvent::setupCastle(p1), false},
        // Thresholds: "below" is strict; counts compare as told, an unknown comparison passes.
        {R"({"type": "unitHpBelow", "threshold": 5})", withValue(TriggerType::unitHpBelow, p1, 4), true},
        {R"({"type": "unitHpBelow", "threshold": 5})", withValue(TriggerType::unitHpBelow, p1, 5), false},
        {R"({"type": "championHpBelow", "threshold": 5})", withValue(TriggerType::championHpBelow, p1, 6), false},
        {R"({"type": "playerFlowBelow", "threshold": 3})", withValue(TriggerType::playerFlowBelow, p1, 2), true},
        {R"({"type": "unitCount", "player": "opponent", "threshold": 2})", withValue(TriggerType::unitCount, p2, 2),
         true},
        {R"({"type": "unitCount", "player": "opponent", "threshold": 2})", withValue(TriggerType::unitCount, p2, 3),
         false},
        {R"({"type": "unitCount", "threshold": 2, "comparison": "gte"})", withValue(TriggerType::unitCount, p2, 3),
         true},
        {R"({"type": "unitCount", "threshold": 2, "comparison": "gte"})", withValue(TriggerType::unitCount, p2, 1),
         false},
        {R"({"type": "unitCount", "threshold": 2, "comparison": "eq"})", withValue(TriggerType::unitCount, p2, 2),
         true},
        {R"({"type": "unitCount", "threshold": 2, "comparison": "eq"})", withValue(TriggerType::unitCount, p2, 1),
         false},
        {R"({"type": "unitCount", "threshold": 2, "comparison": "lt"})", withValue(TriggerType::unitCount, p2, 9),
         true},
        {R"({"type": "unitHpBelow", "threshold": 5})", eventOf(TriggerType::unitHpBelow), true},
        // Killers: "any", or the killer's card id from the event's data.
        {R"({"type": "unitKill", "killerUnitId": "k"})", StoryGameEvent::unitKill(p1, "v", "k", p2), true},
        {R"({"type": "unitKill", "killerUnitId": "k"})", StoryGameEvent::unitKill(p1, "v", "x", p2), false},
        {R"({"type": "unitKill", "killerUnitId": "any"})", StoryGameEvent::unitKill(p1, "v", "x", p2), true},
        {R"({"type": "unitKill", "killerUnitId": "k"})", eventOf(TriggerType::unitKill), false},
        // Fields that belong to other trigger types are not tested.
        {R"({"type": "unitDeath", "killerUnitId": "k", "cycle": 4, "itemId": "i"})",
         StoryGameEvent::unitDeath(p1, "u", std::nullopt, std::nullopt), true},
        {R"({"type": "cycleStart", "cycle": 2})", withValue(TriggerType::cycleStart, p1, 2), true},
        {R"({"type": "cycleStart", "cycle": 2})", withValue(TriggerType::cycleStart, p1, 3), false},
    };
    // EXPECT_EQ records a failure and goes on, so one run reports all the wrong rows; the printed
    // trigger and event identify a row, which has no name of its own.
    for (const auto& c : cases)
        EXPECT_EQ(TriggerMatcher::matches(StoryTrigger::fromJson(Json::parse(c.trigger)), c.event), c.expected)
            << c.trigger << " vs " << c.event.toString();
}

TEST(StoryGameEvent, FirstBloodCopiesTheDeathAndTheTextFormNamesEveryField) {
    // Player2 loses "imp" to player1's "knight". The two seats differ so that a copy which mixed
    // up the victim's owner and the killer's owner would fail.
    StoryGameEvent death = StoryGameEvent::unitDeath(Player::player2, "imp", "knight", Player::player1);
    StoryGameEvent first = StoryGameEvent::firstBlood(death);
    EXPECT_EQ(first.type, TriggerType::firstBlood);
    EXPECT_EQ(first.player, Player::player2);
    EXPECT_EQ(first.unitId, "imp");
    // The killer is read from the event's data by text key, with its owner as the seat's name, so
    // a copy of the plain fields alone would fail here.
    EXPECT_EQ(first.dataText("killerUnitId"), "knight");
    EXPECT_EQ(first.dataText("killerOwner"), "player1");
    // A death that names no unit must still give a first blood, with an empty unit id.
    EXPECT_EQ(StoryGameEvent::firstBlood(eventOf(TriggerType::unitDeath)).unitId, "");

    // The text is compared whole, so renaming, reordering or adding a printed field fails here.
    // Fields a turn start does not set print as null instead of being left out.
    EXPECT_EQ(StoryGameEvent::turnStart(3, Player::player1).toString(),
              "StoryGameEvent(type: TriggerType.turnStart, turn: 3, player: Player.player1, unitId: null, "
              "cardId: null, value: null)");
}

}  // namespace
}  // namespace quorvane

// Two matches in one process share nothing: seeded alike and played alike, they write the same logs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/enum_names.h"
#include "foundation/random.h"
#include "model/match_event_sink.h"
#include "rules/attack_resolution.h"
#include "rules/on_kill_system.h"
#include "rules/wall_demolition.h"
#include "support/match_fixture.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::MatchFixture;

// Keeps each action as one string with the seat in front, in order of arrival, so two runs can be
// compared as plain lists.
class RecordingSink : public MatchEventSink {
public:
    void logAction(const std::string& message, Player seat) override {
        entries.push_back(std::string(enumName(seat)) + ": " + message);
    }

    std::vector<std::string> entries;
};

// The three lists stay apart so that a failed comparison shows which part of the match differed:
// the state's own log, the actions sent to the sink, or the cards dealt.
struct Transcript {
    std::vector<std::string> textLog;
    std::vector<std::string> actions;
    std::vector<std::string> hand;
};

// A shuffle and a mulligan (the match's generator), a kill that earns a buff (the match's ids) and a
// demolished wall (the match's action sink).
Transcript playScriptedMatch(std::uint64_t seed) {
    MatchFixture match({.startingWalls = true, .seed = seed});
    auto sink = std::make_shared<RecordingSink>();
    // The sink has to be in place before the wall comes down, or that action would not be
    // recorded.
    match.context().events = sink;
    GameState& state = match.state();

    std::vector<std::shared_ptr<const CardModel>> deck;
    for (int i = 0; i < 12; ++i)
        deck.push_back(testing::makeSpellCard(1, "neutral", "card_" + std::to_string(i)));
    // The deck is built in a fixed order and shuffled with the match's own generator, so the seed
    // alone decides the order of the cards.
    state.context->random->shuffle(deck);
    match.deck(Player::player1, std::move(deck)).flow(Player::player1, 3);
    for (int i = 0; i < 4; ++i)
        state.player1.drawCard();
    EXPECT_EQ(state.player1.mulligan(*state.context->random), std::nullopt);

    const Json frenzy = {{"name", "Frenzy"}, {"duration", 2}, {"stats", {{"atk", 1}}}};
    auto reaper = match.place(
        {.card = {.name = "Reaper", .atk = 9, .effects = {testing::makeEffect("on_kill", "apply_buff", frenzy)}},
         .at = {7, 4}});
    auto goblin = match.place({.card = {.name = "Goblin", .hp = 3}, .owner = Player::player2, .at = {6, 4}});
    resolveAttack(state, *reaper, *goblin);
    OnKillSystem onKill(state.context->ids);
    // The kill effects are run by hand after the attack, and their messages are copied into the
    // state's log below so that they become part of the comparison.
    const OnKillResult kill = onKill.processOnKillEffects(*reaper, *goblin, state.turnNumber);
    state.log.insert(state.log.end(), kill.messages.begin(), kill.messages.end());
    // Writing the buff's id into the log makes id generation part of what must repeat between
    // matches.
    state.log.push_back("buff " + kill.buffId.value_or("none"));

    match.phase(GamePhase::mainPhase);
    // This wall exists because the fixture was asked for starting walls.
    EXPECT_EQ(demolishWall(state, state.getUnitById("player1_wall_0"), Player::player1), std::nullopt);

    Transcript transcript{state.log, sink->entries, {}};
    for (const auto& card : state.player1.hand)
        transcript.hand.push_back(card->id);
    return transcript;
}

TEST(MatchDeterminism, TwoMatchesSeededAlikeWriteTheSameLogs) {
    // Buff ids come from a source built on a clock, so virtual time stays in force across all the
    // runs.
    testing::VirtualTime time;
    const Transcript first = playScriptedMatch(7);
    const Transcript second = playScriptedMatch(7);
    // The size is asserted before index 1 is read. That entry is the buff line, pushed right after
    // the kill's single message, and one more entry follows it.
    ASSERT_EQ(first.textLog.size(), 3u);
    EXPECT_TRUE(first.textLog[1].starts_with("buff bd_")) << first.textLog[1];
    EXPECT_EQ(first.textLog, second.textLog);
    EXPECT_EQ(first.actions, second.actions);
    EXPECT_EQ(first.actions, std::vector<std::string>{"player1: Wall demolished at Position(12, 4)"});
    EXPECT_EQ(first.hand, second.hand);
    // A different seed must give a different hand; otherwise the equal hands above could come from
    // a shuffle that ignores the seed.
    EXPECT_NE(playScriptedMatch(8).hand, first.hand) << "the seed decides the deal";
}

}  // namespace
}  // namespace quorvane

/*
 * Builds match configurations through the factories of GameModeConfig and checks what they answer
 * about each seat: whether a person here, the computer or a peer plays it. One table puts both
 * seats of every listed mode through isNonLocalTurn and personPlaysHere. The other tests pin
 * single fields, and show that copyWith carries over what it is not given. The tests share no
 * state beyond the two helpers, which build a new value on each call.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "controller/game_mode_config.h"

namespace quorvane {
namespace {

// Each call makes a new object, and shared_ptr equality compares addresses. A test therefore keeps
// one pointer and expects that same pointer back; an equal personality from a second call would
// not match.
std::shared_ptr<const AIPersonality> somePersonality() {
    return std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
}

GameModeConfig hotSeat() {
    GameModeConfig config;
    config.player1IsHuman = true;
    config.player2IsHuman = true;
    config.modeName = "two people here";
    return config;
}

// A person here acts for exactly the seats it plays: none for a spectator.
TEST(GameModeConfig, EachModeSaysWhichSeatsAreNotPlayedByAPersonHere) {
    struct Case {
        GameModeConfig config;
        bool seat1NonLocal, seat2NonLocal;
    };
    const Case cases[] = {
        {hotSeat(), false, false},
        {GameModeConfig::aiVsAi(false, nullptr, nullptr), true, true},
        {GameModeConfig::onlineBotTest(nullptr, 1, "ws://127.0.0.1:1"), true, true},
        {GameModeConfig::lanHost("host", "guest"), false, true},
        {GameModeConfig::lanClient("guest", "host"), true, false},
        {GameModeConfig::debugGameplay(nullptr, true), false, true},
        {GameModeConfig::debugGameplay(nullptr, false), true, false},
        {GameModeConfig::storyMode("Episode", nullptr), false, true},
        {GameModeConfig::online("me", 2, "ws://127.0.0.1:1"), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.config.isNonLocalTurn(1), c.seat1NonLocal) << c.config.modeName;
        EXPECT_EQ(c.config.isNonLocalTurn(2), c.seat2NonLocal) << c.config.modeName;
        // Without the spectator flag the two questions are exact opposites, so one expected value
        // per seat serves both.
        EXPECT_EQ(personPlaysHere(c.config, 1), !c.seat1NonLocal) << c.config.modeName;
        EXPECT_EQ(personPlaysHere(c.config, 2), !c.seat2NonLocal) << c.config.modeName;
    }
    // With both seats human, each would count as played here, so only the spectator flag can turn
    // the answers to false.
    GameModeConfig watched = hotSeat();
    watched.isSpectator = true;
    EXPECT_FALSE(personPlaysHere(watched, 1) || personPlaysHere(watched, 2));
}

TEST(GameModeConfig, DebugMatchOfAPersonOnSeatTwoGivesSeatOneTheComputerAndItsPersonality) {
    const auto personality = somePersonality();
    const GameModeConfig config = GameModeConfig::debugGameplay(personality, false);
    EXPECT_FALSE(config.player1IsHuman);
    EXPECT_TRUE(config.player2IsHuman);
    EXPECT_EQ(config.player1Personality, personality);
    EXPECT_EQ(config.player2Personality, nullptr);
    // The local number stays 1 although the person sits on seat 2; viewingSeat is what yields 2
    // here.
    EXPECT_EQ(config.localPlayerNumber, 1);
    EXPECT_TRUE(config.isComputerSeat(1));
    EXPECT_EQ(config.viewingSeat(), 2);
    EXPECT_EQ(config.modeName, "Debug Gameplay");
}

TEST(GameModeConfig, CopyReplacesOnlyWhatIsGivenAndNeverClears) {
    GameModeConfig online = GameModeConfig::online("me", 1, "ws://127.0.0.1:9", "them");
    online.p1ChampionId = "hero_a";
    // Only the named field is replaced: seat 1 becomes 2, while the name, URL, peer and champion
    // come from the source.
    const GameModeConfig copy = online.copyWith({.localPlayerNumber = 2});
    EXPECT_EQ(copy.localPlayerNumber, 2);
    EXPECT_EQ(copy.modeName, "Online");
    EXPECT_EQ(copy.networkMode, NetworkMode::online);
    EXPECT_EQ(copy.gameServerUrl, "ws://127.0.0.1:9");
    EXPECT_EQ(copy.remotePlayerName, "them");
    EXPECT_EQ(copy.p1ChampionId, "hero_a");
    EXPECT_EQ(copy.copyWith({.p2ChampionId = "hero_b"}).p1ChampionId, "hero_a");
}

TEST(GameModeConfig, OnlineBotTestGivesThePersonalityToTheLocalSeat) {
    const auto personality = somePersonality();
    // Local seat 2 takes the personality, which leaves seat 1 remote and without one.
    const GameModeConfig second = GameModeConfig::onlineBotTest(personality, 2, "ws://127.0.0.1:1");
    EXPECT_EQ(second.player1Personality, nullptr);
    EXPECT_EQ(second.player2Personality, personality);
    EXPECT_TRUE(second.isComputerSeat(2));
    EXPECT_TRUE(second.isRemoteSeat(1));
    EXPECT_EQ(second.username, "Bot 1 (Viewer)");
    EXPECT_EQ(displayForm(NetworkMode::lanClient), "NetworkMode.lanClient");
}

}  // namespace
}  // namespace quorvane

/*
 * Builds the settings for each kind of match and answers which seat is local. Each factory starts
 * from a default `GameModeConfig`, sets what its mode needs and returns it by value, so a field it
 * does not mention keeps the default from the class. The networked factories share one helper and
 * then adjust its result. `copyWith` derives a changed copy from a finished config, while
 * `isNonLocalTurn` and `viewingSeat` read the seat flags and the local seat number that the
 * factories stored.
 */
#include "controller/game_mode_config.h"

namespace quorvane {

GameModeConfig GameModeConfig::aiVsAi(bool autoRestart, PersonalityRef player1Personality,
                                      PersonalityRef player2Personality, double speedFactor) {
    GameModeConfig config;
    config.player1Personality = std::move(player1Personality);
    config.player2Personality = std::move(player2Personality);
    config.isSpectator = true;
    config.speedFactor = speedFactor;
    config.modeName = "AI vs AI";
    config.showPreBattleIntro = true;
    config.autoRestart = autoRestart;
    return config;
}

// The person takes one seat and `computerPersonality` goes to the other: with `humanIsPlayer1`
// false, seat 2 is human and the personality lands in `player1Personality`.
GameModeConfig GameModeConfig::debugGameplay(PersonalityRef computerPersonality, bool humanIsPlayer1,
                                             CardRef selectedCastle, CardRef selectedChampion,
                                             std::optional<std::vector<CardRef>> selectedDeckCards) {
    GameModeConfig config;
    config.player1IsHuman = humanIsPlayer1;
    config.player2IsHuman = !humanIsPlayer1;
    (humanIsPlayer1 ? config.player2Personality : config.player1Personality) = std::move(computerPersonality);
    config.modeName = "Debug Gameplay";
    config.showPreBattleIntro = true;
    config.selectedCastle = std::move(selectedCastle);
    config.selectedChampion = std::move(selectedChampion);
    config.selectedDeckCards = std::move(selectedDeckCards);
    return config;
}

GameModeConfig GameModeConfig::scenarioMatch(ScenarioDefinition definition) {
    GameModeConfig config;
    config.player1IsHuman = true;
    // The name must be read before the next statement moves `definition` away, or the title could
    // lose its scenario name.
    config.modeName = "Scenario: " + definition.name;
    config.scenario = std::move(definition);
    return config;
}

GameModeConfig GameModeConfig::storyMode(const std::string& episodeTitle, PersonalityRef opponentPersonality) {
    GameModeConfig config;
    config.player1IsHuman = true;
    config.player2Personality = std::move(opponentPersonality);
    config.modeName = "Story: " + episodeTitle;
    config.showPreBattleIntro = true;
    return config;
}

namespace {

// Marks both seats as human, since a person sits at each end; `localPlayerNumber` alone tells the
// two ends apart. A caller that needs other flags must overwrite them afterwards.
GameModeConfig networkedConfig(std::string modeName, NetworkMode mode, std::optional<std::string> username,
                               std::optional<std::string> remotePlayerName, int localPlayerNumber) {
    GameModeConfig config;
    config.player1IsHuman = true;
    config.player2IsHuman = true;
    config.modeName = std::move(modeName);
    config.showPreBattleIntro = true;
    config.networkMode = mode;
    config.username = std::move(username);
    config.remotePlayerName = std::move(remotePlayerName);
    config.localPlayerNumber = localPlayerNumber;
    return config;
}

}  // namespace

GameModeConfig GameModeConfig::lanHost(std::optional<std::string> username,
                                       std::optional<std::string> remotePlayerName) {
    return networkedConfig("LAN Host", NetworkMode::lanHost, std::move(username), std::move(remotePlayerName), 1);
}

GameModeConfig GameModeConfig::lanClient(std::optional<std::string> username,
                                         std::optional<std::string> remotePlayerName) {
    // The host takes seat 1 and the client seat 2, so the two ends never claim the same seat.
    GameModeConfig config =
        networkedConfig("LAN Client", NetworkMode::lanClient, std::move(username), std::move(remotePlayerName), 2);
    config.gameServerUrl = "connected";
    return config;
}

GameModeConfig GameModeConfig::online(std::optional<std::string> username, int localPlayerNumber,
                                      std::optional<std::string> gameServerUrl,
                                      std::optional<std::string> remotePlayerName) {
    GameModeConfig config = networkedConfig("Online", NetworkMode::online, std::move(username),
                                            std::move(remotePlayerName), localPlayerNumber);
    config.gameServerUrl = std::move(gameServerUrl);
    return config;
}

GameModeConfig GameModeConfig::onlineBotTest(PersonalityRef personality, int localPlayerNumber,
                                             std::optional<std::string> gameServerUrl) {
    GameModeConfig config = networkedConfig("Online Bot Test", NetworkMode::online, "Bot 1 (Viewer)",
                                            "Bot 2 (Headless)", localPlayerNumber);
    // Undoes the human flags and the intro that the helper has just set, so these lines must
    // follow that call.
    config.player1IsHuman = false;
    config.player2IsHuman = false;
    config.showPreBattleIntro = false;
    // Only the local seat gets the personality: 2 selects player 2, and any other number falls to
    // player 1. The opposite seat's personality stays at its default.
    config.gameServerUrl = std::move(gameServerUrl);
    (localPlayerNumber == 2 ? config.player2Personality : config.player1Personality) = std::move(personality);
    return config;
}

// Leaves this config untouched. An override that is not set means "keep the current value", so
// this method cannot clear a field back to empty.
GameModeConfig GameModeConfig::copyWith(const Overrides& overrides) const {
    GameModeConfig copy = *this;
    // The test asks whether an override is present, not what it holds: an optional deck list that
    // is set but has no cards still replaces the old one.
    const auto take = [](auto& field, const auto& override) {
        if (override)
            field = override;
    };
    take(copy.selectedChampion, overrides.selectedChampion);
    take(copy.selectedCastle, overrides.selectedCastle);
    take(copy.selectedDeckCards, overrides.selectedDeckCards);
    take(copy.selectedRelic, overrides.selectedRelic);
    // Unwrapped by hand because the field takes the plain number, not the optional around it.
    if (overrides.localPlayerNumber)
        copy.localPlayerNumber = *overrides.localPlayerNumber;
    take(copy.p1ChampionId, overrides.p1ChampionId);
    take(copy.p2ChampionId, overrides.p2ChampionId);
    take(copy.p1CastleId, overrides.p1CastleId);
    take(copy.p2CastleId, overrides.p2CastleId);
    take(copy.p1DeckCardIds, overrides.p1DeckCardIds);
    take(copy.p2DeckCardIds, overrides.p2DeckCardIds);
    take(copy.p1RelicId, overrides.p1RelicId);
    take(copy.p2RelicId, overrides.p2RelicId);
    return copy;
}

// A seat no human plays is non-local in every mode. Without a network each human seat is local, so
// two people can share one screen. In a networked match with `localPlayerNumber` 2, human seat 1
// gives true and seat 2 gives false.
bool GameModeConfig::isNonLocalTurn(int seat) const {
    if (!isHumanSeat(seat))
        return true;
    if (!isNetworked())
        return false;
    return seat != localPlayerNumber;
}

// The network check must come first: both seats are human for a LAN client, so the flag test alone
// would show it seat 1 instead of 2. Off the network, seat 1 wins if human; otherwise the result
// is 2, even when neither seat is human.
int GameModeConfig::viewingSeat() const {
    if (isNetworked())
        return localPlayerNumber;
    return player1IsHuman ? 1 : 2;
}

}  // namespace quorvane

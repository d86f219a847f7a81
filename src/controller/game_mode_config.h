#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "scenarios/scenario_definition.h"

namespace quorvane {

struct AIPersonality;
struct CardModel;

// How a match is played: both seats here, as a LAN host or client, or through the game server.
enum class NetworkMode { none, lanHost, lanClient, online };

template <>
struct EnumTraits<NetworkMode> {
    static constexpr std::string_view typeName = "NetworkMode";
    static constexpr std::array values{std::pair{NetworkMode::none, std::string_view("none")},
                                       std::pair{NetworkMode::lanHost, std::string_view("lanHost")},
                                       std::pair{NetworkMode::lanClient, std::string_view("lanClient")},
                                       std::pair{NetworkMode::online, std::string_view("online")}};
};

// The immutable description of one match: who plays each seat, whether it is networked, how fast its
// overlays run and what the local player chose beforehand. Built by a screen through its mode's factory;
// a screen that learns more later hands the controller a `copyWith` copy before initialisation.
struct GameModeConfig {
    using CardRef = std::shared_ptr<const CardModel>;
    using PersonalityRef = std::shared_ptr<const AIPersonality>;

    bool player1IsHuman = false;
    bool player2IsHuman = false;
    PersonalityRef player1Personality{};
    PersonalityRef player2Personality{};
    bool isSpectator = false;
    double speedFactor = 1.0;
    // A prepared match state laid over the match once it is set up; its `aiEnabled` decides whether the
    // computer plays its battle units.
    std::optional<ScenarioDefinition> scenario{};
    std::string modeName{};
    bool showPreBattleIntro = false;
    bool autoRestart = false;
    CardRef selectedChampion{};
    CardRef selectedCastle{};
    std::optional<std::vector<CardRef>> selectedDeckCards{};
    CardRef selectedRelic{};
    NetworkMode networkMode = NetworkMode::none;
    std::optional<std::string> gameServerUrl{};
    std::optional<std::string> remotePlayerName{};
    std::optional<std::string> username{};
    int localPlayerNumber = 1;
    std::optional<std::string> p1ChampionId{}, p2ChampionId{};
    std::optional<std::string> p1CastleId{}, p2CastleId{};
    std::optional<std::vector<std::string>> p1DeckCardIds{}, p2DeckCardIds{};
    std::optional<std::string> p1RelicId{}, p2RelicId{};
    // The peer's own checked deck choice for the seat it plays (a LAN host whose client sent one); it
    // replaces what the set-up would choose for that seat.
    struct SeatCards {
        CardRef champion{};
        CardRef castle{};
        CardRef relic{};
        std::vector<CardRef> deck{};
    };
    std::optional<SeatCards> remoteSeatCards{};

    // ---- Factories, one per mode ----

    static GameModeConfig aiVsAi(bool autoRestart, PersonalityRef player1Personality, PersonalityRef player2Personality,
                                 double speedFactor = 1.0);
    static GameModeConfig debugGameplay(PersonalityRef computerPersonality, bool humanIsPlayer1 = true,
                                        CardRef selectedCastle = nullptr, CardRef selectedChampion = nullptr,
                                        std::optional<std::vector<CardRef>> selectedDeckCards = std::nullopt);
    // "Scenario: <name>": a person on seat 1 against the computer, the scenario attached.
    static GameModeConfig scenarioMatch(ScenarioDefinition definition);
    static GameModeConfig storyMode(const std::string& episodeTitle, PersonalityRef opponentPersonality);
    static GameModeConfig lanHost(std::optional<std::string> username, std::optional<std::string> remotePlayerName);
    static GameModeConfig lanClient(std::optional<std::string> username, std::optional<std::string> remotePlayerName);
    static GameModeConfig online(std::optional<std::string> username, int localPlayerNumber,
                                 std::optional<std::string> gameServerUrl,
                                 std::optional<std::string> remotePlayerName = std::nullopt);
    static GameModeConfig onlineBotTest(PersonalityRef personality, int localPlayerNumber,
                                        std::optional<std::string> gameServerUrl);

    // Overrides that are given replace their field; an absent one keeps it (a copy never clears a field).
    struct Overrides {
        CardRef selectedChampion{};
        CardRef selectedCastle{};
        std::optional<std::vector<CardRef>> selectedDeckCards{};
        CardRef selectedRelic{};
        std::optional<int> localPlayerNumber{};
        std::optional<std::string> p1ChampionId{}, p2ChampionId{};
        std::optional<std::string> p1CastleId{}, p2CastleId{};
        std::optional<std::vector<std::string>> p1DeckCardIds{}, p2DeckCardIds{};
        std::optional<std::string> p1RelicId{}, p2RelicId{};
    };
    GameModeConfig copyWith(const Overrides& overrides) const;

    // ---- Seat roles (seat numbers 1 and 2) ----

    bool isNetworked() const { return networkMode != NetworkMode::none; }
    bool isHumanSeat(int seat) const { return seat == 1 ? player1IsHuman : player2IsHuman; }
    // Played by the peer: a networked match and not this client's seat.
    bool isRemoteSeat(int seat) const { return isNetworked() && seat != localPlayerNumber; }
    // Played by this client's computer.
    bool isComputerSeat(int seat) const { return !isHumanSeat(seat) && !isRemoteSeat(seat); }
    // Not played by a person at this client.
    bool isNonLocalTurn(int seat) const;
    // The seat this client's screen views: in a local match the person's seat (seat 2 only when seat 1 is
    // not a person's), else `localPlayerNumber`.
    int viewingSeat() const;
    PersonalityRef personalityOf(int seat) const { return seat == 1 ? player1Personality : player2Personality; }
};

// This client plays the seat (1 or 2): in a networked match its own seat, else a seat a person plays.
inline bool isPlayedHere(const GameModeConfig& config, int seat) {
    return config.isNetworked() ? seat == config.localPlayerNumber : config.isHumanSeat(seat);
}

// A person at this client acts for the seat (1 or 2): a person's seat that this client plays. Both seats when
// two people share this client, a network match's own seat when a person plays it, none for a spectator.
inline bool personPlaysHere(const GameModeConfig& config, int seat) {
    return !config.isSpectator && config.isHumanSeat(seat) && isPlayedHere(config, seat);
}

}  // namespace quorvane

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/game_mode_config.h"
#include "match/game_manager.h"

namespace quorvane {

class Random;
struct AIPersonality;

// The set-up choices of one match, made from the mode, the card pool and the set-up generator: the
// seats' champions, castles, relics and decks, the token cards, and the options the facade builds the
// match with. Whoever drives the match (the controller, or a facade run alone) takes them from here, so
// that one seed sets up one match.
struct MatchSetup {
    using CardRef = std::shared_ptr<const CardModel>;

    CardRef player1Champion;
    CardRef player2Champion;
    std::vector<CardRef> player1Deck;
    std::vector<CardRef> player2Deck;
    std::vector<CardRef> tokens;
    std::string player1Name;
    std::string player2Name;
    GameOptions options;
    // The hands and decks were dealt by the host of a network match.
    bool hostDealt = false;
};

// The generator of a match's set-up choices: from the configured seed, else drawn from the match's own.
Random matchSetupRandom(MatchContext& context, std::optional<std::uint64_t> seed);

// Chooses the seats' cards and decks and the match options; its lines go to the context's diagnostics
// under `component`. Throws when the pool holds no champion.
MatchSetup chooseMatchSetup(const std::vector<MatchSetup::CardRef>& pool, const GameModeConfig& config, Random& random,
                            MatchContext& context, std::string_view component);

// Sets the match up on the facade from the choices: the run settings of its seats, the seed, the state
// and the token cards.
void beginMatch(GameManager& game, MatchSetup setup, std::optional<std::uint64_t> seed, std::string_view component);

// The name a seat plays under.
std::string matchSeatName(const GameModeConfig& config, int seat);

// The personality of a computer seat: the configured one, else the standard one, else the first enabled.
std::shared_ptr<const AIPersonality> computerSeatPersonality(const GameModeConfig& config, int seat);

}  // namespace quorvane

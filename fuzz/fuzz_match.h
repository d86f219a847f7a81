// Shared by the fuzz targets that play a match: a small match of packaged cards (units, a tribute unit,
// spells with and without cast costs, traps, items, socket cards), set up and past the mulligan, on a
// virtual clock, and the match invariants checked after each step. A broken invariant is a finding.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "foundation/asset_bundle.h"
#include "foundation/json.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "match/game_manager.h"
#include "match/match_invariants.h"
#include "model/card_model.h"

namespace quorvane::fuzz {

inline void ensureCoreApplication(const char* programName) {
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    static QCoreApplication application(argc, argv);
}

inline std::shared_ptr<const CardModel> packagedCard(const std::string& path) {
    const std::string key = "assets/cards/" + path + ".json";
    return CardModel::sharedFromJson(json::parse(AssetBundle::instance().readText(key), key));
}

// Two copies of each card (one shared record, as decks built from a pool hold them).
inline std::vector<std::shared_ptr<const CardModel>> fuzzMatchDeck() {
    static const std::vector<std::shared_ptr<const CardModel>> cards = [] {
        std::vector<std::shared_ptr<const CardModel>> loaded;
        for (const char* path :
             {"unit_white_001", "unit_white_002", "unit_black_001", "unit_black_036", "spell_neutral_sharpen_blade",
              "spell_black_050", "spell_black_046", "spell_white_039", "trap_snare_net", "item_sword_of_dawn",
              "item_health_potion", "socket_white_051", "socket_black_070"})
            loaded.push_back(packagedCard(std::string("minor_arcana/") + path));
        return loaded;
    }();
    std::vector<std::shared_ptr<const CardModel>> deck;
    for (const auto& card : cards) {
        deck.push_back(card);
        deck.push_back(card);
    }
    return deck;
}

struct FuzzMatch {
    // `hooks` (may be null) plays the seats and outlives the match.
    explicit FuzzMatch(std::uint64_t seed, MatchHooks* hooks = nullptr) : game(context, hooks) {
        context->diagnostics = {};
        game.setRandomSeed(seed);
        game.initializeGame(packagedCard("minor_arcana/hero_king_clubs"), fuzzMatchDeck(), "A",
                            packagedCard("minor_arcana/hero_queen_hearts"), fuzzMatchDeck(), "B",
                            {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        invariants = std::make_unique<MatchInvariants>(game.arrangeState());
    }

    GameState& state() { return game.arrangeState(); }

    // Lets the match's waits and started tasks run for `ms` of virtual time, in small steps.
    void run(std::int64_t ms) {
        for (std::int64_t passed = 0; passed < ms; passed += 100) {
            clock.advance(100);
            QCoreApplication::processEvents();
        }
    }

    void checkInvariants(const std::string& when) {
        const std::vector<std::string> broken = invariants->violations(state());
        if (broken.empty())
            return;
        for (const std::string& what : broken)
            std::fprintf(stderr, "Match invariant broken after %s: %s\n", when.c_str(), what.c_str());
        __builtin_trap();
    }

    VirtualClock clock{1767225600000000LL, false};
    std::shared_ptr<MatchContext> context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(5));
    GameManager game;
    std::unique_ptr<MatchInvariants> invariants;
};

}  // namespace quorvane::fuzz

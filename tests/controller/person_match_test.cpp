#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "decks/random_deck.h"
#include "support/packaged_cards.h"
#include "support/scripted_person.h"
#include "support/tribute_decks.h"

namespace quorvane::testing {
namespace {

// One match of the scripted person (seat 1) against the computer, played through the controller's
// operations in slices of 50 ms of virtual time.
struct PersonMatchResult {
    bool over = false;
    int cycle = 0;
    std::string where;  // phase and acting unit when it did not end
    std::map<std::string, int> actions;
    std::map<std::string, int> modes;
    std::vector<std::string> refusals;      // what the person was told
    std::vector<std::string> networkLines;  // the console's lines of the network
};

// A match against the computer with the person's deck and the champion and castle of the pool the seed picks.
GameModeConfig seededDeckConfig(const ControllerCardPool& pool, std::uint64_t seed,
                                std::vector<std::shared_ptr<const CardModel>> deck) {
    std::vector<std::shared_ptr<const CardModel>> champions, castles;
    for (const auto& card : pool) {
        if (card->stats && card->stats->isHeroUnit)
            champions.push_back(card);
        if (card->stats && card->stats->isCastle)
            castles.push_back(card);
    }
    return GameModeConfig::debugGameplay(nullptr, true, castles[seed % castles.size()],
                                         champions[seed % champions.size()], std::move(deck));
}

// The person's own deck for a seed: a random deck of the packaged pool with two of each trap and two
// Gravecallers (whose ability places a token) in place of its last cards, and a champion and castle of the
// pool. Random decks hold no traps.
GameModeConfig personDeckConfig(std::uint64_t seed) {
    const ControllerCardPool pool = packagedControllerPool();
    Random random(seed * 7919 + 1);
    std::vector<std::shared_ptr<const CardModel>> deck = buildRandomMatchDeck(pool, random);
    std::size_t replaced = deck.size();
    for (const char* path : {"minor_arcana/trap_snare_net", "minor_arcana/trap_grave_whispers",
                             "minor_arcana/trap_ember_runes", "minor_arcana/unit_black_040"})
        for (int copy = 0; copy < 2; ++copy)
            deck[--replaced] = packagedCard(path);
    return seededDeckConfig(pool, seed, std::move(deck));
}

// The person's tribute-rich deck, with the champion and castle of the pool the seed picks.
GameModeConfig tributeDeckConfig(std::uint64_t seed) {
    const ControllerCardPool pool = packagedControllerPool();
    std::vector<std::shared_ptr<const CardModel>> deck;
    for (const std::string& id : tributeRichDeckIds())
        deck.push_back(packagedCard("minor_arcana/" + id));
    return seededDeckConfig(pool, seed, std::move(deck));
}

// `sendsToPeer`: the acts also go out as messages, as to a peer (they are counted from those).
PersonMatchResult playPersonMatch(std::uint64_t seed, GameModeConfig config, bool sendsToPeer = true) {
    VirtualTime time;
    config.showPreBattleIntro = false;
    ControllerHarness harness(time.clock(), std::move(config), seed);
    std::vector<GameMessage> sent;
    if (sendsToPeer)
        harness.sendActionsTo(sent);
    harness.initialize();
    PersonMatchResult result;
    if (harness->status().initError()) {
        result.where = *harness->status().initError();
        return result;
    }
    ScriptedPerson person;
    ControllerPersonDriver driver(*harness);
    const GameState& match = harness->match().state();
    for (int slice = 0; slice < 200'000 && match.phase != GamePhase::gameOver && match.turnNumber <= 80; ++slice) {
        if (const std::optional<PersonDecision> decision = person.decide(*harness))
            driver.carryOut(*decision);
        harness.advance(50);
    }
    result.over = match.phase == GamePhase::gameOver && harness->session().result().winnerName.has_value();
    result.cycle = match.turnNumber;
    result.where = displayForm(match.phase) + ", current " + displayForm(match.currentPlayer) + ", battle unit " +
                   (harness->focus().currentBattleUnit() ? harness->focus().currentBattleUnit()->card->name : "none") +
                   ", placing " +
                   (harness->focus().pendingPlacementCard() ? harness->focus().pendingPlacementCard()->name : "none");
    result.actions = countActions(sent);
    result.refusals = harness.errors;
    result.modes = person.modesAnswered();
    for (const std::string& line : harness.console)
        if (line.find("[Network]") != std::string::npos)
            result.networkLines.push_back(line);
    return result;
}

// Seeds 11, 12 and 19 once waited for ever in the battle phase: the person answered for a unit before
// the turn loop opened its wait, and the answer was lost.
TEST(PersonMatch, SeedsThatOnceHungInTheBattlePhasePlayToTheEnd) {
    for (const std::uint64_t seed : {11u, 12u, 19u}) {
        const PersonMatchResult result = playPersonMatch(seed, GameModeConfig::debugGameplay(nullptr, true));
        EXPECT_TRUE(result.over) << "seed " << seed << " stopped in cycle " << result.cycle << ": " << result.where;
    }
}

// A match against the computer has no peer: the person's acts tell nobody, and its console says nothing
// of a network.
TEST(PersonMatch, AMatchAgainstTheComputerPrintsNoNetworkLines) {
    const PersonMatchResult result = playPersonMatch(11, GameModeConfig::debugGameplay(nullptr, true), false);
    EXPECT_TRUE(result.over) << "stopped in cycle " << result.cycle << ": " << result.where;
    EXPECT_TRUE(result.networkLines.empty())
        << result.networkLines.size() << " lines, the first " << result.networkLines.front();
}

// Twenty seeds to the end, the person using every kind of play and answering every targeting mode
// through the controller alone.
TEST(PersonMatch, APersonPlaysWholeMatchesAgainstTheComputerWithEveryKindOfPlay) {
    std::map<std::string, int> actions;
    std::map<std::string, int> modes;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const PersonMatchResult result = playPersonMatch(seed, personDeckConfig(seed));
        EXPECT_TRUE(result.over) << "seed " << seed << " stopped in cycle " << result.cycle << ": " << result.where;
        for (const auto& [kind, count] : result.actions)
            actions[kind] += count;
        for (const auto& [mode, count] : result.modes)
            modes[mode] += count;
    }
    for (const char* kind :
         {"place_champion", "place_castle", "summon", "cast_spell", "equip_item", "place_trap", "socket",
          "activate_ability", "battle_ability", "move", "attack", "skip_battle", "end_phase", "discard"})
        EXPECT_GT(actions[kind], 0) << kind;
    for (const char* mode : {"spell unit", "item unit", "spell cell", "tribute", "discard cost", "socket",
                             "battle ability unit", "battle ability cell", "ability placement"})
        EXPECT_GT(modes[mode], 0) << mode;
    std::string seen;
    for (const auto& [mode, count] : modes)
        seen += mode + "=" + std::to_string(count) + " ";
    for (const auto& [kind, count] : actions)
        seen += kind + "=" + std::to_string(count) + " ";
    RecordProperty("plays", seen);
}

// The person's Demon Overlords and Shrine Keepers against the computer: the person's cheap units fill its
// deployment zone, and a tribute whose sacrifices free no cell is refused before it is paid, so that no match
// waits for ever on a unit with nowhere to stand. A few seeds here; QUORVANE_TRIBUTE_SEEDS=300 by hand.
TEST(PersonMatch, TributeRichDecksPlayToTheEnd) {
    int tributes = 0, nowhere = 0, over = 0;
    const std::vector<std::uint32_t> seeds = tributeSeeds(3);
    for (const std::uint32_t seed : seeds) {
        const PersonMatchResult result = playPersonMatch(seed, tributeDeckConfig(seed));
        EXPECT_TRUE(result.over) << "seed " << seed << " stopped in cycle " << result.cycle << ": " << result.where;
        over += result.over ? 1 : 0;
        tributes += result.modes.count("tribute") ? result.modes.at("tribute") : 0;
        nowhere += static_cast<int>(std::count(result.refusals.begin(), result.refusals.end(),
                                               "No valid placement positions for Demon Overlord"));
    }
    EXPECT_GT(tributes, 0) << "the person never chose a tribute";
    const std::string figures = std::to_string(over) + " of " + std::to_string(seeds.size()) + " ended; " +
                                std::to_string(tributes) + " tributes chosen, " + std::to_string(nowhere) +
                                " refused for want of a cell";
    RecordProperty("tributes", figures);
    std::cout << "[tribute decks] " << figures << '\n';
}

}  // namespace
}  // namespace quorvane::testing

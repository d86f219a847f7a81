/*
 * Turns a built match into the "game_start" message and turns such a message back into a client's
 * configuration. fromMatch reads both seats' cards from the game state, and adopt writes the same
 * choices and the seed into the controller before its match is built. Both directions depend on
 * the card lists keeping their order, since the shared seed can give equal matches only from equal
 * starting lists.
 */
#include "controller/network_game_start.h"

#include "controller/unified_game_controller.h"
#include "foundation/outside_text.h"
#include "model/game_state.h"

namespace quorvane {

namespace {

// The order carries meaning: a hand of a, b and a deck of c, d gives a, b, c, d, and the hand size
// of 2 sent beside the list tells where the deck begins.
std::vector<std::string> handThenDeck(const PlayerState& player) {
    std::vector<std::string> ids;
    ids.reserve(player.hand.size() + player.deck.size());
    for (const auto& card : player.hand)
        ids.push_back(card->id);
    for (const auto& card : player.deck)
        ids.push_back(card->id);
    return ids;
}

// A missing card becomes an empty optional, so that "no relic" stays distinct from a relic with
// some id.
std::optional<std::string> cardIdOf(const std::shared_ptr<const CardModel>& card) {
    return card ? std::optional<std::string>(card->id) : std::nullopt;
}

// When ids repeat, the first card in the pool wins; an id the pool lacks gives null. The pool
// itself must hold no null entries, as each is dereferenced.
std::shared_ptr<const CardModel> firstCardWithId(const std::vector<std::shared_ptr<const CardModel>>& pool,
                                                 const std::string& id) {
    for (const auto& card : pool) {
        if (card->id == id)
            return card;
    }
    return nullptr;
}

}  // namespace

GameStartMessage NetworkGameStart::fromMatch(const GameState& state, int clientSeat, std::uint32_t seed) {
    GameStartMessage start;
    start.yourPlayer = clientSeat;
    start.p1Champion = state.player1.championCard ? state.player1.championCard->id : std::string();
    start.p2Champion = state.player2.championCard ? state.player2.championCard->id : std::string();
    // Champions and castles travel as plain strings, so a missing one is sent as empty text, while
    // the relics below stay optional.
    start.p1Castle = cardIdOf(state.player1.castleCard).value_or("");
    start.p2Castle = cardIdOf(state.player2.castleCard).value_or("");
    start.p1HandSize = static_cast<int>(state.player1.hand.size());
    start.p2HandSize = static_cast<int>(state.player2.hand.size());
    start.seed = seed;
    start.p1Deck = handThenDeck(state.player1);
    start.p2Deck = handThenDeck(state.player2);
    start.p1Relic = cardIdOf(state.player1.relicCard);
    start.p2Relic = cardIdOf(state.player2.relicCard);
    return start;
}

std::optional<std::string> NetworkGameStart::adopt(UnifiedGameController& controller, const GameStartMessage& start,
                                                   const std::vector<std::shared_ptr<const CardModel>>& pool) {
    const bool online = controller.config().networkMode == NetworkMode::online;
    const char* component = online ? "Online" : "LanClient";
    // Checked before anything is written, so a refused start leaves the controller's configuration
    // and seed as they were.
    if (!start.seed)
        return online ? "Server did not provide a game seed — cannot sync"
                      : "Host did not provide a game seed — cannot sync";
    const int seat = start.yourPlayer;
    // Seat 1 takes the first player's choices; any other number is treated as seat 2.
    const std::string& championId = seat == 1 ? start.p1Champion : start.p2Champion;
    const std::string& castleId = seat == 1 ? start.p1Castle : start.p2Castle;

    GameModeConfig::Overrides overrides;
    overrides.localPlayerNumber = seat;
    overrides.p1ChampionId = start.p1Champion;
    overrides.p2ChampionId = start.p2Champion;
    overrides.p1CastleId = start.p1Castle;
    overrides.p2CastleId = start.p2Castle;
    overrides.p1DeckCardIds = start.p1Deck;
    overrides.p2DeckCardIds = start.p2Deck;
    overrides.p1RelicId = start.p1Relic;
    overrides.p2RelicId = start.p2Relic;
    // The ids above are kept for both seats, but card objects are looked up only for this seat's
    // choices. Either is null when the pool has no such id.
    overrides.selectedChampion = firstCardWithId(pool, championId);
    overrides.selectedCastle = firstCardWithId(pool, castleId);
    controller.config() = controller.config().copyWith(overrides);
    controller.session().setGameSeed(static_cast<std::uint64_t>(*start.seed));

    // Ids that came from the peer pass through outsideText before they reach the diagnostics.
    // Champion, castle and deck lines are written for a LAN client only, relic lines in both
    // modes.
    const auto log = [&](const std::string& line) { controller.context()->diagnose(component, line); };
    const std::string side = seat == 1 ? "Sun" : "Moon";
    log("Assigned Player " + std::to_string(seat) + " (" + side + ")");
    log("Received shared game seed: " + std::to_string(*start.seed));
    if (!online) {
        log("P1 champion: " + outsideText(start.p1Champion) + ", castle: " + outsideText(start.p1Castle));
        log("P2 champion: " + outsideText(start.p2Champion) + ", castle: " + outsideText(start.p2Castle));
    }
    if (start.p1Relic)
        log("P1 relic: " + outsideText(*start.p1Relic));
    if (start.p2Relic)
        log("P2 relic: " + outsideText(*start.p2Relic));
    if (!online) {
        if (start.p1Deck)
            log("Host provided P1 deck: " + std::to_string(start.p1Deck->size()) + " cards");
        if (start.p2Deck)
            log("Host provided P2 deck: " + std::to_string(start.p2Deck->size()) + " cards");
    }
    return std::nullopt;
}

}  // namespace quorvane

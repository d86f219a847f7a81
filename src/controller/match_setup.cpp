/*
 * Turns a game mode and a card pool into one match: who plays which champion, castle, relic and
 * deck, under which names and options. `chooseMatchSetup` sorts the pool, picks the cards for both
 * seats, lets a peer's own cards replace the picks for its seat, and returns a `MatchSetup`;
 * `beginMatch` then hands that to the facade and registers its token cards. Choices that are not
 * given by ids or a selection are drawn from the one `Random` passed in, so the order of the draws
 * decides what a seed produces. Names and computer personalities are looked up from the
 * configuration without drawing.
 */
#include "controller/match_setup.h"

#include <stdexcept>
#include <unordered_map>

#include "ai/ai_config.h"
#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "decks/random_deck.h"
#include "foundation/random.h"
#include "model/builtin_cards.h"

namespace quorvane {

namespace {

using SetupCardRef = std::shared_ptr<const CardModel>;
using SetupCardList = std::vector<SetupCardRef>;

// The stats are tested before they are read, so a unit without stats counts as neither champion
// nor castle.
bool isHeroCard(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isHeroUnit;
}

bool isCastleCard(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isCastle;
}

struct SeatPair {
    SetupCardRef player1;
    SetupCardRef player2;
};

// A missing card gives "null (null)", so a seat left without a castle or relic can still be
// logged.
std::string cardText(const SetupCardRef& card) {
    return card ? card->name + " (" + card->id + ")" : std::string("null (null)");
}

// The champion, castle or relic of both seats: the host's ids when both are given (a missing id falls
// back to the first candidate), else the local selection against a shuffled other, else two shuffled.
SeatPair chooseSeatCards(const SetupCardList& candidates, const std::optional<std::string>& p1Id,
                         const std::optional<std::string>& p2Id, const SetupCardRef& selection, bool hasSelection,
                         int localSeat, const std::unordered_map<std::string, SetupCardRef>& byId, Random& random) {
    // Null when there are no candidates; it then serves as the fallback for an unknown id too, so
    // a seat may end up without a card.
    const SetupCardRef first = candidates.empty() ? nullptr : candidates.front();
    // Ids count only as a pair: with just one given, both are ignored and the cards are chosen
    // below. This branch draws nothing from `random`. The lookup covers the whole pool, not only
    // `candidates`, so an id is not checked for being the right kind of card.
    if (p1Id && p2Id) {
        const auto lookup = [&](const std::string& id) {
            auto found = byId.find(id);
            return found != byId.end() ? found->second : first;
        };
        return {lookup(*p1Id), lookup(*p2Id)};
    }
    // Must come before the draws, because `front()` on an empty list is undefined.
    if (candidates.empty())
        return {};
    if (hasSelection && selection) {
        // The selected card is left out by id so that the other seat gets a different one. With
        // candidates A, B, C and B selected for seat 2, the shuffle covers A and C; if C comes
        // first, the pair is C for seat 1 and B for seat 2. Only when no other id exists do both
        // seats share one.
        SetupCardList others;
        for (const auto& card : candidates) {
            if (card->id != selection->id)
                others.push_back(card);
        }
        random.shuffle(others);
        const SetupCardRef opponent = others.empty() ? first : others.front();
        return localSeat == 1 ? SeatPair{selection, opponent} : SeatPair{opponent, selection};
    }
    SetupCardList shuffled = candidates;
    random.shuffle(shuffled);
    // A single candidate serves both seats.
    return {shuffled.front(), shuffled.size() > 1 ? shuffled[1] : shuffled.front()};
}

}  // namespace

// A given seed makes a generator of its own and leaves the context's untouched; without one, a
// single number is taken from the context's generator, which moves that generator on.
Random matchSetupRandom(MatchContext& context, std::optional<std::uint64_t> seed) {
    return seed ? Random(*seed) : Random(context.random->nextUint64());
}

// Draws run in a fixed order: champions, castles, relics, then decks. Adding, removing or
// reordering a draw changes every later choice for the same seed, and so does a different order of
// the pool, since the candidate lists keep the pool's order.
MatchSetup chooseMatchSetup(const std::vector<MatchSetup::CardRef>& pool, const GameModeConfig& config, Random& random,
                            MatchContext& context, std::string_view component) {
    const auto log = [&](const std::string& line) { context.diagnose(component, line); };
    SetupCardList heroes, castles, relics;
    MatchSetup setup;
    std::unordered_map<std::string, SetupCardRef> byId;
    // The tests are independent, so one card may enter several lists. When two cards share an id,
    // `byId` keeps the later one.
    for (const auto& card : pool) {
        if (isHeroCard(*card))
            heroes.push_back(card);
        if (isCastleCard(*card))
            castles.push_back(card);
        if (card->isRelic())
            relics.push_back(card);
        if (card->isToken())
            setup.tokens.push_back(card);
        byId[card->id] = card;
    }
    // Only champions are compulsory. Castles and relics may be absent from the pool, and their
    // seats then stay null.
    if (heroes.empty())
        throw std::runtime_error("No Hero cards found in card pool");

    // The champion alone decides whether there is a local selection: a selected castle, relic or
    // deck without a selected champion is ignored.
    const bool hasSelection = config.selectedChampion != nullptr;
    // Outside a network match this is seat 1 whenever seat 1 is a person, even if both are, and
    // seat 2 otherwise.
    const int localSeat = config.isNetworked() ? config.localPlayerNumber : (config.player1IsHuman ? 1 : 2);

    const SeatPair champions = chooseSeatCards(heroes, config.p1ChampionId, config.p2ChampionId,
                                               config.selectedChampion, hasSelection, localSeat, byId, random);
    if (config.p1ChampionId && config.p2ChampionId)
        log("Champions from host: P1=" + *config.p1ChampionId + ", P2=" + *config.p2ChampionId);
    log("P1 Champion: " + cardText(champions.player1));
    log("P2 Champion: " + cardText(champions.player2));

    // Castles and relics are held in non-const pairs because the peer's choice may still overwrite
    // one side further down.
    SeatPair castleCards = chooseSeatCards(castles, config.p1CastleId, config.p2CastleId, config.selectedCastle,
                                           hasSelection, localSeat, byId, random);
    if (config.p1CastleId && config.p2CastleId)
        log("Castles from host: P1=" + *config.p1CastleId + ", P2=" + *config.p2CastleId);
    if (!castleCards.player1 && !castleCards.player2) {
        log("WARNING: No castle cards found, using defaults");
    } else {
        log("P1 Castle: " + cardText(castleCards.player1));
        log("P2 Castle: " + cardText(castleCards.player2));
    }

    SeatPair relicCards = chooseSeatCards(relics, config.p1RelicId, config.p2RelicId, config.selectedRelic,
                                          hasSelection, localSeat, byId, random);
    if (config.p1RelicId && config.p2RelicId)
        log("Relics from host: P1=" + *config.p1RelicId + ", P2=" + *config.p2RelicId);
    if (!relicCards.player1 && !relicCards.player2) {
        log("No relic cards found in card pool");
    } else {
        log("P1 Relic: " + cardText(relicCards.player1));
        log("P2 Relic: " + cardText(relicCards.player2));
    }

    // Drops the first 13 characters of each builder line. `substr` throws when the line is shorter
    // than that, so the builder's lines must keep at least that length.
    const LogCallback deckLog = [&context](const std::string& line) {
        context.diagnose("DeckBuilder", line.substr(13));
    };
    SetupCardList& deck1 = setup.player1Deck;
    SetupCardList& deck2 = setup.player2Deck;
    // One missing list is enough to set both host lists aside and build the decks here.
    if (!config.p1DeckCardIds || !config.p2DeckCardIds) {
        // A saved deck needs only one random deck, for the opponent, where the branch below draws
        // two. For local seat 2, the saved cards go to `deck2` and the random ones to `deck1`.
        if (hasSelection && config.selectedDeckCards && !config.selectedDeckCards->empty()) {
            SetupCardList opponent = buildRandomMatchDeck(pool, random, deckLog);
            log("Local deck: " + std::to_string(config.selectedDeckCards->size()) + " cards (from saved deck)");
            log("Opponent deck: " + std::to_string(opponent.size()) + " cards (random)");
            (localSeat == 1 ? deck1 : deck2) = *config.selectedDeckCards;
            (localSeat == 1 ? deck2 : deck1) = std::move(opponent);
        } else {
            // Seat 1 is drawn first; swapping these lines would exchange the decks a seed gives.
            deck1 = buildRandomMatchDeck(pool, random, deckLog);
            deck2 = buildRandomMatchDeck(pool, random, deckLog);
        }
    } else {
        // Keeps the order of the ids and adds one entry for each repeat. Ids absent from the pool
        // are skipped, so 40 ids with 2 unknown make a deck of 38.
        const auto fromIds = [&](const std::vector<std::string>& ids) {
            SetupCardList deck;
            for (const std::string& id : ids) {
                if (auto found = byId.find(id); found != byId.end())
                    deck.push_back(found->second);
            }
            return deck;
        };
        deck1 = fromIds(*config.p1DeckCardIds);
        deck2 = fromIds(*config.p2DeckCardIds);
        log("P1 deck: " + std::to_string(deck1.size()) + " cards (from host)");
        log("P2 deck: " + std::to_string(deck2.size()) + " cards (from host)");
    }

    setup.player1Champion = champions.player1;
    setup.player2Champion = champions.player2;
    // Runs after all the draws, so the peer's cards do not shift what the generator gives the
    // other choices. The four values are taken as they are, a null castle or relic included.
    if (config.remoteSeatCards && config.isNetworked()) {
        // The peer's checked choice for its own seat, in place of what was chosen for it above.
        const GameModeConfig::SeatCards& peer = *config.remoteSeatCards;
        // The peer holds the seat that is not local: local number 1 gives false and fills seat 2,
        // local number 2 gives true and fills seat 1.
        const bool seat1 = config.localPlayerNumber != 1;
        (seat1 ? setup.player1Champion : setup.player2Champion) = peer.champion;
        (seat1 ? castleCards.player1 : castleCards.player2) = peer.castle;
        (seat1 ? relicCards.player1 : relicCards.player2) = peer.relic;
        (seat1 ? deck1 : deck2) = peer.deck;
        log("P" + std::string(seat1 ? "1" : "2") + " plays the peer's deck: " + cardText(peer.champion) + ", " +
            std::to_string(peer.deck.size()) + " cards");
    }
    setup.player1Name = matchSeatName(config, 1);
    setup.player2Name = matchSeatName(config, 2);
    GameOptions& options = setup.options;
    options.player1Castle = castleCards.player1;
    options.player2Castle = castleCards.player2;
    options.debugMode = !config.isNetworked();
    // Names one seat in every mode: with two people it is still player 2.
    options.aiPlayer = config.player1IsHuman ? Player::player2 : Player::player1;
    options.player1IsAI = config.isNonLocalTurn(1);
    options.player2IsAI = config.isNonLocalTurn(2);
    options.isMultiplayer = config.isNetworked();
    // Without a "token_wall" card in the pool, the option keeps its default.
    if (auto wall = byId.find("token_wall"); wall != byId.end())
        options.wallCard = wallWithPicture(wall->second);
    options.player1Relic = relicCards.player1;
    options.player2Relic = relicCards.player2;
    // Only a LAN client that received both lists rebuilds the opening from them; other modes leave
    // the openings unset.
    setup.hostDealt = config.networkMode == NetworkMode::lanClient && config.p1DeckCardIds && config.p2DeckCardIds;
    if (setup.hostDealt) {
        // The first four positions of the list become the hand and the rest the deck. Positions
        // are counted in the list, not among the cards found: if the id at index 1 is unknown, the
        // hand has three cards and index 4 still goes to the deck.
        const auto dealt = [&](const std::vector<std::string>& ids) {
            GameOptions::Opening opening;
            for (std::size_t index = 0; index < ids.size(); ++index) {
                auto found = byId.find(ids[index]);
                if (found == byId.end())
                    continue;
                (index < 4 ? opening.hand : opening.deck).push_back(found->second);
            }
            return opening;
        };
        options.player1Opening = dealt(*config.p1DeckCardIds);
        options.player2Opening = dealt(*config.p2DeckCardIds);
    }
    return setup;
}

// Takes the set-up by value so that its cards and options can be moved into the facade. The seed
// is set before `initializeGame`, so that the match's generator already follows it while the state
// is built.
void beginMatch(GameManager& game, MatchSetup setup, std::optional<std::uint64_t> seed, std::string_view component) {
    MatchContext& context = game.matchContext();
    const auto log = [&](const std::string& line) { context.diagnose(component, line); };
    game.setAIConfig(AIConfig::matchSeatDefaults());
    if (seed)
        game.setRandomSeed(*seed);
    // Champions, decks and options are moved from here on and must not be read again from `setup`;
    // the names, tokens and `hostDealt` remain usable.
    game.initializeGame(std::move(setup.player1Champion), std::move(setup.player1Deck), setup.player1Name,
                        std::move(setup.player2Champion), std::move(setup.player2Deck), setup.player2Name,
                        std::move(setup.options));
    // Read after the initialisation, so the logged counts are those of the built match and not of
    // the id lists.
    const GameState& state = game.state();
    if (setup.hostDealt) {
        log("Rebuilt hands/decks from host-authoritative IDs");
        log("P1 hand: " + std::to_string(state.player1.hand.size()) +
            ", deck: " + std::to_string(state.player1.deck.size()));
        log("P2 hand: " + std::to_string(state.player2.hand.size()) +
            ", deck: " + std::to_string(state.player2.deck.size()));
    }
    if (!setup.tokens.empty()) {
        game.registerTokenCards(setup.tokens);
        std::string ids;
        for (const auto& token : setup.tokens)
            ids += (ids.empty() ? "" : ", ") + token->id;
        log("Registered " + std::to_string(setup.tokens.size()) + " token cards: " + ids);
    }
}

// In a network match any seat but the local one takes the remote name, and both fall back to
// "Player". Otherwise a person comes before a configured personality, which comes before the fixed
// computer names.
std::string matchSeatName(const GameModeConfig& config, int seat) {
    if (config.isNetworked()) {
        if (seat == config.localPlayerNumber)
            return config.username.value_or("Player");
        return config.remotePlayerName.value_or("Player");
    }
    if (config.isHumanSeat(seat))
        return seat == 1 ? "Player" : "Player 2";
    if (const auto& personality = config.personalityOf(seat))
        return personality->character.name;
    return seat == 1 ? "AI Alpha" : "AI Opponent";
}

// Still null when the registry lacks the standard personality and has none enabled, so callers
// have to check the result.
std::shared_ptr<const AIPersonality> computerSeatPersonality(const GameModeConfig& config, int seat) {
    GameModeConfig::PersonalityRef personality = config.personalityOf(seat);
    const AIPersonalityManager& registry = AIPersonalityManager::instance();
    if (!personality)
        personality = registry.getPersonality("balanced_standard");
    if (!personality) {
        const auto enabled = registry.enabled();
        if (!enabled.empty())
            personality = enabled.front();
    }
    return personality;
}

}  // namespace quorvane

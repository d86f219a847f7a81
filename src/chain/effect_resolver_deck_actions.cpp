// Actions that move cards between a seat's deck, hand and scrap pile, and the one that pays HP for cards.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/effect_parameters.h"
#include "chain/effect_resolver.h"
#include "foundation/random.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

using CardRef = PlayerState::CardRef;

// The entry of a parameter map, or null when absent or JSON null.
const Json* parameter(const Json& parameters, const char* key) {
    // JSON null is treated like a missing key, so a parameter written as null gets the same
    // default as one left out.
    auto found = parameters.find(key);
    return found == parameters.end() || found->is_null() ? nullptr : &*found;
}

// The most cards to move: the "count" entry truncated, 1 when absent or not a number; below 1 counts as 1.
std::size_t countOf(const Json& parameters) {
    const Json* count = parameter(parameters, "count");
    // A count of 2.9 moves up to 2 cards, and 0 or -4 moves up to 1. The floor is applied before
    // the cast, because a negative number would turn into a huge unsigned count.
    const int wanted = count ? truncatedNumber(*count).value_or(1) : 1;
    return static_cast<std::size_t>(std::max(wanted, 1));
}

// A value that is present but not a boolean gives the fallback, not false, so the result of a
// mistyped switch depends on the caller's default.
bool readFlag(const Json& parameters, const char* key, bool fallback) {
    const Json* flag = parameter(parameters, key);
    return flag && flag->is_boolean() ? flag->get<bool>() : fallback;
}

// The comparison is exact, including case. A card that lacks the property does not match, even
// against an empty text.
bool textEquals(const Json& expected, const std::optional<std::string>& actual) {
    return expected.is_string() && actual && *actual == expected.get<std::string>();
}

// One filter key against one card. A filter value of another kind than its key expects never matches.
bool filterKeyMatches(const CardModel& card, const std::string& key, const Json& expected) {
    if (key == "type") {
        if (!expected.is_string())
            return false;
        const std::string type = expected.get<std::string>();
        // "item" and "equipment" are one group, whichever of the two the filter or the card uses.
        // Types outside the groups here are compared as written.
        if (type == "item" || type == "equipment")
            return card.type == "item" || card.type == "equipment";
        if (type == "lumenar_socket" || type == "socket")
            return card.type == "lumenar_socket";
        return card.type == type;
    }
    if (key == "karma")
        return textEquals(expected, card.karma);
    if (key == "suit")
        return textEquals(expected, card.effectiveSuit());
    if (key == "rarity")
        return textEquals(expected, card.rarity);
    // Compared as a double without truncation: 3.0 finds cards of cost 3, while 3.5 finds none.
    if (key == "cost_exact")
        return expected.is_number() && static_cast<double>(card.cost) == expected.get<double>();
    // Both cost bounds are inclusive and lose their fraction first, so a minimum of 2.7 lets a
    // card of cost 2 through, and a maximum of 3.9 stops at cost 3.
    if (key == "cost_min") {
        auto bound = truncatedNumber(expected);
        return bound && card.cost >= *bound;
    }
    if (key == "cost_max") {
        auto bound = truncatedNumber(expected);
        return bound && card.cost <= *bound;
    }
    // Case is ignored on both sides, and an empty text matches every name.
    if (key == "name_contains")
        return expected.is_string() &&
               lowerCase(card.name).find(lowerCase(expected.get<std::string>())) != std::string::npos;
    if (key == "subtype")
        return textEquals(expected, card.subtype);
    // A card without stats counts as no structure, so a filter value of false accepts it.
    if (key == "is_structure")
        return expected.is_boolean() && (card.stats && card.stats->isStructure) == expected.get<bool>();
    return true;
}

// Every key of the filter that is present must match, tested in a fixed order; no filter matches all.
bool cardMatchesFilter(const CardModel& card, const Json* filter) {
    // A filter that is present but not an object also lets every card through.
    if (!filter || !filter->is_object())
        return true;
    // Filter keys outside this list are ignored and exclude no card. A new key needs an entry here
    // as well as a branch in filterKeyMatches.
    static const char* const kKeys[] = {"type",     "karma",    "suit",          "rarity",  "cost_exact",
                                        "cost_min", "cost_max", "name_contains", "subtype", "is_structure"};
    for (const char* key : kKeys) {
        // Looked up directly and not through parameter(), so a key set to null counts as present.
        // Since null is of no expected kind, it then rejects the card.
        auto expected = filter->find(key);
        if (expected != filter->end() && !filterKeyMatches(card, key, *expected))
            return false;
    }
    return true;
}

// Takes up to `count` matching cards out of the zone, walking it from the front; they keep their order.
std::vector<CardRef> takeMatching(std::vector<CardRef>& zone, const Json* filter, std::size_t count) {
    std::vector<std::size_t> picked;
    // Only positions are noted in this pass. Empty slots are skipped and stay in the zone.
    for (std::size_t i = 0; i < zone.size() && picked.size() < count; ++i)
        if (zone[i] && cardMatchesFilter(*zone[i], filter))
            picked.push_back(i);
    std::vector<CardRef> taken;
    taken.reserve(picked.size());
    for (std::size_t i : picked)
        taken.push_back(zone[i]);
    // Erased from the back so that the positions still to come stay valid. With 1 and 3 picked,
    // erasing 1 first would move the other card to 2, and the second erase would hit the wrong
    // one.
    for (auto index = picked.rbegin(); index != picked.rend(); ++index)
        zone.erase(zone.begin() + static_cast<std::ptrdiff_t>(*index));
    return taken;
}

// The front of the vector is the top. The block keeps its order: A, B put on C, D gives A, B, C,
// D, so A is the new top card.
void putOnTop(std::vector<CardRef>& deck, const std::vector<CardRef>& cards) {
    deck.insert(deck.begin(), cards.begin(), cards.end());
}

void putAtBottom(std::vector<CardRef>& deck, const std::vector<CardRef>& cards) {
    deck.insert(deck.end(), cards.begin(), cards.end());
}

// Each card is dereferenced unchecked, here and in joinNames. That holds for lists from
// takeMatching, which leaves out empty slots.
Json namesOf(const std::vector<CardRef>& cards) {
    Json names = Json::array();
    for (const CardRef& card : cards)
        names.push_back(card->name);
    return names;
}

std::string joinNames(const std::vector<CardRef>& cards) {
    std::string text;
    for (const CardRef& card : cards) {
        if (!text.empty())
            text += ", ";
        text += card->name;
    }
    return text;
}

// Draws up to `count` cards from the top of the deck into the hand; answers how many came.
int drawUpTo(PlayerState& player, int count) {
    int drawn = 0;
    // The count is tested before the draw, so no card beyond it is taken, and a count of 0 or less
    // draws nothing. The first draw that fails ends the loop.
    while (drawn < count && player.drawCard())
        ++drawn;
    return drawn;
}

// Shared by the two "add to deck" actions: chosen cards of the acting seat's hand or scrap pile go on
// top of or under its deck.
EffectResolutionResult addToDeck(const ChainLink& link, GameState& state, bool toTop) {
    const std::optional<Json>& value = link.effect.value;
    if (!value || !value->is_object())
        return EffectResolutionResult::fizzled("No parameters for add_to_deck");
    PlayerState& player = state.getPlayerState(link.activatingPlayer);

    // The scrap pile is the default source. The pointer lets the rest of the routine work on
    // either zone in place.
    std::vector<CardRef>* zone = &player.scrapPile;
    if (const Json* source = parameter(*value, "source")) {
        const std::string name = textOf(*source);
        // "graveyard" is a second name for the scrap pile. An unknown name fizzles here, before
        // any card has left its zone.
        if (name == "hand")
            zone = &player.hand;
        else if (name != "scrap_pile" && name != "graveyard")
            return EffectResolutionResult::fizzled("Unknown source zone: " + name);
    }

    // From here on the cards are in neither zone until they are put into the deck below. The one
    // exit in between is taken when nothing was removed.
    std::vector<CardRef> moved = takeMatching(*zone, parameter(*value, "filter"), countOf(*value));
    if (moved.empty())
        return EffectResolutionResult::fizzled("No matching cards found in source zone");
    if (toTop)
        putOnTop(player.deck, moved);
    else
        putAtBottom(player.deck, moved);

    const std::string position = toTop ? "top" : "bottom";
    const std::string count = std::to_string(moved.size());
    state.log.push_back("  ↘ Added " + count + " card(s) to " + position + " of deck");
    return EffectResolutionResult::success(
        "Added " + count + " card(s) to " + position + " of deck: " + joinNames(moved),
        ContextData{{"moved", static_cast<int>(moved.size())}, {"cards", namesOf(moved)}, {"position", position}});
}

}  // namespace

EffectResolutionResult EffectResolver::resolveAddToTopOfDeck(const ChainLink& link, GameState& state) {
    return addToDeck(link, state, true);
}

EffectResolutionResult EffectResolver::resolveAddToBottomOfDeck(const ChainLink& link, GameState& state) {
    return addToDeck(link, state, false);
}

EffectResolutionResult EffectResolver::resolveSearchDeck(const ChainLink& link, GameState& state) {
    const std::optional<Json>& value = link.effect.value;
    if (!value || !value->is_object())
        return EffectResolutionResult::fizzled("No search parameters");
    // A filter is required here, whereas addToDeck treats a missing one as matching every card.
    const Json* filter = parameter(*value, "filter");
    if (!filter)
        return EffectResolutionResult::fizzled("No search filter specified");
    std::string destination = "hand";
    if (const Json* given = parameter(*value, "destination"))
        destination = textOf(*given);
    // Checked before takeMatching removes anything, so a bad destination leaves the deck as it
    // was.
    if (destination != "hand" && destination != "top_of_deck" && destination != "bottom_of_deck")
        return EffectResolutionResult::fizzled("Unknown destination: " + destination);
    const bool shuffleAfter = readFlag(*value, "shuffle_after", true);
    // Passed on in the result data and nothing more; this action shows the cards to nobody itself.
    const bool reveal = readFlag(*value, "reveal", false);

    PlayerState& player = state.getPlayerState(link.activatingPlayer);
    std::vector<CardRef> found = takeMatching(player.deck, filter, countOf(*value));
    // Finding nothing is a success with "found" 0, not a fizzle, and the deck is still shuffled if
    // that was asked for.
    if (found.empty()) {
        if (shuffleAfter)
            state.context->random->shuffle(player.deck);
        return EffectResolutionResult::success("No matching cards found in deck", ContextData{{"found", 0}});
    }
    if (destination == "hand")
        player.hand.insert(player.hand.end(), found.begin(), found.end());
    else if (destination == "top_of_deck")
        putOnTop(player.deck, found);
    else
        putAtBottom(player.deck, found);
    if (shuffleAfter)
        state.context->random->shuffle(player.deck);

    const std::string count = std::to_string(found.size());
    state.log.push_back("  ↘ Found " + count + " card(s)");
    return EffectResolutionResult::success("Found " + count + " card(s): " + joinNames(found),
                                           ContextData{{"found", static_cast<int>(found.size())},
                                                       {"cards", namesOf(found)},
                                                       {"revealed", reveal},
                                                       {"destination", destination}});
}

EffectResolutionResult EffectResolver::resolveShuffleDeck(const ChainLink& link, GameState& state) {
    state.context->random->shuffle(state.getPlayerState(link.activatingPlayer).deck);
    return EffectResolutionResult::success("Deck shuffled");
}

EffectResolutionResult EffectResolver::resolveForceDiscardOneCard(const ChainLink& link, GameState& state) {
    PlayerState& opponent = state.getPlayerState(opponentOf(link.activatingPlayer));
    if (opponent.hand.empty())
        return EffectResolutionResult::fizzled("Opponent has no cards to discard");
    // The front card of the hand goes, with no choice offered to either seat. It is held by a
    // copy, not a reference, because the name and id are read after the discard has changed the
    // hand.
    const CardRef card = opponent.hand.front();
    opponent.discardCard(card);
    return EffectResolutionResult::success("Forced opponent to discard " + card->name,
                                           ContextData{{"discardedCard", card->id}});
}

EffectResolutionResult EffectResolver::resolveDiscardCards(const ChainLink&, GameState&) {
    // Which cards go is the acting player's choice, and the chain offers none: no card moves.
    return EffectResolutionResult::fizzled("No card chosen to discard");
}

EffectResolutionResult EffectResolver::resolveSacrificeHpDraw(const ChainLink& link, GameState& state) {
    // A negative count would turn the sacrifice into healing.
    const int count = std::max(getIntValue(link.effect.value).value_or(1), 0);
    // Two different failures: the effect never had a source unit, or it had one that is no longer
    // on the board. In both cases nothing is paid and nothing is drawn.
    if (!link.effect.sourceUnit)
        return EffectResolutionResult::fizzled("No source unit to sacrifice HP from");
    std::shared_ptr<UnitOnBoard> unit = getCurrentUnit(link.effect.sourceUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Source unit no longer on board");

    // A reference into the unit's card, still read after defeatUnit below. The local shared
    // pointer to the unit keeps it valid.
    const std::string& name = unit->card->name;
    const std::int64_t before = unit->currentHp;
    // The HP is lowered directly and not through takeRawDamage, so damage immunity does not spare
    // the unit the price. There is no floor either: 2 HP minus 3 leaves -1.
    unit->currentHp -= count;
    listener_->resolverLog("[SacrificeHpDraw] " + name + " sacrificed " + std::to_string(count) + " HP (" +
                           std::to_string(before) + " → " + std::to_string(unit->currentHp) + ")");
    state.context->report(match_events::Damaged{.unitId = unit->instanceId, .cell = unit->position, .amount = count});

    // The death is settled before any draw, and this branch returns, so a unit that dies from the
    // payment brings no cards. The killer is null because no other unit dealt the blow.
    if (unit->currentHp <= 0) {
        listener_->resolverLog("[SacrificeHpDraw] " + name + " died from sacrifice!");
        defeatUnit(unit, nullptr, state);
        return EffectResolutionResult::success(name + " sacrificed " + std::to_string(count) + " HP and died!",
                                               ContextData{{"sacrificed", count}, {"drawn", 0}, {"died", true}});
    }
    // One card for each HP paid: a unit with 5 HP and a count of 2 ends at 3 HP and draws up to 2
    // cards. If fewer cards come, the HP is not given back.
    const int drawn = drawUpTo(state.getPlayerState(link.activatingPlayer), count);
    listener_->resolverLog("[SacrificeHpDraw] " + name + " drew " + std::to_string(drawn) + " cards");
    return EffectResolutionResult::success(
        name + " sacrificed " + std::to_string(count) + " HP and drew " + std::to_string(drawn) + " cards",
        ContextData{{"sacrificed", count}, {"drawn", drawn}});
}

EffectResolutionResult EffectResolver::resolveDrawCards(const ChainLink& link, GameState& state) {
    // Unlike countOf, this sets no minimum: 0 or a negative number draws nothing and still reports
    // success, while a missing value draws 1.
    const int count = getIntValue(link.effect.value).value_or(1);
    const int drawn = drawUpTo(state.getPlayerState(link.activatingPlayer), count);
    return EffectResolutionResult::success("Drew " + std::to_string(drawn) + " cards", ContextData{{"drawn", drawn}});
}

}  // namespace quorvane

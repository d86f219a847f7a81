/*
 * Builds a match state for tests and lets them set its parts directly. The constructor makes the
 * GameState, place puts a unit on its board through GameState::placeUnit, and placeChampion and
 * placeCastle go through place before recording the unit on the seat. The chained setters write
 * straight into the state and return the fixture, so they play none of the steps by which a
 * running match would reach the same values.
 */
#include "support/match_fixture.h"

#include <stdexcept>

#include "foundation/clock.h"
#include "foundation/enum_names.h"
#include "foundation/random.h"

namespace quorvane::testing {

// The seed feeds a Random made for this fixture alone, so fixtures do not draw from each other's
// generator.
MatchFixture::MatchFixture(Options options)
    : state_(
          std::make_unique<GameState>(std::make_shared<MatchContext>(options.clock ? *options.clock : Clock::instance(),
                                                                     std::make_shared<Random>(options.seed)),
                                      PlayerState(Player::player1, options.player1Name, nullptr, nullptr, {}),
                                      PlayerState(Player::player2, options.player2Name, nullptr, nullptr, {}))) {
    if (options.startingWalls)
        state_->placeStartingWalls();
}

UnitRef MatchFixture::place(PlacedUnit unit) {
    // A given cardRef is shared as it is and the recipe in `card` is then ignored.
    auto card = unit.cardRef ? unit.cardRef : makeUnitCard(unit.card);
    // Only an empty id draws on the match's counter; a given one is used as it stands, and keeping
    // it unique is up to the test.
    std::string id =
        unit.id.empty() ? state_->generateInstanceId(std::string(enumName(unit.owner)) + "_unit") : unit.id;
    auto placed = std::make_shared<UnitOnBoard>(card, id, unit.owner, unit.at, unit.placement);
    if (!state_->placeUnit(placed, unit.at))
        throw std::logic_error("MatchFixture could not place " + id + " at " + unit.at.toString());
    return placed;
}

UnitRef MatchFixture::placeChampion(Player seat, Position at, UnitCardRecipe card) {
    auto champion = place({.card = std::move(card),
                           .owner = seat,
                           .at = at,
                           .placement = {.category = UnitCategory::champion, .zIndex = 15}});
    // Recorded only after place has returned, so a refused placement throws and leaves the seat's
    // champion as it was.
    state_->getPlayerState(seat).champion = champion;
    return champion;
}

UnitRef MatchFixture::placeCastle(Player seat, Position at, UnitCardRecipe card) {
    // Both flags are set whatever the recipe said, so a caller may pass any recipe and still get a
    // castle.
    card.isCastle = true;
    card.isStructure = true;
    auto castle = place({.card = std::move(card),
                         .owner = seat,
                         .at = at,
                         .placement = {.category = UnitCategory::building, .zIndex = 10}});
    state_->getPlayerState(seat).castle = castle;
    return castle;
}

MatchFixture& MatchFixture::hand(Player seat, std::vector<std::shared_ptr<const CardModel>> cards) {
    // Replaces the whole hand; nothing is added to the old one and no hand limit is applied.
    state_->getPlayerState(seat).hand = std::move(cards);
    return *this;
}

MatchFixture& MatchFixture::deck(Player seat, std::vector<std::shared_ptr<const CardModel>> cards) {
    state_->getPlayerState(seat).deck = std::move(cards);
    return *this;
}

MatchFixture& MatchFixture::flow(Player seat, int flow, int cap) {
    auto& player = state_->getPlayerState(seat);
    // The two values are stored as given, with no clamping here: flow(seat, 12) leaves 12 Flow
    // over a cap of 10.
    player.flowCap = cap;
    player.flow = flow;
    return *this;
}

MatchFixture& MatchFixture::phase(GamePhase phase) {
    state_->phase = phase;
    return *this;
}

MatchFixture& MatchFixture::turn(int turnNumber) {
    state_->turnNumber = turnNumber;
    return *this;
}

MatchFixture& MatchFixture::current(Player seat) {
    state_->currentPlayer = seat;
    return *this;
}

MatchFixture& MatchFixture::sees(Player seat, std::vector<Position> cells) {
    // Cells are added to what the seat already sees, so repeated calls build up the view and none
    // takes a cell away.
    auto& visible = state_->visiblePositions[seat];
    for (Position cell : cells)
        visible.insert(cell);
    state_->noteChange();
    return *this;
}

std::shared_ptr<const CardModel> makeSpellCard(int cost, std::string karma, std::string id) {
    auto card = std::make_shared<CardModel>();
    card->id = std::move(id);
    card->name = card->id;
    card->type = "spell";
    card->karma = std::move(karma);
    card->rarity = "common";
    card->cost = cost;
    return card;
}

}  // namespace quorvane::testing

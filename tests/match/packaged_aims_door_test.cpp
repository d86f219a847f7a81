// Every packaged card whose play aims, played at the match's door from the hand and from a socket slot: a
// play with no aim, an aim of another kind or an aim its seat may not take is refused with words before
// anything is paid, and the dry run says the same; the aim the card is played with in the pool's play test
// is taken.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "match/game_manager.h"
#include "model/seat_sight.h"
#include "model/socketed_card.h"
#include "pool_board.h"
#include "support/match_digest.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// Far from the squire: a cell the caster does not see, and the other seat's unit standing there.
constexpr Position kFogCell{2, 8};
constexpr int kCastSlot = 4;

enum class From { hand, socket };

std::vector<std::string> aimingCardIds() {
    std::vector<std::string> ids;
    for (const PackagedCard& entry : PackagedCardPool::instance().cards)
        if (isPlayedFromHand(*entry.card) && entry.card->playAim() != AimKind::none)
            ids.push_back(entry.card->id);
    return ids;
}

GameAction playOf(const PoolBoard& board, const CardRef& card, From from, CardActivationTargets targets) {
    if (from == From::socket)
        return game_action::CastFromSocket{board.casterSeat, kCastSlot, std::move(targets)};
    if (card->isItem())
        return game_action::Equip{board.casterSeat, card, std::move(targets)};
    return game_action::CastSpell{board.casterSeat, card, std::move(targets)};
}

// An aim of another kind than the card's.
CardActivationTargets wrongKindOf(PoolBoard& board, AimKind kind) {
    const bool unitKind = aimsAtOneUnit(kind) || kind == AimKind::equipCarrier || kind == AimKind::swap;
    if (unitKind)
        return {.targetPosition = Position{9, 4}};
    return {.targetUnit = board.orc};
}

// An aim of the card's kind that its seat may not take: a unit or a cell it does not see, the other seat's
// unit for an aim at its own, the slot the card is cast from.
CardActivationTargets outOfReachOf(PoolBoard& board, AimKind kind, const UnitRef& hidden, From from) {
    switch (kind) {
        case AimKind::enemyUnit:
        case AimKind::anyUnit:
        case AimKind::anyNonChampionUnit:
            return {.targetUnit = hidden};
        case AimKind::allyUnit:
        case AimKind::equipCarrier:
            return {.targetUnit = board.orc};
        case AimKind::swap:
            return {.targetUnit = board.squire, .swapTargetUnit = hidden};
        case AimKind::visibleCell:
        case AimKind::placementCell:
            return {.targetPosition = kFogCell};
        case AimKind::socket:
        case AimKind::faceUpSocket:
            return from == From::socket
                       ? CardActivationTargets{.targetSocketOwner = board.casterSeat, .targetSocketSlot = kCastSlot}
                       : CardActivationTargets{.targetSocketOwner = board.opponentSeat, .targetSocketSlot = 3};
        case AimKind::twoSockets:
            return {.targetSocketOwner = board.opponentSeat,
                    .targetSocketSlot = 0,
                    .targetSocketOwner2 = board.casterSeat,
                    .targetSocketSlot2 = from == From::socket ? kCastSlot : 3};
        case AimKind::none:
            break;
    }
    return {};
}

class PackagedAimsDoorTest : public ::testing::TestWithParam<std::string> {
protected:
    VirtualTime time;
};

TEST_P(PackagedAimsDoorTest, TheDoorTakesTheCardOnlyWithAnAimItsSeatMayTake) {
    const CardRef card = packagedCard(GetParam());
    const AimKind kind = card->playAim();
    const auto play = poolPlays().find(card->id);
    ASSERT_NE(play, poolPlays().end());
    ASSERT_TRUE(play->second.aim) << "a card that aims is played with an aim";

    struct Row {
        const char* name;
        std::function<CardActivationTargets(PoolBoard&, const UnitRef&, From)> aim;
        std::optional<std::string> words;  // the refusal's words when they are fixed; none: taken
        bool refused;
    };
    const std::string chooseWords = "Choose a target for " + card->name;
    const std::vector<Row> rows{
        {"no aim", [](PoolBoard&, const UnitRef&, From) { return CardActivationTargets{}; }, chooseWords, true},
        {"aim of another kind", [kind](PoolBoard& b, const UnitRef&, From) { return wrongKindOf(b, kind); },
         "Invalid target for " + card->name, true},
        {"aim out of its seat's reach",
         [kind](PoolBoard& b, const UnitRef& hidden, From from) { return outOfReachOf(b, kind, hidden, from); },
         std::nullopt, true},
        {"its aim", [&play](PoolBoard& b, const UnitRef&, From) { return play->second.aim(b); }, std::nullopt, false},
    };
    for (const From from : {From::hand, From::socket})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(from == From::hand ? "from the hand, " : "from a socket, ") + row.name);
            PoolBoard board{time.clock(), Player::player1};
            board.caster().hand = {card, board.fodder};
            if (from == From::socket) {
                board.caster().hand = {board.fodder};
                board.caster().sockets[kCastSlot] =
                    SocketedCard("alice_socket_cast", card, board.casterSeat, kCastSlot, 1);
            }
            const UnitRef hidden = std::make_shared<UnitOnBoard>(
                makeUnitCard({.id = "unit_lurker", .name = "Lurker", .hp = 9}), "lurker", board.opponentSeat, kFogCell);
            ASSERT_TRUE(board.state().placeUnit(hidden, kFogCell));
            calculateVision(board.state(), board.casterSeat);
            ASSERT_FALSE(SeatSight(board.game.state(), board.casterSeat).sees(kFogCell));

            const GameAction action = playOf(board, card, from, row.aim(board, hidden, from));
            const std::string before = matchDigest(board.game.state());
            const std::optional<ActionRefusal> checked = board.game.check(action);
            const ActionResult applied = board.game.apply(action);
            EXPECT_EQ(checked.has_value(), !applied.applied());
            EXPECT_EQ(checked ? checked->reason : "", applied.error().value_or(""));
            if (!row.refused) {
                EXPECT_TRUE(applied.applied()) << *applied.error();
                continue;
            }
            ASSERT_FALSE(applied.applied());
            EXPECT_FALSE(applied.refusalTakes);
            EXPECT_FALSE(applied.error()->empty());
            if (row.words) {
                EXPECT_EQ(*applied.error(), *row.words);
            }
            EXPECT_EQ(matchDigest(board.game.state()), before);
            EXPECT_FALSE(board.game.activations().currentActivation().has_value()) << "a refused play is on show";
        }
}

INSTANTIATE_TEST_SUITE_P(Pool, PackagedAimsDoorTest, ::testing::ValuesIn(aimingCardIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PackagedAimsDoor, ThePoolHoldsCardsOfEveryAimTheDoorAsks) {
    std::vector<AimKind> kinds;
    for (const std::string& id : aimingCardIds())
        kinds.push_back(packagedCard(id)->playAim());
    for (const AimKind kind :
         {AimKind::enemyUnit, AimKind::allyUnit, AimKind::anyUnit, AimKind::anyNonChampionUnit, AimKind::visibleCell,
          AimKind::placementCell, AimKind::socket, AimKind::twoSockets, AimKind::swap, AimKind::equipCarrier})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << enumName(kind);
}

}  // namespace
}  // namespace quorvane::testing

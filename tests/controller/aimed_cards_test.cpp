#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "controller/cast_plan.h"
#include "controller_fixture.h"
#include "model/board_layout.h"
#include "rules/cost_rules.h"
#include "support/match_digest.h"
#include "support/match_fixture.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

// Every packaged card that aims, pressed by the person from the hand and from a socket slot: the press opens
// the aiming its kind needs, offering exactly what the match's door takes; a completed aim
// plays the card and changes the match beyond its price; a cancelled one changes nothing.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

constexpr int kCastSlot = 3;

// The card's play asks the person to aim or to choose: a cell, units, slots or cards.
bool aims(const CardModel& card) {
    return card.isTrap() || card.requiresTribute() || card.requiresDiscard() || card.playAim() != AimKind::none;
}

// The mode the card's aim opens, by what the card asks for first.
std::size_t expectedMode(const CardModel& card) {
    const auto index = [](PersonInputMode mode) { return mode.index(); };
    if (card.isTrap())
        return index(input_mode::TrapPlacement{});
    if (card.requiresTribute())
        return index(input_mode::TributeSelection{});
    if (card.requiresDiscard())
        return index(input_mode::DiscardCostSelection{});
    switch (card.playAim()) {
        case AimKind::socket:
        case AimKind::faceUpSocket:
            return index(input_mode::SocketTargeting{});
        case AimKind::twoSockets:
            return index(input_mode::DualSocketTargeting{});
        case AimKind::swap:
            return index(input_mode::SwapTargeting{});
        case AimKind::visibleCell:
        case AimKind::placementCell:
            return index(input_mode::CellTargeting{});
        default:
            return index(input_mode::UnitTargeting{});
    }
}

std::vector<Position> sortedCells(std::vector<Position> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Position a, Position b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return cells;
}

// The person's main phase with something for every aim to find: two own units (a Squire that carries
// items beside a river cell and grass, a Guard), a visible enemy Raider and a hidden Lurker, each hurt,
// buffed and cursed; a card in a slot of each seat; karma in both scrap piles; two spare cards in hand.
struct AimBoard {
    explicit AimBoard(Clock& clock) : match(clock) {
        std::vector<UnitRef> walls;
        for (const UnitRef& unit : game().allUnits())
            walls.push_back(unit);
        for (const UnitRef& wall : walls)
            game().removeUnit(wall);
        for (PlayerState* seat : {&game().player1, &game().player2}) {
            seat->flowCap = 20;
            seat->flow = 20;
            seat->scrapPile.push_back(packagedCard("minor_arcana/spell_white_041"));
        }
        squire = place("Squire", Player::player1, {12, 6}, 2);
        guard = place("Guard", Player::player1, {12, 3}, 0);
        raider = place("Raider", Player::player2, {9, 5}, 0);
        lurker = place("Lurker", Player::player2, {1, 1}, 0);
        game().getTile({12, 7})->type = TileType::river;
        game().getTile({11, 6})->type = TileType::grass;
        socket(Player::player1, 0, packagedCard("minor_arcana/socket_white_067"), true);
        socket(Player::player2, 1, packagedCard("minor_arcana/socket_black_071"), false);
        match.see();
    }

    GameState& game() { return match.state(); }
    // A hurt unit with a slash attack, one buff and one curse.
    UnitRef place(const std::string& name, Player owner, Position at, int itemSlots) {
        UnitRef unit = match.harness.place(makeUnitCard({.id = name,
                                                         .name = name,
                                                         .hp = 10,
                                                         .visionRange = 3,
                                                         .manifestAtk = {{"slash", 2}},
                                                         .basicAttackManifests = {"slash"},
                                                         .itemSlots = itemSlots}),
                                           owner, at);
        unit->currentHp = 6;
        unit->addBuff({.id = "b",
                       .type = BuffDebuffType::buff,
                       .category = BuffDebuffCategory::spiritual,
                       .name = "Vigour",
                       .statModifiers = {{"atk", 1}}});
        unit->addDebuff({.id = "d",
                         .type = BuffDebuffType::debuff,
                         .category = BuffDebuffCategory::curse,
                         .name = "Gloom",
                         .statModifiers = {{"atk", -1}}});
        return unit;
    }
    void socket(Player owner, int slot, CardRef card, bool faceUp) {
        PlayerState& player = game().getPlayerState(owner);
        player.sockets[static_cast<std::size_t>(slot)].emplace(player.name + "_socket_" + std::to_string(slot) + "_1",
                                                               std::move(card), owner, slot, 1, faceUp);
    }

    PersonMainPhase match;
    UnitRef squire, guard, raider, lurker;
};

// Where the press is made from.
enum class From { hand, socket };

class AimedCardsTest : public ::testing::TestWithParam<From> {
protected:
    // A fresh board with the card held first in the hand (two spares behind it), or in the person's slot.
    void prepare(const CardRef& card) {
        board.reset();
        board = std::make_unique<AimBoard>(time.clock());
        std::vector<CardRef> hand{makeSpellCard(1, "neutral", "spare_0"), makeSpellCard(1, "neutral", "spare_1")};
        if (GetParam() == From::hand)
            hand.insert(hand.begin(), card);
        else
            board->socket(Player::player1, kCastSlot, card, false);
        board->match.hold(std::move(hand));
        board->match.harness.errors.clear();
    }
    UnifiedGameController& controller() { return *board->match.harness; }
    BoardInteraction& input() { return board->match.input(); }
    GameState& game() { return board->game(); }
    const GameManager& door() { return controller().match(); }

    // The person selects the card and presses CAST.
    void press() {
        if (GetParam() == From::hand) {
            input().selectCard(0);
            controller().personInput().onCastCard();
        } else {
            controller().personInput().onSelectSocketForCast(kCastSlot);
            controller().personInput().onCastFromSocket(kCastSlot);
        }
    }
    // The act the picks make, as the person's press makes it.
    GameAction act(const CardRef& card, CardActivationTargets targets) const {
        return castAct({Player::player1, GetParam() == From::socket ? std::optional<int>(kCastSlot) : std::nullopt},
                       card, std::move(targets));
    }
    bool taken(const CardRef& card, CardActivationTargets targets) {
        return !door().check(act(card, std::move(targets)));
    }

    // The units, cells or slots among all on the board whose play the door takes (with some other pick, for
    // a pick of two; in some full tribute, for a tribute).
    std::vector<UnitRef> unitsTaken(const CardRef& card, int picks) {
        std::vector<UnitRef> all;
        for (const UnitRef& unit : game().allUnits())
            all.push_back(unit);
        std::vector<UnitRef> kept;
        for (const UnitRef& unit : all) {
            bool ok = false;
            if (picks == 1)
                ok = taken(card, card->requiresTribute() ? CardActivationTargets{.tributeUnits = {{unit}}}
                                                         : CardActivationTargets{.targetUnit = unit});
            for (const UnitRef& other : all)
                if (picks == 2 && other != unit && !ok)
                    ok = taken(card, card->requiresTribute()
                                         ? CardActivationTargets{.tributeUnits = {{unit, other}}}
                                         : CardActivationTargets{.targetUnit = unit, .swapTargetUnit = other});
            if (ok)
                kept.push_back(unit);
        }
        return kept;
    }
    // In the order the aim lists them: row by row.
    std::vector<Position> cellsTaken(const CardRef& card) {
        std::vector<Position> kept;
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col)
                if (taken(card, {.targetPosition = Position{row, col}}))
                    kept.push_back({row, col});
        return kept;
    }
    std::vector<SocketReference> slotsTaken(const CardRef& card, int picks) {
        std::vector<SocketReference> all;
        for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot)
            for (const Player owner : {Player::player1, Player::player2})
                all.push_back({owner, slot});
        std::vector<SocketReference> kept;
        for (const SocketReference& one : all) {
            bool ok = picks == 1 && taken(card, {.targetSocketOwner = one.owner, .targetSocketSlot = one.slotIndex});
            for (const SocketReference& two : all)
                ok = ok || (picks == 2 && !(two == one) &&
                            taken(card, {.targetSocketOwner = one.owner,
                                         .targetSocketSlot = one.slotIndex,
                                         .targetSocketOwner2 = two.owner,
                                         .targetSocketSlot2 = two.slotIndex}));
            if (ok)
                kept.push_back(one);
        }
        return kept;
    }

    // The mode's candidates against what the door takes; the first picks, for completing the aim.
    void expectCandidatesTaken(const CardRef& card) {
        const PersonInputMode& mode = input().inputMode();
        if (const auto* aim = std::get_if<input_mode::UnitTargeting>(&mode)) {
            EXPECT_EQ(aim->candidates, unitsTaken(card, 1));
        }
        if (const auto* aim = std::get_if<input_mode::SwapTargeting>(&mode)) {
            EXPECT_EQ(aim->candidates, unitsTaken(card, 2));
        }
        if (const auto* aim = std::get_if<input_mode::TributeSelection>(&mode)) {
            EXPECT_EQ(aim->candidates, unitsTaken(card, aim->required));
        }
        if (const auto* aim = std::get_if<input_mode::CellTargeting>(&mode)) {
            EXPECT_EQ(sortedCells(aim->candidates), cellsTaken(card));
        }
        if (const auto* aim = std::get_if<input_mode::TrapPlacement>(&mode)) {
            EXPECT_EQ(sortedCells(aim->candidates), cellsTaken(card));
        }
        if (const auto* aim = std::get_if<input_mode::SocketTargeting>(&mode)) {
            EXPECT_EQ(aim->candidates, slotsTaken(card, 1));
        }
        if (const auto* aim = std::get_if<input_mode::DualSocketTargeting>(&mode)) {
            EXPECT_EQ(aim->candidates, slotsTaken(card, 2));
        }
    }

    // Completes the open aim with its first candidates, the way the person's clicks do.
    void completeAim() {
        PersonInput& person = controller().personInput();
        const PersonInputMode mode = input().inputMode();
        const auto tap = [&](const UnitRef& unit) { runTask(person.onCellTap(unit->position, unit)); };
        if (const auto* aim = std::get_if<input_mode::UnitTargeting>(&mode))
            tap(aim->candidates.front());
        if (const auto* aim = std::get_if<input_mode::SwapTargeting>(&mode)) {
            tap(aim->candidates[0]);
            tap(aim->candidates[1]);
        }
        if (const auto* aim = std::get_if<input_mode::TributeSelection>(&mode)) {
            for (int index = 0; index < aim->required; ++index)
                tap(aim->candidates[static_cast<std::size_t>(index)]);
            person.confirmTributeSelection();
        }
        if (const auto* aim = std::get_if<input_mode::CellTargeting>(&mode)) {
            // A unit's cell when one is offered, where a blow shows.
            const auto held = std::find_if(aim->candidates.begin(), aim->candidates.end(),
                                           [this](Position cell) { return game().getUnitAt(cell) != nullptr; });
            const Position cell = held != aim->candidates.end() ? *held : aim->candidates.front();
            runTask(person.onCellTap(cell, game().getUnitAt(cell)));
        }
        if (const auto* aim = std::get_if<input_mode::TrapPlacement>(&mode))
            runTask(person.onCellTap(aim->candidates.front(), nullptr));
        if (const auto* aim = std::get_if<input_mode::SocketTargeting>(&mode))
            person.confirmLumenarSocketTarget(aim->candidates.front().owner, aim->candidates.front().slotIndex);
        if (const auto* aim = std::get_if<input_mode::DualSocketTargeting>(&mode)) {
            person.handleDualLumenarSocketSelection(aim->candidates[0].owner, aim->candidates[0].slotIndex);
            person.handleDualLumenarSocketSelection(aim->candidates[1].owner, aim->candidates[1].slotIndex);
        }
        if (const auto* aim = std::get_if<input_mode::DiscardCostSelection>(&mode)) {
            for (int index = 0, picked = 0; picked < aim->required; ++index)
                if (index != aim->castCardIndex) {
                    person.toggleDiscardPick(index);
                    ++picked;
                }
            person.confirmDiscardCostAndCast();
        }
    }

    // The match as the person's own price leaves it out: every line of the digest but the person's seat, and
    // of that seat its deck, its sockets but the cast slot and its Flow with the price given back.
    std::string beyondPrice(int price) {
        std::istringstream lines(matchDigest(game(), false));
        std::string line;
        std::string kept;
        while (std::getline(lines, line))
            if (line.rfind("seat player1", 0) != 0)
                kept += line + '\n';
        const PlayerState& person = game().player1;
        kept += "flow " + std::to_string(person.flow + price) + " deck " + std::to_string(person.deck.size());
        for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot) {
            const auto& socketed = person.sockets[static_cast<std::size_t>(slot)];
            if (slot != kCastSlot || GetParam() == From::hand)
                kept += socketed ? " " + socketed->card->id : std::string(" -");
        }
        return kept;
    }
    bool cardStillHeld(const CardRef& card) {
        const PlayerState& person = game().player1;
        if (GetParam() == From::socket)
            return person.sockets[kCastSlot] && person.sockets[kCastSlot]->card == card;
        return std::find(person.hand.begin(), person.hand.end(), card) != person.hand.end();
    }
    // Lets the play show and resolve, and puts a summoned unit on its first cell.
    void resolvePlay() {
        board->match.harness.advance(3000);
        if (const CardRef waiting = controller().focus().pendingPlacementCard()) {
            const std::vector<Position> cells = door().validSummonPlacements(*waiting, Player::player1);
            ASSERT_FALSE(cells.empty());
            runTask(controller().personInput().onCellTap(cells.front(), nullptr));
        }
        board->match.harness.advance(3000);
    }

    VirtualTime time;
    std::unique_ptr<AimBoard> board;
};

TEST_P(AimedCardsTest, EveryAimedCardOffersWhatTheDoorTakesPlaysWhenAimedAndCancelsCleanly) {
    const std::vector<const CardModel*> aimed = PackagedCardPool::instance().where(aims);
    ASSERT_FALSE(aimed.empty());
    for (const PackagedCard& packaged : PackagedCardPool::instance().cards) {
        const CardRef& card = packaged.card;
        if (!aims(*card))
            continue;
        SCOPED_TRACE(card->name);

        // Pressed and cancelled: nothing changed, the card still where it was.
        prepare(card);
        const std::string before = matchDigest(game());
        // The board holds something for every aim: the press opens it, refusing nothing.
        press();
        EXPECT_EQ(board->match.harness.errors, std::vector<std::string>{});
        ASSERT_EQ(input().inputMode().index(), expectedMode(*card));
        expectCandidatesTaken(card);
        const PersonInputMode open = input().inputMode();
        controller().actions().cancelInputMode(open);
        EXPECT_TRUE(std::holds_alternative<input_mode::Idle>(input().inputMode()));
        EXPECT_EQ(matchDigest(game()), before);
        EXPECT_TRUE(cardStillHeld(card));
        EXPECT_FALSE(controller().overlays().showActivationOverlay());

        // Pressed and aimed: the card leaves, and the match changes beyond the card's price.
        const int price = getEffectiveCost(game(), *card, Player::player1) +
                          (card->itemConfig ? std::max(card->itemConfig->equipCost, 0) : 0);
        const std::string untouched = beyondPrice(0);
        press();
        ASSERT_EQ(input().inputMode().index(), expectedMode(*card));
        completeAim();
        EXPECT_EQ(board->match.harness.errors, std::vector<std::string>{});
        resolvePlay();
        EXPECT_FALSE(cardStillHeld(card));
        EXPECT_TRUE(std::holds_alternative<input_mode::Idle>(input().inputMode()));
        EXPECT_NE(beyondPrice(price), untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(FromHandAndSocket, AimedCardsTest, ::testing::Values(From::hand, From::socket),
                         [](const ::testing::TestParamInfo<From>& info) {
                             return info.param == From::hand ? "FromTheHand" : "FromASocket";
                         });

}  // namespace
}  // namespace quorvane::testing

// The hand card's popup and the cast agree, for every kind of card: its CAST (TRIBUTE, SET TRAP) is lit
// exactly when pressing it then asks for a target or plays the card, and greyed with the very words the cast
// answers with otherwise. Each kind is tried with something to aim at and with nothing.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "controller/cast_plan.h"
#include "controller/controller_fixture.h"
#include "model/board_layout.h"
#include "rules/cost_rules.h"
#include "support/match_fixture.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/hand_view_model.h"
#include "ui/game/selection_popup_model.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// The person's main phase, Flow 30: two own units (Guard whole, Medic hurt), an enemy Raider in sight
// and a Lurker in the fog, a card in a socket of each seat and one in the computer's scrap pile.
struct CastBoard {
    explicit CastBoard(Clock& clock) : match(clock) {
        GameState& game = match.state();
        game.player1.flow = game.player1.flowCap = 30;
        guard = place("Guard", Player::player1, {10, 4});
        medic = place("Medic", Player::player1, {12, 8});
        medic->currentHp = 4;
        raider = place("Raider", Player::player2, {9, 5});
        place("Lurker", Player::player2, {1, 1});
        game.player1.sockets[0].emplace("p1_socket", packagedCard("minor_arcana/socket_white_067"), Player::player1, 0,
                                        1, true);
        game.player2.sockets[1].emplace("p2_socket", packagedCard("minor_arcana/socket_black_071"), Player::player2, 1,
                                        1, false);
        game.player2.scrapPile.push_back(makeSpellCard());
        match.see();
    }

    UnitRef place(const std::string& name, Player owner, Position at) {
        return match.harness.place(makeUnitCard({.id = name, .name = name, .visionRange = 3}), owner, at);
    }
    // An own unit of that category (a champion, a castle or a wall).
    void placeAs(const std::string& name, UnitCategory category, Position at) {
        auto unit = std::make_shared<UnitOnBoard>(makeUnitCard({.id = name, .name = name}), name, Player::player1, at,
                                                  UnitPlacement{.category = category});
        ASSERT_TRUE(match.state().placeUnit(unit, at));
    }
    void removeOwnUnits() {
        for (const UnitRef& unit : match.state().getPlayerUnits(Player::player1))
            match.state().removeUnit(unit);
        match.see();
    }
    // An own unit on a land cell beside a river cell without an upgrade.
    bool ownUnitBesideARiver() {
        GameState& game = match.state();
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col) {
                const Tile* river = game.getTile({row, col});
                if (!river || river->type != TileType::river || river->upgrade)
                    continue;
                for (const Position cell : Position{row, col}.orthogonalNeighbors()) {
                    const Tile* land = board_layout::isOnBoard(cell) ? game.getTile(cell) : nullptr;
                    if (land && land->type == TileType::grass && game.cellsAreFree({cell}, nullptr)) {
                        place("Bridgewright", Player::player1, cell);
                        match.see();
                        return true;
                    }
                }
            }
        return false;
    }

    PersonMainPhase match;
    UnitRef guard, medic, raider;
};

class PopupCastTableTest : public UiTest {};

TEST_F(PopupCastTableTest, CastIsLitExactlyWhenTheCastAsksForATargetOrPlaysTheCard) {
    // A spell that strikes every enemy in sight, cast without aiming.
    const CardRef storm = makeUnitCard({}, [](CardModel& card) {
        card.id = "storm_test";
        card.name = "Storm";
        card.type = "spell";
        card.stats.reset();
        card.cost = 1;
        CardEffect effect = makeEffect("on_play", "damage");
        effect.target = "all_visible_enemies";
        card.effects = {effect};
    });
    using Change = std::function<void(CastBoard&)>;
    struct Row {
        const char* kind;
        CardRef card;
        const char* button;
        Change with;     // something to aim at, on top of the board (none: the board as it is)
        Change without;  // nothing to aim at; none: the card aims at nothing and is played either way
    };
    const auto card = [](const char* file) { return packagedCard(std::string("minor_arcana/") + file); };
    const Change asItIs = [](CastBoard&) {};
    const Change noOwnUnits = [](CastBoard& b) { b.removeOwnUnits(); };
    const std::vector<Row> rows = {
        {"unit", card("unit_black_009"), "CAST", asItIs,
         [](CastBoard& b) {
             for (int row = 12; row <= 14; ++row)
                 for (int col = 5; col <= 9; ++col)
                     if (!b.match.state().getUnitAt({row, col}))
                         b.place("Filler", Player::player1, {row, col});
         }},
        {"tribute unit", card("unit_black_036"), "TRIBUTE", asItIs,
         [](CastBoard& b) { b.match.state().removeUnit(b.medic); }},
        {"discard cost", card("spell_black_050"), "CAST", asItIs,
         [](CastBoard& b) { b.match.state().player1.hand.resize(1); }},
        // Only a unit that may carry the item is a target.
        {"item", card("item_wardens_charm"), "CAST",
         [](CastBoard& b) {
             b.match.harness.place(makeUnitCard({.id = "Squire", .name = "Squire", .itemSlots = 2}), Player::player1,
                                   {12, 6});
         },
         asItIs},
        {"socket target", card("spell_neutral_lumenar_severance"), "CAST", asItIs,
         [](CastBoard& b) {
             b.match.state().player1.sockets[0].reset();
             b.match.state().player2.sockets[1].reset();
         }},
        {"two sockets", card("spell_neutral_twin_severance"), "CAST", asItIs,
         [](CastBoard& b) { b.match.state().player2.sockets[1].reset(); }},
        // Only the champion, the castle and the walls: nothing that may swap.
        {"swap", card("spell_neutral_planar_swap"), "CAST", asItIs,
         [](CastBoard& b) {
             b.removeOwnUnits();
             b.match.state().removeUnit(b.raider);
             b.placeAs("Champion", UnitCategory::champion, {13, 7});
             b.placeAs("Castle", UnitCategory::building, {14, 7});
             b.placeAs("Wall", UnitCategory::building, {12, 6});
             b.match.see();
         }},
        {"visible tile", card("spell_neutral_meteor_call"), "CAST", asItIs,
         [](CastBoard& b) { b.match.state().visiblePositions[Player::player1].clear(); }},
        {"river tile", card("spell_neutral_raise_bridge"), "CAST",
         [](CastBoard& b) {
             b.removeOwnUnits();
             ASSERT_TRUE(b.ownUnitBesideARiver());
         },
         noOwnUnits},
        {"grass tile", card("spell_neutral_overgrowth"), "CAST", asItIs, noOwnUnits},
        {"scrap piles", card("spell_neutral_karmic_balance"), "CAST", asItIs,
         [](CastBoard& b) { b.match.state().player2.scrapPile.clear(); }},
        {"enemy unit", card("spell_black_046"), "CAST", asItIs,
         [](CastBoard& b) {
             b.match.state().removeUnit(b.raider);
             b.match.see();
         }},
        // Healing an ally: only a hurt one is a target.
        {"hurt ally", card("spell_white_040"), "CAST", asItIs,
         [](CastBoard& b) { b.medic->currentHp = b.medic->maxHp(); }},
        {"every enemy in sight", storm, "CAST", asItIs,
         [](CastBoard& b) {
             b.match.state().removeUnit(b.raider);
             b.match.see();
         }},
        {"every ally", card("spell_white_044"), "CAST", asItIs, nullptr},
        // A trap's cells are picked next; without the Flow for it nothing is asked.
        {"trap", card("trap_snare_net"), "SET TRAP", asItIs, [](CastBoard& b) { b.match.state().player1.flow = 0; }},
    };
    for (const Row& row : rows) {
        for (const bool with : {true, false}) {
            const Change& change = with ? row.with : row.without;
            if (!change)
                continue;
            SCOPED_TRACE(std::string(row.kind) + (with ? ", with something to aim at" : ", with nothing"));
            CastBoard board(time.clock());
            board.match.hold(
                {row.card, makeSpellCard(1, "neutral", "spare_a"), makeSpellCard(1, "neutral", "spare_b")});
            change(board);
            UnifiedGameController& c = *board.match.harness;
            const SelectionPopupModel popup =
                makeSelectionPopupModel(c, c.actions(), c.personInput(), SelectionPopupActions{});
            const PopupButton* cast = popup.button(QString::fromUtf8(row.button));
            ASSERT_NE(cast, nullptr);
            // Pressed, whether lit or not: what the cast then does.
            board.match.harness.errors.clear();
            const std::size_t handBefore = board.match.state().player1.hand.size();
            cast->press();
            const bool asks = !std::holds_alternative<input_mode::Idle>(board.match.input().inputMode());
            const bool plays =
                c.overlays().showActivationOverlay() || board.match.state().player1.hand.size() < handBefore;
            EXPECT_EQ(cast->enabled, asks || plays) << "asks " << asks << ", plays " << plays;
            EXPECT_EQ(cast->enabled, with);
            if (!cast->enabled) {
                ASSERT_EQ(board.match.harness.errors.size(), 1u);
                EXPECT_EQ(cast->reason.toStdString(), board.match.harness.errors.front());
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// A board of the door table: what is changed on the cast board for the card, and whether the card lies face
// down in the person's socket 2 instead of the hand.
struct DoorTableBoard {
    const char* name;
    std::function<void(CastBoard&, const CardRef&)> change;
    bool socketed = false;
};

// What the card costs the person with its item's equip cost.
int dueOf(const GameState& game, const CardModel& card) {
    return getEffectiveCost(game, card, Player::player1) +
           (card.isItem() && card.itemConfig ? std::max(card.itemConfig->equipCost, 0) : 0);
}

std::vector<DoorTableBoard> doorTableBoards() {
    const auto removeRaider = [](CastBoard& b, const CardRef&) {
        b.match.state().removeUnit(b.raider);
        b.match.see();
    };
    return {
        {"own units and a seen enemy", [](CastBoard&, const CardRef&) {}},
        {"no enemy seen", removeRaider},
        {"no ally hurt", [](CastBoard& b, const CardRef&) { b.medic->currentHp = b.medic->maxHp(); }},
        // Blood Scholar: the person's spells cost 1 less.
        {"a discount with Flow exactly at the cost",
         [](CastBoard& b, const CardRef& card) {
             b.match.harness.place(packagedCard("minor_arcana/unit_black_013"), Player::player1, {12, 9});
             b.match.see();
             b.match.state().player1.flow = dueOf(b.match.state(), *card);
         }},
        {"Flow one short",
         [](CastBoard& b, const CardRef& card) {
             b.match.state().player1.flow = std::max(dueOf(b.match.state(), *card) - 1, 0);
         }},
        {"a short deck",
         [](CastBoard& b, const CardRef&) {
             b.match.state().player1.deck.resize(3);
             b.match.state().player2.deck.resize(3);
         }},
        {"socketed face down", [](CastBoard&, const CardRef&) {}, true},
    };
}

// Every card of the packaged pool a person can hold (no castle, relic or champion).
std::vector<CardRef> holdableCards() {
    std::vector<CardRef> cards;
    for (const PackagedCard& entry : PackagedCardPool::instance().cards)
        if (entry.folder == "minor_arcana" && entry.card->type != "castle" && entry.card->type != "relic")
            cards.push_back(entry.card);
    return cards;
}

class PopupDoorTableTest : public UiTest, public ::testing::WithParamInterface<DoorTableBoard> {};

// For one card on one board: the popup's button, the hand's glow, what the press then does, and the aiming
// mode's candidates against every unit, cell or slot the match's door would take.
class DoorRow {
public:
    DoorRow(Clock& clock, const CardRef& card, const DoorTableBoard& board) : board_(clock), card_(card) {
        socketed_ = board.socketed;
        board_.match.hold({socketed_ ? makeSpellCard(1, "neutral", "spare_c") : card,
                           makeSpellCard(1, "neutral", "spare_a"), makeSpellCard(1, "neutral", "spare_b")});
        board.change(board_, card);
        if (socketed_) {
            board_.match.state().player1.sockets[2].emplace("p1_socket_2", card, Player::player1, 2, 1, false);
            board_.match.input().selectSocketedCardForCast(2);
        }
        board_.match.see();
    }

    UnifiedGameController& c() { return *board_.match.harness; }
    GameState& game() { return board_.match.state(); }
    PlayerState& me() { return game().player1; }
    const PersonInputMode& mode() { return board_.match.input().inputMode(); }

    // The label of the button that plays the card.
    QString buttonLabel() const {
        if (socketed_ || card_->isUnit() || card_->type == "spell" || card_->isItem())
            return !socketed_ && card_->requiresTribute() ? QStringLiteral("TRIBUTE") : QStringLiteral("CAST");
        return card_->isTrap() ? QStringLiteral("SET TRAP") : QStringLiteral("SOCKET");
    }

    // The play one pick of the mode makes.
    GameAction pick(CardActivationTargets targets) const {
        if (socketed_)
            return game_action::CastFromSocket{Player::player1, 2, std::move(targets)};
        return handPlay(Player::player1, card_, std::move(targets));
    }
    bool taken(const GameAction& action) { return !c().match().check(action); }

    // Something of the card has moved: it is on show, left the hand, or left its slot.
    bool played(std::size_t handBefore) {
        return c().overlays().showActivationOverlay() || me().hand.size() < handBefore ||
               (socketed_ && !me().sockets[2]);
    }

    void run() {
        const QString label = buttonLabel();
        SelectionPopupActions actions;
        actions.chooseSocketSlot = [this](const std::function<void(int)>& chosen) {
            chosen(me().firstEmptySlotIndex());
        };
        const SelectionPopupModel popup = makeSelectionPopupModel(c(), c().actions(), c().personInput(), actions);
        const PopupButton* button = popup.button(label);
        ASSERT_NE(button, nullptr) << label.toStdString();
        const bool lit = button->enabled;
        if (!socketed_ && label != QStringLiteral("SOCKET")) {
            const HandViewModel hand = makeHandViewModel(c());
            EXPECT_EQ(hand.cards.at(0).playable, lit) << "the glow and the button disagree";
        }
        // A greyed button's words stand on screen too.
        if (!lit) {
            const std::vector<QString> texts = popup.texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), button->reason), texts.end()) << "words only in a tooltip";
        }

        // Pressed, whether lit or not: what the press then does.
        board_.match.harness.errors.clear();
        const std::size_t handBefore = me().hand.size();
        button->press();
        const bool asks = !std::holds_alternative<input_mode::Idle>(mode());
        const bool plays = played(handBefore);
        EXPECT_EQ(lit, asks || plays) << "asks " << asks << ", plays " << plays << ", greyed with "
                                      << button->reason.toStdString();
        if (!lit) {
            ASSERT_EQ(board_.match.harness.errors.size(), 1u);
            EXPECT_EQ(button->reason.toStdString(), board_.match.harness.errors.front());
            EXPECT_FALSE(asks || plays);
            return;
        }
        if (asks) {
            expectCandidatesAreWhatTheDoorTakes();
            finishFirstPick(handBefore);
        }
    }

private:
    template <typename Candidate>
    static void expectSame(std::vector<Candidate> offered, std::vector<Candidate> taken) {
        std::sort(offered.begin(), offered.end());
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(offered, taken);
    }
    static void expectSame(const std::vector<Position>& offered, const std::vector<Position>& taken) {
        const auto keys = [](const std::vector<Position>& cells) {
            std::vector<std::pair<int, int>> keyed;
            for (const Position cell : cells)
                keyed.emplace_back(cell.row, cell.col);
            return keyed;
        };
        expectSame(keys(offered), keys(taken));
    }

    std::vector<Position> allCells() const {
        std::vector<Position> cells;
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col)
                cells.push_back({row, col});
        return cells;
    }

    std::vector<std::string> idsOf(const std::vector<UnitRef>& units) const {
        std::vector<std::string> ids;
        for (const UnitRef& unit : units)
            ids.push_back(unit->instanceId);
        return ids;
    }

    // The units of `candidates`, and the units of the board the door takes in the pick `with` makes.
    void expectUnits(const std::vector<UnitRef>& candidates, const std::function<bool(const UnitRef&)>& doorTakesWith) {
        std::vector<UnitRef> taken;
        for (const UnitRef& unit : game().allUnits())
            if (doorTakesWith(unit))
                taken.push_back(unit);
        expectSame(idsOf(candidates), idsOf(taken));
    }

    void expectCandidatesAreWhatTheDoorTakes() {
        const std::vector<UnitRef> units(game().allUnits().begin(), game().allUnits().end());
        if (const auto* aim = std::get_if<input_mode::UnitTargeting>(&mode())) {
            expectUnits(aim->candidates, [&](const UnitRef& unit) { return taken(pick({.targetUnit = unit})); });
        } else if (const auto* cells = std::get_if<input_mode::CellTargeting>(&mode())) {
            std::vector<Position> taken;
            for (const Position cell : allCells())
                if (this->taken(pick({.targetPosition = cell})))
                    taken.push_back(cell);
            expectSame(cells->candidates, taken);
        } else if (const auto* trap = std::get_if<input_mode::TrapPlacement>(&mode())) {
            std::vector<Position> taken;
            for (const Position cell : allCells())
                if (this->taken(game_action::PlaceTrap{Player::player1, card_, cell}))
                    taken.push_back(cell);
            expectSame(trap->candidates, taken);
        } else if (const auto* socket = std::get_if<input_mode::SocketTargeting>(&mode())) {
            std::vector<std::pair<Player, int>> offered, taken;
            for (const SocketReference& slot : socket->candidates)
                offered.emplace_back(slot.owner, slot.slotIndex);
            for (const Player owner : {Player::player1, Player::player2})
                for (int slot = 0; slot < 5; ++slot)
                    if (this->taken(pick({.targetSocketOwner = owner, .targetSocketSlot = slot})))
                        taken.emplace_back(owner, slot);
            expectSame(offered, taken);
        } else if (const auto* swap = std::get_if<input_mode::SwapTargeting>(&mode())) {
            expectUnits(swap->candidates, [&](const UnitRef& unit) {
                return std::any_of(units.begin(), units.end(), [&](const UnitRef& other) {
                    return taken(pick({.targetUnit = unit, .swapTargetUnit = other}));
                });
            });
        } else if (const auto* tribute = std::get_if<input_mode::TributeSelection>(&mode())) {
            expectUnits(tribute->candidates, [&](const UnitRef& unit) {
                std::vector<UnitRef> picks{unit};
                for (const UnitRef& other : tribute->candidates)
                    if (static_cast<int>(picks.size()) < tribute->required && other != unit)
                        picks.push_back(other);
                return taken(pick({.tributeUnits = picks}));
            });
        }
    }

    // The person completes the mode with its first candidates: the match takes the play.
    void finishFirstPick(std::size_t handBefore) {
        PersonInput& input = c().personInput();
        board_.match.harness.errors.clear();
        if (const auto* aim = std::get_if<input_mode::UnitTargeting>(&mode())) {
            const UnitRef unit = aim->candidates.front();
            runTask(input.onCellTap(unit->position, unit));
        } else if (const auto* cells = std::get_if<input_mode::CellTargeting>(&mode())) {
            input.confirmSpellTilePlacement(cells->candidates.front());
        } else if (const auto* trap = std::get_if<input_mode::TrapPlacement>(&mode())) {
            runTask(input.onCellTap(trap->candidates.front(), nullptr));
        } else if (const auto* socket = std::get_if<input_mode::SocketTargeting>(&mode())) {
            input.confirmLumenarSocketTarget(socket->candidates.front().owner, socket->candidates.front().slotIndex);
        } else if (const auto* dual = std::get_if<input_mode::DualSocketTargeting>(&mode())) {
            const std::vector<SocketReference> slots = dual->candidates;
            input.handleDualLumenarSocketSelection(slots[0].owner, slots[0].slotIndex);
            input.handleDualLumenarSocketSelection(slots[1].owner, slots[1].slotIndex);
        } else if (const auto* swap = std::get_if<input_mode::SwapTargeting>(&mode())) {
            const std::vector<UnitRef> units = swap->candidates;
            runTask(input.onCellTap(units[0]->position, units[0]));
            runTask(input.onCellTap(units[1]->position, units[1]));
        } else if (const auto* tribute = std::get_if<input_mode::TributeSelection>(&mode())) {
            const std::vector<UnitRef> units = tribute->candidates;
            for (int at = 0; at < tribute->required; ++at)
                runTask(input.onCellTap(units[static_cast<std::size_t>(at)]->position,
                                        units[static_cast<std::size_t>(at)]));
            input.confirmTributeSelection();
        } else if (const auto* discard = std::get_if<input_mode::DiscardCostSelection>(&mode())) {
            const int required = discard->required;
            const int cast = discard->castCardIndex;
            for (int index = 0, picked = 0; picked < required; ++index)
                if (index != cast) {
                    input.toggleDiscardPick(index);
                    ++picked;
                }
            input.confirmDiscardCostAndCast();
        }
        EXPECT_TRUE(board_.match.harness.errors.empty()) << board_.match.harness.errors.front();
        EXPECT_TRUE(played(handBefore) || me().hand.size() < handBefore) << "the first pick was not taken";
    }

    CastBoard board_;
    CardRef card_;
    bool socketed_ = false;
};

// Over every card a person can hold, on each board: the button that plays it and the hand's glow are lit
// exactly when the press is then taken (it asks for a target or plays the card), a greyed button shows the
// door's words on screen, and every aiming mode offers exactly the units, cells and slots the door takes.
TEST_P(PopupDoorTableTest, LitExactlyWhenTheDoorTakesThePress) {
    for (const CardRef& card : holdableCards()) {
        if (GetParam().socketed && !(card->isUnit() || card->type == "spell" || card->isItem()))
            continue;
        SCOPED_TRACE(card->id + " (" + card->name + ")");
        DoorRow row(time.clock(), card, GetParam());
        row.run();
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, PopupDoorTableTest, ::testing::ValuesIn(doorTableBoards()),
                         [](const ::testing::TestParamInfo<DoorTableBoard>& info) {
                             std::string name = info.param.name;
                             for (char& letter : name)
                                 if (!std::isalnum(static_cast<unsigned char>(letter)))
                                     letter = '_';
                             return name;
                         });

}  // namespace
}  // namespace quorvane::testing

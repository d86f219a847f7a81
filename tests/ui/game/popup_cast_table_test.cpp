// The hand card's popup and the cast agree, for every kind of card: its CAST (TRIBUTE, SET TRAP) is lit
// exactly when pressing it then asks for a target or plays the card, and greyed with the very words the cast
// answers with otherwise. Each kind is tried with something to aim at and with nothing.

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "model/board_layout.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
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

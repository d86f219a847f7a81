/*
 * Checks the strip that shows a player's Flow and gold at three levels: the static layout and
 * value rules, a single widget, and the strips inside a PlayerPanel. The pixel test takes the
 * layout and chip area from the widget, rebuilds the chip boxes with chipBoxes() and samples a
 * rendered image there. The panel test edits the match state, calls refresh() and reads geometry
 * and values back.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controller/controller_fixture.h"
#include "model/player_state.h"
#include "ui/game/flow_display.h"
#include "ui/game/player_info_card.h"
#include "ui/game/player_panel.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

using Form = FlowDisplay::Form;

// Height decides the form: 8 + 2 px come off first, 6 + 2 when the strip is narrower than 150, and
// 18 px left are enough for the header; in the wide strip 34 are enough for the chips.
TEST(FlowDisplayLayoutTest, TheOfferedBoxDecidesTheFormTheTextAndTheChipSize) {
    struct Row {
        double width;
        double height;
        int cap;
        Form form;
        bool narrow;
        double chip;
    };
    const double unbounded = std::numeric_limits<double>::infinity();
    // The chip size is (width − 16) / (cap + 1), held between 12 and 18. A cap of 3 in 150 gives
    // 134 / 4 = 33.5, cut to 18; a cap of 0 divides by 1 and is cut as well.
    const std::vector<Row> rows{
        // A cap of 10 in 200: 184 / 11.
        {200, 60, 10, Form::chips, false, 184.0 / 11},
        {200, 44, 10, Form::chips, false, 184.0 / 11},  // 44 − 8 − 2 = 34
        {200, 43, 10, Form::header, false, 184.0 / 11},
        {200, 28, 10, Form::header, false, 184.0 / 11},  // 18 left
        {200, 27, 10, Form::oneLine, false, 184.0 / 11},
        {149, 26, 10, Form::header, true, 133.0 / 11},  // narrow: 26 − 6 − 2 = 18
        {149, 25, 10, Form::oneLine, true, 133.0 / 11},
        {120, 60, 10, Form::chips, true, 12},  // 104 / 11 is under 12
        {150, 60, 3, Form::chips, false, 18},
        {150, 60, 0, Form::chips, false, 18},
        {300, unbounded, 10, Form::chips, false, 18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height) + " cap " +
                     std::to_string(row.cap));
        const FlowDisplay::Layout layout = FlowDisplay::layoutFor(row.width, row.height, row.cap);
        EXPECT_EQ(layout.form, row.form);
        EXPECT_EQ(layout.narrow, row.narrow);
        EXPECT_NEAR(layout.chipSize, row.chip, 1e-9);
    }
}

// The flag and the amount both count: with 2 gold the second argument alone flips the result, and
// with 0 gold even the viewer's own strip hides it.
TEST(FlowDisplayValuesTest, GoldShowsOnlyOnTheViewersOwnStripAndOnlyAboveZero) {
    PlayerState player(Player::player1, "Ayla", nullptr, nullptr, {});
    player.flow = 3;
    player.flowCap = 10;
    player.gold = 2;
    EXPECT_TRUE(FlowDisplay::valuesOf(player, false).showsGold);
    EXPECT_FALSE(FlowDisplay::valuesOf(player, true).showsGold);
    player.gold = 0;
    EXPECT_FALSE(FlowDisplay::valuesOf(player, false).showsGold);
    const FlowDisplay::Values values = FlowDisplay::valuesOf(player, false);
    EXPECT_EQ(values.flow, 3);
    EXPECT_EQ(values.cap, 10);
}

class FlowDisplayTest : public UiTest {};

// Each chip is filled up to the current Flow, never beyond the cap's count.
TEST_F(FlowDisplayTest, ChipsFillUpToTheFlowAndFlowAboveTheCapFillsOnlyTheCap) {
    // 3 of 10 leaves chips 3 to 9 empty; 12 of 4 fills all four, as no index reaches 12; 0 of 0
    // expects no boxes and only has to render.
    for (const auto& [flow, cap] : std::vector<std::pair<int, int>>{{3, 10}, {12, 4}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(flow) + "/" + std::to_string(cap));
        PlayerState player(Player::player1, "Ayla", nullptr, nullptr, {});
        player.flow = flow;
        player.flowCap = cap;
        FlowDisplay strip;
        strip.resize(200, 60);
        strip.setPlayer(player, false, false);
        ASSERT_EQ(strip.currentLayout().form, Form::chips);
        const std::vector<QRectF> chips = FlowDisplay::chipBoxes(strip.chipArea(), strip.currentLayout().chipSize, cap);
        ASSERT_EQ(chips.size(), static_cast<std::size_t>(cap));
        QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels. On black, an unpainted spot has a blue of 0 and
        // cannot pass for a filled chip.
        image.fill(Qt::black);
        strip.render(&image);
        for (std::size_t index = 0; index < chips.size(); ++index) {
            // A point inside the chip, left of its bolt.
            const QPoint at(static_cast<int>(chips[index].left() + chips[index].width() * 0.3),
                            static_cast<int>(chips[index].center().y()));
            const QColor seen = image.pixelColor(at);
            const bool filled = static_cast<int>(index) < flow;
            EXPECT_EQ(seen.blue() > 200, filled) << "chip " << index << " " << seen.name().toStdString();
        }
    }
}

class PlayerPanelFlowTest : public UiTest {
protected:
    PlayerPanelFlowTest() : match(time.clock()) {}
    PersonMainPhase match;
};

TEST_F(PlayerPanelFlowTest, FlowStripsSitBetweenCardsAndSocketsOnlyWhenThePanelIsTall) {
    match.state().player1.flow = 4;
    match.state().player2.flow = 7;
    match.state().player1.gold = 3;
    match.state().player2.gold = 5;
    for (const int height : {190, 249, 250, 400}) {
        SCOPED_TRACE(height);
        QWidget host;
        host.resize(220, height);
        // The panel must exist before host.show(), which shows the children too; isVisible() is
        // false under a hidden parent. Declared after host, it is destroyed first.
        PlayerPanel panel(*match.harness, match.harness->personInput(), &host, &host);
        panel.setGeometry(host.rect());
        host.show();
        panel.refresh();
        const bool tall = height >= 250;
        for (const bool upper : {true, false}) {
            FlowDisplay* flow = panel.flow(upper);
            EXPECT_EQ(flow->isVisible(), tall);
            if (!tall)
                continue;
            // Upper block: card, Flow, sockets; lower block: sockets, Flow, card.
            const int cardTop = panel.card(upper)->geometry().top();
            const int socketsTop = panel.sockets(upper)->geometry().top();
            // In the upper block both comparisons must be true, in the lower one both false,
            // because the order is mirrored.
            EXPECT_EQ(flow->geometry().top() > cardTop, upper);
            EXPECT_EQ(flow->geometry().top() < socketsTop, upper);
            EXPECT_GT(flow->height(), 0);
        }
        // The person is seat 1: the upper strip is the opponent's and hides its gold.
        EXPECT_EQ(panel.flow(false)->values().flow, 4);
        // Outside the check for tall panels, so refresh() has to fill the hidden strips as well.
        EXPECT_TRUE(panel.flow(false)->values().showsGold);
        EXPECT_EQ(panel.flow(true)->values().flow, 7);
        EXPECT_FALSE(panel.flow(true)->values().showsGold);
    }
}

}  // namespace
}  // namespace quorvane::testing

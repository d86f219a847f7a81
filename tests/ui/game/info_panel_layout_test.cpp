#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "controller/controller_fixture.h"
#include "model/card_effect.h"
#include "support/unit_fixtures.h"
#include "ui/game/info/info_panel_widget.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// Counts the layout requests and resizes that reach the panel or anything inside it.
class LayoutChangeCounter : public QObject {
public:
    explicit LayoutChangeCounter(QWidget* panel) : panel_(panel) { qApp->installEventFilter(this); }
    ~LayoutChangeCounter() override { qApp->removeEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && watched->isWidgetType() &&
            (watched == panel_ || panel_->isAncestorOf(static_cast<QWidget*>(watched))))
            ++count;
        return false;
    }

private:
    QWidget* panel_;
};

// What the panel's scroll area shows: the viewport's width, whether the bar is up, the column's size.
struct ScrollShape {
    int viewportWidth = 0;
    bool bar = false;
    QSize column;

    bool operator==(const ScrollShape&) const = default;
};

void PrintTo(const ScrollShape& shape, std::ostream* out) {
    *out << "viewport " << shape.viewportWidth << (shape.bar ? " with" : " without") << " the bar, column "
         << shape.column.width() << "x" << shape.column.height();
}

// The person's own unit with much to show (a long wrapping effect, statuses, a buff, a shield), in a
// panel of its own that the test sizes.
class InfoPanelLayoutTest : public UiTest {
protected:
    InfoPanelLayoutTest() : match(time.clock()) {
        UnitCardRecipe recipe;
        recipe.id = "unit_settle";
        recipe.name = "Warden of the Long Marches";
        recipe.manifestAtk = {{"slash", 3}};
        recipe.manifestDef = {{"slash", 1}};
        recipe.basicAttackManifests = {"slash"};
        recipe.itemSlots = 2;
        for (int index = 0; index < 3; ++index) {
            CardEffect effect = makeEffect("on_turn_start", "heal_self");
            effect.description =
                "At the start of each of its owner's turns this unit heals two points of "
                "damage and grants every adjacent ally a shield that lasts until the next turn.";
            recipe.effects.push_back(effect);
        }
        GameState& game = match.state();
        unit = std::make_shared<UnitOnBoard>(makeUnitCard(recipe), game.generateInstanceId("test"), Player::player1,
                                             Position{12, 7});
        EXPECT_TRUE(game.placeUnit(unit, unit->position));
        unit->addBuff(BuffDebuffInstance{.name = "Rage",
                                         .durationMode = DurationMode::turnBased,
                                         .remainingDuration = 2,
                                         .statModifiers = {{"atk", 2}}});
        unit->shields.push_back(ShieldInstance::createTimedShield({.value = 4}, 2));
        match.see();
        match.input().selectUnit(unit);
        panel = std::make_unique<InfoPanelWidget>(*match.harness, match.harness->actions());
        scroll = panel->findChild<QScrollArea*>();
    }

    // Shows the panel at the size and lets a bounded number of event rounds go by.
    void showAt(QSize size) {
        panel->resize(size);
        panel->show();
        panel->refresh();
        for (int round = 0; round < 30; ++round)
            processEvents();
    }
    ScrollShape shape() const {
        return {scroll->viewport()->width(), scroll->verticalScrollBar()->isVisible(),
                scroll->widget() ? scroll->widget()->size() : QSize()};
    }

    PersonMainPhase match;
    UnitRef unit;
    std::unique_ptr<InfoPanelWidget> panel;
    QScrollArea* scroll = nullptr;
};

// Around the height where the column just needs the scroll bar. The portrait's height follows the
// column's width while the texts wrap the other way, so at many widths the column is shorter once the
// bar has narrowed it: a panel that judged the bar by the viewport of the moment took it down there, found
// the column too tall again at the whole width, and went on swapping without end. After the rounds of
// events that follow a change, nothing inside the panel is laid out or resized any more, and the column
// fills the viewport.
TEST_F(InfoPanelLayoutTest, TheColumnSettlesWhereItJustNeedsTheScrollBar) {
    const int barWidth = scroll->verticalScrollBar()->sizeHint().width();
    for (int width = 140; width <= 212; width += 2) {
        showAt(QSize(width, 3000));
        ASSERT_EQ(panel->choice().kind, InfoPanelChoice::Kind::ownUnit);
        // The column's own height at the whole width (the scroll area stretches it to the viewport's).
        const int tall = scroll->widget()->heightForWidth(width);
        for (int height = tall - barWidth - 4; height <= tall + 2; ++height) {
            showAt(QSize(width, height));
            const ScrollShape settled = shape();
            const LayoutChangeCounter changes(panel.get());
            for (int round = 0; round < 5; ++round)
                processEvents();
            EXPECT_EQ(changes.count, 0) << width << "x" << height;
            EXPECT_EQ(shape(), settled) << width << "x" << height;
            EXPECT_EQ(settled.column.width(), settled.viewportWidth) << width << "x" << height;
            if (changes.count > 0)
                return;
        }
    }
}

}  // namespace
}  // namespace quorvane::testing

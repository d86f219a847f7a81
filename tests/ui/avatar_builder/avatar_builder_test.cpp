/*
 * Drives the avatar builder with simulated clicks, typing and long presses, then checks the
 * controller's state, the widgets and the loadout text left in the preference store. A test calls
 * open() first, because the lookup helpers read the screen it makes. Time is virtual, so long
 * presses and slow saves pass by advancing the clock. The avatar service is one instance shared by
 * the whole process, so the fixture resets it before and after each test. A saver handed to open()
 * lets a test make a save fail or take time.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "content/avatar_service.h"
#include "support/virtual_time.h"
#include "ui/avatar_builder/avatar_builder_screen.h"
#include "ui/avatar_builder/equipped_sidebar.h"
#include "ui/avatar_builder/inventory_grid.h"
#include "ui/avatar_builder/paper_doll_panel.h"
#include "ui/in_window_dialog.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/router.h"
#include "ui/ui_test_fixture.h"

namespace quorvane {
namespace {

// The avatar builder inside a router above a menu page, over the packaged avatar items and an empty
// preference store.
class AvatarBuilderTest : public testing::UiTest {
protected:
    AvatarBuilderTest() {
        // The reset drops what an earlier test left in the shared service. Loading then runs to
        // its end here, because test bodies look up items straight away.
        AvatarService::resetForTesting();
        testing::runTask(AvatarService::instance().initialize());
    }
    ~AvatarBuilderTest() override {
        // The router goes first, so that the screen built on the service is gone before the
        // service is reset. A test that deletes the router itself must set the pointer to null, as
        // deleting null does nothing.
        delete router_;
        processEvents();
        AvatarService::resetForTesting();
    }

    // The menu page lies below the builder so that leaving has a page to return to. The returned
    // reference is good only until router_ is deleted.
    AvatarBuilderScreen& open(AvatarBuilderController::Saver saver = {}) {
        router_ = new Router();
        router_->registerRoute("/main-menu", [](const std::any&) { return new QWidget(); });
        router_->pushNamed("/main-menu");
        screen_ = new AvatarBuilderScreen(AvatarService::instance(), std::move(saver));
        router_->push(screen_, "/avatar-builder");
        router_->resize(1280, 720);
        router_->show();
        processEvents();
        return *screen_;
    }

    AvatarBuilderController& controller() { return screen_->controller(); }

    // Searches only the cards the grid holds now, so the item's slot has to be selected first.
    // Tests look a card up anew for each use instead of keeping the pointer.
    AvatarItemCard* itemCard(const std::string& id) const {
        for (AvatarItemCard* card : screen_->inventory()->cards())
            if (card->item().id == id)
                return card;
        return nullptr;
    }

    void tap(QWidget* widget) {
        // A failed assertion returns from this helper alone: the failure is recorded and the
        // calling test goes on.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        processEvents();
    }

    // Visibility decides, because a dialog that has been closed can still be a child of the screen
    // for a while.
    InWindowDialog* dialog() const {
        for (auto* d : screen_->findChildren<InWindowDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    void press(const QString& label) {
        ASSERT_NE(dialog(), nullptr);
        tap(dialog()->button(label));
    }

    // Gives an empty id for a slot without items; the store test rules that out before it uses its
    // ids.
    std::string firstItemOf(AvatarSlot slot) const {
        auto items = AvatarService::instance().getItemsForSlot(slot);
        return items.empty() ? std::string() : items.front().id;
    }

    QString messageBar() const {
        QLabel* bar = shownMessageBar(screen_);
        return bar ? bar->text() : QString();
    }

    Router* router_ = nullptr;
    AvatarBuilderScreen* screen_ = nullptr;
};

TEST_F(AvatarBuilderTest, OpensOnTheDefaultLoadoutWithEverySlotListed) {
    auto& screen = open();
    EXPECT_EQ(controller().loadout().bodyType, AvatarBodyType::male);
    EXPECT_FALSE(controller().loadout().hasEquippedItems());
    EXPECT_EQ(controller().loadout().displayMode, AvatarDisplayMode::portrait);
    // With nothing changed and nothing worn, there is nothing to save, clear or revert.
    EXPECT_FALSE(screen.saveButton()->isEnabled());
    EXPECT_FALSE(screen.clearButton()->isEnabled());
    EXPECT_TRUE(screen.revertButton()->isHidden());
    const auto& tiles = screen.sidebar()->tiles();
    ASSERT_EQ(tiles.size(), 17u);
    EXPECT_EQ(tiles.front()->accessibleName(), "Background");
    EXPECT_EQ(tiles.back()->accessibleName(), "Accessory 3");
    // The builder starts on hair, although the background tile comes first in the list.
    EXPECT_TRUE(screen.sidebar()->tile(AvatarSlot::hair)->isSelected());
    EXPECT_EQ(screen.inventory()->searchField()->placeholderText(), "Search Hair...");
}

TEST_F(AvatarBuilderTest, TheWidgetsStoreTheLoadoutTheControllerWouldStore) {
    auto& screen = open();
    const std::string hair = firstItemOf(AvatarSlot::hair);
    const std::string top = firstItemOf(AvatarSlot::top);
    ASSERT_FALSE(hair.empty());
    ASSERT_FALSE(top.empty());
    tap(itemCard(hair));
    // The chip is picked by position, so the text check after it fails if the order of the slots
    // ever changes.
    tap(screen.inventory()->slotChips()[6]);  // "Top"
    EXPECT_EQ(screen.inventory()->slotChips()[6]->text(), "Top");
    tap(itemCard(top));
    EXPECT_TRUE(itemCard(top)->isEquipped());
    tap(screen.paperDoll()->bodyChips()[1]);  // "Female"
    tap(screen.paperDoll()->modeChips()[0]);  // "Full Body"
    EXPECT_EQ(screen.sidebar()->tile(AvatarSlot::top)->itemName().toStdString(),
              AvatarService::instance().items().at(top).name);
    tap(screen.saveButton());
    processEvents();
    EXPECT_FALSE(controller().isDirty());
    EXPECT_EQ(messageBar(), "Avatar saved!");

    // Kept now, because the key is removed below before the second run writes it again.
    const auto fromWidgets = store_->getString(AvatarService::kLoadoutKey);
    ASSERT_TRUE(fromWidgets);

    // The same edits on a controller alone, from an empty store.
    delete router_;
    // The fixture's destructor deletes router_ too, hence the null. From here on screen_ points at
    // a deleted screen, so controller() and the other helpers that use it must not be called.
    router_ = nullptr;
    processEvents();
    // Removed before the service starts again, so that the second run cannot begin from the
    // loadout just saved.
    store_->remove(AvatarService::kLoadoutKey);
    AvatarService::resetForTesting();
    testing::runTask(AvatarService::instance().initialize());
    const auto& items = AvatarService::instance().items();
    AvatarBuilderController headless(AvatarService::instance());
    // These edits follow the order of the taps above: hair, top, body type, display mode.
    headless.equipItem(items.at(hair));
    headless.equipItem(items.at(top));
    headless.setBodyType(AvatarBodyType::female);
    headless.setDisplayMode(AvatarDisplayMode::fullBody);
    EXPECT_TRUE(testing::runTask(headless.saveAvatar()));
    // Compares the stored text as a whole, so a difference in any field fails the test.
    EXPECT_EQ(store_->getString(AvatarService::kLoadoutKey), fromWidgets);
}

TEST_F(AvatarBuilderTest, EditsMarkTheBuilderChangedAsThePartsSay) {
    auto& screen = open();
    int notifications = 0;
    // Connected after open(), so the count starts at zero however much the opening itself
    // notified.
    QObject::connect(&controller(), &AvatarBuilderController::changed, [&] { ++notifications; });
    tap(screen.paperDoll()->bodyChips()[0]);  // "Male", already chosen
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(controller().isDirty());
    EXPECT_TRUE(screen.paperDoll()->bodyChips()[0]->isChecked());
    // Unlike the body type, the display mode counts as edited even when the chosen value is chosen
    // again.
    tap(screen.paperDoll()->modeChips()[1]);  // "Portrait", already chosen
    EXPECT_TRUE(controller().isDirty());
    EXPECT_FALSE(screen.revertButton()->isHidden());
    screen.revertButton()->click();
    processEvents();
    EXPECT_TRUE(screen.revertButton()->isHidden());
    EXPECT_FALSE(screen.saveButton()->isEnabled());

    // Equipping and taking off again keeps the builder changed.
    const std::string hair = firstItemOf(AvatarSlot::hair);
    // The first tap puts the item on and the second takes it off. The loadout is as before, yet
    // saving stays enabled: the changed state records that edits happened, not that the result
    // differs.
    tap(itemCard(hair));
    tap(itemCard(hair));
    EXPECT_FALSE(controller().getEquippedItemId(AvatarSlot::hair));
    EXPECT_TRUE(screen.saveButton()->isEnabled());

    // A new slot empties the search; the same slot keeps it.
    QTest::keyClicks(screen.inventory()->searchField(), "zz");
    EXPECT_EQ(controller().searchQuery(), "zz");
    EXPECT_EQ(screen.inventory()->emptyText(), "No matching items");
    tap(screen.sidebar()->tile(AvatarSlot::hair));
    EXPECT_EQ(controller().searchQuery(), "zz");
    tap(screen.sidebar()->tile(AvatarSlot::wings));
    EXPECT_EQ(controller().searchQuery(), "");
    EXPECT_TRUE(screen.inventory()->searchField()->text().isEmpty());
    // With no search text, the empty grid names the slot instead of speaking of matches.
    EXPECT_EQ(screen.inventory()->emptyText(), "No Wings items yet");

    // A long press takes a worn item off; on an empty slot it does nothing.
    tap(screen.sidebar()->tile(AvatarSlot::hair));
    tap(itemCard(hair));
    // Undoes the equip that the tap has just made, so that the controller call below starts from a
    // bare slot and an unchanged builder.
    controller().revert();
    controller().equipItem(AvatarService::instance().items().at(hair));
    AvatarSlotTile* hairTile = screen.sidebar()->tile(AvatarSlot::hair);
    QTest::mousePress(hairTile, Qt::LeftButton, {}, QPoint(20, 20));
    // Passes the long-press limit by 10 ms while the button is still down; the release comes only
    // afterwards.
    time.clock().advance(AvatarSlotTile::kLongPressMs + 10);
    QTest::mouseRelease(hairTile, Qt::LeftButton, {}, QPoint(20, 20));
    processEvents();
    EXPECT_FALSE(controller().getEquippedItemId(AvatarSlot::hair));
    EXPECT_TRUE(controller().isDirty());
    controller().revert();
    // Counted after the revert, whose own notification must not be taken for one from the long
    // press.
    const int before = notifications;
    AvatarSlotTile* hatTile = screen.sidebar()->tile(AvatarSlot::hat);
    QTest::mousePress(hatTile, Qt::LeftButton, {}, QPoint(20, 20));
    time.clock().advance(AvatarSlotTile::kLongPressMs + 10);
    QTest::mouseRelease(hatTile, Qt::LeftButton, {}, QPoint(20, 20));
    processEvents();
    EXPECT_EQ(notifications, before);
    EXPECT_FALSE(controller().isDirty());

    // "Clear All" asks; confirmed, it keeps body type and display mode.
    controller().equipItem(AvatarService::instance().items().at(hair));
    controller().setBodyType(AvatarBodyType::female);
    tap(screen.clearButton());
    press("Clear All");
    EXPECT_FALSE(controller().loadout().hasEquippedItems());
    EXPECT_EQ(controller().loadout().bodyType, AvatarBodyType::female);
    // Clearing is an edit like any other and still has to be saved.
    EXPECT_TRUE(screen.saveButton()->isEnabled());
}

TEST_F(AvatarBuilderTest, LeavingAsksAndSaveAndLeaveStores) {
    auto& screen = open();
    controller().equipItem(AvatarService::instance().items().at(firstItemOf(AvatarSlot::hair)));
    tap(screen.backButton());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Unsaved Changes");
    // Cancelling must lose nothing: the page stays on top and the edit stays unsaved.
    press("Cancel");
    EXPECT_EQ(router_->currentPage(), &screen);
    EXPECT_TRUE(controller().isDirty());
    tap(screen.backButton());
    press("Save & Leave");
    // Gives the save, and the leaving that follows it, another round of events to finish.
    processEvents();
    EXPECT_EQ(router_->currentRouteName(), "/main-menu");
    EXPECT_TRUE(store_->getString(AvatarService::kLoadoutKey));
    EXPECT_TRUE(lines.end() == std::find_if(lines.begin(), lines.end(),
                                            [](const std::string& l) { return l.find("ERROR") != std::string::npos; }));
}

TEST_F(AvatarBuilderTest, AFailedSaveIsReportedAndStaysUnsaved) {
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // exception is therefore kept in the task and comes out where the save is awaited, not where
    // the saver is called.
    auto& screen = open([](AvatarLoadout) -> QCoro::Task<void> {
        throw std::runtime_error("disk full");
        co_return;
    });
    // An edit is needed first, since the save button is disabled on an unchanged builder.
    controller().setDisplayMode(AvatarDisplayMode::fullBody);
    tap(screen.saveButton());
    processEvents();
    EXPECT_EQ(messageBar(), "Failed to save avatar");
    EXPECT_TRUE(controller().isDirty());
    EXPECT_TRUE(screen.saveButton()->isEnabled());
    // "Save & Leave" that fails stays on the page.
    tap(screen.backButton());
    press("Save & Leave");
    processEvents();
    EXPECT_EQ(router_->currentPage(), &screen);
    EXPECT_EQ(messageBar(), "Failed to save avatar");
}

TEST_F(AvatarBuilderTest, AnEditMadeWhileASaveIsWrittenStaysUnsaved) {
    // With automatic advance on, the clock could run through the saver's delay by itself, and
    // there would be no moment in which to edit during the save.
    time.clock().setAutoAdvance(false);
    // The loadout is taken by value, so the coroutine holds its own copy across the delay and
    // later edits cannot reach it.
    auto& screen = open([](AvatarLoadout loadout) -> QCoro::Task<void> {
        co_await Clock::instance().delay(1000);
        co_await AvatarService::instance().saveLoadout(std::move(loadout));
    });
    const auto& items = AvatarService::instance().items();
    controller().equipItem(items.at(firstItemOf(AvatarSlot::hair)));
    tap(screen.saveButton());
    EXPECT_TRUE(controller().isSaving());
    // Uses another slot than the first edit, so the stored loadout shows which of the two it
    // contains.
    controller().equipItem(items.at(firstItemOf(AvatarSlot::top)));  // while the write runs
    time.clock().advance(1000);
    // Two rounds, so that work queued when the saver resumes is handled as well.
    processEvents();
    processEvents();
    EXPECT_FALSE(controller().isSaving());
    // The write succeeded, but it covered only the hair; the top is still to be saved.
    EXPECT_TRUE(controller().isDirty());
    EXPECT_TRUE(screen.saveButton()->isEnabled());
    // The stored loadout is the one that was written, without the later edit.
    const AvatarLoadout stored = AvatarLoadout::fromJsonString(*store_->getString(AvatarService::kLoadoutKey));
    EXPECT_FALSE(stored.getEquippedItemId(AvatarSlot::top));
}

}  // namespace
}  // namespace quorvane

#include <fstream>
#include <iterator>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "deck_builder_fixture.h"
#include "ui/deck_builder/card_browser_panel.h"
#include "ui/deck_builder/card_choice_picker.h"
#include "ui/deck_builder/card_filter_bar.h"
#include "ui/deck_builder/card_grid.h"
#include "ui/deck_builder/card_tile.h"
#include "ui/deck_builder/deck_list.h"
#include "ui/deck_builder/deck_panel.h"
#include "ui/deck_builder/deck_stats_view.h"
#include "ui/deck_builder/load_deck_dialog.h"
#include "ui/deck_builder/relic_picker.h"
#include "ui/deck_builder/save_deck_dialog.h"
#include "ui/elided_label.h"
#include "ui/game/selection_popup.h"
#include "ui/page_frame_check.h"
#include "ui/shown_name.h"

namespace quorvane {
namespace {

using testing::DeckBuilderScreenTest;

void clickTile(CardGrid* grid, const std::string& id, int times = 1) {
    CardTile* tile = grid->tileFor(id);
    ASSERT_NE(tile, nullptr) << id;
    for (int i = 0; i < times; ++i) {
        QTest::mouseClick(grid->tileFor(id), Qt::LeftButton);
        DeckBuilderScreenTest::processEvents();
    }
}

void expectSameDeck(const StoredDeck& shown, const StoredDeck& headless) {
    EXPECT_EQ(DeckBuilderScreenTest::countsOf(shown.cardCounts), DeckBuilderScreenTest::countsOf(headless.cardCounts));
    EXPECT_EQ(shown.kingCardId, headless.kingCardId);
    EXPECT_EQ(shown.castleCardId, headless.castleCardId);
    EXPECT_EQ(shown.relicCardIds, headless.relicCardIds);
    EXPECT_EQ(shown.totalCards, headless.totalCards);
    EXPECT_EQ(shown.isValid, headless.isValid);
}

TEST_F(DeckBuilderScreenTest, ADeckBuiltThroughTheWidgetsIsStoredAsTheControllerStoresIt) {
    auto& screen = open();
    CardFilterBar* bar = screen.browser()->filterBar();
    CardGrid* grid = screen.browser()->grid();
    bar->searchField()->setFocus();
    QTest::keyClicks(bar->searchField(), "unit0");
    choose(bar->dropdowns()[0], "Unit");
    choose(bar->dropdowns()[4], "Common");
    EXPECT_EQ(controller().filteredCards().size(), 9u);
    clickTile(grid, "unit03", 3);
    clickTile(grid, "unit01", 2);
    QTest::mouseClick(bar->clearChip(), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    QTest::keyClicks(bar->searchField(), "twin");
    clickTile(grid, "twin", 2);
    choose(screen.deckPanel()->championPicker()->dropdown(), "Queen");
    choose(screen.deckPanel()->castlePicker()->dropdown(), "Old Keep");
    choose(screen.deckPanel()->relicPicker()->dropdown(), "Lucky Charm");

    // A name with quotes and a per cent sign reaches the store as it was typed.
    const QString name = QStringLiteral("Ann's \"50%\" deck'; --");
    QTest::mouseClick(screen.action("SAVE AS"), Qt::LeftButton);
    auto* saveDialog = qobject_cast<SaveDeckDialog*>(dialog());
    ASSERT_NE(saveDialog, nullptr);
    saveDialog->nameField()->clear();
    QTest::keyClicks(saveDialog->nameField(), name);
    press("Save");
    EXPECT_EQ(messageBar(), QStringLiteral("Deck \"%1\" saved successfully").arg(isolated(name)));
    EXPECT_FALSE(controller().hasUnsavedChanges());

    DeckBuilderController headless(*store_);
    headless.initialize();
    headless.newDeck();
    for (const auto& [id, copies] : {std::pair{"unit03", 3}, {"unit01", 2}, {"twin", 2}})
        for (int i = 0; i < copies; ++i)
            ASSERT_TRUE(headless.addCard(*headless.draft()->getCard(id)));
    headless.selectChampion("queen");
    headless.selectCastle("keep");
    headless.selectRelic("charm");
    headless.setDeckName("headless");
    ASSERT_TRUE(headless.saveDeck());

    const auto shown = store_->loadDeck(name.toStdString());
    const auto reference = store_->loadDeck("headless");
    ASSERT_TRUE(shown && reference);
    expectSameDeck(*shown, *reference);

    // LOAD brings the deck back after a new one replaced it.
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    press("Create New");
    EXPECT_EQ(draft().totalCards(), 0);
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    auto* loadDialog = qobject_cast<LoadDeckDialog*>(dialog());
    ASSERT_NE(loadDialog, nullptr);
    EXPECT_EQ(loadDialog->rowNames(), (QStringList{isolated("headless"), isolated(name)}));
    auto rows = loadDialog->findChildren<QWidget*>(QStringLiteral("savedDeckRow"));
    ASSERT_EQ(rows.size(), 2);
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(20, 10));
    processEvents();
    EXPECT_EQ(messageBar(), QStringLiteral("Deck \"%1\" loaded").arg(isolated(name)));
    EXPECT_EQ(QString::fromStdString(draft().deckName), name);
    EXPECT_EQ(draft().totalCards(), 7);
    EXPECT_EQ(draft().selectedChampionId, "queen");

    // Deleting in the load dialog removes the stored row and the shown one.
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    loadDialog = qobject_cast<LoadDeckDialog*>(dialog());
    ASSERT_NE(loadDialog, nullptr);
    loadDialog->confirmDelete("headless");
    press("Delete");
    EXPECT_EQ(loadDialog->rowNames(), QStringList{isolated(name)});
    EXPECT_FALSE(store_->loadDeck("headless"));
    // Deleting the last deck closes the dialog without loading anything.
    controller().newDeck();
    loadDialog->confirmDelete(name.toStdString());
    press("Delete");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(draft().deckName, "New Deck");
    EXPECT_TRUE(controller().getAllDecks().empty());
}

TEST_F(DeckBuilderScreenTest, TheLayoutFollowsTheWidthAndTheGridBuildsOnlyTheTilesInView) {
    struct Case {
        int width;
        DeckBuilderScreen::Layout layout;
        int panelWidth;  // 0: the tabs
    };
    for (const Case& c :
         {Case{1000, DeckBuilderScreen::Layout::wide, 399}, Case{999, DeckBuilderScreen::Layout::narrowPanel, 300},
          Case{699, DeckBuilderScreen::Layout::tabs, 0}}) {
        SCOPED_TRACE(c.width);
        auto& screen = open({c.width, 720});
        EXPECT_EQ(screen.currentLayout(), c.layout);
        if (c.panelWidth) {
            EXPECT_EQ(screen.deckPanel()->width(), c.panelWidth);
            EXPECT_FALSE(screen.tabBar()->isVisible());
        } else {
            EXPECT_TRUE(screen.tabBar()->isVisible());
            EXPECT_EQ(screen.tabBar()->tabText(0), "Browse");
            EXPECT_EQ(screen.tabBar()->tabText(1), "Deck");
            EXPECT_TRUE(screen.browser()->isVisible());
            EXPECT_FALSE(screen.deckPanel()->isVisible());
            screen.tabBar()->setCurrentIndex(1);
            EXPECT_TRUE(screen.deckPanel()->isVisible());
        }
        delete router_;
        router_ = nullptr;
        processEvents();
    }

    auto& screen = open({1280, 720});
    processEvents();  // the layout settles
    CardGrid* grid = screen.browser()->grid();
    const std::size_t all = controller().filteredCards().size();
    const std::size_t built = grid->builtTiles().size();
    EXPECT_LT(built, all);
    EXPECT_EQ(grid->builtTiles().begin()->first, 0);
    QScrollBar* scroll = grid->scrollArea()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    processEvents();
    EXPECT_EQ(grid->builtTiles().rbegin()->first, static_cast<int>(all) - 1);
    EXPECT_GT(grid->builtTiles().begin()->first, 0);

    // The search field keeps the focus while every keystroke refilters the grid.
    QLineEdit* search = screen.browser()->filterBar()->searchField();
    search->setFocus();
    QTest::keyClicks(search, "spell");
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(controller().filteredCards().size(), 4u);
    EXPECT_EQ(grid->builtTiles().size(), 4u);
}

TEST_F(DeckBuilderScreenTest, TilesShowTheirCopiesAndRefuseCopiesOverTheLimit) {
    auto& screen = open();
    CardGrid* grid = screen.browser()->grid();
    controller().setSort("name");
    controller().setSearchQuery("t");  // "Queen of Hearts", "The Star", "Twin Blades", "unit01", ...
    processEvents();
    ASSERT_NE(grid->tileFor("twin"), nullptr);
    EXPECT_EQ(grid->tileFor("twin")->badgeText(), QString());
    clickTile(grid, "twin", 2);
    CardTile* twin = grid->tileFor("twin");
    EXPECT_EQ(twin->badgeText(), "2/2");
    EXPECT_TRUE(twin->isAtLimit());
    hover(twin);
    EXPECT_EQ(twin->hoverText(), "Max copies");
    clickTile(grid, "twin");
    EXPECT_EQ(messageBar(), "Maximum copies of Twin Blades reached");
    EXPECT_EQ(draft().getCardCount("twin"), 2);
    clickTile(grid, "twin");
    EXPECT_EQ(screen.findChildren<QLabel*>("messageBar", Qt::FindDirectChildrenOnly).size(), 1);

    clickTile(grid, "star");
    EXPECT_EQ(grid->tileFor("star")->badgeText(), "1/1");
    hover(grid->tileFor("unit01"));
    EXPECT_EQ(grid->tileFor("unit01")->hoverText(), "Click to add");

    // A right-click previews the card without adding it.
    QTest::mouseClick(grid->tileFor("unit01"), Qt::RightButton);
    EXPECT_EQ(controller().previewCard()->id, "unit01");
    EXPECT_TRUE(controller().isPreviewVisible());
    EXPECT_EQ(draft().getCardCount("unit01"), 0);
}

TEST_F(DeckBuilderScreenTest, TheDeckPanelSumsUpTheDeck) {
    auto& screen = open();
    DeckPanel* panel = screen.deckPanel();
    auto fill = [&](int total) {
        controller().clearDeckCards();
        for (int i = 0; i < total; ++i)
            ASSERT_TRUE(controller().addCard(
                *card("unit" + QStringLiteral("%1").arg(i / 4 + 1, 2, 10, QChar('0')).toStdString())));
        processEvents();
    };
    for (const auto& [total, green] : {std::pair{59, false}, {60, true}, {100, true}, {101, false}}) {
        SCOPED_TRACE(total);
        fill(total);
        EXPECT_EQ(panel->countBadgeText(), QStringLiteral("%1 / 60-100").arg(total));
        EXPECT_EQ(panel->countBadgeIsGreen(), green);
        EXPECT_EQ(screen.chipCount(), QStringLiteral("%1 cards").arg(total));
    }

    // 101 cards, no champion, no castle: the count of errors and the first one.
    EXPECT_EQ(panel->statusText(), "3 issues to fix");
    EXPECT_EQ(panel->errorBoxText(), "Deck cannot exceed 100 cards (currently 101)");
    EXPECT_EQ(panel->warningText(), QString());
    fill(60);
    controller().selectChampion("queen");
    EXPECT_EQ(panel->statusText(), "1 issue to fix");
    controller().selectCastle("keep");
    // Valid, with two warnings: no spells and no relic.
    EXPECT_EQ(panel->statusText(), "Deck is valid and ready to play!");
    EXPECT_EQ(panel->warningText(), "(2 warnings)");
    EXPECT_EQ(panel->errorBoxText(), QString());
    controller().selectRelic("charm");
    EXPECT_EQ(panel->warningText(), "(1 warning)");
    EXPECT_FALSE(panel->relicPicker()->detailTexts().isEmpty());

    // Groups, lines and the remove buttons.
    controller().addCard(*card("spell01"));
    controller().addCard(*card("spell01"));
    DeckList* list = panel->deckList();
    EXPECT_EQ(list->groupHeadings(), (QStringList{"Units (60)", "Spells (2)"}));
    DeckCardLine* spellLine = nullptr;
    for (DeckCardLine* line : list->lines())
        if (line->card()->id == "spell01")
            spellLine = line;
    ASSERT_NE(spellLine, nullptr);
    hover(spellLine);
    EXPECT_FALSE(spellLine->removeAllButton()->isHidden());
    EXPECT_EQ(spellLine->removeAllButton()->toolTip(), "Remove all 2 copies");
    QTest::mouseClick(spellLine->removeButton(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(draft().getCardCount("spell01"), 1);

    // "Clear All" asks first; only the confirmation empties the deck and keeps the choices.
    QTest::mouseClick(list->clearAllButton(), Qt::LeftButton);
    press("Cancel");
    EXPECT_EQ(draft().totalCards(), 61);
    QTest::mouseClick(list->clearAllButton(), Qt::LeftButton);
    press("Clear All");
    EXPECT_EQ(draft().totalCards(), 0);
    EXPECT_EQ(draft().selectedChampionId, "queen");
    EXPECT_TRUE(list->showsEmptyText());
    EXPECT_FALSE(panel->stats()->isVisibleTo(panel));

    // Clearing the champion brings its hint and missing-champion error back.
    QTest::mouseClick(panel->championPicker()->clearButton(), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(panel->championPicker()->hasChoice());
    EXPECT_EQ(panel->championPicker()->dropdown()->currentIndex(), -1);
    EXPECT_EQ(draft().errors().at(1).code, "NO_CHAMPION_SELECTED");
}

TEST_F(DeckBuilderScreenTest, SortButtonsAndTheSortDropdownKeepOrFlipTheDirection) {
    auto& screen = open();
    CardFilterBar* bar = screen.browser()->filterBar();
    controller().toggleSortDirection();                        // cost, descending
    QTest::mouseClick(bar->sortButtons()[1], Qt::LeftButton);  // "Name": a new key sorts ascending
    EXPECT_EQ(controller().filters().sortBy, "name");
    EXPECT_TRUE(controller().filters().ascending);
    EXPECT_EQ(bar->sortButtons()[1]->text(), "Name ↑");
    QTest::mouseClick(bar->sortButtons()[1], Qt::LeftButton);  // the same key flips
    EXPECT_FALSE(controller().filters().ascending);
    choose(screen.browser()->sortDropdown(), "Type");  // the drop-down keeps the direction
    EXPECT_EQ(controller().filters().sortBy, "type");
    EXPECT_FALSE(controller().filters().ascending);
    EXPECT_EQ(screen.browser()->directionButton()->toolTip(), "Descending");
    QTest::mouseClick(screen.browser()->directionButton(), Qt::LeftButton);
    EXPECT_TRUE(controller().filters().ascending);

    // A filter set and unset again: the chip comes and goes with it.
    choose(bar->dropdowns()[0], "Spell");
    EXPECT_TRUE(bar->clearChip()->isVisibleTo(bar));
    choose(bar->dropdowns()[0], "All Types");
    EXPECT_FALSE(bar->clearChip()->isVisibleTo(bar));

    // A search that matches nothing, and the empty grid's "Clear Filters".
    QTest::keyClicks(bar->searchField(), "zzz");
    CardGrid* grid = screen.browser()->grid();
    EXPECT_TRUE(grid->showsEmptyState());
    EXPECT_EQ(grid->emptyText(), "No cards match your filters");
    QTest::mouseClick(grid->emptyClearButton(), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(grid->showsEmptyState());
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
}

TEST_F(DeckBuilderScreenTest, ReplacingOrLeavingAsksOnlyWhenSomethingWouldBeLost) {
    auto& screen = open();
    // The page wears the frame every pushed page shares.
    testing::expectSharedPageFrame(&screen);
    // An empty deck is replaced at once, even with unsaved changes.
    controller().selectChampion("queen");
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(draft().selectedChampionId);

    // Unsaved cards: the three-way dialog; "Cancel" keeps the deck.
    controller().addCard(*card("unit01"));
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Unsaved Changes");
    EXPECT_EQ(dialog()->text(),
              "Your deck \"" + isolated("New Deck") + "\" has unsaved changes. What would you like to do?");
    press("Cancel");
    EXPECT_EQ(draft().totalCards(), 1);
    // Dismissing it counts as cancel too.
    QTest::mouseClick(screen.action("RANDOM"), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    QTest::keyClick(dialog(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(draft().totalCards(), 1);
    QTest::mouseClick(screen.action("RANDOM"), Qt::LeftButton);
    press("Discard & Randomize");
    EXPECT_EQ(draft().deckName, "Random Deck");
    EXPECT_EQ(messageBar(), QStringLiteral("Random deck built with %1 cards").arg(draft().totalCards()));

    // "Save & Create New" saves first and says so.
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    press("Save & Create New");
    EXPECT_TRUE(store_->loadDeck("Random Deck"));
    EXPECT_EQ(draft().totalCards(), 0);

    // A saved deck gets the yes-or-no question.
    ASSERT_TRUE(controller().loadDeck("Random Deck"));
    QTest::mouseClick(screen.action("RANDOM"), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Build Random Deck?");
    EXPECT_NE(dialog()->button("Build Random"), nullptr);
    press("Cancel");

    // Leaving with unsaved changes asks; "Cancel" keeps the page and its deck. The random deck may hold
    // any card at its copy limit, so the change takes a copy out.
    ASSERT_FALSE(draft().cardCounts.empty());
    ASSERT_TRUE(controller().removeCard(draft().cardCounts.begin()->first));
    QTest::mouseClick(screen.action("Back"), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Leave Deck Builder?");
    const int total = draft().totalCards();
    press("Cancel");
    EXPECT_EQ(router_->currentPage(), &screen);
    EXPECT_EQ(draft().totalCards(), total);
    // Escape presses the title bar's back arrow, which asks the same.
    QTest::keyClick(&screen, Qt::Key_Escape);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Leave Deck Builder?");
    press("Leave");
    EXPECT_EQ(router_->currentRouteName(), "/main-menu");
}

TEST_F(DeckBuilderScreenTest, SavingANewDeckUnderATakenNameAsksBeforeReplacingTheOther) {
    auto& screen = open();
    const auto build = [&](const char* cardId, int copies) {
        for (int i = 0; i < copies; ++i)
            ASSERT_TRUE(controller().addCard(*card(cardId)));
    };
    // NEW, build, SAVE: the first "New Deck" is stored without a question.
    build("unit01", 3);
    QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(messageBar(), "Deck \"" + isolated("New Deck") + "\" saved");
    // Saving it again over itself stays silent too.
    build("unit02", 1);
    QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(store_->loadDeck("New Deck"));
    EXPECT_EQ(store_->loadDeck("New Deck")->cardCounts.size(), 2u);

    // NEW, build another, SAVE: asked; "Cancel" keeps both the stored deck and this one unsaved.
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    press("Create New");
    build("unit05", 2);
    QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Replace Deck?");
    EXPECT_EQ(dialog()->text(), "Another saved deck is already named \"" + isolated("New Deck") +
                                    "\". Replace it with this deck, or " + "save this deck as \"" +
                                    isolated("New Deck (2)") + "\"?");
    press("Cancel");
    EXPECT_TRUE(controller().hasUnsavedChanges());
    EXPECT_EQ(store_->loadDeck("New Deck")->cardCounts.size(), 2u);

    // "Use New Name" keeps both decks.
    QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
    press("Use New Name");
    EXPECT_EQ(messageBar(), "Deck \"" + isolated("New Deck (2)") + "\" saved");
    EXPECT_EQ(draft().deckName, "New Deck (2)");
    EXPECT_EQ(store_->loadDeck("New Deck")->cardCounts.size(), 2u);
    EXPECT_EQ(countsOf(store_->loadDeck("New Deck (2)")->cardCounts),
              (std::vector<std::pair<std::string, int>>{{"unit05", 2}}));

    // A random deck saved through "Save & Create New" asks as well; "Replace" overwrites the other deck.
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    press("Create New");
    build("unit07", 1);
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    press("Save & Create New");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->title(), "Replace Deck?");
    press("Replace");
    EXPECT_EQ(messageBar(), "Deck \"" + isolated("New Deck") + "\" saved");
    EXPECT_EQ(countsOf(store_->loadDeck("New Deck")->cardCounts),
              (std::vector<std::pair<std::string, int>>{{"unit07", 1}}));
    EXPECT_EQ(draft().totalCards(), 0) << "the new deck followed the save";
    EXPECT_EQ(controller().getAllDecks().size(), 2u);
}

TEST_F(DeckBuilderScreenTest, LongDeckNamesAreCutInTheLoadDialogAndShownWholeInATooltip) {
    auto& screen = open();
    const QString longName = QString(65, QLatin1Char('W'));
    const QString hugeName = QString(5000, QLatin1Char('M'));
    for (const QString& name : {QStringLiteral("Short"), longName, hugeName}) {
        controller().newDeck();
        controller().addCard(*card("unit01"));
        controller().setDeckName(name.toStdString());
        ASSERT_TRUE(controller().saveDeck());
    }
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    auto* loadDialog = qobject_cast<LoadDeckDialog*>(dialog());
    ASSERT_NE(loadDialog, nullptr);
    processEvents();
    EXPECT_EQ(loadDialog->rowNames(), (QStringList{isolated(hugeName), isolated(longName), isolated("Short")}));
    auto* scroll = loadDialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    const QRect viewport = scroll->viewport()->rect();
    for (auto* row : loadDialog->findChildren<QWidget*>(QStringLiteral("savedDeckRow"))) {
        auto* name = row->findChild<QLabel*>(QStringLiteral("deckName"));
        auto* remove = row->findChild<QToolButton*>();
        ASSERT_TRUE(name && remove);
        // The delete button is inside the visible part of the list, beside the name.
        const QRect button(remove->mapTo(scroll->viewport(), QPoint()), remove->size());
        EXPECT_TRUE(viewport.contains(button)) << name->toolTip().size();
        EXPECT_LE(name->mapTo(row, QPoint(name->width(), 0)).x(), remove->x());
        const bool cut = name->toolTip().size() > 10;
        EXPECT_EQ(name->text().contains(QChar(0x2026)), cut) << name->toolTip().size();
    }
    // The whole names are in the tooltips.
    QStringList tips;
    for (auto* label : loadDialog->findChildren<QLabel*>(QStringLiteral("deckName")))
        tips << label->toolTip();
    EXPECT_EQ(tips, (QStringList{isolated(hugeName), isolated(longName), isolated("Short")}));
    press("Cancel");

    // The title bar's chip cuts the deck's long name with an ellipsis too, whole in its tooltip, and stays
    // beside the actions.
    auto* chip = screen.findChild<QWidget*>(QStringLiteral("deckChip"));
    ASSERT_NE(chip, nullptr);
    auto* chipName = chip->findChild<ElidedLabel*>();
    ASSERT_NE(chipName, nullptr);
    for (const QString& name : {longName, QStringLiteral("Short")}) {
        controller().setDeckName(name.toStdString());
        processEvents();
        EXPECT_EQ(screen.chipName(), isolated(name));
        EXPECT_EQ(chipName->toolTip(), isolated(name));
        EXPECT_EQ(chipName->text().contains(QChar(0x2026)), name == longName) << chipName->text().toStdString();
        EXPECT_LE(chip->geometry().right(), screen.action("NEW")->geometry().left());
    }
}

TEST_F(DeckBuilderScreenTest, AFailedSaveKeepsTheDeckAndAFailedDeletionKeepsTheRow) {
    auto& screen = open();
    controller().addCard(*card("unit01"));
    controller().setDeckName("Kept");
    ASSERT_TRUE(controller().saveDeck());
    controller().addCard(*card("unit02"));

    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    auto* loadDialog = qobject_cast<LoadDeckDialog*>(dialog());
    ASSERT_NE(loadDialog, nullptr);
    breakDeckTable();
    loadDialog->confirmDelete("Kept");
    press("Delete");
    EXPECT_EQ(messageBar(), "Failed to delete deck");
    // The deletion found the deck table gone: every later failure tells the player why.
    const std::optional<std::string> notice = controller().storeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("could not be read"), std::string::npos) << *notice;
    const QString unreadableSave = QStringLiteral("Failed to save deck. ") + QString::fromStdString(*notice);
    EXPECT_EQ(loadDialog->rowNames(), QStringList{isolated("Kept")});
    ASSERT_EQ(dialog(), loadDialog);
    press("Cancel");

    for (const char* choice : {"Save & Randomize", "Save & Create New"}) {
        SCOPED_TRACE(choice);
        QTest::mouseClick(screen.action(QString::fromUtf8(choice).startsWith("Save & R") ? "RANDOM" : "NEW"),
                          Qt::LeftButton);
        press(QString::fromUtf8(choice));
        EXPECT_EQ(messageBar(), unreadableSave);
        EXPECT_EQ(draft().deckName, "Kept");
        EXPECT_EQ(draft().totalCards(), 2);
        EXPECT_TRUE(controller().hasUnsavedChanges());
    }
    QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
    EXPECT_EQ(messageBar(), unreadableSave);

    // Saved decks that cannot be read are not "none": loading names the data and where it lies.
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(messageBar(), QString::fromStdString(*notice));
}

// The deck the player worked on last cannot be read: the builder opens an empty deck and says which deck
// that is, not as if there had been none.
TEST_F(DeckBuilderScreenTest, AnUnreadableLatestDeckIsNamedWhenTheBuilderOpens) {
    store_->saveDeck({{"unit01", 2}}, std::nullopt, "Older", "queen", std::nullopt, {});
    store_->saveDeck({{"unit02", 2}}, std::nullopt, "Latest", "queen", std::nullopt, {});
    QSqlQuery query(store_->database());
    ASSERT_TRUE(query.exec(
        QStringLiteral("UPDATE local_decks SET deck_contents = '{\"unit02\": 2}' WHERE deck_name = 'Latest'")));

    auto& screen = open();
    EXPECT_EQ(draft().totalCards(), 0);
    EXPECT_EQ(screen.chipName(), isolated("New Deck"));
    EXPECT_TRUE(messageBar().startsWith(
        QStringLiteral("Deck \"%1\" could not be read. A new deck is open.").arg(isolated("Latest"))))
        << messageBar().toStdString();
    // The other decks are still there to load.
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    auto* loadDialog = qobject_cast<LoadDeckDialog*>(dialog());
    ASSERT_NE(loadDialog, nullptr);
    EXPECT_EQ(loadDialog->rowNames(), (QStringList{isolated("Latest"), isolated("Older")}));
    press("Cancel");
}

// A saved deck whose contents do not read is named, and the player is told only what is true of the
// others; what the message says still works does, right after it: the other decks load and SAVE saves.
TEST_F(DeckBuilderScreenTest, AnUnreadableSavedDeckIsNamedAndTheOtherDecksAreToldAsTheyAre) {
    struct Case {
        const char* what;
        std::vector<const char*> unreadable;  // of "Older" (saved first) and "Latest"
        const char* loaded;                   // the deck shown once the builder opened ("": a new deck)
        QString message;                      // after the builder opened or, when "Older" reads, after loading it
        const char* loadsAfter;               // a deck that loads after the message ("": none is said to)
    };
    const QString none = QStringLiteral(
        "None of your other saved decks could be read either; they were left as they are. Decks can still be "
        "saved.");
    const QString other = QStringLiteral("Your other saved deck reads fine. Decks can still be saved.");
    const std::vector<Case> cases{
        {"the latest deck",
         {"Latest"},
         "",
         QStringLiteral("Deck \"%1\" could not be read. A new deck is open. ").arg(isolated("Latest")) + other,
         "Older"},
        {"an older deck",
         {"Older"},
         "Latest",
         QStringLiteral("Deck \"%1\" could not be read; it was left as it is. ").arg(isolated("Older")) + other,
         "Latest"},
        {"every deck",
         {"Older", "Latest"},
         "",
         QStringLiteral("Deck \"%1\" could not be read. A new deck is open. ").arg(isolated("Latest")) + none,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete router_;
        router_ = nullptr;
        processEvents();
        for (const char* name : {"Older", "Latest", "Kept"})
            store_->deleteDeck(name);
        store_->saveDeck({{"unit01", 2}}, std::nullopt, "Older", "queen", std::nullopt, {});
        store_->saveDeck({{"unit02", 2}}, std::nullopt, "Latest", "queen", std::nullopt, {});
        for (const char* name : c.unreadable) {
            QSqlQuery query(store_->database());
            ASSERT_TRUE(query.exec(
                QStringLiteral("UPDATE local_decks SET deck_contents = '{\"unit\": 2' WHERE deck_name = '%1'")
                    .arg(QString::fromUtf8(name))));
        }

        auto& screen = open();
        EXPECT_EQ(draft().deckName, *c.loaded ? c.loaded : "New Deck");
        if (*c.loaded) {
            EXPECT_TRUE(messageBar().isEmpty()) << messageBar().toStdString();
            QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
            clickSavedDeck("Older");
            EXPECT_EQ(draft().deckName, c.loaded);  // the deck on screen stays
        }
        EXPECT_EQ(messageBar(), c.message);
        EXPECT_FALSE(controller().storeNotice());

        // What the message says can be done, can.
        QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
        if (*c.loadsAfter) {
            clickSavedDeck(c.loadsAfter);
            EXPECT_EQ(messageBar(), QStringLiteral("Deck \"%1\" loaded").arg(isolated(c.loadsAfter)));
            EXPECT_EQ(draft().deckName, c.loadsAfter);
        } else {
            press("Cancel");
        }
        controller().addCard(*card("unit03"));
        controller().setDeckName("Kept");
        QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
        EXPECT_EQ(messageBar(), QStringLiteral("Deck \"%1\" saved").arg(isolated("Kept")));
        const std::optional<StoredDeck> kept = store_->loadDeck("Kept");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->cardCounts.at("unit03"), 1);
        EXPECT_EQ(store_->getAllDecks().size(), 3u);  // the unreadable decks were left as they are
    }
}

// A damaged deck table and a store file that does not read at all are named as such, with what they stop;
// and what they stop does fail.
TEST_F(DeckBuilderScreenTest, ADamagedDeckTableOrStoreIsNamedWithWhatItStops) {
    store_->saveDeck({{"unit01", 2}}, std::nullopt, "Older", "queen", std::nullopt, {});
    const std::filesystem::path file = store_->openedFile();
    store_.reset();
    testing::damageTable(file, "local_decks");
    store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
    store_->checkParts();

    auto& screen = open();
    EXPECT_EQ(draft().deckName, "New Deck");
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
    const QString notice = messageBar();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Part of your saved data could not be read: your saved decks.")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Decks cannot be loaded or saved until that file is repaired.")))
        << notice.toStdString();
    controller().addCard(*card("unit03"));
    controller().setDeckName("Kept");
    QTest::mouseClick(screen.action("SAVE"), Qt::LeftButton);
    EXPECT_EQ(messageBar(), QStringLiteral("Failed to save deck. ") + notice);

    // A file that is no store at all: the builder cannot even read the cards, and says so.
    delete router_;
    router_ = nullptr;
    processEvents();
    store_.reset();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
    auto& unreadable = open();
    EXPECT_TRUE(unreadable.bodyText().startsWith(QStringLiteral("Failed to load cards")))
        << unreadable.bodyText().toStdString();
    EXPECT_TRUE(messageBar().isEmpty()) << messageBar().toStdString();
    const std::optional<std::string> whole = store_->storeNotice();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rfind("Your saved data could not be read.", 0), 0u) << *whole;
    EXPECT_THROW(store_->saveDeck({{"unit01", 1}}, std::nullopt, "Kept", "queen", std::nullopt, {}), std::exception);
    std::ifstream left(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), std::string(4096, 'x'));
}

TEST_F(DeckBuilderScreenTest, NamesFromThePlayerAndTheCardsAreShownAsPlainText) {
    auto& screen = open();
    controller().setDeckName("<b>x</b>");
    controller().addCard(*card("unit01"));
    ASSERT_TRUE(controller().saveDeck());
    processEvents();
    EXPECT_EQ(screen.chipName(), isolated("<b>x</b>"));
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    EXPECT_EQ(qobject_cast<LoadDeckDialog*>(dialog())->rowNames(), QStringList{isolated("<b>x</b>")});
    for (QLabel* label : screen.findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("<b>"))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    press("Cancel");
    QTest::mouseClick(screen.action("NEW"), Qt::LeftButton);
    EXPECT_EQ(dialog()->text(),
              "Start a new empty deck? You can load \"" + isolated("<b>x</b>") + "\" again later from the LOAD menu.");
    press("Cancel");
    // SAVE and SAVE AS wait for a name that shows something: not blanks, not only invisible characters.
    for (const char* blank : {"  ", "\u200b\u2060", "\u3164", "\u202e"}) {
        controller().setDeckName(blank);
        EXPECT_FALSE(screen.action("SAVE")->isEnabled()) << blank;
        EXPECT_FALSE(screen.action("SAVE AS")->isEnabled()) << blank;
    }
    // A name is kept without what shows nothing and shown in the order it was typed: an override cannot
    // turn "liat evil" into "live tail".
    controller().setDeckName("abc\u202eliat evil\u200b");
    processEvents();
    EXPECT_EQ(controller().draft()->deckName, "abcliat evil");
    EXPECT_EQ(screen.chipName(), isolated("abcliat evil"));
}

TEST_F(DeckBuilderScreenTest, AnEmptyStoreHasNothingToLoad) {
    auto& screen = open();
    QTest::mouseClick(screen.action("LOAD"), Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(messageBar(), "No saved decks found");
}

}  // namespace
}  // namespace quorvane

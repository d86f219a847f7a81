/*
 * Gives the deck builder tests a filled store, a page on a router and helpers that act on widgets
 * as a player would. SetUp only prepares the store; a test may change it and then calls open(),
 * which creates the router and the page. The controller, draft, card, dialog and message helpers
 * go through that page, so they are usable only after open(). TearDown takes the page down before
 * the store it refers to.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "content/app_mode_config.h"
#include "content/card_loader_service.h"
#include "content/database_fixture.h"
#include "content/ui_settings.h"
#include "decks/deck_builder_controller.h"
#include "decks/deck_cards.h"
#include "support/virtual_time.h"
#include "ui/deck_builder/deck_builder_screen.h"
#include "ui/deck_builder/load_deck_dialog.h"
#include "ui/in_window_dialog.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"

namespace quorvane::testing {

// A deck builder page inside a router above a menu page, over a store in a temporary folder that holds a
// small card pool: 26 plain units, spells, a card of deck limit 2, a major-arcana card, heroes, castles,
// relics and a token. Runs in virtual time.
class DeckBuilderScreenTest : public StoreFixture {
public:
    // The second call is needed because processEvents leaves objects marked with deleteLater
    // alone. Without it, closed widgets would still turn up in searches among the children.
    static void processEvents() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The deck's counted cards in order.
    static std::vector<std::pair<std::string, int>> countsOf(const tsl::ordered_map<std::string, int>& counts) {
        // The map iterates in insertion order, so comparing two of these lists also compares the
        // order in which cards entered the deck.
        return {counts.begin(), counts.end()};
    }

protected:
    void SetUp() override {
        StoreFixture::SetUp();
        UISettings::resetForTesting();
        AppModeConfig::setCurrentForTesting(AppMode::debug);
        store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
        CardPool cards;
        // Tests rely on this number: at four copies each, 25 units fill 100 cards, and the deck of
        // 101 needs a 26th. Searching "unit0" finds the nine from unit01 to unit09.
        addCards(cards, "unit", 26, {.karma = "white", .suit = "hearts"});
        addCards(cards, "spell", 4, {.type = "spell", .cost = 2, .karma = "black", .withStats = false});
        cards.push_back(deckCard({.id = "twin", .name = "Twin Blades", .cost = 3, .deckLimit = 2}));
        // The limit of 3 is deliberately not what counts: a major-arcana card is held to one copy,
        // and its tile reads "1/1".
        cards.push_back(deckCard({.id = "star", .name = "The Star", .cost = 6, .majorArcana = true, .deckLimit = 3}));
        cards.push_back(deckCard({.id = "queen",
                                  .name = "Queen of Hearts",
                                  .cost = 5,
                                  .suit = "hearts",
                                  .hero = true,
                                  .heroRank = "queen"}));
        cards.push_back(deckCard(
            {.id = "jack", .name = "Sir Brand", .cost = 4, .suit = "clubs", .hero = true, .heroRank = "jack"}));
        cards.push_back(deckCard({.id = "keep", .name = "Old Keep", .cost = 0, .castle = true}));
        cards.push_back(deckCard({.id = "charm", .type = "relic", .name = "Lucky Charm", .withStats = false}));
        cards.push_back(deckCard({.id = "imp", .name = "Imp", .rarity = "token"}));
        // Keyed by id, so two cards with the same id would leave fewer texts than cards and fail
        // the count check below.
        tsl::ordered_map<std::string, std::string> texts;
        for (const auto& card : cards)
            texts[card->id] = card->toJson().dump();
        ASSERT_EQ(CardLoaderService(*store_).loadCardsFromJsonStrings(texts), static_cast<int>(cards.size()));
    }

    void TearDown() override {
        // The page holds a reference to the store, so it goes first, and pending deletions are run
        // before the store is reset. Deleting a null router is harmless when a test never opened
        // the page.
        delete router_;
        router_ = nullptr;
        processEvents();
        store_.reset();
        UISettings::resetForTesting();
        AppModeConfig::resetForTesting();
        StoreFixture::TearDown();
    }

    // Opens the page in a window of `size`.
    DeckBuilderScreen& open(QSize size = {1280, 720}) {
        // The previous router is not deleted here. A test that opens the page again first deletes
        // router_, sets it to null and processes events.
        router_ = new Router();
        router_->registerRoute("/main-menu", [](const std::any&) { return new QWidget(); });
        router_->pushNamed("/main-menu");
        screen_ = new DeckBuilderScreen(*store_);
        router_->push(screen_, "/deck-builder");
        router_->resize(size);
        router_->show();
        processEvents();
        return *screen_;
    }

    DeckBuilderController& controller() { return screen_->controller(); }
    const DeckDraft& draft() { return *controller().draft(); }
    std::shared_ptr<const CardModel> card(const std::string& id) { return draft().getCard(id); }

    // The open in-window dialog of the page, or null.
    InWindowDialog* dialog() const {
        // A dialog that was closed but not yet destroyed is skipped as invisible. If several are
        // visible, the last one found is returned.
        InWindowDialog* shown = nullptr;
        for (auto* d : screen_->findChildren<InWindowDialog*>())
            if (d->isVisible())
                shown = d;
        return shown;
    }

    // Presses the button of that label on the open dialog.
    void press(const QString& label) {
        // A failed assertion leaves only this helper; the calling test carries on.
        InWindowDialog* open = dialog();
        ASSERT_NE(open, nullptr) << "no dialog for " << label.toStdString();
        QPushButton* button = open->button(label);
        ASSERT_NE(button, nullptr) << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        processEvents();
    }

    QString messageBar() const {
        QLabel* bar = shownMessageBar(screen_);
        return bar ? bar->text() : QString();
    }

    // Chooses an entry of a drop-down as a person does: the entry becomes current and the box reports it.
    static void choose(QComboBox* box, const QString& text) {
        // Part of the entry is enough, so "Queen" finds "Queen of Hearts"; the first match is
        // taken.
        const int index = box->findText(text, Qt::MatchContains);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so it is sent by hand.
        Q_EMIT box->activated(index);
        processEvents();
    }

    static void hover(QWidget* widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QEnterEvent enter(at, widget->mapToGlobal(at), widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &enter);
    }

    // Taps the row of the saved deck `name` in the open load dialog.
    void clickSavedDeck(const char* name) {
        auto* loadDialog = qobject_cast<LoadDeckDialog*>(dialog());
        ASSERT_NE(loadDialog, nullptr);
        // The position among the names serves as the index into the row widgets, so both must be
        // in the same order. Names are compared in the isolated form that the dialog shows.
        const int index = static_cast<int>(loadDialog->rowNames().indexOf(isolated(QString::fromUtf8(name))));
        ASSERT_GE(index, 0) << name;
        auto rows = loadDialog->findChildren<QWidget*>(QStringLiteral("savedDeckRow"));
        ASSERT_LT(index, rows.size());
        QTest::mouseClick(rows[index], Qt::LeftButton, {}, QPoint(20, 10));
        processEvents();
    }

    // Drops only the table of decks, so deck loads, saves and deletions fail from here on while
    // the cards stay.
    void breakDeckTable() {
        QSqlQuery query(store_->database());
        ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE local_decks")));
    }

    // Declared before the store, so it is set up earlier and destroyed later.
    VirtualTime time_;
    std::unique_ptr<DatabaseHelper> store_;
    Router* router_ = nullptr;
    DeckBuilderScreen* screen_ = nullptr;
};

}  // namespace quorvane::testing

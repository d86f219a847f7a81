// Writes the deck builder's states as PNG pictures at 1280x720 and 1920x1080 (the tab layout at 690 px
// wide) when QUORVANE_SCREENSHOT_DIR names a folder.
#include <QDir>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <optional>

#include "deck_builder_fixture.h"
#include "support/packaged_card_pool.h"
#include "ui/deck_builder/card_browser_panel.h"
#include "ui/deck_builder/card_filter_bar.h"
#include "ui/picture_test_fixture.h"

namespace quorvane {
namespace {

class DeckBuilderShots : public testing::DeckBuilderScreenTest {
protected:
    void SetUp() override {
        if (folder.isEmpty())
            GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
        DeckBuilderScreenTest::SetUp();
        // The program's assets, and the packaged pool with its pictures over the fixture's empty store.
        assets_.emplace();
        tsl::ordered_map<std::string, std::string> texts;
        for (const auto& packaged : testing::PackagedCardPool::instance().cards)
            texts[packaged.card->id] = packaged.card->toJson().dump();
        CardLoaderService(*store_).loadCardsFromJsonStrings(texts);
        QDir().mkpath(folder);
    }
    void TearDown() override {
        assets_.reset();
        DeckBuilderScreenTest::TearDown();
    }

    // `settle`: the events are run first (a message bar would be gone by then: virtual time runs on).
    void shoot(const QString& name, bool settle = true) {
        if (settle) {
            processEvents();
            processEvents();
        }
        const QString file = QDir(folder).filePath(
            QStringLiteral("deck_builder_%1_%2x%3.png").arg(name).arg(router_->width()).arg(router_->height()));
        EXPECT_TRUE(router_->grab().save(file)) << file.toStdString();
    }

    void halfBuild() {
        int added = 0;
        for (const auto& card : controller().filteredCards()) {
            if (card->isUnit() && added < 24 && controller().addCard(*card))
                added += controller().addCard(*card) ? 2 : 1;
            else if (card->type == "spell" && added < 34 && controller().addCard(*card))
                ++added;
        }
        if (!draft().availableHeroes().empty())
            controller().selectChampion(draft().availableHeroes().front()->id);
        if (!draft().availableRelics().empty())
            controller().selectRelic(draft().availableRelics().front()->id);
        controller().setDeckName("Sunrise Vanguard");
    }

    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    std::optional<testing::StartUpAssets> assets_;
};

TEST_F(DeckBuilderShots, WritesEveryStateAtBothSizes) {
    for (const int height : {720, 1080}) {
        const int width = height == 720 ? 1280 : 1920;
        open({width, height});
        halfBuild();
        shoot(QStringLiteral("01_half_built"));

        controller().saveDeck();
        controller().setDeckName("Moonlit Gambit");
        controller().saveDeck();
        QTest::mouseClick(screen_->action("LOAD"), Qt::LeftButton);
        shoot(QStringLiteral("03_load_dialog"));
        dialog()->dismiss();
        processEvents();

        // A second new deck saved under a name another deck has: the question; then a very long name.
        controller().newDeck();
        halfBuild();
        QTest::mouseClick(screen_->action("SAVE"), Qt::LeftButton);
        shoot(QStringLiteral("08_replace_question"));
        dialog()->dismiss();
        processEvents();
        controller().setDeckName(
            "An Exceedingly Long Deck Name That Someone Typed Without Ever Stopping To Think About It " +
            std::string(200, 'x'));
        controller().saveDeck();
        QTest::mouseClick(screen_->action("LOAD"), Qt::LeftButton);
        shoot(QStringLiteral("09_load_dialog_long_name"));
        dialog()->dismiss();
        processEvents();
        shoot(QStringLiteral("09b_long_name_chip"));
        controller().loadDeck("Moonlit Gambit");

        // The card preview of a hero unit, an item and a spell.
        const std::vector<std::pair<const char*, std::function<bool(const CardModel&)>>> previews = {
            {"05_preview_hero", [](const CardModel& c) { return c.stats && c.stats->isHeroUnit; }},
            {"06_preview_item", [](const CardModel& c) { return c.isItem(); }},
            {"07_preview_spell", [](const CardModel& c) { return c.type == "spell" && !c.effects.empty(); }},
        };
        for (const auto& [name, wanted] : previews) {
            for (const auto& card : controller().allCards()) {
                if (wanted(*card)) {
                    controller().showCardPreview(card);
                    break;
                }
            }
            shoot(QString::fromUtf8(name));
        }
        controller().hideCardPreview();
        // Typed after the previews: the search field's clear button fades in on the wall clock, and a picture
        // taken later would catch it at any point of its fade.
        QTest::keyClicks(screen_->browser()->filterBar()->searchField(), "no such card");
        shoot(QStringLiteral("04_empty_filter"));

        delete router_;
        router_ = nullptr;
        processEvents();
        QSqlQuery(store_->database()).exec(QStringLiteral("DELETE FROM local_decks"));

        open({690, height});
        halfBuild();
        shoot(QStringLiteral("02_tabs_browse"));
        screen_->tabBar()->setCurrentIndex(1);
        shoot(QStringLiteral("02_tabs_deck"));
        delete router_;
        router_ = nullptr;
        processEvents();

        // The deck worked on last does not read: the bar that names it, at full width and in the tabs.
        for (const char* name : {"Sunrise Vanguard", "Broken Dawn"})
            store_->saveDeck({{"unit01", 2}}, std::nullopt, name, "", std::nullopt, {});
        QSqlQuery(store_->database())
            .exec(QStringLiteral("UPDATE local_decks SET deck_contents = 'x' WHERE deck_name = 'Broken Dawn'"));
        for (const int wide : {width, 690}) {
            open({wide, height});
            shoot(QStringLiteral("10_unreadable_deck"), false);
            delete router_;
            router_ = nullptr;
            processEvents();
        }
        QSqlQuery(store_->database()).exec(QStringLiteral("DELETE FROM local_decks"));
    }
}

}  // namespace
}  // namespace quorvane

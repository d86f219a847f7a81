/*
 * Builds the card info panel for a hand card or a viewed card and checks which texts appear in it.
 * The test makes a few cards, runs them through a table of cases, gathers the text of the labels
 * in the resulting panel and searches it for phrases that must or must not be there.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QLabel>

#include "support/unit_fixtures.h"
#include "ui/game/info/card_info_panel.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// Searches the whole widget tree, not just direct children. The line break after each label keeps
// a phrase from matching across two neighbouring labels.
QString allTexts(const QWidget& panel) {
    QString all;
    for (const QLabel* label : panel.findChildren<QLabel*>())
        all += label->text() + "\n";
    return all;
}

class InfoCardPanelTest : public UiTest {};

TEST_F(InfoCardPanelTest, HandAndViewedCardsShowTheirOwnSections) {
    const auto spell = makeUnitCard({}, [](CardModel& card) {
        card.name = "Spark";
        card.type = "spell";
        card.stats.reset();
        card.description = "A small bolt.";
        card.effects = {makeEffect("on_play", "deal_damage")};
        // A cost of type "none" counts as no cost even with a count of 2: both spell rows that
        // check for it expect no CAST COST section.
        CastCost free;
        free.type = "none";
        free.count = 2;
        card.castCost = free;
    });
    const auto socket = makeUnitCard({}, [](CardModel& card) {
        card.type = "socket";
        card.stats.reset();
    });
    // Makes a possessed item with or without HP; without it the panel is expected to say "Unique
    // equipped item" in place of the HP line.
    const auto relic = [](std::optional<int> hp) {
        return makeUnitCard({}, [hp](CardModel& card) {
            card.type = "item";
            card.stats.reset();
            ItemConfig config;
            config.possessed = true;
            config.possessedHp = hp;
            card.itemConfig = config;
        });
    };
    struct Case {
        const char* what;
        std::shared_ptr<const CardModel> card;
        bool viewing;
        std::optional<std::string> label;
        std::vector<QString> shown;
        // The search is case-sensitive, so "deal_damage" and "On_play" catch raw effect
        // identifiers leaking into the panel, while "ON PLAY" is the wanted heading.
        std::vector<QString> absent;
    };
    const std::vector<Case> cases{
        {"a hand spell: its effects, not its description",
         spell,
         false,
         std::nullopt,
         {"ON PLAY"},
         {"A small bolt.", "CAST COST", "deal_damage", "On_play"}},
        {"a viewed spell: both",
         spell,
         true,
         std::nullopt,
         {"Card Preview", "A small bolt.", "ON PLAY"},
         {"CAST COST", "deal_damage"}},
        {"a card to place", spell, true, std::string("Place Your Champion"), {"Place Your Champion's Card"}, {}},
        {"a socket without configuration", socket, false, std::nullopt, {"TRIGGER", "One-shot activation"}, {}},
        {"a possessed item with HP", relic(12), false, std::nullopt, {"POSSESSED", "HP: 12 - Unique"}, {}},
        {"a possessed item without", relic(std::nullopt), false, std::nullopt, {"Unique equipped item"}, {}},
        {"a viewed possessed item", relic(12), true, std::nullopt, {}, {"POSSESSED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label matters only for a viewed card: "Place Your Champion" becomes the title "Place
        // Your Champion's Card", and no label gives "Card Preview". The unique_ptr destroys the
        // panel before the next case.
        std::unique_ptr<QWidget> panel(c.viewing ? CardInfoPanel::viewing(*c.card, c.label, "Ada", InfoPanelScale{})
                                                 : CardInfoPanel::hand(*c.card, InfoPanelScale{}));
        const QString texts = allTexts(*panel);
        for (const QString& text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in\n" << texts.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    }
}

}  // namespace
}  // namespace quorvane::testing

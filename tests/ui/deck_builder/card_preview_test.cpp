/*
 * Checks what the card preview prints for a card, and how it opens, keeps count and closes in the
 * deck builder. The table test puts overlays straight on a bare host widget, feeds them hand-made
 * cards and searches their label texts. The page tests take cards from the fixture's store and
 * reach the preview by mouse, keyboard and controller. In those, input is followed by
 * processEvents before the preview is looked up again, since a preview can open or vanish in
 * between.
 */
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include "deck_builder_fixture.h"
#include "ui/deck_builder/card_browser_panel.h"
#include "ui/deck_builder/card_choice_picker.h"
#include "ui/deck_builder/card_grid.h"
#include "ui/deck_builder/card_preview_overlay.h"
#include "ui/deck_builder/card_tile.h"
#include "ui/deck_builder/deck_list.h"
#include "ui/deck_builder/deck_panel.h"

namespace quorvane {
namespace {

// A small hand-made card; each case sets what it shows.
std::shared_ptr<CardModel> previewHandCard(const std::string& type, const std::string& name) {
    // The name doubles as the id. Stats, art, item and socket settings are not touched here, so
    // each case adds just the part it is about.
    auto card = std::make_shared<CardModel>();
    card->id = name;
    card->name = name;
    card->type = type;
    card->karma = "neutral";
    card->rarity = "common";
    card->description = "Does a thing.";
    card->cardNumber = "T00/000";
    return card;
}

// Sets only the hit points. The unit without a level relies on the rest staying at the defaults:
// it expects "HP: 12" beside "SPD: 0" and "MOV: 0".
CardStats unitStats() {
    CardStats stats;
    stats.hp = 12;
    return stats;
}

// One row of the table. The texts in `shown` and `absent` are searched as substrings of all labels
// joined together, so a fragment is enough; `slotTooltips` must match as a whole and in order, and
// a row that leaves it out demands that there are none.
struct PreviewCase {
    const char* what;
    // A function rather than a card, so that the card is built inside the loop, under the trace
    // that names its case.
    std::function<std::shared_ptr<CardModel>()> make;
    std::vector<QString> shown;
    std::vector<QString> absent;
    QStringList slotTooltips;
};

TEST(CardPreviewOverlayTest, ShowsWhatEachCardHas) {
    const std::vector<PreviewCase> cases = {
        {"a spell without stats",
         [] {
             auto card = previewHandCard("spell", "Bolt");
             CardEffect effect;
             effect.trigger = "on_play";
             effect.effect = "deal_damage";
             effect.description = "Deal 3 damage.";
             effect.cost = Json(2);
             card->effects.push_back(effect);
             return card;
         },
         {"SPELL", "EFFECTS", "ON PLAY", "Cost: 2", "Deal 3 damage.", "No portrait"},
         {"STATS"}},
        {"an item with a weapon slot type",
         [] {
             auto card = previewHandCard("item", "Axe");
             card->itemConfig = ItemConfig{};
             // The slot type takes precedence over the subtype: with "weapon" and "tool" both set,
             // "Weapon" is printed and "Tool" is not.
             card->itemConfig->slotType = "weapon";
             card->subtype = "tool";
             return card;
         },
         {"ITEM", "Weapon"},
         {"Tool"}},
        {"a trap without art",
         [] { return previewHandCard("trap", "Snare"); },
         {"TRAP", "No portrait", "⚖️ NEUTRAL"},
         {}},
        {"a queen hero of Leo at level 2",
         [] {
             auto card = previewHandCard("unit", "Regent");
             CardStats stats = unitStats();
             stats.isHeroUnit = true;
             stats.heroRank = "queen";
             stats.zodiacSign = "leo";
             // A set level is printed as the starting level. "Level: 1" must be absent even as
             // part of a longer text, so "Starting Level: 1" would fail the case too.
             stats.level = 2;
             stats.suit = "hearts";
             card->stats = stats;
             return card;
         },
         {"Leo", "Fire", "Starting Level: 2", "Max Level: 5", "Hero Unit (Queen)", "Can level up", "♥", "VIS: 5"},
         {"Level: 1"}},
        {"a unit without a level, of subtypes Building and beast",
         [] {
             // No level is set, yet "Level: 1" is expected. Of the two subtypes only the beast is
             // printed, in capitals; "Building" is left out.
             auto card = previewHandCard("unit", "Warg");
             card->stats = unitStats();
             card->unitSubtypes = std::vector<std::string>{"Building", "beast"};
             return card;
         },
         {"BEAST", "Level: 1", "STATS", "HP: 12", "SPD: 0", "MOV: 0"},
         {"BUILDING", "Hero Unit"}},
        {"a slasher of attack range 2 that also burns",
         [] {
             auto card = previewHandCard("unit", "Ranger");
             CardStats stats = unitStats();
             stats.basicAttackManifests = {"slash"};
             // The range belongs to the basic attack alone: slash reads "3 (Range 2)", while fire,
             // which has an attack value but is no basic manifest, reads plain "4".
             stats.attackRange = 2;
             stats.kindAtk[0] = 3;  // slash
             // Attack values lie in the same order as kManifestKinds, so the index of fire is
             // looked up by name instead of being fixed here.
             for (std::size_t i = 0; i < kManifestKinds.size(); ++i)
                 if (kManifestKinds[i] == "fire")
                     stats.kindAtk[i] = 4;
             card->stats = stats;
             return card;
         },
         {"ATTACK MANIFESTS", "⚔️ slash: 3 (Range 2)", "🔥 fire: 4"},
         {"🔥 fire: 4 (Range"}},
        {"a unit with two item slots, one typed",
         [] {
             auto card = previewHandCard("unit", "Squire");
             CardStats stats = unitStats();
             // Two slots and one type: the first tooltip is "Weapon", and the slot left over
             // without a type says "Any".
             stats.itemSlots = 2;
             stats.itemSlotTypes = {"weapon"};
             card->stats = stats;
             return card;
         },
         {"Item Slots: 2"},
         {},
         {"Weapon", "Any"}},
        {"a continuous socket",
         [] {
             auto card = previewHandCard("lumenar_socket", "Gem");
             card->socketConfig = LumenarSocketConfig{};
             card->socketConfig->oneShot = false;
             return card;
         },
         {"SOCKET", "Continuous Socket"},
         {"Trigger Socket"}},
        {"a card named in markup, with missing art by an artist",
         [] {
             auto card = previewHandCard("spell", "<i>Hex</i>");
             // The art record is present but its picture cannot be shown, so the placeholder text
             // appears together with the artist line. The tags in name, artist and flavor text
             // have to come out letter for letter.
             card->art = CardArt{"assets/card_art/none/missing.png", true, "<b>Ann</b>", std::nullopt};
             card->flavorText = "<u>old</u>";
             return card;
         },
         {"<i>Hex</i>", "No portrait", "TEMP ART", "🎨 <b>Ann</b>", "<u>old</u>"},
         {}},
    };
    // Declared outside the loop so that it outlives every overlay. Each overlay is a local object
    // that goes first; a host destroyed earlier would delete its child widgets itself.
    QWidget host;
    host.resize(800, 1400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardPreviewOverlay overlay([] {}, [] {}, &host);
        overlay.resize(host.size());
        overlay.present(c.make(), nullptr);
        const QStringList texts = overlay.texts();
        const QString all = texts.join(QStringLiteral(" | "));
        for (const QString& text : c.shown)
            EXPECT_TRUE(all.contains(text)) << text.toStdString() << " in " << all.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(all.contains(text)) << text.toStdString() << " in " << all.toStdString();
        EXPECT_EQ(overlay.slotTooltips(), c.slotTooltips);
        // QLabel guesses by default whether a text is markup, which would turn "<i>Hex</i>" into
        // an italic word. Every label with text therefore has to be set to plain text, apart from
        // the two kinds of icon label, exempted by object name.
        for (QLabel* label : overlay.findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->objectName() != "icon" && label->objectName() != "slotIcon") {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        }
        // Without a deck there is no count, and the add button is left to the controller.
        EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("In deck"); }));
        EXPECT_TRUE(overlay.addButton()->isEnabled());
    }
}

using CardPreviewScreenTest = testing::DeckBuilderScreenTest;

TEST_F(CardPreviewScreenTest, AddsCopiesWhileOpenAndClosesFourWays) {
    auto& screen = open();
    // Three copies leave room for exactly one more under the limit of four, so a single click on
    // the add button reaches it.
    for (int i = 0; i < 3; ++i)
        controller().addCard(*card("unit05"));
    // The grid builds tiles only for what is in view; narrowing it to this one card makes sure
    // that tileFor finds a tile.
    controller().setSort("name");
    controller().setSearchQuery("unit05");
    processEvents();
    CardTile* tile = screen.browser()->grid()->tileFor("unit05");
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::RightButton);
    processEvents();
    CardPreviewOverlay* preview = screen.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->texts().contains("In deck: 3 / 4"));
    EXPECT_TRUE(preview->addButton()->isEnabled());
    QTest::mouseClick(preview->addButton(), Qt::LeftButton);
    processEvents();
    // The same object must still be there: adding a copy updates the open preview from "3 / 4" to
    // "4 / 4" instead of replacing it.
    ASSERT_EQ(screen.preview(), preview);
    EXPECT_TRUE(preview->texts().contains("In deck: 4 / 4"));
    EXPECT_FALSE(preview->addButton()->isEnabled());

    // A second controller over the same store is the yardstick. It tries five copies, one over the
    // limit, and must end with the same counts as the deck filled through the preview.
    DeckBuilderController headless(*store_);
    headless.initialize();
    for (int i = 0; i < 5; ++i)
        headless.addCard(*headless.draft()->getCard("unit05"));
    EXPECT_EQ(countsOf(draft().cardCounts), countsOf(headless.draft()->cardCounts));

    // A click inside the panel keeps it; Escape, the backdrop, the close button and "Close" each close it.
    QTest::mouseClick(preview->panel(), Qt::LeftButton, {}, QPoint(30, 200));
    processEvents();
    EXPECT_NE(screen.preview(), nullptr);
    // Each action asks the screen for its preview when it runs. The loop opens the preview anew
    // for every way of closing, so a pointer taken beforehand could be stale.
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"Escape", [&] { QTest::keyClick(screen.preview(), Qt::Key_Escape); }},
        {"backdrop", [&] { QTest::mouseClick(screen.preview(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"close button", [&] { QTest::mouseClick(screen.preview()->headerCloseButton(), Qt::LeftButton); }},
        {"Close", [&] { QTest::mouseClick(screen.preview()->closeButton(), Qt::LeftButton); }},
    };
    for (const auto& [way, close] : closings) {
        SCOPED_TRACE(way);
        controller().showCardPreview(card("unit05"));
        processEvents();
        ASSERT_NE(screen.preview(), nullptr);
        close();
        processEvents();
        EXPECT_EQ(screen.preview(), nullptr);
        // The controller's own state has to follow the widget; checking the widget alone would
        // miss a preview that the controller still believes to be open.
        EXPECT_FALSE(controller().isPreviewVisible());
    }
}

TEST_F(CardPreviewScreenTest, DeckLinesAndPickersOpenThePreview) {
    auto& screen = open();
    controller().addCard(*card("twin"));
    controller().selectChampion("queen");
    processEvents();
    // value(0) gives null for an empty list, which the assertion below reports, where indexing
    // would be out of range.
    DeckCardLine* line = screen.deckPanel()->deckList()->lines().value(0);
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(60, line->height() / 2));
    processEvents();
    ASSERT_NE(screen.preview(), nullptr);
    EXPECT_EQ(screen.preview()->card()->id, "twin");
    EXPECT_TRUE(screen.preview()->texts().contains("In deck: 1 / 2"));
    // Closed before the picker's button is pressed, so that the preview examined next comes from
    // the champion picker and not from the deck line.
    QTest::mouseClick(screen.preview()->closeButton(), Qt::LeftButton);
    QTest::mouseClick(screen.deckPanel()->championPicker()->previewButton(), Qt::LeftButton);
    processEvents();
    ASSERT_NE(screen.preview(), nullptr);
    EXPECT_EQ(screen.preview()->card()->id, "queen");
    EXPECT_TRUE(screen.preview()->texts().contains("Hero Unit (Queen)"));
}

}  // namespace
}  // namespace quorvane

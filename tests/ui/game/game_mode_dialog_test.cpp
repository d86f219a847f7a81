/*
 * Exercises the dialog for choosing a side, a deck and an opponent, mostly on a real instance that
 * fills a host widget. A loader callback supplies decks and personalities, the tests choose
 * through the dialog's own methods, and then they read back its widgets, geometry and selection.
 * Legibility is judged from grabbed pixels with contrastOf(). The tag rule is a static function
 * and needs no dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>

#include "ai/ai_personality.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/setup_choice_button.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// The typical (median) and the lightest luminance of the pixels of an area of a picture.
struct Contrast {
    // Both values run from 0 to 255, as the colour channels do, because the three weights add up
    // to 1.
    double typical = 0;
    double lightest = 0;
};

// Background covers most of a field and text only a little, so the median stands for the
// background and the maximum for the text. An empty area gives two zeros, which pass a check for
// darkness but fail one for contrast.
Contrast contrastOf(const QImage& image, const QRect& area) {
    std::vector<double> values;
    // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            values.push_back(0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel));
        }
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

class GameModeDialogLook : public UiTest {};

// The host's style sheet cascades to its children, so the lists have to keep their own colours
// against it. Field and popup are grabbed separately because the view opens in a popup of its own.
TEST_F(GameModeDialogLook, ItsListsShowLightTextOnDarkFieldsAndDarkPopupsUnderADarkStyleSheet) {
    QWidget host;
    host.resize(1280, 720);
    host.setStyleSheet(QStringLiteral("background: #101018;"));
    GameModeDialog dialog(
        false, {}, &host,
        [] {
            GameModeDialogData data;
            data.decks = std::vector<DeckChoice>{{1, "Starter", 60}, {2, "Draft", 41}};
            data.personalities = std::vector<std::shared_ptr<const AIPersonality>>{
                std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality())};
            return data;
        },
        [](std::int64_t) { return std::optional<std::string>(); });
    dialog.setGeometry(host.rect());
    host.show();
    ASSERT_TRUE(dialog.chooseCustomDeck());
    dialog.pickDeck(0);
    dialog.chooseOpponent();
    dialog.pickOpponent(0);
    processEvents();
    for (QComboBox* list : {dialog.deckList(), dialog.opponentList()}) {
        ASSERT_TRUE(list->isVisible());
        EXPECT_FALSE(list->currentText().isEmpty()) << "the pick shows in the field";
        const QImage field = list->grab().toImage();
        // Leaves out 4 px of frame and 28 px on the right, where a combo box has its arrow, so
        // that neither can pass for light text.
        const Contrast closed = contrastOf(field, field.rect().adjusted(4, 4, -28, -4));
        EXPECT_LT(closed.typical, 80) << list->currentText().toStdString();
        EXPECT_GT(closed.lightest - closed.typical, 120) << list->currentText().toStdString();
        list->showPopup();
        processEvents();
        const QImage items = list->view()->grab().toImage();
        const Contrast open = contrastOf(items, items.rect());
        EXPECT_LT(open.typical, 80) << list->currentText().toStdString();
        EXPECT_GT(open.lightest - open.typical, 120) << list->currentText().toStdString();
        list->hidePopup();
        processEvents();
    }
}

// Handed to the dialog as its loader. The personality is edited as a plain copy first, because the
// shared pointer holds it as const.
GameModeDialogData oneDeckOnePersonality() {
    GameModeDialogData data;
    data.decks = std::vector<DeckChoice>{{1, "Starter", 60}};
    AIPersonality personality = AIPersonality::defaultPersonality();
    personality.character.lore.shortBio = "Keeps to the walls and waits for a mistake.";
    data.personalities = std::vector<std::shared_ptr<const AIPersonality>>{
        std::make_shared<const AIPersonality>(std::move(personality))};
    return data;
}

TEST_F(GameModeDialogLook, OnlyTheChosenSideChipIsMarkedAndTheDialogIsAsTallAsItsContent) {
    QWidget host;
    host.resize(1280, 720);
    GameModeDialog dialog(false, {}, &host, oneDeckOnePersonality, [](std::int64_t) { return std::nullopt; });
    dialog.setGeometry(host.rect());
    host.show();
    for (const PlayerSide side : {PlayerSide::sun, PlayerSide::moon, PlayerSide::random}) {
        // Each round looks at all three chips, so a mark left on the side chosen before would be
        // caught.
        dialog.chooseSide(side);
        for (const PlayerSide other : {PlayerSide::sun, PlayerSide::moon, PlayerSide::random})
            EXPECT_EQ(dialog.sideButton(other)->isChosen(), other == side);
        EXPECT_EQ(dialog.selection().side, side);
    }
    // No band under the side chips: the footer follows them, and the box ends under the footer.
    const QRect box = dialog.dialogRect();
    EXPECT_LT(box.height(), static_cast<int>(0.85 * 720));
    EXPECT_LT(dialog.startButton()->geometry().top() - dialog.sideButton(PlayerSide::sun)->geometry().bottom(), 60);
    EXPECT_LE(box.bottom() - dialog.startButton()->geometry().bottom(), 24);
    // The preview shows only once an opponent is picked.
    dialog.chooseOpponent();
    // The box was copied before an opponent was chosen, so the last check compares the opponent
    // list with the dialog's earlier rectangle.
    EXPECT_FALSE(dialog.showsPreview());
    dialog.pickOpponent(0);
    EXPECT_TRUE(dialog.showsPreview());
    EXPECT_TRUE(box.contains(dialog.opponentList()->geometry()));
}

TEST_F(GameModeDialogLook, SubtitlesGoBelowAWindowHeightOf500AndCustomDeckWaitsForSavedDecks) {
    QWidget host;
    host.resize(1280, 480);
    // With an empty deck list the row is disabled and choosing it returns false, but the dialog
    // can still start without a custom deck.
    GameModeDialog dialog(false, {}, &host, [] { return GameModeDialogData{std::vector<DeckChoice>{}, {}}; });
    dialog.setGeometry(host.rect());
    host.show();
    EXPECT_FALSE(dialog.customDeckRow()->isEnabled());
    EXPECT_EQ(dialog.customDeckRow()->subtitle(), QStringLiteral("No saved decks found"));
    EXPECT_FALSE(dialog.chooseCustomDeck());
    EXPECT_TRUE(dialog.canStart());
}

// Both limits are exclusive: 0.6 and 0.4 add nothing, 0.61 adds Aggro and 0.39 adds Def. Of
// several tags only the first is kept, so Swarm is dropped, and Balanced stands in when there is
// none.
TEST(GameModeDialogTags, TheFirstTagOrBalancedThenAggroOrDefByAggression) {
    struct Row {
        std::vector<std::string> tags;
        double aggression;
        QStringList shown;
    };
    const std::vector<Row> rows{
        {{}, 0.5, {"Balanced"}},
        {{"Rusher", "Swarm"}, 0.61, {"Rusher", "Aggro"}},
        {{}, 0.6, {"Balanced"}},
        {{}, 0.4, {"Balanced"}},
        {{"Turtle"}, 0.39, {"Turtle", "Def"}},
    };
    for (const Row& row : rows) {
        AIPersonality personality = AIPersonality::defaultPersonality();
        personality.meta.tags = row.tags;
        personality.strategy.aggressionLevel = row.aggression;
        EXPECT_EQ(GameModeDialog::previewTags(personality), row.shown) << row.aggression;
    }
}

}  // namespace
}  // namespace quorvane::testing

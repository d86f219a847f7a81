#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>

#include "ai/ai_personality.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// The typical (median) and the lightest luminance of the pixels of an area of a picture.
struct Contrast {
    double typical = 0;
    double lightest = 0;
};

Contrast contrastOf(const QImage& image, const QRect& area) {
    std::vector<double> values;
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

}  // namespace
}  // namespace quorvane::testing

/*
 * Checks the card that shows one player's state, from its size rules down to the pixels of its
 * portrait. The layout, the badge colours and the portrait texts are plain functions, tried with
 * tables of inputs on both sides of each threshold. The widget tests fill a real card, scrap pile
 * dialog or relic badge and then read back its rectangles, texts and animation state. The last
 * test also swaps the process-wide asset bundle for a temporary folder and puts the old one back
 * at its end, since later tests share it.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "ai/ai_personality.h"
#include "foundation/asset_bundle.h"
#include "model/card_model.h"
#include "model/player_state.h"
#include "ui/game/player_card_layout.h"
#include "ui/game/player_info_card.h"
#include "ui/game/player_portrait.h"
#include "ui/game/relic_indicator.h"
#include "ui/game/scrap_pile_dialog.h"
#include "ui/shown_name.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

using Form = PlayerCardLayout::Form;
using Stats = PlayerCardLayout::Stats;

// The sizes sit in pairs around each step: a height of 39 or 40 parts nameOnly from nameAndStats,
// 69 or 70 brings the full form, and 100 or 101 adds the name. In the full form the widths 59 or
// 60 and 179 or 200 choose how much of the stats remains.
TEST(PlayerCardLayoutTest, TheOfferedBoxDecidesWhatTheCardShows) {
    struct Row {
        double width;
        double height;
        bool relic;
        Form form;
        Stats stats;
        bool showName;
        double portraitHeight;
    };
    // In the full form the portrait takes the smaller of two bounds. At 200 x 101 the height
    // leaves 101 - 24 - 8 - 2 = 67 and the width would allow (200 - 8) * 0.75 = 144, so 67 counts.
    // At 59 x 300 the width bound of 38.25 is the smaller. The 400 x 300 row takes off 32 where
    // the smaller cards take off 24.
    const std::vector<Row> rows{
        {200, 39, false, Form::nameOnly, Stats::full, false, 0},
        {200, 40, false, Form::nameAndStats, Stats::full, false, 0},
        {200, 69, true, Form::nameAndStats, Stats::full, false, 0},
        // 70 high: inset 2, bar 24, relic 14: 70 − 24 − 14 − 4 − 2.
        {200, 70, true, Form::full, Stats::full, false, 26},
        {179, 100, false, Form::full, Stats::withoutCastle, false, 100 - 24 - 8 - 2},
        {200, 101, false, Form::full, Stats::full, true, 101 - 24 - 8 - 2},
        // Narrow: the width bounds the portrait at 3/4 of it.
        {59, 300, false, Form::full, Stats::tiny, true, (59 - 8) * 0.75},
        {60, 300, false, Form::full, Stats::withoutCastle, true, (60 - 8) * 0.75},
        {400, 300, false, Form::full, Stats::full, true, 300 - 32 - 8 - 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        const PlayerCardLayout layout = PlayerCardLayout::compute(row.width, row.height, row.relic);
        EXPECT_EQ(layout.form, row.form);
        EXPECT_EQ(layout.stats, row.stats);
        EXPECT_EQ(layout.showName, row.showName);
        // A relic shows in the full form alone: the row 69 high has one and still expects none,
        // the row 70 high shows it.
        EXPECT_EQ(layout.showRelic, row.relic && row.form == Form::full);
        // The portrait height has a meaning in the full form only; the zeros in the other rows are
        // fillers and are not compared.
        if (row.form == Form::full) {
            EXPECT_DOUBLE_EQ(layout.portraitHeight, row.portraitHeight);
        }
    }
}

// The low limit counts as low: a champion turns at 5 and not at 6, a castle at 10 and not at 11.
// An absent piece gets the grey, although its 0 hp would also be low.
TEST(PlayerCardLayoutTest, BadgesTurnAtTheirThresholds) {
    struct Row {
        bool present;
        long long hp;
        long long lowAt;
        quint32 expected;
    };
    const std::vector<Row> rows{
        {true, 5, kChampionLowHp, 0xFFD32F2F}, {true, 6, kChampionLowHp, 0xFF388E3C},
        {true, 10, kCastleLowHp, 0xFFF57C00},  {true, 11, kCastleLowHp, 0xFF1976D2},
        {false, 0, kCastleLowHp, 0xFF424242},
    };
    for (const Row& row : rows) {
        // The row has no field for its kind, so the limit stands in for it. This works only while
        // the two constants differ; were they equal, the champion rows would be given the castle's
        // colours.
        const bool castle = row.lowAt == kCastleLowHp;
        EXPECT_EQ(hpBadgeColor(row.present, row.hp, row.lowAt, castle ? 0xFF1976D2 : 0xFF388E3C,
                               castle ? 0xFFF57C00 : 0xFFD32F2F),
                  row.expected)
            << row.hp;
    }
    // The warning starts above six cards, not at six. With the second argument true the badge
    // drops the "/6" and shows the bare count.
    EXPECT_EQ(handBadge(7, false).text, QStringLiteral("7/6"));
    EXPECT_TRUE(handBadge(7, false).warning);
    EXPECT_EQ(handBadge(6, false).text, QStringLiteral("6/6"));
    EXPECT_FALSE(handBadge(6, false).warning);
    EXPECT_EQ(handBadge(7, true).text, QStringLiteral("7"));
}

class PlayerCardTest : public UiTest {};

TEST_F(PlayerCardTest, TheScrapBadgeOpensThePileAndAnEmptyPileSaysSo) {
    PlayerState player(Player::player2, "Moon", nullptr, nullptr, {});
    QWidget host;
    host.resize(600, 700);
    auto* card = new PlayerInfoCard(&host);
    card->setGeometry(0, 0, 240, 200);
    host.show();
    int taps = 0;
    PlayerInfoCard::Inputs inputs;
    inputs.onScrapTap = [&] { ++taps; };
    inputs.playerLabel = QStringLiteral("P2");
    card->setPlayer(player, inputs);
    card->grab();  // lays the badges out
    // An empty rectangle would send the click to a meaningless point, so the test stops here
    // rather than report a missing tap.
    ASSERT_FALSE(card->scrapBadgeRect().isEmpty());
    QTest::mouseClick(card, Qt::LeftButton, {}, card->scrapBadgeRect().center().toPoint());
    EXPECT_EQ(taps, 1);

    // The dialog is a local with host as its parent. Declared after host, it is destroyed first
    // and leaves the parent's child list; in the other order host would delete an object on the
    // stack.
    ScrapPileDialog empty(player, &host);
    EXPECT_EQ(empty.title(), isolated("Moon") + QStringLiteral("'s Scrap Pile"));
    EXPECT_EQ(empty.countText(), QStringLiteral("0 cards"));
    EXPECT_TRUE(empty.isEmptyPile());
    // An empty pile has no list at all, so a caller must check list() for null before using it.
    EXPECT_EQ(empty.list(), nullptr);
}

TEST_F(PlayerCardTest, TheRelicBadgeFlashesPulsesAndRestsAtOnce) {
    RelicIndicator relic;
    relic.setRelic(QStringLiteral("Tome of Omens"), QString(), false);
    EXPECT_EQ(relic.toolTip(), QStringLiteral("Tome of Omens"));
    // isTicking() is static and speaks for the animations as a whole, not for this badge alone. An
    // animation left running elsewhere would fail this line too.
    EXPECT_FALSE(AnimationController::isTicking());
    relic.setRelic(QStringLiteral("Tome of Omens"), QStringLiteral("Draw more."), true);
    EXPECT_EQ(relic.toolTip(), QStringLiteral("Tome of Omens: Draw more."));
    EXPECT_TRUE(relic.flash().isRunning());
    EXPECT_TRUE(relic.pulse().isRunning());
    EXPECT_TRUE(relic.look().shadow);
    // rgb() leaves the alpha out, so the comparison holds whatever opacity the shadow has at this
    // moment.
    EXPECT_EQ(relic.look().shadow->rgb(), QColor(Qt::white).rgb());  // white while flashing
    // Ending the flash by hand avoids waiting for it. The badge then has its active resting look:
    // a border of 1.5 and an amber shadow, against 0.5 and no shadow when inactive.
    relic.flash().jumpToEnd();
    EXPECT_EQ(relic.look().borderWidth, 1.5);
    EXPECT_EQ(relic.look().shadow->rgb(), QColor::fromRgba(0xFFFFC107).rgb());
    // Passing false must stop the pulse as well as the flash, at once and without a fade, or the
    // ticking check below would fail.
    relic.setRelic(QStringLiteral("Tome of Omens"), QString(), false);
    EXPECT_EQ(relic.look().borderWidth, 0.5);
    EXPECT_FALSE(relic.look().shadow);
    EXPECT_FALSE(AnimationController::isTicking());
    // The flash runs 0.5 → 3.0 over its first 30 %, then back to 1.5.
    EXPECT_DOUBLE_EQ(RelicLook::of(true, 0.0, 0).borderWidth, 0.5);
    EXPECT_DOUBLE_EQ(RelicLook::of(true, 1.0, 0).borderWidth, 1.5);
}

// The relic badge lies in its row under the stats, clear of the portrait (and its seat label), also for a
// card filled before it is shown.
TEST_F(PlayerCardTest, TheRelicBadgeSitsUnderTheStatsWhenTheCardIsFilledBeforeItIsShown) {
    auto relic = std::make_shared<CardModel>();
    relic->name = "Tome of Omens";
    PlayerState player(Player::player2, "Moon", nullptr, nullptr, {});
    player.relicCard = relic;
    QWidget host;
    host.resize(600, 700);
    auto* card = new PlayerInfoCard(&host);
    card->setGeometry(0, 0, 212, 180);
    PlayerInfoCard::Inputs inputs;
    inputs.playerLabel = QStringLiteral("P2");
    // The order is the point of the test: the card is filled while host is still hidden, so the
    // badge's place must be right once the card is shown, with no second setPlayer().
    card->setPlayer(player, inputs);
    host.show();
    ASSERT_TRUE(card->relic()->isVisible());
    const QRectF badge(card->relic()->geometry());
    EXPECT_FALSE(badge.intersects(card->portraitRect()));
    EXPECT_GE(badge.top(), card->statsRect().bottom());
    EXPECT_TRUE(QRectF(card->rect()).contains(badge));
}

// A name shows whole: on one line in a smaller type when it must, else on two lines between words; only a
// name too long even for that is cut.
TEST_F(PlayerCardTest, APortraitShowsTheWholeNameOnOneLineOrTwo) {
    const QRectF box(0, 0, 120, 90);
    const double room = box.width() - 12;
    // Measures with the font that came with the lines, since the size differs between a one-line
    // and a two-line result.
    const auto widest = [](const PortraitNameLines& shown) {
        double widest = 0;
        for (const QString& line : shown.lines)
            widest = std::max(widest, QFontMetricsF(shown.font).horizontalAdvance(line));
        return widest;
    };
    const PortraitNameLines shortName = portraitNameLines(QStringLiteral("Ann"), box);
    EXPECT_EQ(shortName.lines, QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(shortName.font.pixelSize(), 11) << "the name's size: 12% of the portrait";

    // Where a name wraps depends on the font at hand, so the name grows word by word until it
    // first needs two lines. Twelve words are the limit; if it still has not wrapped by then, the
    // size check below stops the test.
    QString longer = QStringLiteral("Zephyr");
    for (int words = 0; words < 12 && portraitNameLines(longer, box).lines.size() < 2; ++words)
        longer += QStringLiteral(" Fool");
    const PortraitNameLines two = portraitNameLines(longer, box);
    ASSERT_EQ(two.lines.size(), 2) << longer.toStdString();
    // Joining with one space gives the name back, so the break fell between words and nothing was
    // lost.
    EXPECT_EQ(two.lines.join(QChar(' ')), longer);
    EXPECT_LE(widest(two), room);
    EXPECT_EQ(two.font.pixelSize(), 8) << "the title's size: 9% of the portrait";

    // Forty letters without a space offer no place to break, so the name stays on one line and
    // ends in an ellipsis, which must fit in the room too.
    const PortraitNameLines oneWord = portraitNameLines(QString(40, QChar('W')), box);
    ASSERT_EQ(oneWord.lines.size(), 1);
    EXPECT_TRUE(oneWord.lines.front().endsWith(QChar(0x2026)));
    EXPECT_LE(widest(oneWord), room);
}

TEST(PortraitTest, ColourTextsPathsAndVectorNamesReadAsTheViewsExpect) {
    // Six digits are read as opaque. Eight digits carry the alpha first, so 80 in the next line is
    // the alpha, and the leading # may be left out.
    EXPECT_EQ(parsePortraitFrameColor("#1A2B3C")->rgba(), 0xFF1A2B3Cu);
    EXPECT_EQ(parsePortraitFrameColor("801A2B3C")->rgba(), 0x801A2B3Cu);
    // The two parsers treat bad text differently: the frame colour comes back empty and leaves the
    // choice to the caller, the computer's colour falls back to a grey.
    for (const char* bad : {"", "#", "#GGHHII", "red", "#12 34"}) {
        EXPECT_FALSE(parsePortraitFrameColor(bad)) << bad;
        EXPECT_EQ(parseComputerPortraitColor(bad).rgba(), 0xFF9E9E9Eu) << bad;
    }
    EXPECT_EQ(portraitAssetPath("portraits/ada.png"), "assets/portraits/ada.png");
    EXPECT_EQ(portraitAssetPath("assets/portraits/ada.png"), "assets/portraits/ada.png");
    EXPECT_TRUE(isVectorPortrait("ada.svg"));
    // The ending is matched by case, so an upper-case .SVG is not taken for a vector picture.
    EXPECT_FALSE(isVectorPortrait("ada.SVG"));
}

TEST_F(PlayerCardTest, APortraitThatCannotBeReadShowsTheColourFallbackAndIsReadOnce) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("assets/portraits"));
    // An ASSERT leaves only the function it stands in, here the lambda; the test itself would go
    // on after a failed open.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(root.filePath(QStringLiteral("assets/portraits/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("broken.svg"), "<svg this is not");
    write(QStringLiteral("broken.png"), "not a picture");
    write(
        QStringLiteral("square.svg"),
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)");
    // The checks from here to the restoring call are all EXPECT: a failing ASSERT would return
    // early and leave later tests with a bundle whose folder is gone.
    const auto previous = AssetBundle::setInstance(std::make_shared<AssetBundle>(root.path().toStdString()));
    AIPersonality personality = AIPersonality::defaultPersonality();
    personality.character.name = "ada";
    personality.character.appearance.primaryColor = "#336699";
    // Only the path changes between calls, and each picture starts from the same black ground, so
    // whole images can be compared.
    const auto draw = [&](const std::string& path) {
        personality.character.appearance.portraitPath = path;
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintComputerPortrait(painter, QRectF(0, 0, 100, 100), &personality, false);
        return image;
    };
    const QImage fallback = draw("");
    EXPECT_EQ(draw("portraits/broken_i40.svg"), fallback);  // not packaged
    EXPECT_EQ(draw("portraits/broken.svg"), fallback);
    EXPECT_EQ(draw("portraits/broken.png"), fallback);
    const QImage square = draw("portraits/square.svg");
    EXPECT_NE(square, fallback);
    EXPECT_EQ(square.pixelColor(50, 50), QColor(Qt::red));
    // Each file has been drawn once by now. The counter belongs to a shared instance, so it is
    // compared with this reading, not with a fixed number. Drawing the broken file again must not
    // raise it either: a failed parse is remembered like a good one.
    const int parses = PortraitPictures::instance().vectorParses();
    draw("portraits/broken.svg");
    draw("portraits/square.svg");
    EXPECT_EQ(PortraitPictures::instance().vectorParses(), parses);
    AssetBundle::setInstance(previous);
}

}  // namespace
}  // namespace quorvane::testing

#include "ui/shown_name.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

namespace quorvane {
namespace {

// The characters of `text` from left to right as one line of it is laid out, without the characters
// that show nothing (the isolates among them).
QString leftToRight(const QString& text) {
    QTextLayout layout(text, QFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100'000);
    layout.endLayout();
    // Each character where its glyph is drawn.
    std::vector<std::pair<qreal, QChar>> placed;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].category() == QChar::Other_Format)
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns(i, 1);
        if (!runs.isEmpty() && !runs.front().positions().isEmpty())
            placed.emplace_back(runs.front().positions().front().x(), text[i]);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString shown;
    for (const auto& [x, c] : placed)
        shown += c;
    return shown;
}

// A name is shown cleaned of what shows nothing, in its own direction, and the text around it keeps its
// order: "'s Turn" after a right-to-left name still reads after it, a name cannot turn the rest around.
TEST(ShownName, NamesShowCleanedIsolatedAndInTheirOwnDirection) {
    struct Case {
        const char* what;
        std::string name;
        QString alone;  // the name shown alone, left to right
        QString turn;   // "<name>'s Turn", left to right
    };
    const QString reversed = QStringLiteral("הרש");
    const std::vector<Case> cases{
        {"plain", "Ann", QStringLiteral("Ann"), QStringLiteral("Ann's Turn")},
        {"a right-to-left override", "abc\u202eliat evil", QStringLiteral("abcliat evil"),
         QStringLiteral("abcliat evil's Turn")},
        {"an override with nothing after it", "\u202eAnn", QStringLiteral("Ann"), QStringLiteral("Ann's Turn")},
        {"right to left", "שרה", reversed, reversed + QStringLiteral("'s Turn")},
        {"right to left with a number", "שרה 2", QStringLiteral("2 ") + reversed,
         QStringLiteral("2 ") + reversed + QStringLiteral("'s Turn")},
        {"an invisible copy", "Ann\u200b\u2060", QStringLiteral("Ann"), QStringLiteral("Ann's Turn")},
        {"blank", "\u3164\u200b ", QStringLiteral("Player"), QStringLiteral("Player's Turn")},
    };
    for (const Case& c : cases) {
        const QString alone = shownName(c.name, QStringLiteral("Player"));
        EXPECT_TRUE(alone.startsWith(QChar(0x2068)) && alone.endsWith(QChar(0x2069))) << c.what;
        EXPECT_EQ(leftToRight(alone), c.alone) << c.what;
        EXPECT_EQ(leftToRight(alone + QStringLiteral("'s Turn")), c.turn) << c.what;
    }
}

// A line around players' names fits its room by cutting the names alone, each as far as the others leave
// it; the words around them are never cut, even when they alone are too wide.
TEST(ShownName, ALineCutsOnlyItsNamesToFitItsRoom) {
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const std::string longName(32, 'W');
    const std::string otherLong = std::string(30, 'M') + "xy";
    const std::string annLong = "Ann" + longName;
    struct Case {
        const char* what;
        QString line;
        std::vector<std::string_view> names;
        double room;
        QString words;  // the line without its names
        int cut;        // how many names end in an ellipsis
        bool fits = true;
    };
    const QString silent = QStringLiteral(" did not respond for 120 seconds");
    const std::vector<Case> cases{
        {"a short name", QStringLiteral("Ann") + silent, {"Ann", "Bo"}, 400, silent, 0},
        {"a long name", QString::fromStdString(longName) + silent, {"Bo", longName}, 320, silent, 1},
        {"two long names share the room",
         QString::fromStdString(longName + " conceded to " + otherLong),
         {longName, otherLong},
         320,
         QStringLiteral(" conceded to "),
         2},
        {"a short name keeps its width beside a long one",
         QString::fromStdString("Bo conceded to " + longName),
         {longName, "Bo"},
         320,
         QStringLiteral(" conceded to "),
         1},
        {"a name inside a longer one",
         QString::fromStdString("Ann" + longName + silent.toStdString()),
         {"Ann", annLong},
         320,
         silent,
         1},
        {"no name in the line",
         QStringLiteral("Draw by agreement"),
         {longName},
         40,
         QStringLiteral("Draw by agreement"),
         0,
         false},
        {"words wider than the room", QString::fromStdString(longName) + silent, {longName}, 100, silent, 1, false},
    };
    for (const Case& c : cases) {
        const QString shown = lineWithNames(c.line, c.names, font, c.room);
        // What stands outside the isolates is the line's words, whole; each isolated name, cut or not.
        QString words;
        int cut = 0;
        bool inside = false;
        QString name;
        for (const QChar character : shown) {
            if (character == QChar(0x2068)) {
                inside = true;
                name.clear();
            } else if (character == QChar(0x2069)) {
                inside = false;
                cut += name.endsWith(QChar(0x2026)) ? 1 : 0;
            } else if (inside) {
                name += character;
            } else {
                words += character;
            }
        }
        EXPECT_EQ(words, c.words) << c.what;
        EXPECT_EQ(cut, c.cut) << c.what << ": " << shown.toStdString();
        if (c.fits) {
            EXPECT_LE(metrics.horizontalAdvance(shown), c.room + 0.5) << c.what;
        }
    }
    // A name alone is cut to its room, to the ellipsis alone when nothing more fits.
    EXPECT_LE(metrics.horizontalAdvance(elidedName(longName, QStringLiteral("Player"), font, 100)), 100.5);
    EXPECT_EQ(elidedName(longName, QStringLiteral("Player"), font, 1), isolated(QString(QChar(0x2026))));
    EXPECT_EQ(elidedName("Ann", QStringLiteral("Player"), font, 100), isolated(QStringLiteral("Ann")));
}

}  // namespace
}  // namespace quorvane

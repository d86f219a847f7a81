#include "ui/shown_name.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QFont>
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

}  // namespace
}  // namespace quorvane

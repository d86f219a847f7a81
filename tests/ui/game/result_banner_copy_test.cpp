/*
 * Puts the result banner over an AI-against-AI match whose result is arranged by hand, clicks its
 * copy button, then reads the system clipboard and the banner's message bar. The fixture sets the
 * winner and the reason once, and a test that needs log lines fills them in before it builds its
 * banner. One test skips the widgets and calls battleLogText directly, and another builds a
 * person's match to see that the button is missing there.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "controller/controller_fixture.h"
#include "ui/game/battle_log_text.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/selection_popup.h"
#include "ui/message_bar.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class ResultBannerCopyTest : public UiTest {
protected:
    ResultBannerCopyTest() : harness(time.clock(), GameModeConfig::aiVsAi(false, nullptr, nullptr)) {
        harness.initialize();
        harness->session().arrangeResult().winnerName = "Blue";
        harness->session().arrangeResult().reason = "Castle destroyed";
        parent.resize(1280, 720);
        parent.show();
    }

    void advance(std::int64_t ms) {
        harness.advance(ms);
        processEvents();
    }
    // A missing button ends only this helper and not the calling test, because ASSERT_NE returns
    // from the function it stands in.
    void copy(GameResultBanner& banner) {
        ASSERT_NE(banner.copyLogsButton(), nullptr);
        QTest::mouseClick(banner.copyLogsButton(), Qt::LeftButton, {}, banner.copyLogsButton()->rect().center());
        processEvents();
    }

    ControllerHarness harness;
    QWidget parent;
};

TEST_F(ResultBannerCopyTest, CopiesTheLogWithItsHeaderAndEndMarker) {
    harness->status().battleLogLines() = {"[10:00:00.001] a", "[10:00:00.002] b", "[10:00:00.003] c"};
    GameResultBanner banner(*harness, harness->actions(), {}, {}, &parent);
    copy(banner);
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(u'\n');
    // Guards the fixed indexes below. Entries 0 to 5 are the header, 6 is blank, 7 to 9 hold the
    // log, 10 is blank and 11 is the end marker; the final newline adds one more, empty entry to
    // the split.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("=== QUORVANE \u2014 AI vs AI Battle Log ==="));
    EXPECT_EQ(lines[1], "Winner: Blue");
    EXPECT_EQ(lines[2], "Reason: Castle destroyed");
    EXPECT_EQ(lines[3], QStringLiteral("Total Turns: %1").arg(harness->match().state().turnNumber));
    EXPECT_TRUE(QRegularExpression(R"(^Generated: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)").match(lines[4]).hasMatch())
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], QString(50, u'='));
    EXPECT_EQ(lines.mid(6, 5), (QStringList{"", "[10:00:00.001] a", "[10:00:00.002] b", "[10:00:00.003] c", ""}));
    EXPECT_TRUE(text.endsWith("=== END OF LOG (3 lines) ===\n"));
    EXPECT_EQ(banner.messageBar()->shownText(), "Copied 3 log lines to clipboard!");
    // The success message is gone by 2.1 s, while the refusal in the next test must still stand
    // after 3 s.
    advance(2100);
    EXPECT_EQ(banner.messageBar()->shownText(), "");
}

TEST_F(ResultBannerCopyTest, AnEmptyLogLeavesTheClipboardAlone) {
    QGuiApplication::clipboard()->setText("kept");
    GameResultBanner banner(*harness, harness->actions(), {}, {}, &parent);
    copy(banner);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_EQ(banner.messageBar()->shownText(), "No battle logs to copy.");
    advance(3000);
    EXPECT_EQ(banner.messageBar()->shownText(), "No battle logs to copy.") << "shown for 4 s";
}

TEST_F(ResultBannerCopyTest, WithoutAWinnerOrReasonThoseLinesAreLeftOut) {
    const QString text = battleLogText({"x"}, std::nullopt, std::nullopt, 4, QDateTime::currentDateTime());
    EXPECT_TRUE(text.startsWith(QStringLiteral("=== QUORVANE \u2014 AI vs AI Battle Log ===\nTotal Turns: 4\n")));
}

TEST_F(ResultBannerCopyTest, APersonsMatchOffersNoCopy) {
    ControllerHarness person(time.clock(), GameModeConfig::debugGameplay(nullptr));
    person.initialize();
    GameResultBanner banner(*person, person->actions(), {}, {}, &parent);
    EXPECT_EQ(banner.copyLogsButton(), nullptr);
}

}  // namespace
}  // namespace quorvane::testing

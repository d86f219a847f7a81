/*
 * Builds the two fixed panels of the footer and can list their texts. The constructor hands icons,
 * texts, accent colour and line size to footerPanel(), which makes its icons and texts alike
 * through footerLabel() and then gives the icon labels the icon font. That font is the only mark
 * that tells icons from texts afterwards, and texts() relies on it.
 */
#include "ui/story/story_demo_footer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/shell/localization.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// The text is a borrowed pointer, read as UTF-8 while the panel is built, so it must stay valid
// until footerPanel() returns; the string literals used below do.
struct FooterLine {
    char16_t icon;
    const char* text;
};

// Plain text format keeps a translated string with "<" or "&" in it from being read as markup.
// name() gives the colour as #rrggbb, so the alpha part of an ARGB value has no effect here.
QLabel* footerLabel(const QString& text, double size, quint32 color, bool bold, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(theme::plainFont(size, bold));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(theme::argb(color).name()));
    return label;
}

QWidget* footerPanel(const std::vector<char16_t>& headingIcons, const QString& heading, const QString& message,
                     const std::vector<FooterLine>& lines, quint32 accent, double lineSize, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("storyFooterPanel"));
    // The selector names the frame by its object name, because a bare QFrame rule would also draw
    // the border around the labels, which derive from QFrame.
    panel->setStyleSheet(QStringLiteral("#storyFooterPanel { background: rgba(255,255,255,14); border: 1px solid %1;"
                                        " border-radius: 8px; }")
                             .arg(theme::argb(accent).name()));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    auto* headingRow = new QHBoxLayout;
    for (char16_t icon : headingIcons) {
        auto* mark = footerLabel(theme::icon(icon), 20, accent, false, panel);
        // Replaces the plain font set by footerLabel(). Without it the code point would not show
        // as an icon, and texts() would count it as a text.
        mark->setFont(theme::iconFont(theme::iconSize::button));
        mark->setWordWrap(false);
        headingRow->addWidget(mark);
    }
    headingRow->addWidget(footerLabel(heading, theme::type::lead, theme::colors::white, true, panel), 1);
    layout->addLayout(headingRow);
    layout->addWidget(footerLabel(message, theme::type::detail, theme::colors::storyDetail, false, panel));
    for (const FooterLine& line : lines) {
        auto* row = new QHBoxLayout;
        auto* mark = footerLabel(theme::icon(line.icon), lineSize + 4, accent, false, panel);
        mark->setFont(theme::iconFont(lineSize + 4));
        mark->setWordWrap(false);
        // A fixed width lines up the texts whatever the width of each icon: line size 12 gives a
        // 16 point icon in a 24 pixel column, 14 gives 18 in 28.
        mark->setFixedWidth(int(lineSize * 2));
        row->addWidget(mark);
        row->addWidget(footerLabel(QString::fromUtf8(line.text), lineSize, theme::colors::lightText, false, panel), 1);
        layout->addLayout(row);
    }
    return panel;
}

}  // namespace

StoryDemoFooter::StoryDemoFooter(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(footerPanel({0xe648, 0xe63e}, i18n("story.demo_offline_title"),
                                  i18n("story.demo_offline_message"),
                                  {{0xe8f6, "Earn bonus cards and rewards"},
                                   {0xe627, "Sync progress across devices"},
                                   {0xf20c, "Compete on global leaderboards"}},
                                  theme::colors::offlineAccent, 12, this));
    layout->addWidget(footerPanel({0xe838}, i18n("story.demo_banner_title"), i18n("story.demo_banner_message"),
                                  {{0xe7fb, "21 Major Arcana opponents to battle"},
                                   {0xe55b, "Epic campaign across the cosmos"},
                                   {0xe65f, "Unlock powerful cards and abilities"},
                                   {0xe97a, "Branching storylines and choices"}},
                                  theme::colors::comingSoonAccent, 14, this));
}

// Takes the labels whose font family differs from the icon font's; the size passed to iconFont()
// does not matter, as only families are compared. findChildren() follows the order in which the
// children were added, so the result runs top to bottom only while the constructor and
// footerPanel() create the labels in that order.
QStringList StoryDemoFooter::texts() const {
    QStringList result;
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->font().family() != theme::iconFont(theme::type::small).family())
            result.push_back(label->text());
    return result;
}

}  // namespace quorvane

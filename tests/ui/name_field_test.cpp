#include "ui/name_field.h"

#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace quorvane {
namespace {

// Typed: each character (code point) arrives on its own, as a keyboard or an input method hands it over.
void typeInto(QLineEdit& field, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUcs4(&c, 1));
        QApplication::sendEvent(&field, &typed);
    }
}

void pasteInto(QLineEdit& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field.paste();
}

// A name field holds at most its limit of characters as a player sees them, whether the name is typed or
// pasted: a flag, an emoji with its skin tone, a family or a letter with its marks is one of them, and stays
// whole or goes whole.
TEST(NameField, HoldsTheLimitInWholeCharactersTypedOrPasted) {
    const QString family = QStringLiteral("👩\u200d👩\u200d👧");
    struct Case {
        const char* what;
        QString entered;
        QString kept;
        QString keptTyped = {};  // when typing it differs
    };
    const std::vector<Case> cases{
        {"letters at the limit", QStringLiteral("abcde"), QStringLiteral("abcde")},
        {"letters over the limit", QStringLiteral("abcdefg"), QStringLiteral("abcde")},
        {"a flag as the last character", QStringLiteral("abcd🇬🇧"), QStringLiteral("abcd🇬🇧")},
        {"a flag past the limit", QStringLiteral("abcde🇬🇧"), QStringLiteral("abcde")},
        {"flags keep their pairs", QStringLiteral("🇬🇧🇫🇷🇩🇪🇮🇹🇪🇸🇵🇹"), QStringLiteral("🇬🇧🇫🇷🇩🇪🇮🇹🇪🇸")},
        {"a skin-toned emoji as the last character", QStringLiteral("abcd👋🏽"), QStringLiteral("abcd👋🏽")},
        // Typed on its own, the skin tone that follows the emoji left out joins the letter before it (one
        // character, as everywhere in a name).
        {"a skin-toned emoji past the limit", QStringLiteral("abcde👋🏽"), QStringLiteral("abcde"),
         QStringLiteral("abcde🏽")},
        {"a family as the last character", QStringLiteral("abcd") + family, QStringLiteral("abcd") + family},
        {"a letter's marks after the limit's last letter", QStringLiteral("abcde\u0308\u0301f"),
         QStringLiteral("abcde\u0308\u0301")},
    };
    for (const bool typed : {true, false}) {
        for (const Case& c : cases) {
            QLineEdit field;
            limitNameField(field, 5);
            typed ? typeInto(field, c.entered) : pasteInto(field, c.entered);
            const QString kept = typed && !c.keptTyped.isEmpty() ? c.keptTyped : c.kept;
            EXPECT_EQ(field.text(), kept) << c.what << (typed ? " (typed)" : " (pasted)");
        }
    }
}

TEST(NameField, ACharacterTypedInsideAFullNameKeepsTheCursorThere) {
    QLineEdit field;
    limitNameField(field, 5);
    field.setText(QStringLiteral("abcd🇬🇧"));
    field.setCursorPosition(2);
    typeInto(field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("abxcd"));
    EXPECT_EQ(field.cursorPosition(), 3);
}

}  // namespace
}  // namespace quorvane

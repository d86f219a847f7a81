#include "ui/name_field.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "foundation/outside_text.h"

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

QString marks(int count) {
    return QString(count, QChar(0x0301));
}

// A name field holds at most its limit of characters as a player sees them, and a typed name is cut as the
// same name pasted: a flag, an emoji with its skin tone, a family or a letter with its marks stays whole or
// goes whole, and what a keyboard commits as keys of their own after a refused character (a skin tone, a
// vowel sign, a virama, a mark) goes with it. What is kept is its own cut.
TEST(NameField, TypedOrPastedANameIsCutToTheSameWholeCharacters) {
    const QString family = QStringLiteral("👩\u200d👩\u200d👧");
    struct Case {
        const char* what;
        QString entered;
        QString kept;
        std::size_t limit = 5;
    };
    const std::vector<Case> cases{
        {"letters at the limit", QStringLiteral("abcde"), QStringLiteral("abcde")},
        {"letters over the limit", QStringLiteral("abcdefg"), QStringLiteral("abcde")},
        {"a flag as the last character", QStringLiteral("abcd🇬🇧"), QStringLiteral("abcd🇬🇧")},
        {"a flag past the limit", QStringLiteral("abcde🇬🇧"), QStringLiteral("abcde")},
        {"flags keep their pairs", QStringLiteral("🇬🇧🇫🇷🇩🇪🇮🇹🇪🇸🇵🇹"), QStringLiteral("🇬🇧🇫🇷🇩🇪🇮🇹🇪🇸")},
        {"a skin-toned emoji as the last character", QStringLiteral("abcd👋🏽"), QStringLiteral("abcd👋🏽")},
        {"a skin-toned emoji past the limit", QStringLiteral("abcde👋🏽"), QStringLiteral("abcde")},
        {"a family as the last character", QStringLiteral("abcd") + family, QStringLiteral("abcd") + family},
        {"a letter's marks after the limit's last letter", QStringLiteral("abcde\u0308\u0301f"),
         QStringLiteral("abcde\u0308\u0301")},
        {"a Devanagari conjunct with its vowel sign as the last character", QStringLiteral("aनमस्ते"),
         QStringLiteral("aनमस्ते"), 4},
        {"a vowel sign of a refused letter", QStringLiteral("abcdeनि"), QStringLiteral("abcde")},
        {"a virama of a refused letter", QStringLiteral("abcdeक्ष"), QStringLiteral("abcde")},
        {"a Unicode 15 mark on the last letter", QStringLiteral("abcdಕೳ"), QStringLiteral("abcdಕೳ")},
        {"a Unicode 15 mark of a refused letter", QStringLiteral("abcdeಕೳ"), QStringLiteral("abcde")},
        {"marks without end after a refused flag", QStringLiteral("abcd🇬🇧🇫🇷") + marks(42), QStringLiteral("abcd🇬🇧")},
        {"a long name cut before a consonant with its virama and vowel sign",
         QStringLiteral(
             "Priya 👋🏽 मेरी जगत् ಕೳ 🇮🇳🇳🇵 Sharma-Rao काव्या "
             "👩🏽\u200d💻"),
         QStringLiteral("Priya 👋🏽 मेरी जगत् ಕೳ 🇮🇳🇳🇵 Sharma-Rao का"), 32},
    };
    for (const Case& c : cases) {
        for (const bool typed : {true, false}) {
            QLineEdit field;
            limitNameField(field, c.limit);
            typed ? typeInto(field, c.entered) : pasteInto(field, c.entered);
            const std::string kept = field.text().toStdString();
            EXPECT_EQ(field.text().toStdString(), c.kept.toStdString()) << c.what << (typed ? " (typed)" : " (pasted)");
            EXPECT_EQ(cleanName(kept, c.limit), kept) << c.what << (typed ? " (typed)" : " (pasted)");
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
    // What was refused is the flag at the end: a mark typed next joins the letter kept before the cursor.
    typeInto(field, QStringLiteral("\u0301"));
    EXPECT_EQ(field.text(), QStringLiteral("abx\u0301cd"));
}

}  // namespace
}  // namespace quorvane

#include "ui/name_field.h"

#include <algorithm>
#include <memory>
#include <string>

#include <QLineEdit>
#include <QString>

#include "foundation/graphemes.h"
#include "foundation/outside_text.h"

namespace quorvane {
namespace {

// What a name field holds once it has cut a text: the whole text the player entered, and what the field
// shows of it. Until the next other change, what the player types or pastes at the cursor the cut left goes
// into the whole text at its own cursor, and the field shows that text cut: a character refused stays
// refused with what joins it afterwards (its skin tone, a vowel sign, a virama, the other half of a flag),
// as the same text pasted in one piece would be. A whole text longer than the field may hold is forgotten.
struct CutNameFieldText {
    QString whole;
    int wholeCursor = 0;
    QString shown;
    int shownCursor = 0;
    bool remembered = false;
    bool cutting = false;  // the field's text is being set to the cut
};

// The text of an insertion into `before` at `cursor` that made `after`, or a null string when `after` is
// not one.
QString insertedAt(const QString& before, int cursor, const QString& after) {
    const qsizetype added = after.size() - before.size();
    if (added <= 0 || !after.startsWith(QStringView(before).first(cursor)) ||
        !after.endsWith(QStringView(before).sliced(cursor)))
        return {};
    return after.mid(cursor, added);
}

}  // namespace

void limitNameField(QLineEdit& field, std::size_t maxCharacters) {
    auto cut = std::make_shared<CutNameFieldText>();
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field, maxCharacters, cut](const QString& text) {
        if (cut->cutting)
            return;
        QString whole = text;
        int cursor = field.cursorPosition();
        if (cut->remembered) {
            const QString inserted = insertedAt(cut->shown, cut->shownCursor, text);
            if (!inserted.isNull() && cursor == cut->shownCursor + inserted.size()) {
                whole = cut->whole;
                whole.insert(cut->wholeCursor, inserted);
                cursor = cut->wholeCursor + static_cast<int>(inserted.size());
            }
        }
        cut->remembered = false;
        const std::string entered = whole.toStdString();
        QString kept = whole;
        if (graphemeCount(entered) > maxCharacters) {
            kept = QString::fromStdString(cleanName(entered, maxCharacters));
            cut->remembered = whole.size() <= field.maxLength();  // as much as the field itself may hold
            cut->whole = whole;
            cut->wholeCursor = cursor;
        }
        if (kept != text) {
            cut->cutting = true;
            field.setText(kept);
            field.setCursorPosition(std::min(cursor, static_cast<int>(kept.size())));
            cut->cutting = false;
        }
        cut->shown = kept;
        cut->shownCursor = field.cursorPosition();
    });
}

}  // namespace quorvane

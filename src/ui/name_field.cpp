#include "ui/name_field.h"

#include <algorithm>
#include <string>

#include <QLineEdit>
#include <QString>

#include "foundation/graphemes.h"
#include "foundation/outside_text.h"

namespace quorvane {

void limitNameField(QLineEdit& field, std::size_t maxCharacters) {
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field, maxCharacters](const QString& text) {
        const std::string typed = text.toStdString();
        if (graphemeCount(typed) <= maxCharacters)
            return;
        const QString kept = QString::fromStdString(cleanName(typed, maxCharacters));
        const int cursor = field.cursorPosition();
        field.setText(kept);
        field.setCursorPosition(std::min(cursor, static_cast<int>(kept.size())));
    });
}

}  // namespace quorvane

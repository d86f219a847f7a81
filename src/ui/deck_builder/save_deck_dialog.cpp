/*
 * Asks for a deck name in a dialog on the given page and answers with the cleaned text. The
 * constructor builds the body, adds the buttons, presents the dialog and then moves the focus to
 * the field. After that, Enter and the Save button both lead to save(), which alone decides
 * whether the typed name is good enough to answer with.
 */
#include "ui/deck_builder/save_deck_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/outside_text.h"
#include "ui/theme.h"

namespace quorvane {

SaveDeckDialog::SaveDeckDialog(QWidget* page, const QString& initialName)
    : InWindowDialog(page, QStringLiteral("Save Deck")) {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Deck Name"), body);
    label->setStyleSheet(theme::textStyle(theme::colors::softText) + QStringLiteral(" ") +
                         theme::fontSize(theme::type::small));
    column->addWidget(label);
    field_ = new QLineEdit(initialName, body);
    field_->setPlaceholderText(QStringLiteral("Enter a name for your deck"));
    field_->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %2; "
                       "border-radius: 6px; padding: 8px; }")
            .arg(theme::css(theme::colors::saveFieldFill), theme::css(theme::colors::saveFieldOutline)));
    connect(field_, &QLineEdit::returnPressed, this, &SaveDeckDialog::save);
    column->addWidget(field_);
    auto* note = new QLabel(QStringLiteral("If a deck with this name exists, it will be overwritten."), body);
    note->setStyleSheet(theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") +
                        theme::fontSize(theme::type::caption));
    note->setWordWrap(true);
    column->addWidget(note);
    setBody(body);
    // The empty text is what Cancel answers with. A caller can tell it from a real name because
    // save() never answers with an empty one.
    addButton({QStringLiteral("Cancel"), QString()});
    addActionButton(QStringLiteral("Save"), theme::colors::saveChoice, [this] { save(); });
    present();
    // The focus is set after present(), so that the user can type over the prefilled name without
    // clicking first.
    field_->setFocus(Qt::OtherFocusReason);
}

void SaveDeckDialog::save() {
    // A name that shows nothing (blank, or only invisible characters) names no deck.
    const QString name = QString::fromStdString(cleanName(field_->text().toStdString()));
    if (!name.isEmpty())
        answer(name);
}

}  // namespace quorvane

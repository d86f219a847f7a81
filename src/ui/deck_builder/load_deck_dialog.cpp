/*
 * Shows saved decks as clickable rows and reports the picked deck's name as the dialog's answer.
 * The dialog owns a copy of the JSON rows, and the visible list is rebuilt from it at the start
 * and after a deletion. Deleting runs through a second, asynchronous question: its answer calls
 * the caller's delete action, and only on success are the rows dropped from the stored list. Rows
 * are identified by their stored name throughout, while the name on screen may be substituted or
 * cut.
 */
#include "ui/deck_builder/load_deck_dialog.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/elided_label.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// A missing key and a value of another type both read as empty text, so a malformed row is still
// listed instead of raising a JSON type error.
std::string rowText(const Json& row, const char* key) {
    auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Keeps an absent value apart from an empty text, a difference rowText() drops.
std::optional<std::string> rowOptionalText(const Json& row, const char* key) {
    auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// Only JSON integers count: true, 1.0 and "1" all read as 0.
std::int64_t rowInteger(const Json& row, const char* key) {
    auto found = row.find(key);
    return found != row.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// One saved deck of the load dialog; a click anywhere but on its delete button picks it.
class SavedDeckRow : public QWidget {
public:
    // The row keeps onPick for its own mouse handling, while onDelete moves into the button's
    // connection and lives there.
    SavedDeckRow(const Json& row, std::function<void()> onPick, std::function<void()> onDelete, QWidget* parent)
        : QWidget(parent), onPick_(std::move(onPick)) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("savedDeckRow"));
        // A QWidget subclass does not paint its style sheet background without this attribute. The
        // object name in the selector keeps the background off the child widgets.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#savedDeckRow { background: %1; border-radius: 8px; }")
                          .arg(theme::css(theme::colors::savedDeckRow)));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 8, 6, 8);
        const bool valid = rowInteger(row, "is_valid") == 1;
        auto* status = new QLabel(theme::icon(valid ? 0xe86c : 0xe002), this);
        status->setFont(theme::iconFont(theme::iconSize::control));
        status->setStyleSheet(valid ? theme::textStyle(theme::colors::validText)
                                    : theme::textStyle(theme::colors::invalidText));
        line->addWidget(status);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* name = new ElidedLabel(shownName(rowText(row, "deck_name"), QStringLiteral("Unnamed deck")), this);
        name->setObjectName(QStringLiteral("deckName"));
        name->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        texts->addWidget(name);
        auto* detail = new QHBoxLayout();
        const int total = static_cast<int>(rowInteger(row, "total_cards"));
        auto* size = new QLabel(QStringLiteral("%1 cards").arg(total), this);
        size->setStyleSheet(isPlayableDeckSize(total) ? theme::textStyle(theme::colors::validText)
                                                      : theme::textStyle(theme::colors::invalidText));
        detail->addWidget(size);
        auto* dot = new QLabel(QStringLiteral("•"), this);
        dot->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
        detail->addWidget(dot);
        auto* age = new QLabel(formatDeckDate(rowOptionalText(row, "updated_at"), QDateTime::currentDateTime()), this);
        age->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
        detail->addWidget(age);
        detail->addStretch(1);
        texts->addLayout(detail);
        line->addLayout(texts, 1);
        auto* remove = new QToolButton(this);
        remove->setAutoRaise(true);
        remove->setIcon(theme::iconImage(0xe872, theme::argb(theme::colors::errorText)));
        remove->setToolTip(QStringLiteral("Delete deck"));
        // The button consumes its own left clicks, so they do not reach the row's
        // mouseReleaseEvent() and pick the deck as well.
        connect(remove, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
        line->addWidget(remove);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release and only inside the row, so dragging off the row before letting go
        // cancels the pick.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onPick_();
    }

private:
    std::function<void()> onPick_;
};

}  // namespace

// The list widget and its layout must exist before rebuildRows() fills them, and the rows are in
// place before the dialog is presented.
LoadDeckDialog::LoadDeckDialog(QWidget* page, std::vector<Json> decks, DeleteAction onDelete)
    : InWindowDialog(page, QStringLiteral("Load Deck")), decks_(std::move(decks)), onDelete_(std::move(onDelete)) {
    auto* scroll = new QScrollArea(this);
    scroll->setFixedSize(400, 400);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // names are cut to the row's width
    // The scroll area takes ownership in setWidget(), so no parent is given.
    list_ = new QWidget();
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(6);
    scroll->setWidget(list_);
    setBody(scroll);
    setBoxWidth(448);
    addButton({QStringLiteral("Cancel"), QString()});
    rebuildRows();
    present();
}

LoadDeckDialog::~LoadDeckDialog() = default;

// Rows replaced by rebuildRows() stay children of the list until the event loop deletes them, so
// hidden ones are skipped. The full text is returned, not the version cut to the row's width.
QStringList LoadDeckDialog::rowNames() const {
    QStringList names;
    for (auto* label : list_->findChildren<ElidedLabel*>(QStringLiteral("deckName")))
        if (!label->parentWidget()->isHidden())
            names << label->fullText();
    return names;
}

void LoadDeckDialog::rebuildRows() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hiding takes effect at once, while deleteLater() waits for the event loop, which
            // keeps a row alive through any handler of its own still running. rowNames() relies on
            // the hidden flag in between.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget. The
        // trailing stretch is an item without a widget.
        delete item;
    }
    if (decks_.empty()) {
        auto* none = new QLabel(QStringLiteral("No saved decks"), list_);
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
        rows_->addWidget(none, 1);
        return;
    }
    for (const Json& row : decks_) {
        const std::string name = rowText(row, "deck_name");
        // The callbacks hold their own copy of the name, so they do not depend on the entry in
        // decks_, which a deletion may move or remove. The answer is the stored name, not the
        // "Unnamed deck" substitute.
        rows_->addWidget(new SavedDeckRow(
            row, [this, name] { answer(QString::fromStdString(name)); }, [this, name] { confirmDelete(name); }, list_));
    }
    rows_->addStretch(1);
}

void LoadDeckDialog::confirmDelete(const std::string& deckName) {
    // The question is answered later, when this dialog may already be gone; the guarded pointer
    // then reads as null, where a captured this would dangle.
    QPointer<LoadDeckDialog> self = this;
    // Only the wording uses the substituted name, cut to 300 px; the deletion below works with the
    // unchanged deckName.
    InWindowDialog::open(parentWidget(), QStringLiteral("Delete Deck?"),
                         QStringLiteral("Are you sure you want to delete \"%1\"?\n\nThis cannot be undone.")
                             .arg(isolated(QFontMetrics(font()).elidedText(
                                 shownName(deckName, QStringLiteral("Unnamed deck")), Qt::ElideRight, 300))),
                         {{QStringLiteral("Cancel"), QStringLiteral("no")},
                          {QStringLiteral("Delete"), QStringLiteral("yes"), theme::colors::danger}},
                         [self, deckName](const QString& answer) {
                             if (!self || answer != QStringLiteral("yes"))
                                 return;
                             // An unset delete action counts as a failed deletion and leads to the
                             // same message.
                             const bool deleted = self->onDelete_ && self->onDelete_(deckName);
                             // Checked again because the delete action is outside code that may
                             // have destroyed the dialog while it ran.
                             if (!self)
                                 return;
                             if (!deleted) {
                                 showMessageBar(self->parentWidget(), QStringLiteral("Failed to delete deck"),
                                                theme::argb(theme::colors::danger));
                                 return;
                             }
                             // Removes each row with this name: if two rows are both called
                             // "Aggro", both go after one successful deletion. Rows without a
                             // readable name compare as empty text.
                             std::erase_if(self->decks_,
                                           [&](const Json& row) { return rowText(row, "deck_name") == deckName; });
                             self->rebuildRows();
                             if (self->decks_.empty())
                                 self->dismiss();
                         });
}

}  // namespace quorvane

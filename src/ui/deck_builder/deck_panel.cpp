/*
 * Builds the deck column once as a two-page stack, a loading text and the real content, and from
 * then on only rewrites those widgets. refresh() reads the controller's current draft, picks the
 * page, fills the header from the draft's size, errors and warnings, and then passes the update on
 * to the pickers, the statistics and the list. Nothing here listens to the controller, so
 * refresh() has to be called after the draft changes for the header to follow. The text getters
 * read the labels back and so report the state of the last refresh.
 */
#include "ui/deck_builder/deck_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "decks/deck_builder_controller.h"
#include "ui/deck_builder/card_choice_picker.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/deck_builder/deck_list.h"
#include "ui/deck_builder/deck_stats_view.h"
#include "ui/deck_builder/relic_picker.h"
#include "ui/theme.h"

namespace quorvane {

// The controller is kept by reference and handed on to the pickers and the list, so it must
// outlive the panel.
DeckPanel::DeckPanel(DeckBuilderController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    stack_ = new QStackedLayout(this);
    loading_ = new QLabel(QStringLiteral("Loading…"), this);
    // The field is declared as a plain QWidget, so the cast back to the label created just above
    // is needed to reach setAlignment.
    static_cast<QLabel*>(loading_)->setAlignment(Qt::AlignCenter);
    stack_->addWidget(loading_);

    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(content_);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::colors::deckPanelHeader)));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(12, 10, 12, 10);
    headerColumn->setSpacing(6);
    auto* titleRow = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Your Deck"), header);
    title->setStyleSheet(QStringLiteral("color: white; ") + theme::fontSize(theme::type::section) +
                         QStringLiteral(" font-weight: bold; background: transparent;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    badge_ = new QLabel(header);
    titleRow->addWidget(badge_);
    headerColumn->addLayout(titleRow);
    auto* statusRow = new QHBoxLayout();
    statusIcon_ = new QLabel(header);
    statusIcon_->setFont(theme::iconFont(theme::type::lead));
    statusRow->addWidget(statusIcon_);
    status_ = new QLabel(header);
    statusRow->addWidget(status_);
    warning_ = new QLabel(header);
    warning_->setStyleSheet(theme::textStyle(theme::colors::deckWarningText) +
                            QStringLiteral(" background: transparent;"));
    statusRow->addWidget(warning_);
    statusRow->addStretch(1);
    headerColumn->addLayout(statusRow);
    error_ = new QLabel(header);
    // Plain text shows a message exactly as written; with automatic detection, markup inside an
    // error message would be rendered.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(
        QStringLiteral("color: %1; background: rgba(229,57,53,0.25); border: 1px solid "
                       "%2; border-radius: 6px; padding: 6px;")
            .arg(theme::css(theme::colors::deckErrorText), theme::css(theme::colors::deckErrorOutline)));
    headerColumn->addWidget(error_);
    column->addWidget(header);

    scroll_ = new QScrollArea(content_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* inner = new QWidget();
    auto* list = new QVBoxLayout(inner);
    list->setContentsMargins(4, 6, 4, 6);
    list->setSpacing(6);
    champion_ = new CardChoicePicker(CardChoicePicker::Kind::champion, controller_, inner);
    castle_ = new CardChoicePicker(CardChoicePicker::Kind::castle, controller_, inner);
    relic_ = new RelicPicker(controller_, inner);
    stats_ = new DeckStatsView(inner);
    list_ = new DeckList(controller_, inner);
    // The parts have different pointer types, so the list type is spelled out to convert them to
    // QWidget*. Their order here is the order from top to bottom.
    for (QWidget* part : std::initializer_list<QWidget*>{champion_, castle_, relic_, stats_, list_})
        list->addWidget(part);
    list->addStretch(1);
    scroll_->setWidget(inner);
    column->addWidget(scroll_, 1);
    stack_->addWidget(content_);
    // Must stay last: refresh() uses the stack, the labels and the child parts, whose pointers are
    // unset until the lines above have run.
    refresh();
}

void DeckPanel::refresh() {
    const DeckDraft* draft = controller_.draft();
    // Without a draft only the page changes. The header labels and badgeGreen_ keep their values
    // from the previous refresh.
    if (!draft) {
        stack_->setCurrentWidget(loading_);
        return;
    }
    stack_->setCurrentWidget(content_);
    const int total = draft->totalCards();
    // The colour comes from isPlayableDeckSize() while the range in the badge text is a literal,
    // so a change of the limits has to be made in both places.
    badgeGreen_ = isPlayableDeckSize(total);
    badge_->setText(QStringLiteral("%1 / 60-100").arg(total));
    badge_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; border-radius: 10px; padding: 2px 10px; "
                                         "background: %1;")
                              .arg(theme::css(badgeGreen_ ? theme::colors::success : theme::colors::danger)));
    const auto errors = draft->errors();
    const auto warnings = draft->warnings();
    // Only errors decide validity; a deck with warnings alone still gets the ready text.
    const bool valid = errors.empty();
    statusIcon_->setText(theme::icon(valid ? 0xe86c : 0xe002));
    statusIcon_->setStyleSheet(
        valid ? theme::textStyle(theme::colors::validText) + QStringLiteral(" background: transparent;")
              : theme::textStyle(theme::colors::invalidText) + QStringLiteral(" background: transparent;"));
    status_->setText(valid ? QStringLiteral("Deck is valid and ready to play!")
                           : deckIssueSummary(static_cast<int>(errors.size())));
    status_->setStyleSheet(
        valid ? theme::textStyle(theme::colors::validText) + QStringLiteral(" background: transparent;")
              : theme::textStyle(theme::colors::invalidText) + QStringLiteral(" background: transparent;"));
    // Warnings give way to errors: with one error and two warnings this label is emptied and
    // hidden, with no error and two warnings it shows deckWarningSummary(2).
    warning_->setText(valid && !warnings.empty() ? deckWarningSummary(static_cast<int>(warnings.size())) : QString());
    warning_->setVisible(valid && !warnings.empty());
    // front() on an empty list is undefined, hence the check first. Further errors appear only in
    // the count given by the status text.
    error_->setText(errors.empty() ? QString() : QString::fromStdString(errors.front().message));
    error_->setVisible(!errors.empty());

    champion_->refresh();
    castle_->refresh();
    relic_->refresh();
    // The statistics view has no controller to read from, so it is given the draft itself, unlike
    // its neighbours.
    stats_->setDraft(*draft);
    list_->refresh();
}

QString DeckPanel::countBadgeText() const {
    return badge_->text();
}

QString DeckPanel::statusText() const {
    return status_->text();
}

QString DeckPanel::warningText() const {
    // isHidden() reflects the label's own flag set in refresh(), so the answer is right even while
    // the panel is not on screen, where isVisible() would be false.
    return warning_->isHidden() ? QString() : warning_->text();
}

QString DeckPanel::errorBoxText() const {
    return error_->isHidden() ? QString() : error_->text();
}

}  // namespace quorvane

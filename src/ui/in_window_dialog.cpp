/*
 * Builds a dialog as a child widget that covers its page, shades it and centres a box of title,
 * text, optional body and buttons. Callers use open(), or construct it, add the parts and the
 * handler, and call present() last. Answer buttons, a press outside the box and Escape all end in
 * answer(), which hides the dialog, schedules its deletion and calls the handler. An event filter
 * on the page keeps the dialog's geometry equal to the page's, and the resize that follows places
 * the box again.
 */
#include "ui/in_window_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

QString dialogButtonStyle(quint32 color) {
    // Colour 0 stands for the plain button grey. name() writes #RRGGBB, so an alpha in the colour
    // is dropped.
    const QColor fill = theme::argb(color == 0 ? theme::colors::plainButton : color);
    return QStringLiteral(
               "QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
               "padding: 8px 16px; font-weight: bold; }"
               "QPushButton:hover { background: %2; }")
        .arg(fill.name(), fill.lighter(120).name());
}

}  // namespace

QWidget* InWindowDialog::pageOf(QWidget* widget) {
    QWidget* page = widget;
    while (page->parentWidget() && !qobject_cast<Router*>(page->parentWidget()))
        page = page->parentWidget();
    return page;
}

InWindowDialog* InWindowDialog::open(QWidget* page, const QString& title, const QString& text,
                                     const std::vector<DialogButton>& buttons, AnswerHandler onAnswer) {
    auto* dialog = new InWindowDialog(page, title, text);
    for (const auto& button : buttons)
        dialog->addButton(button);
    dialog->setAnswerHandler(std::move(onAnswer));
    dialog->present();
    return dialog;
}

InWindowDialog::InWindowDialog(QWidget* page, const QString& title, const QString& text) : QWidget(page) {
    setObjectName(QStringLiteral("inWindowDialog"));
    setFocusPolicy(Qt::StrongFocus);
    box_ = new QFrame(this);
    box_->setObjectName(QStringLiteral("dialogBox"));
    // The selector names the box because QLabel is itself a QFrame; a bare QFrame rule would give
    // the labels the fill and the rounded corners too.
    box_->setStyleSheet(QStringLiteral("QFrame#dialogBox { background: %1; border-radius: 16px; }"
                                       "QLabel { color: %2; }")
                            .arg(theme::css(theme::colors::dialogFill), theme::css(theme::colors::dialogLabel)));
    content_ = new QVBoxLayout(box_);
    content_->setContentsMargins(24, 22, 24, 18);
    content_->setSpacing(14);
    title_ = new QLabel(title, box_);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(theme::plainFont(theme::type::pageTitle, true));
    title_->setWordWrap(true);
    content_->addWidget(title_);
    text_ = new QLabel(text, box_);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(theme::plainFont(theme::type::control));
    text_->setVisible(!text.isEmpty());
    content_->addWidget(text_);
    buttons_ = new QHBoxLayout();
    buttons_->setSpacing(8);
    // The stretch comes first, so it takes the spare width and pushes the buttons to the right.
    buttons_->addStretch(1);
    content_->addLayout(buttons_);
    page->installEventFilter(this);
    setGeometry(page->rect());
}

void InWindowDialog::setTitleColor(const QColor& color) {
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
}

void InWindowDialog::setBody(QWidget* body) {
    // The last item is the button row, so the body goes just before it: with title, text and row,
    // count() is 3 and the index is 2. A second body lands below the first.
    content_->insertWidget(content_->count() - 1, body);
}

QPushButton* InWindowDialog::addButton(const DialogButton& choice) {
    auto* button = new QPushButton(choice.label, box_);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(dialogButtonStyle(choice.color));
    const QString answerText = choice.answer;
    connect(button, &QPushButton::clicked, this, [this, answerText] { answer(answerText); });
    buttons_->addWidget(button);
    return button;
}

QPushButton* InWindowDialog::addActionButton(const QString& label, quint32 color, std::function<void()> onPress) {
    auto* button = new QPushButton(label, box_);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(dialogButtonStyle(color));
    connect(button, &QPushButton::clicked, this, [onPress = std::move(onPress)] { onPress(); });
    buttons_->addWidget(button);
    return button;
}

void InWindowDialog::setBoxWidth(int width) {
    boxWidth_ = width;
    placeBox();
}

void InWindowDialog::present() {
    placeBox();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void InWindowDialog::answer(const QString& answer) {
    if (answered_)
        return;
    answered_ = true;
    hide();
    // Deletion waits for the event loop because this can run inside the clicked signal of one of
    // the dialog's own buttons. The handler is moved to a local before it is called, so it can run
    // at most once and an empty one is skipped.
    deleteLater();
    if (auto handler = std::move(onAnswer_))
        handler(answer);
}

QString InWindowDialog::title() const {
    return title_->text();
}

QString InWindowDialog::text() const {
    return text_->text();
}

QPushButton* InWindowDialog::button(const QString& label) const {
    for (auto* button : box_->findChildren<QPushButton*>())
        if (button->text() == label)
            return button;
    return nullptr;
}

bool InWindowDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void InWindowDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::argb(theme::colors::dialogShade));
}

void InWindowDialog::mousePressEvent(QMouseEvent* event) {
    // The event stays accepted, so a press on the box or the shade does not travel on to the page
    // below.
    if (!box_->geometry().contains(event->position().toPoint()))
        dismiss();
}

void InWindowDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InWindowDialog::resizeEvent(QResizeEvent*) {
    placeBox();
}

void InWindowDialog::placeBox() {
    // With the default width a page 1280 wide gives min(400, 1248) = 400, one of 300 gives 268,
    // and below 152 the box stays at 120.
    const int width = std::min(boxWidth_, std::max(120, this->width() - 32));
    // Wrapped labels make the height depend on the width, so the layout is asked first; without a
    // positive answer the size hint serves.
    const int height = std::min(
        box_->layout()->heightForWidth(width) > 0 ? box_->layout()->heightForWidth(width) : box_->sizeHint().height(),
        std::max(80, this->height() - 32));
    box_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

}  // namespace quorvane

/*
 * Shows one story beat as a framed text box and turns taps into either "finish this line" or "next
 * beat". setBeat copies the beat and starts the line; a timer then lengthens shownText_ until
 * finishTyping ends it, and paintEvent draws whatever shownText_ holds. The typing_ flag steers
 * the rest: it decides what a tap does and whether the blinking arrow shows. The box takes the
 * keyboard focus when it is shown or gets a new beat while visible, so that keys reach it.
 */
#include "ui/story/dialogue_box.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/shell/animation_controller.h"
#include "ui/story/character_metadata.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr double kBoxRadius = 12;
constexpr char16_t kArrowDownIcon = 0xe313;  // keyboard_arrow_down
const QColor kNarratorBorder(0x75, 0x75, 0x75);
const QColor kNoMetadataColor = theme::argb(theme::colors::storyUnknownSpeakerTab);

}  // namespace

// The blink runs from the start and without pause, also while a line is typed; paintEvent uses its
// value only when the arrow shows.
DialogueBox::DialogueBox(QWidget* parent) : QWidget(parent), blink_(std::make_unique<AnimationController>(500)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(blink_.get(), &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    blink_->start(AnimationController::Mode::pingPong);
}

// Defined here because the header only forward-declares AnimationController, and the unique_ptr
// needs the complete type to delete it.
DialogueBox::~DialogueBox() {
    typingTimer_.cancel();
}

QSize DialogueBox::sizeHint() const {
    return QSize(800, 200);
}

QString DialogueBox::speakerNameOf(const std::string& speakerId) {
    const CharacterMetadata metadata = CharacterMetadata::getMetadata(speakerId);
    if (!metadata.displayName.empty())
        return QString::fromStdString(metadata.displayName);
    return QString::fromStdString(formatCharacterWords(speakerId));
}

// The unknown-speaker colour serves as the mark for "not in the table". Other colours keep hue and
// saturation but get one fixed lightness, so the white tab text has a similar dark ground for each
// speaker.
QColor DialogueBox::speakerColorOf(const std::string& speakerId) {
    const QColor color = CharacterMetadata::getMetadata(speakerId).color;
    if (color == theme::argb(theme::colors::storyUnknownSpeaker))
        return kNoMetadataColor;
    return QColor::fromHslF(color.hslHueF(), color.hslSaturationF(), 0.35);
}

// A narrator beat shows no tab even when it names a speaker.
QString DialogueBox::speakerTabText() const {
    if (isNarrator() || !beat_.speaker)
        return {};
    return speakerNameOf(*beat_.speaker);
}

QColor DialogueBox::borderColor() const {
    if (isNarrator())
        return kNarratorBorder;
    return speakerColorOf(beat_.speaker.value_or(""));
}

// Compares addresses, not contents: the overlay passes the current beat again on every rebuild,
// and a line half typed must not start over. The stored pointer is only compared; all reading goes
// through the copy in beat_. Null leaves the box as it was.
void DialogueBox::setBeat(const StoryBeat* beat) {
    if (!beat || beat == beatIdentity_)
        return;
    beatIdentity_ = beat;
    beat_ = *beat;
    startTypewriter();
    // While the box is hidden this is left to showEvent.
    if (isVisible() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
}

// The old timer is cancelled first so that it cannot add characters to the new line. Empty text
// takes the branch without a timer, so the arrow is there at once.
void DialogueBox::startTypewriter() {
    typingTimer_.cancel();
    shownCharacters_ = 0;
    shownText_.clear();
    fullText_ = QString::fromStdString(beat_.text.value_or(""));
    if (!fullText_.isEmpty() && beat_.textEffect == "typewriter") {
        typing_ = true;
        typingTimer_.startPeriodic(kTypewriterMs, [this] {
            if (shownCharacters_ < fullText_.size()) {
                // The count is in UTF-16 units, of which an emoji takes two. For "a" plus an emoji
                // (3 units) the first tick shows 1 unit; the second reaches 2, finds a high
                // surrogate and goes on to 3.
                ++shownCharacters_;
                // A character outside the basic plane is shown whole.
                if (shownCharacters_ < fullText_.size() && fullText_[shownCharacters_ - 1].isHighSurrogate())
                    ++shownCharacters_;
                shownText_ = fullText_.left(shownCharacters_);
                update();
            }
            // Checked in the same tick that shows the last character, so the arrow does not come a
            // tick late: "Hi" is complete after two ticks, 60 ms.
            if (shownCharacters_ >= fullText_.size())
                finishTyping();
        });
    } else {
        shownText_ = fullText_;
        shownCharacters_ = static_cast<int>(fullText_.size());
        typing_ = false;
    }
    update();
}

// Ends a line the same way whether it ran out, was tapped or was hidden; calling it on a finished
// line changes nothing visible.
void DialogueBox::finishTyping() {
    typingTimer_.cancel();
    shownText_ = fullText_;
    shownCharacters_ = static_cast<int>(fullText_.size());
    typing_ = false;
    update();
}

// One tap does one thing: the tap that completes a line never advances as well, so the reader sees
// the whole line before it goes.
void DialogueBox::tap() {
    if (typing_) {
        finishTyping();
        return;
    }
    if (onAdvance)
        onAdvance();
}

void DialogueBox::mousePressEvent(QMouseEvent* event) {
    // Accepting stops the press here; otherwise it would go on to the overlay, which passes
    // presses to what lies below.
    event->accept();
    tap();
}

void DialogueBox::keyPressEvent(QKeyEvent* event) {
    const bool answerKey =
        event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Without the repeat check a held key would run through line after line. Ignored keys go on to
    // the parent widget.
    if (!answerKey || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
    tap();
}

void DialogueBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void DialogueBox::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (typing_)
        finishTyping();
}

void DialogueBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = borderColor();
    const QString tab = speakerTabText();
    // The strip for the tab stays free even when there is none, so the box does not jump between
    // beats with and without a speaker.
    const QRectF box = QRectF(rect()).adjusted(1, kTabHeight, -1, -1);

    QPainterPath shape;
    if (tab.isEmpty()) {
        shape.addRoundedRect(box, kBoxRadius, kBoxRadius);
    } else {
        // The tab sits on the top-left edge, whose corner is then square.
        shape.moveTo(box.topLeft());
        // Runs clockwise from the square corner; Qt counts angles anticlockwise, hence the sweeps
        // of -90.
        shape.lineTo(box.right() - kBoxRadius, box.top());
        shape.arcTo(box.right() - 2 * kBoxRadius, box.top(), 2 * kBoxRadius, 2 * kBoxRadius, 90, -90);
        shape.lineTo(box.right(), box.bottom() - kBoxRadius);
        shape.arcTo(box.right() - 2 * kBoxRadius, box.bottom() - 2 * kBoxRadius, 2 * kBoxRadius, 2 * kBoxRadius, 0,
                    -90);
        shape.lineTo(box.left() + kBoxRadius, box.bottom());
        shape.arcTo(box.left(), box.bottom() - 2 * kBoxRadius, 2 * kBoxRadius, 2 * kBoxRadius, 270, -90);
        shape.closeSubpath();
    }
    painter.fillPath(shape, theme::argb(theme::colors::dialogueBoxFill));
    painter.setPen(QPen(border, 2));
    painter.drawPath(shape);

    if (!tab.isEmpty()) {
        const QFont tabFont = theme::plainFont(theme::type::lead, true);
        const double tabWidth = QFontMetricsF(tabFont).horizontalAdvance(tab) + 32;
        const QRectF tabRect(box.left(), 0, tabWidth, kTabHeight);
        QPainterPath tabShape;
        // The shape reaches one radius below the tab and the clip cuts that part off, so only the
        // upper corners look round and the tab meets the box in a straight edge.
        tabShape.addRoundedRect(tabRect.adjusted(0, 0, 0, kBoxRadius), kBoxRadius, kBoxRadius);
        painter.save();
        painter.setClipRect(tabRect);
        painter.fillPath(tabShape, border);
        painter.restore();
        painter.setPen(Qt::white);
        painter.setFont(tabFont);
        painter.drawText(tabRect, Qt::AlignCenter, tab);
    }

    // A text document is used for its line height of 150 percent. The formats are merged into
    // existing text, so they must follow setPlainText.
    QTextDocument document;
    QFont textFont = theme::plainFont(theme::type::section);
    textFont.setItalic(isNarrator());
    document.setDefaultFont(textFont);
    document.setPlainText(shownText_);
    document.setTextWidth(box.width() - 48);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(spacing);
    QTextCharFormat white;
    white.setForeground(Qt::white);
    cursor.mergeCharFormat(white);
    painter.save();
    painter.translate(box.left() + 24, box.top() + 20);
    // Text below this area is cut off, not scrolled: a box 200 px high has a body of 165 px and
    // shows 125 px of text.
    document.drawContents(&painter, QRectF(0, 0, box.width() - 48, box.height() - 40));
    painter.restore();

    if (isArrowVisible()) {
        // The opacity holds for all later drawing, so the arrow has to stay last.
        painter.setOpacity(blink_->value());
        painter.setPen(border.lighter(180));
        painter.setFont(theme::iconFont(theme::iconSize::panel));
        painter.drawText(QRectF(box.right() - 48, box.bottom() - 40, 36, 36), Qt::AlignCenter,
                         QString(QChar(kArrowDownIcon)));
    }
}

}  // namespace quorvane

/*
 * Lays the running dialogue over a match or the story stage: portraits, and either the dialogue
 * box or the choice panel at the bottom. Every change the controller signals goes through rebuild,
 * which reads the current beat, makes new portraits, fills one of the two bottom widgets, places
 * everything and sets the area that catches the mouse. Input goes the other way, from the box's
 * and panel's callbacks to the controller. The dim_ flag selects between a shade over the whole
 * area and a mask that leaves only the pieces.
 */
#include "ui/story/dialogue_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "ui/story/character_layer.h"
#include "ui/story/character_metadata.h"
#include "ui/story/choice_panel.h"
#include "ui/story/dialogue_box.h"
#include "ui/theme.h"

namespace quorvane {

CharacterPortrait::CharacterPortrait(std::string characterId, std::string expression, bool speaking,
                                     const SpeakerFade* fade, QWidget* parent)
    : QWidget(parent),
      characterId_(std::move(characterId)),
      expression_(std::move(expression)),
      speaking_(speaking),
      fade_(fade) {
    // Mouse events skip a portrait and go to the widget beneath it, so a tap on a figure does not
    // end there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kSize);
}

// With a fade, the opacity is looked up by character id and speaking_ plays no part; the fixed
// pair of values serves portraits made without one. The fade is not owned here.
double CharacterPortrait::opacity() const {
    if (fade_)
        return fade_->opacityOf(characterId_);
    return speaking_ ? 1.0 : kIdleOpacity;
}

void CharacterPortrait::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CharacterLook look = portraitLookOf(characterId_);
    painter.setOpacity(opacity());
    const QRectF card = QRectF(rect()).adjusted(12, 12, -12, -12);
    // Glow and border follow speaking_ at once; only the opacity moves gradually when the speaker
    // changes. The 12 px margin around the card gives the glow its room.
    if (speaking_)
        CharacterLayer::paintGlowAround(painter, card, 12, BoxShadow{look.color, 5, 20, {}});
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.fillPath(shape, theme::withAlpha(look.color, 0.3));
    if (speaking_) {
        painter.setPen(QPen(look.color, 3));
        painter.drawPath(shape);
    }
    painter.setPen(look.color);
    painter.setFont(theme::iconFont(theme::iconSize::hero));
    painter.drawText(QRectF(card.left(), card.top() + 30, card.width(), 100), Qt::AlignCenter,
                     QString(QChar(look.icon)));
    painter.setFont(theme::plainFont(theme::type::lead, true));
    painter.drawText(QRectF(card.left() + 6, card.top() + 150, card.width() - 12, 26),
                     Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(formatCharacterWords(characterId_)));
    QFont italic = theme::plainFont(theme::type::small);
    italic.setItalic(true);
    painter.setFont(italic);
    painter.setPen(theme::withAlpha(look.color, 0.7));
    painter.drawText(QRectF(card.left() + 6, card.top() + 180, card.width() - 12, 20),
                     Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(expression_));
}

// Both bottom widgets start hidden, and the closing call to rebuild shows a dialogue that is
// already under way. The controller's destruction leads to rebuild as well, which clears the
// overlay once controller_ is null; the callbacks test it for the same reason.
DialogueOverlay::DialogueOverlay(StoryController& controller, bool dim, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      dim_(dim),
      dialogueBox_(new DialogueBox(this)),
      choicePanel_(new ChoicePanel(this)) {
    dialogueBox_->hide();
    choicePanel_->hide();
    dialogueBox_->onAdvance = [this] {
        if (controller_)
            controller_->advanceDialogue();
    };
    choicePanel_->onSelect = [this](int index) {
        if (controller_)
            controller_->selectChoice(index);
    };
    connect(&portraitFade_.animation(), &AnimationController::ticked, this, [this] {
        // One fade serves all portraits, so each tick repaints them all.
        for (CharacterPortrait* portrait : portraits_)
            portrait->update();
    });
    connect(&controller, &StoryController::changed, this, &DialogueOverlay::rebuild);
    connect(&controller, &QObject::destroyed, this, &DialogueOverlay::rebuild);
    rebuild();
}

DialogueOverlay::~DialogueOverlay() = default;

// Safe guards come first: without a controller, a beat, a playback state or the controller's wish
// to show dialogue, everything is taken down. A choice beat without a list of choices is shown as
// an ordinary line in the dialogue box.
void DialogueOverlay::rebuild() {
    const StoryBeat* beat = controller_ ? controller_->currentBeat() : nullptr;
    showing_ = controller_ && controller_->isShowingDialogue() && beat && controller_->playbackState();
    if (!showing_) {
        dialogueBox_->hide();
        choicePanel_->hide();
        for (CharacterPortrait* portrait : portraits_)
            portrait->deleteLater();
        // Emptied at once although the widgets are deleted later, so that layout and hit area no
        // longer count them.
        portraits_.clear();
        updateHitArea();
        update();
        return;
    }
    const StoryPlaybackState& playback = *controller_->playbackState();
    shownQueue_ = playback.beatQueue;
    rebuildPortraits(playback, *beat);
    if (beat->type == BeatType::choice && beat->choices) {
        dialogueBox_->hide();
        choicePanel_->setChoices(*beat, controller_->storyState().flags);
        choicePanel_->show();
    } else {
        choicePanel_->hide();
        // Passing the same beat again is harmless, as the box keeps its progress for an unchanged
        // pointer.
        dialogueBox_->setBeat(beat);
        dialogueBox_->show();
    }
    // The order matters: layoutContent skips hidden widgets, so it needs the choice made above,
    // and updateHitArea reads the geometry that layoutContent has just set.
    layoutContent();
    updateHitArea();
    update();
}

// Portraits are made anew each time, while portraitFade_ lives on in the overlay and knows
// characters by id, so a running fade carries over to the new widgets. Positions are matched by
// exact text; a character at a position other than these three gets no portrait.
void DialogueOverlay::rebuildPortraits(const StoryPlaybackState& playback, const StoryBeat& beat) {
    for (CharacterPortrait* portrait : portraits_)
        portrait->deleteLater();
    portraits_.clear();
    std::vector<std::string> shown;
    for (const char* position : {"left", "center", "right"}) {
        for (const auto& [id, character] : playback.visibleCharacters) {
            if (character.position != position)
                continue;
            auto* portrait = new CharacterPortrait(id, character.expression, beat.speaker == id, &portraitFade_, this);
            portrait->show();
            // Later portraits lie on top where they overlap: right over centre over left.
            portrait->raise();
            portraits_.push_back(portrait);
            shown.push_back(id);
        }
    }
    portraitFade_.setCharacters(shown, beat.speaker);
}

// Must run only while a dialogue is showing, because placing the portraits dereferences the
// playback state. It asks isHidden and not isVisible, since children count as not visible until
// the overlay itself is shown.
void DialogueOverlay::layoutContent() {
    const int bottomWidth = width() - 2 * kMargin;
    if (!dialogueBox_->isHidden()) {
        dialogueBox_->setGeometry(kMargin, height() - kBoxBand, bottomWidth, kBoxHeight);
        dialogueBox_->raise();
    }
    if (!choicePanel_->isHidden()) {
        // The width goes first because the panel's sizeHint wraps the prompt at its present width.
        // The height found that way then sets the top edge, so the panel grows upwards from the
        // bottom margin.
        choicePanel_->resize(bottomWidth, choicePanel_->height());
        const int panelHeight = choicePanel_->sizeHint().height();
        choicePanel_->setGeometry(kMargin, height() - kMargin - panelHeight, bottomWidth, panelHeight);
        choicePanel_->raise();
    }
    const int top = height() - kPortraitLift - CharacterPortrait::kSize.height();
    for (CharacterPortrait* portrait : portraits_) {
        const auto& visible = controller_->playbackState()->visibleCharacters;
        const auto found = visible.find(portrait->characterId());
        // A character no longer in the playback state is placed in the centre.
        const std::string position = found == visible.end() ? "center" : found->second.position;
        int x = (width() - CharacterPortrait::kSize.width()) / 2;
        if (position == "left")
            x = kPortraitEdge;
        else if (position == "right")
            x = width() - kPortraitEdge - CharacterPortrait::kSize.width();
        portrait->move(x, top);
    }
}

void DialogueOverlay::resizeEvent(QResizeEvent*) {
    if (showing_)
        layoutContent();
    updateHitArea();
}

void DialogueOverlay::updateHitArea() {
    // Over a match the overlay covers only its pieces (box or panel, portraits), and taps elsewhere reach
    // the match; over the stage the scrim covers everything but passes taps on to the stage.
    setAttribute(Qt::WA_TransparentForMouseEvents, !showing_);
    if (!showing_ || dim_) {
        // Removes the mask an earlier dialogue may have left, which would otherwise also cut off
        // the shade.
        clearMask();
        return;
    }
    QRegion pieces;
    for (QWidget* piece : std::initializer_list<QWidget*>{dialogueBox_, choicePanel_})
        if (!piece->isHidden())
            pieces += piece->geometry();
    for (CharacterPortrait* portrait : portraits_)
        pieces += portrait->geometry();  // a mask also bounds what is drawn
    setMask(pieces);
}

// An ignored press is handed by Qt to the parent widget.
void DialogueOverlay::mousePressEvent(QMouseEvent* event) {
    // The scrim lets taps through to what lies below.
    event->ignore();
}

// Children are painted after their parent, so the shade lies behind the portraits, the box and the
// panel. Without dim_ nothing is painted here and the match stays at full brightness.
void DialogueOverlay::paintEvent(QPaintEvent*) {
    if (!showing_ || !dim_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), theme::argb(theme::colors::dialogueShade));
}

}  // namespace quorvane

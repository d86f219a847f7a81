#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "foundation/clock.h"
#include "story/story_beat.h"

namespace quorvane {

class AnimationController;

// The story's line of text at the bottom of the screen: the speaker's name tab, the line (typed out at
// 30 ms per character when its text effect is "typewriter", else whole at once) and a blinking arrow.
// A click, Space or Enter completes a line still being typed, and otherwise asks to advance; key repeats
// are ignored. Script texts are shown as plain text.
class DialogueBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTypewriterMs = 30;
    static constexpr int kTabHeight = 34;

    explicit DialogueBox(QWidget* parent = nullptr);
    ~DialogueBox() override;

    // A different beat object starts the line again; the same one leaves it as it is.
    void setBeat(const StoryBeat* beat);
    const StoryBeat& beat() const { return beat_; }

    const QString& shownText() const { return shownText_; }
    bool isTyping() const { return typing_; }
    // The name tab's text; empty when the beat shows none.
    QString speakerTabText() const;
    QColor borderColor() const;
    bool isArrowVisible() const { return !typing_; }

    // A tap on the box, from the mouse or the keyboard.
    void tap();

    // Called when the reader asks for the next beat.
    std::function<void()> onAdvance;

    // "narrator" -> "Narrator"; a character with metadata -> its display name.
    static QString speakerNameOf(const std::string& speakerId);
    // The metadata colour at lightness 0.35; white (no metadata) gives the theme's grey of an unknown speaker's tab.
    static QColor speakerColorOf(const std::string& speakerId);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A hidden box types no further: its line is complete when it shows again.
    void hideEvent(QHideEvent* event) override;

private:
    void startTypewriter();
    void finishTyping();
    bool isNarrator() const { return beat_.type == BeatType::narrator; }

    const StoryBeat* beatIdentity_ = nullptr;
    StoryBeat beat_;
    QString fullText_;
    QString shownText_;
    int shownCharacters_ = 0;
    bool typing_ = false;
    ScopedTimer typingTimer_;
    std::unique_ptr<AnimationController> blink_;
};

}  // namespace quorvane

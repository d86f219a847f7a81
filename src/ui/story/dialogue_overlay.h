#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "story/story_controller.h"
#include "ui/story/speaker_fade.h"

namespace quorvane {

class ChoicePanel;
class DialogueBox;

// A character's portrait beside the dialogue: a 200 by 300 card with icon, name and expression, lit and
// framed while the character speaks; drawn with the opacity the speaker fade gives it (without one: full
// while speaking, 0.7 otherwise).
class CharacterPortrait : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{200, 300};
    static constexpr double kIdleOpacity = 0.7;

    CharacterPortrait(std::string characterId, std::string expression, bool speaking, const SpeakerFade* fade,
                      QWidget* parent = nullptr);

    const std::string& characterId() const { return characterId_; }
    bool isSpeaking() const { return speaking_; }
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string characterId_;
    std::string expression_;
    bool speaking_;
    const SpeakerFade* fade_;
};

// What the story asks of the reader, over the story stage (dimmed) or over a match: while the controller
// waits for the reader, the portraits of the characters at left, centre and right and, at the bottom, the
// dialogue box or, for a choice, the choice panel. Follows the controller's changes; shows nothing while it
// waits for nothing or once it is gone.
class DialogueOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPortraitEdge = 20;
    static constexpr int kPortraitLift = 200;
    static constexpr int kMargin = 24;
    static constexpr int kBoxHeight = 200;
    // The band at the bottom that the dialogue box takes, its speaker's tab and margin included.
    static constexpr int kBoxBand = kMargin + kBoxHeight;

    DialogueOverlay(StoryController& controller, bool dim, QWidget* parent = nullptr);
    ~DialogueOverlay() override;

    DialogueBox* dialogueBox() const { return dialogueBox_; }
    ChoicePanel* choicePanel() const { return choicePanel_; }
    const std::vector<CharacterPortrait*>& portraits() const { return portraits_; }
    // The portraits' opacities, which change over 200 ms when the speaker changes.
    AnimationController& portraitFade() { return portraitFade_.animation(); }
    bool isShowingContent() const { return showing_; }

    // Re-reads the controller.
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutContent();
    void updateHitArea();
    void rebuildPortraits(const StoryPlaybackState& playback, const StoryBeat& beat);

    QPointer<StoryController> controller_;
    bool dim_;
    bool showing_ = false;
    DialogueBox* dialogueBox_;
    ChoicePanel* choicePanel_;
    std::vector<CharacterPortrait*> portraits_;
    SpeakerFade portraitFade_{CharacterPortrait::kIdleOpacity, this};
    // Keeps the shown beat's queue alive, so that the address of a later beat is never taken for it.
    std::shared_ptr<const BeatQueue> shownQueue_;
};

}  // namespace quorvane

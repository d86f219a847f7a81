#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "ui/game/box_shadow.h"
#include "ui/story/character_metadata.h"
#include "ui/story/speaker_fade.h"

namespace quorvane {

// The characters on the story stage as drawn cards (300 by 500 px) along the bottom: far left at the edge,
// left 50 px in, centre, right 50 px in, far right at the edge; characters sharing a position are stacked,
// later ones on top. Only the speaker is drawn at full opacity. The cards stand on the dialogue box's band
// (behind the box their names and expressions would be hidden, and they would run off the window); a stage
// too low for a whole card above the band gets smaller cards, never below half size, and a card that does
// not fit even so keeps its top on the stage.
class CharacterLayer : public QWidget {
    Q_OBJECT

public:
    static constexpr QSizeF kSpriteSize{300, 500};
    static constexpr double kIdleOpacity = 0.6;
    // A character who starts or stops speaking changes its opacity over this time.
    static constexpr int kSpeakerFadeMs = SpeakerFade::kDurationMs;

    explicit CharacterLayer(QWidget* parent = nullptr);

    // In stage order; the speaker (when any) decides who speaks.
    void setCharacters(std::vector<CharacterDisplayConfig> characters, std::optional<std::string> speakerId);
    const std::vector<CharacterDisplayConfig>& characters() const { return characters_; }
    // The opacity the character is drawn with now: on its way from its earlier to its new opacity while
    // the speaker fade runs.
    double opacityOf(const std::string& characterId) const;
    AnimationController& speakerFade() { return speakerFade_.animation(); }

    // Where a character's card stands, before its own scale and offset.
    QRectF slotRect(CharacterPosition position) const;
    // The cards' size on this stage: kSpriteSize, or smaller on a low stage.
    QSizeF spriteSize() const;
    // The drawn card of the character, scale and offset applied; empty when it is not on stage.
    QRectF spriteRect(const std::string& characterId) const;

    static void paintCharacterCard(QPainter& painter, const QRectF& card, const CharacterDisplayConfig& character);
    // A soft glow around a rounded card, never over the card itself.
    static void paintGlowAround(QPainter& painter, const QRectF& card, double radius, const BoxShadow& glow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CharacterDisplayConfig> characters_;
    SpeakerFade speakerFade_{kIdleOpacity, this};
};

}  // namespace quorvane

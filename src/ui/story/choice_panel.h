#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "ui/shell/animation_controller.h"

#include "story/story_beat.h"
#include "story/story_state.h"

namespace quorvane {

// One answer of a choice: a number badge (its place in the script's list plus one), the text and a
// chevron; amber when hovered.
class ChoiceButton : public QAbstractButton {
    Q_OBJECT

public:
    ChoiceButton(int scriptIndex, const QString& text, QWidget* parent = nullptr);

    int scriptIndex() const { return scriptIndex_; }
    QString badgeText() const { return QString::number(scriptIndex_ + 1); }
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override;

    // How far the button shows its hovered look (0 to 1): it moves there over 150 ms after the pointer
    // enters and back after it leaves, from wherever it stood.
    static constexpr int kHoverMs = 150;
    double hoverAmount() const;
    AnimationController& hoverAnimation() { return hover_; }
    struct Look {
        QColor fill, badge, badgeText, text, chevron;
        double glow = 0;  // opacity of the amber glow
    };
    // The button's colours at a hover amount.
    static Look lookAt(double hoverAmount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverTowards(bool hovered);

    int scriptIndex_;
    bool hovered_ = false;
    AnimationController hover_{kHoverMs, this};
};

// The choices of a choice beat that the story's flags allow, under an optional prompt; a click selects
// the choice by its index in the script's list, so hidden choices leave gaps in the numbering.
class ChoicePanel : public QWidget {
    Q_OBJECT

public:
    explicit ChoicePanel(QWidget* parent = nullptr);

    void setChoices(const StoryBeat& beat, const StoryFlagSet& flags);
    const std::vector<ChoiceButton*>& buttons() const { return buttons_; }
    // The prompt's text; empty when the beat has none.
    QString promptText() const { return prompt_; }

    // No condition, or "flag:F" with F set, or "!flag:F" with F unset; any other condition shows.
    static bool isChoiceVisible(const std::optional<std::string>& condition, const StoryFlagSet& flags);

    std::function<void(int scriptIndex)> onSelect;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();
    double promptHeight() const;

    QString prompt_;
    std::vector<ChoiceButton*> buttons_;
};

}  // namespace quorvane

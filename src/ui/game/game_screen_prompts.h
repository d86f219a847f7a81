#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "controller/match_view.h"
#include "ui/game/game_prompt_model.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

class GameActionButton;
class GameScreenActions;
class PromptInput;

// The banners and prompts over the whole body, painted on a layer that lets the pointer through to the
// board and panels beneath: only their buttons (children of the body, kept just above the layer) take
// it. Centred banners stack in the middle, the battle banner stands away from the acting unit, the
// targeting strips run across the top up to the action panel; the Lumenar shift card grows in over
// 800 ms when it appears.
class GameScreenPrompts : public QWidget {
    Q_OBJECT

public:
    GameScreenPrompts(MatchView view, GameScreenActions& actions, PromptInput& input, bool hideSetupBanner,
                      QWidget* parent);
    ~GameScreenPrompts() override;

    void refresh();
    // Drops the set-up banner (a story's lines show instead) or brings it back; the next refresh shows it.
    void setHideSetupBanner(bool hide) { hideSetupBanner_ = hide; }
    const std::vector<GamePrompt>& prompts() const { return prompts_; }
    // The box of each prompt in this layer's coordinates (the body's), in the order of `prompts()`.
    const std::vector<QRectF>& boxes() const { return boxes_; }
    // How far down from the layer's top the aiming strips reach (the lowest strip's bottom edge); 0 when
    // no strip shows. The body keeps its panels below it.
    double stripBand() const;
    // The battle banner's box, empty when none shows. It stands over the info panel's column, no wider
    // than the panel where the chips can go under the name; the body's info panel makes room for it.
    QRectF battleBannerBox() const;
    GameActionButton* button(const QString& label) const;
    // Raises the layer and its buttons above the panels.
    void raiseLayer();
    // Runs the Lumenar shift card's entry to its end at once (screenshots).
    void settle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutPrompts();
    void rebuildButtons();
    double actionPanelWidth() const;

    MatchView view_;
    GameScreenActions& actions_;
    PromptInput& input_;
    bool hideSetupBanner_;
    std::vector<GamePrompt> prompts_;
    std::vector<QRectF> boxes_;
    // Per prompt, the boxes of its buttons.
    std::vector<std::vector<QRectF>> buttonBoxes_;
    std::vector<QString> shape_;
    std::vector<QPointer<GameActionButton>> buttons_;
    AnimationController shiftEntry_{800, this};
};

}  // namespace quorvane

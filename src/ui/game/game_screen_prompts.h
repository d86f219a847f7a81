#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

#include "ui/game/selection_popup_model.h"

namespace quorvane {

class GameActionButton;
class UnifiedGameController;

// One banner or prompt of the game screen: where it stands, its colours, its texts and its buttons.
struct GamePrompt {
    enum class Kind {
        setup,
        mulligan,
        battlePhase,
        waiting,
        pendingPlacement,
        spellTargeting,
        abilityTargeting,
        socketTargeting,
        standby,
        response,
        lumenarShift,
        phaseAnnouncement,
        activation,
    };
    Kind kind = Kind::setup;
    bool fill = false;  // a centred card over the whole body rather than a strip at the top
    quint32 color = 0xFF455A64;
    QString title;
    QString subtitle;
    std::vector<PopupButton> buttons;
};

// Every banner and prompt that holds now, bottom to top, for the controller's viewer. The prompts that
// the turn loop waits for (mulligan, standby, response window) and the targeting banners carry the
// buttons that answer them through controller operations.
std::vector<GamePrompt> makeGamePrompts(UnifiedGameController& controller, bool hideSetupBanner);

// The banners and prompts over the board: a strip at the top of the game area for each banner and a
// centred card for each filling overlay. Pointer input passes through except on its buttons.
class GameScreenPrompts : public QWidget {
    Q_OBJECT

public:
    GameScreenPrompts(UnifiedGameController& controller, bool hideSetupBanner, QWidget* parent);

    void refresh();
    const std::vector<GamePrompt>& prompts() const { return prompts_; }
    GameActionButton* button(const QString& label) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildButtons();
    QRectF promptRect(std::size_t index) const;

    UnifiedGameController& controller_;
    bool hideSetupBanner_;
    std::vector<GamePrompt> prompts_;
    std::vector<QString> shape_;
    std::vector<GameActionButton*> buttons_;
};

}  // namespace quorvane

#pragma once

#include <optional>
#include <vector>

#include <QSizeF>
#include <QString>

#include "ui/game/game_prompt_layout.h"
#include "ui/game/selection_popup_model.h"

namespace quorvane {

class GameScreenActions;
class PromptInput;
class MatchView;

// One banner or prompt of the game screen: its kind, the shape it is drawn in, its palette, icon, texts
// and buttons.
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
        cellTargeting,
        swapTargeting,
        tributeSelection,
        discardCost,
        abilityCost,
        abilityPlacement,
        standby,
        response,
        lumenarShift,
    };
    // centred: a card in the middle of the body (icon, title, subtitle, optional buttons); mulligan: the
    // mulligan card; battle: the acting unit's banner away from it; strip: the targeting strip across the
    // top; shift: the Lumenar shift card.
    enum class Shape { centred, mulligan, battle, strip, shift };
    Kind kind = Kind::setup;
    Shape shape = Shape::centred;
    PromptPalette palette = promptPalettes::blueGrey;
    char16_t icon = 0;
    QString title;                     // battle: the head "BATTLE PHASE (i/n)"; strip: the label
    QString subtitle;                  // battle: the acting unit's name; strip: what to click
    QString owner;                     // battle: the owner chip
    QString speed;                     // battle: the speed chip, empty when hidden
    std::optional<std::size_t> count;  // strip: the "<n> valid" badge
    // battle: the cell the banner keeps away from: the acting unit's anchor, or one fixed cell for a unit
    // the viewer does not know
    int row = 0;
    int column = 0;
    std::vector<PopupButton> buttons;
};

// Every banner and prompt that holds now, bottom to top, for the view's viewer and a body of the given
// size (which decides the compact texts). The prompts that the turn loop waits for (mulligan, standby,
// response window) and the targeting banners carry the buttons that answer them through `act` and the
// person's `input`, which must outlive the prompts.
std::vector<GamePrompt> makeGamePrompts(const MatchView& view, GameScreenActions& act, PromptInput& input,
                                        bool hideSetupBanner, QSizeF body);

}  // namespace quorvane

#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

namespace quorvane {

class UnifiedGameController;

// One button of the selection popup: shown dimmed with its reason as a tooltip while disabled.
struct PopupButton {
    QString label;
    char16_t icon = 0;
    quint32 color = 0xFF616161;
    quint32 border = 0;  // 0: none
    bool enabled = true;
    bool active = false;
    QString reason;
    std::function<void()> press;
};

// What the selection popup shows for the current selection (none: no popup): its title and accent, the
// lines of text, an optional Flow cost badge and rows of buttons. Made afresh on every change; each
// button's action calls controller operations (and the interaction state's menu switches).
struct SelectionPopupModel {
    enum class Kind {
        none,
        battle,
        enemy,
        card,
        socketed,
        attackKinds,
        mainPhaseUnit,
        ownUnit,
        wall,
        berserk,
        items,
        flowChoice
    };
    Kind kind = Kind::none;
    QString title;
    quint32 accent = 0xFF9E9E9E;
    bool large = false;
    std::vector<QString> lines;
    // The lines' look: upright in light white by default, or italic in a colour (a remembered enemy).
    std::optional<quint32> lineItalicColor;
    std::optional<int> cost;
    std::vector<std::vector<PopupButton>> rows;

    // The button with that label, or null.
    const PopupButton* button(const QString& label) const;
};

// The actions of the popup that are not controller operations: closing it (clears the popup anchor) and
// opening the socket slot dialog for the selected card (the slot chosen, or nothing when dismissed).
struct SelectionPopupActions {
    std::function<void()> onClose;
    std::function<void(std::function<void(int slot)>)> chooseSocketSlot;
};

SelectionPopupModel makeSelectionPopupModel(UnifiedGameController& controller, const SelectionPopupActions& actions);

// The karma accent of a card titled popup: amber for "white", deep purple for "black", grey otherwise.
quint32 karmaAccent(const std::string& karma);

}  // namespace quorvane

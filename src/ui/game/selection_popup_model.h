#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QString>
#include "ui/theme_game.h"

namespace quorvane {

struct CardModel;
class GameScreenActions;
class PopupInput;
class MatchView;

// A small label on a tinted, rounded box: a cost chip, the "Battle" chip, the status chip of a berserked
// unit, the "N Flow" pill, the socket badge, the "ALREADY EQUIPPED" banner.
struct PopupBadge {
    enum class Form {
        chip,      // small (9-11 px), corner radius 4
        flowCost,  // the "N Flow" pill before a card popup's buttons
        socket,    // the face-down socket badge
        banner,    // a full-width banner
    };
    Form form = Form::chip;
    QString text{};
    char16_t icon = 0;
    quint32 color = theme::colors::white;  // icon and text
    quint32 fill = 0;                      // 0: none
    quint32 border = 0;                    // 0: none
    QString tooltip{};
};

// One button of the selection popup: shown dimmed with its reason as a tooltip while disabled.
struct PopupButton {
    enum class Form {
        normal,         // 36 high, the battle popup's buttons
        large,          // 54 high, the card popups' buttons
        iconOnly,       // 32 square, a close button
        largeIconOnly,  // 48 square, a card popup's close button
        compact,        // 24 high and flat, the sub-menus' buttons
        wide,           // a full-width raised button (the Flow amounts)
        attackKind,     // a damage kind with its ATK and range
        item,           // an item that can be used, with its Flow cost
    };
    Form form = Form::normal;
    QString label{};
    char16_t icon = 0;
    quint32 color = theme::colors::popupButtonOff;
    quint32 border = 0;  // 0: none (the prompts' buttons)
    bool enabled = true;
    bool active = false;
    QString reason{};
    std::function<void()> press{};
    // A chip at the button's end (the ABILITY button's cost).
    std::optional<PopupBadge> chip{};
    // attackKind: the unit's ATK of the kind (`attack`) and the kind's range; item: its Flow cost
    // (`attack`).
    std::int64_t attack = 0;
    std::int64_t range = 0;
    // item: its glyph and its card's description.
    QString glyph{};
    QString detail{};
    // Tells buttons of one label apart ("ability:0", "item:1"); empty for most.
    QString name{};
};

// A line of text.
struct PopupText {
    QString text{};
    quint32 color = theme::colors::popupMutedText;
    bool bold = false;
    bool italic = false;
    int size = 11;
    char16_t icon = 0;  // drawn before the text in the same colour
};

// A bordered row: an equipped item, an activated ability or a hand card of the discard choice.
struct PopupPanel {
    QString glyph{};    // an emoji glyph, or
    char16_t icon = 0;  // an icon
    quint32 iconColor = theme::colors::white;
    QString title{};
    quint32 titleColor = theme::colors::white;
    int titleLines = 1;  // cut with an ellipsis beyond
    std::vector<PopupText> notes{};
    quint32 fill = theme::colors::popupRowFill;
    quint32 border = theme::colors::popupRowBorder;
    double borderWidth = 1;
    // The round marker of a choice, empty or checked.
    std::optional<bool> marker{};
    std::optional<PopupBadge> chip{};
    std::optional<PopupButton> action{};
    // A tap anywhere on the row (the discard choice).
    std::function<void()> press{};
};

// One block of the popup, top to bottom: a line, a badge, a row of buttons and badges, or a panel.
using PopupRowItem = std::variant<PopupButton, PopupBadge>;
using PopupBlock = std::variant<PopupText, PopupBadge, std::vector<PopupRowItem>, PopupPanel>;

// What the selection popup shows for the current selection (none: no popup): its frame, title and
// accent, and its blocks. Made afresh on every change; each button's action calls controller operations
// (and the interaction state's menu switches).
struct SelectionPopupModel {
    enum class Kind {
        none,
        battle,
        enemy,
        card,
        socketed,
        attackKinds,
        mainPhaseUnit,
        discardCard,
        ownUnit,
        wall,
        berserk,
        items,
        flowChoice
    };
    // The frame: the popup card (normal or large) or one of the sub-menus' compact frames.
    enum class Frame { normal, large, compactAttack, compactItems };
    Kind kind = Kind::none;
    Frame frame = Frame::normal;
    QString title{};
    quint32 accent = theme::colors::secondaryText;
    std::vector<PopupBlock> blocks{};
    // Done once after the frame in which the popup was shown (a sole attack kind is chosen by itself).
    std::function<void()> afterFrame{};

    // The first button with that label (in a row or a panel), or null.
    const PopupButton* button(const QString& label) const;
    // Every text of the popup in order (lines, badges, labels, panel titles and notes), for tests.
    std::vector<QString> texts() const;
};

// The actions of the popup that are not controller operations: closing it (clears the popup anchor) and
// opening the socket slot dialog for the selected card (the slot chosen, or nothing when dismissed).
struct SelectionPopupActions {
    std::function<void()> onClose{};
    std::function<void(std::function<void(int slot)>)> chooseSocketSlot{};
};

// Reads the match through the view; its buttons act through `act` and the person's `input`, which must
// outlive the model.
SelectionPopupModel makeSelectionPopupModel(const MatchView& view, GameScreenActions& act, PopupInput& input,
                                            const SelectionPopupActions& actions);

// The karma accent of a card titled popup: amber for "white", deep purple for "black", grey otherwise.
quint32 karmaAccent(const std::string& karma);

// The glyph of an item in its slot: by slot type and subtype ("⚔️", "🛡️", "💍", "🧪"), a possessed
// item "👻", else "📦".
QString itemSlotGlyph(const CardModel& card);
// An activated ability's label when it has no description, from its effect id.
QString abilityDisplayName(const std::string& effectId);

}  // namespace quorvane

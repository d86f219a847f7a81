#pragma once

#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QFont>
#include <QRectF>
#include <QWidget>

#include "ui/game/selection_popup_model.h"

class QScrollArea;

namespace quorvane {

// A button of the game screen's popups and panels: a real button (focus, keys, accessible name) that
// paints itself in its colour, dimmed while disabled, and tells its reason as its tooltip then.
class GameActionButton : public QAbstractButton {
    Q_OBJECT

public:
    // How a button draws beyond its fill colour: an optional border, its sizes and its label's font and
    // strength. The default is the popups' button.
    struct Look {
        quint32 border = 0;  // 0: none
        double borderWidth = 0;
        double iconSize = 16;
        double labelSize = 12;
        double radius = 6;
        double paddingX = 0;  // 0: the popups' spacing
        double paddingY = 0;
        double inkOpacity = 1;
        bool displayFont = true;  // else the application's font
        double height = 0;        // 0: as the content needs
        double minWidth = 0;
        double fillOpacity = 1;    // of the colour, before dimming
        bool iconOnly = false;     // the label is kept (accessible name) but not drawn
        quint32 activeBorder = 0;  // 0: the focus ring's colour
    };

    GameActionButton(const QString& label, char16_t icon, quint32 color, QWidget* parent = nullptr);
    void setColor(quint32 color);
    // The icon's code point, 0 for none.
    void setGlyph(char16_t icon);
    void setActive(bool active);
    void setLook(const Look& look);
    // A chip drawn after the label (a cost), or none.
    void setChip(std::optional<PopupBadge> chip);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    quint32 color() const { return color_; }
    char16_t glyph() const { return icon_; }

private:
    QFont labelFont() const;
    QString shownText() const;
    double chipWidth() const;

    char16_t icon_;
    quint32 color_;
    bool active_ = false;
    Look look_;
    std::optional<PopupBadge> chip_;
};

// The popup buttons' looks by form (the compact, normal and large forms, icon-only or labelled).
GameActionButton::Look popupButtonLook(PopupButton::Form form);

// Where the popup stands beside its anchor (all in the body's coordinates): above, right, left or below
// the anchor, the first whose box covers none of the occupied cells and no kept box (the banners a player
// reads); else the first of them that covers no kept box; else above, below, left or right of a kept box
// that stands around the anchor, by the same two rules; above the anchor when all cover a kept box. A hand card's popup
// stands on the lower edge of the game area. Its left edge stays within [board left, width − 528] (within the body when
// that range is empty), its top within [8, height − popup height − 8].
QPointF placeSelectionPopup(const QRectF& anchor, QSizeF popup, QSizeF body, double boardLeft, double gameAreaHeight,
                            const std::vector<QRectF>& occupied, const std::vector<QRectF>& kept = {});

// The floating popup beside the selection: the frame and title of a `SelectionPopupModel` over its
// blocks (lines, badges, rows of buttons, panels). Its children are rebuilt only when the model's shape
// changes; otherwise their state and actions are refreshed in place.
class SelectionPopup : public QWidget {
    Q_OBJECT

public:
    explicit SelectionPopup(QWidget* parent = nullptr);

    void setModel(SelectionPopupModel model);
    const SelectionPopupModel& model() const { return model_; }
    // The first button with that label, or null (tests and the scripted player).
    GameActionButton* button(const QString& label) const;
    const std::vector<GameActionButton*>& buttons() const { return buttons_; }
    // The rows of panels (items, abilities, hand cards of a discard choice), in order.
    const std::vector<QAbstractButton*>& panels() const { return panels_; }
    // Scrolls the content until the child (a button or panel of this popup) is in view.
    void scrollTo(QWidget* child);
    // A popup taller than this scrolls its content inside the frame.
    static constexpr int kMaxPopupHeight = 400;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // Points the buttons and panels at the model's current presses, enabled states and colours.
    void refresh();
    QMargins frameMargins() const;

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    SelectionPopupModel model_;
    std::vector<GameActionButton*> buttons_;
    std::vector<const PopupButton*> buttonEntries_;
    std::vector<QAbstractButton*> panels_;
    std::vector<QString> shape_;
    bool afterFramePending_ = false;
};

}  // namespace quorvane

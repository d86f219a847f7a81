#pragma once

#include <vector>

#include <QWidget>

#include "content/avatar_enums.h"
#include "foundation/clock.h"

namespace quorvane {

class AvatarBuilderController;

// One slot of the equipped sidebar: its icon (teal while worn), its label (bold while selected), the worn
// item's name and a cross mark. A tap selects the slot; a long press takes its item off (nothing on an
// empty slot).
class AvatarSlotTile : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLongPressMs = 500;

    AvatarSlotTile(AvatarSlot slot, AvatarBuilderController& controller, QWidget* parent = nullptr);

    AvatarSlot slot() const { return slot_; }
    void refresh();
    // The worn item's name, or empty.
    QString itemName() const { return itemName_; }
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {150, 48}; }

private:
    AvatarSlot slot_;
    AvatarBuilderController& controller_;
    QString itemName_;
    bool selected_ = false;
    bool longPressed_ = false;
    ScopedTimer longPress_;
};

// The column of every avatar slot under "Equipped", 160 wide.
class EquippedSidebar : public QWidget {
    Q_OBJECT

public:
    explicit EquippedSidebar(AvatarBuilderController& controller, QWidget* parent = nullptr);

    void refresh();
    const std::vector<AvatarSlotTile*>& tiles() const { return tiles_; }
    AvatarSlotTile* tile(AvatarSlot slot) const;

private:
    std::vector<AvatarSlotTile*> tiles_;
};

}  // namespace quorvane

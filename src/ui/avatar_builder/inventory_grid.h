#pragma once

#include <vector>

#include <QWidget>

#include "content/avatar_item.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace quorvane {

class AvatarBuilderController;

// One item of the inventory: its picture (the slot's icon when it has none that can be read) and its
// name; tinted teal while worn. A tap puts it on, or takes it off when it is worn.
class AvatarItemCard : public QWidget {
    Q_OBJECT

public:
    AvatarItemCard(AvatarItem item, bool equipped, AvatarBuilderController& controller, QWidget* parent = nullptr);

    const AvatarItem& item() const { return item_; }
    bool isEquipped() const { return equipped_; }
    bool showsPicture() const { return picture_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AvatarItem item_;
    bool equipped_;
    AvatarBuilderController& controller_;
    const QImage* picture_;
};

// The inventory: one chip per slot, the search field ("Search Hair...") and the grid of the selected
// slot's matching items, or the empty text ("No matching items", "No Wings items yet").
class InventoryGrid : public QWidget {
    Q_OBJECT

public:
    explicit InventoryGrid(AvatarBuilderController& controller, QWidget* parent = nullptr);

    void refresh();
    const std::vector<QPushButton*>& slotChips() const { return slotChips_; }
    QLineEdit* searchField() const { return search_; }
    std::vector<AvatarItemCard*> cards() const;
    // The empty text, or empty while items are shown.
    QString emptyText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();

    AvatarBuilderController& controller_;
    std::vector<QPushButton*> slotChips_;
    QLineEdit* search_;
    QStackedLayout* stack_;
    QScrollArea* scroll_;
    QWidget* canvas_ = nullptr;
    QWidget* empty_;
    QLabel* emptyIcon_;
    QLabel* emptyText_;
    std::vector<AvatarItemCard*> cards_;
    bool refreshing_ = false;
};

}  // namespace quorvane

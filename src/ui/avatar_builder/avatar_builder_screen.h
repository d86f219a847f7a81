#pragma once

#include <memory>

#include <QCoro/QCoroTask>
#include <QWidget>

#include "ui/avatar_builder/avatar_builder_controller.h"
#include "ui/shell/fullscreen_aware.h"

class QAbstractButton;
class QPushButton;
class QToolButton;

namespace quorvane {

class EquippedSidebar;
class InventoryGrid;
class PaperDollPanel;

// The avatar builder page ("/avatar-builder"): a title bar with back, "Clear All", "Revert Changes" (while
// unsaved) and "Save", above the equipped sidebar, the paper doll and the inventory. It rebuilds on every
// notification of its controller, asks before clearing and before leaving with unsaved changes, and
// reports a save that failed.
class AvatarBuilderScreen : public QWidget {
    Q_OBJECT

public:
    // A screen over the process-wide avatar service.
    explicit AvatarBuilderScreen(QWidget* parent = nullptr);
    AvatarBuilderScreen(AvatarService& service, AvatarBuilderController::Saver saver, QWidget* parent = nullptr);
    ~AvatarBuilderScreen() override;

    AvatarBuilderController& controller() { return *controller_; }
    EquippedSidebar* sidebar() const { return sidebar_; }
    PaperDollPanel* paperDoll() const { return paperDoll_; }
    InventoryGrid* inventory() const { return inventory_; }
    QAbstractButton* backButton() const { return back_; }
    QToolButton* clearButton() const { return clear_; }
    QToolButton* revertButton() const { return revert_; }
    QPushButton* saveButton() const { return save_; }

    void confirmClear();
    void confirmExit();
    QCoro::Task<void> save();

private:
    void refresh();
    void leave();
    QCoro::Task<void> saveAndLeave();

    FullscreenAwareMixin fullscreen_;
    std::unique_ptr<AvatarBuilderController> controller_;
    QAbstractButton* back_ = nullptr;
    QToolButton* clear_ = nullptr;
    QToolButton* revert_ = nullptr;
    QPushButton* save_ = nullptr;
    QWidget* body_ = nullptr;
    EquippedSidebar* sidebar_ = nullptr;
    PaperDollPanel* paperDoll_ = nullptr;
    InventoryGrid* inventory_ = nullptr;
};

}  // namespace quorvane

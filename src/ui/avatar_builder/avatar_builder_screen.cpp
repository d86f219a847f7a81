/*
 * Builds the avatar builder page, a title bar with its actions above three panes that share one
 * controller. User actions change the controller, its changed() signal runs refresh(), and
 * refresh() brings the buttons and the panes up to date. The back button goes through
 * confirmExit(), which asks first when there are unsaved edits. Saves and dialogs finish later, so
 * their code holds a QPointer and checks that the screen still exists before using it.
 */
#include "ui/avatar_builder/avatar_builder_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "content/avatar_service.h"
#include "foundation/task_guard.h"
#include "presentation/sound_manager.h"
#include "ui/avatar_builder/equipped_sidebar.h"
#include "ui/avatar_builder/inventory_grid.h"
#include "ui/avatar_builder/paper_doll_panel.h"
#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/page_title_bar.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// The Qt parent owns the button, so the screen keeps only a plain pointer to it.
QToolButton* avatarBarButton(char16_t icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(theme::iconImage(icon, theme::argb(theme::colors::lightText)));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    return button;
}

}  // namespace

// Uses the shared service and an empty saver, which makes the controller save through that
// service.
AvatarBuilderScreen::AvatarBuilderScreen(QWidget* parent)
    : AvatarBuilderScreen(AvatarService::instance(), {}, parent) {}

// The controller is made before the body runs because the panes take a reference to it. It gets no
// Qt parent, so the unique_ptr is its only owner, and the service must outlive the screen.
AvatarBuilderScreen::AvatarBuilderScreen(AvatarService& service, AvatarBuilderController::Saver saver, QWidget* parent)
    : QWidget(parent),
      fullscreen_(this),
      controller_(std::make_unique<AvatarBuilderController>(service, std::move(saver))) {
    setObjectName(QStringLiteral("avatarBuilderScreen"));
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The background rule is tied to the object name set above, so it colours the screen and not
    // every child widget; the label colour does reach the labels inside.
    setStyleSheet(QStringLiteral("QWidget#avatarBuilderScreen { background: %1; } QLabel { color: %2; }")
                      .arg(theme::css(theme::colors::avatarBackground), theme::css(theme::colors::lightText)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageTitleBar(QStringLiteral("Avatar Builder"), this);
    back_ = bar->backButton();
    bar->setBackAction([this] { confirmExit(); });
    clear_ = avatarBarButton(0xe872, QStringLiteral("Clear All"), bar);
    connect(clear_, &QToolButton::clicked, this, &AvatarBuilderScreen::confirmClear);
    bar->addTrailing(clear_);
    revert_ = avatarBarButton(0xe166, QStringLiteral("Revert Changes"), bar);
    // Revert acts at once, without the question that Clear All asks.
    connect(revert_, &QToolButton::clicked, this, [this] { controller_->revert(); });
    bar->addTrailing(revert_);
    save_ = new QPushButton(theme::iconImage(theme::icons::save, Qt::white), QStringLiteral("Save"), bar);
    save_->setCursor(Qt::PointingHandCursor);
    save_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; "
                                        "padding: 6px 14px; font-weight: bold; }"
                                        "QPushButton:disabled { background: %2; color: %3; }")
                             .arg(theme::css(theme::colors::saveChoice), theme::css(theme::colors::heldSaveFill),
                                  theme::css(theme::colors::heldSaveText)));
    // The click handler is not a coroutine and cannot await the save, so the task is handed to
    // spawnDetached.
    connect(save_, &QPushButton::clicked, this, [this] { spawnDetached(save(), "AvatarBuilder"); });
    bar->addTrailing(save_);
    column->addWidget(bar);

    // The three panes share this one parent so that the destructor can remove them in a single
    // step.
    body_ = new QWidget(this);
    auto* panes = new QHBoxLayout(body_);
    panes->setContentsMargins(0, 0, 0, 0);
    sidebar_ = new EquippedSidebar(*controller_, body_);
    panes->addWidget(sidebar_);
    paperDoll_ = new PaperDollPanel(*controller_, body_);
    // The doll and the inventory have the same stretch factor, so they share the spare width
    // evenly, while the sidebar has none.
    panes->addWidget(paperDoll_, 1);
    inventory_ = new InventoryGrid(*controller_, body_);
    panes->addWidget(inventory_, 1);
    column->addWidget(body_, 1);

    connect(controller_.get(), &AvatarBuilderController::changed, this, &AvatarBuilderScreen::refresh);
    // The signal comes only with a later change, so the first state of the buttons and panes is
    // set here.
    refresh();
}

AvatarBuilderScreen::~AvatarBuilderScreen() {
    // The views go before the controller they look at.
    delete body_;
    // Left to the QWidget base, the panes would be deleted only after controller_ was gone,
    // leaving them with a dangling reference. The null makes a late refresh() return before it
    // touches a deleted pane.
    body_ = nullptr;
}

void AvatarBuilderScreen::refresh() {
    if (!body_)
        return;
    // Clear All depends on what is worn, the other two on unsaved edits. With a saved avatar that
    // wears one item, Clear All is enabled, Revert is hidden and Save is greyed out.
    clear_->setEnabled(controller_->loadout().hasEquippedItems());
    revert_->setVisible(controller_->isDirty());
    save_->setEnabled(controller_->isDirty());
    sidebar_->refresh();
    paperDoll_->refresh();
    inventory_->refresh();
}

// Runs the controller's save and reports the result. The buttons are not handled here: the
// controller sends changed() before this resumes, and refresh() sets them.
QCoro::Task<void> AvatarBuilderScreen::save() {
    QPointer<AvatarBuilderScreen> self = this;
    const bool stored = co_await controller_->saveAvatar();
    // The page may have been closed during the write; then there is no widget left to show a
    // message on.
    if (!self)
        co_return;
    // The edits are still marked as unsaved after a failure, so Save stays enabled for another
    // try.
    if (!stored) {
        showMessageBar(this, QStringLiteral("Failed to save avatar"), theme::argb(theme::colors::failedMessage));
        co_return;
    }
    // The sound is started but not awaited, so the message does not wait for it to finish.
    spawnDetached(SoundManager::instance().playSpot("ui_confirm"), "AvatarBuilder");
    showMessageBar(this, QStringLiteral("Avatar saved!"), theme::argb(theme::colors::savedMessage), 2000);
}

void AvatarBuilderScreen::confirmClear() {
    QPointer<AvatarBuilderScreen> self = this;
    InWindowDialog::open(this, QStringLiteral("Clear Avatar"), QStringLiteral("Remove all equipped items?"),
                         {{QStringLiteral("Cancel"), QString()},
                          {QStringLiteral("Clear All"), QStringLiteral("clear"), theme::colors::destructiveChoice}},
                         [self](const QString& answer) {
                             // Cancel answers with an empty string, so nothing is removed unless
                             // the answer is exactly "clear".
                             if (self && answer == QStringLiteral("clear"))
                                 self->controller_->clearAll();
                         });
}

void AvatarBuilderScreen::confirmExit() {
    // With nothing unsaved there is nothing to ask, so the page closes directly.
    if (!controller_->isDirty()) {
        leave();
        return;
    }
    // The dialog answers after this function has returned, so the callback holds a guarded pointer
    // instead of a bare this.
    QPointer<AvatarBuilderScreen> self = this;
    InWindowDialog::open(this, QStringLiteral("Unsaved Changes"),
                         QStringLiteral("You have unsaved changes. Save before leaving?"),
                         {{QStringLiteral("Discard"), QStringLiteral("discard"), theme::colors::discardChoice},
                          {QStringLiteral("Cancel"), QString()},
                          {QStringLiteral("Save & Leave"), QStringLiteral("save"), theme::colors::saveChoice}},
                         [self](const QString& answer) {
                             if (!self)
                                 return;
                             // Discarding needs no revert: the edits live only in this screen's
                             // controller and the service's loadout was not touched by them.
                             // Cancel's empty answer matches neither branch and the page stays
                             // open.
                             if (answer == QStringLiteral("discard"))
                                 self->leave();
                             else if (answer == QStringLiteral("save"))
                                 spawnDetached(self->saveAndLeave(), "AvatarBuilder");
                         });
}

// Leaves only once the write has succeeded. A failure shows the message and keeps the page open
// with the edits intact, so the user can try again or discard them.
QCoro::Task<void> AvatarBuilderScreen::saveAndLeave() {
    QPointer<AvatarBuilderScreen> self = this;
    const bool stored = co_await controller_->saveAvatar();
    if (!self)
        co_return;
    if (!stored) {
        showMessageBar(this, QStringLiteral("Failed to save avatar"), theme::argb(theme::colors::failedMessage));
        co_return;
    }
    leave();
}

void AvatarBuilderScreen::leave() {
    // A screen shown without a router has nowhere to go back to, so the call then does nothing.
    if (Router* router = Router::of(this))
        router->pop();
}

}  // namespace quorvane

/*
 * Lays out and paints the framed panels of a match screen and keeps the layers above them in step
 * with the match. A change notification queues one `refreshNow`, which picks up waiting requests,
 * refreshes the children, places them again if the room they have has changed, and then restores
 * the stacking order. `placeChildren` turns the body's size, the layout settings and the prompts'
 * measurements into `layout_`, which painting and popup placement then read. Dialogs for requests
 * open on a later event-loop turn, so flags carry each request across that gap and the destructor
 * answers what is left.
 */
#include "ui/game/unified_game_screen_body.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "content/ui_settings.h"
#include "controller/match_presentation.h"
#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/announce/game_screen_overlays.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/hand_limit_discard_dialog.h"
#include "ui/game/info/info_panel_widget.h"
#include "ui/game/layout_editor/ui_settings_button.h"
#include "ui/game/layout_editor/ui_settings_overlay.h"
#include "ui/game/player_panel.h"
#include "ui/game/poker_gambit_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_dialog.h"
#include "ui/game/tutorial_highlight_layer.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {}  // namespace

// Siblings created later lie above earlier ones, so the panels come first, then the highlight, the
// prompts and the popup. The overlays take the finished board, and `refreshNow` comes last because
// it touches nearly every child made here.
UnifiedGameScreenBody::UnifiedGameScreenBody(const MatchScreen& match, ActionPanelBuilder actionPanelBuilder,
                                             Options options, QWidget* parent)
    : QWidget(parent),
      match_(match),
      view_(match.view),
      actions_(match.actions),
      options_(std::move(options)),
      alive_(view_.guard()) {
    // `paintEvent` begins by filling the whole exposed area with black, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    board_ = new GameBoardWidget(view_, match_.board, this);
    board_->setHideSetupBanner(options_.hideSetupBanner);
    showPresentationChannels();
    hand_ = new HandAreaWidget(view_, actions_, match_.hand, this);
    infoPanel_ = new InfoPanelWidget(view_, actions_, this);
    playerPanel_ = new PlayerPanel(view_, match_.sockets, this, this);
    if (actionPanelBuilder)
        actionPanel_ = actionPanelBuilder(this);
    highlight_ = new TutorialHighlightLayer(this);
    highlight_->setHighlight(options_.tutorialHighlightPanel);
    prompts_ = new GameScreenPrompts(view_, actions_, match_.prompts, options_.hideSetupBanner, this);
    popup_ = new SelectionPopup(this);
    popup_->hide();
    settingsButton_ = new UISettingsButton([this] { openLayoutEditor(); }, this);
    overlays_ = new GameScreenOverlays(view_, actions_, *this, *board_);
    view_.onChanged(this, [this] { scheduleRefresh(); });
    // A settings change affects geometry and not match data, so the children are placed at once
    // without a full refresh.
    connect(&UISettings::instance(), &UISettings::changed, this, [this] {
        placeChildren();
        update();
    });
    connect(&glow_, &AnimationController::ticked, this, [this] { update(); });
    refreshNow();
}

// The answers are sent here because the remaining child widgets are destroyed later by the base
// class, when this class's members are already gone. `alive_` becomes null when the object it
// guards is destroyed, so it is tested before `view_` is asked anything.
UnifiedGameScreenBody::~UnifiedGameScreenBody() {
    const MatchView& view = view_;
    // The overlays go first, while the body is whole: each reports its end to a controller still there.
    delete overlays_;
    // A taken discard request that never reached its dialog: the screen is closing, the player went back.
    if (discardWaiting_ && alive_ && !view_.isDisposed())
        actions_.answerDiscard(false);
    // A poker hand taken and not answered: no picks.
    if ((pokerScheduled_ || pokerDialog_) && alive_ && !view_.isDisposed() && view.overlays().pendingPokerGambit())
        actions_.answerPokerGambit(PokerGambitDialogResult{std::nullopt, true, view.personsSeat()});
}

void UnifiedGameScreenBody::setTutorialHighlightPanel(const std::optional<QString>& panel) {
    // Kept in the options as well, because `placeChildren` decides the layer's visibility from
    // them. It must run after `setHighlight`, which shows the layer for any name, even during the
    // intro.
    options_.tutorialHighlightPanel = panel;
    highlight_->setHighlight(panel);
    placeChildren();
}

void UnifiedGameScreenBody::setHideSetupBanner(bool hide) {
    if (options_.hideSetupBanner == hide)
        return;
    options_.hideSetupBanner = hide;
    board_->setHideSetupBanner(hide);
    prompts_->setHideSetupBanner(hide);
    scheduleRefresh();
}

// Null before the dialog opens and again once it is destroyed, since the pointer clears itself;
// callers must test it.
PokerGambitDialog* UnifiedGameScreenBody::pokerDialog() const {
    return pokerDialog_.data();
}

HandLimitDiscardDialog* UnifiedGameScreenBody::discardDialog() const {
    return discardDialog_.data();
}

SocketSlotDialog* UnifiedGameScreenBody::socketDialog() const {
    return socketDialog_.data();
}

UISettingsOverlay* UnifiedGameScreenBody::layoutEditor() const {
    return layoutEditor_.data();
}

void UnifiedGameScreenBody::openLayoutEditor() {
    // An open editor stays as it is, with the edits in progress; a second one is not stacked on
    // it.
    if (layoutEditor_)
        return;
    layoutEditor_ = new UISettingsOverlay([this] { closeLayoutEditor(); }, this);
    layoutEditor_->setGeometry(rect());
    layoutEditor_->show();
    layoutEditor_->raise();
    // The result banner stays reachable above the editor.
    if (result_)
        result_->raise();
    refreshLayoutSettingsButton();
}

void UnifiedGameScreenBody::closeLayoutEditor() {
    if (!layoutEditor_)
        return;
    // Removed after the click that closes it has been handled; it writes what changed as it goes.
    layoutEditor_->hide();
    // Deletion waits for the event loop, so the pointer is cleared by hand: the button's refresh
    // tests it and would otherwise stay hidden.
    layoutEditor_->deleteLater();
    layoutEditor_ = nullptr;
    refreshLayoutSettingsButton();
}

void UnifiedGameScreenBody::refreshLayoutSettingsButton() {
    const MatchView& view = view_;
    const bool match = view.hasMatch();
    // Without a match the phase counts as set-up, which hides the button and avoids asking for a
    // phase that does not exist.
    const GamePhase phase = match ? view.phase() : GamePhase::setup;
    settingsButton_->setVisible(!layoutEditor_ && !showingIntro_ && !view.overlays().announcingPhase() &&
                                !view.overlays().showingLumenarShift() && phase != GamePhase::setup &&
                                phase != GamePhase::mulligan);
    // In the hand strip's left gutter, 8 px from the left and bottom edges: at the top left it would cover
    // the info panel's portrait and the targeting strip's icon.
    settingsButton_->move(8, height() - settingsButton_->height() - 8);
    settingsButton_->raise();
}

// The board draws what the match's presentation channels announce.
void UnifiedGameScreenBody::showPresentationChannels() {
    MatchPresentation& channels = match_.presentation;
    board_->showPresentation(
        {channels.overlays(), channels.effects(), channels.hitsplats(), channels.socketNotifications()});
}

void UnifiedGameScreenBody::scheduleRefresh() {
    if (refreshQueued_)
        return;
    // Three changes in one event-loop turn give one refresh: the first queues it and the other two
    // return above.
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so that a change raised while refreshing queues another one
        // instead of being lost.
        refreshQueued_ = false;
        refreshNow();
    });
}

double UnifiedGameScreenBody::glow() const {
    if (!glow_.isRunning())
        return 0;
    // Two equal tweens, 0 to 1 then 1 to 0, through an ease-in-out curve.
    const double t = glow_.value() < 0.5 ? glow_.value() * 2 : (1 - glow_.value()) * 2;
    // At a quarter of the run t is 0.5 and the glow 0.5; at the half t is 1 and the glow 1; at
    // three quarters it is back to 0.5.
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

// The order matters: the prompts are refreshed before their band is measured, the panels are
// placed before the popup looks for free room, and the raising comes near the end so that earlier
// steps cannot cover a dialog.
void UnifiedGameScreenBody::refreshNow() {
    const MatchView& view = view_;
    if (view_.isDisposed())
        return;
    if (view.overlays().showingLumenarShift()) {
        // Stopped and set to 0 first, so that a pulse still running from an earlier shift begins
        // again from dark.
        glow_.stop();
        glow_.setValue(0);
        glow_.start(AnimationController::Mode::once);
    }
    takeRequests();
    const bool intro = view.overlays().showingPreBattleIntro();
    const int turn = view.hasMatch() ? view.turnNumber() : 1;
    // Panels are placed again here only when the intro starts or ends or the cycle flips.
    // `frameTurn_` is therefore some turn of the current cycle, not necessarily the current turn;
    // use it for the cycle's colours and not as a turn number.
    if (intro != showingIntro_ || isSunCycle(turn) != isSunCycle(frameTurn_)) {
        showingIntro_ = intro;
        frameTurn_ = turn;
        placeChildren();
        update();
    }
    board_->refresh();
    hand_->refresh();
    infoPanel_->refresh();
    playerPanel_->refresh();
    prompts_->refresh();
    if (showingIntro_)
        prompts_->hide();  // the intro shows alone
    // The refresh of the prompts may have added, removed or resized the aiming strip or the battle
    // banner. Comparing with the values used by the last placement avoids laying out again when
    // neither moved.
    if (currentStripBand() != stripBand_ || currentBattleBanner() != battleBanner_) {
        placeChildren();
        update();
    }
    overlays_->refresh();
    refreshPopup();
    refreshLayoutSettingsButton();
    // From here each raise goes above the one before: editor, result banner, discard dialog,
    // socket dialog, and the poker dialog on top.
    if (layoutEditor_)
        layoutEditor_->raise();
    // A discard answered elsewhere (or whose match moved on) closes its dialog.
    if (discardDialog_ && !match_.discard.discardRequestSeat())
        delete discardDialog_.data();
    // A poker hand answered elsewhere (a reveal that closed by itself) closes its dialog.
    if (pokerDialog_ && !view.overlays().pendingPokerGambit())
        delete pokerDialog_.data();
    // Built once, at the first refresh that sees a winner, and from then on kept and refreshed.
    if (view.result().winnerName() && !result_) {
        result_ = new GameResultBanner(view_, actions_, options_.onRestart, options_.onBack, this);
        result_->show();
    }
    if (result_) {
        result_->refresh();
        result_->raise();
    }
    if (discardDialog_)
        discardDialog_->raise();
    if (socketDialog_)
        socketDialog_->raise();
    if (pokerDialog_)
        pokerDialog_->raise();
    // Sent last, so that listeners find the body's own panels and layout already up to date.
    Q_EMIT refreshed();
}

void UnifiedGameScreenBody::takeRequests() {
    const MatchView& view = view_;
    if (match_.discard.takeDiscardRequest()) {
        // Marks the gap between taking the request and opening its dialog; if the body is
        // destroyed in that gap, the destructor answers false.
        discardWaiting_ = true;
        QTimer::singleShot(0, this, [this] { openDiscardDialog(); });
    }
    // The poker hand stays pending until it is answered, so every refresh meets it again. The two
    // tests keep it from being scheduled twice, before the dialog opens and while it is open.
    if (view.overlays().pendingPokerGambit() && !pokerDialog_ && !pokerScheduled_) {
        pokerScheduled_ = true;
        QTimer::singleShot(0, this, [this] { openPokerDialog(); });
    }
}

void UnifiedGameScreenBody::openPokerDialog() {
    const MatchView& view = view_;
    pokerScheduled_ = false;
    // The match may have ended, or the hand been answered, since this call was scheduled, so
    // everything is checked anew.
    if (!alive_ || view_.isDisposed() || !view.overlays().pendingPokerGambit() || pokerDialog_)
        return;
    const Player person = view.personsSeat();
    // Nobody can answer a dialog in a body that is not visible, so the hand is answered as skipped
    // and whoever awaits it can go on.
    if (!isVisible()) {
        actions_.answerPokerGambit(PokerGambitDialogResult{std::nullopt, true, person});
        return;
    }
    // The person sees their own seat's hand as theirs.
    PokerGambitDialog::Hands hands =
        PokerGambitDialog::forSeat(*view.overlays().pendingPokerGambit(), person, view.isSpectating());
    pokerDialog_ = new PokerGambitDialog(
        std::move(hands),
        [this](std::shared_ptr<const CardModel> card) {
            if (alive_ && !view_.isDisposed())
                match_.sockets.onSocketCardTap(card, card->name);
        },
        [this, person](std::optional<std::vector<int>> picks) {
            // The dialog may report after the hand was answered elsewhere or the match closed;
            // such a late report is dropped, so no second answer is sent.
            if (!alive_ || view_.isDisposed() || !view_.overlays().pendingPokerGambit())
                return;
            // No list at all means skipped, while a list that is present but empty counts as an
            // answer. The seat is the one captured at opening, so the answer belongs to the person
            // who was shown the hand.
            const bool skipped = !picks.has_value();
            actions_.answerPokerGambit(PokerGambitDialogResult{std::move(picks), skipped, person});
        },
        this);
    pokerDialog_->setGeometry(rect());
    pokerDialog_->show();
    pokerDialog_->raise();
}

void UnifiedGameScreenBody::openDiscardDialog() {
    // The destructor no longer answers for this request: either this method does so below or the
    // dialog takes it over.
    discardWaiting_ = false;
    if (!alive_ || view_.isDisposed())
        return;
    // As with the poker hand, an invisible body answers at once instead of leaving the request
    // waiting.
    if (!isVisible()) {
        actions_.answerDiscard(false);
        return;
    }
    discardDialog_ = new HandLimitDiscardDialog(view_, actions_, match_.discard, this);
    discardDialog_->setGeometry(rect());
    discardDialog_->show();
    discardDialog_->raise();
}

void UnifiedGameScreenBody::chooseSocketSlot(std::function<void(int)> onSlot) {
    const MatchView& view = view_;
    // Without a match or a selected hand card there is nothing to socket, and `onSlot` is not
    // called.
    const auto card = view.hasMatch() ? view.person().selectedCard() : nullptr;
    if (!card)
        return;
    // At most one slot dialog exists at a time; deleting a null pointer here does nothing.
    delete socketDialog_.data();
    socketDialog_ = new SocketSlotDialog(view.seatAsSeen(view.personsSeat()), *card, std::move(onSlot), this);
    socketDialog_->setGeometry(rect());
    socketDialog_->show();
    socketDialog_->raise();
}

void UnifiedGameScreenBody::refreshPopup() {
    const MatchView& view = view_;
    const bool selected =
        view.person().selectedUnit() || view.person().selectedCard() || view.person().selection().selectedSocketIndex;
    // While a hand card's detail is open its popup waits behind it, hidden, and comes back when it closes.
    const bool show = selected && view.person().selectedElementRect() && !view.person().selection().showMoves &&
                      !view.person().selection().showAttacks && !view.person().pendingPlacement() && !showingIntro_ &&
                      !hand_->detailDialog();
    // Filled only when the popup may show, which also requires the selected element's rectangle;
    // the anchor further down relies on that when it dereferences the rectangle.
    SelectionPopupModel model;
    if (show) {
        SelectionPopupActions actions;
        actions.onClose = [this] { actions_.closeSelectionPopup(); };
        actions.chooseSocketSlot = [this](std::function<void(int)> onSlot) { chooseSocketSlot(std::move(onSlot)); };
        model = makeSelectionPopupModel(view_, actions_, match_.popup, actions);
    }
    if (model.kind == SelectionPopupModel::Kind::none) {
        popup_->hide();
        return;
    }
    // Set before the placement, which reads the popup's size for this model.
    popup_->setModel(std::move(model));
    // Beside the anchor, away from the units the viewer sees.
    std::vector<QRectF> occupied;
    // The board gives rectangles in its own coordinates; adding its position brings them into the
    // body's, where the popup is placed.
    const BoardViewModel& board = board_->model();
    const QPointF boardOrigin = board_->pos();
    for (const BoardCellModel& cell : board.cells)
        if (cell.unit)
            occupied.push_back(board_->geometry().cellRect(cell.position).translated(boardOrigin));
    // Large units are listed apart from the cells and cover a box of several rows or columns, so
    // the whole box counts as occupied.
    for (const auto& unit : board.largeUnits)
        occupied.push_back(board_->geometry()
                               .boxRect(unit.topRow, unit.leftCol, unit.look.width, unit.look.height)
                               .translated(boardOrigin));
    const QRectF rect = *view.person().selectedElementRect();
    // The selected element's rectangle is in window coordinates and is mapped into the body's,
    // keeping its size.
    const QRectF anchor(mapFrom(window(), rect.topLeft().toPoint()), rect.size());
    // Never over a centred banner ("<name>'s Unit", what is acting) or the battle banner, with a pixel to spare
    // for the popup's whole-pixel place.
    std::vector<QRectF> banners;
    // Hidden prompts block nothing. The index is held below both lengths, so a prompt without a
    // box yet is passed over.
    if (!prompts_->isHidden())
        for (std::size_t index = 0; index < prompts_->prompts().size() && index < prompts_->boxes().size(); ++index)
            if (const GamePrompt::Shape shape = prompts_->prompts()[index].shape;
                shape == GamePrompt::Shape::centred || shape == GamePrompt::Shape::battle)
                banners.push_back(QRectF(prompts_->boxes()[index].toAlignedRect()).adjusted(-1, -1, 1, 1));
    const QPointF at = placeSelectionPopup(anchor, QSizeF(popup_->size()), QSizeF(size()), layout_.board.left(),
                                           layout_.handArea.top(), occupied, banners);
    popup_->move(at.toPoint());
    popup_->show();
    popup_->raise();
}

void UnifiedGameScreenBody::resizeEvent(QResizeEvent*) {
    placeChildren();
}

double UnifiedGameScreenBody::currentStripBand() const {
    // Hidden prompts reserve no room, so the panels take the full height again as soon as the
    // strip is gone.
    return showingIntro_ || prompts_->isHidden() ? 0 : prompts_->stripBand();
}

QRectF UnifiedGameScreenBody::currentBattleBanner() const {
    return showingIntro_ || prompts_->isHidden() ? QRectF() : prompts_->battleBannerBox();
}

void UnifiedGameScreenBody::placeChildren() {
    // The prompts first: while an aiming strip shows, the game area's panels make room for it below.
    prompts_->setGeometry(rect());
    // Remembered together with the battle banner's box as what this placement was based on;
    // `refreshNow` compares both with the current values.
    stripBand_ = currentStripBand();
    layout_ = GameScreenLayout::compute(QSizeF(size()), UISettings::instance());
    layout_.leaveBandAbove(stripBand_);
    // The battle banner stands over the info panel's column, at its top or its bottom: the panel starts
    // below it or ends above it, so that it covers neither the acting unit's portrait nor the panel's last
    // lines.
    battleBanner_ = currentBattleBanner();
    if (QRectF& info = layout_.infoPanel; battleBanner_.intersects(info)) {
        // The banner's half decides which edge gives way. With the panel from y 40 to 600 and the
        // banner from 40 to 100, the centre 70 is above 320, so the top moves to 100 plus the
        // separator. The min and max stop the moved edge at the opposite one, so the height cannot
        // turn negative.
        if (battleBanner_.center().y() < info.center().y())
            info.setTop(std::min(info.bottom(), battleBanner_.bottom() + GameScreenLayout::kSeparator));
        else
            info.setBottom(std::max(info.top(), battleBanner_.top() - GameScreenLayout::kSeparator));
    }
    // The intro shows without the panels. They still get their geometry while hidden, so they are
    // in place when it ends.
    board_->setVisible(!showingIntro_);
    board_->setGeometry(GameScreenLayout::inner(layout_.board).toAlignedRect());
    hand_->setVisible(!showingIntro_);
    playerPanel_->setVisible(!showingIntro_);
    playerPanel_->setGeometry(GameScreenLayout::inner(layout_.playerPanel).toAlignedRect());
    hand_->setGeometry(GameScreenLayout::inner(layout_.handArea).toAlignedRect());
    infoPanel_->setVisible(!showingIntro_);
    infoPanel_->setGeometry(GameScreenLayout::inner(layout_.infoPanel).toAlignedRect());
    if (actionPanel_) {
        actionPanel_->setVisible(!showingIntro_);
        actionPanel_->setGeometry(GameScreenLayout::inner(layout_.actionPanel).toAlignedRect());
    }
    highlight_->setGeometry(rect());
    // The whole frames are passed, not the inner areas the panels fill, so the veil and the glow
    // include the coloured rim. The layer covers the body from its origin, so no mapping is
    // needed.
    highlight_->setPanelFrames(
        {layout_.infoPanel, layout_.board, layout_.playerPanel, layout_.handArea, layout_.actionPanel});
    // Overrides what `setHighlight` decided, because the layer itself knows nothing of the intro.
    highlight_->setVisible(options_.tutorialHighlightPanel.has_value() && !showingIntro_);
    // The prompts go above the panels and the highlight, and the overlays above the prompts.
    prompts_->raiseLayer();
    overlays_->place();
    overlays_->raise();
    if (layoutEditor_)
        layoutEditor_->setGeometry(rect());
    if (result_)
        result_->refresh();
    refreshLayoutSettingsButton();
    // Open dialogs cover the whole body and must follow its size; those not open are null and
    // skipped.
    for (QWidget* dialog : {static_cast<QWidget*>(discardDialog_.data()), static_cast<QWidget*>(socketDialog_.data()),
                            static_cast<QWidget*>(pokerDialog_.data())})
        if (dialog)
            dialog->setGeometry(rect());
}

void UnifiedGameScreenBody::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (showingIntro_)
        return;  // the intro's overlay covers the body
    const QColor frame = theme::argb(cycleFrameColor(frameTurn_));
    const double g = glow();
    for (const QRectF& panel :
         {layout_.infoPanel, layout_.board, layout_.playerPanel, layout_.handArea, layout_.actionPanel}) {
        // At full glow the outline lies 2 px outside the panel with a pen 8 px wide, so it reaches
        // 6 px out, within the 20 px tested here.
        if (!event->region().intersects(panel.toAlignedRect().adjusted(-20, -20, 20, 20)))
            continue;
        if (g > 0) {
            const QColor glowColor = theme::argb(cycleGlowColor(frameTurn_));
            painter.setPen(QPen(theme::withAlpha(glowColor, 0.4 * g), 8 * g));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(panel.adjusted(-2 * g, -2 * g, 2 * g, 2 * g));
        }
        // Painted after the glow, so the part of the outline that falls inside the panel is
        // covered. The inner fill then leaves the frame colour visible as a rim.
        painter.fillRect(panel, frame);
        painter.fillRect(GameScreenLayout::inner(panel), theme::argb(theme::colors::gamePanelFill));
    }
}

}  // namespace quorvane

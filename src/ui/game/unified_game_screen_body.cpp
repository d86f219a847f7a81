#include "ui/game/unified_game_screen_body.h"

#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "content/ui_settings.h"
#include "controller/unified_game_controller.h"
#include "model/game_state.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_board_widget.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr quint32 kPanelFill = 0xFF212121;

} // namespace

UnifiedGameScreenBody::UnifiedGameScreenBody(
    UnifiedGameController &controller, ActionPanelBuilder actionPanelBuilder,
    Options options, QWidget *parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  board_ = new GameBoardWidget(controller_, this);
  board_->setHideSetupBanner(options_.hideSetupBanner);
  if (actionPanelBuilder)
    actionPanel_ = actionPanelBuilder(this);
  connect(&controller_, &UnifiedGameController::changed, this,
          &UnifiedGameScreenBody::scheduleRefresh);
  connect(&UISettings::instance(), &UISettings::changed, this, [this] {
    placeChildren();
    update();
  });
  connect(&glow_, &AnimationController::ticked, this, [this] { update(); });
  refreshNow();
}

UnifiedGameScreenBody::~UnifiedGameScreenBody() = default;

void UnifiedGameScreenBody::scheduleRefresh() {
  if (refreshQueued_)
    return;
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshQueued_ = false;
    refreshNow();
  });
}

double UnifiedGameScreenBody::glow() const {
  if (!glow_.isRunning())
    return 0;
  // Two equal tweens, 0 to 1 then 1 to 0, through an ease-in-out curve.
  const double t =
      glow_.value() < 0.5 ? glow_.value() * 2 : (1 - glow_.value()) * 2;
  return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

void UnifiedGameScreenBody::refreshNow() {
  if (controller_.isDisposed())
    return;
  if (controller_.showingLumenarShift) {
    glow_.stop();
    glow_.setValue(0);
    glow_.start(AnimationController::Mode::once);
  }
  takeRequests();
  const bool intro = controller_.showingPreBattleIntro;
  const int turn = controller_.gameManager && controller_.gameManager->gameState
                       ? controller_.gameManager->gameState->turnNumber
                       : 1;
  if (intro != showingIntro_ || isSunCycle(turn) != isSunCycle(frameTurn_)) {
    showingIntro_ = intro;
    frameTurn_ = turn;
    placeChildren();
    update();
  }
  board_->refresh();
  Q_EMIT refreshed();
}

void UnifiedGameScreenBody::takeRequests() {
  // The poker-hand dialog is not part of this screen yet: a request is
  // dismissed, once.
  if (controller_.pendingPokerGambit) {
    QTimer::singleShot(0, this, [this] {
      if (controller_.pendingPokerGambit && !controller_.isDisposed())
        controller_.answerPokerGambit(
            PokerGambitDialogResult{std::nullopt, true});
    });
  }
}

void UnifiedGameScreenBody::resizeEvent(QResizeEvent *) { placeChildren(); }

void UnifiedGameScreenBody::placeChildren() {
  layout_ = GameScreenLayout::compute(QSizeF(size()), UISettings::instance());
  board_->setVisible(!showingIntro_);
  board_->setGeometry(GameScreenLayout::inner(layout_.board).toAlignedRect());
  if (actionPanel_) {
    actionPanel_->setVisible(!showingIntro_);
    actionPanel_->setGeometry(
        GameScreenLayout::inner(layout_.actionPanel).toAlignedRect());
  }
}

void UnifiedGameScreenBody::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  if (showingIntro_) {
    painter.setPen(theme::argb(0xFFFFD54F));
    painter.setFont(theme::displayFont(std::max(18.0, height() / 18.0), 700));
    const GameState *game = controller_.gameManager
                                ? controller_.gameManager->gameState.get()
                                : nullptr;
    const QString names =
        game ? QString::fromStdString(game->player1.name + "  vs  " +
                                      game->player2.name)
             : QStringLiteral("vs");
    painter.drawText(rect(), Qt::AlignCenter, names);
    return;
  }
  const QColor frame = theme::argb(cycleFrameColor(frameTurn_));
  const double g = glow();
  for (const QRectF &panel :
       {layout_.infoPanel, layout_.board, layout_.playerPanel, layout_.handArea,
        layout_.actionPanel}) {
    if (!event->region().intersects(
            panel.toAlignedRect().adjusted(-20, -20, 20, 20)))
      continue;
    if (g > 0) {
      const QColor glowColor = theme::argb(cycleGlowColor(frameTurn_));
      painter.setPen(QPen(theme::withAlpha(glowColor, 0.4 * g), 8 * g));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(panel.adjusted(-2 * g, -2 * g, 2 * g, 2 * g));
    }
    painter.fillRect(panel, frame);
    painter.fillRect(GameScreenLayout::inner(panel), theme::argb(kPanelFill));
  }
}

} // namespace quorvane

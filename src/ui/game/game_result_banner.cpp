#include "ui/game/game_result_banner.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>

#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/battle_log_text.h"
#include "ui/game/selection_popup.h"
#include "ui/message_bar.h"
#include "ui/theme.h"

namespace quorvane {

GameResultType gameResultType(const MatchView& view) {
    if (!view.winnerSeat())
        return GameResultType::draw;
    const bool personHere = view.config().player1IsHuman || view.config().player2IsHuman;
    if (!personHere)
        return GameResultType::victory;
    return *view.winnerSeat() == view.personsSeat() ? GameResultType::victory : GameResultType::defeat;
}

MatchView GameResultBanner::view() const {
    return controller_;
}

std::string ratingChangeText(int change) {
    return (change >= 0 ? "+" : "") + std::to_string(change);
}

QString GameResultBanner::ratingLine() const {
    const MatchView seen = view();
    if (!seen.eloChange() || !seen.newElo())
        return {};
    return QStringLiteral("Rating: %1 (%2)")
        .arg(*seen.newElo())
        .arg(QString::fromStdString(ratingChangeText(*seen.eloChange())));
}

GameResultBanner::GameResultBanner(UnifiedGameController& controller, std::function<void()> onRestart,
                                   std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    if (onRestart) {
        restart_ = new GameActionButton(QStringLiteral("RESTART"), 0xe5d5, 0xFF1E88E5, this);
        connect(restart_, &QAbstractButton::clicked, this, [onRestart] { onRestart(); });
    }
    if (onBack) {
        back_ = new GameActionButton(QStringLiteral("BACK"), 0xe5c4, 0xFF616161, this);
        connect(back_, &QAbstractButton::clicked, this, [onBack] { onBack(); });
    }
    minimize_ = new GameActionButton(QString(), 0xe931, 0x00000000, this);
    minimize_->setToolTip(QStringLiteral("Minimize to inspect game state"));
    minimize_->setAccessibleName(QStringLiteral("Minimize"));
    connect(minimize_, &QAbstractButton::clicked, this, [this] {
        controller_.resultBannerMinimized = !controller_.resultBannerMinimized;
        controller_.notify();
    });
    cancel_ = new GameActionButton(QStringLiteral("CANCEL"), 0xe5c9, 0x00000000, this);
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        controller_.cancelAutoRestartCountdown();
        controller_.notify();
    });
    if (view().config().isSpectator) {
        copyLogs_ = new GameActionButton(QStringLiteral("COPY BATTLE LOGS"), 0xe14d, 0xFF00796B, this);
        connect(copyLogs_, &QAbstractButton::clicked, this, [this] { copyBattleLogs(); });
    }
    if (parent)
        message_ = new MessageBar(parent);
    refresh();
}

void GameResultBanner::copyBattleLogs() {
    const MatchView seen = view();
    const std::vector<std::string>& lines = seen.battleLogLines();
    if (lines.empty()) {
        if (message_)
            message_->showMessage(QStringLiteral("No battle logs to copy."), MessageBar::kConfirmColor, 4000);
        return;
    }
    QGuiApplication::clipboard()->setText(battleLogText(lines, seen.winnerName(), seen.gameOverReason(),
                                                        seen.turnNumber(), QDateTime::currentDateTime()));
    if (message_)
        message_->showMessage(QStringLiteral("Copied %1 log lines to clipboard!").arg(lines.size()), 0xFF00796B);
}

bool GameResultBanner::countdownRunning() const {
    return view().autoRestartCountdown() && *view().autoRestartCountdown() >= 1;
}

QRect GameResultBanner::bannerRect(QSize parent) const {
    if (minimized_)
        return QRect((parent.width() - 420) / 2, 8, 420, 56);
    const int w = std::min(parent.width() - 16, 520);
    const int h = std::min(parent.height() - 16, 300 + (countdownRunning() ? 70 : 0) + (copyLogs_ ? 50 : 0));
    return {(parent.width() - w) / 2, (parent.height() - h) / 2, w, h};
}

void GameResultBanner::refresh() {
    minimized_ = view().resultBannerMinimized();
    if (parentWidget())
        setGeometry(bannerRect(parentWidget()->size()));
    cancel_->setVisible(!minimized_ && countdownRunning());
    if (copyLogs_)
        copyLogs_->setVisible(!minimized_);
    resizeEvent(nullptr);
    update();
}

void GameResultBanner::resizeEvent(QResizeEvent*) {
    minimize_->setGeometry(width() - 40, 8, 32, 32);
    minimize_->setToolTip(minimized_ ? QStringLiteral("Show result")
                                     : QStringLiteral("Minimize to inspect game state"));
    int right = minimized_ ? width() - 48 : width() / 2 + 110;
    for (GameActionButton* button : {back_, restart_}) {
        if (!button)
            continue;
        const QSize hint = button->sizeHint();
        right -= hint.width();
        button->setGeometry(right,
                            minimized_  ? (height() - hint.height()) / 2
                            : copyLogs_ ? height() - hint.height() - 70
                                        : height() - hint.height() - 20,
                            hint.width(), hint.height());
        right -= 10;
    }
    const QSize cancelHint = cancel_->sizeHint();
    cancel_->setGeometry((width() - cancelHint.width()) / 2, 224, cancelHint.width(), cancelHint.height());
    if (copyLogs_) {
        const QSize hint = copyLogs_->sizeHint();
        copyLogs_->setGeometry((width() - hint.width()) / 2, height() - hint.height() - 16, hint.width(),
                               hint.height());
    }
}

void GameResultBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const MatchView seen = view();
    const GameResultType type = gameResultType(seen);
    quint32 color = 0xFF43A047;
    QString title;
    QString shortTitle;
    switch (type) {
        case GameResultType::victory:
            title = seen.winnerName() ? QString::fromStdString(*seen.winnerName()) + QStringLiteral(" WINS!")
                                      : QStringLiteral("VICTORY!");
            shortTitle = QStringLiteral("VICTORY");
            break;
        case GameResultType::defeat:
            title = shortTitle = QStringLiteral("DEFEAT");
            color = 0xFFE53935;
            break;
        case GameResultType::scenarioComplete:
            title = QStringLiteral("SCENARIO COMPLETE");
            shortTitle = QStringLiteral("COMPLETE");
            break;
        case GameResultType::draw:
            title = shortTitle = QStringLiteral("DRAW");
            color = 0xFFFB8C00;
            break;
    }
    const QColor accent = theme::argb(color);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(accent.lighter(130), 3));
    painter.setBrush(theme::withAlpha(accent.darker(260), 0.95));
    painter.drawRoundedRect(box, 16, 16);
    painter.setPen(Qt::white);
    if (minimized_) {
        painter.setFont(theme::displayFont(20, 700));
        if (countdownRunning())
            shortTitle += QStringLiteral(" · %1s").arg(*seen.autoRestartCountdown());
        painter.drawText(box.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shortTitle);
        return;
    }
    painter.setFont(theme::displayFont(34, 700));
    painter.drawText(QRectF(box.left() + 12, box.top() + 30, box.width() - 24, 54), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, int(box.width() - 24)));
    painter.setFont(theme::displayFont(16));
    painter.drawText(QRectF(box.left() + 12, box.top() + 96, box.width() - 24, 26), Qt::AlignCenter,
                     QString::fromStdString(seen.gameOverReason().value_or("Game over")));
    painter.setPen(QColor(255, 255, 255, 178));
    painter.setFont(QFont(font().family(), 11));
    const int turns = seen.turnNumber();
    painter.drawText(QRectF(box.left() + 12, box.top() + 128, box.width() - 24, 22), Qt::AlignCenter,
                     QStringLiteral("Completed in %1 turns").arg(turns));
    if (countdownRunning()) {
        const QRectF section(box.center().x() - 130, box.top() + 156, 260, 100);
        painter.setPen(QColor(255, 255, 255, 51));
        painter.setBrush(QColor(255, 255, 255, 26));
        painter.drawRoundedRect(section, 12, 12);
        painter.setPen(Qt::white);
        painter.setFont(theme::displayFont(16, 700));
        painter.drawText(QRectF(section.left(), section.top() + 6, section.width(), 24), Qt::AlignCenter,
                         QStringLiteral("New game in %1s...").arg(*seen.autoRestartCountdown()));
        const QRectF track(section.center().x() - 100, section.top() + 36, 200, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 51));
        painter.drawRect(track);
        painter.setBrush(theme::argb(0xFFFFC107));
        painter.drawRect(QRectF(track.topLeft(), QSizeF(track.width() * *seen.autoRestartCountdown() / 10.0, 4)));
    } else if (const QString rating = ratingLine(); !rating.isEmpty()) {
        painter.setPen(*seen.eloChange() >= 0 ? theme::argb(0xFF69F0AE) : theme::argb(0xFFFF8A80));
        painter.setFont(theme::displayFont(18, 700));
        painter.drawText(QRectF(box.left() + 12, box.top() + 154, box.width() - 24, 28), Qt::AlignCenter, rating);
    } else {
        painter.setPen(QColor(255, 255, 255, 153));
        painter.drawText(QRectF(box.left() + 12, box.top() + 154, box.width() - 24, 22), Qt::AlignCenter,
                         QStringLiteral("Click minimize to inspect the game state"));
    }
}

}  // namespace quorvane

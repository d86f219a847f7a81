#include "ui/menu/main_menu_screen.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/shell/dev_log.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui/shell/sound_controls.h"
#include "ui/splash/splash_painters.h"
#include "ui/splash/splash_screen.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

using theme::argb;
using theme::withAlpha;
using Mode = AnimationController::Mode;

MainMenuScreen::GameModeDialog& gameModeDialogSlot() {
    static MainMenuScreen::GameModeDialog dialog;
    return dialog;
}

struct ButtonStyle {
    QColor fill, outline, content;
};

ButtonStyle styleFor(quint32 accent, bool gameplayDemo) {
    if (gameplayDemo) {
        return {withAlpha(argb(menu_accent::deepPurple), 0.2), withAlpha(argb(0xFF9575CD), 0.5), argb(0xFFB39DDB)};
    }
    return {withAlpha(argb(accent), 0.2), withAlpha(argb(accent), 0.5), argb(accent)};
}

void drawIcon(QPainter& painter, QRectF box, char16_t icon, QColor color, double size) {
    painter.setFont(theme::iconFont(size));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, theme::icon(icon));
}

}  // namespace

void MainMenuScreen::setGameModeDialog(GameModeDialog dialog) { gameModeDialogSlot() = std::move(dialog); }

MainMenuScreen::MainMenuScreen(QWidget* parent)
    : QWidget(parent), entryTimer_(Clock::instance()), splashTimer_(Clock::instance()) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (AnimationController* controller : {&entry_, &ambient_, &background_, &exit_}) {
        connect(controller, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    }
    ambient_.start(Mode::pingPong);
    background_.start(Mode::pingPong);
    entryTimer_.startSingleShot(kEntryDelayMs, [this] { entry_.start(Mode::once); });
    navigateToSplash_ = [this] {
        if (Router* router = Router::of(this)) router->replaceWithFade(new SplashScreen(), "/splash");
    };
}

MainMenuScreen::~MainMenuScreen() { *alive_ = false; }

void MainMenuScreen::navigateTo(const std::string& route, const QString& label) {
    devLogInfo("Navigating to: " + label.toStdString());
    if (Router* router = Router::of(this)) router->pushNamed(route);
}

void MainMenuScreen::openGameModeDialog(bool isDemo) {
    devLogInfo(isDemo ? "Opening gameplay demo dialog" : "Opening debug game mode dialog");
    if (!gameModeDialogSlot()) return;
    std::weak_ptr<bool> alive = alive_;
    gameModeDialogSlot()(this, isDemo, [this, alive, isDemo](const std::any& selection, const std::string& text) {
        if (alive.expired() || !*alive.lock() || !isVisible()) return;
        devLogInfo((isDemo ? "Starting gameplay demo with: " : "Starting debug game with: ") + text);
        if (Router* router = Router::of(this)) router->pushNamed("/debug-gameplay", selection);
    });
}

void MainMenuScreen::navigateToSplash() {
    if (isExiting_) return;
    isExiting_ = true;
    update();
    devLogInfo("Returning to splash screen");
    exit_.start(Mode::once);
    splashTimer_.startSingleShot(kSplashDelayMs, [this] {
        if (navigateToSplash_) navigateToSplash_();
    });
}

bool MainMenuScreen::activate(const QString& label) {
    for (const Target& target : targets_) {
        if (target.label == label) {
            target.action();
            return true;
        }
    }
    return false;
}

const MainMenuScreen::Target* MainMenuScreen::targetAt(QPointF point) const {
    for (const Target& target : targets_) {
        if (target.rect.contains(point)) return &target;
    }
    return nullptr;
}

void MainMenuScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const Target* target = targetAt(event->position())) {
        auto action = target->action;  // the action may rebuild the targets
        action();
    }
}

void MainMenuScreen::mouseMoveEvent(QMouseEvent* event) {
    setCursor(targetAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool MainMenuScreen::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Target* target = targetAt(help->pos());
        if (target && !target->tooltip.isEmpty()) {
            QToolTip::showText(help->globalPos(), target->tooltip, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void MainMenuScreen::resizeEvent(QResizeEvent*) { update(); }

void MainMenuScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    targets_.clear();

    const AppMode mode = AppModeConfig::current();
    const double w = width(), h = height();
    const double s = mainMenuScale(h);
    const double a = ambient_.value();
    const MenuEntryValues entry = menuEntryValues(entry_.value());
    const MenuExitValues exit = menuExitValues(exit_.value());
    const double headerOpacity = isExiting_ ? exit.uiFade : 1.0;
    const double buttonsOpacity = isExiting_ ? exit.buttonsFade : 1.0;
    const double footerOpacity = isExiting_ ? exit.debugFade : entry.debugSection;

    QLinearGradient backdrop(0, 0, 0, h);
    backdrop.setColorAt(0.0, argb(menuBackgroundTop(background_.value())));
    backdrop.setColorAt(1.0, Qt::black);
    painter.fillRect(rect(), backdrop);

    // The column: header (2 parts), mode buttons (5), developer block (3) or a space (1), version line.
    const double columnWidth = std::min(450.0, w - 32.0);
    const double left = (w - columnWidth) / 2;
    const double versionHeight = 28 * s;
    const double top = 16 * s;
    const double bottomPad = 72 * s;
    const bool debugBlock = AppModeConfig::showDebugSection();
    const double parts = 7.0 + (debugBlock ? 3.0 : 1.0);
    const double unit = std::max(0.0, h - top - bottomPad - versionHeight) / parts;
    double y = top;

    // Header.
    {
        QRectF header(left, y, columnWidth, 2 * unit);
        double iconSize = std::clamp(64 * s, 28.0, 64.0);
        double circle = iconSize * 1.25;
        double titleSize = std::max(16.0, 34 * s);
        double badgeHeight = mode == AppMode::demo ? 22 * s + 6 : 0;
        double blockHeight = circle + 8 * s + titleSize * 1.3 + badgeHeight;
        double by = header.center().y() - blockHeight / 2;
        QPointF logoCentre(header.center().x(), by + circle / 2);

        painter.save();
        painter.setOpacity(headerOpacity * entry.logoFade);
        painter.translate(logoCentre);
        painter.scale(entry.logoScale, entry.logoScale);
        painter.translate(-logoCentre);
        double g = 0.3 + 0.4 * a;
        splash::paintSoftCircle(painter, logoCentre, circle / 2 + (10 + 10 * a) * s,
                                withAlpha(argb(0xFF7E57C2), 0.3 * g), (40 + 20 * a) * s / 2);
        splash::paintSoftCircle(painter, logoCentre, circle / 2 + (2 + 3 * a) * s, withAlpha(argb(0xFF9575CD), 0.5 * g),
                                (20 + 10 * a) * s / 2);
        painter.setPen(QPen(withAlpha(argb(0xFFB39DDB), 0.6), 2));
        painter.setBrush(withAlpha(argb(0xFF311B92), 0.8));
        painter.drawEllipse(logoCentre, circle / 2, circle / 2);
        drawIcon(painter, QRectF(logoCentre.x() - circle / 2, logoCentre.y() - circle / 2, circle, circle),
                 theme::icons::stars, theme::lerp(argb(0xFF9575CD), argb(0xFFD1C4E9), 0.5 * a), iconSize);
        painter.restore();

        painter.save();
        painter.setOpacity(headerOpacity * entry.titleFade);
        QFont titleFont = font();
        titleFont.setPixelSize(static_cast<int>(titleSize));
        titleFont.setBold(true);
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 6 * s);
        painter.setFont(titleFont);
        painter.setPen(argb(0xFFEDE7F6));
        QRectF titleRect(left, by + circle + 8 * s + entry.titleSlide, columnWidth, titleSize * 1.3);
        painter.drawText(titleRect, Qt::AlignCenter, i18n("app.title").toUpper());
        if (mode == AppMode::demo) {
            QFont badgeFont = font();
            badgeFont.setPixelSize(std::max(9, static_cast<int>(12 * s)));
            badgeFont.setBold(true);
            badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
            QString badge = i18n("demo.badge");
            double bw = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 20;
            QRectF badgeRect(header.center().x() - bw / 2, titleRect.bottom() + 6, bw, 22 * s);
            painter.setPen(QPen(withAlpha(argb(0xFF9575CD), 0.5), 1));
            painter.setBrush(withAlpha(argb(0xFF512DA8), 0.7));
            painter.drawRoundedRect(badgeRect, 4, 4);
            painter.setFont(badgeFont);
            painter.setPen(argb(0xFFB39DDB));
            painter.drawText(badgeRect, Qt::AlignCenter, badge);
        }
        painter.restore();
        y += 2 * unit;
    }

    auto drawLargeButton = [&](QRectF box, const QString& label, const QString& subtitle, char16_t icon,
                               const ButtonStyle& style, double opacity) {
        painter.save();
        painter.setOpacity(opacity);
        double radius = 12 * s;
        painter.setPen(QPen(style.outline, 1.5));
        painter.setBrush(style.fill);
        painter.drawRoundedRect(box, radius, radius);
        double iconSize = std::clamp(28 * s, 16.0, 28.0);
        QRectF iconBox(box.left() + 12 * s, box.top(), iconSize + 16 * s, box.height());
        drawIcon(painter, iconBox, icon, style.content, iconSize);
        QRectF textBox(iconBox.right() + 8 * s, box.top(), box.width() - iconBox.width() - 60 * s, box.height());
        QFont labelFont = font();
        labelFont.setPixelSize(std::max(11, static_cast<int>(std::lround(18 * s))));
        labelFont.setBold(true);
        bool withSubtitle = showsSubtitles(s) && !subtitle.isEmpty();
        painter.setFont(labelFont);
        painter.setPen(style.content);
        if (withSubtitle) {
            QFont subFont = font();
            subFont.setPixelSize(std::max(9, static_cast<int>(std::lround(12 * s))));
            double lh = QFontMetricsF(labelFont).height(), sh = QFontMetricsF(subFont).height();
            double ty = box.center().y() - (lh + sh + 2) / 2;
            painter.drawText(QRectF(textBox.left(), ty, textBox.width(), lh), Qt::AlignLeft | Qt::AlignVCenter, label);
            painter.setFont(subFont);
            painter.setPen(withAlpha(style.content, 0.75));
            painter.drawText(QRectF(textBox.left(), ty + lh + 2, textBox.width(), sh), Qt::AlignLeft | Qt::AlignVCenter,
                             subtitle);
        } else {
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        drawIcon(painter, QRectF(box.right() - 44 * s, box.top(), 32 * s, box.height()), theme::icons::arrowForward,
                 withAlpha(style.content, 0.8), std::clamp(18 * s, 12.0, 18.0));
        painter.restore();
    };

    // Mode buttons.
    {
        std::vector<MenuButtonEntry> buttons = mainMenuButtons(mode);
        double area = 5 * unit;
        double slot = area / static_cast<double>(buttons.size());
        double buttonHeight = std::min(slot - 8 * s, 76 * s);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const MenuButtonEntry& button = buttons[i];
            double v = entry.buttons[static_cast<std::size_t>(button.entryAnimation - 1)];
            QRectF box(left, y + slot * static_cast<double>(i) + (slot - buttonHeight) / 2 + (1 - v) * 20 * s,
                       columnWidth, buttonHeight);
            QString label = i18n(button.labelKey);
            drawLargeButton(box, label, i18n(button.subtitleKey), button.icon, styleFor(button.accent, button.isGameplayDemo),
                            buttonsOpacity * v);
            std::string route = button.route;
            bool demo = button.isGameplayDemo;
            targets_.push_back({box, label, {}, [this, route, label, demo] {
                                    if (demo) {
                                        openGameModeDialog(true);
                                    } else {
                                        navigateTo(route, label);
                                    }
                                }});
        }
        y += area;
    }

    // Developer block, or a space.
    if (debugBlock) {
        double block = 3 * unit;
        double opacity = isExiting_ ? exit.debugFade : entry.debugSection;
        double offset = (1 - entry.debugSection) * 15 * s;
        double by = y + offset;
        painter.save();
        painter.setOpacity(opacity);
        double headingH = block * 0.16;
        QFont headingFont = font();
        headingFont.setPixelSize(std::max(10, static_cast<int>(12 * s)));
        headingFont.setBold(true);
        headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        painter.setFont(headingFont);
        QString heading = QStringLiteral("🔧 DEV");
        double tw = QFontMetricsF(headingFont).horizontalAdvance(heading) + 16;
        QColor orangeTone = argb(0xFFFFB74D);
        painter.setPen(QPen(withAlpha(argb(menu_accent::orange), 0.4), 1));
        painter.drawLine(QPointF(left, by + headingH / 2), QPointF(left + (columnWidth - tw) / 2, by + headingH / 2));
        painter.drawLine(QPointF(left + (columnWidth + tw) / 2, by + headingH / 2),
                         QPointF(left + columnWidth, by + headingH / 2));
        painter.setPen(orangeTone);
        painter.drawText(QRectF(left, by, columnWidth, headingH), Qt::AlignCenter, heading);
        painter.restore();

        double rowH = (block - headingH) / 3.0;
        QRectF large(left, by + headingH + 4 * s, columnWidth, rowH - 8 * s);
        QString debugLabel = i18n("debug.gameplay");
        drawLargeButton(large, debugLabel, i18n("debug.gameplay_subtitle"), theme::icons::bug,
                        styleFor(menu_accent::orange, false), opacity);
        targets_.push_back({large, debugLabel, {}, [this] { openGameModeDialog(false); }});

        auto drawSmall = [&](QRectF box, const SmallMenuButtonEntry& button) {
            ButtonStyle style = styleFor(button.accent, false);
            painter.save();
            painter.setOpacity(opacity);
            painter.setPen(QPen(style.outline, 1.5));
            painter.setBrush(style.fill);
            painter.drawRoundedRect(box, 10 * s, 10 * s);
            double iconSize = std::clamp(20 * s, 12.0, 20.0);
            QFont labelFont = font();
            labelFont.setPixelSize(std::max(9, static_cast<int>(std::lround(12 * s))));
            labelFont.setBold(true);
            double lh = QFontMetricsF(labelFont).height();
            double total = iconSize + 2 + lh;
            double ty = box.center().y() - total / 2;
            drawIcon(painter, QRectF(box.left(), ty, box.width(), iconSize), button.icon, style.content, iconSize);
            painter.setFont(labelFont);
            painter.setPen(style.content);
            painter.drawText(QRectF(box.left(), ty + iconSize + 2, box.width(), lh), Qt::AlignCenter,
                             QString::fromUtf8(button.label));
            painter.restore();
            QString label = QString::fromUtf8(button.label);
            std::string route = button.route;
            targets_.push_back({box, label, {}, [this, route, label] { navigateTo(route, label); }});
        };
        const auto& small = developerButtons();
        double gap = 8 * s;
        double rowTop = large.bottom() + 8 * s;
        double half = (columnWidth - gap) / 2;
        drawSmall(QRectF(left, rowTop, half, rowH - 8 * s), small[0]);
        drawSmall(QRectF(left + half + gap, rowTop, half, rowH - 8 * s), small[1]);
        drawSmall(QRectF(left, rowTop + rowH, columnWidth, rowH - 8 * s), small[2]);
        y += block;
    } else {
        y += unit;
    }

    // Version line.
    {
        painter.save();
        painter.setOpacity(footerOpacity);
        QFont versionFont = font();
        versionFont.setPixelSize(std::max(9, static_cast<int>(12 * s)));
        painter.setFont(versionFont);
        painter.setPen(argb(0xFF9E9E9E));
        painter.drawText(QRectF(left, y, columnWidth, versionHeight), Qt::AlignCenter, mainMenuVersionLine(mode));
        painter.restore();
    }

    // "Return to Stars", bottom left.
    {
        QFont textFont = font();
        textFont.setPixelSize(14);
        textFont.setWeight(QFont::DemiBold);
        QString text = QStringLiteral("Return to Stars");
        double textWidth = QFontMetricsF(textFont).horizontalAdvance(text);
        QRectF box(16, h - 16 - 40, textWidth + 60, 40);
        painter.save();
        painter.setOpacity(footerOpacity);
        splash::paintSoftCircle(painter, box.center(), box.height() / 2, withAlpha(argb(0xFF7E57C2), 0.3 * (0.4 + 0.3 * a)),
                                (12 + 6 * a) / 2);
        painter.setPen(QPen(withAlpha(argb(0xFF9575CD), 0.6), 1));
        painter.setBrush(withAlpha(argb(0xFF311B92), 0.6));
        painter.drawRoundedRect(box, 20, 20);
        drawIcon(painter, QRectF(box.left() + 10, box.top(), 24, box.height()), theme::icons::crescentMoon,
                 theme::lerp(argb(0xFFB39DDB), Qt::white, 0.3 * a), 20);
        painter.setFont(textFont);
        painter.setPen(theme::lerp(argb(0xFFD1C4E9), Qt::white, 0.2 * a));
        painter.drawText(QRectF(box.left() + 40, box.top(), textWidth + 10, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        painter.restore();
        targets_.push_back({box, text, {}, [this] { navigateToSplash(); }});
    }

    // Mute switches, bottom right: sound effects, then music.
    {
        SoundControls& sound = SoundControls::instance();
        struct Switch {
            bool muted;
            char16_t onIcon, offIcon;
            QString muteTip, unmuteTip;
            std::function<void()> toggle;
        };
        Switch switches[] = {
            {sound.isSfxMuted(), theme::icons::volumeUp, theme::icons::volumeOff, QStringLiteral("Mute Sound Effects"),
             QStringLiteral("Unmute Sound Effects"), [] { SoundControls::instance().toggleSfxMute(); }},
            {sound.isMusicMuted(), theme::icons::musicNote, theme::icons::musicOff, QStringLiteral("Mute Music"),
             QStringLiteral("Unmute Music"), [] { SoundControls::instance().toggleMusicMute(); }},
        };
        double x = w - 16 - 40 * 2 - 8;
        for (const Switch& sw : switches) {
            QRectF box(x, h - 16 - 40, 40, 40);
            painter.save();
            painter.setOpacity(footerOpacity);
            if (sw.muted) {
                painter.setPen(QPen(argb(0xFF616161), 1));
                painter.setBrush(argb(0xFF212121));
                painter.drawRoundedRect(box, 10, 10);
                drawIcon(painter, box, sw.offIcon, argb(0xFF757575), 22);
            } else {
                splash::paintSoftCircle(painter, box.center(), 20, withAlpha(argb(menu_accent::deepPurple), 0.3 * (0.4 + 0.3 * a)),
                                        (12 + 6 * a) / 2);
                painter.setPen(QPen(withAlpha(argb(0xFF9575CD), 0.7), 1));
                painter.setBrush(withAlpha(argb(menu_accent::deepPurple), 0.4));
                painter.drawRoundedRect(box, 10, 10);
                drawIcon(painter, box, sw.onIcon, theme::lerp(argb(0xFFD1C4E9), Qt::white, 0.3 * a), 22);
            }
            painter.restore();
            QString tip = sw.muted ? sw.unmuteTip : sw.muteTip;
            auto toggle = sw.toggle;
            targets_.push_back({box, tip, tip, [this, toggle] {
                                    toggle();
                                    update();
                                }});
            x += 48;
        }
    }
}

}  // namespace quorvane

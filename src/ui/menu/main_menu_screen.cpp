/*
 * Shows the main menu: the screen itself paints the sky, logo, title, developer heading and
 * version line, while the clickable items are child MainMenuEntry widgets. buildEntries() creates
 * them once, and placeEntries() sets their boxes and opacities from the layout and the entry and
 * exit animations, on the ticks of those two and on resize. Two more animations run while the
 * screen is shown, one for the glow and one for the sky's colour, and repaint only when a visible
 * step is reached. Clicks lead to the router, the sound controls, the game mode dialog or the fade
 * back to the splash screen.
 */
#include "ui/menu/main_menu_screen.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "content/database_helper.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui/shell/sound_controls.h"
#include "ui/splash/splash_painters.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

using theme::argb;
using theme::withAlpha;
namespace colors = theme::colors;
using Mode = AnimationController::Mode;

// The ambient pulse is drawn in this many steps per half period: finer steps change no visible pixel of
// its glows, and each step repaints only the logo and the glowing entries.
constexpr int kAmbientSteps = 24;
// Room around "Return to Stars" and the mute switches for their glows.
constexpr double kGlowMargin = 20.0;

MainMenuScreen::GameModeDialog& gameModeDialogSlot() {
    // One slot for the whole program, created on first use and empty until setGameModeDialog()
    // fills it.
    static MainMenuScreen::GameModeDialog dialog;
    return dialog;
}

struct ButtonStyle {
    QColor fill, outline, content;
};

ButtonStyle styleFor(quint32 accent, bool gameplayDemo) {
    // The gameplay demo has its own purple and lavender set and ignores the accent passed in;
    // other entries derive fill, outline and content from their accent.
    if (gameplayDemo) {
        return {withAlpha(argb(colors::accentDeepPurple), 0.2), withAlpha(argb(colors::lavender), 0.5),
                argb(colors::lightLavender)};
    }
    return {withAlpha(argb(accent), 0.2), withAlpha(argb(accent), 0.5), argb(accent)};
}

// Leaves its font and pen set on the painter, so callers that draw text afterwards set their own.
void drawIcon(QPainter& painter, QRectF box, char16_t icon, QColor color, double size) {
    painter.setFont(theme::iconFont(size));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, theme::icon(icon));
}

MainMenuEntry::Look entryLook(MainMenuEntry::Kind kind, char16_t icon, char16_t offIcon = 0, quint32 accent = 0) {
    MainMenuEntry::Look look;
    look.kind = kind;
    look.icon = icon;
    look.offIcon = offIcon;
    look.accent = accent;
    return look;
}

QFont pixelFont(const QFont& base, double pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

}  // namespace

// --- MainMenuEntry ---------------------------------------------------------------------------------------

MainMenuEntry::MainMenuEntry(const QString& label, Look look, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

double MainMenuEntry::margin() const {
    // The glowing kinds need 20 for the blur. The others need 2 for the focus ring, which lies 1
    // outside the box with a pen 2 wide and so reaches 2 beyond it.
    return look_.kind == Kind::pill || look_.kind == Kind::muteSwitch ? kGlowMargin : 2.0;
}

void MainMenuEntry::setBox(const QRectF& box, double scale) {
    box_ = box;
    scale_ = scale;
    const double m = margin();
    // The widget is larger than its box by the margin on each side: a 40 by 40 mute switch gets an
    // 80 by 80 widget, with the box at (20, 20) inside it. toAlignedRect() rounds outwards, so a
    // fractional box is not cut off.
    setGeometry(box.adjusted(-m, -m, m, m).toAlignedRect());
}

void MainMenuEntry::setOpacity(double opacity) {
    // placeEntries() calls this on each entry or exit tick, so an unchanged value must not cost a
    // repaint.
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    update();
}

void MainMenuEntry::setAmbient(double ambient) {
    if (ambient == ambient_)
        return;
    // Stored even when nothing is repainted, so a switch that is unmuted later starts from the
    // current pulse.
    ambient_ = ambient;
    // Only the glowing entries show the pulse.
    if (look_.kind == Kind::pill || (look_.kind == Kind::muteSwitch && !muted_))
        update();
}

void MainMenuEntry::setMuted(bool muted, const QString& label, const QString& tooltip) {
    muted_ = muted;
    // The text of a mute switch is not painted; it is the name that MainMenuScreen::entry() looks
    // up, so it changes with the state.
    setText(label);
    setAccessibleName(label);
    setToolTip(tooltip);
    update();
}

bool MainMenuEntry::hitButton(const QPoint& pos) const {
    const double m = margin();
    // Only the box takes clicks; the margin around it holds glow alone.
    return QRectF(m, m, box_.width(), box_.height()).contains(pos);
}

void MainMenuEntry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MainMenuEntry::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0.0)
        return;
    // The entry is drawn into a picture that later paints reuse until one of the compared values
    // changes, so the blurred glow is not computed again for each exposure. The picture is sized
    // in physical pixels to stay sharp on scaled displays.
    const qreal ratio = devicePixelRatioF();
    if (picture_.size() != size() * ratio || pictureText_ != text() || pictureOpacity_ != opacity_ ||
        pictureAmbient_ != ambient_ || pictureMuted_ != muted_ || pictureFocus_ != hasFocus()) {
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter painter(&picture_);
        painter.setFont(font());
        paintEntry(painter);
        pictureText_ = text();
        pictureOpacity_ = opacity_;
        pictureAmbient_ = ambient_;
        pictureMuted_ = muted_;
        pictureFocus_ = hasFocus();
    }
    QPainter(this).drawPixmap(0, 0, picture_);
}

void MainMenuEntry::paintEntry(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(opacity_);
    const double s = scale_;
    const double m = margin();
    const QRectF box(m, m, box_.width(), box_.height());
    const double a = ambient_;

    switch (look_.kind) {
        case Kind::large: {
            ButtonStyle style = styleFor(look_.accent, look_.gameplayDemo);
            double radius = 12 * s;
            painter.setPen(QPen(style.outline, 1.5));
            painter.setBrush(style.fill);
            painter.drawRoundedRect(box, radius, radius);
            double iconSize = std::clamp(28 * s, 16.0, 28.0);
            QRectF iconBox(box.left() + 12 * s, box.top(), iconSize + 16 * s, box.height());
            drawIcon(painter, iconBox, look_.icon, style.content, iconSize);
            QRectF textBox(iconBox.right() + 8 * s, box.top(), box.width() - iconBox.width() - 60 * s, box.height());
            QFont labelFont = pixelFont(font(), std::max(11.0, 18 * s), true);
            // A window 480 high or less has a scale of at most 0.6 and drops the subtitle; the
            // label is then centred alone. Otherwise label, a gap of 2 and subtitle are centred as
            // one block.
            bool withSubtitle = showsSubtitles(s) && !look_.subtitle.isEmpty();
            painter.setFont(labelFont);
            painter.setPen(style.content);
            if (withSubtitle) {
                QFont subFont = pixelFont(font(), std::max(9.0, 12 * s));
                double lh = QFontMetricsF(labelFont).height(), sh = QFontMetricsF(subFont).height();
                double ty = box.center().y() - (lh + sh + 2) / 2;
                painter.drawText(QRectF(textBox.left(), ty, textBox.width(), lh), Qt::AlignLeft | Qt::AlignVCenter,
                                 text());
                painter.setFont(subFont);
                painter.setPen(withAlpha(style.content, 0.75));
                painter.drawText(QRectF(textBox.left(), ty + lh + 2, textBox.width(), sh),
                                 Qt::AlignLeft | Qt::AlignVCenter, look_.subtitle);
            } else {
                painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
            }
            drawIcon(painter, QRectF(box.right() - 44 * s, box.top(), 32 * s, box.height()), theme::icons::arrowForward,
                     withAlpha(style.content, 0.8), std::clamp(18 * s, 12.0, 18.0));
            break;
        }
        case Kind::small: {
            ButtonStyle style = styleFor(look_.accent, false);
            painter.setPen(QPen(style.outline, 1.5));
            painter.setBrush(style.fill);
            painter.drawRoundedRect(box, 10 * s, 10 * s);
            double iconSize = std::clamp(20 * s, 12.0, 20.0);
            QFont labelFont = pixelFont(font(), std::max(9.0, 12 * s), true);
            double lh = QFontMetricsF(labelFont).height();
            double ty = box.center().y() - (iconSize + 2 + lh) / 2;
            drawIcon(painter, QRectF(box.left(), ty, box.width(), iconSize), look_.icon, style.content, iconSize);
            painter.setFont(labelFont);
            painter.setPen(style.content);
            painter.drawText(QRectF(box.left(), ty + iconSize + 2, box.width(), lh), Qt::AlignCenter, text());
            break;
        }
        case Kind::pill: {
            // The glow goes first so that the body covers its middle. Its alpha runs from 0.12 to
            // 0.21 and its blur from 6 to 9 as the pulse goes from 0 to 1.
            splash::paintSoftCircle(painter, box.center(), box.height() / 2,
                                    withAlpha(argb(colors::glow), 0.3 * (0.4 + 0.3 * a)), (12 + 6 * a) / 2);
            painter.setPen(QPen(withAlpha(argb(colors::lavender), 0.6), 1));
            painter.setBrush(withAlpha(argb(colors::skyTop), 0.6));
            painter.drawRoundedRect(box, 20, 20);
            drawIcon(painter, QRectF(box.left() + 10, box.top(), 24, box.height()), look_.icon,
                     theme::lerp(argb(colors::lightLavender), Qt::white, 0.3 * a), 20);
            QFont textFont = pixelFont(font(), 14);
            textFont.setWeight(QFont::DemiBold);
            painter.setFont(textFont);
            painter.setPen(theme::lerp(argb(colors::paleLavender), Qt::white, 0.2 * a));
            painter.drawText(QRectF(box.left() + 40, box.top(), box.width() - 44, box.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, text());
            break;
        }
        case Kind::muteSwitch: {
            // A muted switch has no glow and does not use the pulse, which is why setAmbient()
            // does not repaint it.
            if (muted_) {
                painter.setPen(QPen(argb(colors::offBorder), 1));
                painter.setBrush(argb(colors::offFill));
                painter.drawRoundedRect(box, 10, 10);
                drawIcon(painter, box, look_.offIcon, argb(colors::offIcon), 22);
            } else {
                // Radius 20 plus two blur deviations of at most 9 is 38 from the centre, within
                // the 40 that half the box and the margin give.
                splash::paintSoftCircle(painter, box.center(), 20,
                                        withAlpha(argb(colors::accentDeepPurple), 0.3 * (0.4 + 0.3 * a)),
                                        (12 + 6 * a) / 2);
                painter.setPen(QPen(withAlpha(argb(colors::lavender), 0.7), 1));
                painter.setBrush(withAlpha(argb(colors::accentDeepPurple), 0.4));
                painter.drawRoundedRect(box, 10, 10);
                drawIcon(painter, box, look_.icon, theme::lerp(argb(colors::paleLavender), Qt::white, 0.3 * a), 22);
            }
            break;
        }
    }
    if (hasFocus()) {
        // The ring is drawn at full strength even while the entry is still fading, so the keyboard
        // focus stays visible; at opacity 0 paintEvent() has returned before this.
        painter.setOpacity(1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(argb(colors::focusRing), 2));
        double radius = look_.kind == Kind::pill ? 20 : look_.kind == Kind::large ? 12 * s : 10;
        painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), radius, radius);
    }
}

// --- MainMenuScreen --------------------------------------------------------------------------------------

void MainMenuScreen::setGameModeDialog(GameModeDialog dialog) {
    gameModeDialogSlot() = std::move(dialog);
}

MainMenuScreen::MainMenuScreen(QWidget* parent)
    : QWidget(parent), entryTimer_(Clock::instance()), splashTimer_(Clock::instance()) {
    // paintEvent() covers the whole dirty area with the sky, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The entries must exist before placeEntries(), which uses the three footer entries without a
    // null check.
    buildEntries();
    placeEntries();
    connect(&entry_, &AnimationController::ticked, this, &MainMenuScreen::onEntryOrExitTick);
    connect(&exit_, &AnimationController::ticked, this, &MainMenuScreen::onEntryOrExitTick);
    connect(&ambient_, &AnimationController::ticked, this, &MainMenuScreen::onAmbientTick);
    connect(&background_, &AnimationController::ticked, this, &MainMenuScreen::onBackgroundTick);
    entryTimer_.startSingleShot(kEntryDelayMs, [this] {
        entry_.start(Mode::once);
        // Saved data that could not be read: the player learns it here, not from a missing deck later.
        if (const std::optional<std::string> notice = DatabaseHelper::instance().storeNotice())
            showMessageBar(this, QString::fromStdString(*notice), QColor(), kMenuStoreNoticeMs);
    });
    navigateToSplash_ = [this] {
        if (Router* router = Router::of(this))
            router->replaceNamedWithFade("/splash");
    };
}

// The flag is shared with the callback given to the game mode dialog, which may be called after
// the screen is gone.
MainMenuScreen::~MainMenuScreen() {
    *alive_ = false;
}

void MainMenuScreen::buildEntries() {
    using Kind = MainMenuEntry::Kind;
    const AppMode mode = AppModeConfig::current();
    // Connects the action and records the entry in entries_, where entry() and activate() search;
    // the screen owns the entry as its parent.
    auto add = [this](MainMenuEntry* entry, std::function<void()> action) {
        connect(entry, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
        entries_.push_back(entry);
        return entry;
    };
    for (const MenuButtonEntry& button : mainMenuButtons(mode)) {
        QString label = i18n(button.labelKey);
        MainMenuEntry::Look look{Kind::large,   button.icon,           0,
                                 button.accent, button.isGameplayDemo, i18n(button.subtitleKey)};
        // Copies, because the table returned by mainMenuButtons() lasts only for this loop while
        // the click handler lives as long as the entry.
        std::string route = button.route;
        bool demo = button.isGameplayDemo;
        modeButtons_.push_back(add(new MainMenuEntry(label, look, this), [this, route, label, demo] {
            if (demo) {
                openGameModeDialog(true);
            } else {
                navigateTo(route, label);
            }
        }));
    }
    // Whether there is a developer block depends on the mode alone, so the size the widget has at
    // this point does not matter.
    if (mainMenuLayout(size(), mode).hasDeveloperBlock) {
        MainMenuEntry::Look debugLook{
            Kind::large, theme::icons::bug, 0, menu_accent::orange, false, i18n("debug.gameplay_subtitle")};
        // placeEntries() relies on this order: index 0 is the wide debug entry and 1 to 3 are the
        // small buttons.
        developerEntries_.push_back(
            add(new MainMenuEntry(i18n("debug.gameplay"), debugLook, this), [this] { openGameModeDialog(false); }));
        for (const SmallMenuButtonEntry& button : developerButtons()) {
            QString label = i18n(button.labelKey);
            std::string route = button.route;
            developerEntries_.push_back(
                add(new MainMenuEntry(label, entryLook(Kind::small, button.icon, 0, button.accent), this),
                    [this, route, label] { navigateTo(route, label); }));
        }
    }
    returnToStars_ = add(
        new MainMenuEntry(i18n("main_menu.return_to_stars"), entryLook(Kind::pill, theme::icons::crescentMoon), this),
        [this] { navigateToSplash(); });
    muteSfx_ =
        add(new MainMenuEntry({}, entryLook(Kind::muteSwitch, theme::icons::volumeUp, theme::icons::volumeOff), this),
            [this] {
                SoundControls::instance().toggleSfxMute();
                refreshMuteSwitches();
            });
    muteMusic_ =
        add(new MainMenuEntry({}, entryLook(Kind::muteSwitch, theme::icons::musicNote, theme::icons::musicOff), this),
            [this] {
                SoundControls::instance().toggleMusicMute();
                refreshMuteSwitches();
            });
    refreshMuteSwitches();
}

void MainMenuScreen::refreshMuteSwitches() {
    SoundControls& sound = SoundControls::instance();
    // The label names what a click will do, so a muted channel reads as the unmute action.
    QString sfx = i18n(sound.isSfxMuted() ? "main_menu.unmute_sfx" : "main_menu.mute_sfx");
    QString music = i18n(sound.isMusicMuted() ? "main_menu.unmute_music" : "main_menu.mute_music");
    muteSfx_->setMuted(sound.isSfxMuted(), sfx, sfx);
    muteMusic_->setMuted(sound.isMusicMuted(), music, music);
}

void MainMenuScreen::placeEntries() {
    layout_ = mainMenuLayout(size(), AppModeConfig::current());
    const double s = layout_.scale;
    const MenuEntryValues entry = menuEntryValues(entry_.value());
    const MenuExitValues exit = menuExitValues(exit_.value());
    // The exit fade is multiplied by the entry value below, so buttons still on their way in fade
    // from the opacity they have reached.
    const double buttonsOpacity = isExiting_ ? exit.buttonsFade : 1.0;
    const double footerOpacity = isExiting_ ? exit.debugFade : entry.debugSection;

    const std::vector<MenuButtonEntry> buttons = mainMenuButtons(AppModeConfig::current());
    for (std::size_t i = 0; i < modeButtons_.size() && i < layout_.modeButtons.size(); ++i) {
        // The animation number counts from 1. A value v of 0.5 at scale 0.9 puts the button (1 -
        // 0.5) * 20 * 0.9 = 9 below its resting place, at half opacity.
        double v = entry.buttons[static_cast<std::size_t>(buttons[i].entryAnimation - 1)];
        modeButtons_[i]->setBox(layout_.modeButtons[i].translated(0, (1 - v) * 20 * s), s);
        modeButtons_[i]->setOpacity(buttonsOpacity * v);
    }
    // Empty outside the debug build, where the four indices used below would not exist.
    if (!developerEntries_.empty()) {
        const double offset = (1 - entry.debugSection) * 15 * s;
        const double opacity = isExiting_ ? exit.debugFade : entry.debugSection;
        developerEntries_[0]->setBox(layout_.debugGameplay.translated(0, offset), s);
        for (std::size_t i = 0; i < 3; ++i)
            developerEntries_[i + 1]->setBox(layout_.developerButtons[i].translated(0, offset), s);
        for (MainMenuEntry* e : developerEntries_)
            e->setOpacity(opacity);
    }
    returnToStars_->setBox(layout_.returnToStars, s);
    muteSfx_->setBox(layout_.muteSwitches[0], s);
    muteMusic_->setBox(layout_.muteSwitches[1], s);
    for (MainMenuEntry* e : {returnToStars_, muteSfx_, muteMusic_})
        e->setOpacity(footerOpacity);
}

void MainMenuScreen::onEntryOrExitTick() {
    placeEntries();
    // The logo, title, heading and version line are painted by the screen itself and move or fade
    // with the same values, so placing the entries is not enough.
    update();
}

void MainMenuScreen::onAmbientTick() {
    // Rounds the pulse to 24 steps: 0.52 gives 12.48, so step 12 and a = 0.5. Ticks that stay on
    // the same step repaint nothing.
    const int step = static_cast<int>(std::lround(ambient_.value() * kAmbientSteps));
    if (step == drawnAmbientStep_)
        return;
    drawnAmbientStep_ = step;
    const double a = static_cast<double>(step) / kAmbientSteps;
    update(layout_.logoGlow.toAlignedRect());
    for (MainMenuEntry* e : {returnToStars_, muteSfx_, muteMusic_})
        e->setAmbient(a);
}

void MainMenuScreen::onBackgroundTick() {
    // Compared with the colour of the last painted sky, so ticks that round to the same colour
    // repaint nothing.
    if (menuBackgroundTop(background_.value()) != skyTop_)
        update();
}

MainMenuEntry* MainMenuScreen::entry(const QString& label) const {
    for (MainMenuEntry* e : entries_) {
        if (e->text() == label)
            return e;
    }
    return nullptr;
}

bool MainMenuScreen::activate(const QString& label) {
    MainMenuEntry* e = entry(label);
    if (!e)
        return false;
    // Takes the same path as a mouse click; true means the entry was found, not that a page was
    // opened.
    e->click();
    return true;
}

void MainMenuScreen::navigateTo(const std::string& route, const QString& label) {
    devLogInfo("Navigating to: " + label.toStdString());
    if (Router* router = Router::of(this))
        router->pushNamed(route);
}

void MainMenuScreen::openGameModeDialog(bool isDemo) {
    devLogInfo(isDemo ? "Opening gameplay demo dialog" : "Opening debug game mode dialog");
    if (!gameModeDialogSlot())
        return;
    std::weak_ptr<bool> alive = alive_;
    gameModeDialogSlot()(this, isDemo, [this, alive, isDemo](const std::any& selection, const std::string& text) {
        // The screen may be gone or hidden by the time a mode is chosen. The flag is tested before
        // isVisible(), because that call already touches the screen.
        if (alive.expired() || !*alive.lock() || !isVisible())
            return;
        devLogInfo((isDemo ? "Starting gameplay demo with: " : "Starting debug game with: ") + text);
        if (Router* router = Router::of(this))
            router->pushNamed("/debug-gameplay", selection);
    });
}

void MainMenuScreen::navigateToSplash() {
    if (isExiting_)
        return;
    // Set before placeEntries(), which reads it to switch to the exit fades; it also makes a
    // second click do nothing.
    isExiting_ = true;
    placeEntries();
    update();
    devLogInfo("Returning to splash screen");
    exit_.start(Mode::once);
    // The page changes on a timer of its own and not at the end of the exit animation, so
    // kSplashDelayMs decides how much of the fade is seen.
    splashTimer_.startSingleShot(kSplashDelayMs, [this] {
        if (navigateToSplash_)
            navigateToSplash_();
    });
}

void MainMenuScreen::showEvent(QShowEvent*) {
    if (!ambient_.isRunning())
        ambient_.start(Mode::pingPong);
    if (!background_.isRunning())
        background_.start(Mode::pingPong);
}

void MainMenuScreen::hideEvent(QHideEvent*) {
    // A hidden menu needs no pulse, so both animations rest until showEvent() starts them again.
    ambient_.stop();
    background_.stop();
}

void MainMenuScreen::resizeEvent(QResizeEvent*) {
    placeEntries();
    update();
}

void MainMenuScreen::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    const quint32 top = menuBackgroundTop(background_.value());
    // The gradient is filled into the picture again only when the size, the pixel ratio or the top
    // colour changes; otherwise the dirty part is just copied from it.
    if (sky_.size() != size() * devicePixelRatioF() || top != skyTop_) {
        sky_ = QPixmap(size() * devicePixelRatioF());
        sky_.setDevicePixelRatio(devicePixelRatioF());
        QPainter sky(&sky_);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.0, argb(top));
        gradient.setColorAt(1.0, Qt::black);
        sky.fillRect(rect(), gradient);
        skyTop_ = top;
    }
    // The source rectangle is in the picture's physical pixels: at a ratio of 2, a dirty area at
    // (10, 20) of 100 by 50 reads (20, 40) of 200 by 100.
    painter.drawPixmap(
        dirty, sky_,
        QRectF(QPointF(dirty.topLeft()) * devicePixelRatioF(), QSizeF(dirty.size()) * devicePixelRatioF()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (dirty.intersects(layout_.logoGlow.toAlignedRect()))
        paintLogo(painter);
    if (dirty.intersects(layout_.title.united(layout_.badge).toAlignedRect()))
        paintTitle(painter);
    const MenuEntryValues entry = menuEntryValues(entry_.value());
    const double footerOpacity = isExiting_ ? menuExitValues(exit_.value()).debugFade : entry.debugSection;
    // The heading sits up to 15 s lower during the entry, so the tested area reaches 16 s further
    // down.
    if (layout_.hasDeveloperBlock &&
        dirty.intersects(layout_.developerHeading.adjusted(0, 0, 0, 16 * layout_.scale).toAlignedRect()))
        paintDeveloperHeading(painter);
    if (dirty.intersects(layout_.version.toAlignedRect()) && footerOpacity > 0) {
        painter.setOpacity(footerOpacity);
        painter.setFont(pixelFont(font(), std::max(9.0, 12 * layout_.scale)));
        painter.setPen(argb(colors::secondaryText));
        painter.drawText(layout_.version, Qt::AlignCenter, mainMenuVersionLine(AppModeConfig::current()));
        painter.setOpacity(1.0);
    }
}

void MainMenuScreen::paintLogo(QPainter& painter) {
    const MenuEntryValues entry = menuEntryValues(entry_.value());
    // A product, so leaving during the entry starts from the opacity reached so far.
    const double opacity = (isExiting_ ? menuExitValues(exit_.value()).uiFade : 1.0) * entry.logoFade;
    if (opacity <= 0)
        return;
    const double s = layout_.scale;
    // Uses the same rounded step as the entries, so a repaint for another reason does not show a
    // different glow; before the first tick there is no step and the raw value serves.
    const double a = drawnAmbientStep_ < 0 ? ambient_.value() : static_cast<double>(drawnAmbientStep_) / kAmbientSteps;
    const QPointF centre = layout_.logo.center();
    const double circle = layout_.logo.width();
    painter.save();
    painter.setOpacity(opacity);
    // Moving the centre to the origin and back makes the logo grow about its centre and not from
    // the window's corner.
    painter.translate(centre);
    painter.scale(entry.logoScale, entry.logoScale);
    painter.translate(-centre);
    double g = 0.3 + 0.4 * a;
    // At a = 1 this reaches 20 s beyond the circle with a blur of 30 s, the figures that logoGlow
    // is sized for.
    splash::paintSoftCircle(painter, centre, circle / 2 + (10 + 10 * a) * s, withAlpha(argb(colors::glow), 0.3 * g),
                            (40 + 20 * a) * s / 2);
    splash::paintSoftCircle(painter, centre, circle / 2 + (2 + 3 * a) * s, withAlpha(argb(colors::lavender), 0.5 * g),
                            (20 + 10 * a) * s / 2);
    painter.setPen(QPen(withAlpha(argb(colors::lightLavender), 0.6), 2));
    painter.setBrush(withAlpha(argb(colors::skyTop), 0.8));
    painter.drawEllipse(centre, circle / 2, circle / 2);
    // The circle is 1.25 times the icon size, so the division gives that size back: 72 / 1.25 =
    // 57.6 at scale 0.9.
    drawIcon(painter, layout_.logo, theme::icons::stars,
             theme::lerp(argb(colors::lavender), argb(colors::paleLavender), 0.5 * a), circle / 1.25);
    painter.restore();
}

void MainMenuScreen::paintTitle(QPainter& painter) {
    const MenuEntryValues entry = menuEntryValues(entry_.value());
    const double opacity = (isExiting_ ? menuExitValues(exit_.value()).uiFade : 1.0) * entry.titleFade;
    if (opacity <= 0)
        return;
    const double s = layout_.scale;
    painter.save();
    painter.setOpacity(opacity);
    // The layout made the row 1.3 times the title size; at scale 0.9 that is 39.78 / 1.3 = 30.6,
    // drawn at 31 pixels.
    QFont titleFont = pixelFont(font(), layout_.title.height() / 1.3, true);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 6 * s);
    painter.setFont(titleFont);
    painter.setPen(argb(colors::titleText));
    painter.drawText(layout_.title.translated(0, entry.titleSlide), Qt::AlignCenter, i18n("app.title").toUpper());
    if (!layout_.badge.isEmpty()) {
        QFont badgeFont = pixelFont(font(), std::max(9.0, 12 * s), true);
        badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QString badge = i18n("demo.badge");
        // The badge is as wide as its text plus 10 on each side, centred in its row, and slides
        // with the title.
        double bw = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 20;
        QRectF badgeRect(layout_.badge.center().x() - bw / 2, layout_.badge.top() + entry.titleSlide, bw,
                         layout_.badge.height());
        painter.setPen(QPen(withAlpha(argb(colors::lavender), 0.5), 1));
        painter.setBrush(withAlpha(argb(colors::badgeFill), 0.7));
        painter.drawRoundedRect(badgeRect, 4, 4);
        painter.setFont(badgeFont);
        painter.setPen(argb(colors::lightLavender));
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
    painter.restore();
}

void MainMenuScreen::paintDeveloperHeading(QPainter& painter) {
    const MenuEntryValues entry = menuEntryValues(entry_.value());
    const double opacity = isExiting_ ? menuExitValues(exit_.value()).debugFade : entry.debugSection;
    if (opacity <= 0)
        return;
    // The same offset that placeEntries() gives the developer entries, so heading and buttons
    // slide as one.
    const QRectF heading = layout_.developerHeading.translated(0, (1 - entry.debugSection) * 15 * layout_.scale);
    painter.save();
    painter.setOpacity(opacity);
    QFont headingFont = pixelFont(font(), std::max(10.0, 12 * layout_.scale), true);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    painter.setFont(headingFont);
    const QString text = i18n("main_menu.developer_heading");
    // This is the gap in the rule: with a heading 450 wide and a text of 134, tw is 150 and a line
    // of 150 is left on each side, ending 8 short of the text.
    const double tw = QFontMetricsF(headingFont).horizontalAdvance(text) + 16;
    const double y = heading.center().y();
    painter.setPen(QPen(withAlpha(argb(colors::accentOrange), 0.4), 1));
    painter.drawLine(QPointF(heading.left(), y), QPointF(heading.left() + (heading.width() - tw) / 2, y));
    painter.drawLine(QPointF(heading.left() + (heading.width() + tw) / 2, y), QPointF(heading.right(), y));
    painter.setPen(argb(colors::developerText));
    painter.drawText(heading, Qt::AlignCenter, text);
    painter.restore();
}

}  // namespace quorvane

/*
 * Builds a scrolling settings page and keeps its rows in step with the shared layout settings and
 * sound controls. Controls write to those shared objects and not to the screen's own fields. When
 * the layout settings signal a change, the screen copies them and redraws from the copies; the
 * sound handlers call refresh() themselves. The constructor has to create the rows before the
 * first refresh(), which uses them without null checks, except for the stream cursor rows that a
 * demo build lacks.
 */
#include "ui/settings/settings_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "ui/page_title_bar.h"
#include "ui/settings/settings_widgets.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui/shell/sound_controls.h"
#include "ui/theme.h"

namespace quorvane {
namespace icons = theme::icons;

QString volumePercentText(double volume) {
    // Rounding matters here: 0.29 * 100 falls just below 29 in floating point, and a plain cast
    // would show 28%.
    return QString::number(static_cast<long>(std::lround(volume * 100.0))) + QStringLiteral("%");
}

QString cursorStyleDisplayName(CursorStyle style) {
    switch (style) {
        case CursorStyle::arrow:
            return QStringLiteral("Arrow");
        case CursorStyle::crosshair:
            return QStringLiteral("Crosshair");
        case CursorStyle::dot:
            return QStringLiteral("Dot");
        case CursorStyle::diamond:
            return QStringLiteral("Diamond");
    }
    return {};
}

// The constructor adds its graphics rows itself, with the same titles in the same order, so a row
// added or renamed there has to be changed here too.
std::vector<QString> graphicsRowTitles(AppMode mode, bool streamCursorOn) {
    std::vector<QString> rows = {QStringLiteral("Fullscreen Mode"), i18n("settings.graphics.quality"),
                                 i18n("settings.graphics.resolution")};
    if (mode != AppMode::demo) {
        rows.push_back(QStringLiteral("Stream Cursor"));
        if (streamCursorOn)
            rows.push_back(QStringLiteral("Cursor Style"));
    }
    return rows;
}

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent), fullscreenAware_(this) {
    // The name has to match the #settingsPage selector in settingsPageStyle(). The attribute on
    // the next line is needed because a QWidget subclass does not paint a style sheet background
    // by itself.
    setObjectName(QStringLiteral("settingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(settingsPageStyle());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new PageTitleBar(i18n("settings.title"), this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(24);
    scroll->setWidget(body);
    page->addWidget(scroll, 1);

    // Adding the tile to the section's layout also gives it a parent, which then owns it. The
    // pointer in tiles_ is not an owner; it is there for the search in tile().
    auto addTile = [this](SettingsSection* section, char16_t icon, const QString& title, const QString& subtitle) {
        auto* tile = new SettingsTile(icon, title, subtitle);
        section->rows()->addWidget(tile);
        tiles_.push_back(tile);
        return tile;
    };
    auto trailingText = [](const QString& text) {
        auto* label = new QLabel(text);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::settingsRowIcon)));
        label->setFont(theme::plainFont(theme::type::message));
        return label;
    };

    // UI layout.
    auto* layout =
        new SettingsSection(icons::viewCompact, QStringLiteral("UI Layout"), theme::argb(theme::colors::accentTeal));
    SettingsTile* panels = addTile(layout, icons::aspectRatio, QStringLiteral("Panel Sizes"),
                                   QStringLiteral("Adjust board, panels, and hand sizes"));
    auto* chevron = new QLabel(theme::icon(icons::chevronRight));
    chevron->setFont(theme::iconFont(theme::iconSize::bar));
    chevron->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::secondaryText)));
    panels->setTrailing(chevron);
    panels->setTapAction([this] { openLayoutSettings(); });
    column->addWidget(layout);

    // Audio.
    auto* audio = new SettingsSection(icons::volumeUp, i18n("settings.audio.title"));
    struct VolumeRow {
        char16_t icon;
        QString title;
        void (SoundControls::*set)(double);
    };
    // The order master, music, effects is shared with the volumes array in refresh(), since both
    // use the same index into sliders_ and volumeLabels_.
    VolumeRow volumeRows[] = {
        {icons::volumeUp, QStringLiteral("Master Volume"), &SoundControls::setMasterVolume},
        {icons::musicNote, i18n("settings.audio.music_volume"), &SoundControls::setMusicVolume},
        {icons::equalizer, i18n("settings.audio.sfx_volume"), &SoundControls::setSfxVolume},
    };
    for (int i = 0; i < 3; ++i) {
        SettingsTile* tile = addTile(audio, volumeRows[i].icon, volumeRows[i].title, {});
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 20);  // steps of 0.05
        // Copied into the lambda by value, because volumeRows is a local array that is gone by the
        // time the slider moves.
        auto setter = volumeRows[i].set;
        connect(slider, &QSlider::valueChanged, this, [this, setter](int step) {
            // refresh() moves the slider with setValue, which emits valueChanged as well. Without
            // this check a stored volume of 0.33 would be shown as step 7 and written back as
            // 0.35.
            if (refreshing_)
                return;
            (SoundControls::instance().*setter)(step / 20.0);
            // The screen is not connected to any signal of the sound controls, so the new value
            // reaches the label through this call.
            refresh();
        });
        tile->setSubtitleWidget(slider);
        volumeLabels_[i] = trailingText({});
        // Texts that fit in 48 px take the same room, so the slider keeps its length as the number
        // gains or loses digits.
        volumeLabels_[i]->setMinimumWidth(48);
        volumeLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tile->setTrailing(volumeLabels_[i]);
        sliders_[i] = slider;
    }
    muteTile_ = addTile(audio, icons::volumeUp, QStringLiteral("Mute All Audio"), {});
    muteSwitch_ = makeSwitch();
    // clicked comes from the user and not from setChecked, so refresh() can set the box without
    // toggling the sound again. The box has already flipped itself by now; refresh() then sets it
    // to the real mute state.
    connect(muteSwitch_, &QCheckBox::clicked, this, [this] {
        SoundControls::instance().toggleMute();
        refresh();
    });
    muteTile_->setTrailing(muteSwitch_);
    // A click on the switch is handled by the check box and does not go on to the row, so one
    // click does not toggle twice.
    muteTile_->setTapAction([this] {
        SoundControls::instance().toggleMute();
        refresh();
    });
    column->addWidget(audio);

    // Graphics.
    auto* graphics = new SettingsSection(icons::brush, i18n("settings.graphics.title"));
    fullscreenTile_ = addTile(graphics, icons::fullscreen, QStringLiteral("Fullscreen Mode"), {});
    fullscreenSwitch_ = makeSwitch();
    connect(fullscreenSwitch_, &QCheckBox::clicked, this,
            [this](bool value) { spawnDetached(toggleFullscreen(value), "SettingsScreen"); });
    fullscreenTile_->setTrailing(fullscreenSwitch_);
    // The row has no checked state to pass on, so it asks for the opposite of the copy, which is
    // the state last shown.
    fullscreenTile_->setTapAction([this] { spawnDetached(toggleFullscreen(!fullscreenCopy_), "SettingsScreen"); });
    addTile(graphics, icons::highQuality, i18n("settings.graphics.quality"), i18n("settings.coming_soon"))
        ->setTrailing(trailingText(i18n("settings.graphics.quality_high")));
    addTile(graphics, icons::screenRotation, i18n("settings.graphics.resolution"), i18n("settings.coming_soon"))
        ->setTrailing(trailingText(i18n("settings.graphics.resolution_auto")));
    // In a demo build these pointers stay null. refresh() tests streamCursorTile_ alone before it
    // uses them, so the rows and their controls have to be created together.
    if (!AppModeConfig::isDemo()) {
        streamCursorTile_ = addTile(graphics, icons::mouse, QStringLiteral("Stream Cursor"), {});
        streamCursorSwitch_ = makeSwitch();
        connect(streamCursorSwitch_, &QCheckBox::clicked, this, [this](bool value) { setStreamCursor(value); });
        streamCursorTile_->setTrailing(streamCursorSwitch_);
        streamCursorTile_->setTapAction([this] { setStreamCursor(!streamCursorCopy_); });
        cursorStyleTile_ = addTile(graphics, icons::shapeLine, QStringLiteral("Cursor Style"), {});
        cursorStyleBox_ = new QComboBox();
        // refresh() uses the enum value itself as the index of the entry, so the styles have to be
        // listed in value order, starting at 0. The item data carries the value for the way back.
        for (CursorStyle style : allEnumValues<CursorStyle>()) {
            cursorStyleBox_->addItem(cursorStyleDisplayName(style), static_cast<int>(style));
        }
        // activated is sent when the user picks an entry, not on setCurrentIndex, so refresh()
        // does not cause a save.
        connect(cursorStyleBox_, &QComboBox::activated, this, [this](int index) {
            if (index < 0)
                return;
            UISettings::instance().setCursorStyle(static_cast<CursorStyle>(cursorStyleBox_->itemData(index).toInt()));
            // then() drops the bool result, which leaves a task without a value, the same kind
            // that toggleFullscreen returns.
            spawnDetached(UISettings::instance().save().then([](bool) {}), "SettingsScreen");
        });
        cursorStyleTile_->setTrailing(cursorStyleBox_);
    }
    column->addWidget(graphics);

    // Controls, account, about: fixed texts.
    auto* controls = new SettingsSection(icons::gamepad, i18n("settings.controls.title"));
    addTile(controls, icons::keyboard, i18n("settings.controls.keybindings"), i18n("settings.coming_soon"));
    column->addWidget(controls);
    auto* account = new SettingsSection(icons::person, i18n("settings.account.title"));
    addTile(account, icons::accountCircle, i18n("settings.account.profile"), i18n("settings.coming_soon"));
    addTile(account, icons::logout, i18n("settings.account.sign_out"), i18n("settings.coming_soon"));
    column->addWidget(account);
    auto* about = new SettingsSection(icons::info, i18n("settings.about.title"));
    addTile(about, icons::code, i18n("settings.about.version"), i18n("settings.about.version_number"));
    addTile(about, icons::copyright, i18n("settings.about.credits"), i18n("settings.coming_soon"));
    column->addWidget(about);
    // Takes up the spare height, so on a tall window the sections stay together at the top.
    column->addStretch(1);

    // The copies come first because refresh() shows them and not the settings; otherwise the rows
    // would start from the defaults in the class.
    copySettings();
    connect(&UISettings::instance(), &UISettings::changed, this, &SettingsScreen::updateSettingsState);
    refresh();
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::copySettings() {
    UISettings& settings = UISettings::instance();
    fullscreenCopy_ = settings.isFullscreen();
    streamCursorCopy_ = settings.streamCursorEnabled();
    cursorStyleCopy_ = settings.cursorStyle();
}

void SettingsScreen::updateSettingsState() {
    copySettings();
    refresh();
}

void SettingsScreen::refresh() {
    // Read by the slider handlers. The other controls need no such flag, as they listen to signals
    // that setChecked and setCurrentIndex do not send.
    refreshing_ = true;
    SoundControls& sound = SoundControls::instance();
    double volumes[3] = {sound.masterVolume(), sound.musicVolume(), sound.sfxVolume()};
    for (int i = 0; i < 3; ++i) {
        // The slider goes to the nearest of its 20 steps while the label shows the stored value:
        // 0.33 puts the slider on 7 and the label on 33%.
        sliders_[i]->setValue(static_cast<int>(std::lround(volumes[i] * 20.0)));
        volumeLabels_[i]->setText(volumePercentText(volumes[i]));
    }
    bool muted = sound.isMuted();
    muteTile_->setIcon(muted ? icons::volumeOff : icons::volumeUp);
    muteTile_->setSubtitle(muted ? QStringLiteral("Audio is muted") : QStringLiteral("Tap to mute"));
    muteSwitch_->setChecked(muted);

    fullscreenTile_->setIcon(fullscreenCopy_ ? icons::fullscreenExit : icons::fullscreen);
    fullscreenTile_->setSubtitle(fullscreenCopy_ ? QStringLiteral("Press F11 or toggle to exit")
                                                 : QStringLiteral("Enable for immersive gameplay"));
    fullscreenSwitch_->setChecked(fullscreenCopy_);

    if (streamCursorTile_) {
        streamCursorTile_->setSubtitle(streamCursorCopy_ ? QStringLiteral("Custom cursor visible in OBS/Discord")
                                                         : QStringLiteral("Using system cursor"));
        streamCursorSwitch_->setChecked(streamCursorCopy_);
        // The row is hidden rather than removed, so its combo box can still be updated below while
        // the stream cursor is off.
        cursorStyleTile_->setVisible(streamCursorCopy_);
        cursorStyleTile_->setSubtitle(cursorStyleDisplayName(cursorStyleCopy_));
        cursorStyleBox_->setCurrentIndex(static_cast<int>(cursorStyleCopy_));
    }
    refreshing_ = false;
    update();
    devLogInfo("Settings screen displayed");
}

// Compares with the title as displayed, so a title that comes from i18n() has to be passed in its
// translated form. The earliest row wins if two share a title, a hidden row is found too, and an
// unknown title gives null.
SettingsTile* SettingsScreen::tile(const QString& title) const {
    for (SettingsTile* tile : tiles_) {
        if (tile->title() == title)
            return tile;
    }
    return nullptr;
}

// Leaves streamCursorCopy_ alone: the copy and the rows follow through updateSettingsState() when
// the settings signal a change.
void SettingsScreen::setStreamCursor(bool on) {
    UISettings::instance().setStreamCursorEnabled(on);
    spawnDetached(UISettings::instance().save().then([](bool) {}), "SettingsScreen");
}

// The copy and the rows change after the awaited call has finished, not at the click. The
// parameter is taken by value, so the coroutine keeps it across the wait.
QCoro::Task<void> SettingsScreen::toggleFullscreen(bool value) {
    co_await guard_(UISettings::instance().setFullscreen(value));
    fullscreenCopy_ = value;
    refresh();
    devLogInfo(std::string("Fullscreen mode: ") + (value ? "enabled" : "disabled"));
}

// The new screen is created after a router has been found, so without one a tap does nothing and
// leaves no widget behind.
void SettingsScreen::openLayoutSettings() {
    if (Router* router = Router::of(this))
        router->push(new UISettingsScreen(), "UISettingsScreen");
}

}  // namespace quorvane

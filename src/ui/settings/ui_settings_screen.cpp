/*
 * Builds the page on which the player changes the game screen's proportions and keeps its controls
 * in step with the UISettings singleton. A slider step, preset chip or lock click calls a setter
 * there; the changed signal leads through onSettingsChanged to refresh, which writes the stored
 * values back into the widgets. LayoutSlider::setValue mutes its slider during that write, so the
 * round trip ends there. unsavedChanges_ records whether the destructor still has to save. The
 * widgets must all exist before refresh first runs, because it looks the sliders up by label.
 */
#include "ui/settings/ui_settings_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "ui/game/selection_popup.h"
#include "ui/page_title_bar.h"
#include "ui/settings/layout_preview.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/dev_log.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

using namespace theme::colors;

// Builds a style sheet colour from the red, green and blue of the given colour and a separate
// alpha of 0..1; the colour's own alpha is dropped. The cast truncates, so 0.3 becomes 76 (0.3 *
// 255 = 76.5).
QString rgba(quint32 color, double alpha) {
    QColor c = theme::argb(color);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(static_cast<int>(alpha * 255));
}

// A section: icon and title, an optional subtitle, then a rounded translucent box for its controls.
QWidget* makeSection(char16_t icon, const QString& title, const QString& subtitle, QVBoxLayout*& content) {
    // The section starts without a parent; adding it to the caller's column layout gives it to the
    // page. content comes back as the layout inside the box, and the next call overwrites the
    // caller's pointer, so a section's controls have to be added before another section is made.
    auto* section = new QWidget();
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout();
    auto* iconLabel = new QLabel(theme::icon(icon));
    iconLabel->setFont(theme::iconFont(theme::iconSize::button));
    iconLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::lightText)));
    auto* titleLabel = new QLabel(title);
    titleLabel->setStyleSheet((QStringLiteral("color: %1; ") +
                               theme::fontSizePoints(theme::type::settingsHeadingPoints) +
                               QStringLiteral(" font-weight: bold;"))
                                  .arg(theme::css(theme::colors::lightText)));
    header->addWidget(iconLabel);
    header->addSpacing(8);
    header->addWidget(titleLabel, 1);
    layout->addLayout(header);
    if (!subtitle.isEmpty()) {
        layout->addSpacing(4);
        auto* sub = new QLabel(subtitle);
        sub->setStyleSheet((QStringLiteral("color: %1; ") + theme::fontSizePoints(theme::type::settingsSubtitlePoints))
                               .arg(theme::css(theme::colors::secondaryText)));
        layout->addWidget(sub);
    }
    layout->addSpacing(12);
    auto* box = new QWidget();
    // The name limits the style below to this box, which keeps the background off the labels and
    // sliders inside it. A plain QWidget subclass or child paints such a background only with
    // WA_StyledBackground.
    box->setObjectName(QStringLiteral("sectionBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#sectionBox { background: rgba(20, 20, 28, 170); border-radius: 8px; }"));
    content = new QVBoxLayout(box);
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(16);
    layout->addWidget(box);
    return section;
}

}  // namespace

// The chip stays empty until the first setValue, so the owner has to call that once after
// construction; the screen does so through refresh.
LayoutSlider::LayoutSlider(quint32 color, const QString& label, double minimum, double maximum, bool pixels,
                           bool highlighted, std::function<void(double)> onChange, std::function<double()> read)
    : pixels_(pixels), onChange_(std::move(onChange)), read_(std::move(read)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* header = new QHBoxLayout();
    auto* square = new QLabel();
    square->setFixedSize(12, 12);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(theme::argb(color).name()));
    auto* name = new QLabel(label);
    name->setStyleSheet(QStringLiteral("color: white;") + (highlighted ? QStringLiteral(" font-weight: bold;") : ""));
    chip_ = new QLabel();
    chip_->setStyleSheet(
        QStringLiteral("background: %1; color: white; border-radius: 4px; padding: 2px 8px;").arg(rgba(color, 0.3)));
    header->addWidget(square);
    header->addSpacing(8);
    header->addWidget(name, 1);
    header->addWidget(chip_);
    layout->addLayout(header);
    slider_ = new QSlider(Qt::Horizontal);
    // QSlider counts in whole numbers, so a position is the value divided by the unit: 8 to 25 per
    // cent becomes 80 to 250, while 120 to 300 pixels stays as it is. Rounding instead of
    // truncating keeps an end from falling one step short when the division by 0.1 lands just
    // below a whole number.
    slider_->setRange(static_cast<int>(std::lround(minimum / unit())), static_cast<int>(std::lround(maximum / unit())));
    int track = highlighted ? 6 : 4;
    // The negative margin lets the 16 px handle stand out evenly over the thinner groove: a 6 px
    // track gives (16 - 6) / 2 = 5 px on each side, a 4 px track gives 6.
    slider_->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: %1px; background: %2; border-radius: %3px; }"
                       "QSlider::sub-page:horizontal { background: %4; border-radius: %3px; }"
                       "QSlider::handle:horizontal { background: %4; width: 16px; height: 16px; margin: -%5px 0;"
                       " border-radius: 8px; }")
            .arg(track)
            .arg(rgba(color, 0.3))
            .arg(track / 2)
            .arg(theme::argb(color).name())
            .arg((16 - track) / 2));
    // valueChanged also fires when setValue moves the handle; updating_ filters those moves out,
    // so they are not taken for steps by the player.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        if (!updating_)
            onStep(position);
    });
    layout->addWidget(slider_);
}

void LayoutSlider::onStep(int position) {
    // The old position is the only record of which way the handle moved, so it is taken before
    // position_ is overwritten. position_ is updated ahead of the early return, so it matches the
    // slider even without an onChange_.
    const int from = position_;
    position_ = position;
    if (!onChange_)
        return;
    double requested = position * unit();
    if (read_) {
        // The settings ignore a change smaller than the unit; a step from a value between two steps, or
        // one that rounding makes a hair short of the unit, would then move the handle and nothing else.
        const double stored = read_();
        // With 20.04 stored the handle rests at 200; a step to 201 asks for 20.1, only 0.06 away,
        // so about 20.14 is requested instead. The factor 1 + 1e-9 keeps the new difference from
        // rounding to just under the unit. A longer jump, say to 250, differs by more than a unit
        // and passes unchanged.
        if (std::abs(requested - stored) < unit())
            requested = stored + (position > from ? 1.0 : -1.0) * unit() * (1 + 1e-9);
    }
    onChange_(requested);
    // Follow what was stored, also when the settings refused the change (at either end of the range).
    if (read_)
        setValue(read_());
}

// Shows a stored value without reporting it as a change. Without updating_, showing 20.04 would
// move the handle to 200, and onStep would treat that as a step and alter the very value being
// shown.
void LayoutSlider::setValue(double value) {
    updating_ = true;
    position_ = static_cast<int>(std::lround(value / unit()));
    slider_->setValue(position_);
    // QSlider clamps to its range, so the position is read back: 30 per cent on an 8 to 25 slider
    // asks for 300, the slider stops at 250, and the direction of the next step is judged from
    // 250. The chip text is still made from the value as passed in.
    position_ = slider_->value();
    updating_ = false;
    chip_->setText(layoutSliderValueText(value, pixels_));
}

QString LayoutSlider::valueText() const {
    return chip_->text();
}

// Passes the value straight to onChange_, neither rounded to a step nor clamped to the slider's
// range. The handle and chip follow only when setValue is called next.
void LayoutSlider::dragTo(double value) {
    if (onChange_)
        onChange_(value);
}

UISettingsScreen::UISettingsScreen(QWidget* parent) : QWidget(parent), fullscreenAware_(this) {
    setObjectName(QStringLiteral("settingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(settingsPageStyle());
    UISettings& settings = UISettings::instance();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* titleBar = new PageTitleBar(QStringLiteral("UI Layout Settings"), this);
    connect(titleBar->addAction(theme::icons::refresh, QStringLiteral("Reset to Default")), &QAbstractButton::clicked,
            this, [this] { resetToDefault(); });
    connect(titleBar->addAction(theme::icons::save, QStringLiteral("Save Settings")), &QAbstractButton::clicked, this,
            [this] { spawnDetached(saveSettings(), "UISettingsScreen"); });
    page->addWidget(titleBar);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    page->addLayout(body, 1);

    auto* left = new QWidget();
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(16, 16, 16, 16);
    leftLayout->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("Live Preview"));
    heading->setStyleSheet(theme::fontSizePoints(theme::type::settingsTitlePoints) +
                           QStringLiteral(" font-weight: bold; color: white;"));
    auto* hint = new QLabel(QStringLiteral("Shows how your game screen will look"));
    hint->setStyleSheet((theme::fontSizePoints(theme::type::settingsSubtitlePoints) + QStringLiteral(" color: %1;"))
                            .arg(theme::css(theme::colors::secondaryText)));
    leftLayout->addWidget(heading);
    leftLayout->addSpacing(8);
    leftLayout->addWidget(hint);
    leftLayout->addSpacing(16);
    leftLayout->addWidget(new LayoutPreview(), 1);
    body->addWidget(left, 4);

    auto* divider = new QWidget();
    divider->setFixedWidth(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::colors::divider)));
    body->addWidget(divider);

    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* right = new QWidget();
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(16, 16, 16, 32);
    column->setSpacing(24);
    scroll->setWidget(right);
    body->addWidget(scroll, 5);

    // Presets.
    QVBoxLayout* content = nullptr;
    column->addWidget(makeSection(theme::icons::dashboardCustomize, QStringLiteral("Presets"), {}, content));
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    int index = 0;
    // Chips fill the grid three to a row in the order of the enum values: index 4 goes to row 1,
    // column 1. The custom preset gets a chip that refresh can highlight, but no click handler, so
    // it only shows state.
    for (UIPreset preset : allEnumValues<UIPreset>()) {
        auto* chip = new QPushButton(presetChipLabel(preset));
        chip->setCursor(preset == UIPreset::custom ? Qt::ArrowCursor : Qt::PointingHandCursor);
        if (preset != UIPreset::custom) {
            connect(chip, &QPushButton::clicked, this, [preset] {
                if (UISettings::instance().preset() == preset)
                    return;
                UISettings::instance().applyPreset(preset);
            });
        }
        chips_[preset] = chip;
        grid->addWidget(chip, index / 3, index % 3);
        ++index;
    }
    content->addLayout(grid);
    description_ = new QLabel();
    description_->setStyleSheet((QStringLiteral("color: %1; ") +
                                 theme::fontSizePoints(theme::type::settingsSubtitlePoints) +
                                 QStringLiteral(" font-style: italic;"))
                                    .arg(theme::css(theme::colors::secondaryText)));
    content->addWidget(description_);

    // Registers the slider under its label text, which is also the key for slider() and refresh().
    // Two sliders with one label would leave only the later one reachable, and a label renamed
    // here has to be renamed in refresh too.
    auto addSlider = [this](QVBoxLayout* into, quint32 color, const QString& label, double min, double max, bool px,
                            bool highlighted, std::function<void(double)> change, std::function<double()> read) {
        auto* slider = new LayoutSlider(color, label, min, max, px, highlighted, std::move(change), std::move(read));
        sliders_[label] = slider;
        into->addWidget(slider);
    };

    column->addWidget(makeSection(theme::icons::swapHoriz, QStringLiteral("Horizontal Layout"),
                                  QStringLiteral("Adjust panel widths (balanced automatically)"), content));
    addSlider(
        content, layoutInfoPanel, QStringLiteral("Info Panel"), 8, 25, false, false,
        [&settings](double v) { settings.setInfoPanelPercent(v); },
        [&settings] { return settings.infoPanelPercent(); });
    addSlider(
        content, layoutBoard, QStringLiteral("Game Board"), 40, 80, false, true,
        [&settings](double v) { settings.setBoardPercent(v); }, [&settings] { return settings.boardPercent(); });
    addSlider(
        content, layoutPlayerPanel, QStringLiteral("Player Panel"), 8, 25, false, false,
        [&settings](double v) { settings.setPlayerPanelPercent(v); },
        [&settings] { return settings.playerPanelPercent(); });
    addSlider(
        content, layoutActionPanel, QStringLiteral("Action Panel"), 120, 300, true, false,
        [&settings](double v) { settings.setActionPanelWidth(v); },
        [&settings] { return settings.actionPanelWidth(); });

    column->addWidget(makeSection(theme::icons::swapVert, QStringLiteral("Vertical Layout"),
                                  QStringLiteral("Adjust game area vs hand area heights"), content));
    addSlider(
        content, layoutGameArea, QStringLiteral("Game Area"), 60, 85, false, false,
        [&settings](double v) { settings.setGameAreaPercent(v); }, [&settings] { return settings.gameAreaPercent(); });
    addSlider(
        content, layoutHand, QStringLiteral("Hand Area"), 15, 40, false, false,
        [&settings](double v) { settings.setHandAreaPercent(v); }, [&settings] { return settings.handAreaPercent(); });

    column->addWidget(makeSection(theme::icons::tune, QStringLiteral("Advanced"), {}, content));
    auto* lockRow = new QHBoxLayout();
    auto* lockTexts = new QVBoxLayout();
    auto* lockTitle = new QLabel(QStringLiteral("Lock Board Aspect Ratio"));
    lockTitle->setStyleSheet(QStringLiteral("color: white; ") + theme::fontSize(theme::type::body));
    lockSubtitle_ = new QLabel();
    lockSubtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::secondaryText)));
    lockSubtitle_->setFont(theme::plainFont(theme::type::detail));
    lockTexts->addWidget(lockTitle);
    lockTexts->addWidget(lockSubtitle_);
    lockRow->addLayout(lockTexts, 1);
    lockSwitch_ = makeSwitch();
    // clicked is not emitted by setChecked, whereas toggled would also fire when refresh sets the
    // switch and would write the setting back.
    connect(lockSwitch_, &QCheckBox::clicked, this, [&settings](bool on) { settings.setLockAspectRatio(on); });
    lockRow->addWidget(lockSwitch_);
    content->addLayout(lockRow);
    // Holds both board size sliders, so that refresh can show or hide them together.
    unlockedSliders_ = new QWidget();
    auto* unlocked = new QVBoxLayout(unlockedSliders_);
    unlocked->setContentsMargins(0, 0, 0, 0);
    unlocked->setSpacing(16);
    addSlider(
        unlocked, layoutBoardWidth, QStringLiteral("Board Width"), 40, 80, false, false,
        [&settings](double v) { settings.setBoardWidthPercent(v); },
        [&settings] { return settings.boardWidthPercent(); });
    addSlider(
        unlocked, layoutBoardHeight, QStringLiteral("Board Height"), 40, 80, false, false,
        [&settings](double v) { settings.setBoardHeightPercent(v); },
        [&settings] { return settings.boardHeightPercent(); });
    content->addWidget(unlockedSliders_);
    column->addStretch(1);

    // Connected only now that the widgets exist. The first refresh is called directly and not
    // through onSettingsChanged, so that opening the screen does not count as an unsaved change.
    connect(&settings, &UISettings::changed, this, &UISettingsScreen::onSettingsChanged);
    devLogInfo("UI Settings screen opened");
    refresh();
}

// The save can outlast the screen, so it is started on the singleton and its continuation captures
// nothing of this object. That continuation drops the result, so a failure at this point shows no
// message here.
UISettingsScreen::~UISettingsScreen() {
    // Whatever changed since the last save is written when the screen closes.
    if (unsavedChanges_)
        spawnDetached(UISettings::instance().save().then([](bool) {}), "UISettingsScreen");
}

LayoutSlider* UISettingsScreen::slider(const QString& label) const {
    auto it = sliders_.find(label);
    return it == sliders_.end() ? nullptr : it->second;
}

// The signal does not tell this slot what changed, so any change to the settings marks them
// unsaved and rewrites all the controls, including a change made by other code while the screen is
// open.
void UISettingsScreen::onSettingsChanged() {
    unsavedChanges_ = true;
    refresh();
}

void UISettingsScreen::refresh() {
    const UISettings& settings = UISettings::instance();
    for (auto& [preset, chip] : chips_) {
        bool selected = settings.preset() == preset;
        chip->setStyleSheet(selected ? QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold;"
                                                      " border: none; border-radius: 16px; padding: 6px 14px; }")
                                           .arg(theme::css(chipChosen), theme::css(white))
                                     : QStringLiteral("QPushButton { background: %1; color: %2;"
                                                      " border: none; border-radius: 16px; padding: 6px 14px; }")
                                           .arg(theme::css(chipOther), theme::css(lightText)));
    }
    QString description = presetDescription(settings.preset());
    description_->setText(description);
    description_->setVisible(settings.preset() != UIPreset::custom);

    // at() throws std::out_of_range for an unknown key, so these texts have to match the addSlider
    // labels letter for letter. The two board size sliders are updated even while hidden, so they
    // show current values as soon as the lock is released.
    sliders_.at("Info Panel")->setValue(settings.infoPanelPercent());
    sliders_.at("Game Board")->setValue(settings.boardPercent());
    sliders_.at("Player Panel")->setValue(settings.playerPanelPercent());
    sliders_.at("Action Panel")->setValue(settings.actionPanelWidth());
    sliders_.at("Game Area")->setValue(settings.gameAreaPercent());
    sliders_.at("Hand Area")->setValue(settings.handAreaPercent());
    sliders_.at("Board Width")->setValue(settings.boardWidthPercent());
    sliders_.at("Board Height")->setValue(settings.boardHeightPercent());

    bool locked = settings.lockAspectRatio();
    lockSwitch_->setChecked(locked);
    lockSubtitle_->setText(locked ? QStringLiteral("Board maintains square shape")
                                  : QStringLiteral("Width and height can differ"));
    unlockedSliders_->setVisible(!locked);
    update();
}

QCoro::Task<void> UISettingsScreen::saveSettings() {
    // The code after the await uses this screen's members and shows messages on it, so it needs
    // the screen to be alive when the save completes. A failed save leaves unsavedChanges_ as it
    // was.
    const bool saved = co_await guard_(UISettings::instance().save());
    if (!saved) {
        // Still unsaved: leaving the screen tries again.
        showMessageBar(this, QStringLiteral("Could not save the settings"));
        co_return;
    }
    unsavedChanges_ = false;
    showMessageBar(this, QStringLiteral("Settings saved"));
}

void UISettingsScreen::resetToDefault() {
    UISettings::instance().reset();
    // Set here as well as in onSettingsChanged, so that the reset is written on closing whether or
    // not reset() emits changed.
    unsavedChanges_ = true;
    showMessageBar(this, QStringLiteral("Reset to default layout"));
}

}  // namespace quorvane

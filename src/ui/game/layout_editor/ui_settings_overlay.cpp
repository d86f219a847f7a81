/*
 * Builds a settings panel whose controls write straight into the UISettings singleton and are
 * filled back from it. build() creates and wires the widgets once; a control's change goes to the
 * singleton, whose changed signal runs onSettingsChanged(), which marks the state unsaved and
 * calls refresh() to bring the chips, sliders and lock switch in line. unsaved_ is cleared by a
 * successful saveNow() and read by the destructor, which starts a last save if it is still set.
 * panelRect() gives the panel's place to layout, painting and click handling alike.
 */
#include "ui/game/layout_editor/ui_settings_overlay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/game/box_shadow.h"
#include "ui/settings/layout_preview.h"
#include "ui/settings/settings_widgets.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr int kEditorInset = 16;

QLabel* editorIcon(char16_t icon, double size, const QString& color) {
    auto* label = new QLabel(theme::icon(icon));
    label->setFont(theme::iconFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

// A section: a 16 px icon and a bold title over a rounded translucent box holding the controls.
QWidget* editorSection(char16_t icon, const QString& title, QVBoxLayout*& content) {
    auto* section = new QWidget();
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    header->addWidget(editorIcon(icon, 16, theme::css(theme::colors::softText)));
    auto* name = new QLabel(title);
    // arg() runs over the joined string, so the text from fontSize() must not hold a place marker
    // of its own.
    name->setStyleSheet(
        (QStringLiteral("color: %1; ") + theme::fontSize(theme::type::detail) + QStringLiteral(" font-weight: bold;"))
            .arg(theme::css(theme::colors::lightText)));
    header->addWidget(name, 1);
    layout->addLayout(header);
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("editorSectionBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the background on the box itself; a bare rule would
    // reach the widgets inside it too.
    box->setStyleSheet(
        QStringLiteral("QWidget#editorSectionBox { background: rgba(66, 66, 66, 77); border-radius: 8px; }"));
    content = new QVBoxLayout(box);
    content->setContentsMargins(10, 10, 10, 10);
    content->setSpacing(10);
    layout->addWidget(box);
    return section;
}

}  // namespace

UISettingsOverlay::UISettingsOverlay(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)) {
    // refresh() looks the sliders up with at() and uses the lock switch, so build() has to come
    // first. Calling refresh() directly instead of onSettingsChanged() fills the controls without
    // marking the settings as unsaved.
    build();
    connect(&UISettings::instance(), &UISettings::changed, this, &UISettingsOverlay::onSettingsChanged);
    refresh();
}

UISettingsOverlay::~UISettingsOverlay() {
    // Closing keeps what changed: it is written now, without waiting for the write.
    if (unsaved_)
        spawnDetached(UISettings::instance().save().then([](bool) {}), "UISettingsOverlay");
}

void UISettingsOverlay::build() {
    setStyleSheet(QStringLiteral("QLabel { color: white; ") + theme::fontSize(theme::type::small) +
                  QStringLiteral(" }"));
    // panel_ has no background of its own: the overlay's paintEvent() draws the fill and outline
    // beneath it, and the 2 px margin keeps the content off the 2 px outline.
    panel_ = new QWidget(this);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);

    // Header: icon, title and the close button.
    auto* header = new QHBoxLayout();
    header->setContentsMargins(16, 12, 8, 12);
    header->addWidget(editorIcon(0xe429, 20, theme::css(theme::colors::layoutEditorHeading)));
    header->addSpacing(8);
    auto* title = new QLabel(QStringLiteral("UI Layout"));
    title->setStyleSheet(QStringLiteral("color: white; ") + theme::fontSize(theme::type::section) +
                         QStringLiteral(" font-weight: bold;"));
    header->addWidget(title, 1);
    auto* close = new QToolButton();
    close->setText(theme::icon(0xe5cd));
    close->setFont(theme::iconFont(theme::iconSize::button));
    close->setToolTip(QStringLiteral("Close"));
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { color: rgba(255, 255, 255, 179); border: none; }"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (onClose_)
            onClose_();
    });
    close_ = close;
    header->addWidget(close);
    column->addLayout(header);
    auto* divider = new QWidget();
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(theme::colors::divider)));
    column->addWidget(divider);

    // The scrolling sections.
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the sections widget are made transparent so that the panel painted by the
    // overlay shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                         "QScrollBar:vertical { width: 6px; background: transparent; margin: 2px; }"
                                         "QScrollBar::handle:vertical { background: %1; border-radius: 3px; }"
                                         "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
                              .arg(theme::css(theme::colors::divider)));
    auto* sections = new QWidget();
    auto* list = new QVBoxLayout(sections);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(20);
    scroll->setWidget(sections);
    // With stretch 1 the scroll area takes the height left by header and footer, so these stay in
    // view while the sections scroll.
    column->addWidget(scroll, 1);

    QVBoxLayout* content = nullptr;
    list->addWidget(editorSection(0xe871, QStringLiteral("Presets"), content));
    auto* chips = new QGridLayout();
    chips->setSpacing(6);
    int index = 0;
    for (const auto& [preset, name] : EnumTraits<UIPreset>::values) {
        auto* chip = new QPushButton(presetChipLabel(preset));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [preset] {
            // The chip of the current preset does nothing; "Custom" only shows a manual change.
            UISettings& settings = UISettings::instance();
            if (preset != UIPreset::custom && settings.preset() != preset)
                settings.applyPreset(preset);
        });
        // Three chips to a row: index 4 lands in row 1, column 1.
        chips->addWidget(chip, index / 3, index % 3);
        chips_[preset] = chip;
        ++index;
    }
    // Adding the filled grid to the box's layout is what gives the chips their parent widget.
    content->addLayout(chips);

    // The slider callbacks below outlive this call. They capture a reference to the singleton, not
    // to a local, so they stay valid after build() returns.
    UISettings& settings = UISettings::instance();
    // Creates a slider and files it under its label, which is then the key for slider() and for
    // the at() lookups in refresh(). A label changed here and not there makes at() throw, and a
    // second slider with the same label would replace the first in the map. The bounds are in the
    // unit of the setter: percent, except for the action panel's width of 120 to 300, the one call
    // with pixels set to true.
    auto addSlider = [this](QVBoxLayout* to, quint32 color, const QString& label, double minimum, double maximum,
                            bool pixels, bool highlighted, std::function<void(double)> set,
                            std::function<double()> read) {
        auto* slider =
            new LayoutSlider(color, label, minimum, maximum, pixels, highlighted, std::move(set), std::move(read));
        to->addWidget(slider);
        sliders_[label] = slider;
    };
    list->addWidget(editorSection(0xe8d4, QStringLiteral("Horizontal Layout"), content));
    addSlider(
        content, theme::colors::layoutInfoPanel, QStringLiteral("Info Panel"), 8, 25, false, false,
        [&settings](double v) { settings.setInfoPanelPercent(v); },
        [&settings] { return settings.infoPanelPercent(); });
    addSlider(
        content, theme::colors::layoutBoard, QStringLiteral("Game Board"), 40, 80, false, true,
        [&settings](double v) { settings.setBoardPercent(v); }, [&settings] { return settings.boardPercent(); });
    addSlider(
        content, theme::colors::layoutPlayerPanel, QStringLiteral("Player Panel"), 8, 25, false, false,
        [&settings](double v) { settings.setPlayerPanelPercent(v); },
        [&settings] { return settings.playerPanelPercent(); });
    addSlider(
        content, theme::colors::layoutActionPanel, QStringLiteral("Action Panel"), 120, 300, true, false,
        [&settings](double v) { settings.setActionPanelWidth(v); },
        [&settings] { return settings.actionPanelWidth(); });

    list->addWidget(editorSection(0xe8d5, QStringLiteral("Vertical Layout"), content));
    addSlider(
        content, theme::colors::layoutGameArea, QStringLiteral("Game Area"), 60, 85, false, false,
        [&settings](double v) { settings.setGameAreaPercent(v); }, [&settings] { return settings.gameAreaPercent(); });
    addSlider(
        content, theme::colors::layoutHand, QStringLiteral("Hand Area"), 15, 40, false, false,
        [&settings](double v) { settings.setHandAreaPercent(v); }, [&settings] { return settings.handAreaPercent(); });

    list->addWidget(editorSection(0xe8b8, QStringLiteral("Advanced"), content));
    auto* lockRow = new QHBoxLayout();
    auto* lockLabel = new QLabel(QStringLiteral("Lock Board Aspect Ratio"));
    lockLabel->setStyleSheet((QStringLiteral("color: %1; ") + theme::fontSize(theme::type::detail))
                                 .arg(theme::css(theme::colors::lightText)));
    lockSwitch_ = new QCheckBox();
    lockSwitch_->setAccessibleName(lockLabel->text());
    lockSwitch_->setCursor(Qt::PointingHandCursor);
    lockSwitch_->setStyleSheet(
        QStringLiteral("QCheckBox::indicator { width: 34px; height: 18px; border-radius: 9px; background: %1; }"
                       "QCheckBox::indicator:checked { background: %2; }")
            .arg(theme::css(theme::colors::divider), theme::css(theme::colors::layoutGameArea)));
    // toggled also fires when code changes the state, not just on a click, which is why refresh()
    // blocks the signal.
    connect(lockSwitch_, &QCheckBox::toggled, this,
            [](bool locked) { UISettings::instance().setLockAspectRatio(locked); });
    lockRow->addWidget(lockLabel, 1);
    lockRow->addWidget(lockSwitch_);
    content->addLayout(lockRow);
    // Both board sliders share one container so that refresh() can hide them with a single call
    // while the lock is on.
    unlockedSliders_ = new QWidget();
    auto* unlocked = new QVBoxLayout(unlockedSliders_);
    unlocked->setContentsMargins(0, 0, 0, 0);
    unlocked->setSpacing(10);
    addSlider(
        unlocked, theme::colors::layoutEditorBoardWidth, QStringLiteral("Board Width"), 40, 80, false, false,
        [&settings](double v) { settings.setBoardWidthPercent(v); },
        [&settings] { return settings.boardWidthPercent(); });
    addSlider(
        unlocked, theme::colors::layoutEditorBoardHeight, QStringLiteral("Board Height"), 40, 80, false, false,
        [&settings](double v) { settings.setBoardHeightPercent(v); },
        [&settings] { return settings.boardHeightPercent(); });
    content->addWidget(unlockedSliders_);
    // Takes up spare height, so the sections stay packed at the top when the two board sliders are
    // hidden.
    list->addStretch(1);

    // Footer: Reset on the left, Save on the right.
    auto* footer = new QWidget();
    footer->setObjectName(QStringLiteral("editorFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(
        QStringLiteral("QWidget#editorFooter { background: rgba(66, 66, 66, 128); "
                       "border-bottom-left-radius: 14px; border-bottom-right-radius: 14px; }"));
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(16, 12, 16, 12);
    reset_ = new QPushButton(theme::iconImage(0xe5d5, theme::argb(theme::colors::lightText)), QStringLiteral("Reset"));
    reset_->setCursor(Qt::PointingHandCursor);
    reset_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid "
                                         "%2; border-radius: 6px; padding: 8px 14px; }")
                              .arg(theme::css(theme::colors::lightText), theme::css(theme::colors::faintText)));
    save_ = new QPushButton(theme::iconImage(0xe161, Qt::white), QStringLiteral("Save"));
    save_->setCursor(Qt::PointingHandCursor);
    save_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; "
                                        "border-radius: 6px; padding: 8px 18px; font-weight: bold; }")
                             .arg(theme::css(theme::colors::layoutEditorTeal)));
    connect(reset_, &QPushButton::clicked, this, [this] {
        // Marks the change through the notification; nothing is written yet.
        UISettings::instance().reset();
        showMessageBar(this, QStringLiteral("Reset to defaults"));
    });
    // A slot cannot await, so the task is handed to spawnDetached(); saveNow() reports the outcome
    // itself.
    connect(save_, &QPushButton::clicked, this, [this] { spawnDetached(saveNow(), "UISettingsOverlay"); });
    buttons->addWidget(reset_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    column->addWidget(footer);
}

// Waits for the write and then shows the outcome in a message bar on the overlay. A failed write
// leaves unsaved_ as it was, which is what gives the destructor a save to do.
QCoro::Task<void> UISettingsOverlay::saveNow() {
    const bool saved = co_await guard_(UISettings::instance().save());
    if (!saved) {
        // Still unsaved: closing the editor tries again.
        showMessageBar(this, QStringLiteral("Could not save the settings"));
        co_return;
    }
    unsaved_ = false;
    showMessageBar(this, QStringLiteral("Settings saved"));
}

LayoutSlider* UISettingsOverlay::slider(const QString& label) const {
    auto it = sliders_.find(label);
    return it == sliders_.end() ? nullptr : it->second;
}

QString UISettingsOverlay::message() const {
    const QLabel* bar = shownMessageBar(this);
    return bar ? bar->text() : QString();
}

void UISettingsOverlay::onSettingsChanged() {
    unsaved_ = true;
    refresh();
}

void UISettingsOverlay::refresh() {
    const UISettings& settings = UISettings::instance();
    for (auto& [preset, chip] : chips_) {
        const bool selected = settings.preset() == preset;
        // The custom chip is enabled just while custom is the current preset, when it is also
        // highlighted. The other chips stay enabled, the selected one included.
        chip->setEnabled(preset != UIPreset::custom || selected);
        chip->setStyleSheet(
            selected
                ? (QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; ") +
                   theme::fontSize(theme::type::small) +
                   QStringLiteral(" border: none; border-radius: 14px; padding: 5px 8px; }"))
                      .arg(theme::css(theme::colors::layoutEditorTeal))
                : (QStringLiteral("QPushButton { background: %1; color: %2; ") + theme::fontSize(theme::type::small) +
                   QStringLiteral(" border: none; border-radius: 14px; padding: 5px 8px; }"))
                      .arg(theme::css(theme::colors::plainButton), theme::css(theme::colors::lightText)));
    }
    // Pushes the stored values into the sliders, so a change made by a preset, a reset or another
    // slider shows up here too.
    sliders_.at(QStringLiteral("Info Panel"))->setValue(settings.infoPanelPercent());
    sliders_.at(QStringLiteral("Game Board"))->setValue(settings.boardPercent());
    sliders_.at(QStringLiteral("Player Panel"))->setValue(settings.playerPanelPercent());
    sliders_.at(QStringLiteral("Action Panel"))->setValue(settings.actionPanelWidth());
    sliders_.at(QStringLiteral("Game Area"))->setValue(settings.gameAreaPercent());
    sliders_.at(QStringLiteral("Hand Area"))->setValue(settings.handAreaPercent());
    sliders_.at(QStringLiteral("Board Width"))->setValue(settings.boardWidthPercent());
    sliders_.at(QStringLiteral("Board Height"))->setValue(settings.boardHeightPercent());
    {
        // Without the blocker, setChecked() would emit toggled and send the value back into the
        // settings from inside a refresh. The braces end the blocking right after, so later clicks
        // are heard again.
        const QSignalBlocker blocker(lockSwitch_);
        lockSwitch_->setChecked(settings.lockAspectRatio());
    }
    unlockedSliders_->setVisible(!settings.lockAspectRatio());
}

// Docks the panel at the right with 16 px around it. At 1280 by 800 that is x 884, y 16, 380 wide
// and 768 high; at 300 wide the panel shrinks to 268 at x 16. The max() calls stop the size from
// going negative when the overlay is smaller than its two insets.
QRect UISettingsOverlay::panelRect() const {
    const int w = std::min(kPanelWidth, std::max(0, width() - 2 * kEditorInset));
    return {width() - kEditorInset - w, kEditorInset, w, std::max(0, height() - 2 * kEditorInset)};
}

void UISettingsOverlay::resizeEvent(QResizeEvent*) {
    // panel_ is in no layout, so this is the one place that gives it a geometry.
    panel_->setGeometry(panelRect());
}

void UISettingsOverlay::mousePressEvent(QMouseEvent* event) {
    // A press on an empty part of the panel is passed up by the child widgets and arrives here
    // too, in the overlay's coordinates, so the rectangle test is needed to keep it from closing
    // the editor. The event is not ignored, so the press does not go on to the parent behind.
    if (!panelRect().contains(event->position().toPoint()) && onClose_)
        onClose_();
}

void UISettingsOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::layoutEditorShade));
    // Inset by half of the 2 px pen, so the outline's outer edge meets panelRect(). The shadow has
    // to be drawn before the fill, or it would lie on top of the panel.
    const QRectF panel = QRectF(panelRect()).adjusted(1, 1, -1, -1);
    paintBoxShadow(painter, panel, 16, BoxShadow{theme::argb(theme::colors::layoutEditorShadow), 0, 20, {}});
    painter.setPen(QPen(theme::argb(theme::colors::divider), 2));
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::layoutEditorFill), 0.95));
    painter.drawRoundedRect(panel, 16, 16);
}

}  // namespace quorvane

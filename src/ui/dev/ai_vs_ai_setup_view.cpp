/*
 * Builds the form in which a spectated match is set up and keeps it in step with a choices object
 * owned elsewhere. A control's handler writes its change into that object and then calls refresh,
 * which puts the whole state back onto the widgets, so the object and not the widgets holds the
 * truth. Where setting a control would run its handler again, refresh blocks the signal. The
 * choices are held by reference and must outlive the view; code that changes them from outside
 * calls refresh to show the result.
 */
#include "ui/dev/ai_vs_ai_setup_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ai/ai_personality.h"
#include "foundation/enum_names.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Drops the top byte and pads to six hex digits, because a style sheet colour needs its leading
// zeros: 0xFF00AA12 gives #00aa12.
QString setupCss(quint32 argb) {
    return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// Word wrap lets a long text grow downwards instead of widening the column.
QLabel* setupLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    label->setWordWrap(true);
    return label;
}

QWidget* setupPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setAttribute(Qt::WA_StyledBackground);
    // The style is bound to this name so that the border and fill do not reach the labels and
    // switches inside the panel. refresh uses the same selector when it recolours the restart
    // panel, so the name must change in both places.
    panel->setObjectName(QStringLiteral("setupPanel"));
    panel->setStyleSheet(QStringLiteral("#setupPanel { background: %1; border: 1px solid %2;"
                                        " border-radius: 12px; }")
                             .arg(setupCss(theme::colors::setupPanelFill), setupCss(theme::colors::setupPanelOutline)));
    return panel;
}

QString switchStyle(quint32 on) {
    // The font size is joined in before arg runs, so the three numbered places are filled over the
    // finished string: the checked track, the text and the unchecked track. The radius of 9 is
    // half the height of 18, which rounds the ends fully.
    return (QStringLiteral("QCheckBox { color: %2; ") + theme::fontSize(theme::type::detail) +
            QStringLiteral(" }QCheckBox::indicator { width: 34px; height: 18px; border-radius: 9px; background: %3; "
                           "}QCheckBox::indicator:checked { background: %1; }"))
        .arg(setupCss(on), setupCss(theme::colors::lightText), setupCss(theme::colors::setupSwitchTrack));
}

struct SetupVisionChoice {
    SpectatorVisionMode mode;
    const char* label;
    quint32 color;
    char16_t icon;
};
// A row's position here is also its position in vision_: the constructor makes the buttons in this
// order and refresh pairs them again by index. vision_ has room for three, so a further row needs
// a larger array there.
constexpr std::array<SetupVisionChoice, 3> kSetupVisionChoices{{
    {SpectatorVisionMode::showAll, "Show All", theme::colors::fullViewAccent, 0xe8f4},
    {SpectatorVisionMode::player1Vision, "P1 Vision", theme::colors::sideOneAccent, 0xe7fd},
    {SpectatorVisionMode::player2Vision, "P2 Vision", theme::colors::sideTwoAccent, 0xe7fd},
}};

}  // namespace

// Creates the controls from top to bottom and shows the current choices only at the end.
AIvsAISetupView::AIvsAISetupView(AIvsAIChoices& choices, std::function<void()> onStart, QWidget* parent)
    : QWidget(parent), choices_(choices) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* columnBox = new QWidget(this);
    // A view 1000 wide has 968 inside its margins, so the column takes 600 and leaves 184 on each
    // side.
    columnBox->setMaximumWidth(600);
    outer->addWidget(columnBox);
    auto* column = new QVBoxLayout(columnBox);
    column->setSpacing(14);

    column->addWidget(setupLabel(QStringLiteral("🤖  AI vs AI Battle  🤖"),
                                 QStringLiteral("color: white; ") + theme::fontSize(theme::type::heading) +
                                     QStringLiteral(" font-weight: bold; qproperty-alignment: AlignCenter;"),
                                 columnBox));
    column->addWidget(sideCard(1, QStringLiteral("Player 1 (Blue)"), theme::colors::sideOneAccent));
    column->addWidget(setupLabel(QStringLiteral("VS"),
                                 theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") +
                                     theme::fontSize(theme::type::pageTitle) +
                                     QStringLiteral(" font-weight: bold; qproperty-alignment: AlignCenter;"),
                                 columnBox));
    column->addWidget(sideCard(2, QStringLiteral("Player 2 (Red)"), theme::colors::sideTwoAccent));

    QWidget* speedPanel = setupPanel(columnBox);
    auto* speedColumn = new QVBoxLayout(speedPanel);
    speedColumn->addWidget(setupLabel(
        QStringLiteral("Game Speed"),
        QStringLiteral("color: white; ") + theme::fontSize(theme::type::body) + QStringLiteral(" font-weight: bold;"),
        speedPanel));
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(setupLabel(QStringLiteral("0.5x"), theme::textStyle(theme::colors::secondaryText), speedPanel));
    speed_ = new QSlider(Qt::Horizontal, speedPanel);
    // The slider counts whole steps, and speedAtStep and stepOfSpeed convert to and from the
    // speed. The range is set before valueChanged is connected, so setting it up cannot write into
    // the choices.
    speed_->setRange(0, kSpeedSteps);
    speed_->setPageStep(1);
    speedRow->addWidget(speed_, 1);
    speedRow->addWidget(setupLabel(QStringLiteral("4x"), theme::textStyle(theme::colors::secondaryText), speedPanel));
    speedValue_ =
        setupLabel({}, theme::textStyle(theme::colors::valueText) + QStringLiteral(" font-weight: bold;"), speedPanel);
    speedRow->addWidget(speedValue_);
    speedColumn->addLayout(speedRow);
    speedLine_ =
        setupLabel({}, theme::textStyle(theme::colors::softText) + QStringLiteral(" qproperty-alignment: AlignCenter;"),
                   speedPanel);
    speedColumn->addWidget(speedLine_);
    column->addWidget(speedPanel);
    // The choice is stored before refresh, which reads it back for the slider and both texts.
    connect(speed_, &QSlider::valueChanged, this, [this](int step) {
        choices_.speed = speedAtStep(step);
        refresh();
    });

    // Kept in a member because refresh gives the whole panel another colour while automatic
    // restart is on.
    autoRestartPanel_ = setupPanel(columnBox);
    auto* restartRow = new QHBoxLayout(autoRestartPanel_);
    auto* replay = setupLabel(theme::icon(0xe042), theme::textStyle(theme::colors::valueText), autoRestartPanel_);
    replay->setFont(theme::iconFont(theme::iconSize::bar));
    restartRow->addWidget(replay);
    auto* restartTexts = new QVBoxLayout;
    restartTexts->addWidget(setupLabel(
        QStringLiteral("Auto-Restart"),
        QStringLiteral("color: white; ") + theme::fontSize(theme::type::body) + QStringLiteral(" font-weight: bold;"),
        autoRestartPanel_));
    restartTexts->addWidget(setupLabel(
        QStringLiteral("Automatically start a new game after 10 seconds"),
        theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") + theme::fontSize(theme::type::small),
        autoRestartPanel_));
    restartRow->addLayout(restartTexts, 1);
    autoRestart_ = new QCheckBox(autoRestartPanel_);
    autoRestart_->setStyleSheet(switchStyle(theme::colors::randomChoiceAccent));
    autoRestart_->setAccessibleName(QStringLiteral("Auto-Restart"));
    restartRow->addWidget(autoRestart_);
    column->addWidget(autoRestartPanel_);
    connect(autoRestart_, &QCheckBox::toggled, this, [this](bool on) {
        choices_.autoRestart = on;
        refresh();
    });

    QWidget* visionPanel = setupPanel(columnBox);
    auto* visionColumn = new QVBoxLayout(visionPanel);
    // Rich text lets one label draw the glyph in the icon font and the words in the normal one.
    auto* visionTitle = setupLabel(
        QStringLiteral("<span style=\"font-family:'%1'\">%2</span> Spectator Vision")
            .arg(theme::iconFont(theme::type::lead).family(), theme::icon(0xe8f4)),
        QStringLiteral("color: white; ") + theme::fontSize(theme::type::body) + QStringLiteral(" font-weight: bold;"),
        visionPanel);
    visionColumn->addWidget(visionTitle);
    visionColumn->addWidget(setupLabel(
        QStringLiteral("Choose what you see during the game"),
        theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") + theme::fontSize(theme::type::small),
        visionPanel));
    auto* visionRow = new QHBoxLayout;
    for (std::size_t i = 0; i < kSetupVisionChoices.size(); ++i) {
        const SetupVisionChoice choice = kSetupVisionChoices[i];
        auto* option = new QPushButton(QString::fromUtf8(choice.label), visionPanel);
        // The buttons are in no exclusive group, so a click toggles just the one clicked. refresh
        // then checks the button of the chosen mode and unchecks the others; clicking the chosen
        // one again therefore leaves it checked.
        option->setCheckable(true);
        option->setIcon(theme::toggleIconImage(choice.icon, theme::argb(choice.color), Qt::white));
        option->setIconSize(QSize(20, 20));
        option->setMinimumHeight(44);
        option->setStyleSheet(
            QStringLiteral("QPushButton { background: %2; color: %1; border: 1px solid %1;"
                           " border-radius: 8px; font-weight: bold; }"
                           "QPushButton:checked { background: %1; color: white; border: 3px solid white; }")
                .arg(setupCss(choice.color), setupCss(theme::colors::setupFieldFill)));
        // The mode is captured by value because the loop's copy of the row is gone when the click
        // comes. clicked is not sent by setChecked, so refresh can set these buttons without a
        // blocker.
        connect(option, &QPushButton::clicked, this, [this, mode = choice.mode] {
            choices_.vision = mode;
            refresh();
        });
        vision_[i] = option;
        visionRow->addWidget(option);
    }
    visionColumn->addLayout(visionRow);
    column->addWidget(visionPanel);

    start_ = new QPushButton(QStringLiteral("START BATTLE"), columnBox);
    start_->setIcon(theme::iconImage(0xe037, Qt::white));  // play_arrow
    start_->setIconSize(QSize(24, 24));
    start_->setMinimumHeight(52);
    start_->setStyleSheet(
        (QStringLiteral("QPushButton { background: %1; color: white; ") + theme::fontSize(theme::type::section) +
         QStringLiteral(
             " font-weight: bold; border-radius: 10px; }QPushButton:disabled { background: %2; color: %3; }"))
            .arg(setupCss(theme::colors::success), setupCss(theme::colors::plainButton),
                 setupCss(theme::colors::faintText)));
    // The view does not start anything itself; an empty callback makes the button do nothing.
    connect(start_, &QPushButton::clicked, this, [onStart = std::move(onStart)] {
        if (onStart)
            onStart();
    });
    column->addWidget(start_);
    // Takes up the spare height, so the panels stay together at the top.
    column->addStretch();
    // Must follow the creation of the last control, since refresh dereferences them all.
    refresh();
}

// Makes one side's card and stores its list, switch and note in that seat's members: seat 1 fills
// the first set, any other number the second. Both cards must exist before the first refresh. The
// card starts as a child of the view and moves to the column's box when the caller adds it to the
// layout.
QWidget* AIvsAISetupView::sideCard(int seat, const QString& title, quint32 color) {
    QWidget* card = setupPanel(this);
    auto* column = new QVBoxLayout(card);
    auto* head = new QHBoxLayout;
    head->addWidget(setupLabel(title,
                               (QStringLiteral("color: %1; ") + theme::fontSize(theme::type::cardTitle) +
                                QStringLiteral(" font-weight: bold;"))
                                   .arg(setupCss(color)),
                               card),
                    1);
    auto* shuffle = setupLabel(theme::icon(0xe043), theme::textStyle(theme::colors::valueText), card);
    shuffle->setFont(theme::iconFont(theme::type::section));
    head->addWidget(shuffle);
    auto* random = new QCheckBox(QStringLiteral("Random"), card);
    random->setStyleSheet(switchStyle(theme::colors::randomChoiceAccent));
    head->addWidget(random);
    column->addLayout(head);
    auto* list = new QComboBox(card);
    list->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: white; padding: 6px; border-radius: 6px; }")
                            .arg(setupCss(theme::colors::setupFieldFill)));
    column->addWidget(list);
    auto* note = setupLabel(
        {}, theme::textStyle(theme::colors::softText) + QStringLiteral(" ") + theme::fontSize(theme::type::small),
        card);
    column->addWidget(note);
    (seat == 1 ? list1_ : list2_) = list;
    (seat == 1 ? random1_ : random2_) = random;
    (seat == 1 ? note1_ : note2_) = note;
    // Only the flag changes. The personality chosen earlier stays in the choices and is in force
    // again when the switch goes off.
    connect(random, &QCheckBox::toggled, this, [this, seat](bool on) {
        (seat == 1 ? choices_.random1 : choices_.random2) = on;
        refresh();
    });
    // activated is sent for a user's pick and not for setCurrentIndex. The row number is used
    // directly as an index into offered, so with four on offer row 3 is taken, while -1 or 4
    // changes nothing.
    connect(list, &QComboBox::activated, this, [this, seat](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < choices_.offered.size())
            (seat == 1 ? choices_.player1 : choices_.player2) = choices_.offered[static_cast<std::size_t>(index)];
        refresh();
    });
    return card;
}

// Reads the label, so it gives the speed as of the last refresh.
QString AIvsAISetupView::speedText() const {
    return speedLine_->text();
}

// Finds an option by its exact caption; any other text gives null.
QAbstractButton* AIvsAISetupView::visionOption(const QString& label) const {
    for (QPushButton* option : vision_)
        if (option->text() == label)
            return option;
    return nullptr;
}

// Copies the choices onto the controls and never the other way round. It runs after each change
// made here, so it has to bring about the same result when nothing has changed.
void AIvsAISetupView::refresh() {
    for (int seat : {1, 2}) {
        QComboBox* list = personalityList(seat);
        // Holds for this seat's pass of the loop, covering the refill and the new selection below.
        const QSignalBlocker blockList(list);
        if (list->count() != static_cast<int>(choices_.offered.size())) {
            list->clear();
            // Rows are added in the order of offered, so that a row number is also an index there;
            // the pick handler and the search below depend on it.
            for (const auto& personality : choices_.offered)
                list->addItem(QString::fromStdString(personality->character.name) + QStringLiteral(" (") +
                              QString::fromUtf8(enumName(personality->character.archetype)) + QLatin1Char(')'));
        }
        const auto& chosen = seat == 1 ? choices_.player1 : choices_.player2;
        // Compares the shared pointers themselves, so a separate copy with equal contents would
        // not be found.
        const auto found = std::find(choices_.offered.begin(), choices_.offered.end(), chosen);
        // With the third entry chosen the row is 2; without a match, -1 leaves the list with no
        // selection.
        list->setCurrentIndex(found == choices_.offered.end() ? -1
                                                              : static_cast<int>(found - choices_.offered.begin()));
        const bool random = seat == 1 ? choices_.random1 : choices_.random2;
        QCheckBox* randomSwitch = this->randomSwitch(seat);
        // Without this, setChecked could send toggled, whose handler calls refresh again.
        const QSignalBlocker blockSwitch(randomSwitch);
        randomSwitch->setChecked(random);
        list->setEnabled(!random);
        // The list owns its effect, and installing a new one deletes the one before, so repeated
        // refreshes do not pile them up.
        auto* faded = new QGraphicsOpacityEffect(list);
        faded->setOpacity(random ? 0.4 : 1.0);
        list->setGraphicsEffect(faded);
        QLabel* note = seat == 1 ? note1_ : note2_;
        if (random)
            note->setText(
                QStringLiteral("<span style=\"font-family:'%1'; color:%3\">%2</span> Random personality each game")
                    .arg(theme::iconFont(theme::type::control).family(), theme::icon(0xe043),
                         setupCss(theme::colors::valueText)));
        else
            note->setText(chosen ? QString::fromStdString(chosen->character.lore.shortBio).toHtmlEscaped() : QString());
        // An empty note is hidden so that it takes no room in the card.
        note->setVisible(!note->text().isEmpty());
    }
    {
        // The blocker's own block ends it right after the value is set, so the user's next move of
        // the slider is reported again.
        const QSignalBlocker block(speed_);
        speed_->setValue(stepOfSpeed(choices_.speed));
    }
    speedValue_->setText(speedLabel(choices_.speed));
    speedLine_->setText(speedLabel(choices_.speed));
    {
        const QSignalBlocker block(autoRestart_);
        autoRestart_->setChecked(choices_.autoRestart);
    }
    autoRestartPanel_->setStyleSheet(
        choices_.autoRestart
            ? QStringLiteral("#setupPanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                  .arg(setupCss(theme::colors::setupOnFill), setupCss(theme::colors::setupOnOutline))
            : QStringLiteral("#setupPanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                  .arg(setupCss(theme::colors::setupPanelFill), setupCss(theme::colors::setupPanelOutline)));
    // At most one mode equals the choice, which gives the three buttons their one-of-many
    // behaviour.
    for (std::size_t i = 0; i < kSetupVisionChoices.size(); ++i)
        vision_[i]->setChecked(kSetupVisionChoices[i].mode == choices_.vision);
    // Checked on each refresh, so the button follows a pick or a Random switch at once.
    start_->setEnabled(choices_.canStart());
}

}  // namespace quorvane

/*
 * Shows the avatar as it is being dressed, with chips for its body type and display mode. The
 * chips write to the controller, and refresh() reads the loadout back to set their checks and
 * repaint the preview. The preview keeps no copy of the loadout and asks the controller for it at
 * each paint, so a repaint is enough to show a change. The panel doesn't subscribe to the
 * controller, so a change made elsewhere needs a call to refresh().
 */
#include "ui/avatar_builder/paper_doll_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/avatar_builder/avatar_builder_controller.h"
#include "ui/game/avatar_renderer.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

QString dollChipStyle() {
    using namespace theme::colors;
    // The placeholders are filled in the order of the arguments: the first three colour a resting
    // chip, the last two the checked one.
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %3; "
               "border-radius: 14px; padding: 4px 12px; }"
               "QPushButton:checked { background: %4; color: white; border-color: %5; }")
        .arg(theme::css(avatarChipFill), theme::css(lightText), theme::css(avatarChipOutline),
             theme::css(avatarViewChosen), theme::css(avatarViewChosenOutline));
}

// Draws the controller's loadout whole.
class DollPreview : public QWidget {
public:
    // The controller is held by reference and must outlive the preview.
    explicit DollPreview(AvatarBuilderController& controller, QWidget* parent)
        : QWidget(parent), controller_(controller) {
        setMinimumSize(120, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(rect(), theme::argb(theme::colors::dollBackdrop));
        // The renderer is built anew for each paint from the current loadout, items and
        // configuration, so there is nothing to invalidate when one of them changes.
        const AvatarRenderer renderer(controller_.loadout(), controller_.itemRegistry(), controller_.config(),
                                      AvatarDisplayMode::fullBody);
        renderer.paint(painter, QRectF(rect()).adjusted(8, 8, -8, -8));
    }

private:
    AvatarBuilderController& controller_;
};

}  // namespace

PaperDollPanel::PaperDollPanel(AvatarBuilderController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* bodyRow = new QHBoxLayout();
    bodyRow->addWidget(new QLabel(QStringLiteral("Body: "), this));
    const std::array<std::pair<const char*, AvatarBodyType>, 2> bodies = {
        {{"Male", AvatarBodyType::male}, {"Female", AvatarBodyType::female}}};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        auto* chip = new QPushButton(QString::fromUtf8(bodies[i].first), this);
        chip->setCheckable(true);
        chip->setStyleSheet(dollChipStyle());
        const AvatarBodyType type = bodies[i].second;
        // The type is captured by value because the table of bodies is gone once the constructor
        // returns. The refresh() restores the check when the user clicks the chip that is already
        // chosen, since the click alone would turn it off.
        connect(chip, &QPushButton::clicked, this, [this, type] {
            controller_.setBodyType(type);
            refresh();
        });
        bodyChips_[i] = chip;
        bodyRow->addWidget(chip);
    }
    bodyRow->addStretch(1);
    column->addLayout(bodyRow);
    preview_ = new DollPreview(controller_, this);
    column->addWidget(preview_, 1);
    auto* modeRow = new QHBoxLayout();
    modeRow->addWidget(new QLabel(QStringLiteral("Portrait Mode: "), this));
    const std::array<std::pair<const char*, AvatarDisplayMode>, 3> modes = {
        {{"Full Body", AvatarDisplayMode::fullBody},
         {"Portrait", AvatarDisplayMode::portrait},
         {"Custom", AvatarDisplayMode::customCrop}}};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        auto* chip = new QPushButton(QString::fromUtf8(modes[i].first), this);
        chip->setCheckable(true);
        chip->setStyleSheet(dollChipStyle());
        const AvatarDisplayMode mode = modes[i].second;
        connect(chip, &QPushButton::clicked, this, [this, mode] { controller_.setDisplayMode(mode); });
        modeChips_[i] = chip;
        modeRow->addWidget(chip);
    }
    modeRow->addStretch(1);
    column->addLayout(modeRow);
    // The chips and the preview must all exist by now, because refresh() uses each of them without
    // a null check.
    refresh();
}

void PaperDollPanel::refresh() {
    const AvatarLoadout& loadout = controller_.loadout();
    // The indexes follow the order of the tables in the constructor, so reordering a table means
    // changing these lines too.
    bodyChips_[0]->setChecked(loadout.bodyType == AvatarBodyType::male);
    bodyChips_[1]->setChecked(loadout.bodyType == AvatarBodyType::female);
    modeChips_[0]->setChecked(loadout.displayMode == AvatarDisplayMode::fullBody);
    modeChips_[1]->setChecked(loadout.displayMode == AvatarDisplayMode::portrait);
    modeChips_[2]->setChecked(loadout.displayMode == AvatarDisplayMode::customCrop);
    preview_->update();
}

}  // namespace quorvane

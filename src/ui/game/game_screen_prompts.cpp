/*
 * Turns the match's current prompts into painted boxes and real buttons over the body. refresh
 * builds the prompt list, compares a text signature of it with the last one and, on a difference,
 * rebuilds the buttons and lays everything out; paintEvent then only draws the boxes already
 * computed. prompts_, boxes_ and buttonBoxes_ run in parallel by prompt index, while buttons_ is
 * one flat list in prompt order. The buttons are siblings of the layer, not children, so their
 * deletion, stacking, position and visibility are handled here by hand.
 */
#include "ui/game/game_screen_prompts.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "content/ui_settings.h"
#include "ui/game/game_prompt_painter.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/selection_popup.h"

namespace quorvane {
namespace {

// Pixels between two stacked centred banners. It enters both the stack's total height and the step
// from one banner to the next, which must agree for the stack to be centred.
constexpr double kCentredGap = 12;

}  // namespace

GameScreenPrompts::GameScreenPrompts(MatchView view, GameScreenActions& actions, PromptInput& input,
                                     bool hideSetupBanner, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions), input_(input), hideSetupBanner_(hideSetupBanner) {
    setAttribute(Qt::WA_NoSystemBackground);
    // The pointer goes to the board and panels beneath; the buttons are the body's children.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each tick repaints only the shift card's box with a 60 px margin, the same margin refresh
    // uses for its repaint regions.
    connect(&shiftEntry_, &AnimationController::ticked, this, [this] {
        // The boxes follow the prompts a moment later (a new shift starts its entry before they are laid out).
        for (std::size_t index = 0; index < prompts_.size() && index < boxes_.size(); ++index)
            if (prompts_[index].shape == GamePrompt::Shape::shift)
                update(boxes_[index].toAlignedRect().adjusted(-60, -60, 60, 60));
    });
    // The layer starts hidden; refresh shows it once there is a prompt.
    hide();
}

// The buttons belong to the parent widget, so Qt does not delete them along with this layer. If
// the parent has already deleted one, its QPointer is null and the delete does nothing.
GameScreenPrompts::~GameScreenPrompts() {
    for (const QPointer<GameActionButton>& button : buttons_)
        delete button.data();
}

// Gives the first visible button with exactly this label, in prompt order, or null when there is
// none.
GameActionButton* GameScreenPrompts::button(const QString& label) const {
    for (const QPointer<GameActionButton>& candidate : buttons_)
        if (candidate && candidate->text() == label && candidate->isVisible())
            return candidate.data();
    return nullptr;
}

void GameScreenPrompts::raiseLayer() {
    // The layer goes up first and the buttons after it; the other way round the layer would be
    // painted over its own buttons.
    raise();
    for (const QPointer<GameActionButton>& button : buttons_)
        if (button)
            button->raise();
}

void GameScreenPrompts::settle() {
    // paintEvent draws the shift card at progress 1.0 when no entry is running, so there is
    // nothing to do in that case.
    if (shiftEntry_.isRunning())
        shiftEntry_.jumpToEnd();
}

double GameScreenPrompts::stripBand() const {
    double band = 0;
    // The index is checked against both lists because boxes_ can lag behind prompts_ until
    // layoutPrompts has run.
    for (std::size_t index = 0; index < prompts_.size() && index < boxes_.size(); ++index)
        if (prompts_[index].shape == GamePrompt::Shape::strip)
            band = std::max(band, boxes_[index].bottom());
    return band;
}

QRectF GameScreenPrompts::battleBannerBox() const {
    for (std::size_t index = 0; index < prompts_.size() && index < boxes_.size(); ++index)
        if (prompts_[index].shape == GamePrompt::Shape::battle)
            return boxes_[index];
    return {};
}

double GameScreenPrompts::actionPanelWidth() const {
    // Uses the same function as GameScreenLayout::compute, with the layer's width as window width,
    // so the strips end where the action panel is laid out.
    return effectiveActionPanelWidth(UISettings::instance().actionPanelWidth(), width());
}

void GameScreenPrompts::refresh() {
    // The new list is built beside the old one, because prompts_ is still needed to tell whether a
    // shift card was already up.
    std::vector<GamePrompt> next = makeGamePrompts(view_, actions_, input_, hideSetupBanner_, QSizeF(size()));
    std::vector<QString> shape;
    bool shiftBefore = false;
    for (const GamePrompt& prompt : prompts_)
        shiftBefore = shiftBefore || prompt.shape == GamePrompt::Shape::shift;
    for (const GamePrompt& prompt : next) {
        // The signature lists the values whose change calls for new buttons and a new layout. Row
        // and column are packed into one number, so row 2, column 3 gives 203.
        shape.push_back(QString::number(static_cast<int>(prompt.kind)) + prompt.title + QChar('|') + prompt.subtitle +
                        prompt.owner + prompt.speed + QString::number(prompt.count.value_or(0)) +
                        QString::number(prompt.row * 100 + prompt.column) + QString::number(prompt.palette.base));
        for (const PopupButton& button : prompt.buttons)
            shape.push_back(button.label + QString::number(button.enabled) + QString::number(button.color));
    }
    prompts_ = std::move(next);
    bool shiftNow = false;
    for (const GamePrompt& prompt : prompts_)
        shiftNow = shiftNow || prompt.shape == GamePrompt::Shape::shift;
    // The entry plays only when a shift card appears where none was before; a card that stays up
    // over several refreshes is not animated again.
    if (shiftNow && !shiftBefore) {
        shiftEntry_.stop();
        shiftEntry_.setValue(0);
        shiftEntry_.start(AnimationController::Mode::once);
    } else if (!shiftNow) {
        shiftEntry_.stop();
    }
    // With an equal signature the buttons and boxes stay as they are. Frequent refreshes therefore
    // do not replace a button while it is being pressed.
    if (shape == shape_) {
        setVisible(!prompts_.empty());
        return;
    }
    shape_ = std::move(shape);
    // The old boxes are gathered before layoutPrompts overwrites them. Updating the union of old
    // and new areas erases a prompt that moved or went away as well as drawing the new one.
    QRegion before;
    for (const QRectF& box : boxes_)
        before += box.toAlignedRect().adjusted(-60, -60, 60, 60);
    // Has to come before layoutPrompts, which shows the new buttons only if the layer is not
    // hidden.
    setVisible(!prompts_.empty());
    rebuildButtons();
    layoutPrompts();
    QRegion after;
    for (const QRectF& box : boxes_)
        after += box.toAlignedRect().adjusted(-60, -60, 60, 60);
    update(before + after);
}

void GameScreenPrompts::rebuildButtons() {
    // A press can lead back here through refresh while that button's clicked signal is still being
    // delivered. Hence the old buttons are hidden at once but deleted later, from the event loop.
    for (const QPointer<GameActionButton>& old : buttons_)
        if (old) {
            old->hide();
            old->deleteLater();
        }
    buttons_.clear();
    const QSizeF body(size());
    const double s = BannerScale::of(body).s;
    // Buttons are appended prompt by prompt, in each prompt's own order; layoutPrompts counts
    // through the flat list in that same order.
    for (const GamePrompt& prompt : prompts_) {
        for (const PopupButton& button : prompt.buttons) {
            auto* widget = new GameActionButton(button.label, button.icon, button.color, parentWidget());
            widget->setEnabled(button.enabled);
            switch (prompt.shape) {
                case GamePrompt::Shape::mulligan:
                    widget->setLook(mulliganButtonLook(MulliganCardMetrics::of(body), button.border));
                    break;
                case GamePrompt::Shape::strip:
                    widget->setLook(stripCancelLook(TargetingStripMetrics::of(body)));
                    break;
                default:
                    widget->setLook(centredButtonLook(s, button.border));
                    break;
            }
            // The callback is copied into the connection, so it does not depend on prompts_, which
            // the next refresh replaces. It may be empty, hence the test.
            connect(widget, &QAbstractButton::clicked, this, [press = button.press] {
                if (press)
                    press();
            });
            buttons_.push_back(widget);
        }
    }
}

// Works in two passes: the first sizes each prompt and notes the places of its buttons, the second
// moves boxes that depend on others and applies the geometry. Centred banners need the height of
// the whole stack, and the battle banner needs the strips' lower edge, so neither can be final in
// the first pass.
void GameScreenPrompts::layoutPrompts() {
    const QSizeF body(size());
    const BannerScale scale = BannerScale::of(body);
    boxes_.assign(prompts_.size(), QRectF());
    buttonBoxes_.assign(prompts_.size(), {});
    std::size_t buttonIndex = 0;
    // Reads the preferred size of a button of the prompt at hand; buttonIndex is the flat index of
    // that prompt's first button and moves on by its button count at the end of each round.
    const auto buttonSize = [&](std::size_t offset) {
        return QSizeF(buttons_[buttonIndex + offset] ? buttons_[buttonIndex + offset]->sizeHint() : QSize());
    };
    double centredHeight = 0;
    std::vector<std::size_t> centred;
    double stripTop = 0;
    for (std::size_t index = 0; index < prompts_.size(); ++index) {
        const GamePrompt& prompt = prompts_[index];
        const std::size_t count = prompt.buttons.size();
        std::vector<QRectF>& places = buttonBoxes_[index];
        switch (prompt.shape) {
            case GamePrompt::Shape::centred: {
                const CenteredBannerMetrics m = CenteredBannerMetrics::at(scale.s);
                const double inner = m.width - 2 * m.paddingX;
                double h = 2 * m.paddingY + m.iconSize + m.iconGap +
                           promptWrappedHeight(promptFont(m.titleSize, true), prompt.title, inner) + m.titleGap +
                           promptWrappedHeight(promptFont(m.subtitleSize, false), prompt.subtitle, inner);
                for (std::size_t b = 0; b < count; ++b) {
                    const double bh = buttonSize(b).height();
                    h += (b == 0 ? 12 * scale.s : 6 * scale.s);
                    // h already includes the bottom padding, so the content so far ends at h -
                    // paddingY. With h at 112 and a padding of 10 the button starts at 102.
                    places.emplace_back(m.paddingX, h - m.paddingY, inner, bh);  // relative, placed below
                    h += bh;
                }
                boxes_[index] = QRectF(0, 0, m.width, h);
                centred.push_back(index);
                // The gap is added from the second banner on: three banners of 100 px make 100 +
                // 112 + 112 = 324.
                centredHeight += h + (centred.size() > 1 ? kCentredGap : 0);
                break;
            }
            case GamePrompt::Shape::mulligan: {
                const MulliganCardMetrics m = MulliganCardMetrics::of(body);
                double rowWidth = 0;
                double rowHeight = 0;
                for (std::size_t b = 0; b < count; ++b) {
                    const QSizeF size = buttonSize(b);
                    // A compact card stacks its buttons and so needs the widest one and the sum of
                    // heights; otherwise they stand in a row and need the sum of widths and the
                    // tallest one.
                    if (m.compact) {
                        rowWidth = std::max(rowWidth, size.width());
                        rowHeight += size.height() + (b ? m.buttonSpacing : 0);
                    } else {
                        rowWidth += size.width() + (b ? m.buttonSpacing : 0);
                        rowHeight = std::max(rowHeight, size.height());
                    }
                }
                const QFont title = promptFont(m.titleSize, true);
                const QFont subtitle = promptFont(m.subtitleSize, false);
                const double contentWidth = std::max(
                    {rowWidth, promptTextWidth(title, prompt.title), promptTextWidth(subtitle, prompt.subtitle)});
                const double w = std::min(m.maxWidth, std::ceil(contentWidth + 2 * m.paddingX + 2 * m.border));
                // The width was capped just above, so the subtitle may have to wrap and is
                // measured at the final width, while the title counts as one line. A compact card
                // leaves out the icon.
                double h = 2 * (m.paddingY + m.border) + (m.compact ? 0 : m.iconSize + m.iconGap) +
                           promptLineHeight(title) + m.titleGap +
                           promptWrappedHeight(subtitle, prompt.subtitle, w - 2 * m.paddingX);
                if (count)
                    h += m.buttonsGap + rowHeight;
                h = std::min(m.maxHeight, std::ceil(h));
                const QRectF box((body.width() - w) / 2, (body.height() - h) / 2, w, h);
                boxes_[index] = box;
                double x = box.center().x() - rowWidth / 2;
                // The buttons are measured up from the bottom edge, so they keep their distance
                // from it when maxHeight cuts the card short.
                double y = box.bottom() - m.paddingY - m.border - rowHeight;
                for (std::size_t b = 0; b < count; ++b) {
                    const QSizeF size = buttonSize(b);
                    if (m.compact) {
                        places.emplace_back(box.center().x() - size.width() / 2, y, size.width(), size.height());
                        y += size.height() + m.buttonSpacing;
                    } else {
                        places.emplace_back(x, y + (rowHeight - size.height()) / 2, size.width(), size.height());
                        x += size.width() + m.buttonSpacing;
                    }
                }
                break;
            }
            case GamePrompt::Shape::battle: {
                const UISettings& settings = UISettings::instance();
                // No wider than the info panel's inside where it can: beside the panel it would cover the
                // board's edge cells.
                const QRectF info = GameScreenLayout::inner(GameScreenLayout::compute(body, settings).infoPanel);
                const QSizeF size = BattleBannerParts().size(prompt, info.right() - 2 - 8);
                boxes_[index] =
                    battleBannerRect(body, size, prompt.row, settings.handAreaFlex(), settings.gameAreaFlex());
                break;
            }
            case GamePrompt::Shape::strip: {
                const TargetingStripMetrics m = TargetingStripMetrics::of(body);
                double content = std::max({m.iconSize, promptLineHeight(promptFont(m.labelSize, true)),
                                           promptLineHeight(promptFont(m.badgeSize, true)) + 4});
                for (std::size_t b = 0; b < count; ++b)
                    content = std::max(content, buttonSize(b).height());
                // The 2 px added here are taken off again when the buttons are centred, which
                // keeps them centred in the part above.
                const double h = std::ceil(content + 2 * m.paddingY + 2);
                QRectF box = targetingStripRect(body, actionPanelWidth(), h);
                box.moveTop(stripTop);
                // Strips stack downwards 4 px apart: two of 40 px start at 0 and 44.
                stripTop += h + 4;
                boxes_[index] = box;
                double right = box.right() - m.paddingX;
                // Places run from the right edge leftwards, last button first, and are reversed
                // afterwards so that they match the order of the prompt's buttons.
                for (std::size_t b = count; b-- > 0;) {
                    const QSizeF size = buttonSize(b);
                    right -= size.width();
                    places.emplace_back(right, box.top() + (box.height() - 2 - size.height()) / 2, size.width(),
                                        size.height());
                    right -= m.gap;
                }
                std::reverse(places.begin(), places.end());
                break;
            }
            case GamePrompt::Shape::shift: {
                const double w =
                    std::max({promptTextWidth(promptFont(16, true, false, 4), QStringLiteral("✦ LUMENAR SHIFT ✦")),
                              promptTextWidth(promptFont(36, true, false, 6), prompt.title),
                              promptTextWidth(promptFont(18, false, true), prompt.subtitle), 80.0}) +
                    120;
                const double h = 80 + promptLineHeight(promptFont(16, true)) + 16 + 80 + 16 +
                                 promptLineHeight(promptFont(36, true)) + 12 +
                                 promptLineHeight(promptFont(18, false, true));
                boxes_[index] = QRectF((body.width() - w) / 2, (body.height() - h) / 2, std::ceil(w), std::ceil(h));
                break;
            }
        }
        buttonIndex += count;
    }
    // A battle banner at the top stands under the strips of an aiming mode.
    const double band = stripBand();
    for (std::size_t index = 0; index < prompts_.size(); ++index)
        if (prompts_[index].shape == GamePrompt::Shape::battle && band > 0 && boxes_[index].top() < band + 8)
            boxes_[index].moveTop(band + 8);
    // The centred banners stand in the middle of the body, one under the other when several hold.
    double y = (body.height() - centredHeight) / 2;
    // The button places of centred banners were relative to their banner's corner and become layer
    // coordinates here. A stack of 324 px in a body of 600 starts at 138.
    for (std::size_t index : centred) {
        QRectF& box = boxes_[index];
        box.moveTo((body.width() - box.width()) / 2, y);
        for (QRectF& place : buttonBoxes_[index])
            place.translate(box.topLeft());
        y += box.height() + kCentredGap;
    }
    buttonIndex = 0;
    for (std::size_t index = 0; index < prompts_.size(); ++index)
        for (const QRectF& place : buttonBoxes_[index]) {
            if (GameActionButton* widget = buttons_[buttonIndex++]) {
                // Places are in layer coordinates while the buttons live in the parent's, hence
                // the shift by pos().
                widget->setGeometry(place.translated(pos()).toAlignedRect());
                // isHidden tells only whether the layer itself was hidden, so buttons are set to
                // show even while the parent is not yet on screen.
                widget->setVisible(!isHidden());
            }
        }
    raiseLayer();
}

void GameScreenPrompts::resizeEvent(QResizeEvent*) {
    // The same prompts need a new layout at a new size; an emptied signature makes refresh go
    // through with it. With no prompts the signatures are both empty and it still stops early.
    shape_.clear();
    refresh();
}

// As siblings of the layer, the buttons do not follow its visibility by themselves; this and
// hideEvent pass it on.
void GameScreenPrompts::showEvent(QShowEvent*) {
    for (const QPointer<GameActionButton>& button : buttons_)
        if (button)
            button->show();
}

void GameScreenPrompts::hideEvent(QHideEvent*) {
    for (const QPointer<GameActionButton>& button : buttons_)
        if (button)
            button->hide();
}

void GameScreenPrompts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF body(size());
    const double s = BannerScale::of(body).s;
    for (std::size_t index = 0; index < prompts_.size(); ++index) {
        const GamePrompt& prompt = prompts_[index];
        // Relies on layoutPrompts having given each prompt its box before painting.
        const QRectF& box = boxes_[index];
        switch (prompt.shape) {
            case GamePrompt::Shape::centred:
                paintCentredBanner(painter, prompt, box, s);
                break;
            case GamePrompt::Shape::mulligan:
                paintMulliganCard(painter, prompt, box, body);
                break;
            case GamePrompt::Shape::battle:
                paintBattleBanner(painter, prompt, box);
                break;
            case GamePrompt::Shape::strip: {
                // Finds the left edge of the leftmost button and hands it to the strip's painter;
                // without buttons it is the strip's right edge less its padding.
                double left = box.right() - TargetingStripMetrics::of(body).paddingX;
                for (const QRectF& place : buttonBoxes_[index])
                    left = std::min(left, place.left());
                paintTargetingStrip(painter, prompt, box, body, left);
                break;
            }
            case GamePrompt::Shape::shift:
                paintLumenarShift(painter, prompt, box, shiftEntry_.isRunning() ? shiftEntry_.value() : 1.0);
                break;
        }
    }
}

}  // namespace quorvane

#include "ui/game/game_screen_prompts.h"

#include <QPainter>

#include "controller/unified_game_controller.h"
#include "foundation/enum_names.h"
#include "model/game_state.h"
#include "ui/game/board_view_model.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr double kStripHeight = 56;
constexpr double kCardWidth = 420;
constexpr double kCardHeight = 170;

PopupButton promptButton(const QString& label, quint32 color, std::function<void()> press, bool enabled = true) {
    PopupButton button;
    button.label = label;
    button.color = color;
    button.enabled = enabled;
    button.press = std::move(press);
    return button;
}

QString phaseTitle(GamePhase phase) {
    switch (phase) {
        case GamePhase::mulligan:
            return QStringLiteral("MULLIGAN");
        case GamePhase::setup:
            return QStringLiteral("SET-UP");
        case GamePhase::mainPhase:
            return QStringLiteral("MAIN PHASE");
        case GamePhase::battlePhase:
            return QStringLiteral("BATTLE PHASE");
        case GamePhase::gameOver:
            return QStringLiteral("GAME OVER");
        default:
            return QString::fromStdString(displayForm(phase)).toUpper();
    }
}

}  // namespace

std::vector<GamePrompt> makeGamePrompts(UnifiedGameController& c, bool hideSetupBanner) {
    std::vector<GamePrompt> prompts;
    if (!c.gameManager || !c.gameManager->hasMatch() || !c.state)
        return prompts;
    const GameState& game = c.gameManager->state();
    DebugGameplayState& input = *c.state;
    const Player human = input.humanPlayer;
    const auto add = [&](GamePrompt::Kind kind, quint32 color, QString title, QString subtitle) -> GamePrompt& {
        GamePrompt prompt;
        prompt.kind = kind;
        prompt.color = color;
        prompt.title = std::move(title);
        prompt.subtitle = std::move(subtitle);
        prompts.push_back(std::move(prompt));
        return prompts.back();
    };

    if (game.phase == GamePhase::setup && !hideSetupBanner && !input.isSpectatorMode) {
        if (game.currentPlayer != human)
            add(GamePrompt::Kind::setup, 0xFF455A64, QStringLiteral("Waiting for Opponent"),
                QStringLiteral("Opponent is placing their units..."));
        else if (c.gameManager->setupSubPhase() == SetupSubPhase::placeChampion)
            add(GamePrompt::Kind::setup, 0xFF00838F, QStringLiteral("Place Your CHAMPION"),
                QStringLiteral("Click a tile in your base (any hero unit)"));
        else
            add(GamePrompt::Kind::setup, 0xFFFF8F00, QStringLiteral("Place Your CASTLE"),
                QStringLiteral("Click a tile in your back row"));
    }
    if (game.phase == GamePhase::mulligan && !input.isSpectatorMode) {
        const PlayerState& own = game.getPlayerState(human);
        GamePrompt& mulligan = add(GamePrompt::Kind::mulligan, 0xFF4527A0, QStringLiteral("Mulligan Phase"),
                                   QStringLiteral("Review hand • 1⚡ to redraw"));
        mulligan.buttons.push_back(
            promptButton(QStringLiteral("KEEP HAND"), 0xFF43A047, [&c] { c.endMulliganPhase(); }));
        if (!own.mulliganUsed)
            mulligan.buttons.push_back(promptButton(
                QStringLiteral("MULLIGAN (1⚡)"), own.flow >= 1 ? 0xFF673AB7 : 0xFF616161, [&c] { c.doMulligan(); },
                own.flow >= 1));
    }
    if (game.phase == GamePhase::battlePhase && c.currentBattleUnit) {
        const auto& unit = c.currentBattleUnit;
        const std::optional<Player> viewer = input.visionPlayer();
        const bool own = unit->owner == human;
        const bool hidden = viewer && unit->owner != *viewer &&
                            (!game.isVisibleTo(unit->position, *viewer) || game.isUnitConcealed(*unit, *viewer));
        const QString head = QStringLiteral("BATTLE PHASE (%1/%2)")
                                 .arg(c.gameManager->currentBattleIndex() + 1)
                                 .arg(c.gameManager->battleOrder().size());
        const QString name = hidden ? QStringLiteral("Enemy Unit") : QString::fromStdString(unit->card->name);
        const QString owner = own      ? QString::fromStdString(game.getPlayerState(human).name)
                              : hidden ? QStringLiteral("Enemy")
                                       : QString::fromStdString(game.getPlayerState(unit->owner).name);
        add(GamePrompt::Kind::battlePhase, own ? 0xFF1565C0 : 0xFFC62828, head, name + QStringLiteral(" • ") + owner);
    }
    if (c.remoteActingStatus)
        add(GamePrompt::Kind::waiting, 0xFF455A64, QString::fromStdString(c.remoteActingStatus->second),
            QString::fromStdString(c.remoteActingStatus->first));
    if (c.pendingPlacementCard)
        add(GamePrompt::Kind::pendingPlacement, 0xFF2E7D32,
            QStringLiteral("Place ") + QString::fromStdString(c.pendingPlacementCard->name),
            QStringLiteral("Click a tile in your deployment zone"));
    if (input.spellTargetingCard) {
        GamePrompt& aim = add(GamePrompt::Kind::spellTargeting, 0xFF6A1B9A,
                              QStringLiteral("TARGETING: ") + QString::fromStdString(input.spellTargetingCard->name),
                              QStringLiteral("%1 valid").arg(input.validSpellTargets.size()));
        aim.buttons.push_back(
            promptButton(QStringLiteral("CANCEL"), 0xFF616161, [&input] { input.cancelSpellTargeting(); }));
    }
    if (input.battleAbilityUnit && !input.isChoosingAbilityCost) {
        const std::size_t count = input.isBattleAbilityUnitTargeting ? input.validBattleAbilityTargets.size()
                                                                     : input.validBattleAbilityPositions.size();
        GamePrompt& aim =
            add(GamePrompt::Kind::abilityTargeting, 0xFF6A1B9A,
                QStringLiteral("BATTLE ABILITY: ") + QString::fromStdString(input.battleAbilityUnit->card->name),
                QStringLiteral("%1 valid").arg(count));
        aim.buttons.push_back(
            promptButton(QStringLiteral("CANCEL"), 0xFF616161, [&input] { input.cancelBattleAbilityTargeting(); }));
    }
    // Socket targets are chosen on the socket zones, which this screen does not show yet: the choice can
    // only be cancelled.
    if (input.lumenarSocketTargetingCard || input.dualLumenarSocketTargetingCard) {
        const auto& card =
            input.lumenarSocketTargetingCard ? input.lumenarSocketTargetingCard : input.dualLumenarSocketTargetingCard;
        GamePrompt& aim =
            add(GamePrompt::Kind::socketTargeting, 0xFF00838F,
                QStringLiteral("TARGETING: ") + QString::fromStdString(card->name), QStringLiteral("Choose a socket"));
        aim.buttons.push_back(
            promptButton(QStringLiteral("CANCEL"), 0xFF616161, [&input] { input.cancelLumenarSocketTargeting(); }));
    }
    if (const auto prompt = c.personPrompt()) {
        if (prompt->kind == UnifiedGameController::PersonPrompt::Kind::standby) {
            GamePrompt& standby = add(GamePrompt::Kind::standby, 0xFF00695C, QStringLiteral("Standby Phase"),
                                      QStringLiteral("An optional effect may be used now"));
            standby.buttons.push_back(
                promptButton(QStringLiteral("CONTINUE"), 0xFF00897B, [&c] { c.continueStandbyPhase(); }));
        } else {
            GamePrompt& response = add(GamePrompt::Kind::response, 0xFF4A148C, QStringLiteral("Response Window"),
                                       QStringLiteral("Pass, or answer with an effect"));
            response.buttons.push_back(
                promptButton(QStringLiteral("PASS"), 0xFF616161, [&c] { c.passResponseWindow(); }));
            for (std::size_t index = 0; index < prompt->effects.size(); ++index)
                response.buttons.push_back(promptButton(QString::fromStdString(prompt->effects[index].name).left(24),
                                                        0xFF7B1FA2, [&c, index] { c.useResponseEffect(index); }));
        }
    }
    if (c.showingLumenarShift) {
        const bool sun = *c.showingLumenarShift;
        GamePrompt& shift = add(GamePrompt::Kind::lumenarShift, sun ? 0xFFFF8F00 : 0xFF303F9F,
                                sun ? QStringLiteral("SUN PHASE") : QStringLiteral("MOON PHASE"),
                                QStringLiteral("Cycle %1 begins").arg((game.turnNumber - 1) / 6 + 1));
        shift.fill = true;
    }
    if (c.announcingPhase) {
        QString who = c.announcingPlayerName && *c.announcingPhase == GamePhase::mainPhase
                          ? QString::fromStdString(*c.announcingPlayerName)
                          : QString();
        GamePrompt& phase =
            add(GamePrompt::Kind::phaseAnnouncement, isSunCycle(game.turnNumber) ? 0xFFFF8F00 : 0xFF1E88E5,
                phaseTitle(*c.announcingPhase), who);
        phase.fill = true;
    }
    if (c.showActivationOverlay && c.currentActivation && c.currentActivation->card) {
        const bool visibleToViewer = c.isLocalActivationSeat(c.currentActivation->player) ||
                                     c.currentActivation->type != CardActivationType::trap;
        GamePrompt& activation =
            add(GamePrompt::Kind::activation, 0xFF6A1B9A,
                visibleToViewer ? QString::fromStdString(c.currentActivation->card->name) : QStringLiteral("Trap"),
                QString::fromStdString(game.getPlayerState(c.currentActivation->player).name) +
                    QStringLiteral(" activates"));
        activation.fill = true;
    }
    return prompts;
}

GameScreenPrompts::GameScreenPrompts(UnifiedGameController& controller, bool hideSetupBanner, QWidget* parent)
    : QWidget(parent), controller_(controller), hideSetupBanner_(hideSetupBanner) {
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

GameActionButton* GameScreenPrompts::button(const QString& label) const {
    for (GameActionButton* candidate : buttons_)
        if (candidate->text() == label && candidate->isVisible())
            return candidate;
    return nullptr;
}

void GameScreenPrompts::refresh() {
    std::vector<GamePrompt> next = makeGamePrompts(controller_, hideSetupBanner_);
    std::vector<QString> shape;
    for (const GamePrompt& prompt : next) {
        shape.push_back(prompt.title + QChar('|') + prompt.subtitle);
        for (const PopupButton& button : prompt.buttons)
            shape.push_back(button.label + QString::number(button.enabled) + QString::number(button.color));
    }
    prompts_ = std::move(next);
    if (shape == shape_) {
        setVisible(!prompts_.empty());
        return;
    }
    shape_ = std::move(shape);
    rebuildButtons();
    // The prompts draw and take the pointer only on their own boxes; the board takes the rest.
    QRegion area;
    for (std::size_t index = 0; index < prompts_.size(); ++index)
        area += promptRect(index).toAlignedRect();
    setMask(area.isEmpty() ? QRegion(-1, -1, 1, 1) : area);
    setVisible(!prompts_.empty());
    update();
}

QRectF GameScreenPrompts::promptRect(std::size_t index) const {
    if (prompts_[index].fill)
        return {(width() - kCardWidth) / 2, (height() - kCardHeight) / 2, kCardWidth, kCardHeight};
    std::size_t strip = 0;
    for (std::size_t before = 0; before < index; ++before)
        if (!prompts_[before].fill)
            ++strip;
    const double w = std::min(width() - 16.0, 620.0);
    return {(width() - w) / 2, 8 + strip * (kStripHeight + 6), w, kStripHeight};
}

void GameScreenPrompts::rebuildButtons() {
    for (GameActionButton* old : buttons_)
        old->deleteLater();
    buttons_.clear();
    for (std::size_t index = 0; index < prompts_.size(); ++index) {
        const QRectF box = promptRect(index);
        double right = box.right() - 10;
        const auto& promptButtons = prompts_[index].buttons;
        for (auto button = promptButtons.rbegin(); button != promptButtons.rend(); ++button) {
            auto* widget = new GameActionButton(button->label, 0, button->color, this);
            widget->setEnabled(button->enabled);
            const QSize hint = widget->sizeHint();
            const double top = prompts_[index].fill ? box.bottom() - hint.height() - 14
                                                    : box.top() + (box.height() - hint.height()) / 2;
            right -= hint.width();
            widget->setGeometry(QRectF(right, top, hint.width(), hint.height()).toRect());
            right -= 8;
            connect(widget, &QAbstractButton::clicked, this, [press = button->press] {
                if (press)
                    press();
            });
            widget->show();
            buttons_.push_back(widget);
        }
    }
}

void GameScreenPrompts::resizeEvent(QResizeEvent*) {
    shape_.clear();
    refresh();
}

void GameScreenPrompts::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t index = 0; index < prompts_.size(); ++index) {
        const GamePrompt& prompt = prompts_[index];
        const QRectF box = promptRect(index);
        const QColor color = theme::argb(prompt.color);
        painter.setPen(QPen(color.lighter(150), 2));
        painter.setBrush(theme::withAlpha(color.darker(130), 0.93));
        painter.drawRoundedRect(box, prompt.fill ? 20 : 10, prompt.fill ? 20 : 10);
        painter.setPen(Qt::white);
        double buttonsWidth = 0;
        for (const PopupButton& button : prompt.buttons)
            buttonsWidth += QFontMetrics(theme::displayFont(12, 700)).horizontalAdvance(button.label) + 42;
        if (prompt.fill) {
            painter.setFont(theme::displayFont(30, 700));
            painter.drawText(QRectF(box.left(), box.top() + 24, box.width(), 48), Qt::AlignCenter, prompt.title);
            painter.setFont(theme::displayFont(16));
            painter.drawText(QRectF(box.left(), box.top() + 78, box.width(), 28), Qt::AlignCenter, prompt.subtitle);
            continue;
        }
        const QRectF text(box.left() + 14, box.top() + 6, box.width() - 28 - (prompt.fill ? 0 : buttonsWidth),
                          box.height() - 12);
        painter.setFont(theme::displayFont(15, 700));
        painter.drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(prompt.title, Qt::ElideRight, int(text.width())));
        painter.setFont(QFont(font().family(), 10));
        painter.setPen(QColor(255, 255, 255, 217));
        painter.drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(prompt.subtitle, Qt::ElideRight, int(text.width())));
    }
}

}  // namespace quorvane

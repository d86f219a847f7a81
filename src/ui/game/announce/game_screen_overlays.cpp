/*
 * Keeps the overlays of the game screen in step with the match: the pre-battle intro, the phase
 * announcement, the played card and the draw notification. refresh() compares the match's overlay
 * state with the widgets that exist, removes those that are outdated, creates missing ones and
 * restores the stacking order. An overlay is tied by a key to the wait or activation it was made
 * for, so a new one gets a new widget. The intro, phase and draw overlays report their end through
 * reportEnd(), which passes it on if that wait is still current. When the intro ends, a black veil
 * fades away over the panels.
 */
#include "ui/game/announce/game_screen_overlays.h"

#include <QPainter>

#include "ai/ai_personality.h"
#include "content/animation_config.h"
#include "controller/match_seat.h"
#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/announce/card_activation_announcement.h"
#include "ui/game/announce/card_draw_notification.h"
#include "ui/game/announce/phase_announcement_overlay.h"
#include "ui/game/announce/pre_battle_overlay.h"
#include "ui/game/game_board_widget.h"
#include "ui/shell/easing.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Black over the panels, thinning as they fade in; the pointer goes through.
class ContentFadeVeil : public QWidget {
public:
    // Keeps a reference to the controller and reads its value at each paint, so the controller has
    // to outlast the painting. It does not repaint itself; the owner calls update() on each tick.
    ContentFadeVeil(const AnimationController& fade, QWidget* parent) : QWidget(parent), fade_(fade) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // At value 0 the black is fully opaque (255), and at 1 it is gone.
        painter.fillRect(
            rect(), theme::argb(theme::colors::black, static_cast<int>(255 * (1 - easing::easeOut(fade_.value())))));
    }

private:
    const AnimationController& fade_;
};

// An overlay answers only the wait it was made for: a later wait of the same kind has an overlay of its own.
bool isCurrentWait(const OverlayQueue::Completion& current, const std::weak_ptr<Completer<void>>& wait) {
    // An expired wait locks to null and would equal a current wait that is null too; testing the
    // current one first turns that case down.
    return current && current == wait.lock();
}

// Deleting null does nothing, so callers need not check. The overlay's report can run inside the
// delete, before this function returns.
template <typename Overlay>
void removeOverlay(QPointer<Overlay>& overlay) {
    // Completes (if it has not) while it goes.
    delete overlay.data();
    overlay = nullptr;
}

}  // namespace

// The intro flag starts from the match's present state, so a screen opened after the intro sees no
// change at its first refresh and starts no fade.
GameScreenOverlays::GameScreenOverlays(MatchView view, GameScreenActions& actions, QWidget& body,
                                       GameBoardWidget& board)
    : QObject(&body),
      view_(view),
      actions_(actions),
      alive_(view.guard()),
      body_(body),
      board_(board),
      wasShowingIntro_(view.overlays().showingPreBattleIntro()) {
    veil_ = new ContentFadeVeil(fadeIn_, &body_);
    veil_->hide();
    connect(&fadeIn_, &AnimationController::ticked, this, [this] {
        if (veil_)
            veil_->update();
    });
    connect(&fadeIn_, &AnimationController::finished, this, [this] {
        if (veil_)
            veil_->hide();
    });
}

GameScreenOverlays::~GameScreenOverlays() {
    // The overlays go with the body; their reports check the match themselves.
    removeOverlay(intro_);
    removeOverlay(phase_);
    removeOverlay(activation_);
    // Its parent is the board, while the three above are children of the body. The guarded pointer
    // is null if the board has already deleted it.
    removeOverlay(draw_);
}

PreBattleOverlay* GameScreenOverlays::intro() const {
    return intro_.data();
}

PhaseAnnouncementOverlay* GameScreenOverlays::phase() const {
    return phase_.data();
}

CardActivationAnnouncement* GameScreenOverlays::activation() const {
    return activation_.data();
}

CardDrawNotificationOverlay* GameScreenOverlays::draw() const {
    return draw_.data();
}

// The counterpart of the veil: where this is 0.75, the veil's black has an alpha of 63 out of 255.
double GameScreenOverlays::contentOpacity() const {
    return fadeIn_.isRunning() ? easing::easeOut(fadeIn_.value()) : 1.0;
}

// Remembers the wait that is current when this is called, so it has to be called while that wait
// exists. The weak pointer does not keep the wait alive. The guard is tested before the view and
// the actions are touched, since the callback may run after the match has gone.
std::function<void()> GameScreenOverlays::reportEnd(OverlayQueue::Kind kind, void (GameScreenActions::*end)()) const {
    return [alive = alive_, view = view_, actions = &actions_, kind, end,
            wait = std::weak_ptr(view_.overlays().wait(kind))] {
        if (alive && !view.isDisposed() && isCurrentWait(view.overlays().wait(kind), wait))
            (actions->*end)();
    };
}

// Does nothing once the match is gone. Stacking comes last because a newly created widget lies
// above its siblings, whatever its rank.
void GameScreenOverlays::refresh() {
    if (!alive_ || view_.isDisposed())
        return;
    refreshIntro();
    refreshPhase();
    refreshActivation();
    refreshDraw();
    raise();
}

void GameScreenOverlays::refreshIntro() {
    const MatchView& view = view_;
    const bool showing = view.overlays().showingPreBattleIntro() && view.hasMatch();
    // Catches the one refresh at which the intro flag goes from true to false. It tests the flag
    // itself and not `showing`, so a missing match alone does not start the fade. The remembered
    // flag has to be updated after this test.
    if (wasShowingIntro_ && !view.overlays().showingPreBattleIntro()) {
        // Stopped and set back to 0 first, so that a fade still running starts again from black.
        fadeIn_.stop();
        fadeIn_.setValue(0);
        fadeIn_.start(AnimationController::Mode::once);
        ++fadeIns_;
        veil_->setGeometry(body_.rect());
        veil_->show();
    }
    wasShowingIntro_ = view.overlays().showingPreBattleIntro();
    // The address serves as an identity to compare and is never dereferenced. A different address
    // means a different wait, and the overlay made for the old one is removed.
    const void* key = view.overlays().wait(OverlayQueue::Kind::preBattleIntro).get();
    if (!showing || key != introKey_)
        removeOverlay(intro_);
    if (!showing)
        return;
    introKey_ = key;
    if (intro_)
        return;
    const GameModeConfig& config = view.config();
    // Names are chosen in order: the player's own name in a networked match, "You" for a human
    // seat, the personality's character name, then a plain seat name. In a networked match the
    // seat other than localPlayerNumber counts as human as well.
    auto seat = [&config, &view](int number) {
        PreBattleSeat seat;
        seat.player =
            std::make_shared<const PlayerState>(view.seatAsSeen(number == 1 ? Player::player1 : Player::player2));
        seat.personality = config.personalityOf(number).get();
        if (config.isNetworked())
            seat.name = QString::fromStdString(seat.player->name);
        else if (config.isHumanSeat(number))
            seat.name = QStringLiteral("You");
        else if (seat.personality)
            seat.name = QString::fromStdString(seat.personality->character.name);
        else
            seat.name = number == 1 ? QStringLiteral("Sun Player") : QStringLiteral("Moon Player");
        seat.isHuman = config.isHumanSeat(number) || (config.isNetworked() && number != config.localPlayerNumber);
        return seat;
    };
    intro_ = new PreBattleOverlay(
        seat(1), seat(2), reportEnd(OverlayQueue::Kind::preBattleIntro, &GameScreenActions::onPreBattleIntroComplete),
        &body_);
    intro_->setGeometry(body_.rect());
    intro_->show();
    intro_->start();
}

void GameScreenOverlays::refreshPhase() {
    const MatchView& view = view_;
    const void* key = view.overlays().wait(OverlayQueue::Kind::phaseAnnouncement).get();
    // While the intro shows, an announcement is held back; a refresh after the intro creates it if
    // it is still pending.
    const bool showing = view.overlays().announcingPhase().has_value() && !view.overlays().showingPreBattleIntro();
    if (!showing || key != phaseKey_)
        removeOverlay(phase_);
    if (!showing || phase_)
        return;
    phaseKey_ = key;
    const GamePhase phase = *view.overlays().announcingPhase();
    std::optional<QString> name;
    std::optional<Player> current;
    std::optional<bool> isDay;
    // Player name, seat and time of day are passed on for the main phase alone; for other phases
    // they stay unset.
    if (phase == GamePhase::mainPhase && view.hasMatch()) {
        if (view.overlays().announcingPlayerName())
            name = shownName(*view.overlays().announcingPlayerName(), QStringLiteral("Player"));
        current = view.currentSeat();
        isDay = view.isSunCycle();
    }
    phase_ = new PhaseAnnouncementOverlay(
        PhaseAnnouncementLook::of(phase, name, current, isDay),
        PhaseAnnouncementOverlay::durationFor(AnimationConfig::instance().speedMultiplier()),
        reportEnd(OverlayQueue::Kind::phaseAnnouncement, &GameScreenActions::onAnnouncementComplete), &body_);
    phase_->setGeometry(body_.rect());
    phase_->show();
    phase_->start();
}

void GameScreenOverlays::refreshActivation() {
    const MatchView& seen = view_;
    const CardActivation* shown = seen.overlays().shownActivation();
    std::optional<CardActivationDisplayInfo> info;
    if (shown && seen.hasMatch() && !seen.overlays().showingPreBattleIntro())
        info = seen.overlays().shownActivationInfo();
    // No wait is used here, so card, player and type together identify the activation. A change in
    // one of them replaces the overlay.
    const auto key = info ? std::tuple<const void*, int, int>(shown->card.get(), static_cast<int>(shown->player),
                                                              static_cast<int>(shown->type))
                          : std::tuple<const void*, int, int>(nullptr, -1, -1);
    if (!info || !info->card || key != activationKey_)
        removeOverlay(activation_);
    // Stored at every refresh, also when nothing is shown. The key is then the empty one, so the
    // same card played again later counts as new.
    activationKey_ = key;
    if (!info || !info->card || activation_)
        return;
    const QString name = shownName(seen.playerName(shown->player), QStringLiteral("Player"));
    // How long the activation shows is the match's business: the card's end reports nothing.
    activation_ = new CardActivationAnnouncement(
        *info, name, static_cast<int>(AnimationConfig::instance().activationDisplayDuration().count()), [] {}, &body_);
    // Another seat's trap is set face down: its card is not shown.
    activation_->setConcealed(info->type == CardActivationType::trap &&
                              !isPlayedHere(seen.config(), seatNumber(shown->player)));
    activation_->setGeometry(body_.rect());
    activation_->show();
    activation_->start();
}

// Unlike the others, this overlay is a child of the board and fills it, so cell positions can be
// used as they are. Without a player name the text speaks of "Opponent".
void GameScreenOverlays::refreshDraw() {
    const MatchView& view = view_;
    const void* key = view.overlays().wait(OverlayQueue::Kind::drawNotification).get();
    const bool showing =
        view.overlays().activeDrawNotification().has_value() && !view.overlays().showingPreBattleIntro();
    if (!showing || key != drawKey_)
        removeOverlay(draw_);
    if (!showing || draw_)
        return;
    drawKey_ = key;
    const QString player = view.overlays().drawNotificationPlayerName()
                               ? shownName(*view.overlays().drawNotificationPlayerName(), QStringLiteral("Player"))
                               : QStringLiteral("Opponent");
    // The callback keeps a plain pointer to the board, which is the overlay's parent and deletes
    // it when it goes. Cell corners are looked up at the time of the call, so they follow the
    // board's current geometry.
    GameBoardWidget* board = &board_;
    const double cellSize = board_.geometry().cellRect(Position(0, 0)).width();
    draw_ = new CardDrawNotificationOverlay(
        *view.overlays().activeDrawNotification(), player,
        reportEnd(OverlayQueue::Kind::drawNotification, &GameScreenActions::onDrawNotificationComplete),
        [board](Position cell) { return board->geometry().cellRect(cell).topLeft(); }, cellSize, &board_);
    draw_->setGeometry(board_.rect());
    draw_->show();
    draw_->start();
}

// Fits the existing overlays to the present sizes without creating or removing one, so a running
// animation goes on through a resize.
void GameScreenOverlays::place() {
    for (QWidget* overlay : {static_cast<QWidget*>(intro_.data()), static_cast<QWidget*>(phase_.data()),
                             static_cast<QWidget*>(activation_.data()), static_cast<QWidget*>(veil_.data())})
        if (overlay)
            overlay->setGeometry(body_.rect());
    if (draw_)
        draw_->setGeometry(board_.rect());
}

// Each call lifts a widget above its siblings, so the last one ends on top: phase, played card,
// veil, then intro. The draw notification is ranked within the board alone.
void GameScreenOverlays::raise() {
    if (draw_)
        draw_->raise();
    if (phase_)
        phase_->raise();
    if (activation_)
        activation_->raise();
    if (veil_ && veil_->isVisible())
        veil_->raise();
    if (intro_)
        intro_->raise();
}

}  // namespace quorvane

/*
 * Plays one seat of an online match without a person: it builds a controller from the server's
 * start message, links it to the server and makes the opening moves. Its own acts are applied
 * locally first and then leave through the link and `sendToServer`, while the opponent's come in
 * through `handleMessage` and go on to the link. `start` must have succeeded before the set-up is
 * played, and `stop` ends both directions for good. The role changes log wording and, for the
 * headless bot, the audio hooks, not the moves.
 */
#include "controller/online_bot_seat.h"

#include "controller/unified_game_controller.h"

#include <utility>

#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "foundation/outside_text.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/game_state.h"

namespace quorvane {

OnlineBotSeat::OnlineBotSeat(Role role, Send send, LogCallback log)
    : role_(role), send_(std::move(send)), log_(std::move(log)) {}

// Defined here because destroying the link needs the full NetworkMatchLink type, which the header
// only forward-declares.
OnlineBotSeat::~OnlineBotSeat() {
    stop();
}

void OnlineBotSeat::log(const std::string& line) const {
    if (log_)
        log_(line);
}

std::string OnlineBotSeat::tagged(const std::string& line) const {
    return role_ == Role::headless ? "[HeadlessBot] " + line : line;
}

// The last gate for outgoing messages: once `stopped_` is set, whatever the link still sends is
// dropped here.
void OnlineBotSeat::sendToServer(const GameMessage& message) {
    // The server announces battle turns itself.
    if (stopped_ || message.is<UnitTurnMessage>())
        return;
    if (send_)
        send_(message);
}

QCoro::Task<std::optional<std::string>> OnlineBotSeat::start(GameModeConfig config, GameStartMessage start,
                                                             CardPool pool, std::shared_ptr<MatchContext> context) {
    controller_ = std::make_shared<UnifiedGameController>(std::move(config), std::move(context));
    // Replaced with empty hooks before `initialize`, so the bot nobody watches has none of the
    // screen's audio in place during the start.
    if (role_ == Role::headless)
        controller_->screenHooks().audio = ControllerAudio{};
    // The start message is adopted before `initialize`, and while `pool` is still filled, since
    // the next step moves it away. A failure text returned here leaves the seat without a link.
    if (std::optional<std::string> failure = NetworkGameStart::adopt(*controller_, start, pool))
        co_return failure;
    // This local share keeps the controller alive while the coroutine is suspended.
    const std::shared_ptr<UnifiedGameController> controller = controller_;
    co_await guard_(controller->initialize(std::move(pool)));
    if (controller->status().initError())
        co_return controller->status().initError();
    // The link becomes the controller's remote player when made, so it waits until initialisation
    // has succeeded. Its lambda captures `this`, which holds because the seat owns the link and
    // drops it in `stop`.
    link_ =
        std::make_unique<NetworkMatchLink>(*controller, [this](const GameMessage& message) { sendToServer(message); });
    co_return std::nullopt;
}

// Logs what the server says and passes on what the link needs. A "game_over" is logged and still
// goes to the link, which has to end the match; results of this seat's own acts stop here.
void OnlineBotSeat::handleMessage(const GameMessage& message) {
    if (stopped_ || !controller_)
        return;
    const int own = controller_->config().localPlayerNumber;
    if (const auto* over = message.getIf<GameOverMessage>()) {
        if (role_ == Role::headless)
            log("[HeadlessBot] Game over: winner=" + std::to_string(over->winner));
        else
            log("GAME OVER: winner=" + std::to_string(over->winner) + ", reason=" + outsideText(over->reason));
    } else if (const auto* result = message.getIf<ActionResultMessage>()) {
        // Passing these on would offer the seat's own act as one of the peer's. For seat 1, a
        // result with player 1 ends here and one with player 2 goes on to the link.
        if (result->player == own) {
            if (result->result == "invalid")
                log(role_ == Role::headless ? "[HeadlessBot] Action rejected: " + outsideText(result->action)
                                            : "Viewer action rejected: " + outsideText(result->action) + " — " +
                                                  outsideText(result->reason.value_or("")));
            return;  // its own actions were applied here already
        }
        if (role_ == Role::viewer)
            log("[Viewer] Routing opponent action: " + outsideText(result->action) + " (player=" +
                std::to_string(result->player) + ", cardId=" + outsideText(result->cardId.value_or("null")) + ")");
    } else if (message.is<GameStartMessage>()) {
        return;
    }
    if (link_)
        link_->handlePeerMessage(message);
}

// Chooses from the cells the seat's own match calls valid at this moment, so the champion must be
// posted before the castle's cells are asked for.
std::optional<Position> OnlineBotSeat::place(bool champion, Random& random) {
    GameManager& game = controller_->match();
    const Player seat = seatOf(controller_->config().localPlayerNumber);
    const std::vector<Position> cells = champion ? game.validChampionPositions(seat) : game.validCastlePositions(seat);
    const char* what = champion ? "champion" : "castle";
    // Returning here also keeps a zero bound from reaching the random draw below.
    if (cells.empty()) {
        log(tagged(std::string("ERROR: No valid ") + what + " positions"));
        return std::nullopt;
    }
    const Position cell = cells[static_cast<std::size_t>(random.nextInt(static_cast<int>(cells.size())))];
    const GameAction action = champion ? GameAction(game_action::PlaceChampion{seat, cell})
                                       : GameAction(game_action::PlaceCastle{seat, cell});
    // Through the controller's one path of acts, which sends it to the server through the match link.
    const ActionResult placed = controller_->post(action);
    if (const std::optional<std::string> error = placed.error()) {
        const std::string kind = champion ? "Champion" : "Castle";
        log(role_ == Role::headless ? "[HeadlessBot] " + kind + " placement error: " + *error
                                    : std::string("Viewer ") + what + " placement error: " + *error);
        return std::nullopt;
    }
    return cell;
}

// Returns quietly when there is no match yet. Each failed step ends the sequence, so a champion
// that could not be placed means no castle is tried.
QCoro::Task<void> OnlineBotSeat::playMulliganAndSetup() {
    if (!controller_ || !controller_->match().hasMatch())
        co_return;
    const std::shared_ptr<UnifiedGameController> controller = controller_;
    GameManager& game = controller->match();
    const Player seat = seatOf(controller->config().localPlayerNumber);
    controller->post(game_action::MulliganDone{seat, false});
    log(role_ == Role::headless ? "[HeadlessBot] Auto-kept hand, sent mulligan_done"
                                : "Viewer auto-kept hand, sent mulligan_done");
    controller->post(game_action::EndMulligan{seat});
    // The phase depends on the other seat too, so it is polled: 100 steps of 100 ms give the 10 s
    // limit. It is tested before each wait, so a phase already reached costs no delay.
    for (int step = 0; step < kSetupWaitSteps && game.state().phase != GamePhase::setup; ++step)
        co_await guard_(controller->context()->clock.delay(kSetupWaitStepMs));
    // Tested again because the loop also ends when its steps run out, and the phase may have come
    // during the last wait.
    if (game.state().phase != GamePhase::setup) {
        log(tagged("WARNING: Timed out waiting for setup phase"));
        co_return;
    }
    log(tagged("Setup phase started, auto-placing champion and castle"));
    Random random;
    const std::optional<Position> champion = place(true, random);
    if (!champion)
        co_return;
    const std::optional<Position> castle = place(false, random);
    if (!castle)
        co_return;
    log(role_ == Role::headless
            ? "[HeadlessBot] Initialized — champion at " + champion->toString() + ", castle at " + castle->toString()
            : "Viewer auto-placed champion at " + champion->toString() + ", castle at " + castle->toString());
}

// Can be called repeatedly; the destructor calls it as well. The flag comes first so that nothing
// sent during the teardown goes out, and the link goes before the controller is disposed because
// it holds a reference to it. `controller_` itself stays set, so the accessors still return the
// ended match.
void OnlineBotSeat::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    guard_.dispose();
    link_.reset();
    if (controller_)
        controller_->dispose();
}

// The conversion to the base class needs the full controller type, which this source includes and
// the header does not.
OwnedMatch* OnlineBotSeat::match() const {
    return controller_.get();
}

}  // namespace quorvane

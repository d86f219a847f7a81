/*
 * Takes an action through the match and passes its message on to the network mirror. The message
 * is encoded while the match still stands as it did before the act, then the act is applied, and
 * the outcome decides whether the message is sent, held or dropped. The person's entry points
 * first ask whether the person plays the seat and the unit involved. The only state kept between
 * calls is one held message, which waits to be released or dropped.
 */
#include "controller/action_post.h"

#include <string>
#include <utility>
#include <variant>

#include "controller/network_mirror.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "net/game_action_codec.h"

namespace quorvane {

ActionPost::ActionPost(GameManager& match, NetworkMirror& mirror, Notify notify, SendsFor sendsFor,
                       PersonPlays personPlays)
    : match_(match),
      mirror_(mirror),
      notify_(std::move(notify)),
      sendsFor_(std::move(sendsFor)),
      personPlays_(std::move(personPlays)) {}

// Checks the acting seat first, then the owner of the unit the action names, since an action can
// name a seat the person plays and a unit of another seat. An id that matches no unit gives no
// refusal here and is left to the match.
std::optional<std::string> ActionPost::personsRefusal(const GameAction& action) const {
    if (!personPlays_)
        return std::nullopt;
    const auto refusal = [] { return std::optional<std::string>(std::string(kNotYours)); };
    if (!personPlays_(actingSeat(action)))
        return refusal();
    if (const std::string* unitId = actingUnitId(action); unitId && match_.hasMatch())
        if (const UnitRef& unit = match_.state().getUnitById(*unitId); unit && !personPlays_(unit->owner))
            return refusal();
    return std::nullopt;
}

ActionResult ActionPost::postByPerson(const GameAction& action) {
    if (std::optional<std::string> refused = personsRefusal(action))
        return ActionResult::refused(RefusalKind::notYourUnit, std::move(*refused));
    return post(action);
}

ActionResult ActionPost::post(const GameAction& action) {
    const Player seat = actingSeat(action);
    // Written before the act: a hand card is named by the position it leaves, a wall by the cell it stood on.
    std::optional<GameActionMessage> message = game_action_codec::encode(action, match_.state());
    ActionResult result = match_.apply(action);
    if (!result.applied()) {
        // A refusal that still took its price changed something, so it is sent and shown like an
        // applied act, yet the caller still gets the refusal.
        if (result.refusalTakes) {
            send(seat, message);
            if (notify_)
                notify_();
        }
        return result;
    }
    // An act without a sequence, or with one still running, is sent now. One that has already
    // ended is wrapped instead, because its own refusal must be read before sending.
    if (message && (!result.sequence || !result.sequence->isReady()))
        send(seat, message);
    else if (message)
        result.sequence = sendWhenDone(std::move(*result.sequence), seat, std::move(*message));
    if (notify_)
        notify_();
    return result;
}

// A sequence that has already ended: awaiting it here resumes at once, inside `post`.
ActionResult::Sequence ActionPost::sendWhenDone(ActionResult::Sequence running, Player seat,
                                                GameActionMessage message) {
    // Awaiting consumes the sequence, so its refusal is returned again for the caller. The message
    // is a by-value parameter and so lives in the coroutine's own frame.
    std::optional<std::string> refusal = co_await std::move(running);
    if (!refusal)
        send(seat, message);
    co_return refusal;
}

ActionResult ActionPost::postHeld(const GameAction& action) {
    if (std::optional<std::string> refused = personsRefusal(action))
        return ActionResult::refused(RefusalKind::notYourUnit, std::move(*refused));
    std::optional<GameActionMessage> message = game_action_codec::encode(action, match_.state());
    ActionResult result = match_.apply(action);
    if (!result.applied())
        return result;
    // Replaces a message held earlier; a refused act returns above and leaves that one in place.
    held_ = std::move(message);
    if (notify_)
        notify_();
    return result;
}

void ActionPost::releaseHeld() {
    // The slot is emptied before the broadcast, so a second release sends nothing.
    if (std::optional<GameActionMessage> message = std::exchange(held_, std::nullopt))
        mirror_.broadcastLocalAction(*message);
}

void ActionPost::tell(const GameAction& action) {
    send(actingSeat(action), game_action_codec::encode(action, match_.state()));
}

void ActionPost::announce(const GameMessage& message) {
    mirror_.broadcastLocalAction(message);
}

void ActionPost::send(Player seat, const std::optional<GameActionMessage>& message) {
    // An action the codec gave no message for is skipped silently; without a sendsFor_ callback
    // every seat's messages go out.
    if (!message || (sendsFor_ && !sendsFor_(seat)))
        return;
    mirror_.broadcastLocalAction(*message);
}

}  // namespace quorvane

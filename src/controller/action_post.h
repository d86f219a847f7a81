#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "match/action_result.h"
#include "model/game_action.h"
#include "net/game_action_message.h"
#include "net/game_message.h"

namespace quorvane {

class GameManager;
class NetworkMirror;

// The one path of a seat's act at this client, whoever makes it (the person, the computer player, the
// debug aids, the end of an animated move): `post` writes the act's message with the codec against the
// match as it stands, applies the act through the match's door, hands the message to the peer only when
// the door took the act, then tells the screens (a refused act changed nothing: nothing is sent or told,
// and the door's refusal is returned). The peer's copy of the match thus hears of every act in
// the order it was applied here, and of none that was refused, save a refusal that still took its price
// (`ActionResult::refusalTakes`), which the peer's copy refuses alike.
//
// An act that plays out over time (an attack, a battle ability) is sent as soon as its sequence has begun
// (so that whatever happens during it reaches the peer after it); a sequence that ended at once is sent only
// when it ended without a refusal of its own rules.
class ActionPost {
public:
    using Notify = std::function<void()>;
    // Whether the acts of the seat are handed to the network mirror (in a match without network, only the
    // person's are, and its mirror, with no peer, lets them go unsaid).
    using SendsFor = std::function<bool(Player)>;
    // Whether a person at this client plays the seat (`personPlaysHere`); none: a person plays every seat.
    using PersonPlays = std::function<bool(Player)>;

    // The words of a person's act for a seat, or with a unit, that the person does not play.
    static constexpr std::string_view kNotYours = "Not yours to command";

    ActionPost(GameManager& match, NetworkMirror& mirror, Notify notify, SendsFor sendsFor,
               PersonPlays personPlays = nullptr);

    // Encodes, applies, and when applied sends and notifies; the door's result.
    ActionResult post(const GameAction& action);
    // The path of the person's acts: as `post`, but an act for a seat the person here does not play, or with
    // a unit of such a seat (the mover, the attacker, the ability's or the item's bearer, the wall), is
    // refused with `kNotYours` before anything is applied, sent or told.
    ActionResult postByPerson(const GameAction& action);
    // Why the person here may not make the act (`kNotYours`), asked before an act that starts with an aim or
    // a move shown cell by cell; none when the person may.
    std::optional<std::string> personsRefusal(const GameAction& action) const;
    // As `postByPerson`, but the message waits for `releaseHeld` (the end of a main phase that waits for the
    // hand-limit discard, which the peer must hear of first); `dropHeld` forgets it.
    ActionResult postHeld(const GameAction& action);
    void releaseHeld();
    void dropHeld() { held_.reset(); }
    bool holds() const { return held_.has_value(); }

    // The peer is told of an act that this match's own loop makes here (the end of a computer seat's main
    // phase or unit turn): the message alone, nothing applied.
    void tell(const GameAction& action);
    // A message that is no seat's act (a phase change, the end of the match), as it is.
    void announce(const GameMessage& message);

private:
    void send(Player seat, const std::optional<GameActionMessage>& message);
    ActionResult::Sequence sendWhenDone(ActionResult::Sequence running, Player seat, GameActionMessage message);

    GameManager& match_;
    NetworkMirror& mirror_;
    Notify notify_;
    SendsFor sendsFor_;
    PersonPlays personPlays_;
    std::optional<GameActionMessage> held_;
};

}  // namespace quorvane

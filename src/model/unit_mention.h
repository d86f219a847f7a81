#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnitOnBoard;

// A unit as a match event names it: its id, its card, its owner and whether the other seat knew it
// when the act began. The other seat is the only reader that may not know a unit (its owner knows it,
// a spectator's show-all knows every unit), so this one flag decides, for every reader, whether the log
// names the unit or reads "Enemy Unit" without its card. Made only by `of` or `KnownUnits`, which ask
// `SeatSight`; a mention made any other way names a unit nobody but its owner knew.
struct UnitMention {
    std::string id{};
    std::shared_ptr<const CardModel> card{};
    Player owner = Player::player1;
    bool knownToOtherSeat = false;

    // The unit as the other seat knows it now (on the board as that seat sees it): call it before the
    // act that the event reports changes the board.
    static UnitMention of(const GameState& state, const UnitOnBoard& unit);

    // The reader (none: a spectator who sees both seats) knows the unit.
    bool knownTo(std::optional<Player> reader) const { return !reader || *reader == owner || knownToOtherSeat; }
};

// What the seats knew of every unit on the board at one moment: taken before an act whose units are
// only known once it has acted (the unit an ability chose), it names them as they were known before.
class KnownUnits {
public:
    explicit KnownUnits(const GameState& state);

    // The unit as it was known when this was taken; a unit that was not on the board then is named as a
    // unit the other seat did not know.
    UnitMention mention(const UnitOnBoard& unit) const;
    // The unit of that id as it was known then, when it was on the board.
    std::optional<UnitMention> mention(const std::string& unitId) const;

private:
    std::unordered_map<std::string, UnitMention> units_;
};

}  // namespace quorvane

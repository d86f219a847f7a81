#include "rules/wall_demolition.h"

#include "model/card_model.h"
#include "model/match_event_sink.h"

namespace quorvane {

std::optional<std::string> checkWallDemolition(const GameState& state, const UnitOnBoard* wall, Player seat) {
    if (!wall)
        return "No wall to demolish";
    if (wall->owner != seat)
        return "Not your wall";
    if (wall->card->id != "token_wall")
        return "Not a wall";
    if (state.phase != GamePhase::mainPhase)
        return "Can only demolish during Main Phase";
    return std::nullopt;
}

std::optional<std::string> demolishWall(GameState& state, const UnitRef& wallEntry, Player seat) {
    // The caller may hand in the board's own entry, which unindexing drops: hold the unit meanwhile.
    const UnitRef wall = wallEntry;
    if (auto refusal = checkWallDemolition(state, wall.get(), seat))
        return refusal;
    // The other seat reads of it as it knew the wall before it went: one it did not know keeps its cell.
    const UnitMention demolished = UnitMention::of(state, *wall);
    state.unindexUnit(*wall);
    const std::string text = "Wall demolished at " + wall->position.toString();
    state.log.push_back(text);
    state.context->report(match_events::Reported{
        .seat = seat, .sentence = {text}, .named = {demolished}, .unread = {demolished, " was demolished"}});
    return std::nullopt;
}

}  // namespace quorvane

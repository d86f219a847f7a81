#include "controller/story_action_executor.h"

#include "controller/story_game_bridge.h"
#include "story/story_beat.h"

namespace quorvane {
namespace {

// A parameter the action reads but does not use must still have the right kind.
void checkUnusedParameters(const StoryAction& action) {
    (void)json::optionalString(action.params, "color");
    (void)json::optionalInt64(action.params, "duration");
}

}  // namespace

QCoro::Task<void> StoryActionExecutor::executeFromBeat(const StoryBeat& beat) {
    if (!beat.action)
        co_return;
    execute(StoryAction::fromBeat(beat));
}

bool StoryActionExecutor::execute(const StoryAction& action) {
    const auto cell = bridge_.lock();
    if (!cell || !*cell)
        return false;
    StoryGameBridge& bridge = **cell;
    bridge.gameState().context->diagnose("StoryActionExecutor", "Executing: " + displayForm(action.type));
    checkUnusedParameters(action);
    const Player player = action.player.value_or(Player::player1);
    const std::int64_t value = action.value.value_or(0);
    const std::optional<Position>& position = action.position;
    using T = StoryActionType;
    switch (action.type) {
        case T::pauseGame:
            bridge.pauseGame();
            return true;
        case T::resumeGame:
            bridge.resumeGame();
            return true;
        case T::addCardToHand:
            return action.cardId && bridge.addCardToHand(player, *action.cardId);
        case T::removeCardFromHand:
            return bridge.removeCardFromHand(player, value);
        case T::drawCard:
            return bridge.drawCard(player);
        case T::spawnUnit:
            return action.cardId && position && bridge.spawnUnit(*action.cardId, *position, player);
        case T::removeUnit:
            return position && bridge.removeUnit(*position);
        case T::setUnitHp:
            return position && action.value && bridge.setUnitHp(*position, *action.value);
        case T::modifyUnitStat:
            return position && action.stat && bridge.modifyUnitStat(*position, *action.stat, value);
        case T::moveUnit: {
            const std::optional<Position> to =
                action.params.contains("to") ? StoryAction::parsePosition(action.params["to"]) : std::nullopt;
            return position && to && bridge.moveUnit(*position, *to);
        }
        case T::setFlow:
            bridge.setFlow(player, value);
            return true;
        case T::addFlow:
            bridge.addFlow(player, value);
            return true;
        case T::forcePhase:
            if (const std::optional<std::string> phase = json::optionalString(action.params, "phase"))
                bridge.forcePhase(enumFromName<GamePhase>(*phase).value_or(GamePhase::mainPhase));
            return true;
        case T::endTurn:
            bridge.endTurn();
            return true;
        case T::highlightTile:
            if (!position)
                return false;
            bridge.highlightTile(*position);
            return true;
        case T::highlightUnit:
            if (!position)
                return false;
            bridge.highlightUnit(*position);
            return true;
        case T::highlightCard:
            bridge.highlightCard(player, value);
            return true;
        case T::highlightPlayableCards:
            bridge.highlightPlayableCards(player);
            return true;
        case T::clearHighlights:
            bridge.clearHighlights();
            return true;
        case T::winBattle:
            bridge.winBattle();
            return true;
        case T::loseBattle:
            bridge.loseBattle();
            return true;
        case T::setAiBehavior:
            bridge.setAiBehavior(json::readString(action.params, "behavior", "normal"));
            return true;
        case T::playEffect:
            bridge.playEffect(action.effectType.value_or("default"), position);
            return true;
        case T::playSound: {
            std::optional<std::string> sound = json::optionalString(action.params, "soundId");
            if (!sound)
                sound = json::optionalString(action.params, "sound_id");
            bridge.playSound(sound.value_or("default"));
            return true;
        }
        case T::screenShake:
            bridge.screenShake(json::readReal(action.params, "intensity", 1.0));
            return true;
        case T::showMessage:
        case T::focusCamera:
        case T::resetCamera:
        case T::showCommentary:
        case T::showEmote:
            return true;
        case T::setUnitInvincible:
            if (!position)
                return false;
            bridge.playEffect("invincible", position);
            return true;
        case T::preventUnitDeath:
            return position && bridge.setUnitHp(*position, 1);
    }
    return false;
}

}  // namespace quorvane

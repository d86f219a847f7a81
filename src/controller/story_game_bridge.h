#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>
#include <QPointer>

#include "controller/story_action_executor.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "story/story_controller.h"

namespace quorvane {

// Joins a story battle's match to its story, both ways. From the match to the story it wraps the match's
// turn, set-up and chain slots (keeping the handlers it found and calling them first) and turns what it
// sees into story events: turns, phases, summons, deaths with the unit counts and HP marks after them,
// attacks, spells, and the two set-up steps that wait-for-action beats wait for. From the story to the
// match it offers the operations of scripted actions (`StoryActionExecutor`).
//
// Made once the match is set up and kept no longer than the match; `detach` stops the events, and the
// wrapped slots then only pass calls on. A bridge that is gone leaves its slots passing calls on too.
// Units are named to the story by card id. Console lines go to the match's diagnostics slot.
class StoryGameBridge {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using PositionUnorderedSet = std::unordered_set<Position, PositionHash>;

    // `cards`: the cards scripts may name (the match's card pool).
    StoryGameBridge(GameManager& game, std::vector<CardRef> cards);
    ~StoryGameBridge();
    StoryGameBridge(const StoryGameBridge&) = delete;
    StoryGameBridge& operator=(const StoryGameBridge&) = delete;

    // Installs the action executor in the controller and, the first time, wraps the match's slots.
    void attach(StoryController& controller);
    void detach();
    // An executor of action beats over this bridge (attach gives one to the controller).
    std::unique_ptr<StoryActionExecutor> makeActionExecutor() const;
    bool isAttached() const { return !controller_.isNull(); }

    const GameState& gameState() const { return game_.state(); }

    // ---- Events for the story ----

    // The battle view is ready in a match that plays its set-up.
    void emitSetupChampionEvent();

    // ---- Operations of scripted actions ----

    bool spawnUnit(const std::string& cardId, Position position, Player player);
    bool removeUnit(Position position);
    bool moveUnit(Position from, Position to);
    // "hp", "atk", "def", "speed", "move" (any case); false for any other stat.
    bool modifyUnitStat(Position position, const std::string& stat, std::int64_t amount);
    // Clamped to 0 .. the card's HP; a unit at 0 stays on the board.
    bool setUnitHp(Position position, std::int64_t hp);
    void setFlow(Player player, std::int64_t amount);
    void addFlow(Player player, std::int64_t amount);
    bool drawCard(Player player);
    bool addCardToHand(Player player, const std::string& cardId);
    bool removeCardFromHand(Player player, std::int64_t index);
    void highlightTile(Position position);
    void highlightCard(Player player, std::int64_t index);
    void highlightUnit(Position position);
    void highlightPlayableCards(Player player);
    void clearHighlights();
    void endTurn();
    // Sets the phase field alone; the turn loop is not told.
    void forcePhase(GamePhase phase);
    // The match ends through its own game-over path with player 1 (win) or player 2 (lose) as winner.
    void winBattle();
    void loseBattle();
    void pauseGame();
    void resumeGame();
    void setAiBehavior(const std::string& behavior);
    void playEffect(const std::string& name, std::optional<Position> position);
    void playSound(const std::string& soundId);
    void screenShake(double intensity);

    // What plays a sound effect; the default plays it through the process-wide sound facade.
    void setSoundPlayer(std::function<void(const std::string&)> player) { playSound_ = std::move(player); }
    // Told when a seat's turn-start effects have run, while attached (a battle renews its scripted Flow).
    void setOnTurnStartEffectsApplied(std::function<void(Player)> handler) {
        onTurnStartEffectsApplied_ = std::move(handler);
    }
    // Told of every event handed to the story, before the story sees it (a development log, a test).
    void setOnEventEmitted(std::function<void(const StoryGameEvent&)> handler) { onEventEmitted_ = std::move(handler); }

private:
    class Watcher;
    // What the watcher sees of the match, told to the story.
    void notifyUnitSummoned(const UnitOnBoard& unit);
    void notifyUnitDeath(const UnitOnBoard& deadUnit, const UnitOnBoard* killer);
    void notifyAttackDeclared(const UnitOnBoard& attacker, const UnitOnBoard& defender);
    void notifySpellCast(const CardModel& card, Player caster);
    QCoro::Task<void> completeChampionThenEmitCastle();
    void emit(const StoryGameEvent& event);
    void checkUnitCounts();
    void checkChampionHpThresholds();
    void checkHpThresholds();
    void checkFlowThreshold(Player player);
    CardRef findCard(const std::string& cardId) const;
    UnitRef unitAt(Position position) const;
    void log(const std::string& line) const;

    GameManager& game_;
    std::map<std::string, CardRef> cards_;
    QPointer<StoryController> controller_;
    std::unique_ptr<Watcher> watcher_;
    // Bookkeeping of the highlight actions; no view draws them.
    PositionUnorderedSet highlightedTiles_;
    PositionUnorderedSet highlightedUnits_;
    std::map<Player, std::set<std::int64_t>> highlightedCards_{{Player::player1, {}}, {Player::player2, {}}};
    // Read by the executor: null once the bridge is gone.
    std::shared_ptr<StoryGameBridge*> self_;
    std::function<void(const std::string&)> playSound_;
    std::function<void(Player)> onTurnStartEffectsApplied_;
    std::function<void(const StoryGameEvent&)> onEventEmitted_;
    TaskGuard guard_;
};

}  // namespace quorvane

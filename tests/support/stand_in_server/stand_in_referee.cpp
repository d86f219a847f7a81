/*
 * Plays a room's match on the server through the match engine. The constructor builds the match
 * from a start message and gives each seat a remote controller; handleAction passes a seat's
 * messages to its controller and starts the turns once the set-up is over. From then on the engine
 * calls back through the play...Elsewhere hooks, which wait on the controller of the seat whose
 * move it is. result reads the outcome from the game state at any time.
 */
#include "support/stand_in_server/stand_in_referee.h"

#include "content/map_loader.h"
#include "controller/game_mode_config.h"
#include "controller/match_setup.h"
#include "controller/remote_player_controller.h"
#include "foundation/clock.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "model/match_context.h"
#include "rules/win_condition.h"

namespace quorvane::testing {

StandInReferee::StandInReferee(const std::vector<std::shared_ptr<const CardModel>>& pool, const GameStartMessage& start,
                               const std::array<std::string, 2>& names, Send send) {
    // A start message without a seed counts as seed 0. The same value feeds the context's random
    // source, the set-up and the start of the match, so all three have to stay in step.
    const std::uint64_t seed = static_cast<std::uint64_t>(start.seed.value_or(0));
    context_ = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(seed),
                                              MapLoader::instance().mapData());
    game_ = std::make_unique<GameManager>(context_, this);

    // The clients' own set-up from the same message: the seat, both seats' choices and the seed.
    GameModeConfig::Overrides overrides;
    overrides.p1ChampionId = start.p1Champion;
    overrides.p2ChampionId = start.p2Champion;
    overrides.p1CastleId = start.p1Castle;
    overrides.p2CastleId = start.p2Castle;
    overrides.p1DeckCardIds = start.p1Deck;
    overrides.p2DeckCardIds = start.p2Deck;
    overrides.p1RelicId = start.p1Relic;
    overrides.p2RelicId = start.p2Relic;
    const GameModeConfig config = GameModeConfig::online(names[0], 1, std::nullopt, names[1]).copyWith(overrides);
    Random random = matchSetupRandom(*context_, seed);
    MatchSetup setup = chooseMatchSetup(pool, config, random, *context_, "StandIn");
    beginMatch(*game_, std::move(setup), seed, "StandIn");

    for (int seat : {1, 2})
        seats_[static_cast<std::size_t>(seat - 1)] =
            std::make_unique<RemotePlayerController>(*game_, seat == 1 ? Player::player1 : Player::player2, send);
}

// The controllers were built on the game, so they are disposed while it still exists, and only
// then is its loop stopped.
StandInReferee::~StandInReferee() {
    for (auto& seat : seats_)
        seat->dispose();
    game_->stopLoop();
}

// The seat must be 1 or 2, as it becomes array index 0 or 1.
void StandInReferee::handleAction(int seat, const GameActionMessage& action) {
    seats_[static_cast<std::size_t>(seat - 1)]->handleGameAction(action);
    // Tested after each action, because it is the seats' actions that bring the mulligan and
    // set-up to an end. The flag lets the turns start only once.
    if (!turnsStarted_ && game_->hasMatch() && game_->state().phase != GamePhase::mulligan &&
        game_->setupSubPhase() == SetupSubPhase::complete) {
        turnsStarted_ = true;
        // Runs detached: the turns need further actions, which arrive through this same method, so
        // it has to return first.
        spawnDetached(game_->startTurnProcessing(), "StandInReferee");
    }
}

// Empty while the match runs. Either sign is enough to end it: the win check, or the phase having
// reached gameOver.
std::optional<std::pair<int, std::string>> StandInReferee::result() const {
    if (!game_->hasMatch())
        return std::nullopt;
    const GameOverResult over = checkGameOver(game_->state());
    if (!over.isOver && game_->state().phase != GamePhase::gameOver)
        return std::nullopt;
    // No winner gives 0, a draw; otherwise the player becomes seat 1 or 2.
    const int winner = !over.winner ? 0 : (*over.winner == Player::player1 ? 1 : 2);
    return std::pair{winner, over.reason.value_or("Game over")};
}

QCoro::Task<void> StandInReferee::playMainPhaseElsewhere() {
    const Player current = game_->state().currentPlayer;
    co_await seats_[current == Player::player1 ? 0 : 1]->processRemoteMainPhase();
}

QCoro::Task<void> StandInReferee::playBattleUnitElsewhere(UnitRef unit) {
    // Read before the unit is moved into the call below.
    const Player owner = unit->owner;
    co_await seats_[owner == Player::player1 ? 0 : 1]->processRemoteBattleUnit(std::move(unit));
}

}  // namespace quorvane::testing

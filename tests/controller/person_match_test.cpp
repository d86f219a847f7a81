#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "net/game_action_message.h"

namespace quorvane::testing {
namespace {

// Plays seat 1 of a match against the computer the way the game screen would: it looks at what the
// controller shows after each slice of virtual time and answers with cell taps and the controller's
// operations only. It summons units, attacks what is in reach, marches on the enemy otherwise and waits
// when it can do neither.
class ScreenPlayer {
public:
    explicit ScreenPlayer(ControllerHarness& harness) : harness_(harness) {}

    // One look at the screen and at most one answer.
    void step() {
        UnifiedGameController& c = *harness_;
        const GameState& match = c.gameManager->state();
        if (match.phase == GamePhase::gameOver)
            return;
        if (c.pendingDiscardPlayer) {
            const PlayerState& player = *c.pendingDiscardPlayer;
            std::vector<int> picks;
            for (int index = 0; index < player.cardsToDiscard(); ++index)
                picks.push_back(index);
            if (const std::optional<std::string> refusal = c.discardForHandLimit(picks))
                ADD_FAILURE() << "discard refused: " << *refusal;
            return;
        }
        if (c.pendingPokerGambit) {
            c.answerPokerGambit(PokerGambitDialogResult{std::nullopt, true});
            return;
        }
        if (c.isAnyAnimationActive() || c.endTurnQueued)
            return;
        if (c.gameManager->isInMulliganPhase()) {
            c.endMulliganPhase();
            return;
        }
        if (c.gameManager->isInSetup()) {
            setUp(c);
            return;
        }
        if (c.pendingPlacementCard) {
            const std::vector<Position> cells =
                c.gameManager->validSummonPlacements(*c.pendingPlacementCard, Player::player1);
            if (!cells.empty())
                tapCell(cells.back());
            return;
        }
        if (answerMode(c))
            return;
        if (c.gameManager->responses().hasActiveWindow()) {
            c.gameManager->passResponsePriority();
            ++passes;
            return;
        }
        if (match.phase == GamePhase::standbyPhase && match.currentPlayer == Player::player1) {
            c.gameManager->endStandbyPhase();
            return;
        }
        if (c.gameManager->turns().hasActionCompleter() && match.currentPlayer == Player::player1) {
            mainPhase(c, match);
            return;
        }
        if (c.currentBattleUnit && c.currentBattleUnit->owner == Player::player1)
            battleTurn(c, match);
    }

    int summons = 0;
    int attacks = 0;
    int moves = 0;
    int waits = 0;
    int passes = 0;
    int spells = 0;
    int sockets = 0;
    int abilities = 0;

private:
    // Answers the targeting or selection mode that is open; a mode that does not close is given up.
    bool answerMode(UnifiedGameController& c) {
        DebugGameplayState& board = *c.state;
        const bool open = board.spellTargetingCard || board.spellTileTargetingCard || board.swapTargetingCard ||
                          board.tributeCard || board.discardCostCard || board.lumenarSocketTargetingCard ||
                          board.dualLumenarSocketTargetingCard || board.battleAbilityUnit ||
                          board.activatedAbilityPlacementUnit || board.isChoosingAbilityCost;
        if (!open) {
            stuck_ = 0;
            return false;
        }
        if (++stuck_ > 4) {
            board.clearSelection();
            stuck_ = 0;
            return true;
        }
        if (board.isChoosingAbilityCost) {
            const std::optional<BattleAbility> ability = c.gameManager->getUnitBattleAbility(board.battleAbilityUnit);
            c.onAbilityCostSelected(static_cast<int>(ability ? ability->minCost().value_or(1) : 1));
        } else if (board.battleAbilityUnit) {
            if (board.isBattleAbilityUnitTargeting && !board.validBattleAbilityTargets.empty())
                tapCell(board.validBattleAbilityTargets.front()->position);
            else if (!board.validBattleAbilityPositions.empty())
                tapCell(board.validBattleAbilityPositions.front());
        } else if (board.spellTargetingCard && !board.validSpellTargets.empty()) {
            tapCell(board.validSpellTargets.front()->position);
        } else if (board.spellTileTargetingCard && !board.validSpellPlacementPositions.empty()) {
            tapCell(board.validSpellPlacementPositions.front());
        } else if (board.swapTargetingCard && board.validSwapTargets.size() >= 2) {
            tapCell(board.validSwapTargets[board.selectedSwapUnits.size()]->position);
        } else if (board.tributeCard) {
            if (static_cast<int>(board.selectedTributeUnits.size()) < board.requiredTributeCount &&
                board.selectedTributeUnits.size() < board.validTributeTargets.size())
                tapCell(board.validTributeTargets[board.selectedTributeUnits.size()]->position);
            else
                c.confirmTributeSelection();
        } else if (board.discardCostCard) {
            for (int index = 0; index < static_cast<int>(board.currentHand().size()) &&
                                static_cast<int>(board.selectedDiscardIndices.size()) < board.requiredDiscardCount;
                 ++index)
                board.toggleDiscardSelection(index);
            c.confirmDiscardCostAndCast();
        } else if (board.lumenarSocketTargetingCard && !board.validLumenarSocketTargets.empty()) {
            const SocketReference& slot = board.validLumenarSocketTargets.front();
            c.confirmLumenarSocketTarget(slot.owner, slot.slotIndex);
        } else if (board.dualLumenarSocketTargetingCard &&
                   board.validDualSocketTargets.size() > board.selectedDualSocketTargets.size()) {
            const SocketReference& slot = board.validDualSocketTargets[board.selectedDualSocketTargets.size()];
            c.handleDualLumenarSocketSelection(slot.owner, slot.slotIndex);
        } else if (board.activatedAbilityPlacementUnit && !board.validActivatedAbilityPlacementPositions.empty()) {
            tapCell(board.validActivatedAbilityPlacementPositions.front());
        }
        return true;
    }

    void tapCell(Position cell) {
        UnifiedGameController& c = *harness_;
        runTask(c.onCellTap(cell, c.gameManager->state().getUnitAt(cell)));
    }

    void setUp(UnifiedGameController& c) {
        const GameManager& game = *c.gameManager;
        if (game.state().currentPlayer != Player::player1)
            return;
        if (game.setupSubPhase() == SetupSubPhase::placeChampion && !game.validChampionPositions().empty())
            tapCell(game.validChampionPositions().front());
        else if (game.setupSubPhase() == SetupSubPhase::placeCastle && !game.validCastlePositions().empty())
            tapCell(game.validCastlePositions().front());
    }

    void mainPhase(UnifiedGameController& c, const GameState& match) {
        if (castsThisTurn_ < 2 && turnSeen_ == match.turnNumber) {
            const std::vector<std::shared_ptr<const CardModel>>& hand = match.player1.hand;
            for (std::size_t index = 0; index < hand.size(); ++index) {
                const CardModel& card = *hand[index];
                if (card.cost > match.player1.flow || (card.stats && (card.stats->isHeroUnit || card.stats->isCastle)))
                    continue;
                ++castsThisTurn_;
                c.state->selectCard(static_cast<int>(index));
                if (card.isSocket()) {
                    const auto& slots = match.player1.sockets;
                    const auto empty = std::find_if(slots.begin(), slots.end(), [](const auto& slot) { return !slot; });
                    if (empty == slots.end())
                        continue;
                    c.onSocketCard(static_cast<int>(empty - slots.begin()));
                    ++sockets;
                    return;
                }
                c.onCastCard();
                if (card.isUnit())
                    ++summons;
                else
                    ++spells;
                return;
            }
        }
        if (turnSeen_ != match.turnNumber) {
            turnSeen_ = match.turnNumber;
            castsThisTurn_ = 0;
            return;
        }
        c.endTurn();
        turnSeen_ = -1;
    }

    void battleTurn(UnifiedGameController& c, const GameState& match) {
        const UnitRef unit = c.currentBattleUnit;
        if (abilityTried_ != unit && c.gameManager->getUnitBattleAbility(unit) &&
            c.gameManager->canUseBattleAbility(unit).canUse) {
            abilityTried_ = unit;
            ++abilities;
            runTask(c.onUseBattleAbility(unit));
            return;
        }
        if (!unit->hasAttacked && unit->canDeclareAttacks()) {
            const std::vector<UnitRef> targets = c.gameManager->getValidAttackTargets(unit);
            if (!targets.empty()) {
                c.state->selectUnit(unit);
                c.state->toggleAttacks();
                tapCell(targets.front()->position);
                ++attacks;
                return;
            }
        }
        if (!unit->hasMoved && unit->isNonStructure()) {
            const UnitRef enemy = nearestEnemy(match, *unit);
            std::optional<Position> best;
            int bestDistance = INT_MAX;
            for (const Position& cell : c.gameManager->getValidMovePositions(unit)) {
                const int distance = enemy ? cell.distanceTo(enemy->position) : cell.row;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = cell;
                }
            }
            if (best && enemy && bestDistance < unit->position.distanceTo(enemy->position)) {
                c.state->selectUnit(unit);
                c.state->toggleMoves();
                tapCell(*best);
                ++moves;
                return;
            }
        }
        c.onWaitBattleAction();
        ++waits;
    }

    static UnitRef nearestEnemy(const GameState& match, const UnitOnBoard& unit) {
        UnitRef nearest;
        for (const UnitRef& other : match.allUnits()) {
            if (other->owner == unit.owner || other->card->id == "token_wall")
                continue;
            if (!nearest || unit.position.distanceTo(other->position) < unit.position.distanceTo(nearest->position))
                nearest = other;
        }
        return nearest;
    }

    ControllerHarness& harness_;
    int turnSeen_ = -1;
    int stuck_ = 0;
    UnitRef abilityTried_;
    int castsThisTurn_ = 0;
};

TEST(PersonMatch, APersonPlaysAWholeMatchAgainstTheComputerThroughClicksAlone) {
    VirtualTime time;
    GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
    config.showPreBattleIntro = false;
    ControllerHarness harness(time.clock(), std::move(config), 7);
    std::vector<GameMessage> sent;
    harness.sendActionsTo(sent);
    harness.initialize();
    ASSERT_FALSE(harness->initError) << *harness->initError;

    ScreenPlayer person(harness);
    GameState* match = (harness->gameManager->hasMatch() ? &harness->gameManager->arrangeState() : nullptr);
    for (int slice = 0; slice < 200'000 && match->phase != GamePhase::gameOver && match->turnNumber <= 80; ++slice) {
        person.step();
        harness.advance(50);
    }
    ASSERT_EQ(match->phase, GamePhase::gameOver)
        << "cycle " << match->turnNumber << ", summons " << person.summons << ", attacks " << person.attacks;
    EXPECT_TRUE(harness->winnerName) << "the result is recorded";
    EXPECT_GT(person.summons, 0);
    EXPECT_GT(person.attacks + person.moves, 0);
    std::vector<std::string> actions;
    for (const GameMessage& message : sent) {
        if (const auto* action = message.getIf<GameActionMessage>())
            actions.push_back(action->action);
    }
    for (const char* kind : {"place_champion", "place_castle", "summon", "cast_spell", "move", "attack", "end_phase"})
        EXPECT_NE(std::find(actions.begin(), actions.end(), kind), actions.end()) << kind;
}

}  // namespace
}  // namespace quorvane::testing

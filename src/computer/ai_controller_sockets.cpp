/*
 * Splits the hand into socket cards and other non-unit cards and places them in two passes. The
 * first gambles on one socket card after another, with a chance built from hand size, card kind,
 * board and personality; the second runs when the hand began over the limit and places other cards
 * until it fits. Both wait before a placement, then read the slots again from the same
 * PlayerState, so that reference has to follow the match and stay valid across the waits. A run
 * that gets through both passes ends by deciding which trigger sockets should be enabled.
 */
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "ai/scored_option.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "model/match_event_sink.h"
#include "rules/cost_rules.h"

// The socket step of the computer player's main phase: socket cards into the five slots, shedding cards
// when the hand is over its limit, and switching the face-down trigger cards on or off.
namespace quorvane {
namespace {

// With these two limits a hand of 5 or 6 is near the limit, and a hand of 7 is over it.
constexpr std::size_t kSocketHandLimit = 6;
constexpr std::size_t kNearHandLimit = 5;

// A card without a socketConfig is neither a trigger nor continuous, so this test and the next one
// are not opposites: both can be false.
bool isTriggerSocketCard(const CardModel& card) {
    return card.socketConfig && card.socketConfig->oneShot;
}

bool isContinuousSocketCard(const CardModel& card) {
    return card.socketConfig && !card.socketConfig->oneShot;
}

// Both names stand for one condition. Scoring, relevance and enabling all ask here, so a further
// spelling needs adding in this one place.
bool isChampionDamageTrigger(const std::string& trigger) {
    return trigger == "when_champion_takes_damage" || trigger == "when_king_takes_damage";
}

// Card data names the Flow effect both ways.
bool isFlowGainEffect(const std::string& effect) {
    return effect == "gain_flow" || effect == "flow_gain";
}

// Enemy units that may strike: they can declare attacks and have attack above 0.
int countArmedEnemies(const GameState& state, Player seat) {
    int count = 0;
    for (const UnitRef& unit : state.getPlayerUnits(opponentOf(seat)))
        if (unit->canDeclareAttacks() && unit->atk > 0)
            ++count;
    return count;
}

}  // namespace

QCoro::Task<> AIController::trySocketCards(const PlayerState& playerState) {
    try {
        if (!playerState.hasEmptySocketSlot()) {
            log("No empty socket slots available");
            co_return;
        }
        // The lists hold shared pointers of their own, so the loops below can go on while
        // placements take cards out of the hand.
        std::vector<std::shared_ptr<const CardModel>> socketCards;
        std::vector<std::shared_ptr<const CardModel>> otherCards;
        for (const auto& card : playerState.hand) {
            if (card->isSocket())
                socketCards.push_back(card);
            else if (!card->isUnit())
                otherCards.push_back(card);
        }
        log("Socket cards in hand: " + std::to_string(socketCards.size()));
        log("Other socketable cards: " + std::to_string(otherCards.size()));
        log("Empty socket slots: " + std::to_string(playerState.emptySocketCount()));
        log("Hand size: " + std::to_string(playerState.hand.size()) + "/" + std::to_string(kSocketHandLimit));
        // Taken once, before anything is placed: a hand of 7 keeps the raised chance for the whole
        // first pass even after it has shrunk to 6. The second pass checks the hand size again for
        // itself.
        const bool overHandLimit = playerState.hand.size() > kSocketHandLimit;
        const bool nearHandLimit = playerState.hand.size() >= kNearHandLimit;
        if (socketCards.empty() && otherCards.empty()) {
            log("No cards available to socket");
            co_return;
        }

        // Slots can run out before the cards do, so in basic mode the most valuable cards get
        // their roll first. Other modes keep hand order. The stable sort leaves cards of equal
        // value in hand order too.
        if (runSettings.mode == AIMode::basic && !socketCards.empty()) {
            std::vector<std::pair<double, std::shared_ptr<const CardModel>>> valued;
            for (const auto& card : socketCards)
                valued.emplace_back(evaluateSocketCardValue(*card), card);
            std::stable_sort(valued.begin(), valued.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            log("Sorted socket cards by AI value:");
            socketCards.clear();
            for (const auto& [value, card] : valued) {
                log("  " + card->name + ": " + formatScore(value));
                socketCards.push_back(card);
            }
        }

        const double aggression = personality().strategy.aggressionLevel;
        auto announceSocketing = [&](const std::shared_ptr<const CardModel>& card, bool faceUp) {
            if (faceUp && onFaceUpContinuousSocket)
                onFaceUpContinuousSocket(card, aiPlayer);
        };

        for (const auto& card : socketCards) {
            if (!playerState.hasEmptySocketSlot())
                break;
            log("Considering socketing " + card->name + " (lumenar_socket, cost: " + std::to_string(card->cost) +
                ")...");
            // The chance adds up and may pass 1. A trigger card in a hand of 4 with two armed
            // enemies and aggression 0.5 gets 0.3 + 0.3 + 0.2 = 0.8; a continuous card in the same
            // hand with aggression 0.8 gets 0.3 + 0.2 - 0.1 = 0.4.
            double chance = 0.3;
            if (overHandLimit) {
                log("  -> Over hand limit, must socket");
                chance = 1.0;
            } else if (nearHandLimit) {
                log("  -> Near hand limit, increased socket chance");
                chance = 0.7;
            }
            const bool trigger = isTriggerSocketCard(*card);
            const bool continuous = isContinuousSocketCard(*card);
            if (trigger) {
                log("  -> Trigger socket, increased chance");
                chance += 0.3;
                if (auto condition = getCardTriggerCondition(*card)) {
                    const double relevance = evaluateTriggerRelevance(*condition);
                    log("  -> Trigger type \"" + *condition + "\" bonus: +" +
                        std::to_string(static_cast<int>(relevance * 100)) + "%");
                    chance += relevance;
                }
            } else if (continuous) {
                log("  -> Continuous socket, moderate increase");
                chance += 0.2;
            }
            // Cautious personalities lean towards sockets and aggressive ones away from them; from
            // 0.4 to 0.7 the chance is left alone.
            if (aggression < 0.4)
                chance += 0.2;
            else if (aggression > 0.7)
                chance -= 0.1;
            const double roll = random.nextDouble();
            if (roll > chance) {
                log("  -> Decided not to socket (" + formatScore(roll) + " > " + formatScore(chance) + ")");
                continue;
            }
            co_await delay(runSettings.actionDelayMs / 2);
            // The slot is looked up after the wait, because the board may have changed during it.
            // A negative index is tested first, so it is not passed on to doorTakes or act.
            const int slot = playerState.firstEmptySlotIndex();
            const game_action::Socket socket{aiPlayer, card, slot, continuous};
            if (slot < 0 || !doorTakes(socket) || !act(socket).applied()) {
                log("  -> Socket failed");
                continue;
            }
            log("  -> SOCKETED " + card->name + " in slot " + std::to_string(slot) +
                (continuous ? " (face-up/ACTIVATE)" : ""));
            announceSocketing(card, continuous);
        }

        if (overHandLimit && playerState.hasEmptySocketSlot()) {
            log("Still over hand limit, socketing non-lumenar cards...");
            std::vector<std::pair<bool, std::shared_ptr<const CardModel>>> shed;
            for (const auto& card : otherCards)
                shed.emplace_back(getEffectiveCost(state(), *card, aiPlayer) > playerState.flow, card);
            // Cards the seat can't pay for go first, and within each group the lower printed cost
            // goes first. With 3 flow and costs 5, 2 and 4, undiscounted, the order is 4, 5, 2.
            std::stable_sort(shed.begin(), shed.end(), [](const auto& a, const auto& b) {
                if (a.first != b.first)
                    return a.first;
                return a.second->cost < b.second->cost;
            });
            for (const auto& [unaffordable, card] : shed) {
                // Checked before each card, so shedding ends as soon as the hand is back at 6 or
                // the slots are full. A refused card is passed over and the next one is tried.
                if (!playerState.hasEmptySocketSlot() || playerState.hand.size() <= kSocketHandLimit)
                    break;
                log("Socketing " + card->name + " for hand management...");
                co_await delay(runSettings.actionDelayMs / 3);
                const int slot = playerState.firstEmptySlotIndex();
                const bool continuous = isContinuousSocketCard(*card);
                const game_action::Socket socket{aiPlayer, card, slot, continuous};
                if (slot < 0 || !doorTakes(socket) || !act(socket).applied())
                    continue;
                log("  -> SOCKETED " + card->name + " in slot " + std::to_string(slot) + " (hand management)" +
                    (continuous ? " (face-up/ACTIVATE)" : ""));
                announceSocketing(card, continuous);
            }
        }

        manageSocketTriggers(playerState);
        log("Socket phase complete. Sockets occupied: " + std::to_string(playerState.occupiedSocketCount()) + "/5");
    } catch (const TaskCancelled&) {
        // Cancellation has to reach whoever awaits this step. Other standard exceptions end in the
        // log below, so a failed socket step does not carry over to its caller.
        throw;
    } catch (const std::exception& error) {
        logError("Exception during socket phase", error.what());
    }
}

// Ranks cards against each other for the basic mode sort; the number is not a probability and does
// not enter the socket chance.
double AIController::evaluateSocketCardValue(const CardModel& card) const {
    if (!card.socketConfig)
        return 5.0;
    const GameState& game = state();
    if (isContinuousSocketCard(card)) {
        // Each matching effect adds to the base: a flow gain at start_of_turn and a passive
        // modify_stat make 7 + 2.5 + 1.5 = 11, which ranks above most trigger conditions. Effects
        // with other triggers add nothing.
        double value = 7.0;
        for (const CardEffect& effect : card.effects) {
            if (effect.trigger != "passive" && effect.trigger != "start_of_turn")
                continue;
            if (isFlowGainEffect(effect.effect))
                value += 2.5;
            else if (effect.effect == "modify_stat" || effect.effect == "grant_ability")
                value += 1.5;
        }
        return value;
    }
    const std::optional<std::string> condition = getCardTriggerCondition(card);
    if (!condition)
        return 8.0;
    if (*condition == "when_opponent_attacks")
        return 12.0;
    if (*condition == "when_opponent_summons")
        return game.turnNumber > 5 ? 9.5 : 11.0;
    if (*condition == "when_opponent_plays_spell")
        return 10.5;
    if (isChampionDamageTrigger(*condition)) {
        const UnitRef& champion = game.getPlayerState(aiPlayer).champion;
        if (!champion)
            return 8.0;
        // Health is measured against the card's HP, or 30 without stats. At 17 of 30 the ratio is
        // about 0.57 and the card is worth 12; at 20 of 30 it is worth 9.5.
        const double cardHp = champion->card->stats ? champion->card->stats->hp : 30.0;
        return cardHp > 0 && static_cast<double>(champion->currentHp) / cardHp < 0.6 ? 12.0 : 9.5;
    }
    // Half a point for each unit on the seat's side, up to 2.5: three units give 9.5, five or more
    // give 10.5.
    if (*condition == "when_your_unit_dies")
        return 8.0 + std::clamp(0.5 * static_cast<double>(game.getPlayerUnits(aiPlayer).size()), 0.0, 2.5);
    return 8.0;
}

// The first effect whose trigger starts with "when_" decides for the whole card; later conditions
// on the same card are not looked at. Triggers such as "passive" don't count and can leave the
// result empty.
std::optional<std::string> AIController::getCardTriggerCondition(const CardModel& card) {
    for (const CardEffect& effect : card.effects)
        if (effect.trigger.starts_with("when_"))
            return effect.trigger;
    return std::nullopt;
}

// Returns the bonus added to the socket chance, between 0 and 0.3, so that a trigger likely to
// matter on the present board is placed more readily.
double AIController::evaluateTriggerRelevance(const std::string& trigger) const {
    const GameState& game = state();
    if (trigger == "when_opponent_attacks")
        return std::clamp(0.1 * countArmedEnemies(game, aiPlayer), 0.0, 0.3);
    if (trigger == "when_opponent_summons") {
        // The bonus falls as the match goes on: 0.25 up to turn 3, 0.15 on turns 4 to 6, and 0.1
        // after that.
        if (game.turnNumber <= 3)
            return 0.25;
        return game.turnNumber > 6 ? 0.1 : 0.15;
    }
    if (trigger == "when_opponent_plays_spell")
        return 0.2;
    if (isChampionDamageTrigger(trigger)) {
        const UnitRef& champion = game.getPlayerState(aiPlayer).champion;
        if (!champion)
            return 0.0;
        int near = 0;
        for (const UnitRef& enemy : game.getPlayerUnits(opponentOf(aiPlayer)))
            if (enemy->position.distanceTo(champion->position) <= 3)
                ++near;
        return std::clamp(0.1 * near, 0.0, 0.3);
    }
    return 0.1;
}

// Compares the wanted state of the seat's trigger sockets with the present one and sends a toggle
// where they differ. Continuous sockets are left out, and so are trigger cards without a "when_"
// condition, which keep the state they have.
void AIController::manageSocketTriggers(const PlayerState& playerState) {
    std::vector<const SocketedCard*> triggers;
    for (const auto& slot : playerState.sockets)
        if (slot && isTriggerSocketCard(*slot->card))
            triggers.push_back(&*slot);
    if (triggers.empty())
        return;
    log("Managing " + std::to_string(triggers.size()) + " socket triggers...");
    for (const SocketedCard* socketed : triggers) {
        const std::optional<std::string> condition = getCardTriggerCondition(*socketed->card);
        if (!condition)
            continue;
        const bool wanted = shouldEnableTrigger(*socketed, *condition);
        const bool current = socketed->isEnabled;
        const std::string& name = socketed->card->name;
        if (wanted == current) {
            log("  " + name + (current ? ": keeping enabled" : ": keeping disabled"));
            continue;
        }
        log("  " + name + (wanted ? ": enabling (was false)" : ": disabling (was true)"));
        const game_action::ToggleSocket toggle{aiPlayer, socketed->slotIndex, wanted};
        if (doorTakes(toggle))
            act(toggle);
    }
}

bool AIController::shouldEnableTrigger(const SocketedCard& socketedCard, const std::string& trigger) const {
    const GameState& game = state();
    // This comes before the conditions, so a card socketed this turn is wanted off whatever the
    // board looks like.
    if (socketedCard.socketedOnTurn == game.turnNumber)
        return false;
    if (trigger == "when_opponent_attacks")
        return countArmedEnemies(game, aiPlayer) > 0;
    if (trigger == "when_opponent_summons" || trigger == "when_opponent_plays_spell")
        return true;
    if (isChampionDamageTrigger(trigger)) {
        const UnitRef& champion = game.getPlayerState(aiPlayer).champion;
        if (!champion)
            return false;
        const auto enemies = game.getPlayerUnits(opponentOf(aiPlayer));
        // Stricter than the relevance bonus, which counts enemies within 3 whatever their attack:
        // here one enemy with attack of at least 1 has to stand within 2 of the champion.
        return std::any_of(enemies.begin(), enemies.end(), [&](const UnitRef& enemy) {
            return enemy->atk >= 1 && enemy->position.distanceTo(champion->position) <= 2;
        });
    }
    if (trigger == "when_your_unit_dies") {
        const auto own = game.getPlayerUnits(aiPlayer);
        // Champions and castles don't count, so with nothing else on its side of the board the
        // seat keeps this trigger off.
        return std::any_of(own.begin(), own.end(), [](const UnitRef& unit) {
            return unit->category != UnitCategory::champion && !(unit->card->stats && unit->card->stats->isCastle);
        });
    }
    return true;
}

}  // namespace quorvane

/*
 * Puts the chain, the sockets and both executors around one match state and turns the callbacks
 * set here into entries in vectors or a counter, so that a test can run a summon or an activation
 * and then compare plain names. The executors receive the hooks by pointer at construction, and
 * the constructor body fills the callbacks in afterwards, before a test body runs.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "executor_fixture.h"
#include "match/card_activation_executor.h"
#include "match/item_system_executor.h"
#include "match/summon_executor.h"
#include "model/card_activation_manager.h"
#include "support/recording_event_sink.h"
#include "support/slot_chain_listener.h"
#include "support/slot_executor_hooks.h"

namespace quorvane::testing {

// A main phase of player 1 with the summon and activation executors wired as the match facade wires
// them, recording what they report: summon effects, summon and spell events, aura refreshes, spells
// handed to the dispatcher and action-log entries.
class SummonFixture : public ExecutorFixture {
protected:
    SummonFixture() {
        match.phase(GamePhase::mainPhase).current(Player::player1).flow(Player::player1, 10);
        match.context().events = sink;
        presentEvents(match.context())->effects = &vfx;
        chain.setGameState(&match.state());
        listener.onUnitSummoned = [this](const UnitRef& unit, const std::shared_ptr<const CardModel>&) {
            summoned.push_back(unit->instanceId);
        };
        listener.onSpellCast = [this](const std::shared_ptr<const CardModel>& card, Player) {
            spellEvents.push_back(card->name);
        };
        sockets.setGameState(&match.state());
        hooks.onRecalculateAuras = [this] { ++auraRefreshes; };
        hooks.onShowSummon = [this](const std::shared_ptr<const CardModel>& card, Position cell) {
            summonEffects.push_back(card->name + " at " + cell.toString());
        };
        // Records the card's name and finishes at once, so an activation reaches the dispatcher
        // step without its spell effects being run. The co_return makes the lambda a coroutine, as
        // its Task return type needs.
        hooks.executeSpellEffects = [this](CardActivation activation) -> QCoro::Task<void> {
            dispatched.push_back(activation.card->name);
            co_return;
        };
    }

    PlayerState& alice() { return match->player1; }

    // Declaration order matters from here on: members are built top to bottom, and the later ones
    // take the earlier ones. The chain needs the listener, and the activation executor needs the
    // manager, chain, items, hooks and summon executor.
    std::shared_ptr<RecordingEventSink> sink = std::make_shared<RecordingEventSink>();
    testing::SlotChainListener listener;
    ChainController chain{&listener};
    ContinuousSocketSystem sockets;
    CardActivationManager manager{match.context()};
    ItemSystemExecutor items{match.state(), diagnosticsSink()};
    testing::SlotExecutorHooks hooks;
    SummonExecutor summons{match.state(), chain, sockets, diagnosticsSink(), &hooks};
    CardActivationExecutor activations{match.state(), manager, chain, items, diagnosticsSink(), &summons, &hooks};

    std::vector<std::string> summoned;
    std::vector<std::string> spellEvents;
    std::vector<std::string> summonEffects;
    std::vector<std::string> dispatched;
    int auraRefreshes = 0;
};

}  // namespace quorvane::testing

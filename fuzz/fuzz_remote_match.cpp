// A running match whose second seat the network peer plays: the turn loop goes through both seats' turns
// and the shared battle phase while the peer's game actions, one message per line, arrive a little apart
// in virtual time and are applied by the remote player in the peer's main phases and unit turns. The first
// seat plays nothing and lets its phases pass. Whatever the peer sends, the match keeps its invariants
// after every message (every card in one place, HP within 0 and its maximum, every unit's cells on the
// board and in the index, Flow within 0 and its cap), and nothing crashes or hangs.
#include <QCoreApplication>

#include "controller/remote_player_controller.h"
#include "fuzz_match.h"
#include "fuzz_support.h"
#include "net/game_message.h"

using namespace quorvane;

namespace {

// The first seat lets its phases pass; the second is the peer's, played by the remote player.
class PeerSeatHooks : public MatchHooks {
public:
    Clock* clock = nullptr;
    RemotePlayerController* remote = nullptr;
    const GameManager* game = nullptr;

    bool isNonLocalTurn() const override { return true; }
    bool isPlayedElsewhere(Player) const override { return true; }
    QCoro::Task<void> playMainPhaseElsewhere() override {
        if (game->state().currentPlayer == remote->remotePlayer())
            co_await remote->processRemoteMainPhase();
        else
            co_await clock->delay(600);
    }
    QCoro::Task<void> playBattleUnitElsewhere(UnitRef unit) override {
        if (unit && unit->owner == remote->remotePlayer())
            co_await remote->processRemoteBattleUnit(std::move(unit));
        else
            co_await clock->delay(600);
    }
};

// The peer's actions wait at most this long for their unit's turn, as the match controller lets them.
constexpr std::int64_t kMessageGapMs = 1500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::ensureCoreApplication("fuzz_remote_match");
    {
        PeerSeatHooks hooks;
        fuzz::FuzzMatch match(7, &hooks);
        GameManager& game = match.game;
        RemotePlayerController remote(game, Player::player2, [](const GameMessage&) {});
        hooks.clock = &match.clock;
        hooks.remote = &remote;
        hooks.game = &game;
        spawnDetached(game.startTurnProcessing(), "fuzz");
        match.run(kMessageGapMs);
        match.checkInvariants("the start of the loop");

        std::string_view text = fuzz::textOf(data, size);
        for (int line = 0; !text.empty() && line < 64; ++line) {
            const std::size_t end = text.find('\n');
            const std::string_view message = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            fuzz::refusingJsonFormatErrors([&] {
                const GameMessage decoded = GameMessage::decode(message);
                if (const auto* action = decoded.getIf<GameActionMessage>())
                    remote.handleGameAction(*action);
            });
            match.run(kMessageGapMs);
            match.checkInvariants("message " + std::to_string(line));
        }
        match.run(4000);
        match.checkInvariants("the end");

        // The loop ends on the reset; the remote player's own waits end with its release.
        game.stopLoop();
        remote.dispose();
        match.run(200);
    }
    QCoreApplication::processEvents();
    return 0;
}

// The dry run against the door in whole matches: in seeded matches of two computer seats run by the facade
// alone, every act a computer makes, and acts thrown at both seats at the start of each main phase and each
// unit's battle turn (its plays, moves, strikes and abilities aimed at random, at cells and units its seat
// cannot see, by the seat that does not act, with wrong cells, slots and costs), are answered alike by
// `GameManager::check` and `GameManager::apply`, in the same words; a refused act changes nothing (a battle
// ability's refusal writes its line to the match log). Only where the act meets a unit its seat could not see
// may the dry run take what the act refuses, in words that name nothing. After the end every act is refused.
// QUORVANE_DOOR_SEEDS=<n> plays n matches (from QUORVANE_DOOR_FIRST_SEED, default 11).

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include "computer/computer_seat_hooks.h"
#include "controller/self_play_match.h"
#include "controller_fixture.h"
#include "foundation/random.h"
#include "model/seat_sight.h"
#include "support/match_digest.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// Gives both answers one textual form, so that a taken act and a refusal can be compared as plain
// strings.
std::string answerOf(const std::optional<std::string>& refusal) {
    return refusal.value_or("(taken)");
}

// The names are looked up by the variant's index, so they must stand in the order of its
// alternatives. The assertion below compares only the number of entries: a reordered variant would
// still compile and put wrong names in the report.
std::string kindName(const GameAction& action) {
    static constexpr const char* kNames[] = {"Summon",
                                             "CastSpell",
                                             "Equip",
                                             "EquipNow",
                                             "CastFromSocket",
                                             "PlaceTrap",
                                             "PlaceAfterCast",
                                             "Socket",
                                             "ToggleSocket",
                                             "Move",
                                             "Attack",
                                             "AttackTileUpgrade",
                                             "UseBattleAbility",
                                             "ActivateAbility",
                                             "UseItem",
                                             "UnequipItem",
                                             "DemolishWall",
                                             "EndPhase",
                                             "EndBattleTurn",
                                             "MulliganDone",
                                             "Discard",
                                             "PlaceChampion",
                                             "PlaceCastle",
                                             "EndMulligan",
                                             "AnimatedMove",
                                             "BerserkTurn",
                                             "ScrapSocket",
                                             "DiscardAt",
                                             "DiscardChosen",
                                             "UseResponse",
                                             "PassPriority",
                                             "EndStandby",
                                             "ResolveActivation",
                                             "Abandon"};
    static_assert(std::size(kNames) == std::variant_size_v<GameAction>);
    return kNames[action.index()];
}

// What went wrong, for the test's report.
struct Findings {
    // Holds at most 40 entries; further ones are dropped, which does not change the verdict, since
    // one line is enough to fail the test.
    std::vector<std::string> lines;
    // Counts the compared answers, and `taken` those among them where the act went through. The
    // test needs the second number to know that something was really played.
    std::size_t acts = 0;
    std::size_t taken = 0;

    void note(const std::string& where, const GameAction& action, const std::string& what) {
        if (lines.size() < 40)
            lines.push_back(where + ": " + kindName(action) + " by " + std::string(enumName(actingSeat(action))) +
                            ": " + what);
    }
};

// The dry run's answer and the act's final answer agree, or the act alone met a unit its seat could not see.
void compareAnswers(Findings& findings, const std::string& where, const GameAction& action,
                    const std::optional<ActionRefusal>& checked, const std::optional<std::string>& outcome) {
    // `outcome` is the act's last word, known only after its sequence has run, if it started one.
    ++findings.acts;
    if (!outcome)
        ++findings.taken;
    const std::string dry = answerOf(checked ? std::optional(checked->reason) : std::nullopt);
    if (dry == answerOf(outcome))
        return;
    // The one permitted difference, and it works in one direction: the dry run takes the act, and
    // the act is refused with the fixed words for an unseen occupant. A dry run that refuses what
    // the door takes is still noted.
    if (!checked && outcome == kUnseenOccupantRefusal)
        return;
    findings.note(where, action, "the dry run says \"" + dry + "\", the act \"" + answerOf(outcome) + "\"");
}

// The acts thrown at a seat: random aims drawn from the board, the seat's own candidates, cells and units it
// cannot see, and the wrong seat.
class ActMaker {
public:
    // Both are held by reference. The generator belongs to the caller, so makers created one after
    // another continue a single sequence of draws instead of repeating it.
    ActMaker(const GameManager& game, Random& random) : game_(game), random_(random) {}

    // Builds a list of acts without asking whether they are possible; sorting them is the work of
    // `check`. A seat with cards in hand gets three rounds of eight card acts, and an empty hand
    // skips those.
    std::vector<GameAction> mainPhaseActs(Player seat) {
        using namespace game_action;
        std::vector<GameAction> acts;
        const PlayerState& player = state().getPlayerState(seat);
        for (int n = 0; n < 3 && !player.hand.empty(); ++n) {
            const CardRef card = player.hand[pick(player.hand.size())];
            acts.push_back(Summon{seat, card, aim(seat)});
            acts.push_back(Summon{seat, card, {.targetPosition = zoneCell(seat)}});
            acts.push_back(CastSpell{seat, card, aim(seat)});
            acts.push_back(Equip{seat, card, {.targetUnit = unit()}});
            acts.push_back(EquipNow{seat, card, unitId(seat)});
            acts.push_back(PlaceTrap{seat, card, cell(seat)});
            // The slot runs from -1 to 5, so a slot below the valid range is tried too.
            acts.push_back(Socket{seat, card, random_.nextInt(7) - 1, random_.nextBool()});
            acts.push_back(PlaceAfterCast{seat, card, zoneCell(seat)});
        }
        for (int n = 0; n < 2; ++n) {
            const int slot = random_.nextInt(7) - 1;
            acts.push_back(CastFromSocket{seat, slot, aim(seat)});
            acts.push_back(ToggleSocket{seat, slot, random_.nextBool()});
        }
        // A seat without units gets none of the unit acts.
        if (const UnitRef own = ownUnit(seat)) {
            // No discard is offered when the hand is empty, and otherwise in one draw out of four,
            // so abilities that ask for a discard also meet its absence.
            const CardRef discard =
                player.hand.empty() || random_.nextInt(4) == 0 ? nullptr : player.hand[pick(player.hand.size())];
            acts.push_back(ActivateAbility{seat, own->instanceId, random_.nextInt(3) - 1,
                                           random_.nextBool() ? std::optional(cell(seat)) : std::nullopt, discard});
            acts.push_back(UseItem{seat, own->instanceId, random_.nextInt(3)});
            acts.push_back(UnequipItem{seat, own->instanceId, random_.nextInt(3)});
            acts.push_back(DemolishWall{seat, own->instanceId});
            acts.push_back(Move{seat, own->instanceId, cell(seat)});
        }
        // The range reaches one past the hand on both sides: with five cards `nextInt(7) - 1`
        // gives -1 to 5, where 0 to 4 are real.
        acts.push_back(DiscardChosen{seat, random_.nextInt(static_cast<int>(player.hand.size()) + 2) - 1});
        acts.push_back(DiscardAt{seat, {random_.nextInt(8)}});
        acts.push_back(ScrapSocket{seat, random_.nextInt(6)});
        // The acts from here on answer an open interaction or belong to another phase.
        // `carriedOut` names none of them, so during the match the probe applies them only when
        // the dry run has refused them.
        acts.push_back(UseResponse{seat, 0});
        acts.push_back(PassPriority{seat});
        acts.push_back(EndStandby{seat});
        acts.push_back(ResolveActivation{seat});
        acts.push_back(EndBattleTurn{seat});
        acts.push_back(PlaceChampion{seat, zoneCell(seat)});
        acts.push_back(PlaceCastle{seat, zoneCell(seat)});
        acts.push_back(MulliganDone{seat, random_.nextBool()});
        acts.push_back(EndMulligan{seat});
        return acts;
    }

    std::vector<GameAction> battleActs(const UnitRef& unit) {
        using namespace game_action;
        const Player seat = unit->owner;
        const std::string& id = unit->instanceId;
        std::vector<GameAction> acts;
        // The match's own lists of moves and targets are mixed with random cells and ids, so that
        // enough acts are legal to be taken while others test the refusals.
        std::vector<Position> moves = game_.getValidMovePositions(unit);
        for (int n = 0; n < 2; ++n) {
            const Position to = !moves.empty() && random_.nextBool() ? moves[pick(moves.size())] : cell(seat);
            // The same cell is tried as a plain and as an animated move, which have to be answered
            // consistently by the dry run and the door.
            acts.push_back(Move{seat, id, to});
            acts.push_back(AnimatedMove{seat, id, to, true});
        }
        const std::vector<UnitRef> targets = game_.getValidAttackTargets(unit);
        for (int n = 0; n < 2; ++n) {
            const std::string target =
                !targets.empty() && random_.nextBool() ? targets[pick(targets.size())]->instanceId : unitId(seat);
            // Left out in two draws out of three; when given, it is one of the unit's own or the
            // fixed "fire", which the unit need not have.
            std::optional<std::string> manifest;
            if (random_.nextInt(3) == 0)
                manifest = unit->basicAttackManifests.empty() || random_.nextBool()
                               ? std::string("fire")
                               : unit->basicAttackManifests[pick(unit->basicAttackManifests.size())];
            acts.push_back(Attack{seat, id, target, manifest});
        }
        const std::vector<Position> upgrades = game_.getAttackableTileUpgradePositions(unit);
        acts.push_back(AttackTileUpgrade{seat, id, !upgrades.empty() ? upgrades[pick(upgrades.size())] : cell(seat)});
        // Placement cells, the targets' cells and line cells go into one list, so an ability may
        // also be aimed at a cell that was offered for another kind of aim.
        std::vector<Position> aims = game_.getBattleAbilityPlacements(unit);
        for (const UnitRef& target : game_.getBattleAbilityTargets(unit))
            aims.push_back(target->position);
        const std::vector<Position> line = game_.getBattleAbilityLinePositions(unit);
        aims.insert(aims.end(), line.begin(), line.end());
        const PlayerState& player = state().getPlayerState(seat);
        for (int n = 0; n < 3; ++n) {
            CardRef discard;
            if (random_.nextBool() && !player.hand.empty())
                discard = player.hand[pick(player.hand.size())];
            // Missing in one draw out of four, for abilities that need no target and for those
            // that must refuse without one.
            std::optional<Position> target;
            if (random_.nextInt(4) != 0)
                target = !aims.empty() && random_.nextBool() ? aims[pick(aims.size())] : cell(seat);
            std::optional<std::int64_t> cost;
            // One act in three names a cost, from -1 to 4, so that negative and unaffordable costs
            // occur.
            if (random_.nextInt(3) == 0)
                cost = random_.nextInt(6) - 1;
            acts.push_back(UseBattleAbility{seat, id, discard, target, cost});
        }
        acts.push_back(BerserkTurn{seat, id, random_.nextBool() ? std::optional(cell(seat)) : std::nullopt,
                                   random_.nextBool() ? std::optional(unitId(seat)) : std::nullopt});
        acts.push_back(EndPhase{seat});
        return acts;
    }

    // The same act made by the other seat.
    static GameAction byOtherSeat(GameAction action) {
        // Only the seat is replaced; cards, unit ids and cells remain those picked for the first
        // seat. The generic lambda compiles only as long as each kind of act has a `seat` member.
        std::visit([](auto& kind) { kind.seat = opponentOf(kind.seat); }, action);
        return action;
    }

private:
    const GameState& state() const { return game_.state(); }
    // Returns an index from 0 to `count - 1`; the callers test for an empty list first, as there
    // is no valid index for a count of 0.
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(random_.nextInt(static_cast<int>(count))); }

    // A cell where a unit the seat cannot see stands, when there is one.
    std::optional<Position> unseenCell(Player seat) const {
        // Returns the first hidden unit in board order and tests its anchor cell.
        const SeatSight sight(state(), seat);
        for (const UnitRef& unit : state().allUnits())
            if (sight.hidesOccupantAt(unit->position))
                return unit->position;
        return std::nullopt;
    }
    // Anywhere on the board, now and then off it or where the seat cannot see.
    Position cell(Player seat) {
        // One draw in eight takes row 15, just below the last row 14, and another asks for a cell
        // with a hidden unit. When nobody is hidden, that draw falls through to the random cell at
        // the end.
        const int roll = random_.nextInt(8);
        if (roll == 0)
            return Position{15, random_.nextInt(15)};
        if (roll == 1)
            if (const std::optional<Position> unseen = unseenCell(seat))
                return *unseen;
        // Braced initialisers are evaluated from left to right, so the row is drawn before the
        // column and a seed leads to the same cell with any compiler.
        return Position{random_.nextInt(15), random_.nextInt(15)};
    }
    // A cell of the seat's zone or next to it.
    Position zoneCell(Player seat) {
        // Player 1 gets rows 11 to 14 and player 2 rows 0 to 3, in both cases with columns 4 to
        // 10.
        const int top = seat == Player::player1 ? 11 : 0;
        if (random_.nextInt(4) == 0)
            if (const std::optional<Position> unseen = unseenCell(seat))
                return *unseen;
        return Position{top + random_.nextInt(4), 4 + random_.nextInt(7)};
    }
    // Picks from both sides' units, so a seat may be made to use or aim at a unit it does not own;
    // null on an empty board.
    UnitRef unit() {
        std::vector<UnitRef> units(state().allUnits().begin(), state().allUnits().end());
        return units.empty() ? nullptr : units[pick(units.size())];
    }
    UnitRef ownUnit(Player seat) {
        const std::vector<UnitRef> units = state().getPlayerUnits(seat);
        return units.empty() ? nullptr : units[pick(units.size())];
    }
    // Any unit's id, one the seat cannot see, or one that is not there.
    std::string unitId(Player seat) {
        // One draw in six gives an id that no unit is expected to have. Another looks for a unit
        // of which the seat knows no cell at all, and falls through to an arbitrary unit when
        // there is none.
        const int roll = random_.nextInt(6);
        if (roll == 0)
            return "nobody";
        if (roll == 1) {
            const SeatSight sight(state(), seat);
            for (const UnitRef& unit : state().allUnits())
                if (!sight.knowsAnyCellOf(*unit))
                    return unit->instanceId;
        }
        const UnitRef any = unit();
        return any ? any->instanceId : "nobody";
    }
    CardActivationTargets aim(Player seat) {
        // Five equally likely shapes of aim: none, a unit, a cell, a socket of either seat, and a
        // cell together with a unit that need not stand on it.
        switch (random_.nextInt(5)) {
            case 0:
                return {};
            case 1:
                return {.targetUnit = unit()};
            case 2:
                return {.targetPosition = cell(seat)};
            case 3:
                return {.targetSocketOwner = random_.nextBool() ? seat : opponentOf(seat),
                        .targetSocketSlot = random_.nextInt(6)};
            default:
                return {.targetPosition = cell(seat), .targetUnit = unit()};
        }
    }

    const GameManager& game_;
    Random& random_;
};

// A match of two computer seats whose every act, and the acts thrown beside them, the dry run and the door
// answer alike. The seats' computers play through `ComputerSeatHooks`; before each main phase and each battle
// turn the probe runs.
class ProbingHooks final : public MatchHooks {
public:
    // The probe has its own generator, so choosing acts takes no draws from the match's one. Seed
    // 11, for example, starts it at 87110.
    ProbingHooks(Findings& findings, std::uint64_t seed) : findings_(findings), random_(seed * 7919 + 1) {}

    // `post` is replaced before the computer is handed over, so its acts pass through
    // `postChecked`. This must run before the match calls the hooks, because it is also what sets
    // `game_`.
    void seat(GameManager& game, std::unique_ptr<AIController> computer) {
        game_ = &game;
        computer->post = [this](const GameAction& action) { return postChecked(action, "the computer's act"); };
        computers_.seat(game, std::move(computer));
    }
    void stop() { computers_.stop(); }

    bool isNonLocalTurn() const override { return computers_.isNonLocalTurn(); }
    bool isPlayedElsewhere(Player seat) const override { return computers_.isPlayedElsewhere(seat); }
    QCoro::Task<void> playMainPhaseElsewhere() override {
        // The acting seat is read before anything is awaited. The computer starts its own phase
        // only when the probe, including the act it carried out, has finished.
        const Player seat = game_->state().currentPlayer;
        co_await probe(ActMaker(*game_, random_).mainPhaseActs(seat), "main phase of " + std::string(enumName(seat)));
        co_await computers_.playMainPhaseElsewhere();
    }
    QCoro::Task<void> playBattleUnitElsewhere(UnitRef unit) override {
        // The unit is taken by value, which keeps it alive in the coroutine frame while the probe
        // is awaited.
        co_await probe(ActMaker(*game_, random_).battleActs(unit), "battle turn of " + unit->card->name);
        co_await computers_.playBattleUnitElsewhere(std::move(unit));
    }
    QCoro::Task<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState request) override {
        return computers_.pokerGambitChoice(std::move(request));
    }

private:
    // The act through the door, its answer compared with the dry run's once it has played out.
    ActionResult postChecked(const GameAction& action, const std::string& where) {
        // The dry run has to be asked first: `apply` may change the match, and the answer would
        // then be about another state.
        std::optional<ActionRefusal> checked = game_->check(action);
        ActionResult result = game_->apply(action);
        // An act that is refused or completes at once already has its final answer, so it is
        // compared here.
        if (result.refusal || !result.sequence) {
            compareAnswers(findings_, where, action, checked, result.error());
            return result;
        }
        // A started sequence is wrapped rather than awaited: the caller gets a result of the same
        // shape, and the comparison is made when the sequence has ended.
        result.sequence = compareWhenDone(std::move(*result.sequence), action, std::move(checked), where);
        return result;
    }

    // The parameters are values because `postChecked` returns while this is still waiting;
    // references to its arguments could dangle by then.
    QCoro::Task<std::optional<std::string>> compareWhenDone(ActionResult::Sequence running, GameAction action,
                                                            std::optional<ActionRefusal> checked, std::string where) {
        std::optional<std::string> outcome = co_await std::move(running);
        compareAnswers(findings_, where, action, checked, outcome);
        co_return outcome;
    }

    // Each act the dry run refuses is refused alike by the door and changes nothing; one of those it takes (a
    // play, a move, a strike, an ability) is carried out and must be taken, and its card play resolved.
    QCoro::Task<void> probe(std::vector<GameAction> acts, std::string where) {
        // Acts the dry run takes are only collected in the loop. Applying one at once would change
        // the match under the acts that follow, so a single one is chosen afterwards.
        std::vector<GameAction> takenByDryRun;
        for (GameAction action : acts) {
            // One act in five is turned over to the seat that does not act.
            if (random_.nextInt(5) == 0)
                action = ActMaker::byOtherSeat(action);
            const GameState& state = game_->state();
            // The digest is taken without the log, whose length is recorded separately, because
            // one kind of refusal is allowed to add a line.
            const std::string before = matchDigest(state, false);
            const std::size_t logLines = state.log.size();
            const std::optional<ActionRefusal> checked = game_->check(action);
            if (!checked) {
                if (carriedOut(action))
                    takenByDryRun.push_back(action);
                continue;
            }
            const ActionResult result = game_->apply(action);
            compareAnswers(findings_, where, action, checked, result.error());
            // Equal words are not enough: a refused act must not leave a running sequence behind.
            if (result.sequence)
                findings_.note(where, action, "refused by the dry run, started by the door");
            if (result.refusal && checked && result.refusal->kind != checked->kind)
                findings_.note(where, action, "refused as another kind");
            // A refusal marked this way has an effect of its own, so the match is not required to
            // be unchanged after it.
            if (result.refusalTakes)
                continue;
            // Accepts exactly one new log line, on a battle ability, and only if it repeats the
            // words of the refusal.
            const bool ruleLine = std::holds_alternative<game_action::UseBattleAbility>(action) &&
                                  state.log.size() == logLines + 1 && state.log.back() == checked->reason;
            if (matchDigest(state, false) != before || (state.log.size() != logLines && !ruleLine))
                findings_.note(where, action, "refused, but the match changed");
        }
        if (takenByDryRun.empty())
            co_return;
        const GameAction chosen =
            takenByDryRun[static_cast<std::size_t>(random_.nextInt(static_cast<int>(takenByDryRun.size())))];
        // The act is checked again here instead of relying on the answer from the loop, since a
        // refusal with an effect may have changed the match in between.
        ActionResult result = postChecked(chosen, where + " (thrown)");
        // Waits for the whole sequence, and with it for the comparison attached to its end.
        co_await ActionResult::finish(std::move(result));
        // A card play thrown here is shown: it resolves before the seat's computer plays on.
        if (game_->activations().currentActivation()) {
            co_await game_->waitForActivationDisplay();
            // Asked again after the wait, as the activation may have been resolved meanwhile. The
            // resolution is made in the name of the player who owns the activation.
            if (game_->activations().currentActivation())
                postChecked(game_->activations().currentActivation()->player == Player::player1
                                ? GameAction{game_action::ResolveActivation{Player::player1}}
                                : GameAction{game_action::ResolveActivation{Player::player2}},
                            where + " (resolution)");
        }
        // The seat's computer then begins with the effects of the thrown act played out.
        co_await game_->waitForPlayEffects();
    }

    // The kinds a probe carries out when the dry run takes them: none ends a turn or leaves a unit waiting
    // for a cell the seat's computer does not know of.
    static bool carriedOut(const GameAction& action) {
        // A summon qualifies only with a cell: an aim that names just a unit, or nothing, is left
        // out.
        if (const auto* summon = std::get_if<game_action::Summon>(&action))
            return summon->targets.targetPosition.has_value();
        // The null check comes first because the second condition reads the card; a unit card
        // played as a spell is not carried out.
        if (const auto* spell = std::get_if<game_action::CastSpell>(&action))
            return spell->card && !spell->card->isUnit();
        // Only casts without a cell or unit aim qualify; an aim at a socket still passes.
        if (const auto* socket = std::get_if<game_action::CastFromSocket>(&action))
            return !socket->targets.targetPosition && !socket->targets.targetUnit;
        return std::holds_alternative<game_action::Equip>(action) ||
               std::holds_alternative<game_action::EquipNow>(action) ||
               std::holds_alternative<game_action::PlaceTrap>(action) ||
               std::holds_alternative<game_action::Socket>(action) ||
               std::holds_alternative<game_action::ToggleSocket>(action) ||
               std::holds_alternative<game_action::Move>(action) ||
               std::holds_alternative<game_action::Attack>(action) ||
               std::holds_alternative<game_action::AttackTileUpgrade>(action) ||
               std::holds_alternative<game_action::UseBattleAbility>(action) ||
               std::holds_alternative<game_action::ActivateAbility>(action) ||
               std::holds_alternative<game_action::UseItem>(action) ||
               std::holds_alternative<game_action::UnequipItem>(action);
    }

    Findings& findings_;
    Random random_;
    // Null until `seat` has been called; the hooks that probe and the door calls use it without a
    // check.
    GameManager* game_ = nullptr;
    ComputerSeatHooks computers_;
};

struct ProbedMatch {
    // Stays false when the turn limit cuts the match off, which the test reports together with
    // `cycles`.
    bool finished = false;
    int cycles = 0;
};

QCoro::Task<ProbedMatch> playProbedMatch(std::uint64_t seed, Findings& findings) {
    Clock& clock = Clock::instance();
    // The match's random source is seeded, so a reported seed can be played again.
    auto context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(seed));
    const GameModeConfig config = GameModeConfig::aiVsAi(false, nullptr, nullptr);
    context->events = std::make_shared<selfplay::SeatViewOnlySink>(Player::player1);
    // Built before the game, which keeps a pointer to the hooks, and therefore destroyed after it.
    ProbingHooks hooks(findings, seed);
    GameManager game(context, &hooks);
    Random random = matchSetupRandom(*context, std::nullopt);
    beginMatch(game, chooseMatchSetup(packagedControllerPool(), config, random, *context, "DoorProbe"), std::nullopt,
               "DoorProbe");
    // The computers are seated after `beginMatch` and before turn processing starts, so the first
    // turn already finds both seats played through the hooks.
    for (const Player seat : {Player::player1, Player::player2})
        hooks.seat(game,
                   std::make_unique<AIController>(seat, game, AIConfig::matchSeatDefaults(),
                                                  computerSeatPersonality(config, seat == Player::player1 ? 1 : 2)));
    // These two acts go straight to the door and are not compared; they close player 1's mulligan
    // so that the turns can begin.
    game.apply(game_action::MulliganDone{Player::player1, false});
    game.apply(game_action::EndMulligan{Player::player1});
    spawnDetached(game.startTurnProcessing(), "DoorProbe");
    const GameState& state = game.state();
    // The match runs detached, so its state is polled once per second of clock time. The bound of
    // 60 turns ends the wait for a match that never finishes.
    while (state.phase != GamePhase::gameOver && state.turnNumber <= 60)
        co_await selfplay::selfPlayWait(clock, 1000);
    ProbedMatch played{.finished = state.phase == GamePhase::gameOver, .cycles = state.turnNumber};

    // Once the match is over every act is refused, by the dry run and the door alike.
    Random thrown(seed);
    ActMaker maker(game, thrown);
    for (const Player seat : {Player::player1, Player::player2}) {
        std::vector<GameAction> acts = maker.mainPhaseActs(seat);
        // Takes just the seat's first unit, as the `break` shows; written as a loop, it also
        // covers a seat with no units left.
        for (const UnitRef& unit : state.getPlayerUnits(seat)) {
            const std::vector<GameAction> battle = maker.battleActs(unit);
            acts.insert(acts.end(), battle.begin(), battle.end());
            break;
        }
        acts.push_back(game_action::EndPhase{seat});
        acts.push_back(game_action::Abandon{seat, "gone"});
        for (const GameAction& action : acts) {
            // Unlike in the probe, each act is applied here whatever the dry run says, and both
            // answers must carry exactly the same words.
            const std::optional<ActionRefusal> checked = game.check(action);
            const std::optional<std::string> refused = game.apply(action).error();
            if (!checked || checked->reason != "The match is over" || refused != "The match is over")
                findings.note("after the end", action,
                              "the dry run says \"" +
                                  answerOf(checked ? std::optional(checked->reason) : std::nullopt) + "\", the act \"" +
                                  answerOf(refused) + "\"");
        }
    }
    // The loop is stopped before the computers, and both before the game and the hooks go out of
    // scope.
    game.stopLoop();
    hooks.stop();
    co_return played;
}

// An unset variable gives the fallback; a set one is read as a decimal number, and text without
// leading digits counts as 0.
std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* given = std::getenv(name);
    return given ? std::strtoull(given, nullptr, 10) : fallback;
}

TEST(DoorDifferential, TheDryRunAnswersAsTheDoorThroughSeededMatches) {
    VirtualTime time;
    const std::uint64_t seeds = fromEnvironment("QUORVANE_DOOR_SEEDS", 3);
    const std::uint64_t first = fromEnvironment("QUORVANE_DOOR_FIRST_SEED", 11);
    // By default seeds 11, 12 and 13 are played, each with findings of its own, so a failure names
    // the seed that caused it.
    for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Findings findings;
        const ProbedMatch match = runTask(playProbedMatch(seed, findings));
        EXPECT_TRUE(match.finished) << "still running after " << match.cycles << " cycles";
        // Guards against an empty success: if each act were refused on both sides, the answers
        // would agree without anything having been played.
        EXPECT_GT(findings.taken, 0u);
        std::string report;
        for (const std::string& line : findings.lines)
            report += line + "\n";
        EXPECT_TRUE(findings.lines.empty()) << findings.acts << " acts, " << findings.taken << " taken:\n" << report;
    }
}

}  // namespace
}  // namespace quorvane::testing

// Each kind of act a seat sends, made once on the LAN host's seat (by the person, by the computer, and refused
// by the match's door) between two copies of a match joined through real sockets: both copies end alike, and
// a refused act sends the peer nothing. A feral unit's attack and turn on its own side (with its pounce into
// the fallen prey's cell) are among them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "computer/ai_controller.h"
#include "controller/action_post.h"
#include "match/game_manager.h"
#include "match/trap_setting.h"
#include "model/board_layout.h"
#include "model/card_stats.h"
#include "model/player_state.h"
#include "net/game_action_codec.h"
#include "rules/vision_pass.h"
#include "support/lan_match_pair.h"
#include "support/match_digest.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;
using Kind = game_action_codec::Kind;
constexpr Player kHostSeat = Player::player1;

enum class Maker { person, computer, refused };

const char* makerName(Maker maker) {
    return maker == Maker::person ? "person" : maker == Maker::computer ? "computer" : "refused";
}

// Where the act is made: the host seat's main phase, or the battle turn of one of its units.
enum class Moment { mainPhase, battleTurn };

struct KindCase {
    const char* name;
    Kind kind;
    Moment moment;
    // Run alike on both copies just before the act: puts what it needs in place.
    std::function<void(GameState&, const UnitRef& actor)> prepare;
    // The act, on the host's copy; `refused`: the same kind, which the door refuses.
    std::function<GameAction(GameManager&, const UnitRef& actor, bool refused)> act;
};

const CardRef& handCard(GameState& state, std::string_view id) {
    const std::vector<CardRef>& hand = state.getPlayerState(kHostSeat).hand;
    for (const CardRef& card : hand)
        if (card->id == id)
            return card;
    static const CardRef none;
    return none;
}

void giveCard(GameState& state, std::string_view id) {
    PlayerState& seat = state.getPlayerState(kHostSeat);
    seat.hand.push_back(packagedCard(id));
    seat.flow = 20;
}

void socketCard(GameState& state, std::string_view id, int slot) {
    state.getPlayerState(kHostSeat).sockets[static_cast<std::size_t>(slot)] =
        SocketedCard("lan_socketed", packagedCard(id), kHostSeat, slot, 1);
}

// A unit of `owner` named `id` on the first free cell beside `near`.
UnitRef unitBeside(GameState& state, Position near, CardRef card, const std::string& id, Player owner) {
    for (const Position cell : near.allNeighbors()) {
        if (state.getTile(cell) && state.cellsAreFree({cell}, nullptr)) {
            auto unit = std::make_shared<UnitOnBoard>(std::move(card), id, owner, cell);
            state.placeUnit(unit, cell);
            return unit;
        }
    }
    ADD_FAILURE() << "no free cell beside " << near.toString();
    return nullptr;
}

// A foe of the acting unit on a free cell beside it.
void foeBeside(GameState& state, const UnitRef& actor) {
    unitBeside(state, actor->position, makeUnitCard({.id = "lan_foe", .name = "Foe", .hp = 30}), "lan_foe",
               Player::player2);
}

// The acting unit fights with slash, which reaches the next cell, and magic, which reaches three cells, and a
// foe, "lan_far_foe", stands two cells away in its sight.
void archerWithAFarFoe(GameState& state, const UnitRef& actor) {
    static const CardRef archer = makeSlashAndMagicArcherCard("lan_archer");
    actor->card = archer;
    actor->basicAttackManifests = {"slash", "magic"};
    actor->setManifestAtk("slash", 2);
    actor->setManifestAtk("magic", 5);
    const Position at = actor->position;
    for (const Position cell : {Position{at.row - 2, at.col}, Position{at.row + 2, at.col},
                                Position{at.row, at.col - 2}, Position{at.row, at.col + 2}}) {
        if (state.getTile(cell) && state.cellsAreFree({cell}, nullptr)) {
            state.placeUnit(std::make_shared<UnitOnBoard>(makeUnitCard({.id = "lan_foe", .name = "Foe", .hp = 30}),
                                                          "lan_far_foe", Player::player2, cell),
                            cell);
            calculateVision(state, Player::player1);
            calculateVision(state, Player::player2);
            return;
        }
    }
    ADD_FAILURE() << "no free cell two cells from " << at.toString();
}

// The acting unit becomes a feral Dire Wolf (it strikes its own side too and pounces into its prey's cell),
// an ally at its last HP beside it.
void feralBesideItsPrey(GameState& state, const UnitRef& actor) {
    actor->card = packagedCard("unit_black_032");
    actor->addStatusEffect("feral");
    unitBeside(state, actor->position, makeUnitCard({.id = "lan_prey", .name = "Prey", .hp = 1}), "lan_prey",
               kHostSeat);
    calculateVision(state, kHostSeat);
}

// A unit of the host seat, "lan_own", beside the first of its units.
UnitRef ownUnit(GameState& state, std::string_view cardId) {
    return unitBeside(state, state.getPlayerUnits(kHostSeat).front()->position, packagedCard(cardId), "lan_own",
                      kHostSeat);
}

// A unit of the host seat with one item slot, the item `itemId` in it.
void ownBearerOf(GameState& state, std::string_view itemId) {
    const UnitRef bearer = ownUnit(state, "unit_white_030");
    EXPECT_TRUE(bearer && bearer->equipItem(packagedCard(itemId), 0, state.isSunCycle()));
}

// The host seat's deployment zone full: "lan_keeper", whom a tribute may take, on its first free cell and walls,
// which none may take, on the rest; two more units a tribute may take, "lan_tribute_a" and "lan_tribute_b",
// stand outside it; Demon Overlord, which sacrifices two units, is in hand.
void zoneFullForATribute(GameState& state) {
    giveCard(state, "unit_black_036");
    const CardRef fodder = packagedCard("unit_black_003");
    const CardRef wall = makeUnitCard({.id = "lan_wall", .name = "Wall", .isStructure = true});
    const auto put = [&state](CardRef card, const std::string& id, Position cell) {
        EXPECT_TRUE(state.placeUnit(std::make_shared<UnitOnBoard>(std::move(card), id, kHostSeat, cell), cell));
    };
    int walls = 0;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col)
            if (const Position cell{row, col};
                isInDeploymentZone(cell, kHostSeat) && state.getTile(cell) && state.cellsAreFree({cell}, nullptr)) {
                if (!state.getUnitById("lan_keeper"))
                    put(fodder, "lan_keeper", cell);
                else
                    put(wall, "lan_wall_" + std::to_string(++walls), cell);
            }
    for (const char* id : {"lan_tribute_a", "lan_tribute_b"})
        unitBeside(state, {9, 7}, fodder, id, kHostSeat);
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
}

// The first cell the host seat may set the trap on.
Position trapCell(const GameState& state, const CardModel& trap) {
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col)
            if (!checkTrapCell(state, trap, {row, col}, kHostSeat))
                return {row, col};
    ADD_FAILURE() << "no cell for the trap";
    return {0, 0};
}

const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases = {
        {"summon", Kind::summon, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { giveCard(state, "unit_black_016"); },
         [](GameManager& match, const UnitRef&, bool refused) {
             const CardRef card = handCard(match.arrangeState(), "unit_black_016");
             const std::vector<Position> cells = match.validSummonPlacements(*card, kHostSeat);
             return GameAction(
                 game_action::Summon{kHostSeat,
                                     refused ? packagedCard("unit_white_026") : card,
                                     {.targetPosition = cells.empty() ? Position{14, 7} : cells.front()}});
         }},
        // A tribute summon stands where its sacrifice stood; sacrifices that free no cell leave it nowhere to
        // stand, and the door refuses it before anything is paid.
        {"tribute summon", Kind::summon, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { zoneFullForATribute(state); },
         [](GameManager& match, const UnitRef&, bool refused) {
             const GameState& state = match.state();
             const UnitRef& keeper = state.getUnitById("lan_keeper");
             const UnitRef& other = state.getUnitById("lan_tribute_a");
             if (refused)
                 return GameAction(game_action::Summon{
                     kHostSeat,
                     handCard(match.arrangeState(), "unit_black_036"),
                     {.tributeUnits = std::vector<UnitRef>{other, state.getUnitById("lan_tribute_b")}}});
             return GameAction(game_action::Summon{
                 kHostSeat,
                 handCard(match.arrangeState(), "unit_black_036"),
                 {.targetPosition = keeper->position, .tributeUnits = std::vector<UnitRef>{other, keeper}}});
         }},
        {"spell", Kind::castSpell, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { giveCard(state, "spell_black_054"); },
         [](GameManager& match, const UnitRef&, bool refused) {
             return GameAction(
                 game_action::CastSpell{kHostSeat, refused ? packagedCard("spell_black_048")
                                                           : handCard(match.arrangeState(), "spell_black_054")});
         }},
        {"socket", Kind::socket, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { giveCard(state, "spell_black_054"); },
         [](GameManager& match, const UnitRef&, bool refused) {
             return GameAction(game_action::Socket{kHostSeat, handCard(match.arrangeState(), "spell_black_054"),
                                                   refused ? 99 : 2, false});
         }},
        {"cast from a socket", Kind::castFromSocket, Moment::mainPhase,
         [](GameState& state, const UnitRef&) {
             socketCard(state, "spell_black_054", 1);
             state.getPlayerState(kHostSeat).flow = 20;
         },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::CastFromSocket{kHostSeat, refused ? 3 : 1});
         }},
        {"scrap a socketed card", Kind::scrapSocket, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { socketCard(state, "spell_black_048", 1); },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::ScrapSocket{kHostSeat, refused ? 3 : 1});
         }},
        {"equip an item", Kind::equipItem, Moment::mainPhase,
         [](GameState& state, const UnitRef&) {
             ownUnit(state, "unit_white_030");
             giveCard(state, "item_wardens_charm");
         },
         [](GameManager& match, const UnitRef&, bool refused) {
             return GameAction(game_action::Equip{
                 kHostSeat,
                 refused ? packagedCard("item_sword_of_dawn") : handCard(match.arrangeState(), "item_wardens_charm"),
                 {.targetUnit = match.state().getUnitById("lan_own")}});
         }},
        {"toggle a socket", Kind::toggleSocket, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { socketCard(state, "socket_black_070", 1); },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::ToggleSocket{kHostSeat, refused ? 3 : 1, false});
         }},
        {"trap", Kind::placeTrap, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { giveCard(state, "trap_snare_net"); },
         [](GameManager& match, const UnitRef&, bool refused) {
             const CardRef card = handCard(match.arrangeState(), "trap_snare_net");
             return GameAction(game_action::PlaceTrap{kHostSeat, refused ? packagedCard("trap_ember_runes") : card,
                                                      trapCell(match.state(), *card)});
         }},
        {"activated ability", Kind::activateAbility, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { ownUnit(state, "unit_white_033"); },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::ActivateAbility{kHostSeat, "lan_own", refused ? 5 : 0});
         }},
        {"use an item", Kind::useItem, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { ownBearerOf(state, "item_health_potion"); },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::UseItem{kHostSeat, "lan_own", refused ? 3 : 0});
         }},
        {"take an item off", Kind::unequipItem, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { ownBearerOf(state, "item_wardens_charm"); },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::UnequipItem{kHostSeat, "lan_own", refused ? 3 : 0});
         }},
        {"demolish a wall", Kind::demolishWall, Moment::mainPhase,
         [](GameState& state, const UnitRef&) { ownUnit(state, "token_wall"); },
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::DemolishWall{refused ? Player::player2 : kHostSeat, "lan_own"});
         }},
        {"end of the main phase", Kind::endPhase, Moment::mainPhase, [](GameState&, const UnitRef&) {},
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::EndPhase{refused ? Player::player2 : kHostSeat});
         }},
        {"discard", Kind::discard, Moment::mainPhase,
         [](GameState& state, const UnitRef&) {
             for (int i = 0; i < 12; ++i)
                 giveCard(state, "spell_black_054");
         },
         [](GameManager& match, const UnitRef&, bool refused) {
             const CardRef card = handCard(match.arrangeState(), "spell_black_054");
             return GameAction(
                 game_action::Discard{kHostSeat, refused ? std::vector<CardRef>{packagedCard("unit_white_026")}
                                                         : std::vector<CardRef>{card}});
         }},
        {"move", Kind::move, Moment::battleTurn, [](GameState&, const UnitRef&) {},
         [](GameManager& match, const UnitRef& actor, bool refused) {
             const std::vector<Position> cells = match.getValidMovePositions(actor);
             return GameAction(game_action::Move{kHostSeat, actor->instanceId,
                                                 refused || cells.empty() ? Position{0, 0} : cells.front()});
         }},
        {"attack", Kind::attack, Moment::battleTurn, foeBeside,
         [](GameManager&, const UnitRef& actor, bool refused) {
             return GameAction(
                 game_action::Attack{kHostSeat, actor->instanceId, refused ? "player1_castle" : "lan_foe"});
         }},
        {"attack naming a damage kind the unit lacks", Kind::attack, Moment::battleTurn, foeBeside,
         [](GameManager&, const UnitRef& actor, bool refused) {
             // Otherwise the unit's own first kind, which reaches the foe beside it.
             std::optional<std::string> kind;
             if (refused)
                 kind = "fire";
             else if (!actor->basicAttackManifests.empty())
                 kind = actor->basicAttackManifests.front();
             return GameAction(game_action::Attack{kHostSeat, actor->instanceId, "lan_foe", kind});
         }},
        {"attack naming a damage kind that does not reach", Kind::attack, Moment::battleTurn, archerWithAFarFoe,
         [](GameManager&, const UnitRef& actor, bool refused) {
             return GameAction(
                 game_action::Attack{kHostSeat, actor->instanceId, "lan_far_foe", refused ? "slash" : "magic"});
         }},
        {"berserk turn", Kind::berserkTurn, Moment::battleTurn,
         [](GameState& state, const UnitRef& actor) {
             foeBeside(state, actor);
             actor->addStatusEffect("berserk");
         },
         [](GameManager&, const UnitRef& actor, bool refused) {
             return GameAction(
                 game_action::BerserkTurn{kHostSeat, actor->instanceId, std::nullopt,
                                          refused ? std::optional<std::string>("player1_castle") : "lan_foe"});
         }},
        {"feral attack on an ally, which it pounces on", Kind::attack, Moment::battleTurn, feralBesideItsPrey,
         [](GameManager&, const UnitRef& actor, bool refused) {
             return GameAction(
                 game_action::Attack{kHostSeat, actor->instanceId, refused ? "player1_castle" : "lan_prey"});
         }},
        {"feral turn on an ally, which it pounces on", Kind::berserkTurn, Moment::battleTurn, feralBesideItsPrey,
         [](GameManager&, const UnitRef& actor, bool refused) {
             return GameAction(
                 game_action::BerserkTurn{kHostSeat, actor->instanceId, std::nullopt,
                                          refused ? std::optional<std::string>("player1_castle") : "lan_prey"});
         }},
        {"battle ability", Kind::battleAbility, Moment::battleTurn,
         [](GameState& state, const UnitRef& actor) {
             foeBeside(state, actor);
             // The acting unit becomes one whose battle ability hexes a foe in reach.
             actor->card = packagedCard("unit_black_041");
         },
         [](GameManager& match, const UnitRef& actor, bool refused) {
             return GameAction(game_action::UseBattleAbility{kHostSeat, actor->instanceId, nullptr,
                                                             match.state().getUnitById("lan_foe")->position,
                                                             refused ? std::optional<std::int64_t>(-1) : std::nullopt});
         }},
        {"end of a battle turn", Kind::skipBattle, Moment::battleTurn, [](GameState&, const UnitRef&) {},
         [](GameManager&, const UnitRef&, bool refused) {
             return GameAction(game_action::EndBattleTurn{refused ? Player::player2 : kHostSeat, true});
         }},
    };
    return cases;
}

GameModeConfig hostConfig(Maker maker) {
    GameModeConfig config = GameModeConfig::lanHost("Host", "Client");
    config.showPreBattleIntro = false;
    if (maker == Maker::computer) {
        config.player1IsHuman = false;
        config.player2IsHuman = false;
    }
    return config;
}

// The client's seat is the computer's, or (`person`) a person's as the LAN screens set it up.
GameModeConfig clientConfig(bool person = false) {
    GameModeConfig config = GameModeConfig::lanClient("Client", "Host");
    config.player2IsHuman = person;
    config.showPreBattleIntro = false;
    return config;
}

// Both copies at the moment of the case: the host seat's main phase, or the battle turn of a unit of the host
// seat that both copies agree on. The host's computer is paused, so that it makes no act of its own.
UnitRef reachMoment(LanMatchPair& pair, Moment moment, Maker maker) {
    UnifiedGameController& host = *pair.host().harness;
    UnifiedGameController& client = *pair.client().harness;
    if (maker == Maker::computer)
        host.status().setPaused(true);
    pair.setUpBothSeats(12);
    const auto at = [&](const GameState& state) {
        return moment == Moment::mainPhase ? state.phase == GamePhase::mainPhase && state.currentPlayer == kHostSeat
                                           : state.phase == GamePhase::battlePhase;
    };
    const auto hostUnit = [&](UnifiedGameController& side) -> UnitRef {
        const UnitRef& unit = side.match().turns().currentBattleUnit();
        return unit && unit->owner == kHostSeat ? unit : nullptr;
    };
    const bool reached = pair.runUntil([&] {
        const GameState& state = host.match().state();
        // The person ends the host seat's main phase on the way to the battle, as END TURN does.
        if (moment == Moment::battleTurn && maker != Maker::computer && !pair.flight().any())
            LanMatchPair::endOwnMainPhase(pair.host());
        if (!at(state) || !at(client.match().state()) || pair.flight().any())
            return false;
        // A person's main phase: once the loop waits for the person.
        if (moment == Moment::mainPhase)
            return maker == Maker::computer || host.match().turns().awaitsMainPhaseEnd(kHostSeat);
        const UnitRef mine = hostUnit(host), theirs = hostUnit(client);
        return mine && theirs && mine->instanceId == theirs->instanceId &&
               (maker == Maker::computer || host.match().turns().isWaitingForBattleAction());
    });
    EXPECT_TRUE(reached);
    return moment == Moment::battleTurn ? hostUnit(host) : nullptr;
}

ActionResult make(LanMatchPair& pair, Maker maker, const GameAction& action) {
    UnifiedGameController& host = *pair.host().harness;
    if (maker == Maker::computer)
        return host.session().computerPlayerOf(kHostSeat)->post(action);
    return host.post(action);
}

TEST(LanActsAlike, EachSentKindLeavesBothCopiesAlikeAndARefusedOneSendsNothing) {
    for (const KindCase& kind : kindCases()) {
        for (const Maker maker : {Maker::person, Maker::computer, Maker::refused}) {
            // The computer's own battle turns are not held for a test's act, and its main phase ends by its loop
            // (which tells the peer), never by a posted end.
            if (maker == Maker::computer && (kind.moment == Moment::battleTurn || kind.kind == Kind::endPhase))
                continue;
            SCOPED_TRACE(std::string(kind.name) + " by the " + makerName(maker));
            LanMatchPlan plan;
            plan.seed = 12;
            plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
            LanMatchPair pair(plan, hostConfig(maker), clientConfig());
            ASSERT_TRUE(pair.ready());
            const UnitRef actor = reachMoment(pair, kind.moment, maker);
            ASSERT_TRUE(kind.moment == Moment::mainPhase || actor);
            GameManager& host = pair.host().harness->match();
            GameManager& client = pair.client().harness->match();
            kind.prepare(host.arrangeState(), actor);
            kind.prepare(client.arrangeState(), actor ? client.state().getUnitById(actor->instanceId) : nullptr);
            ASSERT_EQ(matchDigest(host.state(), false), matchDigest(client.state(), false));

            const GameAction action = kind.act(host, actor, maker == Maker::refused);
            const std::optional<GameActionMessage> wire = game_action_codec::encode(action, host.state());
            // A summon without its cell is never sent as it is (its placement is): only a refused one is made.
            ASSERT_TRUE(wire || maker == Maker::refused);
            if (wire) {
                EXPECT_EQ(game_action_codec::kindOf(wire->action), kind.kind);
            }
            const int sent = pair.flight().hostSent;
            ActionResult result = make(pair, maker, action);
            EXPECT_EQ(result.applied(), maker != Maker::refused) << result.error().value_or("");
            // An act that plays out over time (an attack, a berserk turn) runs to its end on the host's copy.
            if (result.applied()) {
                EXPECT_EQ(runTask(ActionResult::finish(std::move(result))), std::nullopt);
            }
            pair.settle();
            if (maker == Maker::refused) {
                EXPECT_EQ(pair.flight().hostSent, sent) << "a refused act reached the peer";
                EXPECT_EQ(pair.flight().clientReceived, sent);
            } else {
                EXPECT_GT(pair.flight().hostSent, sent);
            }
            // Each copy shows its plays and attacks for a while: the two agree once both are done.
            for (int waited = 0;
                 waited < 20'000 && matchDigest(host.state(), false) != matchDigest(client.state(), false);
                 waited += 250)
                runTask(sleepFor(pair.time().clock(), 250));
            EXPECT_EQ(matchDigest(host.state(), false), matchDigest(client.state(), false));
        }
    }
}

// A person on each seat, one on each copy. At a unit turn of one seat, the person on the other copy tries the
// acting unit's WAIT, ABILITY, MOVE and ATTACK through its input, and each of those acts through the person's
// path: every one is refused with the same words, nothing is applied or sent, and the acting unit's own person
// then ends its turn alike on both copies.
TEST(LanActsAlike, APersonsActsForTheOtherSeatsActingUnitAreRefusedAndSendNothing) {
    for (const Player acting : {Player::player2, Player::player1}) {
        SCOPED_TRACE("a unit of seat " + std::to_string(seatNumber(acting)) + " acts");
        LanMatchPlan plan;
        plan.seed = 12;
        plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
        LanMatchPair pair(plan, hostConfig(Maker::person), clientConfig(true));
        ASSERT_TRUE(pair.ready());
        LanMatchPair::Side& actingSide = acting == Player::player1 ? pair.host() : pair.client();
        LanMatchPair::Side& otherSide = acting == Player::player1 ? pair.client() : pair.host();
        UnifiedGameController& actor = *actingSide.harness;
        UnifiedGameController& other = *otherSide.harness;
        pair.setUpBothSeats(12);
        const auto actingUnit = [acting](UnifiedGameController& side) -> UnitRef {
            const UnitRef& unit = side.match().turns().currentBattleUnit();
            return side.match().state().phase == GamePhase::battlePhase && unit && unit->owner == acting ? unit
                                                                                                         : nullptr;
        };
        ASSERT_TRUE(pair.passUntil(
            [&](LanMatchPair::Side& side) {
                return &side == &actingSide && side.state().phase == GamePhase::battlePhase;
            },
            [&] {
                const UnitRef mine = actingUnit(actor), theirs = actingUnit(other);
                return mine && theirs && mine->instanceId == theirs->instanceId &&
                       actor.match().turns().isWaitingForBattleAction();
            }));
        const UnitRef unit = actingUnit(other);
        // Its battle ability hexes a foe in reach; a foe of it stands beside it on both copies.
        const Player prober = other.localSeat();
        for (UnifiedGameController* side : {&actor, &other}) {
            GameState& state = side->match().arrangeState();
            const UnitRef& copy = state.getUnitById(unit->instanceId);
            copy->card = packagedCard("unit_black_041");
            unitBeside(state, copy->position, makeUnitCard({.id = "lan_foe", .name = "Foe", .hp = 30}), "lan_foe",
                       prober);
            calculateVision(state, Player::player1);
            calculateVision(state, Player::player2);
        }
        const UnitRef foe = other.match().state().getUnitById("lan_foe");
        const std::vector<Position> cells = other.match().getValidMovePositions(unit);
        ASSERT_FALSE(cells.empty());
        ASSERT_TRUE(other.match().canUseBattleAbility(unit).canUse);
        // The acting unit of the other seat is not selected for commands on the other copy.
        EXPECT_TRUE(other.interaction()->selectedUnit() != unit || other.interaction()->selection().selectedIsEnemy);

        const std::string before = matchDigest(actor.match().state(), false);
        ASSERT_EQ(matchDigest(other.match().state(), false), before);
        const LanMatchPair::InFlight flight = pair.flight();
        std::vector<std::string>& words = otherSide.harness.errors;
        words.clear();
        PersonInput& input = other.personInput();
        const std::vector<std::pair<const char*, std::function<void()>>> tries = {
            {"WAIT", [&] { input.onWaitBattleAction(); }},
            {"ABILITY", [&] { runTask(input.onUseBattleAbility(unit)); }},
            {"MOVE",
             [&] {
                 other.interaction()->selectUnit(unit, false);
                 other.actions().toggleMoves();
                 runTask(input.onCellTap(cells.front(), nullptr));
             }},
            {"ATTACK",
             [&] {
                 other.interaction()->selectUnit(unit, false);
                 other.actions().toggleAttacks();
                 runTask(input.onCellTap(foe->position, foe));
             }},
        };
        for (const auto& [name, attempt] : tries) {
            SCOPED_TRACE(name);
            attempt();
            pair.settle();
            EXPECT_FALSE(other.isAnyAnimationActive());
            EXPECT_TRUE(other.interaction()->activeMode<input_mode::Idle>());
            other.interaction()->clearSelection();
        }
        // A tap on the board only inspects while the peer's unit acts: what taps and presses reach the person's
        // path is refused there, and so is each act posted straight to it.
        EXPECT_FALSE(words.empty());
        for (const std::string& said : words)
            EXPECT_EQ(said, ActionPost::kNotYours);
        const Player seat = other.localSeat();
        const std::vector<GameAction> acts = {
            game_action::EndBattleTurn{acting, true},
            game_action::UseBattleAbility{seat, unit->instanceId, nullptr, foe->position},
            game_action::AnimatedMove{acting, unit->instanceId, cells.front(), true},
            game_action::Move{acting, unit->instanceId, cells.front()},
            game_action::Attack{seat, unit->instanceId, foe->instanceId},
        };
        for (const GameAction& act : acts) {
            SCOPED_TRACE(act.index());
            EXPECT_EQ(other.posting().postByPerson(act).error(), std::string(ActionPost::kNotYours));
        }
        pair.settle();
        EXPECT_EQ(pair.flight(), flight) << "an act of the other seat was sent";
        EXPECT_EQ(matchDigest(other.match().state(), false), before);
        EXPECT_EQ(matchDigest(actor.match().state(), false), before);

        // The acting unit's own person waits: both copies go on alike.
        actor.personInput().onWaitBattleAction();
        ASSERT_TRUE(pair.runUntil(
            [&] { return !pair.flight().any() && actingUnit(actor) != unit && actingUnit(other) != unit; }));
        EXPECT_EQ(matchDigest(actor.match().state(), false), matchDigest(other.match().state(), false));
        EXPECT_TRUE(actingSide.partings().empty() && otherSide.partings().empty());
    }
}

}  // namespace
}  // namespace quorvane::testing

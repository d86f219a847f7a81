/*
 * Checks what one player's log gives away about an opponent's unit. `SightBoard` sets up a match
 * with the Shade in one of five states of visibility and attaches the log last, so that only the
 * act under test is recorded. Each act is replayed on a new board per state: `act` carries an
 * action out to its end, and `lines` turns the log into strings. The text from the fog board is
 * the yardstick that the three hidden boards must match exactly, while the seen board must name
 * the Shade, which proves that the act can give it away.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/action_log_sink.h"
#include "presentation/game_action_log.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

// What player 1's log reads of the acts of player 2's Shade and of the acts on it, when player 1 saw the
// Shade, when it hid in player 1's sight (in a bush, stealthed, invisible) and when it stood in the fog.
// The line names the Shade, and shows its card, only to a reader who knew it before the act; hidden in
// sight, the Shade reads as it does out of sight.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

enum class Sight { seen, bush, stealth, invisibility, fog };

const char* sightName(Sight sight) {
    // The enumerator's value is the index here, so a new one needs its name at the same place:
    // `Sight::stealth` is 2 and gives "stealthed".
    static constexpr const char* kNames[] = {"seen", "in a bush", "stealthed", "invisible", "in the fog"};
    return kNames[static_cast<int>(sight)];
}

constexpr Position kScoutCell{8, 7};   // player 1's unit, which sees three cells around it
constexpr Position kPriestCell{6, 5};  // player 2's unit in player 1's sight
// Two rows from the Scout, within its range of three, while the fog cell below is four rows away.
// The four states other than fog share this cell.
constexpr Position kShadeInSight{6, 7};
constexpr Position kShadeInFog{4, 6};
constexpr Position kImpCell{2, 9};  // player 2's unit in the fog, the Shade's fellow tribute

// A started match in player 2's main phase, player 1 reading the log: the Shade stands seen, hidden in
// sight or in the fog, next to a Priest player 1 sees (in the fog, two cells from it).
struct SightBoard {
    // The fixed seed gives each board the same random numbers, so a difference between two logs
    // comes from how the Shade stands.
    SightBoard(Clock& clock, Sight sight)
        : context(std::make_shared<MatchContext>(clock, std::make_shared<Random>(5))), game(context) {
        std::vector<CardRef> deck;
        for (int i = 0; i < 30; ++i)
            deck.push_back(makeUnitCard({.id = "deck_" + std::to_string(i), .name = "Deck " + std::to_string(i)}));
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}), deck,
                            "Alice", makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            deck, "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        GameState& state = game.arrangeState();
        // Levels the area the units use, because leftover terrain, upgrades or units could change
        // who sees what. The champions stay, as the match needs them.
        for (int row = 1; row <= 10; ++row)
            for (int col = 3; col <= 11; ++col) {
                if (const UnitRef unit = state.getUnitAt({row, col}); unit && unit->category != UnitCategory::champion)
                    state.removeUnit(unit);
                Tile* tile = state.getTile({row, col});
                tile->type = TileType::grass;
                tile->upgrade.reset();
            }
        state.phase = GamePhase::mainPhase;
        state.currentPlayer = Player::player2;
        state.player2.flow = 10;
        state.player2.flowCap = 10;

        const Position shadeCell = sight == Sight::fog ? kShadeInFog : kShadeInSight;
        // Comes after the levelling loop, which would clear the bush again.
        if (sight == Sight::bush)
            state.getTile(shadeCell)->upgrade = TileUpgrade::bush();
        scout = place(makeUnitCard({.id = "unit_scout", .name = "Scout", .move = 0, .visionRange = 3}), Player::player1,
                      kScoutCell);
        // Abilities are addressed by their place among the activated ones, not in the whole list:
        // index 0 is `draw_cards` and index 1 is `summon_token`, although they stand second and
        // third here. Inserting an activated ability before them shifts the indexes the tests use.
        // The item slot is there for the charm.
        shadeCard =
            makeUnitCard({.id = "unit_shade",
                          .name = "Shade",
                          .hp = 10,
                          .move = 0,
                          .attackRange = 4,
                          .visionRange = 5,
                          .manifestAtk = {{"magic", 2}},
                          .basicAttackManifests = {"magic"},
                          .itemSlots = 1,
                          .itemSlotTypes = {"any"},
                          .effects = {effectFromJson(R"({"trigger":"battle_ability","effect":"apply_buff_self"})"),
                                      effectFromJson(R"({"trigger":"activated_ability","effect":"draw_cards"})"),
                                      effectFromJson(R"({"trigger":"activated_ability","effect":"summon_token",
                             "value_map":{"token_id":"token_zombie"}})")}},
                         [](CardModel& card) {  // its magic reaches the Scout from the fog
                             card.stats->manifestAttackConfigs =
                                 tsl::ordered_map<std::string, ManifestAttackConfig>{{"magic", {5, true, "bolt", {}}}};
                         });
        shade = place(shadeCard, Player::player2, shadeCell);
        if (sight == Sight::stealth)
            shade->addStatusEffect("Stealthed");
        if (sight == Sight::invisibility)
            shade->addStatusEffect("Invisible");
        priest = place(makeUnitCard({.id = "unit_priest",
                                     .name = "Priest",
                                     .move = 0,
                                     .effects = {effectFromJson(R"({"trigger":"battle_ability","effect":"heal_target",
                                         "int_value":2,"target":"target_ally","value_map":{"range":3}})")}}),
                       Player::player2, kPriestCell);
        imp = place(makeUnitCard({.id = "unit_imp", .name = "Imp", .move = 0}), Player::player2, kImpCell);
        // Computed once the units, the bush and the status effects are in place, since the check
        // below reads the result.
        calculateVision(state, Player::player1);
        calculateVision(state, Player::player2);
        // Stops a test whose board is not what its name says. In the bush the cell must be visible
        // and the unit concealed; in the fog the cell must be out of sight and the unit not
        // concealed. It throws because googletest's ASSERT macros cannot be used in a constructor.
        const bool hiddenInSight = sight != Sight::seen && sight != Sight::fog;
        if (state.isVisibleTo(shadeCell, Player::player1) != (sight != Sight::fog) ||
            !state.isVisibleTo(kPriestCell, Player::player1) || state.isVisibleTo(kImpCell, Player::player1) ||
            state.isUnitConcealed(*shade, Player::player1) != hiddenInSight)
            throw std::logic_error(std::string("the Shade does not stand ") + sightName(sight));

        game.registerTokenCards({packagedToken("token_zombie")});
        log.setViewingPlayer(Player::player1);
        // Connected last, so that starting the match and placing the units leave no entries. The
        // sink is given the address of `log`, so a board has to stay where it was built.
        context->events = std::make_shared<ActionLogSink>(&log);
    }

    UnitRef place(const CardRef& card, Player owner, Position cell) {
        // The id is made of card and owner, so a second unit of the same card for the same player
        // would get the same id.
        auto unit = std::make_shared<UnitOnBoard>(card, card->id + "_" + std::string(enumName(owner)), owner, cell);
        if (!game.arrangeState().placeUnit(unit, cell))
            throw std::logic_error("cannot place " + card->name + " at " + cell.toString());
        return unit;
    }

    // Applies the action, plays out what it starts and resolves the card it put on show.
    void act(const GameAction& action) {
        // A refused action throws with its reason, which is easier to trace than a log that lacks
        // a line. The sequence is moved out because running it uses it up.
        ActionResult result = game.apply(action);
        if (!result.applied())
            throw std::logic_error("refused: " + result.error().value_or(""));
        if (result.sequence)
            runTask(std::move(*result.sequence));
        // Only some actions leave a card on show, so this is skipped when nothing is pending. It
        // comes after the sequence, which has to be played out first.
        if (GameManagerProbe::activations(game).currentActivation())
            if (const auto refusal = GameManagerProbe::resolveCurrentActivation(game))
                throw std::logic_error("not resolved: " + *refusal);
        // Lets five seconds of match time pass, so that entries written after a delay are in the
        // log before it is read.
        runTask(pause(5000));
    }
    void battleTurnOf(const UnitRef& unit) {
        // The board starts in the main phase; attacks and battle abilities need the battle phase
        // and the acting unit on turn, so call this before `act`.
        game.arrangeState().phase = GamePhase::battlePhase;
        game.arrangeBattleUnit(unit);
    }
    QCoro::Task<void> pause(std::int64_t ms) { co_await context->clock.delay(ms); }

    // Each entry as the reader gets it: its words and the cards it shows.
    std::vector<std::string> lines() const {
        std::vector<std::string> read;
        for (const ActionLogEntry& entry : log.actions()) {
            // Builds, for example, "Enemy cast Burst of Speed | on Enemy Unit [Burst of Speed]":
            // message, details after a bar, then each card in brackets. A card attached to an
            // entry thus shows up in the comparison even if the words are neutral.
            std::string line = entry.message + (entry.details ? " | " + *entry.details : "");
            if (entry.card)
                line += " [" + entry.card->name + "]";
            for (const CardRef& card : entry.cards.value_or(std::vector<CardRef>{}))
                line += " [" + card->name + "]";
            read.push_back(line);
        }
        return read;
    }
    // Some entry names the Shade or shows its card.
    bool namesTheShade() const {
        // Looks at the words and at the attached cards, since a picture gives the unit away as
        // well as its name. Cards are compared by pointer, so `shadeCard` must be the very object
        // the Shade was made from.
        for (const ActionLogEntry& entry : log.actions()) {
            const std::vector<CardRef> cards = entry.cards.value_or(std::vector<CardRef>{});
            if (entry.message.find("Shade") != std::string::npos ||
                entry.details.value_or("").find("Shade") != std::string::npos || entry.card == shadeCard ||
                std::find(cards.begin(), cards.end(), shadeCard) != cards.end())
                return true;
        }
        return false;
    }

    // Declared before `game`, because members are initialised in order of declaration and `game`
    // is built from it.
    std::shared_ptr<MatchContext> context;
    GameManager game;
    GameActionLog log;
    CardRef shadeCard;
    UnitRef scout;
    UnitRef shade;
    UnitRef priest;
    UnitRef imp;
};

struct LoggedAct {
    std::string name;
    // Runs once on each board, so it has to take its units from the board it is given.
    std::function<void(SightBoard&)> play;
    std::vector<std::string> outOfSight;  // the lines player 1 reads when the Shade stood in the fog
};

class UnseenUnitLogTest : public ::testing::Test {
protected:
    // One clock serves all boards of a test and runs on from one to the next, so `lines` leaves
    // times out.
    VirtualTime time;
};

TEST_F(UnseenUnitLogTest, ALineNamesTheShadeOnlyToAReaderWhoKnewItBeforeTheAct) {
    using namespace game_action;
    const std::vector<LoggedAct> acts = {
        {"an item equipped to it",
         [](SightBoard& b) {
             const CardRef charm = makeItemCard({.id = "item_charm"});
             // Replaces the whole hand, leaving nothing but the card about to be played.
             b.game.arrangeState().player2.hand = {charm};
             b.act(Equip{Player::player2, charm, {.targetUnit = b.shade}});
         },
         {"Equipped item_charm to Enemy Unit [item_charm]"}},
        {"its tribute",
         [](SightBoard& b) {
             const CardRef overlord = packagedCard("minor_arcana/unit_black_036");
             b.game.arrangeState().player2.hand = {overlord};
             // The Imp stands in the fog on each board, so its tribute reads "Enemy Unit" even
             // where the Shade is seen. The Overlord is named because it is played as a card, but
             // its line gives no cell.
             b.act(Summon{Player::player2,
                          overlord,
                          {.targetPosition = Position(1, 5), .tributeUnits = std::vector<UnitRef>{b.shade, b.imp}}});
         },
         {"Tributed Enemy Unit", "Tributed Enemy Unit", "Enemy summoned Demon Overlord [Demon Overlord]"}},
        {"its death",
         [](SightBoard& b) {
             b.shade->currentHp = 0;
             // Calls the defeat directly instead of applying a player's action, so the line comes
             // from the death alone.
             GameManagerProbe::executorHooks(b.game).defeatUnit(b.shade, nullptr);
         },
         {"Enemy Unit was destroyed"}},
        {"its death at the end of the battle phase",
         [](SightBoard& b) {
             b.place(
                 makeUnitCard(
                     {.id = "unit_pyre", .name = "Pyre", .effects = {effectFromJson(R"({"trigger":"end_of_battle_phase",
                                       "effect":"damage_all_enemies","value":10})")}}),
                 Player::player1, Position(9, 3));
             // The Pyre deals 10 to each enemy. The Shade has 10 hit points and dies; the others
             // are raised to 100 and survive, so exactly one death is logged.
             for (const UnitRef& unit : b.game.state().getPlayerUnits(Player::player2))
                 if (unit != b.shade)
                     unit->currentHp = 100;
             // This effect belongs to the phase and not to an action, so the sequence and the
             // pause that `act` would run are run here by hand.
             runTask(GameManagerProbe::battleActions(b.game).processEndOfBattlePhaseEffects());
             runTask(b.pause(5000));
         },
         {"Enemy Unit was destroyed"}},
        {"its battle ability",
         [](SightBoard& b) {
             b.battleTurnOf(b.shade);
             b.act(UseBattleAbility{Player::player2, b.shade->instanceId});
         },
         {"Enemy Unit used an ability"}},
        {"a heal on it",
         [](SightBoard& b) {
             // At 4 of 10 hit points the heal of 2 has something to restore. The target is passed
             // as a cell, and the Priest is named because player 1 sees it.
             b.shade->currentHp = 4;
             b.battleTurnOf(b.priest);
             b.act(UseBattleAbility{Player::player2, b.priest->instanceId, {}, b.shade->position});
         },
         {"Priest used an ability [Priest]"}},
        {"a spell cast at it",
         [](SightBoard& b) {
             const CardRef burst = packagedCard("minor_arcana/spell_neutral_burst_of_speed");
             b.game.arrangeState().player2.hand = {burst};
             b.act(CastSpell{Player::player2, burst, {.targetUnit = b.shade}});
         },
         {"Enemy cast Burst of Speed | on Enemy Unit [Burst of Speed]"}},
        {"its attack",
         [](SightBoard& b) {
             b.battleTurnOf(b.shade);
             // The Scout is player 1's own unit and keeps its name; only the attacker is withheld.
             b.act(Attack{Player::player2, b.shade->instanceId, b.scout->instanceId});
         },
         {"Enemy Unit attacks Scout"}},
        {"its activated ability",
         [](SightBoard& b) {
             // Index 0 is the drawing ability. It writes two lines, the use and the draw, and both
             // have to withhold the name.
             b.act(ActivateAbility{Player::player2, b.shade->instanceId, 0});
         },
         {"Enemy Unit used an ability", "Enemy Unit drew 1 card"}},
    };
    for (const LoggedAct& act : acts) {
        SCOPED_TRACE(act.name);
        SightBoard fog(time.clock(), Sight::fog);
        act.play(fog);
        EXPECT_EQ(fog.lines(), act.outOfSight);
        EXPECT_FALSE(fog.namesTheShade());
        SightBoard seen(time.clock(), Sight::seen);
        act.play(seen);
        // Guards the checks around it: if an act did not mention the Shade even in plain view, its
        // absence from the other logs would prove nothing.
        EXPECT_TRUE(seen.namesTheShade()) << ::testing::PrintToString(seen.lines());
        for (const Sight hidden : {Sight::bush, Sight::stealth, Sight::invisibility}) {
            SCOPED_TRACE(sightName(hidden));
            SightBoard board(time.clock(), hidden);
            act.play(board);
            // Compared with the fog board itself, because a difference of any kind would tell the
            // reader that something hides in sight.
            EXPECT_EQ(board.lines(), fog.lines());
        }
    }
}

// A token is a unit nobody was shown as it was played: summoned out of the reader's sight it is "Enemy
// Unit", without its card or cell; summoned on a cell the reader sees, it is named there.
TEST_F(UnseenUnitLogTest, ATokenSummonedOutOfSightIsNotNamed) {
    // The Shade's token ability placed on a cell player 1 sees, or does not see.
    const auto summonToken = [](SightBoard& b, bool inSight) {
        // Takes the first legal cell with the wanted visibility instead of a fixed one, so the
        // test does not depend on the order of placements. If there is none, it throws rather than
        // pass without a summon.
        for (const Position cell : b.game.getValidActivatedAbilityPlacements(b.shade, 1))
            if (b.game.state().isVisibleTo(cell, Player::player1) == inSight) {
                b.act(game_action::ActivateAbility{Player::player2, b.shade->instanceId, 1, cell});
                return cell;
            }
        throw std::logic_error("no token cell to try");
    };
    SightBoard fog(time.clock(), Sight::fog);
    summonToken(fog, false);
    EXPECT_EQ(fog.lines(), std::vector<std::string>{"Enemy summoned Enemy Unit"});

    SightBoard seen(time.clock(), Sight::seen);
    const Position cell = summonToken(seen, true);
    // Read from the packaged card, so renaming the token there does not break the test.
    const std::string zombie = packagedToken("token_zombie")->name;
    EXPECT_EQ(seen.lines(),
              std::vector<std::string>{"Enemy summoned " + zombie + " | at " + cell.toString() + " [" + zombie + "]"});
}

}  // namespace
}  // namespace quorvane::testing

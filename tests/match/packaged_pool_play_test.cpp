// Every spell and item of the packaged pool, played from the hand through the match facade (card
// activation, then resolution) on one small prepared board: each must be accepted, resolve without
// fizzling and leave its mark on the match.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "match/spell_aim.h"
#include "model/vision_rules.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/packaged_card_pool.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

constexpr Position kSquireCell{8, 4};
constexpr Position kOrcCell{8, 3};
constexpr int kSquireHp = 2;  // of 12: wounded, and below every wall, so that heals reach it
constexpr int kStartingFlow = 8;

CardRef pooled(const std::string& id) {
    for (const PackagedCard& entry : PackagedCardPool::instance().cards)
        if (entry.card->id == id)
            return entry.card;
    throw std::logic_error("no packaged card " + id);
}

bool isPlayedFromHand(const CardModel& card) {
    return card.type == "spell" || card.isItem();
}

// What a unit's statistics read before and after the play.
struct UnitReading {
    std::int64_t hp, atk, def, speed, move, vision, slashAtk, stabAtk;

    static UnitReading of(const UnitOnBoard& unit) {
        return {unit.currentHp,
                unit.effectiveAtkWithItems(),
                unit.effectiveDefWithItems(),
                unit.effectiveSpeedWithItems(),
                unit.effectiveMoveWithItems(),
                totalVisionRange(unit),
                unit.getEffectiveManifestAtk("slash"),
                unit.getEffectiveManifestAtk("stab")};
    }
};

// A started match of Alice and Bob on a virtual clock in the caster's main phase, with 8 Flow each and
// decks of packaged unit cards. The caster's wounded Squire (four item slots, a curse on it) stands next to
// the other seat's Orc (a spiritual buff on it); the other seat has two filled Lumenar sockets; the
// caster's scrap pile holds a white card of cost 3.
struct PoolBoard {
    PoolBoard(Clock& clock, Player seat)
        : context(std::make_shared<MatchContext>(clock, std::make_shared<Random>(7))),
          game(context),
          casterSeat(seat),
          opponentSeat(seat == Player::player1 ? Player::player2 : Player::player1) {
        context->diagnostics = [this](const std::string& line) { console.push_back(line); };
        std::vector<CardRef> deck;
        for (const PackagedCard& entry : PackagedCardPool::instance().cards)
            if (entry.card->type == "unit" && deck.size() < 30)
                deck.push_back(entry.card);
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}), deck,
                            "Alice", makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            deck, "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});  // both seats place champion and castle themselves
        std::vector<CardRef> tokens;
        for (const PackagedCard& entry : PackagedCardPool::instance().cards)
            if (entry.folder == "tokens")
                tokens.push_back(entry.card);
        game.registerTokenCards(tokens);

        GameState& match = state();
        match.phase = GamePhase::mainPhase;
        match.currentPlayer = casterSeat;
        match.player1.flow = match.player2.flow = kStartingFlow;

        squire =
            std::make_shared<UnitOnBoard>(makeUnitCard({.id = "unit_squire",
                                                        .name = "Squire",
                                                        .hp = 12,
                                                        .atk = 2,
                                                        .def = 1,
                                                        .speed = 2,
                                                        .move = 2,
                                                        .manifestAtk = {{"slash", 2}, {"stab", 1}},
                                                        .basicAttackManifests = {"slash"},
                                                        .itemSlots = 4,
                                                        .itemSlotTypes = {"weapon", "armor", "consumable", "any"}}),
                                          "squire", casterSeat, kSquireCell);
        orc = std::make_shared<UnitOnBoard>(makeUnitCard({.id = "unit_orc", .name = "Orc", .hp = 12, .atk = 3}), "orc",
                                            opponentSeat, kOrcCell);
        if (!match.placeUnit(squire, kSquireCell) || !match.placeUnit(orc, kOrcCell))
            throw std::logic_error("the prepared units do not fit");
        squire->currentHp = kSquireHp;
        squire->addDebuff(
            {.id = "bd_hex", .type = BuffDebuffType::debuff, .category = BuffDebuffCategory::curse, .name = "Hex"});
        orc->addBuff(
            {.id = "bd_ward", .type = BuffDebuffType::buff, .category = BuffDebuffCategory::spiritual, .name = "Ward"});
        for (int slot = 0; slot < 2; ++slot)
            opponent().sockets[static_cast<std::size_t>(slot)] =
                SocketedCard(opponent().name + "_socket_" + std::to_string(slot) + "_1",
                             pooled(slot == 0 ? "socket_white_076" : "socket_white_078"), opponentSeat, slot, 1);
        caster().scrapPile = {pooled("spell_white_043")};
        calculateVision(match, Player::player1);
        calculateVision(match, Player::player2);
    }

    GameState& state() { return game.arrangeState(); }
    PlayerState& caster() { return state().getPlayerState(casterSeat); }
    PlayerState& opponent() { return state().getPlayerState(opponentSeat); }
    bool logged(const std::string& line) const {
        return std::find(game.state().log.begin(), game.state().log.end(), line) != game.state().log.end();
    }
    bool onBoard(const UnitRef& unit) const { return game.state().getUnitById(unit->instanceId) == unit; }
    static bool holds(const std::vector<CardRef>& pile, const std::string& id) {
        return std::any_of(pile.begin(), pile.end(), [&id](const CardRef& card) { return card->id == id; });
    }
    // The slot of the squire that carries the item, or none.
    std::optional<std::int64_t> slotOf(const std::string& itemId) const {
        for (const auto& [slot, item] : squire->equippedItems)
            if (item.card->id == itemId)
                return slot;
        return std::nullopt;
    }

    std::shared_ptr<MatchContext> context;
    GameManager game;
    Player casterSeat;
    Player opponentSeat;
    UnitRef squire;
    UnitRef orc;
    CardRef fodder = pooled("hero_jack_diamonds");  // a second card in the caster's hand, for discard costs
    UnitReading squireBefore{};
    UnitReading orcBefore{};
    std::vector<std::string> console;
};

// How one card is aimed (no aim: no targets), and what it must have changed.
struct PoolPlay {
    std::function<CardActivationTargets(PoolBoard&)> aim;
    std::function<void(PoolBoard&)> check;
};

CardActivationTargets atSquire(PoolBoard& board) {
    return {.targetUnit = board.squire};
}
CardActivationTargets atOrc(PoolBoard& board) {
    return {.targetUnit = board.orc};
}
std::function<CardActivationTargets(PoolBoard&)> atCell(Position cell) {
    return [cell](PoolBoard&) { return CardActivationTargets{.targetPosition = cell}; };
}

// The squire carries the item and reads the given change of a statistic.
std::function<void(PoolBoard&)> equipsWith(std::string itemId,
                                           std::function<void(const UnitReading&, const UnitReading&)> change) {
    return [itemId = std::move(itemId), change = std::move(change)](PoolBoard& board) {
        EXPECT_TRUE(board.slotOf(itemId).has_value()) << "not equipped";
        EXPECT_TRUE(board.logged(board.caster().name + " equipped " + pooled(itemId)->name + " to Squire"));
        change(board.squireBefore, UnitReading::of(*board.squire));
    };
}

const std::map<std::string, PoolPlay>& poolPlays() {
    static const std::map<std::string, PoolPlay> plays{
        // ---- Spells ----
        {"spell_black_046", {atOrc, [](PoolBoard& b) { EXPECT_EQ(b.orc->currentHp, 8); }}},
        {"spell_black_047",
         {atOrc,
          [](PoolBoard& b) {
              EXPECT_TRUE(b.orc->hasDebuffNamed("Crippled"));
              EXPECT_EQ(UnitReading::of(*b.orc).atk, b.orcBefore.atk - 1);
              EXPECT_EQ(UnitReading::of(*b.orc).move, b.orcBefore.move - 1);
          }}},
        {"spell_black_048", {{}, [](PoolBoard& b) { EXPECT_EQ(b.orc->currentHp, 10); }}},
        {"spell_black_049",
         {atOrc,
          [](PoolBoard& b) {
              EXPECT_TRUE(b.orc->hasDebuffNamed("Withering"));
              EXPECT_EQ(UnitReading::of(*b.orc).atk, b.orcBefore.atk - 2);
          }}},
        {"spell_black_050",
         {[](PoolBoard&) { return CardActivationTargets{.discardedCardIndices = {{1}}}; },
          [](PoolBoard& b) {
              EXPECT_EQ(b.caster().flow, kStartingFlow - 1 + 2);
              EXPECT_TRUE(PoolBoard::holds(b.caster().scrapPile, b.fodder->id));
              EXPECT_TRUE(b.caster().hand.empty());
          }}},
        {"spell_black_051",
         {{},
          [](PoolBoard& b) {
              const auto units = b.state().allUnits();
              EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](const UnitRef& unit) {
                  return unit->card->id == "token_restless_specter" && unit->hasStatus("hostile_to_all");
              }));
          }}},
        {"spell_black_052",
         {atOrc,
          [](PoolBoard& b) {
              EXPECT_FALSE(b.onBoard(b.orc));
              EXPECT_EQ(b.state().getUnitAt(kOrcCell), nullptr);
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "unit_orc"));
          }}},
        {"spell_black_054", {{}, [](PoolBoard& b) { EXPECT_EQ(b.orc->currentHp, 11); }}},
        {"spell_neutral_burst_of_speed",
         {atSquire,
          [](PoolBoard& b) {
              const UnitReading now = UnitReading::of(*b.squire);
              EXPECT_EQ(now.speed, b.squireBefore.speed + 2);
              EXPECT_EQ(now.move, b.squireBefore.move + 1);
          }}},
        {"spell_neutral_fire_totem",
         {atCell({9, 3}),
          [](PoolBoard& b) {
              const UnitRef& totem = b.state().getUnitAt({9, 3});
              ASSERT_NE(totem, nullptr);
              EXPECT_EQ(totem->card->id, "token_fire_totem");
              EXPECT_EQ(totem->owner, b.casterSeat);
              EXPECT_TRUE(totem->hasStatus("auto_nova"));
          }}},
        {"spell_neutral_jokers_gambit",
         {{},
          [](PoolBoard& b) {
              EXPECT_TRUE(b.logged("  → Joker's Gambit reveals the top 5 cards!"));
              // Alice kept only the fodder and Bob his four: a win keeps three cards, a tie draws one each.
              const std::size_t held = b.caster().hand.size() + b.opponent().hand.size();
              EXPECT_GE(held, 1u + 4u + 2u);
          }}},
        {"spell_neutral_karmic_balance",
         {atSquire,
          [](PoolBoard& b) {
              // White 3 in Alice's pile; the balance itself is neutral.
              EXPECT_EQ(b.squire->currentHp, kSquireHp + 3);
          }}},
        {"spell_neutral_lumenar_severance",
         {[](PoolBoard& b) {
              return CardActivationTargets{.targetSocketOwner = b.opponentSeat, .targetSocketSlot = 0};
          },
          [](PoolBoard& b) {
              EXPECT_FALSE(b.opponent().sockets[0].has_value());
              EXPECT_TRUE(b.opponent().sockets[1].has_value());
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "socket_white_076"));
          }}},
        {"spell_neutral_meteor_call",
         {atCell(kOrcCell),
          [](PoolBoard& b) {
              EXPECT_EQ(b.orc->currentHp, 12 - 3 - 1);
              EXPECT_EQ(b.squire->currentHp, kSquireHp - 1) << "the splash";
          }}},
        {"spell_neutral_overgrowth",
         {atCell({9, 4}),
          [](PoolBoard& b) {
              const Tile* tile = b.state().getTile({9, 4});
              ASSERT_TRUE(tile && tile->upgrade);
              EXPECT_EQ(tile->upgrade->type, TileUpgrade::kBush);
          }}},
        {"spell_neutral_planar_swap",
         {[](PoolBoard& b) { return CardActivationTargets{.targetUnit = b.squire, .swapTargetUnit = b.orc}; },
          [](PoolBoard& b) {
              EXPECT_EQ(b.squire->position, kOrcCell);
              EXPECT_EQ(b.orc->position, kSquireCell);
              EXPECT_EQ(b.state().getUnitAt(kOrcCell), b.squire);
              EXPECT_EQ(b.state().getUnitAt(kSquireCell), b.orc);
          }}},
        {"spell_neutral_raise_bridge",
         {atCell({7, 4}),
          [](PoolBoard& b) {
              const Tile* tile = b.state().getTile({7, 4});
              ASSERT_TRUE(tile && tile->upgrade);
              EXPECT_EQ(tile->upgrade->type, TileUpgrade::kWoodBridge);
          }}},
        {"spell_neutral_sharpen_blade",
         {atSquire, [](PoolBoard& b) { EXPECT_EQ(UnitReading::of(*b.squire).slashAtk, b.squireBefore.slashAtk + 2); }}},
        // The first cell of the caster's deployment zone it may take.
        {"spell_neutral_stone_barricade",
         {[](PoolBoard& b) {
              const std::vector<Position> cells =
                  spell_aim::placementCells(b.state(), *pooled("spell_neutral_stone_barricade"), b.casterSeat,
                                            [&b](const std::string& id) { return b.game.tokenCard(id); });
              return CardActivationTargets{.targetPosition = cells.at(0)};
          },
          [](PoolBoard& b) {
              const auto walls = b.state().getPlayerUnits(b.casterSeat);
              EXPECT_TRUE(std::any_of(walls.begin(), walls.end(),
                                      [](const UnitRef& unit) { return unit->card->id == "token_stone_barricade"; }));
          }}},
        {"spell_neutral_tempered_edge",
         {atSquire,
          [](PoolBoard& b) {
              const UnitReading now = UnitReading::of(*b.squire);
              EXPECT_EQ(now.slashAtk, b.squireBefore.slashAtk + 1);
              EXPECT_EQ(now.stabAtk, b.squireBefore.stabAtk + 1);
          }}},
        {"spell_neutral_twin_severance",
         {[](PoolBoard& b) {
              return CardActivationTargets{.targetSocketOwner = b.opponentSeat,
                                           .targetSocketSlot = 0,
                                           .targetSocketOwner2 = b.opponentSeat,
                                           .targetSocketSlot2 = 1};
          },
          [](PoolBoard& b) {
              EXPECT_FALSE(b.opponent().sockets[0].has_value());
              EXPECT_FALSE(b.opponent().sockets[1].has_value());
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "socket_white_076"));
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "socket_white_078"));
          }}},
        {"spell_neutral_unweave", {atOrc, [](PoolBoard& b) { EXPECT_TRUE(b.orc->buffs.empty()); }}},
        {"spell_white_039", {atSquire, [](PoolBoard& b) { EXPECT_FALSE(b.squire->hasDebuffNamed("Hex")); }}},
        {"spell_white_040", {atSquire, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 3); }}},
        {"spell_white_041", {atSquire, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 4); }}},
        {"spell_white_042", {{}, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 3); }}},
        {"spell_white_043",
         {atSquire,
          [](PoolBoard& b) {
              ASSERT_EQ(b.squire->shields.size(), 1u);
              EXPECT_EQ(b.squire->shields.front().currentValue, 4);
              const UnitReading now = UnitReading::of(*b.squire);
              EXPECT_EQ(now.atk, b.squireBefore.atk + 1);
              EXPECT_EQ(now.def, b.squireBefore.def + 1);
          }}},
        {"spell_white_044", {{}, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 3); }}},
        {"spell_white_045",
         {atSquire,
          [](PoolBoard& b) {
              EXPECT_TRUE(b.squire->hasAnyAbility("damage_immune"));
              EXPECT_EQ(b.caster().hand.size(), 1u + 2u) << "the fodder and two drawn";
          }}},
        // ---- Items ----
        {"item_health_potion",
         {atSquire,
          [](PoolBoard& b) {
              const std::optional<std::int64_t> slot = b.slotOf("item_health_potion");
              ASSERT_TRUE(slot.has_value()) << "not equipped";
              EXPECT_EQ(GameManagerProbe::useItemAbility(b.game, b.squire, *slot), std::nullopt);
              EXPECT_EQ(b.squire->currentHp, kSquireHp + 5);
              EXPECT_FALSE(b.slotOf("item_health_potion").has_value()) << "consumed";
              EXPECT_TRUE(PoolBoard::holds(b.caster().scrapPile, "item_health_potion"));
          }}},
        {"item_moonlit_ward_plate",
         {atSquire, equipsWith("item_moonlit_ward_plate",
                               [](const UnitReading& was, const UnitReading& now) {
                                   EXPECT_EQ(now.def, was.def + 1) << "the Moon's part waits for the Moon";
                               })}},
        {"item_shadow_blade",
         {atSquire,
          equipsWith("item_shadow_blade", [](const UnitReading& was,
                                             const UnitReading& now) { EXPECT_EQ(now.slashAtk, was.slashAtk + 3); })}},
        {"item_spirit_blade",
         {atSquire,
          equipsWith("item_spirit_blade", [](const UnitReading& was,
                                             const UnitReading& now) { EXPECT_EQ(now.slashAtk, was.slashAtk + 1); })}},
        {"item_sun_knights_blade",
         {atSquire, equipsWith("item_sun_knights_blade",
                               [](const UnitReading& was, const UnitReading& now) {
                                   EXPECT_EQ(now.atk, was.atk + 2) << "the Sun's part";
                                   EXPECT_EQ(now.slashAtk, was.slashAtk + 1);
                               })}},
        {"item_sword_of_dawn",
         {atSquire,
          equipsWith("item_sword_of_dawn", [](const UnitReading& was,
                                              const UnitReading& now) { EXPECT_EQ(now.slashAtk, was.slashAtk + 2); })}},
        {"item_wardens_charm",
         {atSquire, equipsWith("item_wardens_charm",
                               [](const UnitReading& was, const UnitReading& now) {
                                   EXPECT_EQ(now.hp, was.hp + 2);
                                   EXPECT_EQ(now.vision, was.vision + 1);
                               })}},
    };
    return plays;
}

std::vector<std::string> spellAndItemIds() {
    std::vector<std::string> ids;
    for (const PackagedCard& entry : PackagedCardPool::instance().cards)
        if (isPlayedFromHand(*entry.card))
            ids.push_back(entry.card->id);
    return ids;
}

QCoro::Task<void> letTimePass(Clock& clock, std::int64_t ms) {
    co_await clock.delay(ms);
}

class PackagedPoolPlayTest : public ::testing::TestWithParam<std::string> {
protected:
    VirtualTime time;
};

// Both seats play the card, each on a board of its own: the person's seat and the computer's.
TEST_P(PackagedPoolPlayTest, PlaysFromTheHandAndChangesTheMatch) {
    const CardRef card = pooled(GetParam());
    const auto play = poolPlays().find(card->id);
    ASSERT_NE(play, poolPlays().end()) << "no prepared play for " << card->id;

    for (const Player seat : {Player::player1, Player::player2}) {
        SCOPED_TRACE(enumName(seat));
        PoolBoard board{time.clock(), seat};
        board.caster().hand = {card, board.fodder};
        board.squireBefore = UnitReading::of(*board.squire);
        board.orcBefore = UnitReading::of(*board.orc);
        const CardActivationTargets targets = play->second.aim ? play->second.aim(board) : CardActivationTargets{};
        const std::optional<std::string> refused = GameManagerProbe::startCardActivation(board.game, card, targets);
        ASSERT_EQ(refused, std::nullopt) << "refused: " << *refused;
        const std::optional<std::string> failed = GameManagerProbe::resolveCurrentActivation(board.game);
        ASSERT_EQ(failed, std::nullopt) << "failed: " << *failed;
        // Spell effects run on after the resolution (draw pauses, socket announcements, the swap's pause).
        runTask(letTimePass(board.context->clock, 5000));

        EXPECT_FALSE(PoolBoard::holds(board.caster().hand, card->id)) << "the card left the hand";
        for (const std::string& line : board.state().log)
            EXPECT_EQ(line.find("fizzled"), std::string::npos) << line;
        for (const std::string& line : board.console)
            EXPECT_EQ(line.find("Unknown spell effect"), std::string::npos) << line;
        play->second.check(board);
    }
}

INSTANTIATE_TEST_SUITE_P(Pool, PackagedPoolPlayTest, ::testing::ValuesIn(spellAndItemIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PackagedPoolPlay, ThePoolReadsAndHoldsSpellsAndItems) {
    EXPECT_TRUE(PackagedCardPool::instance().readErrors.empty());
    const std::vector<std::string> ids = spellAndItemIds();
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.starts_with("spell_"); }));
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.starts_with("item_"); }));
}

}  // namespace
}  // namespace quorvane::testing

#pragma once

// The small prepared board on which the packaged pool's spells and items are played through the match
// facade, and how each of them is aimed there and what it must change.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/vision_rules.h"
#include "rules/vision_pass.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {

using CardRef = std::shared_ptr<const CardModel>;

inline constexpr Position kSquireCell{8, 4};
inline constexpr Position kOrcCell{8, 3};
inline constexpr int kSquireHp = 2;  // of 12: wounded, and below every wall, so that heals reach it
inline constexpr int kStartingFlow = 8;

inline bool isPlayedFromHand(const CardModel& card) {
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
                             packagedCard(slot == 0 ? "socket_white_076" : "socket_white_078"), opponentSeat, slot, 1);
        caster().scrapPile = {packagedCard("spell_white_043")};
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
    CardRef fodder = packagedCard("hero_jack_diamonds");  // a second card in the caster's hand, for discard costs
    UnitReading squireBefore{};
    UnitReading orcBefore{};
    std::vector<std::string> console;
};

// How one card is aimed (no aim: no targets), and what it must have changed.
struct PoolPlay {
    std::function<CardActivationTargets(PoolBoard&)> aim;
    std::function<void(PoolBoard&)> check;
};

// Every packaged spell and item by id, with its aim on the board and what its play must change.
const std::map<std::string, PoolPlay>& poolPlays();

}  // namespace quorvane::testing

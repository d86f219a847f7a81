// Every spell of the packaged pool, cast by the computer on one board where each has a target.

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/ai_spell_fixture.h"

namespace quorvane::testing {
namespace {

// What the computer did with one packaged spell: the success line it logged and what the sent
// "cast_spell" action names as its target.
struct PoolCase {
    // The path packagedCard loads and the source of the test's name. The instantiation below cuts
    // off as many characters as "minor_arcana/" has, so a path must begin with that folder, and
    // the rest must differ from row to row.
    const char* path;
    // Shown only when the row is printed; no check reads it.
    const char* kind;  // the kind of spell, as the pool has it
    const char* success;
    // Runs after the hand and flow are set and before the cast, for a row whose spell needs more
    // than the shared board offers.
    std::function<void(GameState&)> tweak{};
    // Left empty, this demands that the message carries no unit id, so the rows for area effects
    // also prove that no target is sent. The optional fields below work the same way.
    std::optional<std::string> unit{};  // the target's card name
    std::optional<Position> cell{};
    std::optional<std::string> socket{};  // "<owner> <slot>[, <owner> <slot>]"
    std::optional<std::string> swapWith{};
};

// Alice (the computer) has one injured knight (a slashing one) next to the river; Bob has a 2-HP goblin in sight, a
// continuous card face up in socket 1 and a face-down card in socket 3; Bob's scrap pile holds a white
// card of cost 3 (a heal of 3 for the balance spell).
class AISpellPoolTest : public AISpellTest, public ::testing::WithParamInterface<PoolCase> {
protected:
    // Holding is switched off here, because a reactive spell such as the "destroy" row would
    // otherwise be saved for a response window and nothing would be sent.
    AISpellPoolTest() {
        useController(eagerCaster(), AIConfig{.holdReactiveSpells = false});
        // The slash attack lets the knight through the manifest filter of
        // spell_neutral_tempered_edge, which turns down a unit that attacks with fire.
        knight = place(taggedUnit({.id = "knight", .name = "Knight", .hp = 10, .basicAttackManifests = {"slash"}},
                                  {{"threat_level", 5}}),
                       Player::player1, {8, 4});
        knight->currentHp = 4;
        goblin = place(taggedUnit({.id = "goblin", .name = "Goblin", .hp = 2}, {{"threat_level", 5}}), Player::player2,
                       {4, 10});
        // A face-up continuous card outscores a face-down trigger card, so the one-socket spell
        // expects slot 1 and the two-socket spell expects slot 1 first and slot 3 second.
        bob().sockets[1] =
            SocketedCard("bob_socket_1", packagedCard("minor_arcana/socket_white_076"), Player::player2, 1, 1, true);
        bob().sockets[3] =
            SocketedCard("bob_socket_3", packagedCard("minor_arcana/socket_white_053"), Player::player2, 3, 1, false);
        // White karma counts as plus, so the remainder is +3. That is at least the 2 the spell
        // needs and selects its heal branch, which goes to the knight.
        bob().scrapPile.push_back(makeSpellCard(3, "white", "spent_prayer"));
    }

    UnitRef knight;
    UnitRef goblin;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PoolCase; without it a failing row would be printed as raw bytes.
void PrintTo(const PoolCase& entry, std::ostream* out) {
    *out << entry.path << " (" << entry.kind << ")";
}

constexpr const char* kSpellCast = "  -> SUCCESS! Spell cast";

// Rows are filled by position, so an empty pair of braces stands for a skipped field: the swap row
// skips tweak, cell and socket to set unit to Knight and swapWith to Goblin. The discard row adds
// a second card to the hand, since the spell itself cannot pay its own cost. The meteor row
// expects the goblin's own cell, (4, 10).
const std::vector<PoolCase> kPackagedSpells = {
    {"minor_arcana/spell_black_046", "damage", kSpellCast, {}, "Goblin"},
    {"minor_arcana/spell_black_047", "debuff", kSpellCast, {}, "Goblin"},
    {"minor_arcana/spell_black_049", "stat debuff", kSpellCast, {}, "Goblin"},
    {"minor_arcana/spell_neutral_unweave", "dispel", kSpellCast, {}, "Goblin"},
    {"minor_arcana/spell_black_052", "destroy (reactive, paid in HP)", kSpellCast, {}, "Goblin"},
    {"minor_arcana/spell_black_048", "damage to all in sight", kSpellCast},
    {"minor_arcana/spell_black_054", "damage to all enemies", kSpellCast},
    {"minor_arcana/spell_black_051", "hostile token", kSpellCast},
    {"minor_arcana/spell_white_040", "heal", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_white_041", "heal target", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_white_039", "cleanse", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_white_042", "heal the weakest", kSpellCast},
    {"minor_arcana/spell_white_044", "heal all", kSpellCast},
    {"minor_arcana/spell_neutral_burst_of_speed", "buff", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_neutral_sharpen_blade", "buff", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_neutral_tempered_edge", "stat buff", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_white_043", "shield", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_white_045", "immunity and draw", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_neutral_karmic_balance", "karmic balance (heal)", kSpellCast, {}, "Knight"},
    {"minor_arcana/spell_neutral_jokers_gambit", "gambit", kSpellCast},
    {"minor_arcana/spell_black_050", "flow for a discard", "  -> SUCCESS! Cast Soul Bargain (discarding 1 card(s))",
     [](GameState& state) { state.player1.hand.push_back(makeUnitCard({.id = "scrap_paper"})); }},
    {"minor_arcana/spell_neutral_planar_swap", "swap", "  -> SUCCESS! Swap spell cast", {}, "Knight", {}, {}, "Goblin"},
    {"minor_arcana/spell_neutral_lumenar_severance",
     "socket",
     "  -> SUCCESS! Socket-targeting spell cast",
     {},
     {},
     {},
     "player2 1"},
    {"minor_arcana/spell_neutral_twin_severance",
     "two sockets",
     "  -> SUCCESS! Dual socket-targeting spell cast",
     {},
     {},
     {},
     "player2 1, player2 3"},
    {"minor_arcana/spell_neutral_meteor_call",
     "area damage",
     "  -> SUCCESS! Meteor Call cast",
     {},
     {},
     Position{4, 10}},
    {"minor_arcana/spell_neutral_fire_totem",
     "structure in sight",
     "  -> SUCCESS! Structure placed",
     {},
     {},
     Position{3, 9}},
    {"minor_arcana/spell_neutral_stone_barricade",
     "structure in the base",
     "  -> SUCCESS! Structure placed",
     {},
     {},
     Position{12, 5}},
    {"minor_arcana/spell_neutral_raise_bridge", "bridge", "  -> SUCCESS! Structure placed", {}, {}, Position{7, 4}},
    {"minor_arcana/spell_neutral_overgrowth", "bush", "  -> SUCCESS! Structure placed", {}, {}, Position{8, 3}},
};

TEST_P(AISpellPoolTest, CastsThePackagedSpellAtItsTarget) {
    const PoolCase& entry = GetParam();
    const CardRef card = packagedCard(entry.path);
    alice().hand = {card};
    alice().flow = 10;
    // The tweak comes after the hand is assigned, or the assignment would wipe out the card it
    // adds. It appends, so the spell stays at index 0.
    if (entry.tweak)
        entry.tweak(state());
    // Names are collected before the cast, so a target can still be named if the spell removes it
    // from the board.
    std::map<std::string, std::string> names;
    for (const UnitRef& unit : state().allUnits())
        names[unit->instanceId] = unit->card->name;

    castSpells();

    EXPECT_TRUE(logged(entry.success)) << ::testing::PrintToString(reasons());
    // This has to be an assertion that stops the test, because front() on an empty list is
    // undefined.
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(reasons());
    const GameActionMessage& message = sent.front();
    EXPECT_EQ(message.action, "cast_spell");
    EXPECT_EQ(message.cardId, card->id);
    EXPECT_EQ(message.cardIndex, 0);
    EXPECT_TRUE(std::find(alice().hand.begin(), alice().hand.end(), card) == alice().hand.end());

    // An id that belongs to no unit on the board is returned as it is, so a mismatch shows the
    // stray id instead of throwing from at().
    const auto unitName = [&names](const std::optional<std::string>& id) -> std::optional<std::string> {
        if (!id)
            return std::nullopt;
        return names.contains(*id) ? names.at(*id) : *id;
    };
    EXPECT_EQ(unitName(message.unitId), entry.unit);
    EXPECT_EQ(unitName(message.targetUnitId2), entry.swapWith);
    EXPECT_EQ(message.position, entry.cell);
    // Rebuilds the text form used in the table: owner "player2" with slot 1 gives "player2 1", and
    // a second socket in slot 3 extends it to "player2 1, player2 3". An owner sent without a slot
    // shows up as -1, which matches no row.
    std::optional<std::string> socket;
    if (message.targetSocketOwner)
        socket = *message.targetSocketOwner + " " + std::to_string(message.slotIndex.value_or(-1));
    if (message.targetSocketOwner2)
        *socket += ", " + *message.targetSocketOwner2 + " " + std::to_string(message.slotIndex2.value_or(-1));
    EXPECT_EQ(socket, entry.socket);
}

INSTANTIATE_TEST_SUITE_P(PackagedSpells, AISpellPoolTest, ::testing::ValuesIn(kPackagedSpells),
                         [](const ::testing::TestParamInfo<PoolCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so other characters are replaced.
                             std::string name =
                                 std::string(info.param.path).substr(std::string("minor_arcana/").size());
                             // The cast to unsigned char matters because isalnum is undefined for
                             // negative values other than EOF.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace quorvane::testing

/*
 * Drives the card activation executor through both halves of a play, starting and resolving, and
 * checks what each half changes. A start either refuses with a text or puts the play on display,
 * or behind the one already there; the card stays in the hand until resolve carries the play out.
 * Alice plays as player1 on a shared summon fixture that also records logs, sink entries,
 * diagnostics and summons. Refusals run as a table of small plays against a fresh fixture, while
 * the later tests follow single plays from payment to the board or the scrap pile.
 */
#include "match/card_activation_executor.h"

#include <functional>

#include <gmock/gmock.h>

#include "summon_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::makeUnitCard;
using testing::packagedCard;
using CardRef = std::shared_ptr<const CardModel>;

// The trip through JSON yields a private card, so the shared packaged card keeps its own equip
// cost. The result is a different pointer, so a test has to put this very copy in the hand and
// play it, not the original. The card must have an item configuration, since it is dereferenced
// unchecked.
CardRef withEquipCost(const CardRef& card, int equipCost) {
    auto copy = std::make_shared<CardModel>(CardModel::fromJson(card->toJson()));
    copy->itemConfig->equipCost = equipCost;
    return copy;
}

// The match member is made public again because the plays in the refusal table are plain lambdas
// outside the class, which reach it through a reference to the fixture.
class ActivationTest : public testing::SummonFixture {
public:
    using SummonFixture::match;

    // Both units stand on the board in each test. Alice's champion is the one that pays HP or is
    // wrongly offered as a tribute. The Raider at (3, 7) is out of Alice's sight, which the
    // unseen-trap test and the strike with no visible target depend on.
    ActivationTest() {
        champion = match.placeChampion(Player::player1, {13, 7}, {.name = "Champion"});
        raider = match.place({.card = {.name = "Raider"}, .owner = Player::player2, .at = {3, 7}});
    }

    // The name is copied, not moved, because the recipe needs it twice, for the id and for the
    // label. No owner is given, and the tests use the unit as one of Alice's.
    UnitRef unitAt(Position at, std::string name, std::vector<CardEffect> effects = {}) {
        return match.place({.card = {.id = "unit_" + name, .name = name, .effects = std::move(effects)}, .at = at});
    }
    // Of the two slots the first takes weapons, so a sword equipped to this unit is looked for in
    // slot 0.
    UnitRef knightAt(Position at) {
        return match.place({.card = {.name = "Knight", .itemSlots = 2, .itemSlotTypes = {"weapon", "any"}}, .at = at});
    }
    // Braced initialisers are evaluated from left to right, so the id is built while the name
    // still holds its text, before the move empties it.
    CardRef named(std::string name) { return makeUnitCard({.id = "card_" + name, .name = std::move(name)}); }
    // Keeps the order of the pile, so a test can check not just which cards lie there but in what
    // sequence they arrived.
    std::vector<std::string> names(const std::vector<CardRef>& cards) const {
        std::vector<std::string> result;
        for (const CardRef& card : cards)
            result.push_back(card->name);
        return result;
    }

    // Plays the card from the given hand and checks that the refusal left hand, Flow, board, piles, logs
    // and the activation manager as they were.
    std::optional<std::string> refusedPlay(std::vector<CardRef> hand, const CardRef& card,
                                           CardActivationTargets targets = {}) {
        // The hand is replaced before the snapshot is taken. A case can therefore leave the played
        // card out on purpose, as the first row of the table does with an empty hand.
        alice().hand = std::move(hand);
        // This copies the card pointers, so the later comparison catches a card that was reordered
        // or swapped for an equal copy, not just a changed count.
        const auto handBefore = alice().hand;
        const int flowBefore = alice().flow;
        const auto unitsBefore = match->unitsById.size();
        auto refusal = activations.startActivation(card, std::move(targets));
        EXPECT_EQ(alice().hand, handBefore);
        EXPECT_EQ(alice().flow, flowBefore);
        EXPECT_EQ(match->unitsById.size(), unitsBefore);
        // The pile must be empty outright, not merely unchanged. A case whose preparation scraps a
        // card has to clear the pile before it calls this helper.
        EXPECT_TRUE(alice().scrapPile.empty());
        EXPECT_TRUE(newLog().empty());
        // Nothing may be on display afterwards, so a refused play leaves no activation behind that
        // a later resolve could pick up.
        EXPECT_FALSE(manager.currentActivation());
        return refusal;
    }

    UnitRef champion;
    UnitRef raider;
};

// ---- Refusals ----

struct RefusedPlay {
    const char* name;
    // Prepares the match if the case needs it, then returns the refusal. It receives the fixture
    // of the running test, so preparations of one case do not reach the next.
    std::function<std::optional<std::string>(ActivationTest&)> play;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedPlay. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RefusedPlay& play, std::ostream* out) {
    *out << play.name;
}

// The first base brings the board and the helpers, the second brings GetParam, so one fixture
// serves both plain and table-driven tests.
class ActivationRefusalTest : public ActivationTest, public ::testing::WithParamInterface<RefusedPlay> {};

TEST_P(ActivationRefusalTest, ARefusedPlayNamesTheFirstBrokenRuleAndChangesNothing) {
    // The left side is an optional. A play that is wrongly accepted yields nullopt, which equals
    // no text, so it fails here just as a wrong message does.
    EXPECT_EQ(GetParam().play(*this), GetParam().expected);
}

// These have static storage, so the captureless lambdas in the table below can name them. Sharing
// one object per card also matters: hands, piles and board units are compared with them by
// pointer.
const CardRef kOverlord = packagedCard("unit_black_036");      // 5 Flow, tributes 2 non-champion non-structure units
const CardRef kSoulBargain = packagedCard("spell_black_050");  // 1 Flow, discards 1 card
const CardRef kUnmaking = packagedCard("spell_black_052");     // 4 Flow, pays 3 champion HP
const CardRef kSnareNet = packagedCard("trap_snare_net");      // 1 Flow, on grass, stone floor or bush
const CardRef kSword = packagedCard("item_sword_of_dawn");     // 2 Flow, a weapon

// The expected text also pins the order of the checks. The Demon Overlord played with 3 Flow and
// no tributes breaks two rules, yet the Flow text is expected, so cost is judged before tributes.
// When adding a case, keep everything else about the play legal, unless the order itself is the
// point.
const RefusedPlay kRefusedPlays[] = {
    {"card not in hand", [](ActivationTest& t) { return t.refusedPlay({}, kSoulBargain); }, "Card not in hand"},
    {"too little Flow",
     [](ActivationTest& t) {
         t.match.flow(Player::player1, 3);
         return t.refusedPlay({kOverlord}, kOverlord);
     },
     "Not enough Flow (need 5, have 3)"},
    {"outside the main phase",
     [](ActivationTest& t) {
         // The cell is one that accepts this net in the main phase, as the trap tests below show,
         // so the phase is what the refusal is about.
         t.match.phase(GamePhase::battlePhase);
         return t.refusedPlay({kSnareNet}, kSnareNet, {.targetPosition = Position{12, 5}});
     },
     "Can only play cards during Main Phase"},
    {"a second hero",
     [](ActivationTest& t) {
         // The same card is placed on the board and held in the hand. The cell asked for is a
         // different one, so the refusal comes from controlling the hero and not from an occupied
         // cell.
         auto king = packagedCard("hero_king_clubs");
         t.match.place({.cardRef = king, .at = {12, 9}});
         return t.refusedPlay({king}, king, {.targetPosition = Position{12, 6}});
     },
     "You already control a King of Clubs"},
    {"no tribute chosen", [](ActivationTest& t) { return t.refusedPlay({kOverlord}, kOverlord); },
     "Card requires tribute - select 2 units to sacrifice"},
    {"too few tributes",
     [](ActivationTest& t) {
         // One unit against the two required: the text reports both numbers, so the player can
         // tell how many are still lacking.
         auto imp = t.unitAt({10, 3}, "Imp");
         return t.refusedPlay({kOverlord}, kOverlord, {.tributeUnits = std::vector<UnitRef>{imp}});
     },
     "Need 2 tribute units (selected 1)"},
    {"one unit named twice",
     [](ActivationTest& t) {
         // The list has two entries but names one unit, and the text says 1 was selected. Repeats
         // are counted once, so a unit cannot pay for two tributes.
         auto imp = t.unitAt({10, 3}, "Imp");
         return t.refusedPlay({kOverlord}, kOverlord, {.tributeUnits = std::vector<UnitRef>{imp, imp}});
     },
     "Need 2 tribute units (selected 1)"},
    {"the champion as tribute",
     [](ActivationTest& t) {
         // Two distinct units satisfy the count, so the refusal must come from looking at each
         // chosen unit. It names the one at fault, not the Imp, which would have been accepted.
         auto imp = t.unitAt({10, 3}, "Imp");
         return t.refusedPlay({kOverlord}, kOverlord, {.tributeUnits = std::vector<UnitRef>{imp, t.champion}});
     },
     "Champion cannot be tributed for this summon"},
    {"an enemy as tribute",
     [](ActivationTest& t) {
         auto imp = t.unitAt({10, 3}, "Imp");
         return t.refusedPlay({kOverlord}, kOverlord, {.tributeUnits = std::vector<UnitRef>{imp, t.raider}});
     },
     "Raider cannot be tributed for this summon"},
    {"a tribute for a card that asks none",
     [](ActivationTest& t) {
         // The Squire needs no tribute and its cell is legal, yet the list is still examined.
         // Superfluous tributes are not silently ignored, since resolving sacrifices whatever was
         // chosen.
         auto knight = t.named("Squire");
         return t.refusedPlay({knight}, knight,
                              {.targetPosition = Position{12, 6}, .tributeUnits = std::vector<UnitRef>{t.raider}});
     },
     "Raider cannot be tributed for this summon"},
    {"a cell outside the zone",
     [](ActivationTest& t) {
         auto knight = t.named("Squire");
         return t.refusedPlay({knight}, knight, {.targetPosition = Position{3, 5}});
     },
     "Can only place units in your deployment zone"},
    {"a socket card",
     [](ActivationTest& t) {
         // Socket cards are not started through this executor. The last test of the activation
         // fixture shows that one already on display still resolves without effect.
         auto socket = packagedCard("socket_white_053");
         return t.refusedPlay({socket}, socket);
     },
     "Unknown card type"},
    {"an item for an enemy",
     [](ActivationTest& t) { return t.refusedPlay({kSword}, kSword, {.targetUnit = t.raider}); },
     "Can only equip items to your own units"},
    {"an item for a unit that left",
     [](ActivationTest& t) {
         // The test's reference outlives the removal, so the play names a unit that exists as an
         // object but no longer stands on the board.
         auto knight = t.knightAt({11, 7});
         t.match->removeUnit(knight);
         // The helper insists on an empty scrap pile, so anything the removal left there has to go
         // before the play.
         t.match->player1.scrapPile.clear();
         return t.refusedPlay({kSword}, kSword, {.targetUnit = knight});
     },
     "Target unit cannot equip this item"},
    {"an item whose equip cost is out of reach",
     [](ActivationTest& t) {
         // The sword costs 2 and equipping it 2 more, so 4 is needed. With 3 Flow the card alone
         // would be affordable; the refusal shows that both costs are checked at the start
         // although they are paid when the item resolves.
         t.match.flow(Player::player1, 3);
         auto sword = withEquipCost(kSword, 2);
         return t.refusedPlay({sword}, sword, {.targetUnit = t.knightAt({11, 7})});
     },
     "Not enough Flow (need 4, have 3)"},
    {"nothing visible to strike",
     [](ActivationTest& t) {
         // The Raider is on the board during this play. It is the lack of sight, not the lack of
         // enemies, that leaves the spell without a target.
         auto storm = packagedCard("spell_black_048");
         return t.refusedPlay({storm}, storm);
     },
     "No visible enemy units to target"},
    {"nobody to heal",
     [](ActivationTest& t) {
         auto heal = packagedCard("spell_white_044");
         return t.refusedPlay({heal}, heal);
     },
     "No damaged allies to heal"},
    {"thin decks for a gambit",
     [](ActivationTest& t) {
         auto gambit = packagedCard("spell_neutral_jokers_gambit");
         return t.refusedPlay({gambit}, gambit);
     },
     "Both players need at least 5 cards in their deck"},
    {"no card left to discard", [](ActivationTest& t) { return t.refusedPlay({kSoulBargain}, kSoulBargain); },
     "Need 1 cards to discard (have 0)"},
    {"no discard chosen",
     [](ActivationTest& t) {
         // Ash could be discarded here, so the text counts what was selected. In the row above the
         // spell is the whole hand and the text counts what is available instead: 0, because the
         // card being played does not count as its own discard.
         return t.refusedPlay({t.named("Ash"), kSoulBargain}, kSoulBargain);
     },
     "Need 1 cards to discard (selected 0)"},
    {"a discard past the hand",
     [](ActivationTest& t) {
         // A hand of two has the indices 0 and 1, so 2 is the first one past the end. The bound is
         // checked at the start, before resolving ever uses the index to take a card out.
         return t.refusedPlay({t.named("Ash"), kSoulBargain}, kSoulBargain,
                              {.discardedCardIndices = std::vector<int>{2}});
     },
     "Invalid discard selection"},
    {"the same discard twice",
     [](ActivationTest& t) {
         // Index 0 on its own would be a good choice, so the repetition is what is refused. This
         // differs from tributes, where a repeated unit is merely counted once.
         return t.refusedPlay({t.named("Ash"), kSoulBargain, t.named("Bone")}, kSoulBargain,
                              {.discardedCardIndices = std::vector<int>{0, 0}});
     },
     "Invalid discard selection"},
    {"the spell as its own discard",
     [](ActivationTest& t) {
         // The hand has Ash at 0 and the spell at 1. The index is within range, but it points at
         // the card being played.
         return t.refusedPlay({t.named("Ash"), kSoulBargain}, kSoulBargain,
                              {.discardedCardIndices = std::vector<int>{1}});
     },
     "Invalid discard selection"},
    {"a champion too weak to pay",
     [](ActivationTest& t) {
         // The boundary case: the price is 3 and the champion has exactly 3. Paying may not bring
         // the champion to zero, so more HP than the price is needed.
         t.champion->currentHp = 3;
         return t.refusedPlay({kUnmaking}, kUnmaking, {.targetUnit = t.raider});
     },
     "Not enough HP to pay (need 3, champion has 3)"},
    {"a trap without a cell", [](ActivationTest& t) { return t.refusedPlay({kSnareNet}, kSnareNet); },
     "Invalid tile position"},
    {"a trap on the river",
     [](ActivationTest& t) {
         // This cell is neither grass, stone floor nor bush, the three tile types the net accepts.
         return t.refusedPlay({kSnareNet}, kSnareNet, {.targetPosition = Position{7, 4}});
     },
     "This trap cannot be placed on this tile type"},
    {"a socket slot past the five",
     [](ActivationTest& t) {
         // The socket owner is given along with the slot, so the slot number is the part of the
         // target that is out of range.
         auto spell = makeSpellCard(1);
         return t.refusedPlay({spell}, spell, {.targetSocketOwner = Player::player2, .targetSocketSlot = 7});
     },
     "Invalid socket slot"},
};

INSTANTIATE_TEST_SUITE_P(Plays, ActivationRefusalTest, ::testing::ValuesIn(kRefusedPlays),
                         [](const ::testing::TestParamInfo<RefusedPlay>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite. "a trap on the river" becomes
                             // "a_trap_on_the_river", so two rows must not differ in punctuation
                             // alone.
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// ---- Starting ----

TEST_F(ActivationTest, APlayPaysItsReducedCostAtOnceAndWaitsBehindThePlayOnDisplay) {
    // The reduction is for spells: the spell of cost 4 takes 3 from the 10 Flow and leaves 7. The
    // net that follows pays its full 1 and leaves 6.
    unitAt({12, 9}, "Acolyte", {makeEffect("passive", "spell_cost_reduction", 1)});
    auto spell = makeSpellCard(4);
    auto sword = kSword;
    auto knight = knightAt({11, 7});
    alice().hand = {spell, kSnareNet, sword};

    EXPECT_EQ(activations.startActivation(spell), std::nullopt);
    EXPECT_EQ(alice().flow, 7);
    EXPECT_EQ(activations.startActivation(kSnareNet, {.targetPosition = Position{12, 5}}), std::nullopt);
    EXPECT_EQ(activations.startActivation(sword, {.targetUnit = knight}), std::nullopt);

    EXPECT_EQ(alice().flow, 6);  // the item pays when it resolves
    // The first play goes on display and the later ones queue in the order they were started.
    // Resolve works on the displayed one, so this order is also the order of effects.
    ASSERT_TRUE(manager.currentActivation());
    EXPECT_EQ(manager.currentActivation()->type, CardActivationType::spell);
    ASSERT_EQ(manager.pendingActivations().size(), 2u);
    EXPECT_EQ(manager.pendingActivations()[0].type, CardActivationType::trap);
    EXPECT_EQ(manager.pendingActivations()[1].type, CardActivationType::equipment);
    EXPECT_EQ(alice().hand.size(), 3u);  // cards leave the hand when they resolve
}

// ---- Resolving ----

TEST_F(ActivationTest, ATributeSummonSacrificesEveryChosenUnitBeforeTheUnitEnters) {
    // From 9 Flow the Overlord takes 5 at the start, leaving 4, and the Imp's tribute effect
    // returns 2 during resolve, which makes 6. The two checks on Flow below separate these
    // moments.
    match.flow(Player::player1, 9, 10);
    auto imp = unitAt({10, 3}, "Imp", {makeEffect("on_tribute", "gain_flow", 2)});
    auto ghoul = unitAt({10, 4}, "Ghoul");
    auto bat = unitAt({10, 5}, "Bat");
    alice().hand = {kOverlord};

    // Three tributes where two are asked: all three are given.
    ASSERT_EQ(activations.startActivation(kOverlord, {.targetPosition = Position{12, 6},
                                                      .tributeUnits = std::vector<UnitRef>{imp, ghoul, bat}}),
              std::nullopt);
    EXPECT_EQ(alice().flow, 4);
    EXPECT_EQ(activations.resolve(), std::nullopt);

    // The units are looked up by id because the references held here stay valid after a unit has
    // left the board.
    for (const UnitRef& unit : {imp, ghoul, bat})
        EXPECT_EQ(match->getUnitById(unit->instanceId), nullptr) << unit->card->name;
    EXPECT_EQ(alice().flow, 6);
    const UnitRef& overlord = match->getUnitAt({12, 6});
    ASSERT_TRUE(overlord);
    EXPECT_EQ(overlord->card, kOverlord);
    // The pile follows the order in which the tributes were chosen, so resolving must walk the
    // selection as given.
    EXPECT_THAT(names(alice().scrapPile), ElementsAre("Imp", "Ghoul", "Bat"));
    EXPECT_TRUE(alice().hand.empty());
    EXPECT_FALSE(manager.currentActivation());
    // The Imp's grant stands before the line that it was tributed: the tribute effect runs first
    // and the sacrifice is reported after it. The summon comes last, once all the tributes are
    // gone.
    EXPECT_THAT(newLog(), ElementsAre("Imp grants 2 Flow on tribute", "Alice tributed Imp", "Alice tributed Ghoul",
                                      "Alice tributed Bat", "Alice summoned Demon Overlord at Position(12, 6)"));
    EXPECT_THAT(sink->entries,
                ElementsAre("effect Imp grants 2 Flow on tribute", "effect Tributed Imp", "effect Tributed Ghoul",
                            "effect Tributed Bat", "summon Demon Overlord at Position(12, 6)"));
    EXPECT_THAT(played(), ElementsAre("sacrifice_unit", "sacrifice_unit", "sacrifice_unit"));
    // The diagnostics hold further lines from the same resolve, so these checks look for one line
    // each and not for the whole list.
    EXPECT_THAT(diagnostics, Contains("[CardActivationExecutor] resolve: Demon Overlord, type: "
                                      "CardActivationType.summon"));
    EXPECT_THAT(diagnostics, Contains("[CardActivationExecutor]   -> Sacrificing Imp at Position(10, 3)"));
    EXPECT_THAT(summoned, ElementsAre(overlord->instanceId));
    EXPECT_THAT(summonEffects, ElementsAre("Demon Overlord at Position(12, 6)"));
    // Three units left and one entered, yet auras are refreshed once. The refresh belongs to the
    // finished summon and not to each sacrifice.
    EXPECT_EQ(auraRefreshes, 1);
}

TEST_F(ActivationTest, AUnitClickedIntoPlaceAndOneReplayedWithItsCellAreBuiltAlike) {
    // Sanctum of Renewal grants +2 HP to units summoned next to it; the Rolling Bulwark is a structure.
    match.place({.cardRef = packagedCard("castle_king_spades"),
                 .at = {13, 5},
                 .placement = {.category = UnitCategory::building}});
    // A private copy is needed because an effect is added to it. Changing the packaged card would
    // leak the taunt into anything else that uses it.
    auto bulwark = std::make_shared<CardModel>(CardModel::fromJson(packagedCard("unit_white_023")->toJson()));
    bulwark->effects.push_back(makeEffect("passive", "taunt"));
    const CardRef card = bulwark;
    alice().hand = {card, card};
    const std::size_t unitsBefore = match->unitsById.size();

    // By a click: the card resolves without a cell, then the unit is placed.
    ASSERT_EQ(activations.startActivation(card), std::nullopt);
    // Without a cell, resolving ends the cast but puts no unit on the board. The count below
    // proves that, and the placement call must follow to bring the unit in.
    EXPECT_EQ(activations.resolve(), std::nullopt);
    EXPECT_THAT(newLog(), ElementsAre("Alice casts Rolling Bulwark"));
    EXPECT_EQ(match->unitsById.size(), unitsBefore);
    ASSERT_EQ(summons.placeUnitAfterCast(card, {12, 6}), std::nullopt);
    // As a peer replays it: the cell comes with the play.
    ASSERT_EQ(activations.startActivation(card, {.targetPosition = Position{14, 6}}), std::nullopt);
    EXPECT_EQ(activations.resolve(), std::nullopt);

    const UnitRef& clicked = match->getUnitAt({12, 6});
    const UnitRef& replayed = match->getUnitAt({14, 6});
    ASSERT_TRUE(clicked && replayed);
    // Both cells touch the Sanctum at (13, 5) diagonally, so both units get its +2 and end at 16
    // HP. A path that skipped the neighbour bonus, the structure flags or the passive status would
    // show up here.
    for (const UnitRef& unit : {clicked, replayed}) {
        EXPECT_EQ(unit->category, UnitCategory::building);
        EXPECT_TRUE(unit->blocksMovement);
        EXPECT_TRUE(unit->blocksVision);
        EXPECT_EQ(unit->currentHp, 16);
        EXPECT_EQ(unit->maxHp(), 16);
        EXPECT_TRUE(unit->hasStatus("taunt"));
    }
    EXPECT_EQ(clicked->statusEffects, replayed->statusEffects);
    EXPECT_EQ(summoned.size(), 2u);
    EXPECT_EQ(auraRefreshes, 2);
    // Ten Flow falls to 4 over two plays of the same card, 3 each, so the clicked placement does
    // not charge a second time.
    EXPECT_EQ(alice().flow, 4);
    EXPECT_TRUE(alice().hand.empty());
}

TEST_F(ActivationTest, ASummonWhoseCellWasTakenMeanwhileFailsButIsSpent) {
    auto squire = named("Squire");
    alice().hand = {squire};
    ASSERT_EQ(activations.startActivation(squire, {.targetPosition = Position{12, 6}}), std::nullopt);
    // The cell was free when the play started, so the start had no reason to refuse. The check has
    // to be made again at resolve, and this unit makes it fail.
    unitAt({12, 6}, "Intruder");

    EXPECT_EQ(activations.resolve(), "Failed to place unit");

    EXPECT_FALSE(manager.currentActivation());
    EXPECT_EQ(match->getUnitAt({12, 6})->card->name, "Intruder");
    EXPECT_TRUE(alice().hand.empty());
    // The cost was taken at the start and is not returned when the placement fails.
    EXPECT_EQ(alice().flow, 10 - squire->cost);
    EXPECT_TRUE(summoned.empty());
    // The card is not lost: it lies in the scrap pile.
    EXPECT_THAT(names(alice().scrapPile), ElementsAre("Squire"));
}

TEST_F(ActivationTest, AUnitCastFromASocketLeavesTheCopyInTheHandAlone) {
    // The slot gave up its card when the cast began; the same card in the hand is another copy.
    const auto squire = named("Squire");
    for (const std::optional<Position> cell : {std::optional<Position>(), std::optional<Position>(Position{12, 6})}) {
        SCOPED_TRACE(cell ? "cast on its cell" : "placed after the cast");
        // Both rounds share one fixture, so hand and waiting list are set anew. The round without
        // a cell runs first and leaves (12, 6) free for the second.
        alice().hand = {squire};
        alice().cardsAwaitingPlacement.clear();
        // The trailing 0 is the socket slot the cast comes from. Leaving it out would make this a
        // play from the hand, which would use up the Squire held there.
        ASSERT_EQ(activations.startActivation(squire, {.targetPosition = cell}, 0), std::nullopt);
        EXPECT_EQ(activations.resolve(), std::nullopt);

        EXPECT_THAT(names(alice().hand), ElementsAre("Squire"));
        // A cast without a cell leaves its card waiting for a placement, while a cast with a cell
        // has nothing left to place.
        EXPECT_EQ(alice().cardsAwaitingPlacement.size(), cell ? 0u : 1u);
        if (cell) {
            ASSERT_TRUE(match->getUnitAt(*cell));
            EXPECT_EQ(match->getUnitAt(*cell)->card, squire);
        }
    }
}

TEST_F(ActivationTest, ASpellPaysItsDiscardsFromTheHighestIndexThenGoesToTheScrapPile) {
    alice().hand = {named("Ash"), kSoulBargain, named("Bone"), named("Coin")};

    // The hand is Ash 0, Soul Bargain 1, Bone 2, Coin 3. Taking index 2 first removes Bone and
    // leaves index 0 on Ash. Taking 0 first would shift the rest, and index 2 would then hit Coin.
    // Two cards are given where one is asked, and both are discarded.
    ASSERT_EQ(activations.startActivation(kSoulBargain, {.discardedCardIndices = std::vector<int>{0, 2}}),
              std::nullopt);
    EXPECT_EQ(activations.resolve(), std::nullopt);

    EXPECT_THAT(names(alice().hand), ElementsAre("Coin"));
    EXPECT_THAT(names(alice().scrapPile), ElementsAre("Bone", "Ash", "Soul Bargain"));
    EXPECT_THAT(newLog(), ElementsAre("  \u2192 Discarded Bone", "  \u2192 Discarded Ash", "Alice cast Soul Bargain"));
    EXPECT_THAT(sink->entries, ElementsAre("spell Soul Bargain"));
    EXPECT_THAT(dispatched, ElementsAre("Soul Bargain"));
    EXPECT_THAT(spellEvents, ElementsAre("Soul Bargain"));
    EXPECT_THAT(diagnostics, Contains("[SpellResolve] Discarded Bone as cast cost"));
    EXPECT_FALSE(manager.currentActivation());
}

TEST_F(ActivationTest, ATrapCardIsSetOnItsTileAndNeverVanishes) {
    alice().hand = {kSnareNet, kSnareNet};
    ASSERT_EQ(activations.startActivation(kSnareNet, {.targetPosition = Position{12, 5}}), std::nullopt);
    // A second net for the same tile passes while the first waits on display.
    ASSERT_EQ(activations.startActivation(kSnareNet, {.targetPosition = Position{12, 5}}), std::nullopt);
    // Both nets cost 1 and have already been paid for, although neither lies on the tile yet.
    EXPECT_EQ(alice().flow, 8);

    EXPECT_EQ(activations.resolve(), std::nullopt);
    const Tile& tile = *match->getTile({12, 5});
    ASSERT_EQ(tile.traps.size(), 1u);
    const TileTrap& trap = tile.traps.front();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the id is left open.
    EXPECT_EQ(trap.id.rfind("trap_", 0), 0u);
    EXPECT_EQ(trap.cardId, "trap_snare_net");
    EXPECT_EQ(trap.owner, Player::player1);
    EXPECT_EQ(trap.trapType, TrapType::mechanical);
    EXPECT_THAT(trap.triggerTypes, ElementsAre(TrapTriggerType::onSummon));
    EXPECT_EQ(trap.targetMode, TrapTargetMode::opponent);
    EXPECT_EQ(trap.allowedTileTypes, (std::vector<TileType>{TileType::grass, TileType::stoneFloor, TileType::bush}));
    EXPECT_EQ(trap.cost, 1);
    EXPECT_EQ(trap.effects.size(), 1u);
    EXPECT_THAT(newLog(), ElementsAre("Alice set Snare Net"));
    EXPECT_THAT(sink->entries, ElementsAre("socket Snare Net face-down"));

    // The second finds the tile taken by its own trap: the card is not lost, it goes to the scrap pile.
    EXPECT_EQ(activations.resolve(), "You already have a trap on this tile");
    EXPECT_EQ(tile.traps.size(), 1u);
    EXPECT_TRUE(alice().hand.empty());
    EXPECT_THAT(names(alice().scrapPile), ElementsAre("Snare Net"));
    EXPECT_THAT(newLog(), ElementsAre("Alice set Snare Net - fizzled (You already have a trap on this tile)"));
    EXPECT_FALSE(manager.currentActivation());
}

// The seat does not see the enemy on the cell: the refusal does not tell what stands there, and the trap
// is paid for and lost, so that trying the fog costs what the act costs.
TEST_F(ActivationTest, ATrapUnderAnUnseenEnemyIsRefusedWithoutNamingItAndLost) {
    alice().hand = {kSnareNet};
    const int flowBefore = alice().flow;
    // This is the Raider's cell, which Alice cannot see. Unlike the refusals in the table, this
    // one has side effects, so it cannot go through the helper that demands an unchanged match.
    EXPECT_EQ(activations.startActivation(kSnareNet, {.targetPosition = Position{3, 7}}),
              "Something unseen blocks this tile");
    EXPECT_TRUE(alice().hand.empty());
    EXPECT_EQ(alice().flow, flowBefore - 1);
    EXPECT_EQ(alice().scrapPile, std::vector<CardRef>{kSnareNet});
    EXPECT_TRUE(match->getTile({3, 7})->traps.empty());
    EXPECT_FALSE(manager.currentActivation());
}

TEST_F(ActivationTest, AnItemIsPaidAndEquippedWhenItResolvesOrFizzlesIntoTheScrapPile) {
    // The sword costs 2 and equipping 1, so a successful equip takes 3 and leaves 7 of 10.
    auto sword = withEquipCost(kSword, 1);
    auto knight = knightAt({11, 7});
    auto doomed = knightAt({11, 8});
    alice().hand = {sword, sword};
    ASSERT_EQ(activations.startActivation(sword, {.targetUnit = knight}), std::nullopt);
    // A play that names no carrier is refused before anything is paid.
    EXPECT_EQ(activations.startActivation(sword), "Choose a target for Sword of Dawn");
    ASSERT_EQ(activations.startActivation(sword, {.targetUnit = doomed}), std::nullopt);
    // Two plays are under way and still nothing is paid: an item's price falls due at resolve,
    // when it is known whether the carrier is still there.
    EXPECT_EQ(alice().flow, 10);

    EXPECT_EQ(activations.resolve(), std::nullopt);
    EXPECT_EQ(alice().flow, 7);
    EXPECT_TRUE(knight->getEquippedItem(0));
    EXPECT_THAT(played(), ElementsAre("equipment_equip"));
    EXPECT_THAT(newLog(), ElementsAre("Alice equipped Sword of Dawn to Knight"));
    EXPECT_THAT(sink->entries, ElementsAre("effect Equipped Sword of Dawn to Knight"));
    EXPECT_TRUE(alice().scrapPile.empty());

    match->removeUnit(doomed);
    // Clears whatever the removal scrapped, so that the fizzled sword is the only card the last
    // check can find.
    alice().scrapPile.clear();
    EXPECT_EQ(activations.resolve(), std::nullopt);
    // The fizzled item takes its card cost of 2, from 7 to 5, but not the equip cost of 1, since
    // nothing was equipped. It also counts as resolved and returns no error.
    EXPECT_EQ(alice().flow, 5);
    EXPECT_THAT(newLog(), ElementsAre("Alice cast Sword of Dawn - fizzled (invalid target)"));
    EXPECT_THAT(names(alice().scrapPile), ElementsAre("Sword of Dawn"));
    EXPECT_TRUE(alice().hand.empty());
}

// From the start of its play until it resolves, a card stays shown in the hand but is held by its play:
// nothing else may use that copy, and the play resolves it once.
TEST_F(ActivationTest, ACardBeingPlayedIsHeldUntilItResolves) {
    const CardRef bolt = makeSpellCard(1, "neutral", "bolt");
    alice().hand = {bolt, kSoulBargain, named("Spare")};
    ASSERT_EQ(activations.startActivation(bolt), std::nullopt);
    EXPECT_EQ(alice().hand.size(), 3u);

    struct OtherUse {
        const char* name;
        std::function<bool()> refused;
    };
    // The uses run one after another on the same hand, so each must fail without altering it. A
    // use that went through would spoil the later ones and the check of the hand after resolve.
    const OtherUse uses[] = {
        {"played again", [&] { return activations.startActivation(bolt) == "Card is already being played"; }},
        {"socketed", [&] { return !alice().socketCard(bolt, 0, 1); }},
        {"discarded", [&] { return !alice().discardCard(bolt); }},
        {"discarded as a cast cost",
         [&] {
             // Index 0 is the bolt on display. A play's hold on its card also blocks it from
             // paying for another card.
             return activations.startActivation(kSoulBargain, {.discardedCardIndices = std::vector<int>{0}}) ==
                    "Invalid discard selection";
         }},
    };
    for (const OtherUse& use : uses)
        EXPECT_TRUE(use.refused()) << use.name;

    EXPECT_EQ(activations.resolve(), std::nullopt);
    EXPECT_THAT(names(alice().hand), ElementsAre("Soul Bargain", "Spare"));
    EXPECT_THAT(names(alice().scrapPile), ElementsAre(bolt->name));
    EXPECT_THAT(dispatched, ElementsAre(bolt->name));

    // Each copy in the hand is played on its own, once.
    alice().hand = {bolt, bolt};
    // Both hand entries are the same pointer, so holds must be counted per copy. Two plays are
    // accepted and the third finds no free copy. Together with the earlier bolt, the scrap pile
    // ends with three.
    ASSERT_EQ(activations.startActivation(bolt), std::nullopt);
    ASSERT_EQ(activations.startActivation(bolt), std::nullopt);
    EXPECT_EQ(activations.startActivation(bolt), "Card is already being played");
    EXPECT_EQ(activations.resolve(), std::nullopt);
    EXPECT_EQ(activations.resolve(), std::nullopt);
    EXPECT_TRUE(alice().hand.empty());
    EXPECT_EQ(alice().scrapPile.size(), 3u);
    EXPECT_TRUE(alice().cardsBeingPlayed.empty());
}

TEST_F(ActivationTest, APlayWhoseCardLeftTheHandFizzles) {
    const CardRef bolt = makeSpellCard(1, "neutral", "bolt");
    alice().hand = {bolt};
    ASSERT_EQ(activations.startActivation(bolt), std::nullopt);
    // Draws off the lines logged so far, so that the check at the end sees just what resolve
    // writes.
    newLog();
    alice().hand.clear();  // as an effect that empties the hand would

    EXPECT_EQ(activations.resolve(), "Card not in hand");
    // The card went elsewhere with the hand, so the play must not scrap it as well, or one card
    // would exist twice. The hold is still released, or it would outlast the play.
    EXPECT_TRUE(alice().scrapPile.empty());
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(spellEvents.empty());
    EXPECT_TRUE(alice().cardsBeingPlayed.empty());
    EXPECT_THAT(newLog(), ElementsAre("Alice cast " + bolt->name + " - fizzled (card left the hand)"));
    EXPECT_FALSE(manager.currentActivation());
}

TEST_F(ActivationTest, OnlyAnActivationOnDisplayResolvesAndASocketActivationChangesNothing) {
    EXPECT_EQ(activations.resolve(), "No active activation");

    auto socket = packagedCard("socket_white_053");
    alice().hand = {socket};
    // The manager is called directly because starting a socket card through the executor is
    // refused as an unknown type.
    manager.startActivation(Player::player1, socket, CardActivationType::socket);
    EXPECT_EQ(activations.resolve(), std::nullopt);

    EXPECT_FALSE(manager.currentActivation());
    EXPECT_THAT(names(alice().hand), ElementsAre("Crown's Mercy"));
    EXPECT_EQ(alice().flow, 10);
    EXPECT_TRUE(newLog().empty());
    // The list is matched whole: the earlier resolve, which found nothing on display, wrote no
    // diagnostic line.
    EXPECT_THAT(diagnostics, ElementsAre("[CardActivationExecutor] resolve: Crown's Mercy, type: "
                                         "CardActivationType.socket"));
}

}  // namespace
}  // namespace quorvane

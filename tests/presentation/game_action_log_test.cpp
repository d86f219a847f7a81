/*
 * Checks how GameActionLog words, stores and announces its entries. Two parameterized suites feed
 * in a viewing player, optional player names and an acting side, then read the last entry to see
 * whose side the message names and whether a face-down card is given away. The plain tests cover
 * the remaining writers, the changed signal, the snapshots returned by actions() and the colour of
 * an entry. Viewer and names are set before a writer runs, because the expected wording depends on
 * them.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "presentation/game_action_log.h"

namespace quorvane {
namespace {

// Each call makes a new object, so a test that compares entry.card has to keep the pointer it
// passed in; a second card with the same name would not compare equal.
std::shared_ptr<const CardModel> card(const std::string& name) {
    auto model = std::make_shared<CardModel>();
    model->name = name;
    return model;
}

// The label is chosen in three steps. With both names set, the acting side's name is used.
// Otherwise a set viewer gives "You" or "Enemy", and with no viewer the label is "P1" or "P2". For
// example, viewer player2 with isPlayer1 false and no names gives "You".
struct SideCase {
    std::optional<Player> viewer;
    std::optional<std::string> name1;
    std::optional<std::string> name2;
    bool isPlayer1;
    std::string expectedMessage;
};

class SideLabelTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(SideLabelTest, SummonMessageNamesTheActingSide) {
    const SideCase& c = GetParam();
    GameActionLog log;
    log.setViewingPlayer(c.viewer);
    log.setPlayerNames(c.name1, c.name2);
    log.logSummon("Squire", "Position(13, 7)", c.isPlayer1, card("Squire"));
    EXPECT_EQ(log.actions().back().message, c.expectedMessage);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideLabelTest,
                         ::testing::Values(
                             // The person plays player 2 against the computer.
                             SideCase{Player::player2, std::nullopt, std::nullopt, false, "You summoned Squire"},
                             SideCase{Player::player2, std::nullopt, std::nullopt, true, "Enemy summoned Squire"},
                             // Network match: the names win whatever the viewer.
                             SideCase{Player::player1, "Ana", "Bo", false, "Bo summoned Squire"},
                             SideCase{std::nullopt, "Ana", "Bo", true, "Ana summoned Squire"},
                             // Only one name set: the names are not used.
                             SideCase{Player::player1, "Ana", std::nullopt, true, "You summoned Squire"},
                             // A spectator showing both sides.
                             SideCase{std::nullopt, std::nullopt, std::nullopt, true, "P1 summoned Squire"},
                             SideCase{std::nullopt, std::nullopt, std::nullopt, false, "P2 summoned Squire"}));

struct SocketCase {
    std::optional<Player> viewer;
    bool isPlayer1;
    bool named;
    std::string expectedMessage;
};

class FaceDownSocketTest : public ::testing::TestWithParam<SocketCase> {};

TEST_P(FaceDownSocketTest, CardIsNamedOnlyToViewersAllowedToSeeIt) {
    const SocketCase& c = GetParam();
    GameActionLog log;
    log.setViewingPlayer(c.viewer);
    auto sigil = card("Ember Sigil");
    // The second argument, false, selects the face-down wording; the same writer called with true
    // says "activated" and names the card even for the enemy.
    log.logSocket("Ember Sigil", false, c.isPlayer1, sigil);
    const ActionLogEntry& entry = log.actions().back();
    EXPECT_EQ(entry.message, c.expectedMessage);
    // The pointer is checked as well as the text, since a hidden card would still be revealed if
    // the entry carried it.
    EXPECT_EQ(entry.card, c.named ? sigil : nullptr);
    EXPECT_EQ(entry.category, ActionCategory::socket);
}

// An unset viewer sees player 1's face-down card but not player 2's. Visibility therefore does not
// follow from the label alone: the message says "P1" rather than "You", yet the card is still
// named.
INSTANTIATE_TEST_SUITE_P(Viewers, FaceDownSocketTest,
                         ::testing::Values(SocketCase{Player::player1, true, true, "You set Ember Sigil face-down"},
                                           SocketCase{Player::player1, false, false, "Enemy set a card face-down"},
                                           SocketCase{Player::player2, false, true, "You set Ember Sigil face-down"},
                                           SocketCase{std::nullopt, true, true, "P1 set Ember Sigil face-down"},
                                           SocketCase{std::nullopt, false, false, "P2 set a card face-down"}));

TEST(GameActionLogTest, TypedWritersWordTheirEntries) {
    GameActionLog log;
    log.setViewingPlayer(Player::player1);
    auto bolt = card("Bolt");
    log.logSpell("Bolt", std::nullopt, true, bolt);
    log.logSpell("Bolt", std::string("Ogre"), false, bolt);
    log.logMovement("Ogre", "Position(1, 1)", "Position(2, 1)", false, nullptr);
    log.logAttack("Ogre", "Squire", false, nullptr);
    log.logDeath("Squire", true, nullptr);
    log.logSocket("Ember Sigil", true, false, nullptr);
    // The number goes into the text with its own sign, so a loss of 2 reads "gained -2".
    log.logFlowChange(-2, true);
    log.logVictory("Ana", "Champion defeated");

    GameActionSnapshot entries = log.actions();
    // An assertion rather than an expectation, because the indexed reads below need eight entries
    // to exist.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].message, "You cast Bolt");
    EXPECT_EQ(entries[0].details, std::nullopt);
    EXPECT_EQ(entries[0].card, bolt);
    EXPECT_EQ(entries[1].message, "Enemy cast Bolt");
    EXPECT_EQ(entries[1].details, "on Ogre");
    EXPECT_FALSE(entries[1].isPlayer1);
    EXPECT_EQ(entries[2].message, "Ogre moved");
    EXPECT_EQ(entries[2].details, "Position(1, 1) \u2192 Position(2, 1)");
    EXPECT_EQ(entries[3].message, "Ogre attacks Squire");
    EXPECT_EQ(entries[4].message, "Squire was destroyed");
    EXPECT_EQ(entries[4].category, ActionCategory::death);
    EXPECT_EQ(entries[5].message, "Enemy activated Ember Sigil");
    EXPECT_EQ(entries[6].message, "You gained -2 Flow");
    EXPECT_EQ(entries[7].message, "Ana wins!");
    EXPECT_EQ(entries[7].details, "Champion defeated");
    EXPECT_EQ(entries[7].card, nullptr);
    // logVictory receives a winner's name and a reason but no side, so this flag does not come
    // from an argument of the call.
    EXPECT_TRUE(entries[7].isPlayer1);
}

TEST(GameActionLogTest, SnapshotKeepsItsLengthAndEveryEntryNotifiesOnce) {
    GameActionLog log;
    int notifications = 0;
    // A connection to a functor without a context object is direct, so the lambda runs inside
    // log.log() and no event loop is needed for the counts to match.
    QObject::connect(&log, &GameActionLog::changed, [&] {
        ++notifications;
        // Listeners run after the entry is stored.
        EXPECT_EQ(log.actions().size(), static_cast<std::size_t>(notifications));
    });
    for (int i = 0; i < 1000; ++i)
        log.log(ActionCategory::effect, "entry " + std::to_string(i));
    // Taken between entry 1000 and entry 1001, so the snapshot has to stay at 1000 while a fresh
    // call to actions() reports 1001.
    GameActionSnapshot before = log.actions();
    log.log(ActionCategory::other, "Wall demolished at Position(7, 0)");

    EXPECT_EQ(notifications, 1001);
    EXPECT_EQ(before.size(), 1000u);
    EXPECT_EQ(before.back().message, "entry 999");
    // Index 1000 exists in the log by now, but the bound is the snapshot's own length, whose last
    // valid index is 999.
    EXPECT_THROW(before.at(1000), std::out_of_range);
    EXPECT_EQ(log.actions().size(), 1001u);
    std::size_t counted = 0;
    for (const ActionLogEntry& entry : before)
        counted += entry.category == ActionCategory::effect;
    EXPECT_EQ(counted, 1000u);
}

TEST(GameActionLogTest, ReferenceIntoASnapshotOutlivesLaterEntries) {
    GameActionLog log;
    log.logSummon("Squire", "Position(13, 7)", true, card("Squire"));
    GameActionSnapshot snapshot = log.actions();
    // The reference points into what the snapshot holds, so the snapshot must live as long as the
    // reference is used. Binding it to log.actions().front() would tie it to a temporary instead.
    const ActionLogEntry& first = snapshot.front();
    // Enough entries for any storage to be moved.
    for (int i = 0; i < 500; ++i)
        log.log(ActionCategory::effect, "entry " + std::to_string(i));

    EXPECT_EQ(first.message, "P1 summoned Squire");
    EXPECT_EQ(first.card->name, "Squire");
    EXPECT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(&snapshot.front(), &first);
    EXPECT_EQ(log.actions().size(), 501u);
}

TEST(GameActionLogTest, EntryColourFollowsTheCategoryPosition) {
    // Sets nothing but the category, so the colour compared below can depend on nothing else the
    // test supplies.
    auto colourOf = [](ActionCategory category) {
        ActionLogEntry entry;
        entry.category = category;
        return entry.color();
    };
    EXPECT_EQ(colourOf(ActionCategory::summon), 0xFF4CAF50u);
    EXPECT_EQ(colourOf(ActionCategory::death), 0xFFB71C1Cu);
    EXPECT_EQ(colourOf(ActionCategory::victory), 0xFFFFEB3Bu);
    EXPECT_EQ(colourOf(ActionCategory::other), 0xFF9E9E9Eu);
    // The lookup also accepts a bare position; for 40 it answers with the same colour as the
    // category other.
    EXPECT_EQ(actionCategoryColorAt(40), 0xFF9E9E9Eu);
}

}  // namespace
}  // namespace quorvane

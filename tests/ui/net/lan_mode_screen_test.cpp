/*
 * Tests the LAN setup screen and the list of games to join, both opened in a real window through
 * the shared LAN fixture. The setup tests work the name field, deck tiles, deck box and side
 * chips, then read the result through choice(), which reflects the controls at the moment of the
 * call. The join test feeds showGames successive reports and checks which rows survive.
 */
#include <QListWidget>
#include <QScrollBar>

#include "lan_play_fixture.h"
#include "ui/game/selection_popup.h"

namespace quorvane::testing {
namespace {

StoredDeck savedDeck(std::int64_t id, const std::string& name, int cards, std::optional<std::string> castle) {
    StoredDeck deck;
    deck.deckId = id;
    deck.deckName = name;
    deck.totalCards = cards;
    deck.castleCardId = std::move(castle);
    deck.relicCardIds = "relic_" + std::to_string(id);
    return deck;
}

class LanModeScreenTest : public LanPlayTest {
protected:
    // Tests that need saved decks must fill the fixture's decks before calling this, since they
    // are read during the short advance.
    LanModeScreen* open() {
        LanModeScreen* setup = openLanPlay(window, "Player");
        advance(10);  // the saved decks are read
        return setup;
    }
    LanWindow window;
};

TEST_F(LanModeScreenTest, TheNameIsTrimmedAndABlankOneIsPlayer) {
    LanModeScreen* setup = open();
    ASSERT_NE(setup, nullptr);
    for (auto [typed, handed] : {std::pair{"", "Player"}, std::pair{"   ", "Player"}, std::pair{"  Ana  ", "Ana"}}) {
        setup->nameField()->setText(typed);
        EXPECT_EQ(setup->choice(true).playerName, handed) << typed;
    }
}

TEST_F(LanModeScreenTest, WithoutSavedDecksOnlyTheRandomDeckCanBeChosen) {
    LanModeScreen* setup = open();
    EXPECT_FALSE(setup->savedDeckTile()->isEnabled());
    EXPECT_EQ(setup->savedDeckTile()->subtitle(), "No saved decks");
    // A real mouse event, which a disabled widget ignores, so the random deck must remain the
    // chosen one.
    QTest::mouseClick(setup->savedDeckTile(), Qt::LeftButton);
    EXPECT_TRUE(setup->randomDeckTile()->isChosen());
    EXPECT_FALSE(setup->deckBox()->isVisible());
}

TEST_F(LanModeScreenTest, TheDeckAndSideHandedOnAreTheOnesChosenNow) {
    // One card short of sixty and exactly sixty, on the two sides of the colour change. The
    // 59-card deck can still be picked and is handed on below.
    decks = {savedDeck(3, "Fifty-nine", 59, "castle_a"), savedDeck(4, "Sixty", 60, std::nullopt)};
    LanModeScreen* setup = open();
    ASSERT_TRUE(setup->savedDeckTile()->isEnabled());
    setup->savedDeckTile()->click();
    ASSERT_TRUE(setup->deckBox()->isVisible());
    EXPECT_EQ(setup->deckBox()->currentIndex(), -1);
    EXPECT_EQ(setup->deckBox()->placeholderText(), "Select deck...");
    // 59 cards warn in orange, 60 are checked in green.
    EXPECT_EQ(setup->deckBox()->itemData(0, Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0xA7, 0x26));
    EXPECT_EQ(setup->deckBox()->itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(0x66, 0xBB, 0x6A));
    EXPECT_FALSE(setup->choice(true).deckId);  // Saved Deck without a pick hands nothing on

    setup->deckBox()->setCurrentIndex(0);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to stand for the pick.
    Q_EMIT setup->deckBox()->activated(0);
    LanPlayChoice chosen = setup->choice(true);
    EXPECT_EQ(chosen.deckId, 3);
    EXPECT_EQ(chosen.castleCardId, "castle_a");
    EXPECT_EQ(chosen.relicCardId, "relic_3");
    shoot(window.router, "setup_wide");
    shoot(window.router, "setup_stacked", {{560, 720}});

    setup->randomDeckTile()->click();
    chosen = setup->choice(true);
    EXPECT_FALSE(chosen.deckId || chosen.castleCardId || chosen.relicCardId);
    // Going to the random deck forgets the earlier pick: coming back shows the placeholder again
    // and hands on no deck until one is picked anew.
    setup->savedDeckTile()->click();
    EXPECT_EQ(setup->deckBox()->currentIndex(), -1);
    EXPECT_FALSE(setup->choice(true).deckId);

    setup->sideChip(PlayerSide::sun)->click();
    EXPECT_TRUE(setup->sideChip(PlayerSide::sun)->isChosen());
    EXPECT_EQ(setup->choice(true).side, PlayerSide::sun);
    // The flag given to choice decides whether the side goes along: the same chip yields sun with
    // true and nothing with false.
    EXPECT_FALSE(setup->choice(false).side);
}

TEST_F(LanModeScreenTest, NarrowWindowsStackThePanelsAndTheButtons) {
    LanModeScreen* setup = open();
    struct Case {
        int width;
        bool panelsSideBySide, buttonsSideBySide;
    };
    for (const Case& test : {Case{1280, true, true}, Case{560, false, true}, Case{480, false, false}}) {
        window.router.resize(test.width, 720);
        processEvents();
        EXPECT_EQ(setup->panelsSideBySide(), test.panelsSideBySide) << test.width;
        // Equal top edges mean the buttons stand in one row; once stacked, their tops differ.
        const bool buttonsInARow = setup->hostButton()->geometry().top() == setup->joinButton()->geometry().top();
        EXPECT_EQ(buttonsInARow, test.buttonsSideBySide) << test.width;
        EXPECT_FALSE(setup->hostButton()->geometry().intersects(setup->joinButton()->geometry())) << test.width;
    }
}

TEST_F(LanModeScreenTest, TheJoinListKeepsItsScrollPositionAndTheRowsOfGamesStillAnnounced) {
    LanJoinScreen* joining = join(window, "Jun");
    ASSERT_NE(joining, nullptr);
    window.router.resize(1280, 720);
    processEvents();
    std::vector<LanGameInfo> games;
    for (int i = 0; i < 30; ++i)
        games.push_back({"Host " + std::to_string(i), "192.168.1." + std::to_string(i + 10), 41235, "room", i});
    joining->showGames(games);
    processEvents();
    QListWidget* list = joining->gameList();
    ASSERT_EQ(list->count(), 30);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolledTo = bar->value();
    // The item's address serves as its identity: the next report must update the rows in place,
    // since clearing and refilling the list would lose the selection and the scroll position.
    QListWidgetItem* kept = list->item(25);
    list->setCurrentItem(kept);

    // The next report: a game at the end went away, the others were heard again later.
    games.erase(games.begin() + 29);
    for (LanGameInfo& game : games)
        game.lastSeenMicros += 3'000'000;
    joining->showGames(games);
    processEvents();
    ASSERT_EQ(list->count(), 29);
    EXPECT_EQ(list->item(25), kept);
    EXPECT_EQ(list->currentItem(), kept);
    // One row fewer can lower the maximum, so the old position is first limited to the new one,
    // with a tolerance of one step.
    EXPECT_GE(bar->value(), std::min(scrolledTo, bar->maximum()) - 1);
    EXPECT_GT(bar->value(), 0);
    // A game that changed its port is a new row in its place; the rest stay.
    list->item(3)->setData(Qt::UserRole, QStringLiteral("shown before"));
    QListWidgetItem* after = list->item(4);
    games[3].port = 41236;
    joining->showGames(games);
    // The mark set above lived on the old item, so its absence proves a new row. Comparing
    // addresses would not, because a new item may reuse the freed memory.
    EXPECT_FALSE(list->item(3)->data(Qt::UserRole).isValid());
    EXPECT_TRUE(list->item(3)->text().endsWith(QStringLiteral(":41236")));
    EXPECT_EQ(list->item(4), after);
    EXPECT_EQ(joining->games(), games);
}

}  // namespace
}  // namespace quorvane::testing

// Writes the selection popup's menus on the game screen as PNG pictures at 1280x720 and 1920x1080 when
// QUORVANE_SCREENSHOT_DIR names a folder (skipped otherwise): the battle popup with ITEMS, the items
// menu, the main-phase item rows, the discard-card menu, the attack-kind buttons, the Flow chooser with
// its heal amounts, the berserked unit's popup, the socket slot dialog with an occupied slot, a trap card's
// popup and its cells, the discard-card menu over a full hand, which scrolls, and an enemy's popup with its
// kinds of attack beside the banners and the result of a player with a long name.

#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "ai/ai_personality.h"
#include "controller/controller_fixture.h"
#include "rules/vision_pass.h"
#include "support/active_mode.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_dialog.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

class PopupScreenShots : public PictureTest {
protected:
    PopupScreenShots() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(11));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    ~PopupScreenShots() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    template <typename Condition>
    bool waitFor(Condition condition, std::int64_t limitMs = 120'000) {
        for (std::int64_t waited = 0; waited < limitMs && !condition(); waited += 50)
            advance(50);
        return condition();
    }
    void shoot(QWidget& widget, const QString& name) {
        processEvents();
        processEvents();
        const QString file =
            QDir(folder).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(widget.width()).arg(widget.height()));
        EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
    }
    // Selects the unit as the screen does on a click, so that the popup stands beside it.
    void select(UnifiedGameScreenBody& body, const UnitRef& unit) {
        GameBoardWidget* board = body.board();
        QTest::mouseClick(board, Qt::LeftButton, {}, board->geometry().cellRect(unit->position).center().toPoint());
        advance(10);
        body.refreshNow();
        advance(10);
    }

    // Plays the person's mulligan and set-up up to its first main phase.
    bool reachMainPhase(UnifiedGameController& c) {
        return waitFor([&] {
            if (!c.overlays().showingPreBattleIntro() && c.match().isInMulliganPhase())
                c.actions().endMulliganPhase();
            GameState& game = c.match().arrangeState();
            if (game.phase == GamePhase::setup && game.currentPlayer == Player::player1 &&
                !c.overlays().announcingPhase()) {
                const auto cells = c.match().setupSubPhase() == SetupSubPhase::placeChampion
                                       ? c.match().validChampionPositions()
                                       : c.match().validCastlePositions();
                if (!cells.empty())
                    spawnDetached(c.personInput().onCellTap(cells.front(), nullptr), "popup shots");
            }
            return game.phase == GamePhase::mainPhase && game.currentPlayer == Player::player1 &&
                   !c.overlays().announcingPhase() && c.match().turns().hasActionCompleter();
        });
    }

    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

// The greyed buttons of a hand card and of a socketed card, with the match's words under them: a heal with
// no ally hurt, a card while the last spell still resolves, a socketed bolt with no enemy in sight, a card
// one Flow short, a battle ABILITY with no enemy in reach, MOVE and ATTACK of a unit that has moved, and
// ATTACK... of a unit with two kinds of attack and no enemy in reach.
TEST_F(PopupScreenShots, WritesTheGreyedButtonsWithTheirWords) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        DebugGameplayScreen screen(GameModeSelection{{}, {}, {}, {}, {}, PlayerSide::sun});
        screen.resize(size);
        screen.show();
        ASSERT_TRUE(waitFor([&] { return screen.body() && !screen.isLoading(); }));
        UnifiedGameController& c = *screen.controller();
        UnifiedGameScreenBody& body = *screen.body();
        ASSERT_TRUE(reachMainPhase(c));
        GameState& game = c.match().arrangeState();
        const auto rain = packagedCard("minor_arcana/spell_white_042");
        const auto imp = packagedCard("minor_arcana/unit_black_009");
        const auto meteor = packagedCard("minor_arcana/spell_neutral_meteor_call");
        game.player1.hand = {rain, imp, meteor};
        game.player1.flow = meteor->cost - 1;
        // Clicks the hand card, as the person does, so that the popup stands above it.
        const auto showCard = [&](int index, const QString& name) {
            body.refreshNow();
            advance(10);
            QTest::mouseClick(body.hand(), Qt::LeftButton, {}, body.hand()->cardRect(index).center().toPoint());
            advance(10);
            body.refreshNow();
            advance(10);
            shoot(screen, name);
            c.interaction()->clearSelection();
        };
        showCard(0, QStringLiteral("g01_heal_with_no_ally_hurt"));
        showCard(2, QStringLiteral("g02_one_flow_short"));

        game.player1.flow = 10;
        spawnDetached(GameManagerProbe::turns(c.match()).runPlayEffects(sleepFor(time.clock(), 1000)), "popup shots");
        advance(0);
        showCard(1, QStringLiteral("g03_while_the_last_spell_resolves"));
        advance(2000);

        game.player1.sockets[1].emplace("p1_socket_1", packagedCard("minor_arcana/spell_black_046"), Player::player1, 1,
                                        1, false);
        c.personInput().onSelectSocketForCast(1);
        body.refreshNow();
        advance(10);
        shoot(screen, QStringLiteral("g04_socketed_bolt_with_no_enemy_in_sight"));
        c.interaction()->clearSelection();

        // A Hex Witch's battle turn with no enemy in reach: ABILITY greyed, its words under the buttons.
        const UnitRef champion = game.player1.champion;
        ASSERT_TRUE(champion);
        std::optional<Position> beside;
        for (const Position cell : champion->position.allNeighbors())
            if (!beside && game.getTile(cell) && game.cellsAreFree({cell}, nullptr))
                beside = cell;
        ASSERT_TRUE(beside);
        auto witch = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_041"),
                                                   game.generateInstanceId("shot"), Player::player1, *beside);
        ASSERT_TRUE(game.placeUnit(witch, *beside));
        calculateVision(game, Player::player1);
        game.phase = GamePhase::battlePhase;
        c.focus().setCurrentBattleUnit(witch);
        c.match().arrangeBattleUnit(witch);
        select(body, witch);
        shoot(screen, QStringLiteral("g05_ability_with_no_enemy_in_reach"));
        c.interaction()->clearSelection();

        // The witch has moved: MOVE and ATTACK greyed too, each with its words under the row.
        witch->hasMoved = true;
        select(body, witch);
        shoot(screen, QStringLiteral("g06_move_and_attack_greyed"));
        c.interaction()->clearSelection();

        // A Vampire Lord fights with two kinds of attack and has no enemy in reach: ATTACK... greyed.
        std::optional<Position> free;
        for (const Position cell : champion->position.allNeighbors())
            if (!free && game.getTile(cell) && game.cellsAreFree({cell}, nullptr))
                free = cell;
        ASSERT_TRUE(free);
        auto lord = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_028"),
                                                  game.generateInstanceId("shot"), Player::player1, *free);
        ASSERT_TRUE(game.placeUnit(lord, *free));
        calculateVision(game, Player::player1);
        c.focus().setCurrentBattleUnit(lord);
        c.match().arrangeBattleUnit(lord);
        select(body, lord);
        ASSERT_NE(body.popup()->button(QStringLiteral("ATTACK...")), nullptr);
        EXPECT_FALSE(body.popup()->button(QStringLiteral("ATTACK..."))->isEnabled());
        shoot(screen, QStringLiteral("g07_attack_of_several_kinds_with_no_enemy_in_reach"));
        c.interaction()->clearSelection();
    }
}

// The other seat named with 32 letters: its unit acting, with the battle banner's owner chip and the card
// of what is acting, and the popup of another of its units, a Vampire Lord, reading its kinds of attack; then
// the result of its silence, the reason whole, and the same name on the person's side, which loses so; a
// Lumenar socket card in the hand.
TEST_F(PopupScreenShots, WritesAnEnemysAttackAndALongNameOnTheBannersAndTheResult) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    const std::string longName = "Wolfgang Maximilian Wetherington";
    ASSERT_EQ(longName.size(), 32u);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        DebugGameplayScreen screen(GameModeSelection{{}, {}, {}, {}, {}, PlayerSide::sun});
        screen.resize(size);
        screen.show();
        ASSERT_TRUE(waitFor([&] { return screen.body() && !screen.isLoading(); }));
        UnifiedGameController& c = *screen.controller();
        UnifiedGameScreenBody& body = *screen.body();
        ASSERT_TRUE(reachMainPhase(c));
        GameState& game = c.match().arrangeState();
        game.player2.name = longName;
        // A Lumenar socket card in the hand: its type label reads whole or by its last word.
        game.player1.hand.push_back(packagedCard("minor_arcana/socket_white_053"));
        const UnitRef champion = game.player1.champion;
        ASSERT_TRUE(champion);
        std::vector<Position> free;
        for (const Position cell : champion->position.allNeighbors())
            if (game.getTile(cell) && game.cellsAreFree({cell}, nullptr))
                free.push_back(cell);
        ASSERT_GE(free.size(), 2u);
        auto lord = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_028"),
                                                  game.generateInstanceId("shot"), Player::player2, free[0]);
        auto acting = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_009"),
                                                    game.generateInstanceId("shot"), Player::player2, free[1]);
        ASSERT_TRUE(game.placeUnit(lord, free[0]));
        ASSERT_TRUE(game.placeUnit(acting, free[1]));
        calculateVision(game, Player::player1);
        game.phase = GamePhase::battlePhase;
        c.focus().setCurrentBattleUnit(acting);
        c.mirror().setRemoteActingStatus(std::make_pair(acting->card->name + " is acting...", longName + "'s Unit"));
        c.notify();
        select(body, lord);
        shoot(screen, QStringLiteral("n01_enemy_attack_kinds_and_long_name_banners"));
        c.interaction()->clearSelection();
        c.mirror().setRemoteActingStatus(std::nullopt);

        c.session().arrangeResult().winnerName = game.player1.name;
        c.session().arrangeResult().winnerSeat = Player::player1;
        c.session().arrangeResult().reason = longName + " did not respond for 120 seconds";
        c.notify();
        advance(10);
        shoot(screen, QStringLiteral("n02_result_reason_beside_a_long_name"));
        // The person so named loses for its own silence.
        game.player1.name = longName;
        game.player2.name = "Default";
        c.session().arrangeResult().winnerName = game.player2.name;
        c.session().arrangeResult().winnerSeat = Player::player2;
        c.session().arrangeResult().reason = longName + " did not respond for 120 seconds";
        c.notify();
        advance(10);
        shoot(screen, QStringLiteral("n03_defeat_for_the_silence_of_a_long_name"));
    }
}

TEST_F(PopupScreenShots, WritesTheMenusAtBothSizes) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        DebugGameplayScreen screen(GameModeSelection{{}, {}, {}, {}, {}, PlayerSide::sun});
        screen.resize(size);
        screen.show();
        ASSERT_TRUE(waitFor([&] { return screen.body() && !screen.isLoading(); }));
        UnifiedGameController& c = *screen.controller();
        UnifiedGameScreenBody& body = *screen.body();
        ASSERT_TRUE(reachMainPhase(c));
        GameState& game = c.match().arrangeState();
        game.player1.flow = 4;
        const UnitRef champion = game.player1.champion;
        ASSERT_TRUE(champion);

        // The main-phase item rows: a potion to drink, horns for the battle phase, a charm on cooldown.
        const auto named = [](std::shared_ptr<const CardModel> card, const char* name, const char* text) {
            auto copy = std::make_shared<CardModel>(CardModel::fromJson(card->toJson()));
            copy->name = name;
            copy->description = text;
            copy->subtype = "weapon";
            return std::shared_ptr<const CardModel>(std::move(copy));
        };
        CardEffect blast = makeEffect("on_item_activate", "heal_equipped_unit", 2);
        blast.condition = Json("battle_phase_only");
        const auto horn = named(makeItemCard({.id = "item_war_horn", .activateCost = 2, .effects = {blast}}),
                                "War Horn", "Sound it in battle: heal the bearer by 2.");
        const auto drum = named(makeItemCard({.id = "item_war_drum", .activateCost = 6, .effects = {blast}}),
                                "Thunder Drum", "A costly beat that heals the bearer by 2.");
        const auto charm = named(makeItemCard({.id = "item_slow_charm", .cooldownTurns = 2, .activateCost = 1}),
                                 "Slow Charm", "Recharges over two turns.");
        champion->equippedItems.clear();
        champion->equippedItems.insert_or_assign(0, EquippedItem(packagedCard("minor_arcana/item_health_potion")));
        champion->equippedItems.insert_or_assign(1, EquippedItem(horn));
        champion->equippedItems.insert_or_assign(2, EquippedItem(charm));
        champion->getEquippedItem(2)->currentCooldown = 2;
        select(body, champion);
        shoot(screen, QStringLiteral("p01_main_phase_item_rows"));
        c.interaction()->clearSelection();

        // The discard-card menu of an imp's Barter, a card chosen.
        Position free = champion->position;
        for (const Position cell : champion->position.allNeighbors())
            if (game.getTile(cell) && game.cellsAreFree({cell}, nullptr)) {
                free = cell;
                break;
            }
        auto barter = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_049"),
                                                    game.generateInstanceId("shot"), Player::player1, free);
        ASSERT_TRUE(game.placeUnit(barter, free));
        calculateVision(game, Player::player1);
        select(body, barter);
        if (body.popup()->button(QStringLiteral("USE")))
            body.popup()->button(QStringLiteral("USE"))->click();
        advance(10);
        c.interaction()->selectAbilityDiscardCard(1);
        advance(10);
        body.refreshNow();
        shoot(screen, QStringLiteral("p02_discard_card_menu"));
        c.interaction()->clearSelection();

        // The battle popup with ITEMS, then the items menu: the horn paid for, the drum not.
        champion->equippedItems.insert_or_assign(0, EquippedItem(drum));
        game.phase = GamePhase::battlePhase;
        c.focus().setCurrentBattleUnit(champion);
        c.match().arrangeBattleUnit(champion);
        select(body, champion);
        shoot(screen, QStringLiteral("p03_battle_popup_items"));
        if (GameActionButton* items = body.popup()->button(QStringLiteral("ITEMS")))
            items->click();
        advance(10);
        shoot(screen, QStringLiteral("p04_items_menu"));
        c.interaction()->clearSelection();

        // The attack-kind buttons of a unit with two kinds that both reach.
        auto duelist = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Duelist",
                                                                   .atk = 3,
                                                                   .attackRange = 2,
                                                                   .manifestAtk = {{"slash", 4}, {"fire", 3}},
                                                                   .basicAttackManifests = {"slash", "fire"}},
                                                                  [](CardModel& card) {
                                                                      card.stats->manifestAttackConfigs.emplace();
                                                                      ManifestAttackConfig fire;
                                                                      fire.range = 2;
                                                                      fire.gfxType = "bolt";
                                                                      (*card.stats->manifestAttackConfigs)["fire"] =
                                                                          fire;
                                                                  }),
                                                     game.generateInstanceId("shot"), Player::player1, Position(7, 7));
        auto target = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Target"}), game.generateInstanceId("shot"),
                                                    Player::player2, Position(6, 7));
        ASSERT_TRUE(game.placeUnit(duelist, {7, 7}));
        ASSERT_TRUE(game.placeUnit(target, {6, 7}));
        calculateVision(game, Player::player1);
        c.focus().setCurrentBattleUnit(duelist);
        c.match().arrangeBattleUnit(duelist);
        select(body, duelist);
        c.interaction()->setMenuOpen(UnitMenu::attackType, true);
        advance(10);
        body.refreshNow();
        shoot(screen, QStringLiteral("p05_attack_kinds"));
        c.interaction()->clearSelection();
        game.removeUnit(target);
        game.removeUnit(duelist);

        // The Flow chooser of a variable cost.
        auto king = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/hero_king_hearts"),
                                                  game.generateInstanceId("shot"), Player::player1, Position(7, 7));
        ASSERT_TRUE(game.placeUnit(king, {7, 7}));
        game.player1.flow = 2;
        c.focus().setCurrentBattleUnit(king);
        c.match().arrangeBattleUnit(king);
        select(body, king);
        c.interaction()->start(input_mode::AbilityCostChoice{king});
        c.notify();
        advance(10);
        body.refreshNow();
        shoot(screen, QStringLiteral("p06_flow_chooser"));
        c.interaction()->abandonBattleAbility();
        c.interaction()->clearSelection();

        // A berserked unit, acting by itself.
        king->addStatusEffect("berserk");
        select(body, king);
        shoot(screen, QStringLiteral("p07_berserk_popup"));
        c.interaction()->clearSelection();
        game.removeUnit(king);
        c.focus().setCurrentBattleUnit(nullptr);
        game.phase = GamePhase::mainPhase;

        // A trap card's popup, then the cells it may be set on with the strip that says what to click.
        game.player1.flow = 4;
        game.player1.hand.insert(game.player1.hand.begin(), packagedCard("minor_arcana/trap_snare_net"));
        c.interaction()->selectCard(0);
        body.refreshNow();
        advance(10);
        shoot(screen, QStringLiteral("p09_set_trap_popup"));
        if (GameActionButton* set = body.popup()->button(QStringLiteral("SET TRAP")))
            set->click();
        advance(10);
        body.refreshNow();
        ASSERT_TRUE(modeOr<input_mode::TrapPlacement>(*c.interaction()).card);
        shoot(screen, QStringLiteral("p10_set_trap_cells"));
        c.interaction()->cancel<input_mode::TrapPlacement>();
        game.player1.hand.erase(game.player1.hand.begin());

        // The discard-card menu over a full hand: taller than a popup may be, it scrolls.
        const std::vector<std::shared_ptr<const CardModel>> kept = game.player1.hand;
        for (const char* path :
             {"minor_arcana/unit_black_009", "minor_arcana/trap_snare_net", "minor_arcana/item_health_potion",
              "minor_arcana/spell_black_050", "minor_arcana/unit_black_012", "minor_arcana/trap_grave_whispers"})
            game.player1.hand.push_back(packagedCard(path));
        select(body, barter);
        if (body.popup()->button(QStringLiteral("USE")))
            body.popup()->button(QStringLiteral("USE"))->click();
        advance(10);
        body.refreshNow();
        shoot(screen, QStringLiteral("p11_discard_menu_scrolls"));
        c.interaction()->clearSelection();
        game.player1.hand = kept;

        // The socket slot dialog with an occupied slot.
        game.player1.sockets[1].emplace("player1_socket_1_1", packagedCard("minor_arcana/socket_white_051"),
                                        Player::player1, 1, 1, false);
        game.player1.hand.insert(game.player1.hand.begin(), packagedCard("minor_arcana/socket_white_051"));
        c.interaction()->selectCard(0);
        body.refreshNow();
        advance(10);
        if (GameActionButton* socket = body.popup()->button(QStringLiteral("SOCKET")))
            socket->click();
        advance(10);
        ASSERT_TRUE(body.socketDialog());
        shoot(screen, QStringLiteral("p08_socket_slot_dialog"));
        body.socketDialog()->cancelButton()->click();
        c.interaction()->clearSelection();
    }
}

}  // namespace
}  // namespace quorvane::testing

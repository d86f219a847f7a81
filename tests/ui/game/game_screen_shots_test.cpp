// Writes the game screen's states as PNG pictures at 1280x720 and 1920x1080 when QUORVANE_SCREENSHOT_DIR
// names a folder (skipped otherwise): the setup dialog and its open opponent list, the mulligan, set-up with the hover
// preview, the hand card and battle popups, the card faces at both hand sizes, targeting, tribute, the battle banner of
// an enemy unit, the info panel's kinds (an enemy seen, remembered and never seen, a cell, a card shown on request,
// the placeholder), the centred banners, the Lumenar shift, the discard dialog and the result, full and minimised.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "ai/ai_personality.h"
#include "controller/controller_fixture.h"
#include "presentation/action_log_sink.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/info/enemy_unit_panel.h"
#include "ui/game/info/info_panel_widget.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/player_panel.h"
#include "ui/game/poker_gambit_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

// Plays one scripted match on a real DebugGameplayScreen and grabs widgets to PNG files as it
// goes; the pictures are for the eye, and the checks cover only that each state is reached and
// that files save. The fixture swaps the screen's card, personality and randomness sources for
// fixed ones and puts them back afterwards. The test then runs the whole script once per size on a
// new screen. Many states are forced by writing straight into the GameState, followed by notify or
// a refresh, then advance, then shoot. Later steps use what earlier ones left behind, so their
// order matters.
class GameScreenShots : public PictureTest {
protected:
    // Must run before a screen is created, since the screen takes its cards and its match context
    // from these sources. With them fixed, the same run gives comparable pictures each time.
    GameScreenShots() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
        // Each context gets a new Random seeded with 11, so the second size starts from the same
        // sequence as the first. The lambda captures this to reach the fixture's clock and so may
        // not be called once the fixture is gone.
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(11));
        };
        // The coin and the pick are constant too: the toss comes out true and the first entry is
        // taken, however long the list is.
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    // The sources are set on the class, not on one screen, and hold a pointer to this fixture.
    // Without the reset a later test would call into a destroyed object.
    ~GameScreenShots() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    // Sleeps on the fixture's clock, the one the match context was given, and then handles Qt
    // events, so that work falling due in that time and the repaints it asks for are done before
    // the caller goes on.
    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    // Polls in steps of 50 ms of the fixture's clock, at most 2400 steps with the default limit.
    // The condition is tested before each step, so one that already holds costs no time. It is
    // called once more for the return value, so a condition with side effects must bear being
    // called again after it has come true.
    template <typename Condition>
    bool waitFor(Condition condition, std::int64_t limitMs = 120'000) {
        for (std::int64_t waited = 0; waited < limitMs && !condition(); waited += 50)
            advance(50);
        return condition();
    }
    // The second round of event handling gives events posted during the first, such as layout and
    // repaint requests, their turn before the grab.
    void shoot(QWidget& widget, const QString& name) {
        processEvents();
        processEvents();
        // The name carries the size of the grabbed widget, not of the screen: the full screen
        // gives 02_mulligan_1280x720.png, while the board alone is named by its own size. Two
        // shots with the same name and the same widget size overwrite each other.
        const QString file =
            QDir(folder).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(widget.width()).arg(widget.height()));
        // An expectation rather than an assertion, so one file that can't be written is reported
        // with its path and the remaining pictures are still attempted.
        EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
    }

    // Read when the fixture is built. An unset variable and one set to nothing both give an empty
    // string, and both skip the test.
    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

TEST_F(GameScreenShots, WritesEveryStateAtBothSizes) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    // Saving an image doesn't create folders, so the path is made first, parents included.
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        {
            // The host is declared before the dialog so that the dialog is destroyed first and
            // takes itself off the host's child list. The other way round, the host would delete a
            // child that lives on the stack. The same order is kept for the strip and the player
            // panel hosts below.
            QWidget host;
            host.resize(size);
            host.setStyleSheet(QStringLiteral("background: #101018;"));
            // The last argument supplies the decks and personalities, so the dialog shows these
            // two decks and one default opponent and not whatever is stored on the machine.
            GameModeDialog dialog(false, {}, &host, [] {
                GameModeDialogData data;
                data.decks = std::vector<DeckChoice>{{1, "Starter", 60}, {2, "Draft", 41}};
                data.personalities = std::vector<std::shared_ptr<const AIPersonality>>{
                    std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality())};
                return data;
            });
            dialog.setGeometry(host.rect());
            host.show();
            shoot(host, QStringLiteral("01_setup_dialog_random"));
            dialog.chooseOpponent();
            // Index 0 is the only personality the loader above returns.
            dialog.pickOpponent(0);
            // The third name is random_side because 01_setup_dialog_random is already taken by the
            // shot above, at the same host size, and would be overwritten.
            for (const auto& [side, name] : {std::pair{PlayerSide::sun, QStringLiteral("sun")},
                                             std::pair{PlayerSide::moon, QStringLiteral("moon")},
                                             std::pair{PlayerSide::random, QStringLiteral("random_side")}}) {
                dialog.chooseSide(side);
                shoot(host, QStringLiteral("01_setup_dialog_%1").arg(name));
            }
            dialog.chooseSide(PlayerSide::sun);
            // The opponent list, open.
            dialog.opponentList()->showPopup();
            processEvents();
            // An open combo box list is a top-level window of its own, so a grab of the host would
            // not contain it. The list's window is grabbed instead.
            shoot(*dialog.opponentList()->view()->window(), QStringLiteral("01b_setup_opponent_list"));
            dialog.opponentList()->hidePopup();
        }

        DebugGameplayScreen screen(GameModeSelection{{}, {}, {}, {}, {}, PlayerSide::sun});
        screen.resize(size);
        screen.show();
        // The body and the controller are dereferenced just below, so the test has to stop here if
        // loading doesn't finish within the limit.
        ASSERT_TRUE(waitFor([&] { return screen.body() && !screen.isLoading(); }));
        UnifiedGameController& c = *screen.controller();
        UnifiedGameScreenBody& body = *screen.body();
        // The button is looked up by its caption. If the caption changes, this wait runs to its
        // limit and the test ends here.
        ASSERT_TRUE(waitFor([&] {
            return !c.overlays().showingPreBattleIntro() &&
                   body.prompts()->button(QStringLiteral("KEEP HAND")) != nullptr;
        }));
        shoot(screen, QStringLiteral("02_mulligan"));
        body.prompts()->button(QStringLiteral("KEEP HAND"))->click();
        // Waits for the phase announcement to go as well, since it would otherwise lie over the
        // set-up picture.
        ASSERT_TRUE(waitFor([&] {
            return c.match().state().phase == GamePhase::setup && c.match().state().currentPlayer == Player::player1 &&
                   !c.overlays().announcingPhase();
        }));
        const auto champions = c.match().validChampionPositions();
        ASSERT_FALSE(champions.empty());
        // Takes the middle entry of the list, for example index 2 of 5. The list must not be
        // empty, which the assertion above ensures.
        c.interaction()->setHoveredPosition(champions[champions.size() / 2]);
        advance(10);
        shoot(screen, QStringLiteral("03_setup_hover_preview"));
        // The hover is taken back so that its preview doesn't show in later pictures.
        c.interaction()->setHoveredPosition(std::nullopt);
        // Let the person place both pieces and the match reach the person's main phase.
        ASSERT_TRUE(waitFor([&] {
            // This condition also acts. On each poll that finds the person's set-up turn open, it
            // taps the first valid cell, for the champion or the castle according to the
            // sub-phase. Once the main phase is reached the tapping branch no longer applies, so
            // the extra call at the end of waitFor does nothing.
            GameState& game = c.match().arrangeState();
            if (game.phase == GamePhase::setup && game.currentPlayer == Player::player1 &&
                !c.overlays().announcingPhase()) {
                const auto cells = c.match().setupSubPhase() == SetupSubPhase::placeChampion
                                       ? c.match().validChampionPositions()
                                       : c.match().validCastlePositions();
                // The tap is started without waiting for it, because the clock moves on only when
                // this poll returns to waitFor.
                if (!cells.empty())
                    spawnDetached(c.personInput().onCellTap(cells.front(), nullptr), "shots");
            }
            // Being in the main phase is not enough: hasActionCompleter must also hold, so that
            // the match has come to rest waiting for the person before its state is rearranged.
            return game.phase == GamePhase::mainPhase && game.currentPlayer == Player::player1 &&
                   !c.overlays().announcingPhase() && c.match().turns().hasActionCompleter();
        }));

        // A match in progress: units of both seats with their numbers beside the castles and walls,
        // both seats' Flow, and gold on the person's own strip.
        GameState& game = c.match().arrangeState();
        {
            game.player1.gold = 3;
            game.player2.flow = 4;
            int placed = 0;
            for (const auto& [seat, rows] : {std::pair{Player::player1, std::vector<int>{10, 9}},
                                             std::pair{Player::player2, std::vector<int>{4, 5}}}) {
                const std::vector<CardModelPtr>& deck = game.getPlayerState(seat).deck;
                int col = 3;
                for (const CardModelPtr& card : deck) {
                    // Units larger than one cell are passed over, because only the single cell at
                    // is checked for room below.
                    if (!card->isUnit() || !card->stats || card->stats->width > 1 || card->stats->height > 1)
                        continue;
                    const Position at{rows[static_cast<std::size_t>(col % 2)], col};
                    // The column moves on before the cell is tested, so a blocked cell uses up its
                    // column: if column 3 is taken, the seat's next suitable card tries column 5.
                    col += 2;
                    if (!game.getTile(at) || !game.cellsAreFree({at}, nullptr))
                        continue;
                    auto unit = std::make_shared<UnitOnBoard>(card, game.generateInstanceId("shot"), seat, at);
                    if (game.placeUnit(unit, at))
                        ++placed;
                    if (col > 11)
                        break;
                }
            }
            // At least three units must have found a place over both seats, or the board picture
            // would show too little. A failure is reported but the script carries on.
            EXPECT_GT(placed, 2);
            // The units were put on the board directly, so sight is worked out again for both
            // seats before the widgets are told to redraw.
            calculateVision(game, Player::player1);
            calculateVision(game, Player::player2);
            c.notify();
            advance(10);
            shoot(screen, QStringLiteral("02b_match_in_progress"));
            shoot(*body.board(), QStringLiteral("02c_board"));
        }

        // A hand card and its popup.
        game.player1.flow = std::max(game.player1.flow, 5);
        HandAreaWidget& hand = *body.hand();
        // Flow was changed in the state without a notify, so the strip is refreshed by hand before
        // its card positions are used for the click.
        hand.refresh();
        if (!hand.model().cards.empty()) {
            const QRectF card = hand.cardRect(0);
            // The click goes through the real mouse path, in the strip's own coordinates, so the
            // popup opens as it does for a person.
            QTest::mouseClick(&hand, Qt::LeftButton, {}, card.center().toPoint());
            advance(10);
            shoot(screen, QStringLiteral("04_hand_card_popup"));
            c.interaction()->clearSelection();
            // The hand's faces at the strip's largest and smallest card sizes.
            QImage faces(8 + 6 * 128, 8 + 142 + 8 + 55 + 8, QImage::Format_ARGB32_Premultiplied);
            faces.fill(QColor(0x42, 0x42, 0x42));
            QPainter painter(&faces);
            // Large faces step by 128, which is 120 plus a gap of 8, and small ones by 48, which
            // is 40 plus 8. Index 2 is thus drawn at x 264 and x 104. The small row starts at 158,
            // below 8 + 142 + 8. The image has room for six large faces, hence the cap.
            for (std::size_t index = 0; index < hand.model().cards.size() && index < 6; ++index) {
                const CardModel& card = *hand.model().cards[index].card;
                paintCardFace(painter, QRectF(8 + index * 128.0, 8, 120, 142), card, {});
                paintCardFace(painter, QRectF(8 + index * 48.0, 158, 40, 55), card, {});
            }
            painter.end();
            // The image has the same dimensions on both passes, so the screen width goes into the
            // name to keep the second pass from replacing the first one's file.
            faces.save(QDir(folder).filePath(QStringLiteral("04b_card_faces_%1.png").arg(size.width())));
            // A story match's cues: playable cards glow, the pointer bounces over the first one the
            // person can afford, and a possessed item not yet equipped carries its mark.
            const std::string mode = c.config().modeName;
            c.config().modeName = "Story: The Road";
            std::vector<CardModelPtr> held = game.player1.hand;
            // The position is capped at the hand's size: a hand of one card gets the item at index
            // 1, its end, where a fixed index of 2 would be out of range.
            game.player1.hand.insert(game.player1.hand.begin() + std::min<std::size_t>(2, held.size()),
                                     packagedCard("minor_arcana/item_shadow_blade"));
            game.player1.flow = 10;
            c.notify();
            advance(10);
            // A fresh strip: the person has tapped a card in this one, which ends its pointer for good.
            {
                QWidget strip;
                strip.resize(hand.size());
                HandAreaWidget fresh(c, c.actions(), c.personInput(), &strip);
                fresh.setGeometry(strip.rect());
                strip.show();
                fresh.refresh();
                // The bounce is set to a fixed point by hand, so the pointer's place in the
                // picture doesn't depend on how long the animation has run.
                fresh.hintBounce().setValue(0.6);
                shoot(strip, QStringLiteral("04c_story_hand_cues"));
            }
            game.player1.hand = held;
            c.config().modeName = mode;
            c.notify();
            advance(10);
        }
        // A unit in the battle phase with its popup, then attack targeting.
        UnitRef own = game.player1.champion;
        if (own) {
            // The phase is switched in the state alone, without the match's turn flow. It has to
            // be set back to the main phase at the end of this block, together with the acting
            // unit.
            game.phase = GamePhase::battlePhase;
            c.focus().setCurrentBattleUnit(own);
            c.interaction()->selectUnit(own);
            body.refreshNow();
            advance(10);
            shoot(screen, QStringLiteral("05_battle_popup"));
            c.interaction()->clearSelection();
            // The helper makes a unit card, so the stats are removed to leave a spell.
            auto spell = makeUnitCard({}, [](CardModel& card) {
                card.name = "Spark";
                card.type = "spell";
                card.stats.reset();
            });
            // The mode is started directly, with no card being played behind it. It is cancelled
            // by its type after the picture, before the next mode starts.
            c.interaction()->start(input_mode::UnitTargeting{spell, game.getPlayerUnits(Player::player1)});
            advance(10);
            shoot(screen, QStringLiteral("06_targeting"));
            c.interaction()->cancel<input_mode::UnitTargeting>();
            auto titan = makeUnitCard({}, [](CardModel& card) { card.name = "Tribute Titan"; });
            c.interaction()->start(input_mode::TributeSelection{titan, game.getPlayerUnits(Player::player1), {}, 1});
            // Picks the champion, which is among the offered units, so the picture shows a tribute
            // already chosen.
            c.interaction()->togglePick(own);
            advance(10);
            shoot(screen, QStringLiteral("07_tribute"));
            c.interaction()->cancel<input_mode::TributeSelection>();
            // The acting unit in the upper half: the banner moves to the bottom, clear of it.
            UnitRef enemy = game.player2.champion;
            if (enemy) {
                c.focus().setCurrentBattleUnit(enemy);
                body.refreshNow();
                advance(10);
                shoot(screen, QStringLiteral("07b_battle_banner_enemy"));
            }
            c.focus().setCurrentBattleUnit(nullptr);
            game.phase = GamePhase::mainPhase;
        }
        // The info panel's kinds: an enemy seen, then remembered, a cell, a card shown on request, and
        // an enemy never seen (its panel alone, at the info panel's size).
        if (UnitRef own = game.player1.champion) {
            // The enemy goes next to the champion. If no neighbour is free, near stays the
            // champion's own cell, and pictures 11 to 14 are taken only if placeUnit accepts it.
            Position near = own->position;
            for (const Position cell : own->position.allNeighbors())
                if (game.getTile(cell) && game.cellsAreFree({cell}, nullptr)) {
                    near = cell;
                    break;
                }
            auto raider = std::make_shared<UnitOnBoard>(makeUnitCard({},
                                                                     [](CardModel& card) {
                                                                         card.name = "Ember Raider";
                                                                         card.karma = "black";
                                                                         card.description =
                                                                             "A raider of the ash plains.";
                                                                         card.stats->kindAtk[3] = 4;
                                                                         card.stats->kindDef[0] = 2;
                                                                         card.stats->basicAttackManifests = {"fire"};
                                                                         card.stats->retaliateManifest = "fire";
                                                                     }),
                                                        game.generateInstanceId("shot"), Player::player2, near);
            raider->setManifestAtk("fire", 4);
            raider->basicAttackManifests = {"fire"};
            raider->addStatusEffect("flying");
            // The buff and the debuff use different duration modes, battles for one and turns for
            // the other, so the panel shows both.
            raider->addBuff(BuffDebuffInstance{.category = BuffDebuffCategory::physical,
                                               .name = "Rage",
                                               .durationMode = DurationMode::battleBased,
                                               .remainingDuration = 2,
                                               .stacks = 2,
                                               .statModifiers = {{"speed", 1}}});
            raider->addDebuff(BuffDebuffInstance{.type = BuffDebuffType::debuff,
                                                 .category = BuffDebuffCategory::poison,
                                                 .name = "Venom",
                                                 .durationMode = DurationMode::turnBased,
                                                 .remainingDuration = 3,
                                                 .dotDamage = 2});
            raider->shields.push_back(ShieldInstance::createTimedShield({.value = 5, .displayName = "Ward"}, 2));
            raider->auraBonus.healPerTurn = 2;
            // The effects were added one by one to the unit, so the bonus totals are worked out
            // again before the panel reads them.
            raider->recalculateBuffDebuffBonuses();
            if (game.placeUnit(raider, near)) {
                calculateVision(game, Player::player1);
                c.interaction()->selectUnit(raider, true);
                advance(10);
                shoot(screen, QStringLiteral("11_info_enemy_visible"));
                // Out of sight: the remembered copy.
                PositionSet rest;
                // Copies what the person sees, leaving out the raider's cell, and installs the
                // copy as the visible set. The raider stays on the board but out of sight.
                // calculateVision must not run until the picture is taken, as it would compute the
                // set afresh.
                for (const Position cell : game.getVisiblePositions(Player::player1))
                    if (cell != near)
                        rest.insert(cell);
                game.visiblePositions[Player::player1] = rest;
                c.interaction()->selectUnit(raider, true);
                advance(10);
                shoot(screen, QStringLiteral("12_info_enemy_last_known"));
                calculateVision(game, Player::player1);
                // The cell with a bridge, traps and the unit on it.
                Tile& tile = *game.getTile(near);
                tile.upgrade = TileUpgrade::woodBridge(Player::player1);
                tile.effects = {"Scorched"};
                TileTrap snare;
                snare.cardName = "Snare";
                snare.owner = Player::player1;
                tile.addTrap(snare);
                c.interaction()->selectTile(near);
                advance(10);
                shoot(screen, QStringLiteral("13_info_tile"));
                // The cell is emptied again and the raider removed, so that neither shows in later
                // pictures. The shared pointer keeps the raider alive for the panel built from it
                // below.
                tile.upgrade.reset();
                tile.traps.clear();
                tile.effects.clear();
                game.removeUnit(raider);
                calculateVision(game, Player::player1);
                // Never seen: its card's figures under the darker veil.
                InfoPanelWidget& info = *body.infoPanel();
                QWidget host;
                host.resize(info.size());
                QPalette fill = host.palette();
                fill.setColor(QPalette::Window, QColor(0x21, 0x21, 0x21));
                host.setPalette(fill);
                host.setAutoFillBackground(true);
                auto* unknown = EnemyUnitPanel::build(*raider, UnitVisibilityState::unknown, info.scale());
                // Giving the panel a parent also hands over its ownership: the host deletes it at
                // the end of the block.
                unknown->setParent(&host);
                // Leaves a margin of 8 on every side, so the panel is 16 narrower and 16 lower
                // than the info panel.
                unknown->setGeometry(QRect(QPoint(8, 8), info.size() - QSize(16, 16)));
                host.show();
                shoot(host, QStringLiteral("14_info_enemy_unknown"));
            }
            c.interaction()->clearSelection();
        }
        if (!game.player2.hand.empty() || game.player2.championCard) {
            c.interaction()->setViewingCard(
                game.player2.hand.empty() ? game.player2.championCard : game.player2.hand.front(), game.player2.name);
            advance(10);
            shoot(screen, QStringLiteral("15_info_viewing_card"));
            c.interaction()->clearSelection();
        }
        advance(10);
        shoot(screen, QStringLiteral("16_info_placeholder"));
        // A summoned unit waiting for its cell, and the waiting banner of a peer's unit.
        c.focus().setPendingPlacementCard(game.player1.hand.empty() ? nullptr : game.player1.hand.front());
        c.mirror().setRemoteActingStatus(
            std::make_pair(std::string("Enemy unit is acting..."), std::string("Opponent's Unit")));
        c.notify();
        advance(10);
        shoot(screen, QStringLiteral("07c_centred_banners"));
        c.focus().setPendingPlacementCard(nullptr);
        c.mirror().setRemoteActingStatus(std::nullopt);
        // A Lumenar shift to the Moon half.
        c.overlays().setShowingLumenarShift(false);
        c.notify();
        advance(10);
        body.prompts()->settle();
        shoot(screen, QStringLiteral("07d_lumenar_shift"));
        c.overlays().setShowingLumenarShift({});
        c.notify();
        // Panel sizes below are fixed and don't follow the screen, so a second pass would only
        // write the same six file names again.
        advance(10);
        // The action panel's blocks at its widths and heights, with a few log entries and a hovered unit.
        if (size.width() == 1280) {
            std::vector<CardModelPtr> hand(
                game.player1.hand.begin(),
                game.player1.hand.begin() + std::min<std::size_t>(3, game.player1.hand.size()));
            c.interaction()->actionLog().log(ActionCategory::summon, "You summoned a unit",
                                             {.card = hand.empty() ? nullptr : hand.front(), .isPlayer1 = true});
            c.interaction()->actionLog().log(ActionCategory::movement, "Enemy moved a unit", {.isPlayer1 = false});
            c.interaction()->actionLog().log(
                ActionCategory::card, "You drew cards",
                {.cards = hand, .details = std::string("Start of turn"), .isPlayer1 = true});
            // Units the person never saw, as the log reads them: "Enemy Unit", without their cards.
            ActionLogSink asRead(&c.interaction()->actionLog());
            const UnitMention unseen{
                .id = "player2_unit_99", .card = hand.empty() ? nullptr : hand.back(), .owner = Player::player2};
            // These two entries are worded by wordMatchEvent from match events, unlike the ones
            // above, whose text is written out. Both go to the same log.
            wordMatchEvent(match_events::Reported{.seat = Player::player2,
                                                  .sentence = {"Equipped Warden's Charm to ", unseen},
                                                  .source = hand.empty() ? nullptr : hand.front()},
                           asRead);
            wordMatchEvent(match_events::Died{.unit = unseen}, asRead);
            if (own)
                c.interaction()->setHoveredPosition(own->position);
            advance(10);
            for (const int width : {200, 140})
                for (const int height : {600, 350, 280}) {
                    ActionPanel panel(c, c.actions(), {}, {}, nullptr);
                    // A stylesheet background is painted on a custom widget class only when this
                    // attribute is set.
                    panel.setAttribute(Qt::WA_StyledBackground);
                    panel.setStyleSheet(QStringLiteral("background: #212121;"));
                    panel.resize(width, height);
                    panel.show();
                    advance(60);
                    // Ends the log's scrolling at once, so the picture isn't taken partway through
                    // it.
                    panel.actionLog()->scrollAnimation().jumpToEnd();
                    shoot(panel, QStringLiteral("17_action_panel"));
                }
            c.interaction()->setHoveredPosition(std::nullopt);
        }
        // The main phase with the action panel's blocks in place, then the layout editor open over it.
        advance(60);
        shoot(screen, QStringLiteral("11b_main_phase_action_panel"));
        body.openLayoutEditor();
        advance(10);
        shoot(screen, QStringLiteral("18_layout_editor"));
        body.closeLayoutEditor();
        advance(10);
        // A tutorial highlighting the hand strip: it glows, the other panels are veiled.
        body.setTutorialHighlightPanel(QStringLiteral("handArea"));
        // Waits far longer than the usual 10 ms, to let the glow and the veils develop.
        advance(600);
        shoot(screen, QStringLiteral("18b_tutorial_highlight"));
        body.setTutorialHighlightPanel(std::nullopt);
        advance(10);
        // Socket cards of each kind in both rows; the player panel at three heights.
        const auto socketCard = [](const std::string& name, const std::string& type, std::optional<bool> oneShot) {
            return makeUnitCard({}, [&](CardModel& card) {
                card.name = name;
                card.type = type;
                if (type != "unit")
                    card.stats.reset();
                if (oneShot) {
                    card.socketConfig = LumenarSocketConfig{};
                    card.socketConfig->oneShot = *oneShot;
                }
            });
        };
        // The slot number is given twice, as the array index and inside the SocketedCard, and the
        // two have to agree.
        game.player1.sockets[0] =
            SocketedCard("p1_s0", socketCard("Ember Trap", "socket", true), Player::player1, 0, 1);
        game.player1.sockets[0]->isInCooldown = false;
        game.player1.sockets[1] =
            SocketedCard("p1_s1", socketCard("Tide Ward", "socket", false), Player::player1, 1, 1, true);
        game.player1.sockets[3] =
            SocketedCard("p1_s3", socketCard("Hidden Squire", "unit", std::nullopt), Player::player1, 3, 1);
        game.player2.sockets[0] =
            SocketedCard("p2_s0", socketCard("Secret Rune", "socket", true), Player::player2, 0, 1);
        game.player2.sockets[2] =
            SocketedCard("p2_s2", socketCard("Open Aura", "socket", false), Player::player2, 2, 1, true);
        c.notify();
        advance(10);
        for (const int height : {190, 250, 400}) {
            QWidget host;
            host.setStyleSheet(QStringLiteral("background: #212121;"));
            // The width is the inner width of the player panel in the current layout, so only the
            // height is varied by hand.
            host.resize(static_cast<int>(GameScreenLayout::inner(body.layout().playerPanel).width()), height);
            PlayerPanel panel(c, c.personInput(), &host, &host);
            panel.setGeometry(host.rect());
            host.show();
            panel.refresh();
            shoot(host, QStringLiteral("11_player_panel_%1_at_%2").arg(height).arg(size.width()));
        }
        // Targeting a socket: the valid slots of both rows in red.
        auto shatter = socketCard("Shatter", "spell", std::nullopt);
        // The three targets are filled slots. The person's slots 0 and 3 are filled as well but
        // not offered, so the picture shows both kinds side by side.
        c.interaction()->start(
            input_mode::SocketTargeting{shatter, {{Player::player2, 0}, {Player::player2, 2}, {Player::player1, 1}}});
        c.notify();
        advance(10);
        shoot(screen, QStringLiteral("12_socket_targeting"));
        c.interaction()->cancel<input_mode::SocketTargeting>();
        // A card leaving its slot, its severance mid-run.
        game.player1.sockets[1].reset();
        c.notify();
        advance(10);
        SocketSlotTile* severed = body.playerPanel()->sockets(false)->tile(1);
        // Emptying slot 1 and notifying starts the severance; its value is then set by hand so
        // that the picture shows the same moment each time. It is run to its end afterwards to
        // keep it out of the next pictures.
        severed->severance().setValue(0.45);
        shoot(screen, QStringLiteral("13_severance"));
        severed->severance().jumpToEnd();
        // Each stage of a poker hand the person wins, then one lost.
        for (const int comparison : {1, -1}) {
            std::vector<PokerCard> own;
            std::vector<PokerCard> enemy;
            for (std::size_t index = 0; index < 5; ++index) {
                own.push_back(cardToPokerCard(game.player1.deck[index]));
                enemy.push_back(cardToPokerCard(game.player2.deck[index]));
            }
            PokerGambitState request;
            request.playerCards = own;
            request.opponentCards = enemy;
            request.playerResult = evaluateHand(own);
            request.opponentResult = evaluateHand(enemy);
            request.comparison = comparison;
            auto* poker = new PokerGambitDialog(
                PokerGambitDialog::forSeat(request, Player::player1, false), [](auto) {}, [](auto) {}, &body);
            // The dialog is a child of the body but not placed by its layout, so it is given the
            // body's full area and raised above the other panels.
            poker->setGeometry(body.rect());
            poker->show();
            poker->raise();
            const QString side = comparison > 0 ? QStringLiteral("win") : QStringLiteral("loss");
            std::int64_t shown = 0;
            for (const auto& [at, stage] :
                 std::vector<std::pair<std::int64_t, QString>>{{250, QStringLiteral("a_reveal")},
                                                               {2700, QStringLiteral("b_names")},
                                                               {3500, QStringLiteral("c_result")}}) {
                // The times count from the moment the dialog is shown, so only the difference is
                // waited: 250, then 2450, then 800 ms. On a loss the first two stages let time
                // pass without a picture.
                advance(at - shown);
                shown = at;
                if (comparison < 0 && at < 3500)
                    continue;
                poker->settle();
                shoot(screen, QStringLiteral("14%1_poker_%2").arg(stage, side));
            }
            if (comparison > 0) {
                // Two cards are picked, at 0 and 3, and only in the round the person wins.
                poker->toggle(0);
                poker->toggle(3);
                shoot(screen, QStringLiteral("14d_poker_picking"));
            }
            // Removed before the next round, as it would otherwise go on covering the screen.
            delete poker;
        }
        // The hand-limit discard dialog.
        while (game.player1.hand.size() < 8 && !game.player1.deck.empty()) {
            // The front card is moved from the deck to the hand, copied and then erased, until the
            // hand holds eight or the deck is empty.
            game.player1.hand.push_back(game.player1.deck.front());
            game.player1.deck.erase(game.player1.deck.begin());
        }
        // Calls the turn's discard hook directly instead of playing to the end of a turn. The
        // returned request is kept in a named variable so that it lives while the dialog is open
        // and until it is answered below.
        auto answer =
            std::move(*GameManagerProbe::turnHooks(GameManagerProbe::turns(c.match())).handLimitDiscard(game.player1));
        advance(10);
        shoot(screen, QStringLiteral("08_discard_dialog"));
        c.actions().answerDiscard(false);
        // The result, full and minimised.
        c.session().arrangeResult().winnerName = game.player1.name;
        c.session().arrangeResult().winnerSeat = Player::player1;
        c.session().arrangeResult().reason = game.player2.name + "'s Castle was destroyed!";
        c.notify();
        advance(10);
        shoot(screen, QStringLiteral("09_result_full"));
        c.gameOver().setResultBannerMinimized(true);
        c.notify();
        advance(10);
        shoot(screen, QStringLiteral("10_result_minimised"));
    }
}

}  // namespace
}  // namespace quorvane::testing

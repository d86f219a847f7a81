// Writes the self-timed moments of the game screen as PNG pictures at 1280x720 and 1920x1080 when
// QUORVANE_SCREENSHOT_DIR names a folder (skipped otherwise): the intro mid-hold, the main phase card of
// seat 2 in a Moon cycle and the battle phase card, one activation card per kind, both draw themes and the
// card detail of a unit, a spell and a possessed item (bound to a unit and not); another seat's trap shows
// only its back.

#include <gtest/gtest.h>

#include <QDir>

#include "ai/ai_personality.h"
#include "controller/controller_fixture.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"
#include "ui/game/announce/card_activation_announcement.h"
#include "ui/game/announce/card_draw_notification.h"
#include "ui/game/announce/game_screen_overlays.h"
#include "ui/game/announce/phase_announcement_overlay.h"
#include "ui/game/announce/pre_battle_overlay.h"
#include "ui/game/card_detail/card_detail_dialog.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

// Holds what makes the pictures repeatable: fixed sources for the debug screen, a clock moved by
// the test, and one naming scheme for the files.
class AnnounceScreenShots : public PictureTest {
protected:
    // Removes chance and stored data from the debug screen: a packaged card pool, the default
    // personality alone, no stored deck whatever the id, a fixed random seed, a coin that always
    // lands the same way and a pick that always takes the first item. The sources must be set
    // before a DebugGameplayScreen is built.
    AnnounceScreenShots() {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] {
            return std::vector<std::shared_ptr<const AIPersonality>>{
                std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality())};
        };
        sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(11));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
    }
    // The sources are set for the class as a whole and makeContext captures this fixture, so
    // leaving them in place would keep a pointer to a destroyed object.
    ~AnnounceScreenShots() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    // Runs a sleep on the test's clock to its end, then handles the Qt events this caused, so that
    // the widgets have caught up with the match.
    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    // Adds the widget's size to the name, so 40_intro_mid_hold at the first size becomes
    // 40_intro_mid_hold_1280x720.png and the two sizes do not overwrite each other. Pending events
    // go first because they may still change the layout.
    void shoot(QWidget& widget, const QString& name) {
        processEvents();
        const QString file =
            QDir(folder).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(widget.width()).arg(widget.height()));
        EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
    }

    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

// Goes through all the moments once per size. An overlay is frozen at 0.5 of its run, which lies
// within its hold: a phase card of 1200 ms, for example, holds from 300 to 960 ms, and half of it
// is 600 ms.
TEST_F(AnnounceScreenShots, WritesEveryMomentAtBothSizes) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        {
            // Lives in a block of its own, so the debug screen is destroyed before the second
            // match below is set up.
            DebugGameplayScreen screen(GameModeSelection{});
            screen.resize(size);
            screen.show();
            // Waits at most 1200 * 50 ms, one minute on the test's clock, until the body exists
            // and loading has ended. Running out of steps is caught by the assertion on the body.
            for (int waited = 0; waited < 1200 && !(screen.body() && !screen.isLoading()); ++waited)
                advance(50);
            ASSERT_TRUE(screen.body());
            ASSERT_TRUE(screen.body()->overlays()->intro());
            screen.body()->overlays()->intro()->freezeAt(0.5);
            shoot(screen, QStringLiteral("40_intro_mid_hold"));
        }

        // From here on the state is written straight into the match, without a notification, so
        // refreshNow() has to follow a change before its overlay can be looked up.
        PersonMainPhase match(time.clock());
        UnifiedGameController& c = *match.harness;
        // The unit must stay first: the card detail at the end is opened by index 0 and its
        // picture is named for a unit.
        match.state().player1.hand = {packagedCard("minor_arcana/unit_black_001"),
                                      packagedCard("minor_arcana/spell_neutral_fire_totem")};
        UnifiedGameScreenBody body(c.screen(), nullptr, UnifiedGameScreenBody::Options{});
        body.resize(size);
        body.show();
        body.refreshNow();
        processEvents();
        GameScreenOverlays& overlays = *body.overlays();

        // Seat 2's main phase in a Moon cycle, then the battle phase.
        match.state().turnNumber = 4;
        match.state().currentPlayer = Player::player2;
        c.overlays().setAnnouncingPhase(GamePhase::mainPhase);
        c.overlays().setAnnouncingPlayerName("Morgana");
        // No turn loop starts these announcements, so the test supplies the completion too. The
        // battle phase gets a new one, as it is an announcement of its own.
        c.overlays().completion(OverlayQueue::Kind::phaseAnnouncement) = std::make_shared<Completer<void>>();
        body.refreshNow();
        ASSERT_TRUE(overlays.phase());
        overlays.phase()->freezeAt(0.5);
        shoot(body, QStringLiteral("41_phase_main_seat2_moon"));
        c.overlays().setAnnouncingPhase(GamePhase::battlePhase);
        c.overlays().completion(OverlayQueue::Kind::phaseAnnouncement) = std::make_shared<Completer<void>>();
        body.refreshNow();
        overlays.phase()->freezeAt(0.5);
        shoot(body, QStringLiteral("42_phase_battle"));
        c.overlays().setAnnouncingPhase({});
        // Takes back the Moon turn and seat 2, so that the remaining pictures show seat 1 in its
        // own turn.
        match.state().turnNumber = 1;
        match.state().currentPlayer = Player::player1;
        body.refreshNow();

        // One activation card per kind.
        calculateVision(match.state(), Player::player1);
        struct Play {
            CardActivationType type;
            const char* card;
            const char* name;
        };
        // The same trap appears twice because its look depends on who plays it: seat 1 sees its
        // own card, but only the back of the opponent's.
        for (const Play& play : {Play{CardActivationType::summon, "minor_arcana/unit_black_001", "summon"},
                                 Play{CardActivationType::spell, "minor_arcana/spell_neutral_fire_totem", "spell"},
                                 Play{CardActivationType::trap, "minor_arcana/trap_snare_net", "trap"},
                                 Play{CardActivationType::trap, "minor_arcana/trap_snare_net", "trap_of_the_opponent"},
                                 Play{CardActivationType::effect, "minor_arcana/spell_neutral_tempered_edge", "effect"},
                                 Play{CardActivationType::equipment, "minor_arcana/item_shadow_blade", "equipment"},
                                 Play{CardActivationType::socket, "minor_arcana/socket_black_070", "socket"}}) {
            // Only the summon names a cell; the other kinds are announced with empty targets.
            CardActivationTargets targets;
            if (play.type == CardActivationType::summon)
                targets.targetPosition = Position(12, 7);
            // Starts the announcement directly, without playing the card from a hand. The name
            // decides the seat as well as the file, so renaming trap_of_the_opponent in the list
            // would turn it into seat 1's trap.
            GameManagerProbe::activations(c.match()).startActivation(
                std::string_view(play.name) == "trap_of_the_opponent" ? Player::player2 : Player::player1,
                packagedCard(play.card), play.type, targets);
            body.refreshNow();
            ASSERT_TRUE(overlays.activation()) << play.name;
            overlays.activation()->freezeAt(0.5);
            shoot(body, QStringLiteral("43_activation_%1").arg(QString::fromUtf8(play.name)));
            // Both sides have to be cleared, the match's activation and the controller's overlay
            // fields, before the refresh; otherwise the next kind would start on top of this one.
            GameManagerProbe::activations(c.match()).reset();
            c.overlays().setShowActivationOverlay(false);
            c.overlays().setCurrentActivation({});
            body.refreshNow();
        }

        // Both draw themes.
        for (const char* id : {"card_draw", "card_draw_gold"}) {
            // The two themes carry different content: card_draw counts 2 cards and has no message,
            // while card_draw_gold counts 0 and tells of the gold in a message instead.
            DrawVfxInfo draw;
            draw.vfxId = id;
            draw.cardCount = std::string(id) == "card_draw" ? 2 : 0;
            draw.cardName = std::string(id) == "card_draw" ? "Scholar's Tower" : "Treasure Vault";
            if (draw.cardCount == 0)
                draw.message = "Found 3 gold in the vault";
            c.overlays().setActiveDrawNotification(draw);
            c.overlays().setDrawNotificationPlayerName("Sun Player");
            c.overlays().completion(OverlayQueue::Kind::drawNotification) = std::make_shared<Completer<void>>();
            body.refreshNow();
            ASSERT_TRUE(overlays.draw());
            overlays.draw()->freezeAt(0.5);
            shoot(body, QStringLiteral("44_draw_%1").arg(QString::fromUtf8(id)));
        }
        c.overlays().setActiveDrawNotification({});
        body.refreshNow();

        // The card detail of a unit (from the hand, with its glow), a spell and a possessed item.
        body.hand()->openCardDetail(0);
        // Selects the glow and pins its animation at 1, so the picture does not depend on when it
        // is taken.
        body.hand()->glow().setSelected(true);
        body.hand()->glow().freezeAt(1);
        ASSERT_TRUE(body.hand()->detailDialog());
        shoot(body, QStringLiteral("45_detail_unit"));
        body.hand()->detailDialog()->dismiss();
        processEvents();
        for (const auto& [path, name, equipped] :
             {std::tuple{"minor_arcana/spell_neutral_fire_totem", "spell", false},
              std::tuple{"minor_arcana/item_shadow_blade", "possessed_item", false},
              std::tuple{"minor_arcana/item_spirit_blade", "possessed_item_equipped", true}}) {
            // The dialog is opened over the body, so a picture of the body includes it. The spirit
            // blade is the one shown as already bound to a unit.
            CardDetailDialog* dialog = CardDetailDialog::show(&body, {.card = packagedCard(path),
                                                                      .canAfford = true,
                                                                      .isAlreadyEquipped = equipped,
                                                                      .showDiscardButton = true,
                                                                      .onDiscard = [] {}});
            shoot(body, QStringLiteral("46_detail_%1").arg(QString::fromUtf8(name)));
            // Dismissed and its events handled before the next round, so that one dialog does not
            // show up in the following picture.
            dialog->dismiss();
            processEvents();
        }
    }
}

}  // namespace
}  // namespace quorvane::testing

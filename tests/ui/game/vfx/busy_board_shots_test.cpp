// Writes the game screen with a busy board (effects in flight, unit overlays, floating numbers, a socket
// pop-up, a screen flash) as PNG pictures at 1280x720 and 1920x1080 when QUORVANE_SCREENSHOT_DIR names a
// folder (skipped otherwise).

#include <gtest/gtest.h>

#include <QDir>

#include "controller/controller_fixture.h"
#include "support/unit_fixtures.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/game/vfx/hitsplat_overlay.h"
#include "ui/game/vfx/socket_notification_overlay.h"
#include "ui/game/vfx/unit_overlay_renderer.h"
#include "ui/game/vfx/vfx_renderer.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

class BusyBoardShots : public PictureTest {};

// Builds an effect in code with a single layer. The arc, the impact radius and the aura settings
// are filled in for every category, so one helper serves all four effects of the test.
VfxInstance busyEffect(std::string id, VfxCategory category, Position source, Position target,
                       std::optional<std::string> suit = std::nullopt) {
    auto definition = std::make_shared<VfxDefinition>();
    VfxLayer layer;
    layer.category = category;
    // One pass of 1.2 is shorter than the total of 2, so the layer has to repeat to stay in motion
    // until the end.
    layer.loop = true;
    layer.duration = 1.2;
    layer.colors = {VfxColor{0xFFFF7043, 0}, VfxColor{0xFFFFD54F, 1}};
    layer.projectileArc = 40;
    layer.impactRadius = 26;
    layer.auraRadius = 30;
    layer.auraPulse = 1;
    // Only an impact gets particles. The optional has to be given a value before its fields are
    // set through the arrow.
    if (category == VfxCategory::impact) {
        layer.particles = VfxParticleConfig{};
        layer.particles->count = 18;
        layer.particles->lifetime = 3;
        layer.particles->speed = 40;
    }
    // The layer is copied into the list here, so later changes to the local one would not reach
    // the effect.
    definition->layers = {layer};
    definition->totalDuration = 2;
    VfxInstance instance;
    instance.id = std::move(id);
    instance.definition = definition;
    // The effect's age in a picture is the time the clock has moved since this call.
    instance.startMicros = Clock::instance().nowMicros();
    instance.source = source;
    instance.target = target;
    instance.suit = std::move(suit);
    return instance;
}

TEST_F(BusyBoardShots, WritesABusyBoardAtBothSizes) {
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    PersonMainPhase match(time.clock());
    std::vector<UnitRef> units;
    const Position ownCells[] = {{9, 2}, {10, 4}, {9, 6}, {10, 10}, {9, 12}};
    const Position foeCells[] = {{8, 3}, {6, 5}, {8, 7}, {6, 9}, {5, 12}};
    // Own and foe units alternate, so units[2 * i] is own_i and units[2 * i + 1] is foe_i. For
    // example units[6] is own_3 at {10, 10}, and units[1] is foe_0 at {8, 3}. The calls below rely
    // on this order.
    for (int index = 0; index < 5; ++index) {
        units.push_back(match.harness.place(makeUnitCard({.id = "own_" + std::to_string(index)}), Player::player1,
                                            ownCells[index]));
        units.push_back(match.harness.place(makeUnitCard({.id = "foe_" + std::to_string(index)}), Player::player2,
                                            foeCells[index]));
    }
    match.see();
    UnitOverlayController& overlays = match.harness->presentation().overlays();
    VfxController& effects = match.harness->presentation().effects();
    // Must exist before the signals below are emitted: Qt does not keep a signal for listeners
    // that connect later.
    UnifiedGameScreenBody body(match.harness->screen(), nullptr, {});
    overlays.updateKillStackOverlay("blade", 10, 6, *units[0]);
    overlays.updateShieldOverlay(10, "ward", 7, units[2]->instanceId);
    overlays.updateBuffOverlay("might", "physical", 3, 2, units[4]->instanceId);
    overlays.updateBuffOverlay("fire", "magical", 3, 1, units[6]->instanceId, std::string("buff_flame_aura"));
    overlays.updateDebuffOverlay("poison", "venom", 3, 2, units[1]->instanceId, true, std::string("debuff_poison"));
    overlays.updateShieldOverlay(10, "ward", 3, units[3]->instanceId);
    // The controller's signal is emitted directly, so the effects reach whatever listens without
    // the controller starting them. This one flies from own_0 at {9, 2} to foe_0 at {8, 3}.
    Q_EMIT effects.onEffectStarted(
        busyEffect("vfx_a", VfxCategory::projectile, units[0]->position, units[1]->position));
    Q_EMIT effects.onEffectStarted(
        busyEffect("vfx_b", VfxCategory::impact, units[3]->position, units[3]->position, "hearts"));
    Q_EMIT effects.onEffectStarted(busyEffect("vfx_c", VfxCategory::beam, units[4]->position, units[5]->position));
    Q_EMIT effects.onEffectStarted(busyEffect("vfx_d", VfxCategory::aura, units[8]->position, units[8]->position));
    match.harness->presentation().hitsplats().showDamage(7, units[1]->position, units[1]->instanceId,
                                                         std::string("fire"));
    match.harness->presentation().hitsplats().showHealing(4, units[2]->position, units[2]->instanceId);
    match.harness->presentation().hitsplats().showBlocked(std::nullopt, units[5]->position, units[5]->instanceId);
    match.harness->presentation().hitsplats().showGoldGain(3, units[6]->position, units[6]->instanceId);
    match.harness->presentation().socketNotifications().showNotification(
        nullptr, "Ember Sigil", std::string("Deals 2 damage to a foe"), "white", units[8]->position);
    processEvents();
    // From here the clock moves only when told to, so the time spent on layout and drawing does
    // not change what a picture shows.
    time.clock().setAutoAdvance(false);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        body.resize(size);
        body.show();
        body.refreshNow();
        processEvents();
        // Runs once per size, so the second picture shows the board 900 after the clock was
        // stopped, the first 450.
        time.clock().advance(450);
        const BoardPresentationLayers& layers = *body.board()->presentation();
        // Each layer is asked for a frame after the clock has moved and before the grab, so the
        // four of them show the same moment. The events processed next let the repaints happen.
        layers.overlays()->frame();
        layers.effects()->frame();
        layers.numbers()->frame();
        layers.socketPopups()->frame();
        processEvents();
        const QString file =
            QDir(folder).filePath(QStringLiteral("busy_board_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(body.grab().save(file)) << file.toStdString();
    }
    body.hide();
}

}  // namespace
}  // namespace quorvane::testing

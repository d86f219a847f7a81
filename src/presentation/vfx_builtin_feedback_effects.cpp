// Built-in effects: socket triggers and related spells, and combat feedback.

#include "presentation/vfx_builtin_builders.h"
#include "presentation/vfx_database.h"

namespace quorvane {

using namespace builtin;
using enum VfxCategory;
using S = VfxStyle;

// Stores the effects for socketed cards, plus planar_swap and execute_gleam. Most pair a short
// flash at delay 0 with a second layer that begins before the flash ends, so there is no gap
// between them. When changing a duration, check the delay of the next layer too. No layer here
// names a sound.
void VfxDatabase::registerSocketTriggerEffects() {
    // The flash runs from 0 to 0.2 s and the burst from 0.15 to 0.65 s, so they overlap by 0.05 s.
    // The screen flash belongs to the first layer, whose delay of 0 makes playEffect publish it
    // without a timed wait.
    storeVfx(effect("socket_trigger_white", "White Socket Trigger", "Holy trap card activation",
                    {"socket", "trigger", "white"}, kAtTarget,
                    {Layer("flip_flash", impact, S::holy, 0, 0.2, {0xFFFFFFFF, 0xFFFFD700})
                         .radius(25)
                         .grow()
                         .flash(0xFFFFD700, 0.3, 0.1),
                     Layer("radiant_burst", impact, S::holy, 0.15, 0.5, {0xFFFFD700, 0xFFFFFFE0})
                         .radius(45)
                         .grow()
                         .particles(Particles(16, 0.6, 120, 5).gravity(-20).shape(VfxShape::ring))}));
    // Has the same timing as the white trigger, but the burst does not call grow(), so its
    // impactGrow keeps the record's default.
    storeVfx(
        effect("socket_trigger_black", "Black Socket Trigger", "Shadow trap card activation",
               {"socket", "trigger", "black"}, kAtTarget,
               {Layer("flip_flash", impact, S::shadow, 0, 0.2, {0xFF4B0082, 0xFF8B008B})
                    .radius(25)
                    .grow()
                    .flash(0xFF4B0082, 0.25, 0.1),
                Layer("shadow_burst", impact, S::shadow, 0.15, 0.5, {0xFF4B0082, 0xFF000000})
                    .radius(45)
                    .particles(Particles(20, 0.5, 100, 6).speedVariance(40).gravity(30).shape(VfxShape::circle))}));
    // The second layer is an aura, so radius(50) lands in auraRadius, and it ends last at 0.7 s.
    // With no flash() or shake() in the chain, playing this effect publishes no screen effect.
    storeVfx(effect("socket_trigger_neutral", "Neutral Socket Trigger", "Arcane trap card activation",
                    {"socket", "trigger", "neutral"}, kAtTarget,
                    {Layer("flip_flash", impact, S::arcane, 0, 0.2, {0xFF8844FF, 0xFF4488FF}).radius(25).grow(),
                     Layer("arcane_ripple", aura, S::arcane, 0.1, 0.6, {0xFF8844FF, 0xFF4488FF})
                         .opacity(0.7)
                         .radius(50)
                         .pulse(3)}));
    storeVfx(effect("socket_trigger", "Socket Trigger", "Generic trap card activation", {"socket", "trigger"},
                    kAtTarget,
                    {Layer("activate_flash", impact, S::arcane, 0, 0.3, {0xFFCC44FF, 0xFF8844FF})
                         .radius(35)
                         .grow()
                         .flash(0xFF8844FF, 0.2, 0.08)}));
    // Three overlapping steps: 0 to 0.2 s, 0.15 to 0.55 s and 0.35 to 0.6 s. The collapse starts
    // while the shards are still showing and outlasts them by 0.05 s.
    storeVfx(effect(
        "lumenar_severance", "Lumenar Severance", "Severs lumenar threads binding a socketed card",
        {"socket", "destroy", "lumenar", "neutral", "spell"}, kAtTarget,
        {Layer("severance_flash", impact, S::arcane, 0, 0.2, {0xFF8844FF, 0xFF4488FF})
             .radius(30)
             .grow()
             .flash(0xFF8844FF, 0.25, 0.1),
         Layer("thread_shatter", impact, S::arcane, 0.15, 0.4, {0xFF8844FF, 0xFFCC88FF})
             .radius(40)
             .particles(Particles(20, 0.4, 100, 5).speedVariance(40).gravity(30).shape(VfxShape::circle)),
         Layer("void_collapse", impact, S::shadow, 0.35, 0.25, {0xFF220044, 0xFF000000}).opacity(0.8).radius(20)}));
    // As kAtTarget leaves requiresSource false, playAbilitySequence passes no source for it, and
    // one play carries the target cell alone. The ring and the collapse both end at 0.5 s, by 0.1
    // + 0.4 and 0.3 + 0.2; keep the sums equal if they should still finish together.
    storeVfx(effect(
        "planar_swap", "Planar Swap", "Dimensional rift that swaps two units positions",
        {"spell", "control", "movement", "neutral"}, kAtTarget,
        {Layer("portal_flash", impact, S::arcane, 0, 0.2, {0xFF00E5CC, 0xFF0088FF})
             .radius(28)
             .grow()
             .flash(0xFF00E5CC, 0.15, 0.08),
         Layer("portal_ring", impact, S::arcane, 0.1, 0.4, {0xFF00E5CC, 0xFF8844FF})
             .radius(35)
             .particles(Particles(16, 0.35, 60, 4).gravity(-20).shape(VfxShape::circle)),
         Layer("rift_collapse", impact, S::arcane, 0.3, 0.2, {0xFF004466, 0xFF000000}).opacity(0.7).radius(18)}));
    // The fragments begin at 0.1 s, well inside the 0.25 s flash, and end at 0.5 s.
    storeVfx(effect("socket_destroy", "Socket Destroy", "Generic lumenar socket card destruction",
                    {"socket", "destroy"}, kAtTarget,
                    {Layer("destroy_flash", impact, S::arcane, 0, 0.25, {0xFFCC44FF, 0xFFFF4444})
                         .radius(30)
                         .grow()
                         .flash(0xFFCC44FF, 0.2, 0.08),
                     Layer("fragments", impact, S::arcane, 0.1, 0.4, {0xFFCC44FF, 0xFF8844FF})
                         .radius(35)
                         .particles(Particles(14, 0.4, 80, 4).speedVariance(30).gravity(40).shape(VfxShape::circle))}));
    // The shortest of the socket group's two-layer effects: the gleam starts at 0.1 s, inside the
    // 0.15 s flash, and ends at 0.3 s. endSize(0) writes a real zero to sizeOverLife, which is not
    // the same as leaving the call out.
    storeVfx(effect("execute_gleam", "Execute Gleam", "Red gleam when execute bonus activates",
                    {"ability", "execute", "finisher", "attack"}, kAtTarget,
                    {Layer("execute_flash", impact, S::explosion, 0, 0.15, {0xFFFF4444, 0xFFFF0000})
                         .radius(20)
                         .grow()
                         .flash(0xFFFF0000, 0.2, 0.05),
                     Layer("eye_gleam", impact, S::fire, 0.1, 0.2, {0xFFFF0000, 0xFFCC0000})
                         .radius(12)
                         .particles(Particles(8, 0.25, 80, 4).endSize(0).shape(VfxShape::circle))}));
}

// Stores small single-layer effects for targeting, hits and movement. They pass nullptr as
// description, so that field stays at its default, and each starts at delay 0, so its layer
// duration is also the time at which its layer ends.
void VfxDatabase::registerCombatFeedbackEffects() {
    storeVfx(effect(
        "target_indicator", "Target Indicator", nullptr, {"combat", "indicator", "targeting"}, kAtTarget,
        {Layer("crosshair", aura, S::targeting, 0, 0.5, {0xFFFF4444, 0xFFFF0000}).opacity(0.9).radius(20).pulse(6)}));
    // The particle emitter has a radius of its own, 25, set apart from the aura radius of 22.
    // Changing one does not move the other, so adjust both when resizing the effect.
    storeVfx(effect("attack_windup", "Attack Windup", nullptr, {"combat", "windup", "charging"}, kAtTarget,
                    {Layer("charge_aura", aura, S::power, 0, 0.4, {0xFFFFAA00, 0xFFFF6600})
                         .opacity(0.7)
                         .radius(22)
                         .pulse(8)
                         .particles(Particles(8, 0.3, 60, 3).shape(VfxShape::point, 25).angle(180))}));
    // shake() creates the layer's screen record without turning on the flash. At delay 0
    // playEffect hands the 0.12 s shake straight to publishScreenEffect, about half as long as the
    // 0.25 s layer.
    storeVfx(effect("damage_received", "Damage Received", nullptr, {"combat", "damage", "hit"}, kAtTarget,
                    {Layer("hit_flash", impact, S::explosion, 0, 0.25, {0xFFFF4444, 0xFFFFFFFF})
                         .radius(18)
                         .grow()
                         .shake(3, 0.12)}));
    // The second colour has alpha 00 and so is fully transparent. Both stops carry position 0.0,
    // because plain colours use the constructor that sets no positions.
    storeVfx(effect("movement_step", "Movement Step", nullptr, {"movement", "step", "dust"}, kAtTarget,
                    {Layer("dust", impact, S::dust, 0, 0.3, {0xFF8B7355, 0x00000000}).opacity(0.5).radius(8).grow()}));
    // An aura without pulse(), so auraPulse keeps the record's default, unlike the indicator and
    // the beacon.
    storeVfx(effect("movement_trail", "Movement Trail", nullptr, {"movement", "trail"}, kAtTarget,
                    {Layer("trail", aura, S::trail, 0, 0.4, {0xFF44AAFF, 0x00000000}).opacity(0.4).radius(10)}));
    storeVfx(effect(
        "movement_destination", "Movement Destination", nullptr, {"movement", "destination", "beacon"}, kAtTarget,
        {Layer("beacon", aura, S::beacon, 0, 0.6, {0xFF44FF44, 0xFF88FF88}).opacity(0.6).radius(15).pulse(4)}));
}

}  // namespace quorvane

// Built-in effects: the fallbacks, the spell effects, the weapon attacks and the summons.

#include "presentation/vfx_builtin_builders.h"
#include "presentation/vfx_database.h"

namespace quorvane {

using namespace builtin;
using enum VfxCategory;
using S = VfxStyle;

// Fills the database with the definitions written in code. The three fallbacks are stored only
// when their id is still free, so packaged definitions have to be in the database before this runs
// if they are to win. The calls after them go through the group functions, where a later
// definition with the same id would replace an earlier one.
void VfxDatabase::registerBuiltInEffects() {
    // The fallbacks yield to packaged definitions of the same id; every other built-in replaces them.
    storeVfxIfAbsent(
        effect("default_damage", "Default Damage", nullptr, {}, kAtTarget,
               {Layer("flash", impact, S::explosion, 0, 0.3, {0xFFFF4444, 0x00FF4444}).radius(20).grow()}));
    // The second stop repeats the green with alpha 00, so the two stops differ in opacity alone
    // and no other hue comes in. The damage and projectile fallbacks use the same pattern.
    storeVfxIfAbsent(effect("default_heal", "Default Heal", nullptr, {}, kAtTarget,
                            {Layer("glow", aura, S::heal, 0, 0.5, {0xFF44FF44, 0x0044FF44}).radius(25).pulse(2)}));
    // The only fallback marked kFromSource: its projectile layer needs a start cell, so the
    // sequence methods hand over the caster's cell when it differs from the target.
    storeVfxIfAbsent(effect("default_projectile", "Default Projectile", nullptr, {}, kFromSource,
                            {Layer("bolt", projectile, S::arcane, 0, 0.4, {0xFF8844FF, 0x008844FF}).speed(400)}));

    registerDarkBoltEffect();
    registerHolyLightEffect();
    registerShadowNovaEffect();
    registerAttackEffects();
    registerSummonEffects();
    registerSocketTriggerEffects();
    registerCombatFeedbackEffects();
    registerBattleAbilityEffects();
}

// Stores a cast, a flight and a hit chained purely by delays. The projectile leaves at 0.2 s and
// flies for 0.4 s, so the impact is set to 0.6 s. The delays are fixed numbers and do not follow
// the distance between the cells, so a change to the flight time must be repeated in the impact
// delay.
void VfxDatabase::registerDarkBoltEffect() {
    // The stops of the cast aura carry positions 0, 0.5 and 1, which takes the VfxColor
    // constructor; the other layers use plain colours at 0.0. playEffect starts the three sounds
    // after 0, 200 and 600 ms, and the screen flash goes out with the impact at 600 ms.
    storeVfx(effect(
        "dark_bolt", "Dark Bolt", "Shadow energy projectile", {"spell", "black", "damage", "projectile"}, kFromSource,
        {Layer("cast_aura", aura, S::shadow, 0, 0.3,
               {VfxColor{0xFF4B0082, 0.0}, VfxColor{0xFF8B008B, 0.5}, VfxColor{0xFF000000, 1.0}})
             .radius(30)
             .pulse(4)
             .sfx("dark_cast"),
         Layer("projectile", projectile, S::shadow, 0.2, 0.4, {0xFF4B0082, 0xFF8B008B})
             .motion(VfxMotion::linear)
             .speed(500)
             .spin(720)
             .particles(Particles(8, 0.3, 50, 4).fadeOut(0.5).spread(30))
             .sfx("dark_projectile"),
         Layer("impact", impact, S::shadow, 0.6, 0.4, {0xFF4B0082, 0xFF000000})
             .radius(35)
             .grow()
             .particles(Particles(20, 0.5, 150, 6).speedVariance(50).endSize(0).gravity(50).shape(VfxShape::circle))
             .flash(0xFF4B0082, 0.2, 0.1)
             .sfx("dark_impact")}));
}

// Stores a glow from 0 to 0.4 s, a beam from 0.3 to 0.8 s and a burst from 0.5 to 1.1 s. The burst
// begins while the beam is still visible, so healing shows before the beam is gone.
void VfxDatabase::registerHolyLightEffect() {
    // The burst's particles have a lifetime of 0.8 s in a layer of 0.6 s. The two are set
    // independently, so changing the layer duration leaves the particles as they are.
    storeVfx(effect("holy_light", "Holy Light", "Divine healing beam", {"spell", "white", "heal", "beam"}, kFromSource,
                    {Layer("cast_glow", aura, S::holy, 0, 0.4, {0xFFFFD700, 0xFFFFFFFF}).radius(25),
                     Layer("beam", beam, S::holy, 0.3, 0.5, {0xFFFFD700, 0xFFFFFFE0}).opacity(0.8).sfx("holy_beam"),
                     Layer("heal_burst", impact, S::heal, 0.5, 0.6, {0xFF44FF44, 0xFFFFD700})
                         .radius(30)
                         .grow()
                         .particles(Particles(15, 0.8, 80, 5).gravity(-30).shape(VfxShape::ring, 15))
                         .sfx("heal_sparkle")}));
}

// Stores an area effect in which the charge ends at 0.5 s exactly as the explosion starts. The
// mist comes in at 0.8 s, during the explosion, and lasts until 2.3 s, so it sets the latest layer
// end.
void VfxDatabase::registerShadowNovaEffect() {
    // Flash and shake of the explosion share one screen record, so playEffect publishes them as a
    // single screen effect after 500 ms. The mist is faint twice over: its colour has alpha 44,
    // about 27 percent, and the layer adds an opacity of 0.4.
    storeVfx(effect("shadow_nova", "Shadow Nova", "Area shadow explosion", {"spell", "black", "damage", "aoe"}, kArea,
                    {Layer("charge", aura, S::shadow, 0, 0.5, {0xFF4B0082})
                         .scale(0.5)
                         .radius(50)
                         .particles(Particles(30, 0.5, 100, 8).shape(VfxShape::point, 60).angle(180))
                         .sfx("shadow_charge"),
                     Layer("explosion", impact, S::shadow, 0.5, 0.6, {0xFF4B0082, 0xFF8B008B, 0xFF000000})
                         .radius(80)
                         .grow()
                         .particles(Particles(50, 0.7, 200, 8).speedVariance(80).endSize(0.2).shape(VfxShape::circle))
                         .flash(0xFF4B0082, 0.4, 0.15)
                         .shake(8, 0.3)
                         .sfx("shadow_explosion"),
                     Layer("mist", aura, S::mist, 0.8, 1.5, {0x444B0082}).opacity(0.4).radius(70)}));
}

// Stores the weapon attacks. Melee and elemental hits are single layers at the target, while the
// ranged ones pair a projectile with an impact whose delay equals the flight time.
void VfxDatabase::registerAttackEffects() {
    storeVfx(effect(
        "attack_slash", "Slash Attack", nullptr, {"attack", "slash", "melee"}, kAtTarget,
        {Layer("slash_arc", impact, S::slash, 0, 0.25, {0xFFCCCCCC}).rotation(-45).radius(30).sfx("slash_swing")}));
    storeVfx(effect("attack_stab", "Stab Attack", nullptr, {"attack", "stab", "melee"}, kAtTarget,
                    {Layer("stab_thrust", impact, S::stab, 0, 0.2, {0xFFCCCCCC}).radius(15).sfx("stab_thrust")}));
    // The shake lasts 0.15 s, half of the layer, and starts with it because the delay is 0.
    storeVfx(effect("attack_crush", "Crush Attack", nullptr, {"attack", "crush", "melee"}, kAtTarget,
                    {Layer("crush_impact", impact, S::crush, 0, 0.3, {0xFF8B4513})
                         .radius(35)
                         .grow()
                         .shake(4, 0.15)
                         .sfx("crush_hit")}));
    // No shape() is called, so emitShape and emitRadius keep their defaults and only the spread is
    // set.
    storeVfx(effect("attack_fire", "Fire Attack", nullptr, {"attack", "fire", "magic"}, kAtTarget,
                    {Layer("fire_burst", impact, S::fire, 0, 0.4, {0xFFFF4500, 0xFFFFD700, 0xFFFF0000})
                         .radius(30)
                         .grow()
                         .particles(Particles(15, 0.4, 100, 8).gravity(-50).spread(60))
                         .sfx("fire_burst")}));
    // spin(180) here belongs to Particles and turns the particles; Layer has a spin() of its own
    // that sets projectileRotation.
    storeVfx(effect("attack_ice", "Ice Attack", nullptr, {"attack", "ice", "magic"}, kAtTarget,
                    {Layer("ice_shards", impact, S::ice, 0, 0.35, {0xFF00BFFF, 0xFFADD8E6, 0xFFFFFFFF})
                         .radius(28)
                         .particles(Particles(12, 0.5, 80, 6).spin(180).gravity(30))
                         .sfx("ice_crack")}));
    // The hit is delayed by 0.3 s, the duration of the flight. Its sound takes the same delay, so
    // arrow_hit is requested as the impact layer begins.
    storeVfx(effect(
        "attack_arrow", "Arrow Attack", nullptr, {"attack", "arrow", "ranged"}, kFromSource,
        {Layer("arrow_projectile", projectile, S::arrow, 0, 0.3, {0xFF8B4513}).speed(600).arc(20).sfx("arrow_whoosh"),
         Layer("arrow_hit", impact, S::stab, 0.3, 0.15, {0xFFCCCCCC}).radius(10).sfx("arrow_hit")}));
    // Slower than attack_arrow, at speed 550 and 0.35 s of flight, so its impact delay is 0.35 s
    // as well. Both arrows use the same two sound ids, so a change to one of those sounds is heard
    // in both.
    storeVfx(
        effect("attack_ranged_arrow", "Ranged Arrow", nullptr, {"attack", "arrow", "ranged", "projectile"}, kFromSource,
               {Layer("arrow_projectile", projectile, S::arrow, 0, 0.35, {0xFF8B4513, 0xFFD4A574})
                    .speed(550)
                    .arc(15)
                    .sfx("arrow_whoosh"),
                Layer("arrow_impact", impact, S::stab, 0.35, 0.2, {0xFFCCCCCC}).radius(12).grow().sfx("arrow_hit")}));
    // The impact starts at 0.4 s, as the projectile ends, and runs to 0.7 s. Neither layer names a
    // sound.
    storeVfx(effect("attack_magic_bolt", "Magic Bolt", nullptr, {"attack", "magic", "ranged", "projectile"},
                    kFromSource,
                    {Layer("magic_projectile", projectile, S::arcane, 0, 0.4, {0xFF8844FF, 0xFFCC88FF})
                         .speed(450)
                         .spin(360)
                         .particles(Particles(6, 0.25, 40, 3).fadeOut(0.4).spread(20)),
                     Layer("magic_impact", impact, S::arcane, 0.4, 0.3, {0xFF8844FF, 0xFFCC88FF})
                         .radius(25)
                         .grow()
                         .particles(Particles(12, 0.4, 80, 4).gravity(-20).shape(VfxShape::circle))}));
    // Marked kFromSource although both layers are impacts and nothing flies, so the sequence
    // methods still pass the caster's cell when it differs from the target. The hit begins at 0.15
    // s, before the 0.2 s swing is over.
    storeVfx(effect(
        "attack_melee_strike", "Melee Strike", nullptr, {"attack", "melee", "physical"}, kFromSource,
        {Layer("strike_swing", impact, S::slash, 0, 0.2, {0xFFCCCCCC, 0xFFFFFFFF}).rotation(-30).radius(28).grow(),
         Layer("strike_impact", impact, S::explosion, 0.15, 0.15, {0xFFFFAA44, 0xFFFF6600}).radius(15).grow()}));
}

// Stores one single-layer effect for each of white, black and neutral, played at the summoned
// unit's cell without a source.
void VfxDatabase::registerSummonEffects() {
    storeVfx(effect("summon_white", "Holy Summon", nullptr, {"summon", "white"}, kAtTarget,
                    {Layer("light_pillar", impact, S::holy, 0, 0.8, {0xFFFFD700, 0xFFFFFFFF})
                         .radius(40)
                         .grow()
                         .particles(Particles(20, 0.6, 60, 8).gravity(-40).shape(VfxShape::ring))
                         .sfx("summon_holy")}));
    // The particles set an angle and a spread but no shape, unlike summon_white, which emits from
    // a ring. The layer does not call grow() either.
    storeVfx(effect("summon_black", "Dark Summon", nullptr, {"summon", "black"}, kAtTarget,
                    {Layer("shadow_rise", impact, S::shadow, 0, 0.8, {0xFF4B0082, 0xFF000000})
                         .radius(40)
                         .particles(Particles(25, 0.7, 40, 8).gravity(-20).angle(270).spread(45))
                         .sfx("summon_dark")}));
    // The shortest summon at 0.6 s against 0.8 s for the other two, and the only one without
    // particles.
    storeVfx(effect(
        "summon_neutral", "Neutral Summon", nullptr, {"summon", "neutral"}, kAtTarget,
        {Layer("portal", impact, S::arcane, 0, 0.6, {0xFF8844FF, 0xFF4488FF}).radius(35).grow().sfx("summon_arcane")}));
}

}  // namespace quorvane

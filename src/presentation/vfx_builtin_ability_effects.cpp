// Built-in effects: battle abilities and the spells that heal, hurt, buff, debuff or freeze.

#include "presentation/vfx_builtin_builders.h"
#include "presentation/vfx_database.h"

namespace quorvane {

using namespace builtin;
using enum VfxCategory;
using S = VfxStyle;
using enum VfxShape;

// Stores eighteen effects, each under its own id. Effects with a beam or projectile layer use
// kFromSource, the two area effects use kArea, and the rest, made of auras and impacts alone, use
// kAtTarget; a new effect should keep to this split. Layer names are shared between effects, but
// each effect spells out its own settings, so a change to "heal_impact" in one does not reach the
// other. Colours are written with full alpha, and a layer's transparency is set apart from them
// through opacity().
void VfxDatabase::registerBattleAbilityEffects() {
    // The three cast effects are one aura each and differ in style, colours and pulse. This one
    // gives its particles negative gravity, the opposite sign to the black cast.
    storeVfx(effect("ability_cast_white", "Holy Cast", "Holy casting aura for white karma abilities",
                    {"ability", "cast", "white", "caster"}, kAtTarget,
                    {Layer("cast_glow", aura, S::holy, 0, 0.5, {0xFFFFD700, 0xFFFFFFFF})
                         .opacity(0.8)
                         .radius(28)
                         .pulse(4)
                         .particles(Particles(10, 0.4, 40, 4).gravity(-30).shape(ring, 20))}));
    // Positive gravity pulls these particles the opposite way to those of the white cast, and they
    // use a circle in place of the ring.
    storeVfx(effect("ability_cast_black", "Shadow Cast", "Shadow casting aura for black karma abilities",
                    {"ability", "cast", "black", "caster"}, kAtTarget,
                    {Layer("cast_shadow", aura, S::shadow, 0, 0.5, {0xFF4B0082, 0xFF8B008B})
                         .opacity(0.8)
                         .radius(28)
                         .pulse(3)
                         .particles(Particles(12, 0.4, 50, 5).gravity(20).shape(circle))}));
    // The one cast effect without particles; its faster pulse, 5 against 4 and 3, sets it apart
    // from the other two.
    storeVfx(effect(
        "ability_cast_neutral", "Arcane Cast", "Arcane casting aura for neutral abilities",
        {"ability", "cast", "neutral", "caster"}, kAtTarget,
        {Layer("cast_arcane", aura, S::arcane, 0, 0.5, {0xFF8844FF, 0xFF4488FF}).opacity(0.75).radius(26).pulse(5)}));
    // Negative gravity marks the healing effects here, while the damage effects use positive
    // values. Keep the sign when tuning, or healing particles will move like damage.
    storeVfx(effect("ability_heal_small", "Small Heal", "Small healing burst effect",
                    {"ability", "heal", "target", "small"}, kAtTarget,
                    {Layer("heal_glow", impact, S::heal, 0, 0.5, {0xFF44FF44, 0xFF88FF88})
                         .radius(25)
                         .grow()
                         .particles(Particles(12, 0.6, 60, 4).gravity(-40).shape(ring, 12))}));
    // The small heal scaled up: radius 35 instead of 25 and 20 instead of 12 as the first particle
    // number, with gold and white added to the green.
    storeVfx(effect("ability_heal_large", "Large Heal", "Large healing burst effect",
                    {"ability", "heal", "target", "large"}, kAtTarget,
                    {Layer("heal_burst", impact, S::heal, 0, 0.7, {0xFF44FF44, 0xFFFFD700, 0xFFFFFFFF})
                         .radius(35)
                         .grow()
                         .particles(Particles(20, 0.8, 80, 5).gravity(-50).shape(ring, 18))}));
    // The impact is listed with 0.3, below the beam's 0 + 0.5, so the two overlap. The projectile
    // version below has no such overlap.
    storeVfx(effect("ability_heal_beam", "Heal Beam", "Healing beam from caster to target",
                    {"ability", "heal", "beam", "targeted"}, kFromSource,
                    {Layer("heal_beam", beam, S::holy, 0, 0.5, {0xFF44FF44, 0xFFFFD700}).opacity(0.7),
                     Layer("heal_impact", impact, S::heal, 0.3, 0.5, {0xFF44FF44, 0xFF88FF88})
                         .radius(28)
                         .grow()
                         .particles(Particles(15, 0.6, 70, 4).gravity(-35).shape(ring, 15))}));
    // The impact's 0.4 equals the orb's 0 + 0.4, so the two numbers belong together: a change to
    // the orb's 0.4 needs the same change in the impact. Apart from that number, the impact is the
    // same as in the heal beam.
    storeVfx(effect("ability_heal_projectile", "Heal Orb", "Healing orb projectile from caster to target",
                    {"ability", "heal", "projectile", "targeted"}, kFromSource,
                    {Layer("heal_orb", projectile, S::heal, 0, 0.4, {0xFF44FF44, 0xFFFFD700})
                         .speed(400)
                         .arc(30)
                         .particles(Particles(6, 0.25, 30, 3).fadeOut(0.5).spread(20)),
                     Layer("heal_impact", impact, S::heal, 0.4, 0.5, {0xFF44FF44, 0xFF88FF88})
                         .radius(28)
                         .grow()
                         .particles(Particles(15, 0.6, 70, 4).gravity(-35).shape(ring, 15))}));
    // An aura and a particle impact, as in the debuff below, with the same numbers 0 and 0.6, then
    // 0.2 and 0.5. Blue colours and negative gravity tell it from the debuff.
    storeVfx(
        effect("ability_buff", "Buff Applied", "Positive buff applied effect", {"ability", "buff", "target"}, kAtTarget,
               {Layer("buff_glow", aura, S::holy, 0, 0.6, {0xFF44AAFF, 0xFFFFFFFF}).opacity(0.7).radius(22).pulse(3),
                Layer("buff_particles", impact, S::power, 0.2, 0.5, {0xFF44AAFF, 0xFF88CCFF})
                    .radius(15)
                    .particles(Particles(10, 0.5, 60, 4).gravity(-60).shape(circle))}));
    // Counterpart of the buff: the same two-layer build and radii, but shadow style, red colours
    // and gravity of 40 instead of −60, so the particles are pulled the other way.
    storeVfx(effect(
        "ability_debuff", "Debuff Applied", "Negative debuff applied effect", {"ability", "debuff", "target"},
        kAtTarget,
        {Layer("debuff_aura", aura, S::shadow, 0, 0.6, {0xFFFF4444, 0xFF880000}).opacity(0.6).radius(22).pulse(4),
         Layer("debuff_particles", impact, S::shadow, 0.2, 0.5, {0xFFFF4444, 0xFF440000})
             .radius(15)
             .particles(Particles(10, 0.5, 40, 4).gravity(40).shape(circle))}));
    // The longest chain here, with five layers from the cast to the lasting aura. The shard's 0.15
    // + 0.4 = 0.55 matches the 0.55 of the crystals, which also carry the shatter sound, while the
    // burst comes slightly before at 0.5. Moving the shard means moving the three layers after it
    // too. Of all effects in this method, only this one and "freeze_apply" name sounds.
    storeVfx(effect(
        "freeze_projectile", "Freeze Projectile", "Ice shard projectile that freezes the target",
        {"ability", "debuff", "freeze", "ice", "projectile"}, kFromSource,
        {Layer("cast_frost", aura, S::ice, 0, 0.3, {0xFF00BFFF, 0xFFADD8E6})
             .opacity(0.6)
             .radius(18)
             .pulse(2)
             .sfx("ice_cast"),
         Layer("ice_shard", projectile, S::ice, 0.15, 0.4, {0xFF00BFFF, 0xFFE0FFFF, 0xFFFFFFFF})
             .speed(450)
             .spin(720)
             .particles(Particles(8, 0.3, 60, 4).shape(cone).spread(40))
             .sfx("ice_whoosh"),
         Layer("freeze_burst", impact, S::ice, 0.5, 0.5, {0xFF00BFFF, 0xFFADD8E6, 0xFFFFFFFF})
             .opacity(0.9)
             .radius(30)
             .grow(),
         Layer("freeze_crystals", impact, S::ice, 0.55, 0.6, {0xFF87CEEB, 0xFFE0FFFF})
             .radius(22)
             .particles(Particles(18, 0.8, 60, 5).spin(360).gravity(-15).shape(circle))
             .sfx("ice_shatter"),
         Layer("freeze_aura", aura, S::ice, 0.6, 1, {0xFF00CED1, 0xFF87CEEB}).opacity(0.5).radius(26).pulse(3)}));
    // The last three layers of the freeze projectile without the cast and the shard, so their
    // first numbers begin again from 0: 0, 0.1 and 0.3 in place of 0.5, 0.55 and 0.6. Opacity,
    // radii and particles are tuned separately. The one sound sits on the aura, not on the
    // crystals.
    storeVfx(effect("freeze_apply", "Freeze Applied", "Ice freeze debuff applied effect (impact only)",
                    {"ability", "debuff", "freeze", "ice", "target"}, kAtTarget,
                    {Layer("freeze_burst", impact, S::ice, 0, 0.5, {0xFF00BFFF, 0xFFADD8E6, 0xFFFFFFFF})
                         .opacity(0.8)
                         .radius(28)
                         .grow(),
                     Layer("freeze_crystals", impact, S::ice, 0.1, 0.6, {0xFF87CEEB, 0xFFE0FFFF})
                         .radius(20)
                         .particles(Particles(15, 0.7, 50, 5).spin(360).gravity(-20).shape(circle)),
                     Layer("freeze_aura", aura, S::ice, 0.3, 0.8, {0xFF00CED1, 0xFF87CEEB})
                         .opacity(0.5)
                         .radius(24)
                         .pulse(2)
                         .sfx("ice_freeze")}));
    // Mirrors the small heal with fire style and positive gravity, and with a circle instead of a
    // ring for the particles.
    storeVfx(effect("ability_damage_small", "Small Damage", "Small damage burst effect",
                    {"ability", "damage", "target", "small"}, kAtTarget,
                    {Layer("damage_burst", impact, S::fire, 0, 0.4, {0xFFFF4444, 0xFFFF8800})
                         .radius(22)
                         .grow()
                         .particles(Particles(10, 0.4, 80, 4).gravity(30).shape(circle))}));
    // Besides the larger radius and the extra particles, this adds a shake, which the small
    // version does not have; the area damage effect below is the only other one that shakes.
    storeVfx(effect("ability_damage_large", "Large Damage", "Large damage burst effect",
                    {"ability", "damage", "target", "large"}, kAtTarget,
                    {Layer("damage_explosion", impact, S::fire, 0, 0.6, {0xFFFF4444, 0xFFFF6600, 0xFFFFAA00})
                         .radius(35)
                         .grow()
                         .particles(Particles(20, 0.6, 120, 5).gravity(40).shape(circle))
                         .shake(4, 0.15)}));
    // Built like the heal beam: the impact's 0.25 lies below the beam's 0 + 0.4, so the layers
    // overlap.
    storeVfx(effect("ability_damage_beam", "Damage Beam", "Damaging beam from caster to target",
                    {"ability", "damage", "beam", "targeted"}, kFromSource,
                    {Layer("damage_beam", beam, S::fire, 0, 0.4, {0xFFFF4444, 0xFFFF8800}).opacity(0.8),
                     Layer("damage_impact", impact, S::fire, 0.25, 0.4, {0xFFFF4444, 0xFFFF6600})
                         .radius(25)
                         .grow()
                         .particles(Particles(12, 0.5, 90, 4).gravity(35).shape(ring, 12))}));
    // The impact's 0.35 equals the bolt's 0 + 0.35; change the two together, as with the heal orb.
    storeVfx(effect("ability_damage_projectile", "Damage Bolt", "Damaging bolt projectile from caster to target",
                    {"ability", "damage", "projectile", "targeted"}, kFromSource,
                    {Layer("damage_bolt", projectile, S::fire, 0, 0.35, {0xFFFF4444, 0xFFFF8800})
                         .speed(500)
                         .spin(360)
                         .particles(Particles(6, 0.2, 40, 3).fadeOut(0.4).spread(25)),
                     Layer("damage_impact", impact, S::fire, 0.35, 0.4, {0xFFFF4444, 0xFFFF6600})
                         .radius(25)
                         .grow()
                         .particles(Particles(14, 0.5, 100, 4).gravity(40).shape(ring, 12))}));
    // Three layers in the order of the exchange: the hit, the stream, then the heal. Their first
    // numbers are 0, 0.2 and 0.5, each lower than the sum of the layer before, 0.3 and 0.7, so
    // neighbouring layers overlap. The colours run from red to green along the way.
    storeVfx(effect("ability_drain", "Life Drain", "Drains life from target to caster",
                    {"ability", "drain", "damage", "heal", "targeted"}, kFromSource,
                    {Layer("drain_damage", impact, S::shadow, 0, 0.3, {0xFFFF4444, 0xFF880044}).radius(22).grow(),
                     Layer("life_stream", beam, S::heal, 0.2, 0.5, {0xFF44FF44, 0xFFFF4488}).opacity(0.7),
                     Layer("drain_heal", impact, S::heal, 0.5, 0.4, {0xFF44FF44, 0xFF88FF88})
                         .radius(20)
                         .grow()
                         .particles(Particles(10, 0.5, 50, 4).gravity(-40).shape(ring, 10))}));
    // The shockwave and the ring share the area, with radii of 60 and 55 against at most 35 in the
    // other damage effects. The ring carries the particles, the shake and the only flash in this
    // method, whose colour is the shockwave's first colour.
    storeVfx(effect(
        "ability_aoe_damage", "AOE Damage", "Area of effect damage burst", {"ability", "damage", "aoe", "area"}, kArea,
        {Layer("aoe_shockwave", impact, S::fire, 0, 0.5, {0xFFFF4444, 0xFFFF6600}).opacity(0.8).radius(60).grow(),
         Layer("aoe_ring", aura, S::fire, 0.2, 0.4, {0xFFFF8800, 0xFFFFAA00})
             .opacity(0.6)
             .radius(55)
             .pulse(2)
             .particles(Particles(25, 0.6, 100, 5).speedVariance(40).gravity(30).shape(circle))
             .flash(0xFFFF4444, 0.3, 0.1)
             .shake(6, 0.25)}));
    // Built like the area damage, with a wave and a pulsing aura that carries the particles, but
    // without flash or shake and with negative gravity, as in the other heals.
    storeVfx(effect(
        "ability_aoe_heal", "AOE Heal", "Area of effect healing burst", {"ability", "heal", "aoe", "area"}, kArea,
        {Layer("aoe_heal_wave", impact, S::heal, 0, 0.6, {0xFF44FF44, 0xFF88FF88}).opacity(0.7).radius(55).grow(),
         Layer("aoe_heal_particles", aura, S::heal, 0.2, 0.6, {0xFF44FF44, 0xFFFFD700})
             .opacity(0.6)
             .radius(50)
             .pulse(2)
             .particles(Particles(30, 0.8, 60, 5).gravity(-50).shape(circle, 40))}));
}

}  // namespace quorvane

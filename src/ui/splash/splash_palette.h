#pragma once

#include <QtGlobal>

// The splash scene's own palette (ARGB). Its colours are those of the painted picture (stars, planet, moons,
// sun and nebulae) rather than of the client's screens, so they stay apart from the theme's roles.
namespace quorvane::splash::palette {

// A star by its spectral class (O, B, A, F, G, K, M; any other draws as F).
inline constexpr quint32 starO = 0xFF9BB0FF;
inline constexpr quint32 starB = 0xFFAABFFF;
inline constexpr quint32 starA = 0xFFCAD7FF;
inline constexpr quint32 starF = 0xFFF8F7FF;
inline constexpr quint32 starG = 0xFFFFF4EA;
inline constexpr quint32 starK = 0xFFFFD2A1;
inline constexpr quint32 starM = 0xFFFFCC6F;
inline constexpr quint32 starOther = starF;
// The halo of the brightest stars.
inline constexpr quint32 starHalo = 0xFFB388FF;
// The accented constellations: the fishes by day and by night, the water bearer by day and by night, and the two
// ends of the lines that join them.
inline constexpr quint32 piscesDay = 0xFFFFD700;
inline constexpr quint32 piscesNight = 0xFFFF8C00;
inline constexpr quint32 aquariusDay = 0xFF87CEEB;
inline constexpr quint32 aquariusNight = 0xFFE0FFFF;
inline constexpr quint32 linkStart = 0xFFFFD700;
inline constexpr quint32 linkEnd = 0xFF00CED1;
// The planet's three layers by night and by day, its glow, its spots, its bands by night and by day and its
// highlight.
inline constexpr quint32 planetOuterNight = 0xFF2D1B4E;
inline constexpr quint32 planetOuterDay = 0xFFF3E5F5;
inline constexpr quint32 planetMiddleNight = 0xFF1A0F2E;
inline constexpr quint32 planetMiddleDay = 0xFFE1BEE7;
inline constexpr quint32 planetInnerNight = 0xFF0D0816;
inline constexpr quint32 planetInnerDay = 0xFFCE93D8;
inline constexpr quint32 planetGlow = 0xFF7C4DFF;
inline constexpr quint32 planetSpotNight = planetMiddleNight;
inline constexpr quint32 planetSpotDay = planetInnerDay;
inline constexpr quint32 planetBandNight = 0xFF3D2066;
inline constexpr quint32 planetBandDay = 0xFFB39DDB;
inline constexpr quint32 planetHighlight = planetMiddleDay;
// The moons of the major arcana, in order, and the dark moon Dysnomia with its halo, glow, core and shade.
inline constexpr quint32 fool = 0xFF9B59B6;
inline constexpr quint32 magician = 0xFFE74C3C;
inline constexpr quint32 highPriestess = 0xFF3498DB;
inline constexpr quint32 empress = 0xFF2ECC71;
inline constexpr quint32 emperor = 0xFFE67E22;
inline constexpr quint32 hierophant = 0xFFF1C40F;
inline constexpr quint32 lovers = 0xFFE91E63;
inline constexpr quint32 chariot = 0xFF95A5A6;
inline constexpr quint32 strength = 0xFFFF5722;
inline constexpr quint32 hermit = 0xFF607D8B;
inline constexpr quint32 wheelOfFortune = 0xFF9C27B0;
inline constexpr quint32 justice = 0xFF00BCD4;
inline constexpr quint32 hangedMan = 0xFF8BC34A;
inline constexpr quint32 death = 0xFF000000;
inline constexpr quint32 temperance = 0xFF03A9F4;
inline constexpr quint32 devil = 0xFF9E9E9E;
inline constexpr quint32 tower = 0xFFFF9800;
inline constexpr quint32 star = 0xFF00BCD4;
inline constexpr quint32 moon = 0xFF9575CD;
inline constexpr quint32 sun = 0xFFFFC107;
inline constexpr quint32 judgement = 0xFFFF5722;
inline constexpr quint32 world = 0xFF4CAF50;
inline constexpr quint32 dysnomia = 0xFF8B0000;
inline constexpr quint32 dysnomiaHalo = 0xFFFF0000;
inline constexpr quint32 dysnomiaCore = 0xFF0A0A0A;
inline constexpr quint32 dysnomiaShade = 0xFF330000;
// The nebulae.
inline constexpr quint32 nebulae[] = {0xFF4A148C, 0xFF1A237E, 0xFF880E4F};
// The distant sun: its light, the haze's inner and outer wash, the lens flares, and its disc from the middle out.
inline constexpr quint32 sunLight = 0xFFFFF8E1;
inline constexpr quint32 sunWashInner = 0xFFFFF3E0;
inline constexpr quint32 sunWashOuter = 0xFFFFE0B2;
inline constexpr quint32 sunFlares[] = {0xFFFFEB3B, 0xFFFF9800, 0xFFE1BEE7, 0xFF81D4FA, 0xFFFFCC80};
inline constexpr quint32 sunDiscInner = 0xFFFFFDE7;
inline constexpr quint32 sunDiscMiddle = 0xFFFFEB3B;
inline constexpr quint32 sunDiscEdge = 0xFFFF9800;

}  // namespace quorvane::splash::palette

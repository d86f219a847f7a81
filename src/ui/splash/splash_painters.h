#pragma once

#include <QPointF>
#include <QSizeF>
#include <numbers>
#include <optional>
#include <vector>

#include "ui/splash/splash_scene.h"

class QGradient;
class QPainter;

namespace quorvane::splash {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The painters of the splash scene's layers. Each is a pure function of its records, the canvas size and
// the animation values it is given (each 0..1 over one period of its controller).

// Which parts a painter draws: everything, only the soft (blurred) parts, or only the crisp ones. The
// splash screen paints the soft parts into a half-resolution layer, where blur loses nothing.
enum class PaintPass { all, soft, crisp };

// A filled circle of radius r softened like a Gaussian mask blur of standard deviation sigma (a crisp
// circle for sigma 0), in `color` (whose alpha counts).
void paintSoftCircle(QPainter& painter, QPointF centre, double radius, const QColor& color, double sigma);

// Fills the disc of radius r about `centre` with `gradient` as an antialiased ellipse with that brush
// would, at the painter's composition mode and opacity.
void paintGradientDisc(QPainter& painter, QPointF centre, double radius, const QGradient& gradient);

void paintNebulae(QPainter& painter, QSizeF size, const std::vector<SplashNebula>& nebulae, double t);
// The distant sun: its slowly pulsing glow (the wide haze, and the flares and disc), its turning rays, or
// all of it. Every part of the haze scales its alpha with the pulse alone.
enum class SunParts { all, glow, haze, disc, rays };
// The sun's pulse at twinkle value t: 0.9 to 1, the factor of the glow's alpha.
double sunPulse(double twinkle);
void paintDistantSun(QPainter& painter, QSizeF size, double twinkle, SunParts parts = SunParts::all);
void paintStarClusters(QPainter& painter, QSizeF size, const std::vector<SplashStarCluster>& clusters, double twinkle);
void paintStarField(QPainter& painter, QSizeF size, const std::vector<SplashStar>& stars, double twinkle,
                    PaintPass pass = PaintPass::all);
// Which parts of the constellations a painter draws: all of them, only the wide glows about the two whose
// colours follow the planet's light (soft, and changing with the planet alone), or all but those glows.
enum class ConstellationParts { all, accentGlows, figures };
void paintConstellations(QPainter& painter, QSizeF size, const std::vector<SplashConstellation>& placements,
                         double twinkle, double planet, PaintPass pass = PaintPass::all,
                         ConstellationParts parts = ConstellationParts::all);
// Whether a constellation's colours follow the planet's light (Pisces and Aquarius). The soft parts of
// every other one are its figure's halos alone, whose alpha is in proportion to its emphasis.
bool isAccented(const SplashConstellation& placement);
// How strongly a constellation shows at twinkle value t, 0.15 to 0.35, before the planet's light.
double constellationEmphasis(const SplashConstellation& placement, double twinkle);
// A twinkle value at which a constellation's emphasis is at its greatest.
double brightestTwinkle(const SplashConstellation& placement);
void paintShootingStars(QPainter& painter, QSizeF size, const std::vector<SplashShootingStar>& stars, double t);
// The planet: its glow is the soft pass, its body (with the spots, bands and rim) the crisp one.
void paintPlanet(QPainter& painter, QSizeF size, double planet, PaintPass pass = PaintPass::all);
// Paints the moons behind the planet (behind = true) or those in front of it.
void paintOrbitingMoons(QPainter& painter, QSizeF size, const std::vector<SplashMoon>& moons, double orbit,
                        double twinkle, bool behind, PaintPass pass = PaintPass::all);

// Free the pictures the painters keep from one frame to the next (the splash is gone); painting again
// makes them anew.
void releaseSkyPictures();
void releasePlanetPictures();

// Draws the soft circles and the crisp parts of one pass.
struct PassPainter {
    QPainter& painter;
    PaintPass pass;
    bool soft() const { return pass != PaintPass::crisp; }
    bool crisp() const { return pass != PaintPass::soft; }
    void circle(QPointF centre, double radius, const QColor& color, double sigma) const {
        if (sigma > 0 ? soft() : crisp())
            paintSoftCircle(painter, centre, radius, color, sigma);
    }
};

// Geometry the painters share, exposed for checks without a canvas.

// The distant sun's lens flare centres that lie on the canvas.
std::vector<QPointF> visibleLensFlareCentres(QSizeF size);

// Where a shooting star's head and tail end are at value t, or nothing outside its visible window.
struct ShootingStarPose {
    QPointF head;
    QPointF tail;
    double opacity;
};
std::optional<ShootingStarPose> shootingStarPose(const SplashShootingStar& star, QSizeF size, double t);

// The planet: radius 0.25 W, centre (0.1 W, H + 0.4 R).
double planetRadius(QSizeF size);
QPointF planetCentre(QSizeF size);

// A moon's place at orbit value o: drawn by the back layer when behind, not drawn at all when off canvas.
struct MoonPose {
    QPointF centre;
    double angle;
    bool behind;
    bool offCanvas;
    double radius;
};
MoonPose moonPose(const SplashMoon& moon, QSizeF size, double orbit);

// The twinkle of a moon at twinkle value t; the numeral shows while it exceeds 0.75 (in front only).
double moonTwinkle(const SplashMoon& moon, double twinkle);

// The font scale of a moon numeral by its length in characters.
double numeralFontScale(int length);

double magnitudeToOpacity(double magnitude);
double magnitudeToSize(double magnitude);

}  // namespace quorvane::splash

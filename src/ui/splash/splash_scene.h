#pragma once

#include <QColor>
#include <array>
#include <string>
#include <vector>

namespace quorvane {

class Random;

// The records of one generated night sky. Positions are fractions of the canvas width (x) and height (y);
// sizes given as fractions are fractions of the width. Generated once per visit and never changed.

struct SplashStar {
    double x, y, size, brightness, twinkleSpeed, twinklePhase, tint;
};

struct SplashShootingStar {
    double startX, startY, angle, length, duration, delay, brightness;
};

struct SplashNebula {
    double x, y, radius, phase;
    QColor color;
};

struct SplashStarCluster {
    double x, y, radius, brightness, rotationSpeed;
    int starCount;
    int seed;
};

struct SplashConstellation {
    std::string key;
    double x, y, scale, rotation, phase;
};

struct SplashMoon {
    int index;            // row of the moon table; 22 is Dysnomia
    std::string numeral;  // empty for Dysnomia
    QColor color;
    double orbitRadius, startAngle, speed, tilt, size;
};

// One row of the moon table.
struct MoonTableRow {
    const char* name;
    const char* numeral;
    quint32 color;
};

inline constexpr int kDysnomiaIndex = 22;
const std::array<MoonTableRow, 23>& moonTable();

// The fixed constellation placements, in generation order: key and box centre.
struct ConstellationPlacement {
    const char* key;
    double x, y;
};
const std::array<ConstellationPlacement, 12>& constellationPlacements();

struct SplashScene {
    std::vector<SplashStar> stars;
    std::vector<SplashShootingStar> shootingStars;
    std::vector<SplashNebula> nebulae;
    std::vector<SplashStarCluster> clusters;
    std::vector<SplashMoon> moons;
    std::vector<SplashConstellation> constellations;

    // Draws every random value from `random`, in a fixed order: 100 stars, 3 shooting stars, 3 nebulae,
    // 5 clusters, the shuffled moon speeds, 23 moons, 12 constellation placements.
    static SplashScene generate(Random& random);
};

}  // namespace quorvane

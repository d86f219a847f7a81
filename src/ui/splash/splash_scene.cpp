/*
 * Builds the random description of the splash scene that the painters later draw from. Two fixed
 * tables supply the moons' names, numerals and colours and the constellations' places; generate
 * combines them with draws from the caller's generator. The layers are filled one after another
 * from that single stream, so adding, dropping or reordering a draw changes everything after it
 * for the same seed. No drawing happens here, and the animation values come in only when the
 * painters run.
 */
#include "ui/splash/splash_scene.h"

#include <cmath>
#include <numbers>

#include "foundation/random.h"
#include "ui/splash/splash_palette.h"

namespace quorvane {

// The row's position is the moon's index, which generate uses to look up the numeral and colour,
// so the order must stay. The table is built on the first call and the reference stays valid
// afterwards.
const std::array<MoonTableRow, 23>& moonTable() {
    static const std::array<MoonTableRow, 23> table = {{
        {"The Fool", "0", splash::palette::fool},
        {"The Magician", "I", splash::palette::magician},
        {"The High Priestess", "II", splash::palette::highPriestess},
        {"The Empress", "III", splash::palette::empress},
        {"The Emperor", "IV", splash::palette::emperor},
        {"The Hierophant", "V", splash::palette::hierophant},
        {"The Lovers", "VI", splash::palette::lovers},
        {"The Chariot", "VII", splash::palette::chariot},
        {"Strength", "VIII", splash::palette::strength},
        {"The Hermit", "IX", splash::palette::hermit},
        {"Wheel of Fortune", "X", splash::palette::wheelOfFortune},
        {"Justice", "XI", splash::palette::justice},
        {"The Hanged Man", "XII", splash::palette::hangedMan},
        {"Death", "XIII", splash::palette::death},
        {"Temperance", "XIV", splash::palette::temperance},
        {"The Devil", "XV", splash::palette::devil},
        {"The Tower", "XVI", splash::palette::tower},
        {"The Star", "XVII", splash::palette::star},
        {"The Moon", "XVIII", splash::palette::moon},
        {"The Sun", "XIX", splash::palette::sun},
        {"Judgement", "XX", splash::palette::judgement},
        {"The World", "XXI", splash::palette::world},
        {"Dysnomia", "", splash::palette::dysnomia},
    }};
    return table;
}

// The keys are the lower-case ones of constellationPatterns(). Row order also decides which random
// draws a figure receives, since generate takes three for each row in turn.
const std::array<ConstellationPlacement, 12>& constellationPlacements() {
    static const std::array<ConstellationPlacement, 12> placements = {{
        {"aries", 0.92, 0.38},
        {"taurus", 0.82, 0.28},
        {"gemini", 0.7, 0.2},
        {"cancer", 0.58, 0.16},
        {"leo", 0.46, 0.15},
        {"virgo", 0.34, 0.18},
        {"libra", 0.24, 0.24},
        {"scorpio", 0.15, 0.32},
        {"sagittarius", 0.08, 0.42},
        {"capricorn", 0.05, 0.54},
        {"aquarius", 0.12, 0.62},
        {"pisces", 0.22, 0.68},
    }};
    return placements;
}

SplashScene SplashScene::generate(Random& random) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    auto rand = [&random] { return random.nextDouble(); };
    SplashScene scene;

    scene.stars.reserve(100);
    for (int i = 0; i < 100; ++i) {
        SplashStar star{};
        star.x = rand();
        star.y = rand();
        star.size = 0.5 + 2.0 * rand();
        star.brightness = 0.5 + 0.5 * rand();
        star.twinkleSpeed = 1.0 + 2.0 * rand();
        star.twinklePhase = twoPi * rand();
        star.tint = rand();
        scene.stars.push_back(star);
    }

    for (int i = 0; i < 3; ++i) {
        SplashShootingStar shooting{};
        shooting.startX = 0.2 + 0.6 * rand();
        shooting.startY = 0.4 * rand();
        shooting.angle = 0.3 + 0.5 * rand();
        shooting.length = 0.1 + 0.15 * rand();
        shooting.duration = 0.2 + 0.3 * rand();
        // Dividing by 3.0 spaces the delays at 0, 1/3 and 2/3; integer division would make them
        // all 0.
        shooting.delay = i / 3.0;
        shooting.brightness = 0.7 + 0.3 * rand();
        scene.shootingStars.push_back(shooting);
    }

    // The reference to an array of exactly three stops compilation if the palette's count no
    // longer matches the loop below.
    static constexpr const quint32(&nebulaColors)[3] = splash::palette::nebulae;
    for (int i = 0; i < 3; ++i) {
        SplashNebula nebula{};
        nebula.x = 0.1 + 0.8 * rand();
        nebula.y = 0.1 + 0.8 * rand();
        nebula.radius = 0.15 + 0.2 * rand();
        nebula.color = QColor::fromRgba(nebulaColors[i]);
        nebula.phase = twoPi * rand();
        scene.nebulae.push_back(nebula);
    }

    for (int i = 0; i < 5; ++i) {
        SplashStarCluster cluster{};
        cluster.x = rand();
        cluster.y = rand();
        cluster.starCount = 10 + random.nextInt(15);
        cluster.radius = 0.02 + 0.03 * rand();
        cluster.brightness = 0.3 + 0.4 * rand();
        // Centring the draw on zero lets clusters turn either way, by at most 0.05.
        cluster.rotationSpeed = (rand() - 0.5) * 0.1;
        cluster.seed = random.nextInt(10000);
        scene.clusters.push_back(cluster);
    }

    // The counts add up to 22 and the moon loop reads one speed per index, so they must cover
    // kDysnomiaIndex entries. Whole speeds bring a moon back to its start when the orbit value
    // wraps from 1 to 0.
    std::vector<double> speeds;
    for (auto [speed, count] : {std::pair{1.0, 7}, {2.0, 8}, {3.0, 7}})
        speeds.insert(speeds.end(), count, speed);
    random.shuffle(speeds);

    const double goldenAngle = (3.0 - std::sqrt(5.0)) * std::numbers::pi;
    for (int i = 0; i < kDysnomiaIndex; ++i) {
        const MoonTableRow& row = moonTable()[static_cast<std::size_t>(i)];
        SplashMoon moon{};
        moon.index = i;
        moon.numeral = row.numeral;
        moon.color = QColor::fromRgba(row.color);
        moon.orbitRadius = 0.5 + 0.5 * i / 22.0;
        // Steps of the golden angle, about 2.4 radians, keep successive moons from bunching: moon
        // 3 gets 7.2 less a full turn, about 0.92.
        moon.startAngle = std::fmod(i * goldenAngle, twoPi);
        moon.speed = speeds[static_cast<std::size_t>(i)];
        // Cycles through seven tilts from -0.21 to 0.21; moon 8 gives (1 - 3) * 0.07 = -0.14.
        // moonPose stretches the orbit's height by 1 + tilt.
        moon.tilt = ((i % 7) - 3) * 0.07;
        moon.size = 0.018 + 0.012 * rand();
        scene.moons.push_back(moon);
    }
    // Added last without any draw, so its place in the vector follows the other moons. The values
    // are positional and depend on the member order of SplashMoon.
    scene.moons.push_back(
        {kDysnomiaIndex, "", QColor::fromRgba(splash::palette::dysnomia), 0.35, 0.0, -3.0, 0.0, 0.027});

    for (const ConstellationPlacement& placement : constellationPlacements()) {
        SplashConstellation constellation{};
        constellation.key = placement.key;
        constellation.x = placement.x;
        constellation.y = placement.y;
        // Figures near the middle are larger: before the random part, leo at 0.46 gets 0.1188 and
        // aries at 0.92 gets 0.1074.
        constellation.scale = 0.09 + 0.03 * (1.0 - std::abs(placement.x - 0.5)) + 0.02 * rand();
        constellation.rotation = (rand() - 0.5) * 0.12;
        constellation.phase = twoPi * rand();
        scene.constellations.push_back(constellation);
    }
    return scene;
}

}  // namespace quorvane

#pragma once

#include <QColor>
#include <map>
#include <string>
#include <vector>

namespace quorvane {

// One star of a constellation figure: its place inside the constellation's unit box (0..1 from the left
// and top edges), its magnitude (smaller is brighter) and its spectral class (only the first letter
// counts).
struct ConstellationStarData {
    std::string name;
    double x;
    double y;
    double magnitude;
    std::string spectralClass;
};

// One line of a figure, between two stars of the same pattern (indices into its stars).
struct StarConnection {
    int from;
    int to;
};

struct ConstellationPattern {
    std::string name;
    std::vector<ConstellationStarData> stars;
    std::vector<StarConnection> connections;
    std::vector<ConstellationStarData> extraStars;  // loose stars drawn without lines
};

// The twelve zodiac figures, by lower-case key ("aries" .. "pisces").
const std::map<std::string, ConstellationPattern>& constellationPatterns();

// The colour of a star by the first letter of its spectral class; unknown letters draw as class F.
QColor spectralColor(const std::string& spectralClass);

}  // namespace quorvane

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QSvgRenderer;

namespace quorvane {

struct AIPersonality;

// A colour text as the portraits read it: the first "#" removed, "FF" put in front, read as hex, the
// alpha, red, green and blue taken from bits 24, 16, 8 and 0. None for an empty or unreadable text.
std::optional<QColor> parsePortraitFrameColor(const std::string& text);
// The same, the theme's secondary grey for a text that cannot be read.
QColor parseComputerPortraitColor(const std::string& text);
// The packaged path of a portrait: the path itself when it starts with "assets/", else under it.
std::string portraitAssetPath(const std::string& portraitPath);
// A portrait path ending in ".svg" (that case exactly) is a vector picture.
bool isVectorPortrait(const std::string& portraitPath);

// Portrait pictures at the sizes views ask for, decoded once per asset and drawn from kept pictures
// (raster pictures through the card picture cache, vector ones parsed once). A picture that cannot be
// had is answered with null, and the view draws its colour fallback.
class PortraitPictures {
public:
    static PortraitPictures& instance();
    // Parses a vector portrait's bytes: none for more than kMaxVectorBytes, or bytes that are not a
    // vector picture with a size.
    static constexpr std::size_t kMaxVectorBytes = 2 * 1024 * 1024;
    static std::shared_ptr<QSvgRenderer> parseVector(const QByteArray& bytes);
    // The picture of the packaged asset scaled to cover a square of `side` pixels, or null.
    const QImage* picture(const std::string& assetPath, int side);
    // How many vector assets were parsed (each at most once).
    int vectorParses() const { return vectorParses_; }

private:
    QSvgRenderer* vector(const std::string& assetPath);

    std::map<std::string, std::shared_ptr<QSvgRenderer>> vectors_;  // null: cannot be parsed
    std::map<std::pair<std::string, int>, QImage> scaled_;          // null image: none
    int vectorParses_ = 0;
};

// The computer's character in a square: its picture, else its initial on its colours; a placeholder
// robot without a personality; framed and glowing when `showFrame`.
void paintComputerPortrait(QPainter& painter, const QRectF& square, const AIPersonality* personality, bool showFrame);

// The portrait at the top of a player panel card.
struct PortraitFrameInputs {
    const AIPersonality* personality = nullptr;
    QString playerName;
    bool isOpponent = false;
    bool showName = false;
    bool isCurrentTurn = false;
    QString label;
    // Draws the person's own avatar into the given box; empty: none.
    std::function<void(QPainter&, const QRectF&)> avatar;
};
void paintPlayerPortraitFrame(QPainter& painter, const QRectF& box, const PortraitFrameInputs& inputs);
// The name the frame shows: the personality's character name, or the player's name without one.
QString portraitFrameName(const AIPersonality* personality, const QString& playerName);

// How the frame writes a name in the portrait `box`: the whole name on one line, in a smaller type (down to
// that of the title) when it is too long at the name's size, else on two lines broken between words; only
// a name too long for that is cut with an ellipsis.
struct PortraitNameLines {
    QFont font;
    QStringList lines;
};
PortraitNameLines portraitNameLines(const QString& name, const QRectF& box);

}  // namespace quorvane

/*
 * Paints player portraits and supplies the colours, pictures and name lines they need.
 * paintPlayerPortraitFrame() builds the whole panel portrait in layers and, for a seat with a
 * personality and no avatar, calls paintComputerPortrait() for the character. That function asks
 * PortraitPictures for a square picture and falls back to an initial on the character's colours
 * when it gets null. PortraitPictures keeps successes and failures alike, so a repaint at the same
 * size neither decodes nor scales again. Both painters save and restore the painter, leaving its
 * state as the caller had it.
 */
#include "ui/game/player_portrait.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "ai/ai_personality.h"
#include "foundation/asset_bundle.h"
#include "ui/card_art_cache.h"
#include "ui/game/box_shadow.h"
#include "ui/game/card_face_painter.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kPortraitPerson = 0xe7fd;
constexpr char16_t kPortraitRobot = 0xe859;
constexpr char16_t kPortraitPlay = 0xe037;

// Colours of one side. A personality can replace main and accent in the frame, but label stays
// with the side, so the badge keeps its colour whatever the character.
struct SidePalette {
    quint32 main;
    quint32 accent;
    quint32 label;
};

SidePalette sidePalette(bool isOpponent) {
    return isOpponent ? SidePalette{theme::colors::portraitOpponent, theme::colors::portraitOpponentLight,
                                    theme::colors::portraitOpponentDeep}
                      : SidePalette{theme::colors::portraitOwn, theme::colors::portraitOwnLight,
                                    theme::colors::portraitOwnDeep};
}

QFont portraitFont(double pixelSize, bool bold, bool italic = false) {
    QFont font;
    // Qt accepts only pixel sizes above zero, so a tiny box that rounds to 0 still gets a size of
    // 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Stands in for a missing picture: the name's first letter in upper case, or "?" for an empty
// name, at half the square's height. Unreadable colours turn into the theme's grey, so this always
// has something to draw.
void paintColorFallback(QPainter& painter, const QRectF& square, const AIPersonality& personality) {
    const QColor main = parseComputerPortraitColor(personality.character.appearance.primaryColor);
    const QColor accent = parseComputerPortraitColor(personality.character.appearance.accentColor);
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, theme::withAlpha(main, 0.3));
    fill.setColorAt(1, theme::withAlpha(main, 0.6));
    painter.fillRect(square, fill);
    const QString name = QString::fromStdString(personality.character.name);
    painter.setPen(accent);
    painter.setFont(portraitFont(0.5 * square.height(), true));
    painter.drawText(square, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper());
}

}  // namespace

std::optional<QColor> parsePortraitFrameColor(const std::string& text) {
    std::string digits = text;
    if (const auto hash = digits.find('#'); hash != std::string::npos)
        digits.erase(hash, 1);
    // The 64-bit accumulator sets the limit: it starts with 8 bits and each digit adds 4, so 14
    // digits fill it exactly and a fifteenth would push bits out.
    if (digits.empty() || digits.size() > 14)
        return std::nullopt;
    // Starting from FF makes a six-digit colour opaque: "#336699" becomes FF336699. With eight
    // digits the FF moves above bit 31 and the mask below drops it, so "80336699" keeps its own
    // alpha of 80.
    std::uint64_t n = 0xFF;
    for (const char c : digits) {
        int value = 0;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            return std::nullopt;
        n = n * 16 + static_cast<std::uint64_t>(value);
    }
    return QColor::fromRgba(static_cast<QRgb>(n & 0xFFFFFFFFu));
}

QColor parseComputerPortraitColor(const std::string& text) {
    return parsePortraitFrameColor(text).value_or(theme::argb(theme::colors::secondaryText));
}

std::string portraitAssetPath(const std::string& portraitPath) {
    return portraitPath.starts_with("assets/") ? portraitPath : "assets/" + portraitPath;
}

bool isVectorPortrait(const std::string& portraitPath) {
    return portraitPath.ends_with(".svg");
}

PortraitPictures& PortraitPictures::instance() {
    static PortraitPictures pictures;
    return pictures;
}

// The size limit is tested before the parser sees the bytes. An empty default size is refused
// because picture() scales from it and needs a real width and height.
std::shared_ptr<QSvgRenderer> PortraitPictures::parseVector(const QByteArray& bytes) {
    if (static_cast<std::size_t>(bytes.size()) > kMaxVectorBytes)
        return nullptr;
    auto parsed = std::make_shared<QSvgRenderer>(bytes);
    if (!parsed->isValid() || parsed->defaultSize().isEmpty())
        return nullptr;
    return parsed;
}

QSvgRenderer* PortraitPictures::vector(const std::string& assetPath) {
    const auto found = vectors_.find(assetPath);
    if (found != vectors_.end())
        return found->second.get();
    std::shared_ptr<QSvgRenderer> renderer;
    // Counted before the asset is looked up, so a missing or unreadable one adds to the count too,
    // once, since its null result is kept below.
    ++vectorParses_;
    try {
        const AssetBundle& assets = AssetBundle::instance();
        if (assets.contains(assetPath)) {
            const std::vector<std::byte> bytes = assets.readBytes(assetPath);
            // Checked here as well as in parseVector(), so that an oversized asset is not first
            // copied into a QByteArray.
            if (bytes.size() <= kMaxVectorBytes)
                renderer = parseVector(
                    QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        }
    } catch (const std::exception&) {
        // A failed read ends as a null entry like any other failure, so no standard exception
        // escapes into painting and the asset is not tried again.
        renderer.reset();
    }
    vectors_[assetPath] = renderer;
    // The map keeps ownership. Entries are not erased, so the raw pointer stays good as long as
    // this object lives.
    return renderer.get();
}

const QImage* PortraitPictures::picture(const std::string& assetPath, int side) {
    // Clamped before the key is made, so requests for 1500 and 2000 pixels share the 1024 entry;
    // the caller stretches the picture to its square when drawing.
    side = std::clamp(side, 1, 1024);
    const auto key = std::make_pair(assetPath, side);
    if (const auto found = scaled_.find(key); found != scaled_.end())
        return found->second.isNull() ? nullptr : &found->second;
    QImage result;
    if (isVectorPortrait(assetPath)) {
        if (QSvgRenderer* renderer = vector(assetPath)) {
            result = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and a vector picture need not cover them all.
            result.fill(Qt::transparent);
            // Covering keeps the proportions and lets the longer side overflow evenly. A 100 by
            // 200 drawing for a side of 80 becomes 80 by 160, drawn from y = -40, so 40 pixels are
            // cut at the top and at the bottom.
            const QSizeF cover =
                QSizeF(renderer->defaultSize()).scaled(QSizeF(side, side), Qt::KeepAspectRatioByExpanding);
            // The painter ends with this block, before the image is stored.
            QPainter painter(&result);
            renderer->render(&painter, QRectF((side - cover.width()) / 2, (side - cover.height()) / 2, cover.width(),
                                              cover.height()));
        }
    } else {
        CardArtCache& cache = CardArtCache::instance();
        if (cache.hasPicture(assetPath)) {
            const QImage& source = cache.picture(assetPath);
            const QImage covered = source.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Cuts the centre square: a 300 by 200 source for a side of 100 scales to 150 by 100
            // and is copied from x = 25.
            result = covered.copy((covered.width() - side) / 2, (covered.height() - side) / 2, side, side);
        }
    }
    // References to std::map values survive later insertions, so a returned pointer is not
    // disturbed when other sizes are added.
    auto& kept = scaled_[key];
    kept = result;
    return kept.isNull() ? nullptr : &kept;
}

void paintComputerPortrait(QPainter& painter, const QRectF& square, const AIPersonality* personality, bool showFrame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = square.width();
    if (!personality) {
        painter.setBrush(theme::argb(theme::colors::portraitEmptyFill));
        painter.setPen(QPen(theme::argb(theme::colors::portraitEmptyOutline), 0.04 * size));
        painter.drawRoundedRect(square, 0.1 * size, 0.1 * size);
        painter.setFont(theme::iconFont(0.5 * size));
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.drawText(square, Qt::AlignCenter, theme::icon(kPortraitRobot));
        // This early way out needs its own restore to match the save at the top.
        painter.restore();
        return;
    }
    const CharacterAppearance& look = personality->character.appearance;
    const QColor main = parseComputerPortraitColor(look.primaryColor);
    // Painted before the clip is set, because the glow has to spread outside the square.
    if (showFrame)
        paintBoxShadow(painter, square, 0.1 * size,
                       BoxShadow{theme::withAlpha(main, 0.4), 0.02 * size, 0.15 * size, {}});
    QPainterPath clip;
    clip.addRoundedRect(square, showFrame ? 0.08 * size : 0, showFrame ? 0.08 * size : 0);
    painter.setClipPath(clip);
    // An empty path must be caught here, as portraitAssetPath() would turn it into "assets/" and
    // start a pointless lookup.
    const QImage* picture = look.portraitPath.empty()
                                ? nullptr
                                : PortraitPictures::instance().picture(portraitAssetPath(look.portraitPath),
                                                                       static_cast<int>(std::lround(size)));
    if (picture)
        painter.drawImage(square, *picture);
    else
        paintColorFallback(painter, square, *personality);
    if (look.isTemp)
        paintTempStamp(painter, square);
    // The border is centred on the square's edge, so with the clip still on its outer half would
    // be cut away. The restore at the end brings back the clip the caller had set.
    painter.setClipping(false);
    if (showFrame) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(main, 0.04 * size));
        painter.drawRoundedRect(square, 0.1 * size, 0.1 * size);
    }
    painter.restore();
}

PortraitNameLines portraitNameLines(const QString& name, const QRectF& box) {
    // Leaves 6 pixels free on each side, the same margins paintPlayerPortraitFrame() uses for the
    // text; the two must change together.
    const double width = box.width() - 12;
    const double height = box.height();
    const int largest = std::max(1, static_cast<int>(std::lround(0.12 * height)));
    // Never above largest, so the loop runs at least once and shown.font is set for the two-line
    // case. A box 200 high tries the sizes from 24 down to 18.
    const int smallest = std::max(1, std::min(largest, static_cast<int>(std::lround(0.09 * height))));
    PortraitNameLines shown;
    for (int px = largest; px >= smallest; --px) {
        shown.font = portraitFont(px, true);
        if (QFontMetricsF(shown.font).horizontalAdvance(name) <= width) {
            shown.lines = {name};
            return shown;
        }
    }
    // Two lines at the smallest type, broken at the space that leaves the longer line shortest.
    const QFontMetricsF metrics(shown.font);
    // Trimming and collapsing white space means that each break at a space leaves text on both
    // sides.
    const QString whole = name.simplified();
    qsizetype bestBreak = -1;
    double bestWidth = 0;
    for (qsizetype at = whole.indexOf(QChar(' ')); at >= 0; at = whole.indexOf(QChar(' '), at + 1)) {
        const double longer =
            std::max(metrics.horizontalAdvance(whole.left(at)), metrics.horizontalAdvance(whole.mid(at + 1)));
        // "Ada Bell Crane" can break into "Ada" and "Bell Crane" or "Ada Bell" and "Crane"; the
        // second wins if its longer line is narrower. On a tie the earlier break stays.
        if (bestBreak < 0 || longer < bestWidth) {
            bestBreak = at;
            bestWidth = longer;
        }
    }
    // A single word has no place to break, so it stays on one line and is cut to the width.
    if (bestBreak < 0) {
        shown.lines = {metrics.elidedText(whole, Qt::ElideRight, width)};
        return shown;
    }
    shown.lines = {metrics.elidedText(whole.left(bestBreak), Qt::ElideRight, width),
                   metrics.elidedText(whole.mid(bestBreak + 1), Qt::ElideRight, width)};
    return shown;
}

QString portraitFrameName(const AIPersonality* personality, const QString& playerName) {
    return personality ? QString::fromStdString(personality->character.name) : playerName;
}

// Works from back to front: shadow or glow, black base, clipped contents, then the border. The
// avatar takes precedence over a personality, and with neither a faint person icon is drawn.
void paintPlayerPortraitFrame(QPainter& painter, const QRectF& box, const PortraitFrameInputs& inputs) {
    const double height = box.height();
    const SidePalette palette = sidePalette(inputs.isOpponent);
    QColor main = theme::argb(palette.main);
    QColor accent = theme::argb(palette.accent);
    if (inputs.personality) {
        // Each colour is replaced on its own, so an unreadable one keeps the side's colour, not
        // the grey that parseComputerPortraitColor() would give.
        main = parsePortraitFrameColor(inputs.personality->character.appearance.primaryColor).value_or(main);
        accent = parsePortraitFrameColor(inputs.personality->character.appearance.accentColor).value_or(accent);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (inputs.isCurrentTurn)
        paintBoxShadow(painter, box, 8, BoxShadow{theme::withAlpha(accent, 0.5), 2, 12, {}});
    else
        paintBoxShadow(painter, box, 8, BoxShadow{theme::argb(theme::colors::portraitShadow), 0, 4, QPointF(0, 2)});
    painter.setPen(Qt::NoPen);
    // The gradient above starts mostly transparent, so this solid base keeps the shadow and
    // whatever lies behind the card from showing through.
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(box, 8, 8);

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    painter.setClipPath(clip);
    QLinearGradient backdrop(box.topLeft(), box.bottomLeft());
    backdrop.setColorAt(0, theme::withAlpha(main, 0.2));
    backdrop.setColorAt(1, theme::argb(theme::colors::portraitBackdrop));
    painter.fillRect(box, backdrop);
    if (inputs.avatar) {
        inputs.avatar(painter, box);
    } else if (!inputs.personality) {
        painter.setFont(theme::iconFont(0.35 * height));
        painter.setPen(theme::withAlpha(main, 0.15));
        painter.drawText(box, Qt::AlignCenter, theme::icon(kPortraitPerson));
    } else {
        // Sized by height alone: a box 200 high gets a 160 square, centred with 20 pixels above
        // and below.
        const double side = 0.8 * height;
        paintComputerPortrait(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                              inputs.personality, false);
    }
    // Darkens the lowest 35 percent, 70 pixels of a box 200 high, behind the white name and the
    // title.
    QLinearGradient shade(0, box.bottom() - 0.35 * height, 0, box.bottom());
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, theme::argb(theme::colors::portraitShade));
    painter.fillRect(QRectF(box.left(), box.bottom() - 0.35 * height, box.width(), 0.35 * height), shade);
    if (inputs.showName) {
        const QString name = portraitFrameName(inputs.personality, inputs.playerName);
        const QString title =
            inputs.personality ? QString::fromStdString(inputs.personality->character.title) : QString();
        const QFont titleFont = portraitFont(0.09 * height, false, true);
        const double width = box.width() - 12;
        // Text is stacked upwards from here: the title first, then the name above it. Without a
        // title the name moves down to the bottom margin.
        double bottom = box.bottom() - 6;
        if (!title.isEmpty()) {
            const double h = QFontMetricsF(titleFont).height();
            painter.setFont(titleFont);
            painter.setPen(theme::argb(theme::colors::portraitText));
            painter.drawText(QRectF(box.left() + 6, bottom - h, width, h), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, width));
            bottom -= h;
        }
        const PortraitNameLines shown = portraitNameLines(name, box);
        const double h = QFontMetricsF(shown.font).height();
        painter.setFont(shown.font);
        // Runs from the last line to the first, because bottom moves up by one line height each
        // time; two lines are drawn as 1, then 0.
        for (qsizetype line = shown.lines.size(); line-- > 0;) {
            const QRectF nameBox(box.left() + 6, bottom - h, width, h);
            painter.setPen(theme::argb(theme::colors::portraitTextShadow));
            painter.drawText(nameBox.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, shown.lines[line]);
            painter.setPen(Qt::white);
            painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, shown.lines[line]);
            bottom -= h;
        }
    }
    if (inputs.isCurrentTurn) {
        const QFont textFont = portraitFont(0.08 * height, true);
        const double iconSize = 0.1 * height;
        // Left margin, icon, a gap of 2, text and right margin; the offsets used for drawing below
        // repeat these numbers.
        const double w = 6 + iconSize + 2 + QFontMetricsF(textFont).horizontalAdvance(QStringLiteral("TURN")) + 6;
        const double h = std::max(iconSize, QFontMetricsF(textFont).height()) + 4;
        const QRectF badge(box.right() - 6 - w, box.top() + 6, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::portraitReady));
        painter.drawRoundedRect(badge, 8, 8);
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(iconSize));
        painter.drawText(QRectF(badge.left() + 6, badge.top(), iconSize, h), Qt::AlignCenter,
                         theme::icon(kPortraitPlay));
        painter.setFont(textFont);
        // This box reaches past the badge's right edge, but the left-aligned text still ends at
        // the 6 pixel margin.
        painter.drawText(QRectF(badge.left() + 6 + iconSize + 2, badge.top(), w, h), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("TURN"));
    }
    {
        // Drawn after the turn badge, so in a box too narrow for both the label lies on top.
        const QFont labelFont = portraitFont(0.1 * height, true);
        const double w = QFontMetricsF(labelFont).horizontalAdvance(inputs.label) + 12;
        const double h = QFontMetricsF(labelFont).height() + 4;
        const QRectF badge(box.left() + 6, box.top() + 6, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(palette.label));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setPen(Qt::white);
        painter.setFont(labelFont);
        painter.drawText(badge, Qt::AlignCenter, inputs.label);
    }
    // Ends the inner clip, which lies 1 pixel inside the box and would otherwise cut off most of
    // the border drawn next.
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(inputs.isCurrentTurn ? QPen(accent, 3) : QPen(theme::withAlpha(main, 0.6), 2));
    painter.drawRoundedRect(box, 8, 8);
    painter.restore();
}

}  // namespace quorvane

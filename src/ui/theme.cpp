/*
 * Turns the theme's colour values and sizes into Qt colours, style sheet text, fonts and icons,
 * and sets the application's style and palette. Fonts are registered on first need: displayFont
 * and iconFont call loadFonts themselves, and a static flag makes repeated calls cheap. Font
 * failures are logged rather than thrown, so the interface still starts without them.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane::theme {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

// The alpha is written as 0 to 255, not as a fraction: 0x667E57C2 becomes "rgba(126, 87, 194,
// 102)".
QString css(quint32 argb) {
    const QColor colour = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QString textStyle(quint32 argb) {
    return QStringLiteral("color: %1;").arg(css(argb));
}

QString fontSize(double pixels) {
    return QStringLiteral("font-size: %1px;").arg(pixels);
}

QString fontSizePoints(double points) {
    return QStringLiteral("font-size: %1pt;").arg(points);
}

QColor lerp(const QColor& a, const QColor& b, double f) {
    // The clamp keeps each channel valid when f lies outside 0 to 1: from 0.2 to 0.6, f = 0.5
    // gives 0.4, while f = 3 would give 1.4 and is cut to 1.
    auto mix = [f](float x, float y) { return std::clamp(x + (y - x) * static_cast<float>(f), 0.0f, 1.0f); };
    QColor out;
    out.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                mix(a.alphaF(), b.alphaF()));
    return out;
}

namespace {

// The fonts of `bundle`, and the icon font when fontconfig misses it.
void registerFonts(const AssetBundle& bundle) {
    // Errors are caught here so that the icon font check below still runs when the bundle cannot
    // be listed. A single font that fails is logged, and the loop goes on.
    try {
        for (const std::string& key : bundle.list("assets/fonts/")) {
            if (!key.ends_with(".woff") && !key.ends_with(".ttf") && !key.ends_with(".otf"))
                continue;
            if (QFontDatabase::addApplicationFont(QString::fromStdString(bundle.filePath(key).string())) < 0)
                Log::line("Theme", "Could not load font " + key);
        }
    } catch (const std::exception& error) {
        Log::line("Theme", std::string("Could not load fonts: ") + error.what());
    }
    // The icon font comes from the system's font package; register it by path when fontconfig misses it.
    if (!QFontDatabase::families().contains(QStringLiteral("Material Icons"))) {
        const char* path = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
        if (std::filesystem::exists(path))
            QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    }
}

}  // namespace

void apply(QApplication& application) {
    // The application takes ownership of the style object.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A dark scheme around the deep purple seed: near-black surfaces, light text, purple accents.
    QColor seed = argb(kSeed);
    QColor primary = argb(0xFFD0BCFF);
    QPalette palette;
    palette.setColor(QPalette::Window, argb(0xFF141218));
    palette.setColor(QPalette::WindowText, argb(0xFFE6E0E9));
    palette.setColor(QPalette::Base, argb(0xFF1D1B20));
    palette.setColor(QPalette::AlternateBase, argb(0xFF211F26));
    palette.setColor(QPalette::ToolTipBase, argb(0xFF322F35));
    palette.setColor(QPalette::ToolTipText, argb(0xFFE6E0E9));
    palette.setColor(QPalette::Text, argb(0xFFE6E0E9));
    palette.setColor(QPalette::PlaceholderText, argb(0xFF938F99));
    palette.setColor(QPalette::Button, argb(0xFF2B2930));
    palette.setColor(QPalette::ButtonText, argb(0xFFE6E0E9));
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, seed);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, primary);
    // The calls above set a role for all colour groups, so the disabled shades must come after
    // them or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, argb(0xFF6B6770));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, argb(0xFF6B6770));
    application.setPalette(palette);
    loadFonts();
}

void loadFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the attempt, so a failed load is not tried again on each request for a font.
    loaded = true;
    try {
        registerFonts(AssetBundle::instance());
    } catch (const std::exception& error) {
        Log::line("Theme", std::string("Could not load fonts: ") + error.what());
    }
}

// Leaves the flag of loadFonts alone: if that has not run yet, its first call still adds the fonts
// of the shared bundle to these.
void reloadFonts(const AssetBundle& bundle) {
    QFontDatabase::removeAllApplicationFonts();
    registerFonts(bundle);
}

QFont displayFont(double pixelSize, int weight) {
    loadFonts();
    QFont font(QString::fromUtf8(kDisplayFamily));
    // Rounds to the nearest pixel and never goes below 1, since Qt accepts only sizes above zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont plainFont(double pixelSize, bool bold) {
    QFont font;
    // Cuts instead of rounding, so 10.6 gives 10 where displayFont gives 11. There is no lower
    // bound, so callers must pass at least 1.
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(bold);
    return font;
}

QFont iconFont(double pixelSize) {
    loadFonts();
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    // Keeps Qt from taking a glyph that the icon font lacks from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

namespace {

QPixmap iconPixmap(char16_t codePoint, const QColor& color) {
    // The side equals iconSize::picture, the font size used below, so the two should change
    // together.
    QPixmap pixmap(36, 36);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(color);
    painter.setFont(iconFont(iconSize::picture));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, icon(codePoint));
    return pixmap;
}

}  // namespace

QIcon iconImage(char16_t codePoint, const QColor& color) {
    return QIcon(iconPixmap(codePoint, color));
}

QIcon toggleIconImage(char16_t codePoint, const QColor& off, const QColor& on) {
    QIcon both;
    // Qt picks the picture by the button's checked state, so no code has to swap icons on a
    // toggle.
    both.addPixmap(iconPixmap(codePoint, off), QIcon::Normal, QIcon::Off);
    both.addPixmap(iconPixmap(codePoint, on), QIcon::Normal, QIcon::On);
    return both;
}

}  // namespace quorvane::theme

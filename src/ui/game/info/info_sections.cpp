/*
 * Builds the parts of the info panel as Qt widgets, from live units on the board or from bare
 * cards. Small builders come first: words and glyph make styled runs, line, chip and text turn
 * runs or strings into labels, and tint, box and titled make the frames; the section methods
 * compose these. The sizes that go through scale_ shrink together with the panel, so two sections
 * built from one InfoSections match. Widgets are returned without a parent, and whoever puts them
 * in a layout takes them over. Several sections return null when they have nothing to show, so
 * their result must be tested before use. Object names and properties set along the way let a
 * built section be found and read from outside.
 */
#include "ui/game/info/info_sections.h"

#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "content/zodiac_utils.h"
#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/unit_overlay_config.h"
#include "ui/card_art_cache.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/info/info_box.h"
#include "ui/game/info/info_chip_texts.h"
#include "ui/game/info/info_flow_layout.h"
#include "ui/game/info/info_text_label.h"
#include "ui/player_words.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

namespace secGlyph {
// Code points of the Material Icons font. They mean something only in that font, so they are drawn
// with theme::iconFont or inside secIconSpan. Each one fits a single UTF-16 unit, which is why
// char16_t and one QChar are enough. Two names may share a picture, as fire and flame do.
constexpr char16_t sun = 0xe430;        // wb_sunny
constexpr char16_t moon = 0xe3a8;       // brightness_3
constexpr char16_t up = 0xe5d8;         // arrow_upward
constexpr char16_t down = 0xe5db;       // arrow_downward
constexpr char16_t crosshair = 0xe1b3;  // gps_fixed
constexpr char16_t shield = 0xe32a;     // security
constexpr char16_t water = 0xe798;      // waves
constexpr char16_t anchor = 0xe532;     // directions_boat
constexpr char16_t medal = 0xe8d0;      // stars
constexpr char16_t star = 0xe838;
constexpr char16_t blur = 0xe3a5;  // blur_on
constexpr char16_t fire = 0xe80e;  // whatshot
constexpr char16_t trendDown = 0xe8e3;
constexpr char16_t timer = 0xe425;
constexpr char16_t infinity = 0xeb3d;  // all_inclusive
constexpr char16_t funnel = 0xe152;    // filter_list
constexpr char16_t box = 0xe1a1;       // all_inbox
constexpr char16_t gavel = 0xe90e;
constexpr char16_t diamond = 0xe3b7;  // filter_vintage stands in
constexpr char16_t glass = 0xe544;    // local_drink
constexpr char16_t outlined = 0xe835;
constexpr char16_t dumbbell = 0xeb43;  // fitness_center
constexpr char16_t sparkles = 0xe3e4;  // flare
constexpr char16_t wand = 0xe3b6;
constexpr char16_t flask = 0xe3e6;  // flash_auto stands in
constexpr char16_t virus = 0xe868;  // bug_report
constexpr char16_t flame = 0xe80e;
}  // namespace secGlyph

// In pixels and not scaled. aura uses it twice, as the maximum width of a chip and as the start of
// the sum for the room its label has; both must use the same figure or labels would be cut off or
// shortened too early.
constexpr int kAuraChipWidth = 150;

// An icon as markup, for a label whose icon has to wrap along with its words. The px figure is
// used as given, so the caller scales it first, and the label must be set to rich text or the tags
// would show as words.
QString secIconSpan(char16_t icon, double px, quint32 color) {
    return QStringLiteral("<span style=\"font-family:'Material Icons'; font-size:%1px; color:%2\">%3</span>")
        .arg(std::lround(px))
        .arg(InfoSections::css(color))
        .arg(QString(QChar(icon)));
}

// The text is decoded from UTF-8 before it is upper-cased, so letters outside ASCII change as
// whole characters and not byte by byte.
QString secUpper(const std::string& text) {
    return QString::fromStdString(text).toUpper();
}

// How a kind of item slot looks: the colour of its icon and border, the icon, and the name used in
// its tooltip.
struct SecSlotType {
    quint32 color;
    char16_t icon;
    QString name;
};

// Picks the look by exact, case-sensitive match. itemSlots asks with the unit's slot types and
// cardItemSlots with those of the card, so a slot looks the same in both panels.
SecSlotType secSlotType(const std::string& type) {
    if (type == "weapon")
        return {theme::colors::weaponSlot, secGlyph::gavel, QStringLiteral("Weapon")};
    if (type == "armor")
        return {theme::colors::armorSlot, secGlyph::shield, QStringLiteral("Armor")};
    if (type == "accessory")
        return {theme::colors::accessorySlot, secGlyph::diamond, QStringLiteral("Accessory")};
    if (type == "consumable")
        return {theme::colors::consumableSlot, secGlyph::glass, QStringLiteral("Consumable")};
    if (type == "any")
        return {theme::colors::infoItems, secGlyph::outlined, QStringLiteral("Any")};
    // A type not listed above gets the neutral look of "any" but keeps its own name, so the
    // tooltip still tells which slot it is.
    return {theme::colors::infoItems, secGlyph::outlined, QString::fromStdString(InfoStatRows::capitalize(type))};
}

// The icon standing before a buff's name. Curse leaves the switch and takes the flame at the end,
// which also gives a value outside the enum a result, so no path ends without one.
char16_t secCategoryIcon(BuffDebuffCategory category) {
    switch (category) {
        case BuffDebuffCategory::physical:
            return secGlyph::dumbbell;
        case BuffDebuffCategory::spiritual:
            return secGlyph::sparkles;
        case BuffDebuffCategory::magical:
            return secGlyph::wand;
        case BuffDebuffCategory::poison:
            return secGlyph::flask;
        case BuffDebuffCategory::disease:
            return secGlyph::virus;
        case BuffDebuffCategory::curse:
            break;
    }
    // Reached by curse, the one category that breaks out of the switch.
    return secGlyph::flame;
}

// The card's art cut to cover the frame, or the icon; the frame of the colour around it.
class InfoPortraitView : public QWidget {
public:
    // An empty art optional chooses the icon for paintEvent; the art is moved into the view, which
    // then needs nothing from the card to paint itself.
    InfoPortraitView(InfoPanelScale scale, quint32 color, char16_t icon, std::optional<CardArt> art)
        : scale_(scale), color_(color), icon_(icon), art_(std::move(art)) {
        // The policy flag goes with the two overrides below: the height is to follow from the
        // width the column gives, not the other way round.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // The frame is 1.3 times as wide as it is high. A width of 260 gives 200 and a width of 60
    // gives 46.15, rounded to 46, which are the two size hints below; a new ratio has to change
    // those as well.
    int heightForWidth(int width) const override { return static_cast<int>(std::lround(width / 1.3)); }
    QSize sizeHint() const override { return {260, 200}; }
    QSize minimumSizeHint() const override { return {60, 46}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen paints half its width on each side of the path. Moving the path in by half the
        // border keeps the whole line inside the widget: at full scale the border is 2 px and the
        // path lies 1 px in from each edge.
        const double border = 2 * scale_.scale;
        const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        const double radius = scale_.size(8);
        QPainterPath clip;
        clip.addRoundedRect(frame, radius, radius);
        // Laid first, so the faint colour shows behind the icon and through the transparent parts
        // of a picture.
        painter.fillPath(clip, theme::withAlpha(theme::argb(color_), 0.3));
        CardArtCache& cache = CardArtCache::instance();
        // Art whose picture cannot be had shows the placeholder, stamped.
        if (art_) {
            // Asked apart from the picture itself, because picture also returns an image when the
            // card's own cannot be had; only this answer tells the two cases apart for the stamp
            // below.
            const bool own = cache.hasPicture(art_->imagePath);
            const QImage& image = cache.picture(art_->imagePath);
            painter.save();
            painter.setClipPath(clip);
            // Expanding gives the smallest size that covers the frame with the proportions kept,
            // and centring cuts the surplus evenly. A square picture on a frame of 258 by 198
            // becomes 258 by 258, so 30 px are lost at the top and 30 at the bottom.
            const QSizeF cover = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(frame.center() - QPointF(cover.width() / 2, cover.height() / 2), cover);
            painter.drawImage(target, image);
            if (art_->isTemp || !own)
                paintTempStamp(painter, frame);
            // The clip must end before the border is drawn. It runs along the middle of the border
            // line, so the outer half of the line would be cut away.
            painter.restore();
        } else {
            painter.setPen(theme::argb(color_));
            painter.setFont(theme::iconFont(scale_.icon(64)));
            painter.drawText(frame, Qt::AlignCenter, theme::icon(icon_));
        }
        // The border comes last, over the edge of the picture and the stamp, and the brush is
        // cleared so that the rounded rectangle does not cover them.
        painter.setPen(QPen(theme::argb(color_), border));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, radius, radius);
    }

private:
    InfoPanelScale scale_;
    quint32 color_;
    char16_t icon_;
    std::optional<CardArt> art_;
};

// A thin bar filled to a fraction in the colour, over the colour at 20 %.
class InfoExpBar : public QWidget {
public:
    // The fraction is expected to lie between 0 and 1 and is not clamped here. It is also kept as
    // a property, so the filling can be read without looking at pixels.
    InfoExpBar(double height, double fraction, quint32 color) : fraction_(fraction), color_(color) {
        // Two pixels is the least height, so that the bar stays visible however small the figure
        // given. A height of 6 at the smallest scale is 5.1 and rounds to 5.
        setFixedHeight(std::max(2, static_cast<int>(std::lround(height))));
        setObjectName(QStringLiteral("expBar"));
        setProperty("fraction", fraction);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A radius of half the height gives both the track and the filled part round ends.
        const double radius = height() / 2.0;
        painter.setBrush(theme::withAlpha(theme::argb(color_), 0.2));
        painter.drawRoundedRect(rect(), radius, radius);
        painter.setBrush(theme::argb(color_));
        // Painted after the track, so the filled part covers its left end. At a width of 200 and a
        // fraction of 0.25 it is 50 px wide.
        painter.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), radius, radius);
    }

private:
    double fraction_;
    quint32 color_;
};

}  // namespace

// A colour as style text. A negative opacity keeps the alpha of the colour itself, while zero or
// more replaces it: opaque red with 0.5 gives rgba(255,0,0,0.500).
QString InfoSections::css(quint32 argb, double opacity) {
    const QColor color = theme::argb(argb);
    const double alpha = opacity < 0 ? color.alphaF() : opacity;
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha, 0, 'f', 3);
}

// The match is on lower-case names only; a name outside the four gives a question mark, so there
// is a sign to draw in every case.
std::string InfoSections::suitSign(const std::string& suit) {
    if (suit == "diamonds")
        return "♦";
    if (suit == "clubs")
        return "♣";
    if (suit == "spades")
        return "♠";
    if (suit == "hearts")
        return "♥";
    return "?";
}

// Only "white" and "black" have colours of their own, and every other text counts as neutral.
// karmaSuit divides differently with its icon: the sun for white, the moon for the rest, so
// neutral karma shows a moon in the neutral colour.
quint32 InfoSections::karmaColor(const std::string& karma) {
    if (karma == "white")
        return theme::colors::karmaWhite;
    if (karma == "black")
        return theme::colors::infoKarmaBlack;
    return theme::colors::karmaNeutral;
}

// The font size is a base figure that font() scales later, so callers pass unscaled numbers. The
// label is an InfoTextLabel, in contrast to the chips and lines, which are InfoChipLabel.
QLabel* InfoSections::text(const QString& content, double fontSize, quint32 color, bool bold, bool italic) const {
    auto* label = new InfoTextLabel(content);
    dress(label, fontSize, color, bold, italic);
    return label;
}

// Only the font size is scaled here. padX and padY are taken as final pixels and merely rounded,
// so a caller who wants them to shrink scales them first, as effects does; subtypes passes plain 6
// and 2. The radius in the box is likewise used as given.
QLabel* InfoSections::chip(const QString& content, double fontSize, quint32 color, const InfoBox& box, double padX,
                           double padY, bool bold) const {
    auto* label =
        new InfoChipLabel(content, box, static_cast<int>(std::lround(padX)), static_cast<int>(std::lround(padY)));
    dress(label, fontSize, color, bold, false);
    return label;
}

// The shared finish of text and chip. It replaces the label's whole font, so extras such as letter
// spacing have to be set after it, as titled does.
void InfoSections::dress(QLabel* label, double fontSize, quint32 color, bool bold, bool italic) const {
    // A font and a palette rather than a style sheet of its own: a panel holds dozens of these labels, and
    // each style sheet is parsed and polished anew.
    label->setFont(font(fontSize, bold, italic));
    // A fresh palette marks only the role set on it, so the label goes on inheriting the other
    // roles from its parent.
    QPalette palette;
    palette.setColor(QPalette::WindowText, theme::argb(color));
    label->setPalette(palette);
}

// Pixel sizes must be above zero for Qt, hence the least size of 1. Text hardly shrinks: at the
// smallest scale of 0.85 a 16 px font comes to 15.64 and rounds back to 16, and icons and gaps
// give way instead.
QFont InfoSections::font(double fontSize, bool bold, bool italic) const {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(scale_.font(fontSize)))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

// One stretch of text with its own style, to be joined with others by line. It uses the same
// font() as text, so a run and a label of the same base size match.
InfoRun InfoSections::words(const QString& content, double fontSize, quint32 color, bool bold, bool italic) const {
    return InfoRun{content, font(fontSize, bold, italic), theme::argb(color)};
}

// Scaled by the icon factor, which shrinks faster than the font factor: at 0.85 an icon of 14
// comes to 13.37. The last field is set to true only for these runs; words leaves it at its
// default.
InfoRun InfoSections::glyph(char16_t icon, double size, quint32 color) const {
    return InfoRun{theme::icon(icon), theme::iconFont(scale_.icon(size)), theme::argb(color), true};
}

// Puts runs of different fonts and colours into a single label instead of a row of labels. As in
// chip, the paddings are final pixels; the sizes were already fixed when the runs were made.
QLabel* InfoSections::line(std::vector<InfoRun> runs, const InfoBox& box, double padX, double padY) const {
    return new InfoChipLabel(std::move(runs), box, static_cast<int>(std::lround(padX)),
                             static_cast<int>(std::lround(padY)));
}

// One colour for fill and border at two opacities. A negative border means none, with a width of
// 0, whereas a border of 0.0 keeps a width of 1 px that is fully transparent. Callers that put in
// a border colour afterwards, as buffs does, must therefore pass zero or more. The method is
// static and knows no scale, so the radius has to come scaled.
InfoBox InfoSections::tint(quint32 color, double fill, double border, double radius) {
    return InfoBox{
        .fill = theme::withAlpha(theme::argb(color), fill),
        .border = border < 0 ? theme::argb(theme::colors::transparent) : theme::withAlpha(theme::argb(color), border),
        .borderWidth = border < 0 ? 0.0 : 1.0,
        .radius = radius};
}

// Empty space between sections, shrinking by the padding factor, the strongest of the three used
// for text, icons and gaps: 12 px becomes 10.74 at the smallest scale and rounds to 11.
QWidget* InfoSections::gap(double height) const {
    auto* spacer = new QWidget;
    spacer->setFixedHeight(static_cast<int>(std::lround(scale_.padding(height))));
    return spacer;
}

// For an icon that stands alone as a widget in a header row. Inside a line of text a glyph run is
// used instead.
QLabel* InfoSections::iconLabel(char16_t icon, double size, quint32 color) const {
    auto* label = new QLabel(theme::icon(icon));
    label->setFont(theme::iconFont(scale_.icon(size)));
    QPalette palette;
    palette.setColor(QPalette::WindowText, theme::argb(color));
    label->setPalette(palette);
    return label;
}

// The square of one item slot, for units and cards alike. The side is in final pixels, scaled once
// by the caller before its loop so that the squares of one section are equal; the icon scales by
// itself from a base of 18.
QLabel* InfoSections::slotIcon(char16_t icon, quint32 color, const InfoBox& look, int side) const {
    auto* label = new InfoChipLabel(theme::icon(icon), look, 0, 0);
    label->setFont(theme::iconFont(scale_.icon(18)));
    QPalette palette;
    palette.setColor(QPalette::WindowText, theme::argb(color));
    label->setPalette(palette);
    label->setObjectName(QStringLiteral("itemSlot"));
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The common frame of the sections. The layout belongs to the frame and is handed out through
// inner, which must not be null, so that the caller can fill it; margins and spacing are already
// set.
QWidget* InfoSections::box(quint32 color, double fill, double border, QVBoxLayout** inner) const {
    auto* frame = new InfoBoxFrame(tint(color, fill, border, scale_.size(8)));
    frame->setObjectName(QStringLiteral("infoBox"));
    auto* layout = new QVBoxLayout(frame);
    const int pad = static_cast<int>(std::lround(scale_.padding(8)));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(static_cast<int>(std::lround(scale_.padding(4))));
    *inner = layout;
    return frame;
}

// A box with an icon, a title and a count above the given chips. The chips widget passes to the
// frame. The count is shown as given and not taken from the chips, so the caller has to pass the
// number it really added.
QWidget* InfoSections::titled(quint32 color, char16_t icon, const QString& title, int count, QWidget* chips) const {
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(color, 0.1, 0.3, &inner);
    auto* header = new QHBoxLayout;
    header->setSpacing(static_cast<int>(std::lround(scale_.padding(4))));
    header->addWidget(iconLabel(icon, 14, color));
    QLabel* name = text(title, 11, color, true);
    // The title shares its row with the count and is kept on one line.
    name->setWordWrap(false);
    // The spacing is added to a copy of the font that text has set, so the scaled size and the
    // bold weight stay as they are.
    QFont spaced = name->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    name->setFont(spaced);
    header->addWidget(name);
    header->addStretch(1);
    header->addWidget(line({words(QString::number(count), 11, color, true)}));
    inner->addLayout(header);
    inner->addWidget(chips);
    return frame;
}

// Hands over the art alone. The icon is passed in each case but is drawn only for a card without
// art.
QWidget* InfoSections::portrait(quint32 color, char16_t icon, const CardModel& card) const {
    auto* view = new InfoPortraitView(scale_, color, icon, card.art);
    view->setObjectName(QStringLiteral("portrait"));
    return view;
}

// The colour applies to the subtitle only, since the name is always white. Neither text is tested
// for being empty, so both labels are made in any case.
QWidget* InfoSections::nameHeader(const std::string& name, const std::string& subtitle, quint32 color,
                                  bool italic) const {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLabel* title = text(QString::fromStdString(name), 16, theme::colors::white, true);
    title->setObjectName(QStringLiteral("name"));
    title->setAlignment(Qt::AlignCenter);
    QLabel* under = text(QString::fromStdString(subtitle), 11, color, false, italic);
    under->setObjectName(QStringLiteral("subtitle"));
    under->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(under);
    return column;
}

// One or two halves side by side with equal stretch. Without a suit, or with an empty one, the
// karma half takes the whole row.
QWidget* InfoSections::karmaSuit(const std::string& karma, const std::optional<std::string>& suit,
                                 const std::optional<std::string>& sign) const {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("karmaSuit"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(scale_.padding(6))));
    const quint32 karmaTint = karmaColor(karma);
    // Adds one half to the row. Both paddings are scaled here because line takes them as final
    // pixels, and the border of -1 leaves the half without a frame.
    const auto half = [&](std::vector<InfoRun> runs, quint32 color) {
        const double pad = scale_.padding(5);
        QLabel* label = line(std::move(runs), tint(color, 0.15, -1, scale_.size(6)), pad, pad);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 1);
    };
    half({glyph(karma == "white" ? secGlyph::sun : secGlyph::moon, 14, karmaTint),
          words(" " + QString::fromStdString(karma).toUpper(), 11, karmaTint, true)},
         karmaTint);
    // The sign comes separately from the suit's name and may be absent while the suit is known; a
    // question mark then holds its place.
    if (suit && !suit->empty()) {
        const quint32 suitTint = cardSuitColor(*suit);
        half({words(QString::fromStdString(sign.value_or("?")), 15, suitTint, true),
              words(" " + secUpper(*suit), 11, suitTint, true)},
             suitTint);
    }
    return row;
}

// Chips in the order of the names, repeats included. An empty list still gives a widget, only
// without chips.
QWidget* InfoSections::subtypes(const std::vector<std::string>& names) const {
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(4), run);
    for (const std::string& name : names) {
        flow->addWidget(chip(secUpper(name), 9, theme::colors::infoSubtypeText,
                             tint(theme::colors::infoSubtypeFill, 0.35, -1, scale_.size(8)), 6, 2, true));
    }
    return run;
}

// For a unit on the board. Null when its card has no stats, so the caller must test the result. A
// hero differs by colour, by the medal in place of the star, and by the maximum level shown.
QWidget* InfoSections::level(const UnitOnBoard& unit) const {
    if (!unit.card->stats)
        return nullptr;
    const InfoStatRows::Level info = InfoStatRows::level(unit);
    const quint32 color = info.hero ? theme::colors::infoHeroAccent : theme::colors::infoUnitAccent;
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(color, 0.1, 0.3, &inner);
    frame->setObjectName(QStringLiteral("level"));
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel(info.hero ? secGlyph::medal : secGlyph::star, 16, color));
    // The stretch lets the level take the free width, which pushes the maximum to the right edge
    // when there is one.
    row->addWidget(
        line({words(QStringLiteral("Level: "), 12, color), words(QString::number(info.level), 12, color, true)}), 1);
    if (info.hero)
        row->addWidget(line({words(QStringLiteral("Max: %1").arg(UnitOnBoard::kMaxLevel), 10, color)}));
    inner->addLayout(row);
    // The figures and the bar come from the same Level value, so they cannot disagree. The row
    // reads like "30 / 100", the experience held and then the experience needed.
    if (info.showBar) {
        auto* exp = new QHBoxLayout;
        exp->addWidget(line({words(QStringLiteral("EXP"), 9, theme::colors::infoDimText)}));
        exp->addStretch(1);
        exp->addWidget(
            line({words(QStringLiteral("%1 / %2").arg(info.exp).arg(info.needed), 9, theme::colors::infoDimText)}));
        inner->addLayout(exp);
        inner->addWidget(new InfoExpBar(scale_.size(6), info.fraction, color));
    }
    return frame;
}

// The counterpart of level for a card not on the board: it has no experience, so there is no bar,
// and a hero's figure is called the starting level.
QWidget* InfoSections::cardLevel(const CardStats& stats) const {
    const quint32 color = stats.isHeroUnit ? theme::colors::infoHeroAccent : theme::colors::infoUnitAccent;
    // A card that states no level counts as level 1.
    const int value = stats.level.value_or(1);
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(color, 0.1, 0.3, &inner);
    frame->setObjectName(QStringLiteral("level"));
    auto* row = new QHBoxLayout;
    // This stretch and the one at the end of the row keep the icon and the texts together in the
    // middle.
    row->addStretch(1);
    row->addWidget(iconLabel(stats.isHeroUnit ? secGlyph::medal : secGlyph::star, 16, color));
    row->addWidget(
        text((stats.isHeroUnit ? QStringLiteral("Starting Level: %1") : QStringLiteral("Level: %1")).arg(value), 12,
             color, true));
    if (stats.isHeroUnit)
        row->addWidget(text(QStringLiteral("Max: %1").arg(UnitOnBoard::kMaxLevel), 9, color));
    row->addStretch(1);
    inner->addLayout(row);
    return frame;
}

// Known means that ZodiacUtils has data for the sign. For an unknown one the name is replaced by a
// question mark, while colour and symbol are still taken from ZodiacUtils.
QWidget* InfoSections::zodiac(const std::string& sign) const {
    const quint32 color = ZodiacUtils::getColor(sign);
    const bool known = ZodiacUtils::getData(sign).has_value();
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(color, 0.15, 0.4, &inner);
    frame->setObjectName(QStringLiteral("zodiac"));
    QLabel* label = text(
        QString::fromStdString(ZodiacUtils::getSymbol(sign)) + "  " + (known ? secUpper(sign) : QStringLiteral("?")),
        12, color, true);
    label->setAlignment(Qt::AlignCenter);
    inner->addWidget(label);
    return frame;
}

// A row of badges, number above label, sharing the width by equal stretch in the order given.
QWidget* InfoSections::coreStats(const std::vector<InfoStatRows::Figure>& figures) const {
    auto* row = new InfoBoxFrame(tint(theme::colors::black, 0.3, -1, scale_.size(8)));
    row->setObjectName(QStringLiteral("coreStats"));
    auto* layout = new QHBoxLayout(row);
    const int pad = static_cast<int>(std::lround(scale_.padding(6)));
    layout->setContentsMargins(pad, pad, pad, pad);
    for (const InfoStatRows::Figure& figure : figures) {
        // The figure's own colour holds only while the stat is unmodified. A raised or lowered
        // stat replaces it before the number and the label are made, so arrow, number and label
        // agree.
        quint32 color = figure.color;
        std::vector<InfoRun> runs;
        if (figure.modification == StatModification::buffed) {
            color = theme::colors::infoRaised;
            runs.push_back(glyph(secGlyph::up, 12, color));
        } else if (figure.modification == StatModification::debuffed) {
            color = theme::colors::infoLowered;
            runs.push_back(glyph(secGlyph::down, 12, color));
        }
        runs.push_back(words(QString::fromStdString(figure.text), 13, color, true));
        auto* badge = new QWidget;
        auto* column = new QVBoxLayout(badge);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QLabel* value = line(std::move(runs));
        value->setAlignment(Qt::AlignCenter);
        // The name is built from the label, so a figure labelled HP would be found as stat_HP.
        // Renaming a label changes the object name too.
        value->setObjectName(QString::fromStdString("stat_" + figure.label));
        value->setProperty("modification", static_cast<int>(figure.modification));
        // The alpha of 0xB3 is 179 of 255, about 70 %, so the label stands back behind its number.
        QLabel* label = line({words(QString::fromStdString(figure.label), 9, theme::argbWithAlpha(color, 0xB3))});
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(value);
        column->addWidget(label);
        layout->addWidget(badge, 1);
    }
    return row;
}

// Null when the card has neither rule, otherwise one line for each rule that holds. Both can show
// together.
QWidget* InfoSections::terrain(const CardStats& stats) const {
    if (!stats.hasWaterMovement() && !stats.hasPlacementTerrain())
        return nullptr;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(scale_.padding(4))));
    if (stats.hasWaterMovement()) {
        // This local name hides the member function line for the rest of the block, so runs cannot
        // be made into a label here without renaming it.
        QLabel* line =
            text(secIconSpan(secGlyph::water, scale_.icon(14), theme::colors::infoWaterNote) + " Water Movement Only",
                 11, theme::colors::infoWaterNote, false, true);
        // The text holds a span for the icon, so the format is stated outright and not left to be
        // guessed from the content.
        line->setTextFormat(Qt::RichText);
        layout->addWidget(line);
    }
    if (stats.hasPlacementTerrain()) {
        QLabel* line = text(secIconSpan(secGlyph::anchor, scale_.icon(14), theme::colors::infoPlacementNote) +
                                " Must be placed on water (requires builder)",
                            11, theme::colors::infoPlacementNote, false, true);
        line->setTextFormat(Qt::RichText);
        layout->addWidget(line);
    }
    return column;
}

// Tests nothing itself: the caller decides whether the unit or card has night vision.
QWidget* InfoSections::nightVision() const {
    return line({glyph(secGlyph::moon, 14, theme::colors::infoNightVision),
                 words(QStringLiteral(" Night Vision"), 11, theme::colors::infoNightVision, false, true)});
}

// A table with a tag on the left and its values beside it. Null when there are no rows; a row
// without entries is left out.
QWidget* InfoSections::manifest(const std::vector<InfoStatRows::ManifestRow>& rows) const {
    if (rows.empty())
        return nullptr;
    auto* table = new InfoBoxFrame(tint(theme::colors::black, 0.3, -1, scale_.size(8)));
    table->setObjectName(QStringLiteral("manifest"));
    auto* layout = new QVBoxLayout(table);
    const int pad = static_cast<int>(std::lround(scale_.padding(6)));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(static_cast<int>(std::lround(scale_.padding(4))));
    for (const InfoStatRows::ManifestRow& row : rows) {
        if (row.entries.empty())
            continue;
        auto* entries = new QHBoxLayout;
        entries->setSpacing(static_cast<int>(std::lround(scale_.padding(6))));
        // No padding, because the fixed width below gives the tag its size.
        QLabel* tag = chip(QString::fromStdString(row.label), 10, row.color, tint(row.color, 0.2, -1, 3), 0, 0, true);
        tag->setAlignment(Qt::AlignCenter);
        // One width for the tags of the whole table, so the values start at the same place in each
        // row: 32 px at full scale, 27 at the smallest.
        tag->setFixedWidth(static_cast<int>(std::lround(32 * scale_.scale)));
        // Held at the top, so the tag stays beside the first line when the values take up several.
        entries->addWidget(tag, 0, Qt::AlignTop);
        auto* run = new QWidget;
        auto* flow = new InfoFlowLayout(scale_.padding(6), run);
        for (const InfoStatRows::ManifestEntry& entry : row.entries) {
            // The row's colour at 0xE6 of 0xFF, about 90 %. As in coreStats, a raised or lowered
            // value replaces it before the text is made.
            quint32 color = theme::argbWithAlpha(row.color, 0xE6);
            std::vector<InfoRun> runs;
            if (entry.modification == StatModification::buffed) {
                color = theme::colors::infoRaised;
                runs.push_back(glyph(secGlyph::up, 10, color));
            } else if (entry.modification == StatModification::debuffed) {
                color = theme::colors::infoLowered;
                runs.push_back(glyph(secGlyph::down, 10, color));
            }
            runs.push_back(
                words(QString::fromStdString(InfoStatRows::capitalize(entry.kind) + ": " + std::to_string(entry.value)),
                      10, color));
            QLabel* item = line(std::move(runs));
            item->setObjectName(QStringLiteral("manifestEntry"));
            flow->addWidget(item);
        }
        entries->addWidget(run, 1);
        layout->addLayout(entries);
    }
    return table;
}

// A heading line and then one label per attack. The heading is made even when the list is empty.
QWidget* InfoSections::attacks(const std::vector<InfoStatRows::AttackEntry>& entries) const {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("attacks"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(scale_.padding(3))));
    layout->addWidget(line({glyph(secGlyph::crosshair, 14, theme::colors::infoAttacks),
                            words(QStringLiteral(" Attacks:"), 11, theme::colors::infoDimText, true)}));
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(8), run);
    for (const InfoStatRows::AttackEntry& entry : entries) {
        // The text ends before its closing bracket, which is added last below, so that the shield
        // of a retaliating attack can stand inside the brackets.
        std::vector<InfoRun> runs{
            words(QString::fromStdString(InfoStatRows::attackText(entry)), 11, theme::colors::infoAttacks)};
        if (entry.retaliates) {
            runs.push_back(words(QStringLiteral(" "), 11, theme::colors::infoAttacks));
            runs.push_back(glyph(secGlyph::shield, 12, theme::colors::infoShieldText));
        }
        runs.push_back(words(QStringLiteral(")"), 11, theme::colors::infoAttacks));
        QLabel* item = line(std::move(runs));
        item->setObjectName(QStringLiteral("attackEntry"));
        item->setProperty("retaliates", entry.retaliates);
        if (entry.retaliates)
            item->setToolTip(QStringLiteral("Auto-retaliate"));
        flow->addWidget(item);
    }
    layout->addWidget(run);
    return column;
}

// The names are shown as they come, in their order and without upper-casing, each as a chip of its
// own.
QWidget* InfoSections::statuses(const std::vector<std::string>& names) const {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line({words(QStringLiteral("Status:"), 11, theme::colors::infoDimText)}));
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(4), run);
    for (const std::string& name : names) {
        QLabel* status = chip(QString::fromStdString(name), 10, theme::colors::infoStatusText,
                              tint(theme::colors::infoAura, 0.3, -1, 4), 6, 1);
        status->setObjectName(QStringLiteral("statusChip"));
        flow->addWidget(status);
    }
    layout->addWidget(run);
    return column;
}

// One chip per shield, with no merging of equal ones, so the count in the title is the number of
// shields. An empty list gives a section with a count of 0, not null.
QWidget* InfoSections::shields(const std::vector<ShieldInstance>& list) const {
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(4), run);
    for (const ShieldInstance& shield : list) {
        // Decaying and timed shields have icons of their own; a shield of any other type gets the
        // infinity sign.
        const char16_t icon = shield.type == ShieldType::decaying ? secGlyph::trendDown
                              : shield.type == ShieldType::timed  ? secGlyph::timer
                                                                  : secGlyph::infinity;
        std::vector<InfoRun> runs{
            glyph(icon, 12, theme::colors::infoShieldText), words(QStringLiteral(" "), 10, theme::colors::white),
            words(QString::fromStdString(InfoChipTexts::shieldText(shield)), 10, theme::colors::white, true)};
        // The funnel marks a shield with a filter. A filter that is present but empty counts as
        // none, and the optional is tested before it is read.
        if (shield.manifestFilter && !shield.manifestFilter->empty()) {
            runs.push_back(words(QStringLiteral(" "), 10, theme::colors::white));
            runs.push_back(glyph(secGlyph::funnel, 10, theme::colors::infoShieldText));
        }
        QLabel* item = line(std::move(runs), tint(theme::colors::infoShield, 0.2, 0.5, scale_.size(6)), 6, 2);
        item->setObjectName(QStringLiteral("shieldChip"));
        item->setToolTip(QString::fromStdString(InfoChipTexts::shieldTooltip(shield)));
        flow->addWidget(item);
    }
    QWidget* section = titled(theme::colors::infoShield, secGlyph::shield, QStringLiteral("SHIELDS"),
                              static_cast<int>(list.size()), run);
    section->setObjectName(QStringLiteral("shields"));
    return section;
}

// Gathers three sources into one section: bonus lines, then aura buffs, then aura debuffs. The
// total decides both whether there is a section at all and the number in its title, so a further
// source has to be added to it.
QWidget* InfoSections::aura(const UnitOnBoard& unit) const {
    const std::vector<std::string> bonus = InfoChipTexts::auraBonusChips(unit);
    const auto up = InfoChipTexts::auraBuffs(unit);
    const auto down = InfoChipTexts::auraDebuffs(unit);
    const int count = static_cast<int>(bonus.size() + up.size() + down.size());
    if (count == 0)
        return nullptr;
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(4), run);
    // Makes one chip and adds it to the flow. The width limit is set here for both kinds, but only
    // the labels of buffs and debuffs are shortened beforehand to fit it.
    const auto auraChip = [&](std::vector<InfoRun> runs, const QString& tip) {
        QLabel* label = line(std::move(runs), tint(theme::colors::infoAura, 0.2, 0.4, scale_.size(6)), 6, 2);
        label->setObjectName(QStringLiteral("auraChip"));
        label->setMaximumWidth(kAuraChipWidth);
        label->setToolTip(tip);
        flow->addWidget(label);
    };
    for (const std::string& bonusLine : bonus)
        auraChip({words(QString::fromStdString(bonusLine), 10, theme::colors::infoAuraText, true)}, {});
    // The loop runs over the addresses of the two lists, so that comparing with &up further down
    // tells which arrow the chip gets.
    for (const auto* list : {&up, &down})
        for (const BuffDebuffInstance* aura : *list) {
            // The full name goes into the tooltip because the label on the chip may be shortened;
            // the source is added on a second line when it is known.
            const QString tip = QString::fromStdString(aura->name) +
                                (aura->sourceName ? "\nFrom: " + QString::fromStdString(*aura->sourceName) : QString());
            // One line, never wider than the chip: a long label ends in an ellipsis. The room left is the
            // chip's width less its padding and border, the arrow and the space after it, measured with
            // the label's own font rounded up.
            QFont measured;
            measured.setPixelSize(static_cast<int>(std::ceil(scale_.font(10))));
            measured.setBold(true);
            const QFontMetricsF metrics(measured);
            // At full scale this is 150 - 12 - 2 - 11 - 4 = 121 px, less the width of one space.
            // The 6 and the 11 repeat the side padding in auraChip and the arrow size below, so a
            // change there has to be made here too.
            const double room = kAuraChipWidth - 2 * 6 - 2 - std::ceil(scale_.icon(11)) -
                                metrics.horizontalAdvance(QLatin1Char(' ')) - 4;
            // The room is kept from going below zero, so a very wide font cannot hand a negative
            // width to the shortening.
            const QString label = metrics.elidedText(QString::fromStdString(InfoChipTexts::auraLabel(*aura)),
                                                     Qt::ElideRight, std::max(0.0, room));
            auraChip({glyph(list == &up ? secGlyph::up : secGlyph::down, 11, theme::colors::infoAuraText),
                      words(" " + label, 10, theme::colors::infoAuraText, true)},
                     tip);
        }
    QWidget* section = titled(theme::colors::infoAura, secGlyph::blur, QStringLiteral("AURA EFFECTS"), count, run);
    section->setObjectName(QStringLiteral("aura"));
    return section;
}

// Serves both lists; areBuffs picks the colours, the arrow, the title and the object name. The
// pointers are read at once and not stored in the widgets, but none of them may be null.
QWidget* InfoSections::buffs(const std::vector<const BuffDebuffInstance*>& list, bool areBuffs) const {
    if (list.empty())
        return nullptr;
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(4), run);
    const quint32 fillColor = areBuffs ? theme::colors::infoBuff : theme::colors::infoDebuff;
    const quint32 wordColor = areBuffs ? theme::colors::infoRaised : theme::colors::infoLowered;
    for (const BuffDebuffInstance* buff : list) {
        // The category colours the icon and the border, while fill and words show whether it is a
        // buff or a debuff, so a chip tells both at once.
        const quint32 category = getCategoryColor(std::string(enumName(buff->category)));
        std::vector<InfoRun> runs{glyph(secCategoryIcon(buff->category), 12, category),
                                  words(QStringLiteral(" "), 10, wordColor),
                                  words(QString::fromStdString(buff->name), 10, wordColor, true)};
        // A single stack is not mentioned; three stacks add " x3". The duration follows in
        // brackets, but only when durationCode gives one.
        if (buff->stacks > 1)
            runs.push_back(words(QStringLiteral(" x%1").arg(buff->stacks), 8, wordColor));
        if (const auto code = InfoChipTexts::durationCode(*buff))
            runs.push_back(words(QStringLiteral(" (%1)").arg(QString::fromStdString(*code)), 8, wordColor));
        // The flame marks damage over time. An absent amount and an amount of zero or less are
        // treated alike and add nothing.
        if (buff->dotDamage && *buff->dotDamage > 0) {
            runs.push_back(words(QStringLiteral(" "), 10, wordColor));
            runs.push_back(glyph(secGlyph::fire, 10, theme::colors::infoBurning));
        }
        InfoBox look = tint(fillColor, 0.2, 0.6, scale_.size(6));
        // Only the colour of the border is exchanged. Its width of 1 px comes from the 0.6 passed
        // to tint; with a negative value there the new colour would not be seen.
        look.border = theme::withAlpha(theme::argb(category), 0.6);
        QLabel* item = line(std::move(runs), look, 6, 2);
        item->setObjectName(QStringLiteral("buffChip"));
        item->setToolTip(QString::fromStdString(InfoChipTexts::buffTooltip(*buff)));
        flow->addWidget(item);
    }
    QWidget* section =
        titled(fillColor, areBuffs ? secGlyph::up : secGlyph::down,
               areBuffs ? QStringLiteral("BUFFS") : QStringLiteral("DEBUFFS"), static_cast<int>(list.size()), run);
    section->setObjectName(areBuffs ? QStringLiteral("buffs") : QStringLiteral("debuffs"));
    return section;
}

// The slots of a live unit, filled or empty, with a tally such as "1/3". Unlike cardItemSlots it
// does not return null for a unit without slots, so the caller decides whether to show the
// section.
QWidget* InfoSections::itemSlots(const UnitOnBoard& unit) const {
    const std::int64_t slots = unit.itemSlotCount();
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(6), run);
    int filled = 0;
    const int side = static_cast<int>(std::lround(scale_.size(32)));
    for (std::int64_t index = 0; index < slots; ++index) {
        const SecSlotType type = secSlotType(unit.getSlotType(index));
        // Null means that the slot is empty; the tally, the look and the tooltip below all follow
        // from this one test.
        const EquippedItem* item = unit.getEquippedItem(index);
        filled += item ? 1 : 0;
        // A filled slot gets a 30 % fill and a 2 px border at 80 %; an empty one gets a 1 px
        // border at 50 %, and its clear fill is replaced by dark glass below.
        InfoBox look = tint(type.color, item ? 0.3 : 0.0, item ? 0.8 : 0.5, scale_.size(4));
        look.borderWidth = item ? 2 : 1;
        if (!item)
            look.fill = theme::withAlpha(Qt::black, 0.26);
        QLabel* icon = slotIcon(type.icon, type.color, look, side);
        icon->setProperty("filled", item != nullptr);
        // A filled slot names the item with its description on the next line, an empty one names
        // the type it takes.
        icon->setToolTip(item ? QString::fromStdString(item->card->name + "\n" + item->card->description)
                              : QStringLiteral("Empty ") + type.name + QStringLiteral(" slot"));
        flow->addWidget(icon);
    }
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(theme::colors::itemType, 0.15, 0.4, &inner);
    frame->setObjectName(QStringLiteral("items"));
    auto* header = new QHBoxLayout;
    header->addWidget(iconLabel(secGlyph::box, 14, theme::colors::infoItems));
    header->addWidget(line({words(QStringLiteral("ITEMS"), 11, theme::colors::infoItems, true)}));
    header->addStretch(1);
    header->addWidget(
        line({words(QStringLiteral("%1/%2").arg(filled).arg(slots), 11, theme::colors::infoItems, true)}));
    inner->addLayout(header);
    inner->addWidget(run);
    return frame;
}

// The slots a card will offer, drawn like the empty slots of a unit, with the number in the header
// instead of a tally. Null when there are none.
QWidget* InfoSections::cardItemSlots(const CardStats& stats) const {
    if (stats.itemSlots < 1)
        return nullptr;
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(theme::colors::itemType, 0.15, 0.4, &inner);
    frame->setObjectName(QStringLiteral("items"));
    auto* header = new QHBoxLayout;
    header->addWidget(iconLabel(secGlyph::box, 14, theme::colors::infoItems));
    header->addWidget(text(QStringLiteral("Item Slots: %1").arg(stats.itemSlots), 11, theme::colors::infoItems, true),
                      1);
    inner->addLayout(header);
    auto* run = new QWidget;
    auto* flow = new InfoFlowLayout(scale_.padding(6), run);
    const int side = static_cast<int>(std::lround(scale_.size(32)));
    for (int index = 0; index < stats.itemSlots; ++index) {
        const std::size_t at = static_cast<std::size_t>(index);
        // The list of types may be shorter than the number of slots, and the slots beyond its end
        // take anything: three slots with only "weapon" listed give one weapon slot and two of
        // type any. The size is tested before the list is read.
        const SecSlotType type = secSlotType(at < stats.itemSlotTypes.size() ? stats.itemSlotTypes[at] : "any");
        InfoBox look = tint(type.color, 0.0, 0.5, scale_.size(4));
        look.fill = theme::withAlpha(Qt::black, 0.26);
        QLabel* icon = slotIcon(type.icon, type.color, look, side);
        icon->setToolTip(type.name);
        flow->addWidget(icon);
    }
    inner->addWidget(run);
    return frame;
}

// A dark box around the text. The border of 0.0 is not the same as -1: it leaves a clear line of 1
// px.
QWidget* InfoSections::description(const std::string& content) const {
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(theme::colors::black, 0.3, 0.0, &inner);
    frame->setObjectName(QStringLiteral("description"));
    inner->addWidget(text(QString::fromStdString(content), 11, theme::colors::infoSoftText));
    return frame;
}

// The quotation marks are added here, so the content should come without them.
QWidget* InfoSections::flavor(const std::string& content) const {
    QVBoxLayout* inner = nullptr;
    QWidget* frame = box(theme::colors::white, 0.04, 0.15, &inner);
    frame->setObjectName(QStringLiteral("flavor"));
    inner->addWidget(text("\"" + QString::fromStdString(content) + "\"", 11, theme::colors::infoDimText, false, true));
    return frame;
}

// One box per effect under a common heading. Trigger, condition and description may each be
// missing, and the box shows those that are there.
QWidget* InfoSections::effects(const std::vector<CardEffect>& list) const {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("effects"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(scale_.padding(4))));
    layout->addWidget(line({words(QStringLiteral("Effects:"), 11, theme::colors::infoDimText)}));
    for (const CardEffect& effect : list) {
        InfoBox look = tint(theme::colors::infoShield, 0.0, 0.4, scale_.size(6));
        look.fill = theme::withAlpha(Qt::black, 0.35);
        auto* frame = new InfoBoxFrame(look);
        frame->setObjectName(QStringLiteral("effectBox"));
        auto* inner = new QVBoxLayout(frame);
        const int pad = static_cast<int>(std::lround(scale_.padding(6)));
        inner->setContentsMargins(pad, pad, pad, pad);
        // The trigger as a chip in words, the condition beside it; the effect's id stays out of sight.
        const bool hasCondition =
            effect.condition && effect.condition->is_string() && !effect.condition->get<std::string>().empty();
        // The head row is made only when it has something to hold, which avoids an empty row with
        // its spacing above the description. A condition counts only if it is a non-empty string;
        // its type is tested before it is read as text, and other kinds show no condition.
        if (!effect.trigger.empty() || hasCondition) {
            auto* head = new QHBoxLayout;
            head->setSpacing(static_cast<int>(std::lround(scale_.padding(6))));
            if (!effect.trigger.empty()) {
                // The paddings are scaled here because chip takes them as final pixels.
                QLabel* trigger = chip(upperIdWords(effect.trigger), 9, theme::colors::white,
                                       tint(theme::colors::infoTriggerChip, 1.0, -1, scale_.size(4)), scale_.padding(6),
                                       scale_.padding(2), true);
                trigger->setObjectName(QStringLiteral("triggerChip"));
                // The trigger stays at the top while a long condition wraps beside it. Without a
                // condition a stretch fills the row in its place and keeps the chip at the left.
                head->addWidget(trigger, 0, Qt::AlignTop);
            }
            if (hasCondition)
                head->addWidget(
                    text(QStringLiteral("IF: ") + QString::fromStdString(effect.condition->get<std::string>()), 10,
                         theme::colors::infoCondition),
                    1);
            else
                head->addStretch(1);
            inner->addLayout(head);
        }
        if (!effect.description.empty())
            inner->addWidget(text(QString::fromStdString(effect.description), 10, theme::colors::infoSoftText));
        layout->addWidget(frame);
    }
    return column;
}

}  // namespace quorvane

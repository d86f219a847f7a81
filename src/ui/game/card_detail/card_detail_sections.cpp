/*
 * Builds the scrolling content of the card detail dialog as a tree of plain Qt widgets, from the
 * header down to the effects or description. buildContent decides which sections a card gets and
 * stacks them in one column; the helpers above it each build one section out of a few shared
 * pieces such as label, styledBox, chip and centredRow. Colours travel as ARGB numbers and become
 * style sheet text through css. Nothing is updated later: the texts are copied into labels once,
 * and only the art widget goes on reading the card. Some object names are relied on elsewhere,
 * above all the close button's, which the dialog looks up.
 */
#include "ui/game/card_detail/card_detail_sections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "content/zodiac_utils.h"
#include "model/card_model.h"
#include "ui/game/card_detail/card_detail_art.h"
#include "ui/game/card_detail/card_detail_dialog.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/player_words.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane::card_detail {
namespace {

constexpr char16_t kDetailClose = 0xe5cd, kDetailLink = 0xe157, kDetailSparkle = 0xe65f, kDetailWater = 0xe798,
                   kDetailAnchor = 0xf1cd, kDetailBuilding = 0xe84f, kDetailTower = 0xe0b0, kDetailPark = 0xea63,
                   kDetailTerrain = 0xe564, kDetailWand = 0xe663, kDetailHardware = 0xea59, kDetailCategory = 0xe574;

// Callers that need a fill or border replace this style sheet as a whole, so theirs must state the
// text colour again. The transparent background lets the fill of the surrounding box show through.
QLabel* label(const QString& text, quint32 color, double opacity, int px, bool bold, QWidget* parent,
              double spacing = 0, bool italic = false) {
    auto* widget = new QLabel(text, parent);
    QFont font = theme::plainFont(px, bold);
    font.setItalic(italic);
    // Only a positive spacing is applied; 0 leaves the font's own.
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    widget->setFont(font);
    widget->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color, opacity)));
    return widget;
}

QLabel* iconLabel(char16_t icon, quint32 color, int px, QWidget* parent) {
    auto* widget = new QLabel(theme::icon(icon), parent);
    widget->setFont(theme::iconFont(px));
    widget->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    return widget;
}

// A box with a style sheet of its own (only this widget, not its children).
QWidget* styledBox(const QString& name, const QString& style, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    // A plain QWidget needs this attribute to paint the background and border of its style sheet.
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector matches by object name, so a child given the same name as its box would take on
    // the box's style too.
    box->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(name, style));
    return box;
}

QString upper(const std::string& text) {
    return QString::fromStdString(text).toUpper();
}

// The top corners are rounded by 13, which is the dialog's radius of 16 less its frame of 3, so
// the tint follows the inside of the frame.
QWidget* header(const CardModel& card, quint32 karma, QWidget* parent) {
    QWidget* box =
        styledBox(QStringLiteral("detailHeader"),
                  QStringLiteral("background: %1; border-top-left-radius: 13px; border-top-right-radius: 13px;")
                      .arg(css(karma, 0.2)),
                  parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    QLabel* cost = label(QString::number(card.cost), theme::colors::white, 1, 18, true, box);
    cost->setAlignment(Qt::AlignCenter);
    cost->setFixedSize(40, 40);
    // Half of the fixed size of 40 as the radius makes the badge a circle. This replaces the sheet
    // set by label(), hence the repeated colour.
    cost->setStyleSheet(
        QStringLiteral("color: white; background: %1; border-radius: 20px;").arg(css(theme::colors::detailCostBadge)));
    row->addWidget(cost, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* name = label(QString::fromStdString(card.name), theme::colors::white, 1, 18, true, box);
    // A long name wraps here instead of widening the column past the box.
    name->setWordWrap(true);
    column->addWidget(name);
    // The line is rich text so that it can hold two colours, which is why the card's own words are
    // escaped. Both values go in through one arg call, so a percent sign in them is not taken for
    // a placeholder.
    QString type = QStringLiteral("<span style=\"color:%1; font-weight:700\">%2</span>")
                       .arg(css(karma), upperIdWords(card.type).toHtmlEscaped());
    // The bullet belongs to the subtype: a card with a missing or empty one shows the type alone.
    if (card.subtype && !card.subtype->empty())
        type += QStringLiteral("<span style=\"color:%1\"> • %2</span>")
                    .arg(css(theme::colors::white, 0.6), QString::fromStdString(*card.subtype).toHtmlEscaped());
    QLabel* typeLine = label(type, theme::colors::white, 1, 11, false, box);
    typeLine->setTextFormat(Qt::RichText);
    column->addWidget(typeLine);
    row->addLayout(column, 1);
    auto* close = new QPushButton(theme::icon(kDetailClose), box);
    // CardDetailDialog finds the button by this name and connects it; under another name a click
    // would do nothing.
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFont(theme::iconFont(theme::iconSize::control));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(css(theme::colors::white, 0.7)));
    row->addWidget(close, 0, Qt::AlignTop);
    return box;
}

// The vertical inset and the edge width are parameters because the two banners differ in weight: 8
// and 2 for the equipped one, 6 and 1 for the possessed one.
QWidget* banner(const QString& name, quint32 fill, double fillOpacity, quint32 edge, int edgeWidth, int vertical,
                QWidget* parent) {
    QWidget* box = styledBox(name,
                             QStringLiteral("background: %1; border-bottom: %2px solid %3;")
                                 .arg(css(fill, fillOpacity))
                                 .arg(edgeWidth)
                                 .arg(css(edge)),
                             parent);
    box->setContentsMargins(12, vertical, 12, vertical);
    return box;
}

QWidget* equippedBanner(QWidget* parent) {
    QWidget* box = banner(QStringLiteral("equippedBanner"), theme::colors::detailEquippedFill, 1,
                          theme::colors::detailEquippedOutline, 2, 8, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(iconLabel(kDetailLink, theme::colors::detailEquippedText, 18, box));
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(
        label(QStringLiteral("ALREADY EQUIPPED"), theme::colors::detailEquippedText, 1, 11, true, box, 1));
    QLabel* text = label(QStringLiteral("This possessed item is bound to a unit on the field"),
                         theme::colors::detailEquippedNote, 1, 10, false, box);
    text->setWordWrap(true);
    column->addWidget(text);
    row->addLayout(column, 1);
    return box;
}

QWidget* possessedBanner(QWidget* parent) {
    QWidget* box = banner(QStringLiteral("possessedBanner"), theme::colors::detailPossessedFill, 0.5,
                          theme::colors::detailPossessedOutline, 1, 6, parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    row->addWidget(iconLabel(kDetailSparkle, theme::colors::detailPossessedText, 14, box));
    row->addWidget(label(QStringLiteral("POSSESSED ITEM"), theme::colors::detailPossessedText, 1, 10, true, box, 0.5));
    QLabel* note = label(QStringLiteral("• Returns to hand when unequipped"), theme::colors::detailPossessedNote, 1, 9,
                         false, box);
    // The note takes the remaining width, which keeps the icon and the title together at the left.
    row->addWidget(note, 1);
    return box;
}

QWidget* statColumn(const QString& value, const QString& name, quint32 color, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* number = label(value, color, 1, 20, true, column);
    number->setAlignment(Qt::AlignCenter);
    // The number can be looked up by its caption, for example "statHP" or "statSPD".
    number->setObjectName(QStringLiteral("stat") + name);
    QLabel* caption = label(name, color, 0.7, 10, true, column);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(number);
    layout->addWidget(caption);
    return column;
}

// Equal stretches at both ends centre the items at their natural width. The items come in with
// another parent and are handed to the row, which then owns them; none may be null.
QWidget* centredRow(std::initializer_list<QWidget*> items, int spacing, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch();
    for (QWidget* item : items) {
        item->setParent(row);
        layout->addWidget(item);
    }
    layout->addStretch();
    return row;
}

// Makes one tagged line from a map of kinds to numbers, or returns null when no value is above
// zero, so callers must test the result before adding it. The map type is a template parameter, so
// maps with different number types can share the code.
template <typename Map>
QWidget* manifestRow(const QString& name, const Map& values, quint32 color, bool whole, QWidget* parent) {
    QStringList entries;
    for (const auto& [kind, value] : values) {
        // Written as a negation so that a floating value that is not a number is dropped as well
        // as zero and negative ones.
        if (!(value > 0))
            continue;
        // With `whole` a value is rounded to the nearest integer, so 1.5 reads 2; without it the
        // number keeps its decimals.
        const QString number = whole ? QString::number(static_cast<long long>(std::llround(static_cast<double>(value))))
                                     : QString::number(value);
        // The no-break space holds a kind and its number together when the list wraps. Entries 12
        // for "a" and 0 for "b" leave just "A: 12".
        entries << capitalize(kind) + QStringLiteral(":\u00A0") + number;
    }
    if (entries.isEmpty())
        return nullptr;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* tag = label(name, color, 1, 9, true, row);
    tag->setAlignment(Qt::AlignCenter);
    // The fixed width makes the lists of the ATK, DEF and EFF rows start at the same place.
    tag->setFixedWidth(32);
    tag->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 2px 4px;")
                           .arg(css(color), css(color, 0.3)));
    layout->addWidget(tag, 0, Qt::AlignTop);
    QLabel* list = label(entries.join(QStringLiteral("   ")), color, 0.9, 10, false, row);
    list->setWordWrap(true);
    list->setObjectName(QStringLiteral("manifest") + name);
    layout->addWidget(list, 1);
    return row;
}

// One colour serves the whole chip: weak for the fill, stronger for the border and full for the
// icon. The text stays white so that it reads the same on each tint.
QWidget* chip(char16_t icon, const QString& text, quint32 color, QWidget* parent) {
    QWidget* box = styledBox(QStringLiteral("chip"),
                             QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px;")
                                 .arg(css(color, 0.2), css(color, 0.5)),
                             parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(iconLabel(icon, color, 14, box));
    QLabel* name = label(text, theme::colors::white, 0.9, 10, true, box);
    name->setObjectName(QStringLiteral("chipText"));
    row->addWidget(name);
    return box;
}

// The card must have stats, as they are dereferenced at once; buildContent checks this before the
// call.
QWidget* stats(const CardModel& card, QWidget* parent) {
    const CardStats& s = *card.stats;
    QWidget* box =
        styledBox(QStringLiteral("detailStats"),
                  QStringLiteral("background: %1; border-radius: 8px;").arg(css(theme::colors::black, 0.38)), parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* numbers = new QHBoxLayout;
    // The four columns have the same stretch, so they stay evenly spread whatever the length of
    // their numbers.
    numbers->addWidget(statColumn(QString::number(s.hp), QStringLiteral("HP"), theme::colors::detailHp, box), 1);
    // Speed, move and range are optional and read 0 when the card does not give them. Speed alone
    // is shortened, so 1500 shows as "1.5k".
    numbers->addWidget(statColumn(CardDetailDialog::formatSpeed(s.speed.value_or(0)), QStringLiteral("SPD"),
                                  theme::colors::detailSpeed, box),
                       1);
    numbers->addWidget(
        statColumn(QString::number(s.move.value_or(0)), QStringLiteral("MOV"), theme::colors::detailMove, box), 1);
    numbers->addWidget(
        statColumn(QString::number(s.attackRange.value_or(0)), QStringLiteral("RNG"), theme::colors::detailRange, box),
        1);
    column->addLayout(numbers);
    if (s.hasWaterMovement()) {
        column->addSpacing(8);
        column->addWidget(
            centredRow({iconLabel(kDetailWater, theme::colors::detailWater, 14, box),
                        label(QStringLiteral("Water Movement Only"), theme::colors::detailWater, 1, 11, false, box)},
                       4, box));
    }
    if (s.hasPlacementTerrain()) {
        column->addSpacing(4);
        column->addWidget(centredRow({iconLabel(kDetailAnchor, theme::colors::detailPlacement, 14, box),
                                      label(QStringLiteral("Must be placed on water (requires builder)"),
                                            theme::colors::detailPlacement, 1, 11, false, box)},
                                     4, box));
    }
    if (s.suit) {
        const quint32 color = cardSuitColor(*s.suit);
        // A suit outside the four known names still gets its chip, with a question mark as the
        // symbol and its own name beside it.
        const QString symbol = *s.suit == "diamonds" ? QStringLiteral("♦")
                               : *s.suit == "clubs"  ? QStringLiteral("♣")
                               : *s.suit == "spades" ? QStringLiteral("♠")
                               : *s.suit == "hearts" ? QStringLiteral("♥")
                                                     : QStringLiteral("?");
        QWidget* suit = styledBox(QStringLiteral("suitChip"),
                                  QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px;")
                                      .arg(css(color, 0.2), css(color, 0.5)),
                                  box);
        auto* row = new QHBoxLayout(suit);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(8);
        row->addWidget(label(symbol, color, 1, 24, false, suit));
        row->addWidget(label(upper(*s.suit), color, 1, 12, true, suit, 1));
        column->addSpacing(12);
        column->addWidget(centredRow({suit}, 0, box));
    }
    // Both conditions are needed: a sign on a unit that is not a hero is not shown, and a hero
    // without one gets no chip.
    if (s.isHeroUnit && s.zodiacSign) {
        const quint32 color = ZodiacUtils::getColor(*s.zodiacSign);
        QWidget* sign = styledBox(QStringLiteral("zodiacChip"),
                                  QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px;")
                                      .arg(css(color, 0.15), css(color, 0.4)),
                                  box);
        auto* row = new QHBoxLayout(sign);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(6);
        row->addWidget(label(QString::fromStdString(ZodiacUtils::getSymbol(*s.zodiacSign)), color, 1, 16, false, sign));
        row->addWidget(label(upper(*s.zodiacSign), color, 1, 10, true, sign, 1));
        column->addSpacing(8);
        column->addWidget(centredRow({sign}, 0, box));
    }
    // The spacing is added inside the test, so a row without values leaves no gap. Attack and
    // defence keep their decimals, while effectiveness below is rounded to whole numbers.
    if (QWidget* atk = manifestRow(QStringLiteral("ATK"), s.manifestAtk(), theme::colors::detailAttack, false, box)) {
        column->addSpacing(8);
        column->addWidget(atk);
    }
    if (QWidget* def = manifestRow(QStringLiteral("DEF"), s.manifestDef(), theme::colors::detailDefense, false, box)) {
        column->addSpacing(4);
        column->addWidget(def);
    }
    if (QWidget* eff =
            manifestRow(QStringLiteral("EFF"), s.effectiveness(), theme::colors::detailEffectiveness, true, box)) {
        column->addSpacing(4);
        column->addWidget(eff);
    }
    // The kinds come from the card's own method, not from the stats block above, and are listed in
    // the order it returns them. With none the line is left out.
    const std::vector<std::string> attacks = card.effectiveBasicAttackManifests();
    if (!attacks.empty()) {
        QStringList names;
        for (const std::string& kind : attacks)
            names << QString::fromStdString(kind);
        QLabel* line = label(QStringLiteral("<span style=\"color:%1\">Attack Type: </span>"
                                            "<span style=\"color:%2; font-weight:700\">%3</span>")
                                 .arg(css(theme::colors::white, 0.54), css(theme::colors::detailEquippedText),
                                      names.join(QStringLiteral(", "))),
                             theme::colors::white, 1, 10, false, box);
        line->setTextFormat(Qt::RichText);
        line->setWordWrap(true);
        column->addSpacing(8);
        column->addWidget(line);
    }
    return box;
}

// Needs a card with stats, since the last chip reads them without a check; buildContent calls it
// only for structures, which it recognises from those same stats.
QWidget* structureChips(const CardModel& card, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    // The first chip is always there: a structure without a subtype is labelled "STRUCTURE".
    layout->addWidget(chip(kDetailBuilding,
                           card.subtype && !card.subtype->empty() ? upper(*card.subtype) : QStringLiteral("STRUCTURE"),
                           theme::colors::detailWood, row));
    if (card.material) {
        const std::string& m = *card.material;
        // Icon and colour are chosen together so that they cannot drift apart. A material outside
        // the four names falls to the general icon in grey but still shows its own name.
        const auto [icon, color] = m == "wood"     ? std::pair{kDetailPark, theme::colors::detailWood}
                                   : m == "stone"  ? std::pair{kDetailTerrain, theme::colors::detailStone}
                                   : m == "arcane" ? std::pair{kDetailWand, theme::colors::detailArcane}
                                   : m == "metal"  ? std::pair{kDetailHardware, theme::colors::secondaryText}
                                                   : std::pair{kDetailCategory, theme::colors::secondaryText};
        layout->addWidget(chip(icon, upper(m), color, row));
    }
    if (card.stats->highVision > 0)
        layout->addWidget(chip(kDetailTower, QStringLiteral("TOWER"), theme::colors::detailTower, row));
    // The stretch at the end keeps the chips at the left at their natural width.
    layout->addStretch();
    return row;
}

QWidget* badge(const QString& text, quint32 color, QWidget* parent) {
    QLabel* widget = label(text, color, 1, 10, true, parent, 0.5);
    // Replaces the sheet from label(), so the colour is given again along with the fill and border
    // made from it.
    widget->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                                         "padding: 3px 8px;")
                              .arg(css(color), css(color, 0.15), css(color, 0.5)));
    return widget;
}

QWidget* effects(const CardModel& card, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("detailEffects"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addWidget(label(QStringLiteral("Effects:"), theme::colors::white, 0.54, 11, true, box, 1));
    column->addSpacing(8);
    int index = 0;
    for (const CardEffect& effect : card.effects) {
        // Numbered names, "effect0", "effect1" and so on, keep the boxes apart, so each style
        // sheet matches its own box only.
        const QString name = QStringLiteral("effect%1").arg(index++);
        QWidget* item = styledBox(name,
                                  QStringLiteral("background: %1; border: 1px solid %2; border-radius: 6px;")
                                      .arg(css(theme::colors::black, 0.26), css(theme::colors::white, 0.12)),
                                  box);
        auto* inner = new QVBoxLayout(item);
        inner->setContentsMargins(8, 8, 8, 8);
        inner->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        QLabel* trigger = label(upperIdWords(effect.trigger), theme::colors::white, 1, 9, true, item);
        trigger->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 2px 6px;")
                                   .arg(css(theme::colors::detailTrigger)));
        top->addWidget(trigger, 0);
        // The condition can hold values other than text, so its type is tested before it is read
        // as a string. A condition that is no string, or an empty one, is not shown.
        if (effect.condition && effect.condition->is_string() && !effect.condition->get<std::string>().empty()) {
            QLabel* condition =
                label(QStringLiteral("IF: ") + QString::fromStdString(effect.condition->get<std::string>()),
                      theme::colors::detailCondition, 1, 10, false, item);
            condition->setWordWrap(true);
            top->addWidget(condition, 1);
        } else {
            // The stretch takes the place of the condition, so the trigger label keeps its natural
            // width at the left.
            top->addStretch(1);
        }
        inner->addLayout(top);
        QLabel* text = label(QString::fromStdString(effect.description), theme::colors::white, 0.7, 11, false, item);
        text->setWordWrap(true);
        inner->addWidget(text);
        column->addWidget(item);
        column->addSpacing(6);
    }
    return box;
}

// The margins belong to a wrapper and not to the child, so the child's own fill and border do not
// extend into them. The wrapper takes over ownership of the child.
QWidget* padded(QWidget* child, int left, int top, int right, int bottom, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    child->setParent(box);
    layout->addWidget(child);
    return box;
}

}  // namespace

// `opacity` multiplies the alpha already in the colour and does not replace it: opaque white at
// 0.5 gives "rgba(255, 255, 255, 0.500)". QString::number writes a decimal point in every locale,
// which style sheets require.
QString css(quint32 argb, double opacity) {
    const QColor color = theme::argb(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF() * opacity, 'f', 3));
}

// Only the first character changes, so "fire" becomes "Fire" and later capitals stay as they are.
// The test keeps an empty text from being indexed.
QString capitalize(const std::string& text) {
    QString result = QString::fromStdString(text);
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

// The order of the calls is the order on screen. `card` must outlive the returned widget because
// CardDetailArt keeps a reference to it. `parent` owns the result until the scroll area takes it
// over.
QWidget* buildContent(const CardModel& card, bool isAlreadyEquipped, QWidget* parent) {
    const quint32 karma = CardDetailDialog::karmaColor(card.karma);
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("detailContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(card, karma, content));
    // The config is optional even for an item, so it is tested before it is read.
    const bool possessed = card.isItem() && card.itemConfig && card.itemConfig->possessed;
    // At most one banner is shown, and being equipped comes first: a possessed item already on a
    // unit gets only "ALREADY EQUIPPED".
    if (isAlreadyEquipped)
        column->addWidget(equippedBanner(content));
    else if (possessed)
        column->addWidget(possessedBanner(content));
    column->addWidget(padded(new CardDetailArt(card, karma, content), 12, 12, 12, 12, content));
    // This test guards the dereference inside stats(); a card without stats goes straight from the
    // art to the badges.
    if (card.stats)
        column->addWidget(padded(stats(card, content), 12, 0, 12, 0, content));
    if (card.stats && card.stats->isStructure)
        column->addWidget(structureChips(card, content));
    column->addWidget(
        centredRow({badge(upper(card.karma), karma, content),
                    badge(upper(card.rarity), CardDetailDialog::rarityColor(card.rarity), content),
                    badge(QString::fromStdString(card.cardNumber), theme::colors::secondaryText, content)},
                   8, content));
    // Pads the badge row just added, so nothing may be added to the column between the two
    // statements. centredRow sets its layout margins to 0, which makes these the only ones.
    column->itemAt(column->count() - 1)->widget()->setContentsMargins(12, 12, 12, 12);
    if (card.flavorText && !card.flavorText->empty()) {
        QWidget* box = styledBox(QStringLiteral("detailFlavor"),
                                 QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px;")
                                     .arg(css(theme::colors::black, 0.12), css(theme::colors::white, 0.1)),
                                 content);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(12, 12, 12, 12);
        QLabel* text = label(QStringLiteral("\"") + QString::fromStdString(*card.flavorText) + QStringLiteral("\""),
                             theme::colors::white, 0.38, 12, false, box, 0, true);
        text->setWordWrap(true);
        layout->addWidget(text);
        column->addWidget(padded(box, 12, 0, 12, 8, content));
    }
    // Effects take precedence: a card with both effects and a description shows only the effects,
    // each with its own text. With neither, the section is left out.
    if (!card.effects.empty()) {
        column->addWidget(effects(card, content));
    } else if (!card.description.empty()) {
        QWidget* box = styledBox(
            QStringLiteral("detailDescription"),
            QStringLiteral("background: %1; border-radius: 8px;").arg(css(theme::colors::black, 0.26)), content);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(12, 12, 12, 12);
        QLabel* text = label(QString::fromStdString(card.description), theme::colors::white, 0.7, 13, false, box);
        text->setWordWrap(true);
        text->setObjectName(QStringLiteral("descriptionText"));
        layout->addWidget(text);
        column->addWidget(padded(box, 12, 0, 12, 8, content));
    }
    // When the box is taller than the content, the spare height gathers here and does not pull the
    // sections apart.
    column->addStretch();
    return content;
}

}  // namespace quorvane::card_detail

/*
 * Covers its parent with a shade and shows one card in detail on a centred panel. present() stores
 * the card, throws away the former panel, builds a new one from header, scrolling body and footer,
 * and then places it. The body sections are added in reading order, and those without data are
 * left out. The widget neither hides itself nor changes the deck: closing and adding go to the two
 * callbacks given at construction. The copy count and the state of the add button are fixed when
 * the panel is built, so a changed deck needs another present().
 */
#include "ui/deck_builder/card_preview_overlay.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "content/zodiac_utils.h"
#include "decks/deck_draft.h"
#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/deck_builder/card_preview_texts.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/info/info_flow_layout.h"
#include "ui/player_words.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Plain text is forced so that card text holding angle brackets appears as written and is not
// taken for rich text.
QLabel* previewText(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

// One colour serves for text, border and a faint fill. The font size is joined on before the arg
// calls, so the placeholders are filled in the finished string, and %1 is replaced in both places.
QLabel* previewBadge(const QString& text, QColor color, QWidget* parent) {
    return previewText(text,
                       (QStringLiteral("color: %1; background: rgba(%2,%3,%4,0.18); border: 1px solid %1; "
                                       "border-radius: 6px; padding: 1px 6px; ") +
                        theme::fontSize(theme::type::caption) + QStringLiteral(" font-weight: bold;"))
                           .arg(color.name())
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue()),
                       parent);
}

// Takes the colour as style sheet text, so callers can pass either a theme colour's CSS or a
// QColor's name.
QLabel* previewTitle(const QString& text, const QString& color, QWidget* parent) {
    return previewText(text,
                       (QStringLiteral("color: %1; font-weight: bold; ") + theme::fontSize(theme::type::small) +
                        QStringLiteral(" letter-spacing: 1px;"))
                           .arg(color),
                       parent);
}

// A box with a tinted fill and border holding a row of the given labels.
QFrame* previewBox(QColor color, QWidget* parent) {
    // The box comes back empty, and the caller installs the layout and adds the labels. The style
    // selects it by object name because QLabel is itself a QFrame: a bare QFrame rule would draw a
    // border around the labels inside too.
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("previewBox"));
    box->setStyleSheet(QStringLiteral("QFrame#previewBox { background: rgba(%1,%2,%3,0.14); border: 1px solid "
                                      "rgba(%1,%2,%3,0.6); border-radius: 8px; }")
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue()));
    return box;
}

QLabel* previewIcon(char16_t icon, QColor color, double size, QWidget* parent) {
    auto* label = new QLabel(theme::icon(icon), parent);
    // texts() skips labels with this name, since their text is an icon font glyph and not words.
    label->setObjectName(QStringLiteral("icon"));
    label->setFont(theme::iconFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name()));
    return label;
}

// Matches the type strings exactly, so an unknown or differently cased type gets the question
// mark.
char16_t previewTypeIcon(const std::string& type) {
    if (type == "unit")
        return 0xe7fd;  // person
    if (type == "spell")
        return 0xe65f;  // magic wand (auto_fix_high)
    if (type == "lumenar_socket")
        return 0xea0b;  // bolt
    if (type == "item" || type == "equipment")
        return 0xe1a1;  // box (inventory_2)
    return 0xe8fd;      // question mark (help_outline)
}

// Slot types outside the four named ones get the empty box.
char16_t previewSlotIcon(const std::string& slotType) {
    if (slotType == "weapon")
        return 0xe90e;  // gavel
    if (slotType == "armor")
        return 0xe32a;  // shield (security)
    if (slotType == "accessory")
        return 0xe8d0;  // gem (stars)
    if (slotType == "consumable")
        return 0xe544;  // drink (local_drink)
    return 0xe835;      // empty box
}

}  // namespace

// Both callbacks are called without a check for emptiness, so the caller must supply both.
CardPreviewOverlay::CardPreviewOverlay(std::function<void()> onClose, std::function<void()> onAdd, QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)), onAdd_(std::move(onAdd)) {
    setObjectName(QStringLiteral("cardPreviewOverlay"));
    // Escape arrives through keyPressEvent(), which needs keyboard focus here or in a child that
    // passes the key on.
    setFocusPolicy(Qt::StrongFocus);
}

// The card must not be null, as the building steps dereference it. The draft may be null, and it
// is used only during this call, not kept.
void CardPreviewOverlay::present(std::shared_ptr<const CardModel> card, const DeckDraft* draft) {
    card_ = std::move(card);
    build(draft);
    // A new panel has no useful geometry yet, and a resize event may not follow, so it is placed
    // here explicitly.
    placePanel();
}

void CardPreviewOverlay::build(const DeckDraft* draft) {
    if (panel_) {
        // The old panel may be in the middle of its own click ("Add to Deck"): it goes once that returns.
        panel_->hide();
        // The old panel remains a child until it is deleted; without its name, a lookup for
        // "previewPanel" finds only the new one.
        panel_->setObjectName(QString());
        panel_->deleteLater();
    }
    const QColor karma = theme::argb(karmaColor(card_->karma));
    // Must exist before the build helpers run, since they use it as the parent of their widgets.
    // They also replace the stored button pointers, which until then belong to the old panel.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("previewPanel"));
    // The QLabel rule sets the default text colour for everything on the panel; labels with a
    // colour in their own style override it.
    panel_->setStyleSheet(
        QStringLiteral("QFrame#previewPanel { background: %2; border: 2px solid %1; "
                       "border-radius: 16px; } QLabel { color: %3; }")
            .arg(karma.name(), theme::css(theme::colors::previewFill), theme::css(theme::colors::lightText)));
    auto* glow = new QGraphicsDropShadowEffect(panel_);
    glow->setColor(theme::withAlpha(karma, 0.5));
    glow->setBlurRadius(24);
    // With no offset the shadow spreads evenly on all sides and reads as a glow in the karma
    // colour.
    glow->setOffset(0, 0);
    panel_->setGraphicsEffect(glow);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    column->addWidget(buildHeader());

    // Only the body scrolls. Header and footer sit outside it in the column, so the cost, the name
    // and the buttons stay in view for a long card.
    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which lets the word-wrapped labels break their lines
    // there, with the horizontal bar switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* inner = new QWidget();
    inner->setObjectName(QStringLiteral("previewBody"));
    inner->setStyleSheet(QStringLiteral("QWidget#previewBody { background: transparent; }"));
    auto* body = new QVBoxLayout(inner);
    body->setContentsMargins(0, 0, 4, 0);
    body->setSpacing(10);
    body->addWidget(buildArt());
    auto* description =
        previewText(QString::fromStdString(card_->description), theme::fontSize(theme::type::detail), inner);
    description->setWordWrap(true);
    body->addWidget(description);
    if (card_->flavorText) {
        auto* flavour =
            previewText(QString::fromStdString(*card_->flavorText),
                        theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" font-style: italic;"), inner);
        flavour->setWordWrap(true);
        body->addWidget(flavour);
    }
    // A free cast cost is treated like none at all and gets no box.
    if (card_->castCost && !card_->castCost->isFreeCost()) {
        const std::string& type = card_->castCost->type;
        // The cost type chooses colour and icon together, and an unknown type falls to the last
        // pair. The char16_t casts give every branch the same pair type, which the conditional
        // expression needs.
        const auto [color, icon] =
            type == "sacrifice_units" ? std::pair{theme::argb(theme::colors::sacrificeCost), char16_t(0xe7fe)}
            : type == "discard_cards" ? std::pair{theme::argb(theme::colors::discardCost), char16_t(0xe872)}
            : type == "pay_hp"        ? std::pair{theme::argb(theme::colors::healthCost), char16_t(0xe87d)}
                                      : std::pair{theme::argb(theme::colors::otherCost), char16_t(0xe002)};
        QFrame* box = previewBox(color, inner);
        auto* lines = new QVBoxLayout(box);
        auto* head = new QHBoxLayout();
        head->addWidget(previewIcon(icon, color, 16, box));
        head->addWidget(previewTitle(QStringLiteral("CAST COST"), color.name(), box), 1);
        lines->addLayout(head);
        lines->addWidget(previewText(QString::fromStdString(card_->castCost->displayString()),
                                     QStringLiteral("background: transparent; border: none;"), box));
        body->addWidget(box);
    }
    // addStats() dereferences the stats without a check, so this test has to stay in front of it.
    if (card_->stats)
        addStats(body);
    if (!card_->effects.empty())
        addEffects(body);
    if (card_->isSocket()) {
        // A socket without a configuration counts as not one-shot and is therefore described as
        // "Continuous Socket".
        const bool oneShot = card_->socketConfig && card_->socketConfig->oneShot;
        const QColor cyan = theme::argb(theme::colors::socketBox);
        QFrame* box = previewBox(cyan, inner);
        auto* row = new QHBoxLayout(box);
        row->addWidget(previewIcon(oneShot ? 0xea0b : 0xe040, cyan, 22, box));
        auto* texts = new QVBoxLayout();
        texts->addWidget(previewText(
            oneShot ? QStringLiteral("Trigger Socket") : QStringLiteral("Continuous Socket"),
            theme::textStyle(theme::colors::socketTitle) + QStringLiteral(" font-weight: bold; border: none;"), box));
        texts->addWidget(previewText(oneShot ? QStringLiteral("Activates once when condition is met")
                                             : QStringLiteral("Provides ongoing effect while socketed"),
                                     theme::textStyle(theme::colors::socketText) + QStringLiteral(" border: none;"),
                                     box));
        row->addLayout(texts, 1);
        body->addWidget(box);
    }
    // Takes up the spare height, so a card with little text keeps its sections together at the
    // top.
    body->addStretch(1);
    // The body has no parent until this call; the scroll area then owns it, and it is deleted
    // along with the panel.
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    column->addWidget(buildFooter(draft));
    // Needed when the overlay is already on screen, because a panel added to a visible parent
    // starts hidden.
    panel_->show();
}

// Builds the cost badge, the name above a row of badges, and the close button. The subtype and
// suit badges appear only when the card yields a value for them, and the others close up without a
// gap.
QWidget* CardPreviewOverlay::buildHeader() {
    auto* header = new QWidget(panel_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* cost = previewText(QString::number(card_->cost),
                             (QStringLiteral("background: %1; color: white; border-radius: 20px; ") +
                              theme::fontSize(theme::type::section) + QStringLiteral(" font-weight: bold;"))
                                 .arg(theme::css(theme::colors::costBadge)),
                             header);
    cost->setObjectName(QStringLiteral("cost"));
    // The side of 40 and the corner radius of 20 together make a circle, so one cannot change
    // without the other.
    cost->setFixedSize(40, 40);
    cost->setAlignment(Qt::AlignCenter);
    row->addWidget(cost);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    auto* name = previewText(QString::fromStdString(card_->name),
                             QStringLiteral("color: white; ") + theme::fontSize(theme::type::section) +
                                 QStringLiteral(" font-weight: bold;"),
                             header);
    name->setWordWrap(true);
    titles->addWidget(name);
    auto* badges = new QHBoxLayout();
    badges->setSpacing(6);
    badges->addWidget(previewBadge(previewTypeLabel(card_->type), theme::argb(previewTypeColor(card_->type)), header));
    if (auto subtype = previewSubtypeBadge(*card_))
        badges->addWidget(previewBadge(*subtype, theme::argb(theme::colors::subtypeBadge), header));
    badges->addWidget(previewBadge(previewKarmaBadge(card_->karma), theme::argb(karmaColor(card_->karma)), header));
    if (const std::optional<std::string> suitName = card_->effectiveSuit()) {
        const QColor suit = theme::argb(cardSuitColor(*suitName));
        auto* badge = previewBadge(suitSymbolText(*suitName), suit, header);
        badge->setObjectName(QStringLiteral("suitBadge"));
        badges->addWidget(badge);
    }
    // Keeps the badges at their natural width on the left instead of spreading them over the row.
    badges->addStretch(1);
    titles->addLayout(badges);
    // The titles take all the spare width, which holds the close button against the right edge.
    row->addLayout(titles, 1);
    headerClose_ = new QToolButton(header);
    headerClose_->setAutoRaise(true);
    headerClose_->setIcon(theme::iconImage(0xe5cd, Qt::white));
    headerClose_->setToolTip(QStringLiteral("Close"));
    connect(headerClose_, &QToolButton::clicked, this, [this] { onClose_(); });
    row->addWidget(headerClose_, 0, Qt::AlignTop);
    return header;
}

// The label draws the picture itself and also carries a grid with a single cell. The fallback, the
// temporary mark and the artist line all go into that cell and are kept apart by their alignment
// alone. The label starts under the panel and moves to the body when it is added to the body's
// layout.
QWidget* CardPreviewOverlay::buildArt() {
    auto* art = new QLabel(panel_);
    art->setObjectName(QStringLiteral("art"));
    art->setAlignment(Qt::AlignCenter);
    art->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(theme::css(theme::colors::previewArtFill)));
    auto* grid = new QGridLayout(art);
    grid->setContentsMargins(6, 6, 6, 6);
    // Reset on each build, since the card shown before may have had a picture.
    showsArt_ = false;
    if (card_->art && CardArtCache::instance().hasPicture(card_->art->imagePath)) {
        const QImage& picture = CardArtCache::instance().picture(card_->art->imagePath);
        art->setFixedHeight(200);
        // The picture is fitted inside 460 by 196 with its proportions kept: 800 by 400 becomes
        // 392 by 196, and 1000 by 200 becomes 460 by 92. Smaller pictures are enlarged in the same
        // way.
        art->setPixmap(
            QPixmap::fromImage(picture.scaled(QSize(460, 196), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        showsArt_ = true;
    } else {
        // No art, or art that cannot be read: the kind's symbol and "No portrait".
        art->setFixedHeight(card_->art ? 200 : 120);
        auto* fallback = new QWidget(art);
        auto* column = new QVBoxLayout(fallback);
        auto* icon = previewIcon(previewTypeIcon(card_->type), theme::argb(theme::colors::faintText), 48, fallback);
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        auto* text = previewText(QStringLiteral("No portrait"), theme::textStyle(theme::colors::faintText), fallback);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        grid->addWidget(fallback, 0, 0, Qt::AlignCenter);
    }
    // Depends on the card's art data and not on the picture being found, so the mark can also
    // appear over the fallback.
    if (card_->art && card_->art->isTemp) {
        auto* temp =
            previewText(QStringLiteral("TEMP ART"),
                        (QStringLiteral("background: %1; color: white; font-weight: bold; ") +
                         theme::fontSize(theme::type::tag) + QStringLiteral(" padding: 2px 6px; border-radius: 4px;"))
                            .arg(theme::css(theme::colors::tempArtMark)),
                        art);
        grid->addWidget(temp, 0, 0, Qt::AlignTop | Qt::AlignRight);
    }
    if (card_->art && card_->art->artist) {
        auto* artist =
            previewText(QStringLiteral("🎨 ") + QString::fromStdString(*card_->art->artist),
                        (QStringLiteral("background: rgba(0,0,0,0.7); color: %1; ") +
                         theme::fontSize(theme::type::tag) + QStringLiteral(" padding: 2px 6px; border-radius: 4px;"))
                            .arg(theme::css(theme::colors::lightText)),
                        art);
        grid->addWidget(artist, 0, 0, Qt::AlignBottom | Qt::AlignRight);
    }
    return art;
}

// Adds the stat sections in a fixed order: structure, unit subtypes, numbers, movement notes,
// manifests, zodiac, level, hero line and item slots. The conditions are separate tests and not
// alternatives, so one card can show several of them.
void CardPreviewOverlay::addStats(QVBoxLayout* body) {
    const CardStats& stats = *card_->stats;
    // The layout must already be installed on its widget, as the new labels are created as that
    // widget's children.
    QWidget* parent = body->parentWidget();
    body->addWidget(previewTitle(QStringLiteral("STATS"), theme::css(theme::colors::softText), parent));
    // Gives every row of chips a widget and flow layout of its own, so each call starts a new row
    // in the body.
    auto chipRow = [&](const std::vector<std::pair<QString, QColor>>& chips) {
        auto* row = new QWidget(parent);
        auto* flow = new InfoFlowLayout(6, row);
        for (const auto& [text, color] : chips)
            flow->addWidget(previewBadge(text, color, row));
        body->addWidget(row);
    };
    if (stats.isStructure) {
        std::vector<std::pair<QString, QColor>> chips;
        // The subtype, when there is one, replaces the general word: "wall" is shown as "WALL".
        chips.emplace_back(QStringLiteral("🏛 ") + (card_->subtype ? QString::fromStdString(*card_->subtype).toUpper()
                                                                     : QStringLiteral("STRUCTURE")),
                           theme::argb(theme::colors::structureChip));
        if (card_->material) {
            const std::string& m = *card_->material;
            // Known materials get their own symbol. Any other gets the diamond and shares the
            // metal colour, so "bronze" reads "◆ BRONZE".
            const auto [symbol, color] = m == "wood"     ? std::pair{"🌲", theme::argb(theme::colors::woodChip)}
                                         : m == "stone"  ? std::pair{"⛰", theme::argb(theme::colors::stoneChip)}
                                         : m == "arcane" ? std::pair{"✨", theme::argb(theme::colors::arcaneChip)}
                                         : m == "metal" ? std::pair{"🔨", theme::argb(theme::colors::otherMaterialChip)}
                                                        : std::pair{"◆", theme::argb(theme::colors::otherMaterialChip)};
            // The symbols are narrow string literals, so they are decoded as UTF-8 before joining.
            chips.emplace_back(QString::fromUtf8(symbol) + QStringLiteral(" ") + QString::fromStdString(m).toUpper(),
                               color);
        }
        if (stats.highVision > 0)
            chips.emplace_back(QStringLiteral("🗼 TOWER"), theme::argb(theme::colors::towerChip));
        chipRow(chips);
    }
    if (card_->hasUnitSubtypes()) {
        std::vector<std::pair<QString, QColor>> chips;
        for (const QString& chip : previewUnitSubtypeChips(*card_))
            chips.emplace_back(chip, theme::argb(theme::colors::unitKindChip));
        // The chip list can be empty even though the card reports unit subtypes, and an empty row
        // would still take up spacing.
        if (!chips.empty())
            chipRow(chips);
    }
    // This row is shown for every card with stats. A missing speed or move reads as 0 and a
    // missing vision range as 5, so a shown number does not prove that the card sets it.
    chipRow(
        {{QStringLiteral("❤ HP: %1").arg(stats.hp), theme::argb(theme::colors::errorText)},
         {QStringLiteral("⚡ SPD: %1").arg(stats.speed.value_or(0)), theme::argb(theme::colors::valueText)},
         {QStringLiteral("👣 MOV: %1").arg(stats.move.value_or(0)), theme::argb(theme::colors::validText)},
         {QStringLiteral("👁 VIS: %1").arg(stats.visionRange.value_or(5)), theme::argb(theme::colors::visionChip)}});
    if (stats.hasWaterMovement())
        body->addWidget(
            previewText(QStringLiteral("💧 Water Movement Only"),
                        theme::textStyle(theme::colors::abilityNote) + QStringLiteral(" font-style: italic;"), parent));
    if (stats.hasPlacementTerrain())
        body->addWidget(
            previewText(QStringLiteral("⚓ Must be placed on water (requires builder)"),
                        theme::textStyle(theme::colors::passiveNote) + QStringLiteral(" font-style: italic;"), parent));
    const auto attacks = previewAttackChips(stats);
    // The title goes in only together with its chips, so no heading stands above an empty section;
    // the defence section below works alike.
    if (!attacks.empty()) {
        body->addWidget(
            previewTitle(QStringLiteral("ATTACK MANIFESTS"), theme::css(theme::colors::attackManifest), parent));
        std::vector<std::pair<QString, QColor>> chips;
        for (const auto& chip : attacks)
            chips.emplace_back(chip, theme::argb(theme::colors::attackManifest));
        chipRow(chips);
    }
    const auto defenses = previewDefenseChips(stats);
    if (!defenses.empty()) {
        body->addWidget(
            previewTitle(QStringLiteral("DEFENSE MANIFESTS"), theme::css(theme::colors::defenseManifest), parent));
        std::vector<std::pair<QString, QColor>> chips;
        for (const auto& chip : defenses)
            chips.emplace_back(chip, theme::argb(theme::colors::defenseManifest));
        chipRow(chips);
    }
    if (stats.isHeroUnit && stats.zodiacSign) {
        // A sign that the lookup does not know simply leaves the box out.
        if (auto zodiac = ZodiacUtils::getData(*stats.zodiacSign)) {
            const QColor color = theme::argb(zodiac->color);
            QFrame* box = previewBox(color, parent);
            auto* row = new QHBoxLayout(box);
            row->addWidget(
                previewText(QString::fromUtf8(zodiac->symbol.data(), static_cast<int>(zodiac->symbol.size())),
                            (QStringLiteral("color: %1; ") + theme::fontSize(theme::type::banner) +
                             QStringLiteral(" border: none;"))
                                .arg(color.name()),
                            box));
            auto* names = new QVBoxLayout();
            names->addWidget(
                previewText(QString::fromUtf8(zodiac->name.data(), static_cast<int>(zodiac->name.size())),
                            QStringLiteral("color: %1; font-weight: bold; border: none;").arg(color.name()), box));
            const std::string_view elementName = enumName(zodiac->element);
            QString element = QString::fromUtf8(elementName.data(), static_cast<int>(elementName.size()));
            // Turns a name such as "fire" into "Fire". It indexes the first character directly, so
            // the enum name must not be empty.
            element[0] = element[0].toUpper();
            names->addWidget(previewText(element, QStringLiteral("color: %1; border: none;").arg(color.name()), box));
            row->addLayout(names, 1);
            body->addWidget(box);
        }
    }
    if (card_->isUnit()) {
        const bool hero = stats.isHeroUnit;
        const QColor color =
            hero ? theme::argb(theme::colors::heroBattleBox) : theme::argb(theme::colors::unitBattleBox);
        QFrame* box = previewBox(color, parent);
        auto* row = new QHBoxLayout(box);
        row->addWidget(previewIcon(hero ? 0xe7af : 0xe83a, color, 18, box));
        const QString style = QStringLiteral("color: %1; font-weight: bold; border: none;").arg(color.name());
        // A missing level reads as 1. Heroes differ in wording, colour and icon, and they alone
        // get the maximum level, which is fixed text and not taken from the stats.
        row->addWidget(previewText((hero ? QStringLiteral("Starting Level: %1") : QStringLiteral("Level: %1"))
                                       .arg(stats.level.value_or(1)),
                                   style, box),
                       1);
        if (hero)
            row->addWidget(previewText(QStringLiteral("Max Level: 5"), style, box));
        body->addWidget(box);
    }
    // Tests the hero flag alone, apart from the unit check above, so a hero that is also a unit
    // gets both boxes.
    if (stats.isHeroUnit) {
        const QColor amber = theme::argb(theme::colors::heroBattleBox);
        QFrame* box = previewBox(amber, parent);
        auto* row = new QHBoxLayout(box);
        row->addWidget(previewIcon(0xe838, amber, 18, box));
        const QString style =
            theme::textStyle(theme::colors::valueText) + QStringLiteral(" font-weight: bold; border: none;");
        row->addWidget(previewText(previewHeroLine(stats), style, box), 1);
        row->addWidget(previewText(QStringLiteral("Can level up"), style, box));
        body->addWidget(box);
    }
    if (stats.itemSlots > 0) {
        const QColor brown = theme::argb(theme::colors::itemSlotsBox);
        QFrame* box = previewBox(brown, parent);
        auto* row = new QHBoxLayout(box);
        row->addWidget(previewIcon(0xe1a1, brown, 18, box));
        // The number comes from itemSlots, while the icons follow the list from
        // previewSlotTypes(), one for each entry.
        row->addWidget(previewText(
            QStringLiteral("Item Slots: %1").arg(stats.itemSlots),
            theme::textStyle(theme::colors::otherSlot) + QStringLiteral(" font-weight: bold; border: none;"), box));
        for (const std::string& type : previewSlotTypes(stats)) {
            const QColor color = theme::argb(itemSlotTypeColor(type));
            auto* slot = previewIcon(previewSlotIcon(type), color, 16, box);
            // Replaces the name given by previewIcon(), so slotTooltips() can find these labels;
            // texts() skips both names.
            slot->setObjectName(QStringLiteral("slotIcon"));
            slot->setAlignment(Qt::AlignCenter);
            slot->setFixedSize(26, 26);
            // Setting a style replaces the one from previewIcon() entirely, which is why the
            // colour is given again next to the border.
            slot->setStyleSheet(
                QStringLiteral("color: %1; border: 1px solid %1; border-radius: 4px;").arg(color.name()));
            slot->setToolTip(previewSlotTooltip(type));
            row->addWidget(slot);
        }
        row->addStretch(1);
        body->addWidget(box);
    }
}

// Adds one box for each effect, in the card's order, with the trigger on the left, the optional
// cost on the right and the description below. The caller checks that there are effects, as the
// title is added in any case.
void CardPreviewOverlay::addEffects(QVBoxLayout* body) {
    QWidget* parent = body->parentWidget();
    body->addWidget(previewTitle(QStringLiteral("EFFECTS"), theme::css(theme::colors::softText), parent));
    for (const auto& effect : card_->effects) {
        QFrame* box = previewBox(theme::argb(theme::colors::effectBox), parent);
        auto* lines = new QVBoxLayout(box);
        auto* head = new QHBoxLayout();
        head->addWidget(previewBadge(upperIdWords(effect.trigger), theme::argb(theme::colors::effectTrigger), box));
        head->addStretch(1);
        if (effect.cost) {
            // The cost is a JSON value. A string is taken out bare because dump() would put quotes
            // around it, while anything else is shown as its JSON text: the number 2 gives "Cost:
            // 2".
            const QString cost = effect.cost->is_string() ? QString::fromStdString(effect.cost->get<std::string>())
                                                          : QString::fromStdString(effect.cost->dump());
            head->addWidget(previewText(QStringLiteral("Cost: ") + cost,
                                        theme::textStyle(theme::colors::valueText) + QStringLiteral(" border: none;"),
                                        box));
        }
        lines->addLayout(head);
        auto* text = previewText(QString::fromStdString(effect.description), QStringLiteral("border: none;"), box);
        text->setWordWrap(true);
        lines->addWidget(text);
        body->addWidget(box);
    }
}

// Without a draft the count is 0 and the limit 4, so the copies line is missing but the add button
// is still enabled.
QWidget* CardPreviewOverlay::buildFooter(const DeckDraft* draft) {
    auto* footer = new QWidget(panel_);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    const int count = draft ? draft->getCardCount(card_->id) : 0;
    const int limit = draft ? copyLimit(*card_) : 4;
    if (draft) {
        auto* copies = previewText(previewCopiesText(count, limit), theme::textStyle(theme::colors::softText), footer);
        copies->setObjectName(QStringLiteral("copies"));
        row->addWidget(copies);
    }
    row->addStretch(1);
    close_ = new QPushButton(QStringLiteral("Close"), footer);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid "
                                         "%2; border-radius: 6px; padding: 6px 14px; }")
                              .arg(theme::css(theme::colors::lightText), theme::css(theme::colors::closeOutline)));
    connect(close_, &QPushButton::clicked, this, [this] { onClose_(); });
    row->addWidget(close_);
    add_ = new QPushButton(theme::iconImage(0xe145, Qt::white), QStringLiteral("Add to Deck"), footer);
    add_->setCursor(Qt::PointingHandCursor);
    // With a limit of 3, the button works at 2 copies and is disabled at 3. A click does not test
    // the limit again here; that is left to the callback.
    add_->setEnabled(count < limit);
    add_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 6px; "
                                       "padding: 6px 14px; font-weight: bold; }"
                                       "QPushButton:disabled { background: %2; color: %3; }")
                            .arg(theme::css(theme::colors::success), theme::css(theme::colors::plainButton),
                                 theme::css(theme::colors::secondaryText)));
    connect(add_, &QPushButton::clicked, this, [this] { onAdd_(); });
    row->addWidget(add_);
    return footer;
}

// Collects the words on the current panel for callers that want to read what is shown. Button
// captions are not included, because only labels are searched.
QStringList CardPreviewOverlay::texts() const {
    QStringList texts;
    if (!panel_)
        return texts;
    for (auto* label : panel_->findChildren<QLabel*>()) {
        // Besides the icon glyphs this leaves out labels without text, such as the art label when
        // it carries a picture.
        if (label->objectName() == QStringLiteral("icon") || label->objectName() == QStringLiteral("slotIcon") ||
            label->text().isEmpty())
            continue;
        texts << label->text();
    }
    return texts;
}

// Gives one tooltip for each slot icon, and an empty list before the first present() or for a card
// without item slots.
QStringList CardPreviewOverlay::slotTooltips() const {
    QStringList tips;
    if (panel_)
        for (auto* label : panel_->findChildren<QLabel*>(QStringLiteral("slotIcon")))
            tips << label->toolTip();
    return tips;
}

// Paints only the shade over the whole area; the panel is a child and is drawn on top of it.
void CardPreviewOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::argb(theme::colors::previewShade));
}

// A press on a part of the panel that does not handle it is passed up to here, so the position is
// tested to keep the preview open. The event stays accepted, and the parent beneath does not
// receive the press.
void CardPreviewOverlay::mousePressEvent(QMouseEvent* event) {
    if (!panel_ || !panel_->geometry().contains(event->position().toPoint()))
        onClose_();
}

void CardPreviewOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        onClose_();
        return;
    }
    // Passes every other key on to the parent, which the default acceptance of the event would
    // prevent.
    event->ignore();
}

void CardPreviewOverlay::resizeEvent(QResizeEvent*) {
    placePanel();
}

// Centres the panel with a margin of at least 24 on each side, up to 520 by 900. An overlay of
// 1280 by 800 gives a panel of 520 by 752 at (380, 24).
void CardPreviewOverlay::placePanel() {
    if (!panel_)
        return;
    // The lower bound of 200 outweighs the margin: at an overlay width of 220 the panel is 200
    // wide with 10 left on each side. The local names hide the widget's own width() and height(),
    // hence the explicit this.
    const int width = std::min(520, std::max(200, this->width() - 48));
    const int height = std::min(900, std::max(200, this->height() - 48));
    panel_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

}  // namespace quorvane

/*
 * Builds the column of sections that describes one card, either for a card in the hand or for one
 * being viewed. Both entry points lead to the same builder, which adds sections from top to bottom
 * in the order they are shown and leaves out those the card has no data for. The viewing form adds
 * a title chip and drops the item slots, the flavor text and the possessed badge. The small
 * helpers settle a card's icon, suit, sign and badges from its type and optional stats.
 */
#include "ui/game/info/card_info_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "model/card_model.h"
#include "ui/game/info/info_sections.h"
#include "ui/game/info/unit_panel_parts.h"
#include "ui/player_words.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

char16_t cardPanelIcon(const CardModel& card) {
    // A unit without stats gets the same icon as one that is not a hero.
    if (card.isUnit())
        return card.stats && card.stats->isHeroUnit ? char16_t(0xe838) : char16_t(0xe7fd);
    if (card.type == "spell")
        return 0xe3b6;
    if (card.isSocket())
        return 0xe3e7;
    if (card.isItem())
        return 0xe1a1;
    return 0xe8fd;
}

// A unit's suit comes from its stats alone, even when the card has a suit of its own; other cards
// use their own suit first and fall back to the stats.
std::optional<std::string> cardPanelSuit(const CardModel& card) {
    if (card.isUnit())
        return card.stats ? card.stats->suit : std::nullopt;
    return card.suit ? card.suit : (card.stats ? card.stats->suit : std::nullopt);
}

std::optional<std::string> cardPanelSign(const CardModel& card) {
    if (card.isUnit()) {
        if (!card.stats)
            return std::nullopt;
        return InfoSections::suitSign(card.stats->suit.value_or(""));
    }
    return card.suitSymbol();
}

// Title and line are escaped because the label is rich text: an angle bracket in either would
// otherwise be read as markup. The second line's size follows the panel scale and is written with
// one decimal.
QWidget* cardPanelBadge(const InfoSections& sections, quint32 color, const QString& title, const QString& line) {
    QLabel* label = sections.chip(QStringLiteral("<b>%1</b><br><span style=\"font-size:%2px\">%3</span>")
                                      .arg(title.toHtmlEscaped())
                                      .arg(sections.scale().font(10), 0, 'f', 1)
                                      .arg(line.toHtmlEscaped()),
                                  11, color, InfoSections::tint(color, 0.15, 0.5, 6), 4, 4);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A cost type not matched here keeps the general colour; its text still comes from the cost
// itself.
QWidget* cardPanelCastCost(const InfoSections& sections, const CastCost& cost) {
    quint32 color = theme::colors::infoOtherCost;
    if (cost.type == "sacrifice_units")
        color = theme::colors::infoSacrificeCost;
    else if (cost.type == "discard_cards")
        color = theme::colors::infoDiscardCost;
    else if (cost.type == "pay_hp")
        color = theme::colors::infoHealthCost;
    QWidget* badge =
        cardPanelBadge(sections, color, QStringLiteral("CAST COST"), QString::fromStdString(cost.displayString()));
    badge->setObjectName(QStringLiteral("castCost"));
    return badge;
}

}  // namespace

std::string CardInfoPanel::viewingTitle(const std::optional<std::string>& label) {
    return label ? *label + "'s Card" : std::string("Card Preview");
}

QWidget* CardInfoPanel::hand(const CardModel& card, InfoPanelScale scale) {
    return build(card, false, std::nullopt, {}, scale);
}

QWidget* CardInfoPanel::viewing(const CardModel& card, const std::optional<std::string>& label,
                                const std::string& player1Name, InfoPanelScale scale) {
    return build(card, true, label, player1Name, scale);
}

QWidget* CardInfoPanel::build(const CardModel& card, bool viewing, const std::optional<std::string>& label,
                              const std::string& player1Name, InfoPanelScale scale) {
    const InfoSections sections(scale);
    // The column is created without a parent, so the caller has to take it over.
    auto* column = new QWidget;
    column->setObjectName(viewing ? QStringLiteral("viewingCardPanel") : QStringLiteral("handCardPanel"));
    QVBoxLayout* layout = UnitPanelParts::columnLayout(column);
    const auto add = [&](double gap, QWidget* section) { UnitPanelParts::addSection(sections, layout, gap, section); };

    if (viewing) {
        // A card with no label gets the same blue as one labelled with player1Name; a different
        // label gives red.
        const quint32 color = !label || *label == player1Name ? UnitPanelParts::kPersonBlue : UnitPanelParts::kOtherRed;
        QLabel* chip =
            sections.chip(QStringLiteral("<span style=\"font-family:'Material Icons'\">&#xe8f4;</span> <b>%1</b>")
                              .arg(QString::fromStdString(viewingTitle(label)).toHtmlEscaped()),
                          12, color, InfoSections::tint(color, 0.15, 0.5, 6), 4, 4);
        chip->setObjectName(QStringLiteral("viewingTitle"));
        chip->setTextFormat(Qt::RichText);
        chip->setWordWrap(true);
        chip->setAlignment(Qt::AlignCenter);
        add(0, chip);
        layout->addWidget(sections.gap(8));
    }
    add(0, sections.portrait(InfoSections::karmaColor(card.karma), cardPanelIcon(card), card));

    // Name with cost, then the type.
    auto* nameRow = new QWidget;
    auto* row = new QHBoxLayout(nameRow);
    row->setContentsMargins(0, 0, 0, 0);
    // Half the side as corner radius makes the badge round: at scale 1.5 the side is 42 and the
    // radius 21. The side is cut down to whole pixels.
    const int side = static_cast<int>(28 * scale.scale);
    QLabel* cost = sections.chip(QString::number(card.cost), 13, theme::colors::white,
                                 InfoSections::tint(theme::colors::infoCostBadge, 1.0, -1, side / 2), 0, 0, true);
    cost->setFixedSize(side, side);
    cost->setAlignment(Qt::AlignCenter);
    QLabel* name = sections.text(QString::fromStdString(card.name), 16, theme::colors::white, true);
    name->setObjectName(QStringLiteral("name"));
    name->setAlignment(Qt::AlignCenter);
    row->addWidget(cost);
    row->addWidget(name, 1);
    add(8, nameRow);
    QString type = upperIdWords(card.type);
    // An item's slot goes in front of its type, and only when the slot is known.
    if (card.isItem() && card.itemConfig && card.itemConfig->slotType)
        type = upperIdWords(*card.itemConfig->slotType) + " " + type;
    QLabel* typeLabel = sections.text(type, 10, theme::colors::infoTypeLine);
    typeLabel->setAlignment(Qt::AlignCenter);
    add(2, typeLabel);

    if (card.hasCastCost())
        add(6, cardPanelCastCost(sections, *card.castCost));
    add(6, sections.karmaSuit(card.karma, cardPanelSuit(card), cardPanelSign(card)));
    if (card.hasUnitSubtypes())
        add(6, sections.subtypes(*card.unitSubtypes));
    if (card.isSocket()) {
        // A socket card without its config shows as a trigger, since continuous needs a config
        // whose oneShot is false.
        const bool continuous = card.socketConfig && !card.socketConfig->oneShot;
        add(6, continuous ? cardPanelBadge(sections, theme::colors::infoContinuous, QStringLiteral("CONTINUOUS"),
                                           QStringLiteral("Passive effect while socketed"))
                          : cardPanelBadge(sections, theme::colors::infoTrigger, QStringLiteral("TRIGGER"),
                                           QStringLiteral("One-shot activation")));
    }
    if (!viewing && card.isItem() && card.itemConfig && card.itemConfig->possessed) {
        // A missing HP counts as 0, and a value under 1 shows the general line instead of a
        // number.
        const int hp = card.itemConfig->possessedHp.value_or(0);
        add(6, cardPanelBadge(
                   sections, theme::colors::infoPossessed, QStringLiteral("POSSESSED"),
                   hp >= 1 ? QStringLiteral("HP: %1 - Unique").arg(hp) : QStringLiteral("Unique equipped item")));
    }
    // Stats are optional even for a unit; without them this whole block is left out, as the
    // reference below needs them.
    if (card.isUnit() && card.stats) {
        const CardStats& stats = *card.stats;
        add(8, sections.cardLevel(stats));
        if (stats.isHeroUnit && stats.zodiacSign)
            add(8, sections.zodiac(*stats.zodiacSign));
        add(8, sections.coreStats(InfoStatRows::cardFigures(&stats, false)));
        UnitPanelParts::addTerrain(sections, card, layout);
        add(4, sections.manifest(InfoStatRows::cardManifest(stats)));
        if (!stats.basicAttackManifests.empty())
            add(8, sections.attacks(InfoStatRows::attacks(stats.basicAttackManifests, nullptr, &stats)));
        if (!viewing)
            add(8, sections.cardItemSlots(stats));
    }
    if (!viewing && card.flavorText && !card.flavorText->empty())
        add(8, sections.flavor(*card.flavorText));
    // In the hand the effects stand in for the description, so it shows only when there are none;
    // while viewing, both appear. A card with a description and two effects shows just the effects
    // in the hand.
    if (!card.description.empty() && (viewing || card.effects.empty()))
        add(8, sections.description(card.description));
    if (!card.effects.empty())
        add(8, sections.effects(card.effects));
    // The stretch takes the spare height, so the sections stay together at the top of a taller
    // column.
    layout->addStretch(1);
    return column;
}

}  // namespace quorvane

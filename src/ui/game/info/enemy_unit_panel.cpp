/*
 * Builds the widget column that describes an enemy unit, section by section from the portrait down
 * to the card's texts, and shades it unless the unit is visible. The visibility state is turned
 * into two flags, which choose between the unit's own figures and those of its card and decide
 * whether current effects are listed. The sections go into the column's layout, while the veil
 * stays outside it as a plain child that the column stretches over itself on each resize.
 */
#include "ui/game/info/enemy_unit_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "ui/game/info/info_chip_texts.h"
#include "ui/game/info/info_sections.h"
#include "ui/game/info/unit_panel_parts.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// The veil over the whole panel: a rounded shade with the icon in its middle; clicks pass through.
class EnemyVeil : public QWidget {
public:
    EnemyVeil(QWidget* parent, double opacity, char16_t icon, InfoPanelScale scale)
        : QWidget(parent), opacity_(opacity), icon_(icon), scale_(scale) {
        setObjectName(QStringLiteral("veil"));
        setProperty("opacity", opacity);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = 8 * scale_.scale;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        // Turns the fraction into an alpha of 0 to 255, rounded to the nearest: 0.5 gives 127.5 +
        // 0.5, cut to 128.
        painter.fillPath(path, theme::argb(theme::colors::black, static_cast<int>(opacity_ * 255 + 0.5)));
        painter.setPen(theme::argb(theme::colors::infoVeilIcon));
        painter.setFont(theme::iconFont(scale_.icon(32)));
        painter.drawText(rect(), Qt::AlignCenter, theme::icon(icon_));
    }

private:
    double opacity_;
    char16_t icon_;
    InfoPanelScale scale_;
};

// Keeps its veil over all of it.
class VeiledColumn : public QWidget {
public:
    void setVeil(QWidget* veil) { veil_ = veil; }

protected:
    // The veil is in no layout, so only this gives it a size, and raise() keeps it above the
    // sections. A veil set after the column has its final size stays unplaced until the next
    // resize.
    void resizeEvent(QResizeEvent*) override {
        if (veil_) {
            veil_->setGeometry(rect());
            veil_->raise();
        }
    }

private:
    QWidget* veil_ = nullptr;
};

}  // namespace

QWidget* EnemyUnitPanel::build(const UnitOnBoard& unit, UnitVisibilityState visibility, InfoPanelScale scale) {
    const InfoSections sections(scale);
    // The card is read without a check, so the unit must have one. Its stats may be missing, which
    // the null pointer below stands for.
    const CardModel& card = *unit.card;
    const CardStats* stats = card.stats ? &*card.stats : nullptr;
    const bool visible = visibility == UnitVisibilityState::visible;
    const bool unknown = visibility == UnitVisibilityState::unknown;
    auto* column = new VeiledColumn;
    column->setObjectName(QStringLiteral("enemyUnitPanel"));
    column->setProperty("visibility", static_cast<int>(visibility));
    auto* layout = UnitPanelParts::columnLayout(column);
    const auto add = [&](double gap, QWidget* section) { UnitPanelParts::addSection(sections, layout, gap, section); };

    const char* subtitle = visible   ? "Enemy Unit (Visible)"
                           : unknown ? "Enemy Unit (Unknown)"
                                     : "Enemy Unit (Last Known)";
    add(0, sections.portrait(UnitPanelParts::kOtherRed, UnitPanelParts::unitIcon(unit), card));
    add(8, sections.nameHeader(card.name, subtitle,
                               visible ? UnitPanelParts::kOtherRed : theme::colors::infoUnseenEnemy, !visible));
    add(4, sections.karmaSuit(card.karma, unit.suit, UnitPanelParts::suitSignOf(unit)));
    if (card.hasUnitSubtypes())
        add(6, sections.subtypes(*card.unitSubtypes));
    if (stats && stats->isHeroUnit && unit.zodiacSign)
        add(8, sections.zodiac(*unit.zodiacSign));
    add(8, sections.coreStats(unknown ? InfoStatRows::cardFigures(stats, true) : InfoStatRows::unitFigures(unit)));
    UnitPanelParts::addTerrain(sections, card, layout);
    add(0, unknown && stats ? sections.manifest(InfoStatRows::cardManifest(*stats))
                            : sections.manifest(InfoStatRows::unitManifest(unit)));
    // The kinds come from the unit in either case; only the source of their figures changes, to
    // the card's stats (possibly null) for an unknown unit.
    if (const auto kinds = InfoStatRows::attackKinds(unit); !kinds.empty())
        add(8, sections.attacks(unknown ? InfoStatRows::attacks(kinds, nullptr, stats)
                                        : InfoStatRows::attacks(kinds, &unit, nullptr)));
    // These sections describe the unit's present state, so a remembered copy that still holds such
    // lists does not get them shown.
    if (visible) {
        if (!unit.statusEffects.empty())
            add(8, sections.statuses(unit.statusEffects));
        if (!unit.shields.empty())
            add(8, sections.shields(unit.shields));
        if (InfoChipTexts::hasAuraEffects(unit))
            add(8, sections.aura(unit));
        // Unlike the lists above, these two are handed on even when empty. Aura entries are left
        // out because the aura section covers them; the flag tells buffs from debuffs.
        add(8, sections.buffs(InfoChipTexts::nonAuraBuffs(unit), true));
        add(8, sections.buffs(InfoChipTexts::nonAuraDebuffs(unit), false));
    }
    UnitPanelParts::addCardTexts(sections, card, layout);
    // Takes up the spare height, so the sections stay packed at the top.
    layout->addStretch(1);
    if (!visible)
        column->setVeil(
            new EnemyVeil(column, unknown ? 0.5 : 0.3, unknown ? char16_t(0xe8fd) : char16_t(0xe8f5), scale));
    return column;
}

}  // namespace quorvane

/*
 * Turns one board cell into a column of widgets, or into one string with the same findings that
 * can be compared without building anything. Both start from `look`, which gathers the tile, the
 * traps and the unit the viewer is shown. It keeps two units apart: `unit` is the live one that a
 * click hands to the callback, `shown` is the one whose values are drawn, and for a building
 * remembered in fog the two can differ. What is drawn is a snapshot: a later change of the match
 * needs a new `build`.
 */
#include "ui/game/info/tile_info_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "foundation/enum_names.h"
#include "model/game_state.h"
#include "model/tile.h"
#include "ui/game/board_view_model.h"
#include "ui/game/info/info_box.h"
#include "ui/game/info/info_flow_layout.h"
#include "ui/game/info/info_panel_choice.h"
#include "ui/game/info/info_sections.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// One set at the default scale, shared by the preview's figures and by `build`; it holds nothing
// about a particular cell.
const InfoSections kTileSections{InfoPanelScale{}};

InfoBox tilePreviewBox(quint32 color) {
    InfoBox box = InfoSections::tint(color, 0.15, 0.4, 6);
    box.borderWidth = 1.5;
    return box;
}

// Changes a copy of the palette and sets it back. WindowText is the role QLabel draws its text
// with, and TileElidedName reads the same role in its own painting.
void tileTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Row first, then column: row 2 and column 5 give "(2, 5)".
QString tilePosition(Position cell) {
    return QStringLiteral("(%1, %2)").arg(cell.row).arg(cell.col);
}

// The tile's colour with its icon and position, 1.5 : 1.
class TileCard : public QWidget {
public:
    // The card takes the width of the column, and the policy tells the layout to ask
    // heightForWidth for the height that goes with it.
    TileCard(quint32 color, char16_t icon, Position cell) : color_(color), icon_(icon), cell_(cell) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setObjectName(QStringLiteral("tileCard"));
    }
    bool hasHeightForWidth() const override { return true; }
    // Multiplying before dividing keeps the rounding loss below one pixel: 240 gives 160, and 101
    // gives 67.
    int heightForWidth(int width) const override { return width * 2 / 3; }
    QSize sizeHint() const override { return {240, 160}; }
    QSize minimumSizeHint() const override { return {60, 40}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 2 pixel pen is centred on the path, so half of it lies outside `box`; without this
        // inset the widget's edge would cut the outline.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(theme::argb(theme::colors::infoTileOutline), 2));
        painter.setBrush(theme::argb(color_));
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(theme::argb(theme::colors::infoTileIcon));
        painter.setFont(theme::iconFont(theme::iconSize::emptyPage));
        // Icon and position are placed from the centre, so they stay together at any card size.
        // For a card of 240 by 160 the centre is (120, 80): the icon box reaches from y 36 to 92,
        // and the position line starts at 100.
        const QRectF iconBox(box.center().x() - 30, box.center().y() - 44, 60, 56);
        painter.drawText(iconBox, Qt::AlignCenter, theme::icon(icon_));
        QFont font = theme::plainFont(theme::type::control, true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(box.left(), iconBox.bottom() + 8, box.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                         tilePosition(cell_));
    }

private:
    quint32 color_;
    char16_t icon_;
    Position cell_;
};

// One line of text cut with an ellipsis to the width it is given.
class TileElidedName : public QLabel {
public:
    explicit TileElidedName(const QString& text) : QLabel(text) {}
    // QLabel's own minimum for an unwrapped line is the full width of its text; this one lets the
    // label become narrower, so that there is something to cut.
    QSize minimumSizeHint() const override { return {10, QLabel::minimumSizeHint().height()}; }

protected:
    // Replaces QLabel's drawing: the text is cut anew for the present width at each repaint, while
    // text() keeps the full name. The label's own alignment, margin and text format have no effect
    // here.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// The unit on the tile in its owner's colour; a click selects it.
class TileUnitPreview : public InfoBoxFrame {
public:
    // Everything shown is read from `unit` now and no reference to it is kept, so the unit need
    // not outlive the constructor, and the preview does not follow its later changes.
    TileUnitPreview(const UnitOnBoard& unit, quint32 color, std::function<void()> onClick)
        : InfoBoxFrame(tilePreviewBox(color)), onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("tileUnitPreview"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        // The same two icon codes as in UnitPanelParts::unitIcon; a change there has to be made
        // here too.
        auto* square = new InfoChipLabel(theme::icon(unit.category == UnitCategory::champion ? 0xe838 : 0xe7fd),
                                         InfoSections::tint(color, 0.2, -1, 4), 0, 0);
        square->setFont(theme::iconFont(theme::iconSize::bar));
        tileTextColor(square, theme::argb(color));
        square->setFixedSize(40, 40);
        square->setAlignment(Qt::AlignCenter);
        row->addWidget(square);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        const CardModel& card = *unit.card;
        const quint32 karma = InfoSections::karmaColor(card.karma);
        auto* nameRow = new QHBoxLayout;
        auto* name = new TileElidedName(QString::fromStdString(card.name));
        name->setObjectName(QStringLiteral("name"));
        QFont bold = name->font();
        bold.setPixelSize(theme::type::small);
        bold.setBold(true);
        name->setFont(bold);
        tileTextColor(name, Qt::white);
        // With Ignored the text's length no longer counts as a wish for width: the name gets what
        // the karma icon leaves, and a long name is cut instead of widening the panel.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        nameRow->addWidget(name, 1);
        // Any karma text other than "white" gets the second icon, an empty one included.
        QLabel* karmaIcon = new QLabel(theme::icon(card.karma == "white" ? 0xe430 : 0xe3a8));
        karmaIcon->setFont(theme::iconFont(theme::type::small));
        tileTextColor(karmaIcon, theme::argb(karma));
        nameRow->addWidget(karmaIcon);
        column->addLayout(nameRow);
        auto* stats = new InfoFlowLayout(8);
        const StatMap atk = unit.effectiveManifestAtk();
        const StatMap def = unit.effectiveManifestDef();
        // Adds one figure, such as "HP: 12", with a paler label and a bold value. Wrapping is off
        // so that label and number stay on one line, and the number is also kept as a property,
        // readable without parsing the markup.
        const auto mini = [&](const char* label, std::int64_t value, quint32 tint) {
            QLabel* item =
                kTileSections.text(QStringLiteral("<span style=\"color:%1; font-size:%2px\">%3: </span><b>%4</b>")
                                       .arg(InfoSections::css(tint, 0.7))
                                       .arg(theme::type::note)
                                       .arg(QString::fromLatin1(label))
                                       .arg(value),
                                   10, tint);
            item->setTextFormat(Qt::RichText);
            item->setWordWrap(false);
            item->setObjectName(QStringLiteral("mini_") + QString::fromLatin1(label));
            item->setProperty("value", static_cast<qlonglong>(value));
            stats->addWidget(item);
        };
        mini("HP", unit.currentHp, theme::colors::infoHealth);
        // Shows the first entry of the map, neither the sum nor the highest: entries of 3 and then
        // 2 give "ATK: 3". An empty map gives 0, and DEF follows the same rule.
        mini("ATK", atk.empty() ? 0 : atk.begin()->second, theme::colors::infoAttack);
        mini("DEF", def.empty() ? 0 : def.begin()->second, theme::colors::infoDefense);
        column->addLayout(stats);
        row->addLayout(column, 1);
        auto* chevron = new QLabel(theme::icon(theme::icons::chevronRight));
        chevron->setFont(theme::iconFont(theme::iconSize::button));
        tileTextColor(chevron, theme::withAlpha(theme::argb(color), 0.6));
        row->addWidget(chevron);
    }

protected:
    // Reacts to the press, not the release. Other buttons do nothing, but their event stays
    // accepted as well, so it does not travel on to the parent widget.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

TileInfoPanel::Look TileInfoPanel::look(const MatchView& view, Position cell) {
    Look result;
    // Without a match the Look stays empty: `build` then draws "NO TILE", and the digest holds
    // just the position.
    if (!view.hasMatch())
        return result;
    result.tile = view.board().tileAt(cell);
    // What the board shows on the cell: the viewer's own unit, a unit seen and not concealed, or the
    // building remembered on a cell in fog, as it was last seen.
    const MatchView::ShownUnit shown = view.board().shownAt(cell);
    result.unit = shown.unit;
    if (result.unit) {
        result.shown = result.unit;
        if (shown.remembered) {
            result.lastKnown = true;
            // Without a stored copy the live unit stays in `shown`, so `shown` is set whenever
            // `unit` is, and later code needs to test just one of them.
            if (auto copy = view.board().lastSeen(*result.unit))
                result.shown = std::move(copy);
        }
        result.personsUnit = result.unit->owner == view.personsSeat();
    }
    result.traps = view.board().trapsAt(cell);
    return result;
}

std::string TileInfoPanel::title(const Tile& tile) {
    // The length is passed along because the text behind a view need not end in a null character.
    const QString type = QString::fromLatin1(enumName(tile.type).data(), static_cast<int>(enumName(tile.type).size()));
    if (tile.upgrade)
        return (QString::fromStdString(tile.upgrade->displayName()).toUpper() + " (" + type.toUpper() + ")")
            .toStdString();
    return type.toUpper().toStdString();
}

// Each part brings its own separator, so neighbouring values cannot run together: an upgrade with
// hp 3 of 5 and no owner adds "3/5:-|", and an effect adds its name and a comma.
std::string TileInfoPanel::digest(const MatchView& view, Position cell) {
    const Look seen = look(view, cell);
    std::string text = cell.toString() + "|";
    if (seen.tile) {
        text += title(*seen.tile) + "|";
        if (seen.tile->upgrade)
            text += std::to_string(seen.tile->upgrade->hp) + "/" + std::to_string(seen.tile->upgrade->maxHp) + ":" +
                    (seen.tile->upgrade->owner ? std::string(enumName(*seen.tile->upgrade->owner)) : "-") + "|";
        for (const std::string& effect : seen.tile->effects)
            text += effect + ",";
    }
    for (const TileTrap* trap : seen.traps)
        text += trap->cardName + ":" + std::string(enumName(trap->owner)) + ",";
    // The prefix tells a remembered unit from one in sight, so the text changes when a building
    // passes into fog even if its values stay equal.
    if (seen.shown)
        text += std::string(seen.lastKnown ? "|known:" : "|unit:") + (seen.personsUnit ? "mine|" : "theirs|") +
                unitInfoDigest(*seen.shown);
    return text;
}

QWidget* TileInfoPanel::build(const MatchView& view, Position cell,
                              std::function<void(const std::shared_ptr<UnitOnBoard>&)> onSelect) {
    const Look seen = look(view, cell);
    const InfoSections& s = kTileSections;
    // Created without a parent, so the caller owns it. Widgets added to the layouts below become
    // its descendants and are deleted with it.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("tilePanel"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Points into `seen` and is therefore valid only during this call. Null stands for a cell
    // without a tile and is passed on as such to tileColor and tileIcon.
    const Tile* tile = seen.tile ? &*seen.tile : nullptr;
    layout->addWidget(new TileCard(tileColor(tile), tileIcon(tile), cell));
    layout->addSpacing(8);
    QLabel* heading =
        s.text(QString::fromStdString(tile ? title(*tile) : std::string("NO TILE")), 16, theme::colors::white, true);
    heading->setObjectName(QStringLiteral("tileTitle"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    if (tile && tile->upgrade) {
        layout->addSpacing(4);
        QLabel* hp = s.text(QStringLiteral("HP: %1/%2").arg(tile->upgrade->hp).arg(tile->upgrade->maxHp), 12,
                            theme::colors::infoStructureHealth);
        hp->setObjectName(QStringLiteral("upgradeHp"));
        hp->setAlignment(Qt::AlignCenter);
        layout->addWidget(hp);
        // An upgrade may have no owner; the line is then left out.
        if (tile->upgrade->owner) {
            QLabel* owner = s.text(*tile->upgrade->owner == Player::player1 ? QStringLiteral("Owner: Player 1")
                                                                            : QStringLiteral("Owner: Player 2"),
                                   11, theme::colors::infoDimText);
            owner->setAlignment(Qt::AlignCenter);
            layout->addWidget(owner);
        }
    }
    layout->addSpacing(8);
    auto* details = new InfoBoxFrame(InfoSections::tint(theme::colors::black, 0.38, -1, 6));
    details->setObjectName(QStringLiteral("tileDetails"));
    auto* lines = new QVBoxLayout(details);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(4);
    lines->addWidget(s.text(QStringLiteral("Position: ") + tilePosition(cell), 11, theme::colors::white));
    // A comma goes in front of each effect but the first: "a" and "b" give "a, b". A missing tile
    // and a tile without effects both end up as "None".
    QString effects;
    if (tile)
        for (const std::string& effect : tile->effects)
            effects += (effects.isEmpty() ? "" : ", ") + QString::fromStdString(effect);
    QLabel* effectLine = s.text(QStringLiteral("Effects: ") + (effects.isEmpty() ? QStringLiteral("None") : effects),
                                11, theme::colors::white);
    effectLine->setObjectName(QStringLiteral("tileEffects"));
    lines->addWidget(effectLine);
    // No trap is filtered here: the list is already limited to what the viewer may know, so a
    // change to that rule belongs in the query behind `look`.
    for (const TileTrap* trap : seen.traps) {
        QLabel* line =
            s.text(QString::fromStdString("Trap: " + trap->cardName + " (" + std::string(enumName(trap->owner)) + ")"),
                   11, theme::colors::infoWarning);
        line->setObjectName(QStringLiteral("tileTrap"));
        lines->addWidget(line);
    }
    layout->addWidget(details);
    if (seen.shown) {
        layout->addSpacing(12);
        QLabel* caption = seen.lastKnown
                              ? s.text(QStringLiteral("Unit on Tile: <span style=\"color:%1\">(Last Known)</span>")
                                           .arg(InfoSections::css(theme::colors::infoTileAccent)),
                                       11, theme::colors::infoDimText)
                              : s.text(QStringLiteral("Unit on Tile:"), 11, theme::colors::infoDimText);
        caption->setObjectName(QStringLiteral("unitCaption"));
        // Set explicitly, so that the colour span is read as markup without relying on Qt's
        // detection of the format.
        caption->setTextFormat(Qt::RichText);
        layout->addWidget(caption);
        layout->addSpacing(4);
        // The callback shares ownership of the live unit, so the pointer it hands out stays valid
        // for as long as the preview exists, even if the unit has left the board by then.
        const std::shared_ptr<UnitOnBoard> unit = seen.unit;
        layout->addWidget(new TileUnitPreview(
            *seen.shown, seen.personsUnit ? theme::colors::infoOwnUnit : theme::colors::infoOtherUnit,
            [onSelect, unit] {
                if (onSelect)
                    onSelect(unit);
            }));
    }
    layout->addStretch(1);
    return column;
}

}  // namespace quorvane

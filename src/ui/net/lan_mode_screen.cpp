/*
 * Draws the choice tiles and lays out the page on which a player picks a name, a deck and a side
 * before a LAN match. Clicks change a few member fields and then call refresh(), which pushes
 * those fields back into the widgets and places them again, so the fields are the single source of
 * what is shown. Stored decks are read once the event loop runs, and picking one loads its
 * details. Both navigation methods pack the same fields through choice() and push the next screen.
 * Geometry is computed in resizeEvent(), and paintEvent() draws the panels and headings around it
 * from the same formulas.
 */
#include "ui/net/lan_mode_screen.h"

#include <algorithm>
#include <tuple>

#include <QPainter>
#include <QTimer>

#include "foundation/log.h"
#include "net/lan_game_host.h"
#include "ui/game/selection_popup.h"
#include "ui/layout_clamp.h"
#include "ui/name_field.h"
#include "ui/net/lan_join_screen.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

// The title lives in QAbstractButton's own text, read back with text() when painting. The accent
// stays a raw number until paintEvent() turns it into a colour.
ChoiceTile::ChoiceTile(const QString& title, char16_t icon, quint32 accent, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), accent_(accent) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

void ChoiceTile::setSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    update();
}

void ChoiceTile::setChosen(bool chosen) {
    chosen_ = chosen;
    update();
}

// Everything scales with the tile's height, so one routine serves deck tiles and side chips. A 56
// px tile has a 54 px box and gets a 22 px icon and a 15 px title; a 30 px tile has a 28 px box
// and gets a 14 px icon and a title of about 9 px.
void ChoiceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QColor accent = theme::argb(accent_);
    // The pen is centred on the outline, so a 2 px border reaches 1 px beyond the box. The inset
    // of 1 px keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(chosen_ ? accent : theme::argb(theme::colors::tileOutline), chosen_ ? 2 : 1));
    painter.setBrush(chosen_ ? theme::withAlpha(accent, 0.22) : theme::argb(theme::colors::tileFill));
    painter.drawRoundedRect(box, 8, 8);
    const double h = box.height();
    const double iconSize = std::min(22.0, h * 0.5);
    painter.setFont(theme::iconFont(iconSize));
    painter.setPen(chosen_ ? accent : theme::argb(theme::colors::tileIcon));
    const QRectF iconBox(box.left() + 8, box.top(), iconSize + 6, h);
    painter.drawText(iconBox, Qt::AlignCenter, theme::icon(icon_));
    // The text starts 8 px after the icon's box: that box itself begins 8 px in and is iconSize +
    // 6 wide, which makes the left inset its width plus 14, less the 6 px of slack between them.
    const QRectF textBox = box.adjusted(iconBox.width() + 14, 4, -8, -4);
    painter.setPen(chosen_ ? theme::argb(theme::colors::white) : theme::argb(theme::colors::tileText));
    painter.setFont(theme::plainFont(std::min(15.0, h * 0.32), chosen_));
    // Without a subtitle the title takes the full height and is centred; with one, the title sits
    // at the bottom of the upper half and the subtitle at the top of the lower half, so the two
    // lines meet in the middle.
    if (subtitle_.isEmpty()) {
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textBox.width())));
        return;
    }
    painter.drawText(textBox.adjusted(0, 0, 0, -textBox.height() / 2), Qt::AlignLeft | Qt::AlignBottom, text());
    painter.setPen(theme::argb(theme::colors::slateText));
    painter.setFont(theme::plainFont(std::min(12.0, h * 0.26)));
    painter.drawText(textBox.adjusted(0, textBox.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(subtitle_, Qt::ElideRight, int(textBox.width())));
}

// Builds all children first and calls refresh() afterwards, because refresh() and the layout it
// triggers dereference the tiles, the deck box, the name field and both buttons.
LanModeScreen::LanModeScreen(QWidget* parent) : QWidget(parent), sources_(NetworkPlaySources::current()) {
    name_ = new QLineEdit(QStringLiteral("Player"), this);
    name_->setPlaceholderText(QStringLiteral("Your name"));
    limitNameField(*name_, LanGameHost::kMaxPlayerNameCharacters);
    name_->addAction(theme::iconImage(theme::icons::person, theme::argb(theme::colors::lanFieldIcon)),
                     QLineEdit::LeadingPosition);
    name_->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: rgba(255,255,255,20);"
                                        " border: 1px solid %1; border-radius: 6px; padding: 4px 8px; }")
                             .arg(theme::css(theme::colors::lanFieldBorder)));
    random_ = new ChoiceTile(QStringLiteral("Random Deck"), 0xe043, theme::colors::lanDeckAccent, this);
    random_->setSubtitle(QStringLiteral("Auto-generated"));
    saved_ = new ChoiceTile(QStringLiteral("Saved Deck"), 0xe8f1, theme::colors::lanDeckAccent, this);
    // Going back to a random deck forgets the saved pick with its castle and relic, so returning
    // to the saved tile later starts without a selection.
    connect(random_, &QAbstractButton::clicked, this, [this] {
        useRandomDeck_ = true;
        selectedDeckId_.reset();
        selectedCastleCardId_.reset();
        selectedRelicCardId_.reset();
        refresh();
    });
    // This only switches the mode. No deck is selected until the user picks a row in the box.
    connect(saved_, &QAbstractButton::clicked, this, [this] {
        useRandomDeck_ = false;
        refresh();
    });
    decks_ = new QComboBox(this);
    decks_->setPlaceholderText(QStringLiteral("Select deck..."));
    decks_->setStyleSheet(
        QStringLiteral("QComboBox { color: white; background: %1; border: 1px solid %2;"
                       " border-radius: 4px; padding: 2px 6px; }")
            .arg(theme::css(theme::colors::lanDeckBoxFill), theme::css(theme::colors::lanDeckBoxBorder)));
    // activated comes from a choice by the user, not from setCurrentIndex(), so the resets to -1
    // in loadDecks() and refresh() do not call chooseDeck().
    connect(decks_, &QComboBox::activated, this, [this](int index) { chooseDeck(index); });
    randomSide_ = new ChoiceTile(QStringLiteral("Random"), 0xe043, theme::colors::lanSideAccent, this);
    sun_ = new ChoiceTile(QStringLiteral("Sun (1st)"), 0xe518, theme::colors::sunAccent, this);
    moon_ = new ChoiceTile(QStringLiteral("Moon (2nd)"), 0xef44, theme::colors::lanSideAccent, this);
    // The init capture copies the structured binding, which a lambda could not capture by name
    // before C++20.
    for (auto [chip, side] : {std::pair{randomSide_, PlayerSide::random}, std::pair{sun_, PlayerSide::sun},
                              std::pair{moon_, PlayerSide::moon}})
        connect(chip, &QAbstractButton::clicked, this, [this, side = side] {
            side_ = side;
            refresh();
        });
    host_ = new GameActionButton(QStringLiteral("Host Game"), theme::icons::tethering, theme::colors::joinButton, this);
    join_ = new GameActionButton(QStringLiteral("Join Game"), 0xe8b6, theme::colors::lanBlue, this);
    connect(host_, &QAbstractButton::clicked, this, [this] { navigateHost(); });
    connect(join_, &QAbstractButton::clicked, this, [this] { navigateJoin(); });
    titleBar_ = new PageTitleBar(QStringLiteral("LAN Play"), this);
    refresh();
    // The decks are read on the next turn of the event loop, after construction. With this as the
    // context object, the call is dropped if the screen is destroyed first. Until then the saved
    // tile is disabled, since savedDecks_ is empty.
    QTimer::singleShot(0, this, [this] { loadDecks(); });
}

// Fills the box in the order of savedDecks_, and chooseDeck() relies on that: row n of the box is
// element n of the list. A failed read counts as having no decks, which leaves the saved tile
// disabled.
void LanModeScreen::loadDecks() {
    try {
        savedDecks_ = sources_.loadDecks ? sources_.loadDecks() : std::vector<StoredDeck>{};
    } catch (const std::exception& failure) {
        Log::line("LanMode", std::string("Failed to read saved decks: ") + failure.what());
        savedDecks_.clear();
    }
    decks_->clear();
    for (const StoredDeck& deck : savedDecks_) {
        // The count only picks the mark and the colour: 60 cards or more get the tick, 59 get the
        // warning sign. An incomplete deck can still be selected.
        const bool full = deck.totalCards >= 60;
        decks_->addItem(shownName(deck.deckName, QStringLiteral("Unnamed deck")) + QStringLiteral("  ") +
                            QString::number(deck.totalCards) + (full ? QStringLiteral("  ✓") : QStringLiteral("  ⚠")),
                        QVariant::fromValue<qlonglong>(deck.deckId));
        decks_->setItemData(decks_->count() - 1,
                            theme::argb(full ? theme::colors::completeDeck : theme::colors::incompleteDeck),
                            Qt::ForegroundRole);
    }
    // Index -1 means no row is current, so the box shows its placeholder until the user picks a
    // deck.
    decks_->setCurrentIndex(-1);
    refresh();
}

// Takes the row's id from the list already in memory and loads the deck again for its castle and
// relic. Indexes outside the list are ignored.
void LanModeScreen::chooseDeck(int index) {
    if (index < 0 || index >= static_cast<int>(savedDecks_.size()))
        return;
    const std::int64_t id = savedDecks_[static_cast<std::size_t>(index)].deckId;
    std::optional<StoredDeck> deck;
    try {
        deck = sources_.loadDeck ? sources_.loadDeck(id) : std::nullopt;
    } catch (const std::exception& failure) {
        Log::line("LanMode", std::string("Failed to load deck: ") + failure.what());
    }
    // The id is kept even when the deck could not be loaded. Castle and relic are then emptied, so
    // they never remain from the deck picked before.
    selectedDeckId_ = id;
    selectedCastleCardId_ = deck ? deck->castleCardId : std::nullopt;
    selectedRelicCardId_ = deck ? deck->relicCardIds : std::nullopt;
    refresh();
}

// Any side other than sun or moon maps to the random chip, so the result is one of the three
// chips.
ChoiceTile* LanModeScreen::sideChip(PlayerSide side) const {
    return side == PlayerSide::sun ? sun_ : side == PlayerSide::moon ? moon_ : randomSide_;
}

// Builds the hand-over from the current fields without changing them. A saved deck that has not
// been picked yet gives an empty deck id, the same as a random deck.
LanPlayChoice LanModeScreen::choice(bool hosting) const {
    LanPlayChoice choice;
    // The name the host will show for this player, and the end reason on both ends.
    choice.playerName = LanGameHost::playerName(name_->text().toStdString());
    if (!useRandomDeck_) {
        choice.deckId = selectedDeckId_;
        choice.castleCardId = selectedCastleCardId_;
        choice.relicCardId = selectedRelicCardId_;
    }
    if (hosting)
        choice.side = side_;
    return choice;
}

// Does nothing when the screen is not inside a router; the next screen is created only once a
// router is found.
void LanModeScreen::navigateHost() {
    if (Router* router = Router::of(this))
        router->push(new LanHostScreen(choice(true)), "/lan-host");
}

void LanModeScreen::navigateJoin() {
    if (Router* router = Router::of(this))
        router->push(new LanJoinScreen(choice(false)), "/lan-join");
}

// Brings the widgets in line with the fields and can be repeated at will. Each handler that
// changes a field has to end here, or the tiles go on showing the old choice.
void LanModeScreen::refresh() {
    random_->setChosen(useRandomDeck_);
    saved_->setChosen(!useRandomDeck_);
    saved_->setEnabled(!savedDecks_.empty());
    saved_->setSubtitle(savedDecks_.empty() ? QStringLiteral("No saved decks") : QString());
    decks_->setVisible(!useRandomDeck_);
    if (useRandomDeck_)
        decks_->setCurrentIndex(-1);
    for (PlayerSide side : {PlayerSide::random, PlayerSide::sun, PlayerSide::moon})
        sideChip(side)->setChosen(side == side_);
    // The layout is run directly, with no real resize. The null event is fine because the handler
    // does not read it.
    resizeEvent(nullptr);
    update();
}

// Sizes follow one scale s, taken from the height below the title bar and held between 0.5 and
// 1.2. With 600 px below the bar s is 1, giving a margin of 24, a header of 64 and tiles of 56.
// With 300 px s is 0.5: the margin is 12, while header and tiles stop at their minimums of 40 and
// 30.
void LanModeScreen::resizeEvent(QResizeEvent*) {
    const double s = clampSize((height() - PageTitleBar::kHeight) / 600.0, 0.5, 1.2);
    const double pad = clampSize(24 * s, 10, 28);
    const QRectF area =
        QRectF(0, PageTitleBar::kHeight, width(), height() - PageTitleBar::kHeight).adjusted(pad, pad, -pad, -pad);
    const double headerHeight = clampSize(64 * s, 40, 76);
    const double nameWidth = clampSize(area.width() * 0.3, 120, 220);
    name_->setGeometry(
        QRectF(area.right() - nameWidth, area.top() + (headerHeight - 36 * s) / 2, nameWidth, clampSize(36 * s, 26, 40))
            .toRect());
    const double buttonHeight = clampSize(52 * s, 36, 60);
    const bool buttonsWide = buttonsSideBySide();
    const double buttonsBlock = buttonsWide ? buttonHeight : 2 * buttonHeight + 10;
    // The panels get what header and buttons leave over, with one margin above and one below. With
    // 600 px below the bar and buttons side by side that is 552 - 64 - 48 - 52 = 388 px.
    const QRectF settings(area.left(), area.top() + headerHeight + pad, area.width(),
                          area.height() - headerHeight - 2 * pad - buttonsBlock);
    const double gap = clampSize(16 * s, 8, 20);
    if (panelsSideBySide()) {
        // Five equal units are split 3 to 2 between deck and side. At a window width of 800 and s
        // = 1, 752 - 16 leaves units of 147.2, so the panels are 441.6 and 294.4 wide.
        const double unit = (settings.width() - gap) / 5;
        deckPanel_ = QRectF(settings.left(), settings.top(), 3 * unit, settings.height());
        sidePanel_ = QRectF(deckPanel_.right() + gap, settings.top(), 2 * unit, settings.height());
    } else {
        const double unit = (settings.height() - gap) / 5;
        deckPanel_ = QRectF(settings.left(), settings.top(), settings.width(), 3 * unit);
        sidePanel_ = QRectF(settings.left(), deckPanel_.bottom() + gap, settings.width(), 2 * unit);
    }
    const double header = clampSize(36 * s, 22, 40);
    const double tileHeight = clampSize(56 * s, 30, 64);
    QRectF tiles = deckPanel_.adjusted(12, header + 8, -12, -12);
    // Spare height goes into the gap, but never more than 10 px; on a short panel the gap stays at
    // 2 px so that the tiles do not touch.
    const double tileGap = std::min(10.0, std::max(2.0, (tiles.height() - 2 * tileHeight) / 2));
    random_->setGeometry(QRectF(tiles.left(), tiles.top(), tiles.width(), tileHeight).toRect());
    saved_->setGeometry(QRectF(tiles.left(), tiles.top() + tileHeight + tileGap, tiles.width(), tileHeight).toRect());
    // The deck box lies on top of the saved tile's right part. It starts 150 px in, or at 45% of
    // the tile's width when the tile is narrower than about 333 px, leaving the title readable.
    const double boxLeft = saved_->x() + std::min(150.0, saved_->width() * 0.45);
    decks_->setGeometry(
        QRectF(boxLeft, saved_->y() + tileHeight * 0.2, saved_->geometry().right() - boxLeft - 8, tileHeight * 0.6)
            .toRect());
    // Box and tile are siblings that overlap, so the box must be above the tile to be seen and to
    // get the clicks.
    decks_->raise();
    // The 30 px below the panel's heading leave room for the 26 px hint line that paintEvent()
    // draws there.
    const QRectF chips = sidePanel_.adjusted(12, header + 30, -12, -12);
    // Three chips have two gaps of 8 px between them, hence the 16.
    const double chipWidth = (chips.width() - 16) / 3;
    const double chipHeight = std::min(tileHeight, chips.height());
    int index = 0;
    for (PlayerSide side : {PlayerSide::random, PlayerSide::sun, PlayerSide::moon})
        sideChip(side)->setGeometry(
            QRectF(chips.left() + index++ * (chipWidth + 8), chips.top(), chipWidth, chipHeight).toRect());
    const double buttonsTop = area.bottom() - buttonsBlock;
    if (buttonsWide) {
        const double half = (area.width() - gap) / 2;
        host_->setGeometry(QRectF(area.left(), buttonsTop, half, buttonHeight).toRect());
        join_->setGeometry(QRectF(area.left() + half + gap, buttonsTop, half, buttonHeight).toRect());
    } else {
        host_->setGeometry(QRectF(area.left(), buttonsTop, area.width(), buttonHeight).toRect());
        join_->setGeometry(QRectF(area.left(), buttonsTop + buttonHeight + 10, area.width(), buttonHeight).toRect());
    }
}

// Repeats the scale, margin and header formulas of resizeEvent(); a change to one must be made in
// the other, or the headings drift away from the widgets. The panel rectangles are read from the
// members that resizeEvent() set.
void LanModeScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, theme::argb(theme::colors::lanJoinBackdrop));
    background.setColorAt(1, Qt::black);
    painter.fillRect(rect(), background);

    const double s = clampSize((height() - PageTitleBar::kHeight) / 600.0, 0.5, 1.2);
    const double pad = clampSize(24 * s, 10, 28);
    const QRectF area =
        QRectF(0, PageTitleBar::kHeight, width(), height() - PageTitleBar::kHeight).adjusted(pad, pad, -pad, -pad);
    const double headerHeight = clampSize(64 * s, 40, 76);
    painter.setFont(theme::iconFont(clampSize(40 * s, 24, 48)));
    painter.setPen(theme::argb(theme::colors::lanHeadingIcon));
    painter.drawText(QRectF(area.left(), area.top(), headerHeight, headerHeight), Qt::AlignCenter, theme::icon(0xeb2f));
    // The titles take the row up to the name field: the title ends in an ellipsis there, the line below wraps.
    const double titlesLeft = area.left() + headerHeight + 8;
    // On a narrow window the name field can reach the titles' start; the width is then held at 0
    // instead of going negative.
    const QRectF titles(titlesLeft, area.top(), std::max(0.0, name_->geometry().left() - 12 - titlesLeft),
                        headerHeight);
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(clampSize(24 * s, 14, 28), 700));
    painter.drawText(titles.adjusted(0, 0, 0, -headerHeight / 2), Qt::AlignLeft | Qt::AlignBottom,
                     painter.fontMetrics().elidedText(QStringLiteral("LAN Play"), Qt::ElideRight, int(titles.width())));
    painter.setPen(theme::argb(theme::colors::lightSlateText));
    painter.setFont(theme::plainFont(clampSize(13 * s, 9, 15)));
    painter.drawText(titles.adjusted(0, headerHeight / 2 + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Play with others on your local network"));

    const double header = clampSize(36 * s, 22, 40);
    // Both tuples must have exactly the same type for the list to be deduced, which is why the
    // icon codes are cast to char16_t.
    for (auto [panel, icon, title] :
         {std::tuple{deckPanel_, char16_t(0xe8f1), QStringLiteral("YOUR DECK")},
          std::tuple{sidePanel_, char16_t(0xe518), QStringLiteral("YOUR SIDE (HOST ONLY)")}}) {
        painter.setPen(QPen(theme::argb(theme::colors::lanPanelOutline), 1));
        painter.setBrush(theme::argb(theme::colors::lanPanelFill));
        painter.drawRoundedRect(panel, 10, 10);
        painter.setFont(theme::iconFont(clampSize(16 * s, 11, 18)));
        painter.setPen(theme::argb(theme::colors::lanPanelIcon));
        painter.drawText(QRectF(panel.left() + 12, panel.top(), 22, header), Qt::AlignCenter, theme::icon(icon));
        painter.setFont(theme::plainFont(clampSize(13 * s, 9, 15), true));
        painter.setPen(theme::argb(theme::colors::lanPanelHeading));
        painter.drawText(QRectF(panel.left() + 40, panel.top(), panel.width() - 52, header),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    painter.setPen(theme::argb(theme::colors::slateText));
    painter.setFont(theme::plainFont(clampSize(12 * s, 9, 13)));
    painter.drawText(QRectF(sidePanel_.left() + 12, sidePanel_.top() + header, sidePanel_.width() - 24, 26),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Only applies when hosting"));
}

}  // namespace quorvane

/*
 * Builds a full-window overlay that gathers a deck, an opponent and a side for a match and hands
 * them over as one value. The constructor creates the child widgets, loads the lists once and ends
 * in refresh(); the choice handlers change the state fields and call refresh() again, which copies
 * that state to the widgets and lays them out. Layout runs placeParts() twice, first to measure
 * the content height and then to set geometry, and leaves the heading and preview positions for
 * paintEvent(). deck_ and opponent_ are indexes into the vectors in data_ and also rows of the
 * combo boxes, so both must keep the same order.
 */
#include "ui/game/game_mode_dialog.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPainter>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "content/database_helper.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "ui/game/box_shadow.h"
#include "ui/game/choice_list_delegate.h"
#include "ui/game/selection_popup.h"
#include "ui/game/setup_choice_button.h"
#include "ui/layout_clamp.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// The opacity argument replaces whatever alpha argb carries. It is written as an integer from 0 to
// 255: 0.3 gives 76.5, which rounds to 77.
QString cssColor(quint32 argb, double opacity = 1.0) {
    const QColor color = theme::argb(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(static_cast<int>(std::lround(opacity * 255)));
}

// Light text on a dark field and a dark list, whatever the surrounding palette and style sheets.
void styleChoiceList(QComboBox& list, quint32 primary, quint32 accent) {
    list.setStyleSheet(QStringLiteral("QComboBox { color: %3; background: %4; border: 1px solid %1;"
                                      " border-radius: 6px; padding: 2px 8px; }"
                                      "QComboBox:disabled { color: %5; }"
                                      "QComboBox QAbstractItemView { color: %3; background: %6; border: 1px solid %1;"
                                      " selection-background-color: %2; selection-color: %3; outline: 0; }")
                           .arg(cssColor(accent, 0.3), cssColor(primary, 0.3), theme::css(theme::colors::white),
                                theme::css(theme::colors::choiceListShade), theme::css(theme::colors::choiceListHeld),
                                theme::css(theme::colors::choiceListFill)));
    // The style sheet above has no entry for the placeholder, so the muted colour of texts such as
    // "Select deck..." is set through the palette.
    QPalette palette = list.palette();
    palette.setColor(QPalette::PlaceholderText, theme::argb(theme::colors::secondaryText));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    list.setPalette(palette);
    // The constructor fills this delegate's label, note and note colour roles for the rows it
    // adds.
    list.setItemDelegate(new ChoiceListDelegate(primary, &list));
}

// Pads with hollow stars up to five: 3 gives three filled and two hollow. Zero or a negative value
// gives five hollow stars, and a value above 5 gives that many filled ones with no hollow star
// after them.
QString difficultyStars(int difficulty) {
    QString text;
    for (int i = 0; i < difficulty; ++i)
        text += QStringLiteral("★");
    for (int i = difficulty; i < 5; ++i)
        text += QStringLiteral("☆");
    return text;
}

}  // namespace

GameModeDialogData GameModeDialog::loadFromStores() {
    GameModeDialogData data;
    try {
        // Rows are collected in a local vector and moved into data only after the loop. An
        // exception halfway therefore leaves data.decks as none, not as a partly filled list.
        std::vector<DeckChoice> decks;
        for (const DbRow& row : DatabaseHelper::instance().getAllDecks()) {
            // A deck without an integer id could not be looked up again when it is picked, so its
            // row is skipped. A missing name or card count is tolerated and keeps the DeckChoice
            // default.
            if (!row.is_object() || !row.contains("deck_id") || !row["deck_id"].is_number_integer())
                continue;
            DeckChoice deck;
            deck.id = row["deck_id"].get<std::int64_t>();
            if (row.contains("deck_name") && row["deck_name"].is_string())
                deck.name = row["deck_name"].get<std::string>();
            // The clamp runs on the 64-bit value before the cast, so a huge count cannot wrap in
            // an int: 5000000000 becomes 100000 and -3 becomes 0.
            if (row.contains("total_cards") && row["total_cards"].is_number_integer())
                deck.totalCards =
                    static_cast<int>(std::clamp<std::int64_t>(row["total_cards"].get<std::int64_t>(), 0, 100000));
            decks.push_back(std::move(deck));
        }
        data.decks = std::move(decks);
    } catch (const std::exception& error) {
        Log::line("GameModeDialog", std::string("Saved decks could not be read: ") + error.what());
    }
    // A second try block, so that personalities are still loaded after the decks have failed.
    try {
        AIPersonalityManager::instance().loadAll();
        data.personalities = AIPersonalityManager::instance().enabled();
    } catch (const std::exception& error) {
        Log::line("GameModeDialog", std::string("Personalities could not be read: ") + error.what());
    }
    return data;
}

GameModeDialog::GameModeDialog(bool isDemo, std::function<void(GameModeSelection)> onSelected, QWidget* parent,
                               Loader loader, CastleLookup castleOf)
    : QWidget(parent), isDemo_(isDemo), onSelected_(std::move(onSelected)), castleOf_(std::move(castleOf)) {
    // Filling in the default here means castleOf_ is set from now on, and pickDeck() can call it
    // without a test.
    if (!castleOf_) {
        castleOf_ = [](std::int64_t deckId) -> std::optional<std::string> {
            const std::optional<StoredDeck> deck = DatabaseHelper::instance().loadDeckById(deckId);
            return deck ? deck->castleCardId : std::nullopt;
        };
    }
    const quint32 primary = isDemo_ ? theme::colors::modeDemoPrimary : theme::colors::modeFullPrimary;
    const quint32 accent = isDemo_ ? theme::colors::modeDemoAccent : theme::colors::modeFullAccent;
    // Both helpers connect with this as the context object, so the connections end with the
    // dialog.
    const auto make = [this](const QString& label, char16_t icon, quint32 color, auto press) {
        auto* button = new GameActionButton(label, icon, color, this);
        connect(button, &QAbstractButton::clicked, this, press);
        return button;
    };
    // Capturing by reference works because this helper is called only inside the constructor. The
    // press handlers outlive it and capture nothing but this. A chip value of 0 is passed on for
    // buttons without a colour of their own; only Sun and Moon give one.
    const auto choice = [&](SetupChoiceButton::Look look, const QString& label, auto press, quint32 chip = 0) {
        auto* button = new SetupChoiceButton(look, label, this);
        button->setColors(primary, accent, chip);
        connect(button, &QAbstractButton::clicked, this, press);
        return button;
    };
    using Look = SetupChoiceButton::Look;
    randomDeckRow_ = choice(Look::radioRow, QStringLiteral("Random Deck"), [this] { chooseRandomDeck(); });
    randomDeckRow_->setSubtitle(QStringLiteral("Auto-generated test deck"));
    customDeckRow_ = choice(Look::radioRow, QStringLiteral("Custom Deck"), [this] { chooseCustomDeck(); });
    randomOpponentRow_ = choice(Look::radioRow, QStringLiteral("Random Opponent"), [this] { chooseRandomOpponent(); });
    randomOpponentRow_->setSubtitle(QStringLiteral("Face a random AI personality"));
    chooseOpponentRow_ = choice(Look::radioRow, QStringLiteral("Choose Opponent"), [this] { chooseOpponent(); });
    // The order random, Sun, Moon is fixed by sideButton(), which maps a PlayerSide to the index
    // 0, 1 or 2.
    sides_[0] = choice(Look::sideChip, QStringLiteral("Random"), [this] { chooseSide(PlayerSide::random); });
    sides_[0]->setIconCode(0xeb40);  // casino (dice)
    sides_[1] = choice(
        Look::sideChip, QStringLiteral("Sun (1st)"), [this] { chooseSide(PlayerSide::sun); }, theme::colors::sunAccent);
    sides_[1]->setIconCode(0xe518);  // wb_sunny
    sides_[2] = choice(
        Look::sideChip, QStringLiteral("Moon (2nd)"), [this] { chooseSide(PlayerSide::moon); },
        theme::colors::modeMoonChip);
    sides_[2]->setIconCode(theme::icons::crescentMoon);
    // The click arrives while the button is still emitting its signal, so the dialog is not
    // deleted on the spot. hide() removes it from view at once and deleteLater() frees it when
    // control is back in the event loop.
    cancel_ = make(QStringLiteral("Cancel"), 0, theme::colors::transparent, [this] {
        hide();
        deleteLater();
    });
    // Tests canStart() itself, so the rule holds even if the enabled state of the button were
    // changed elsewhere. The callback runs last, with the dialog already hidden; as the deletion
    // is deferred, onSelected_ is still alive during the call.
    start_ = make(QStringLiteral("START GAME"), 0xe037, primary, [this] {
        if (!canStart())
            return;
        const GameModeSelection chosen = selection();
        hide();
        deleteLater();
        if (onSelected_)
            onSelected_(chosen);
    });
    // Sibling widgets created later stack above earlier ones. The lists lie over the right part of
    // their rows, so they have to be created after them to be seen and to get the mouse.
    deckList_ = new QComboBox(this);
    opponentList_ = new QComboBox(this);
    // activated is emitted for a choice by the user and not by setCurrentIndex(), so the handlers
    // can set the index themselves without calling each other again.
    connect(deckList_, &QComboBox::activated, this, [this](int index) { pickDeck(index); });
    connect(opponentList_, &QComboBox::activated, this, [this](int index) { pickOpponent(index); });

    // With an empty loader both sources are none. The dialog still works then, as the random deck
    // and the random opponent need no data.
    data_ = loader ? loader() : GameModeDialogData{};
    styleChoiceList(*deckList_, primary, accent);
    styleChoiceList(*opponentList_, primary, accent);
    // Adds exactly one row per deck in vector order. pickDeck() uses the row number as the vector
    // index, so no deck may be skipped or sorted here.
    if (data_.decks)
        for (const DeckChoice& deck : *data_.decks) {
            const QString name = shownName(deck.name, QStringLiteral("Unnamed deck"));
            // 60 cards or more earn the check mark: 60 shows "60 ✓" and 59 shows "59 ⚠". The mark
            // is only a hint, as a smaller deck can still be picked.
            const QString count = QStringLiteral("%1 %2")
                                      .arg(deck.totalCards)
                                      .arg(deck.totalCards >= 60 ? QStringLiteral("✓") : QStringLiteral("⚠"));
            // The item text holds name and count together, while the roles below hold them apart
            // so that the delegate can give the count its own colour.
            deckList_->addItem(name + QStringLiteral("  (") + count + QStringLiteral(")"));
            const int row = deckList_->count() - 1;
            deckList_->setItemData(row, name, ChoiceListDelegate::kLabelRole);
            deckList_->setItemData(row, count, ChoiceListDelegate::kNoteRole);
            deckList_->setItemData(
                row, theme::argb(deck.totalCards >= 60 ? theme::colors::completeDeck : theme::colors::incompleteDeck),
                ChoiceListDelegate::kNoteColorRole);
        }
    // The same rule as for decks: one row per personality, in vector order, because pickOpponent()
    // takes the row as the index.
    if (data_.personalities)
        for (const auto& personality : *data_.personalities) {
            // The list prefers the title and falls back to the name when the title is empty. The
            // preview and selection() use the name.
            const std::string& title = personality->character.title;
            const QString label = QString::fromStdString(title.empty() ? personality->character.name : title);
            const QString stars = difficultyStars(personality->meta.difficulty);
            opponentList_->addItem(label + QStringLiteral("  ") + stars);
            const int row = opponentList_->count() - 1;
            opponentList_->setItemData(row, label, ChoiceListDelegate::kLabelRole);
            opponentList_->setItemData(row, stars, ChoiceListDelegate::kNoteRole);
            opponentList_->setItemData(row, theme::argb(theme::colors::modeStar), ChoiceListDelegate::kNoteColorRole);
        }
    // A combo box selects its first item by itself when items are added. Index -1 undoes that, so
    // the placeholder shows and the list agrees with the still empty deck_.
    deckList_->setCurrentIndex(-1);
    deckList_->setPlaceholderText(QStringLiteral("Select deck..."));
    opponentList_->setCurrentIndex(-1);
    // The text tells a failed source from a loaded one: an empty but loaded list keeps "Select
    // opponent...".
    opponentList_->setPlaceholderText(data_.personalities ? QStringLiteral("Select opponent...")
                                                          : QStringLiteral("Opponents unavailable"));
    // Has to stay last, since refresh() touches the rows, lists, side chips and the start button.
    refresh();
}

SetupChoiceButton* GameModeDialog::sideButton(PlayerSide side) const {
    return sides_[side == PlayerSide::random ? 0 : side == PlayerSide::sun ? 1 : 2];
}

// Fields for which nothing was chosen keep the defaults of GameModeSelection. "Choose Opponent"
// without a pick thus gives the same result as "Random Opponent".
GameModeSelection GameModeDialog::selection() const {
    GameModeSelection chosen;
    // randomDeck_ wins over a stored index. The index needs no range test here: pickDeck() checked
    // it, and data_ does not change after the constructor.
    if (!randomDeck_ && deck_ && data_.decks) {
        const DeckChoice& deck = (*data_.decks)[static_cast<std::size_t>(*deck_)];
        chosen.deckId = deck.id;
        chosen.deckName = deck.name;
        chosen.castleCardId = castle_;
    }
    if (!randomOpponent_ && opponent_ && data_.personalities) {
        const auto& personality = (*data_.personalities)[static_cast<std::size_t>(*opponent_)];
        chosen.aiPersonalityId = personality->id;
        chosen.aiName = personality->character.name;
    }
    chosen.side = side_;
    return chosen;
}

// Only the deck can hold back the start: a custom deck needs a pick, while a missing opponent
// counts as random.
bool GameModeDialog::canStart() const {
    return randomDeck_ || deck_.has_value();
}

// Drops the pick together with its castle card. Going back to the custom deck therefore starts
// without a deck, and canStart() is false until one is picked again.
void GameModeDialog::chooseRandomDeck() {
    randomDeck_ = true;
    deck_.reset();
    castle_.reset();
    deckList_->setCurrentIndex(-1);
    refresh();
}

// Returns false and changes nothing when there is no deck to offer. On success a pick made earlier
// is kept, so a second click on the row does not lose it.
bool GameModeDialog::chooseCustomDeck() {
    if (!data_.decks || data_.decks->empty())
        return false;
    randomDeck_ = false;
    refresh();
    return true;
}

// Ignores an index outside the vector, including the -1 of an empty list. It does not switch
// randomDeck_ off: a pick made while the random deck is on has no effect on selection() until
// chooseCustomDeck() is called.
void GameModeDialog::pickDeck(int index) {
    if (!data_.decks || index < 0 || index >= static_cast<int>(data_.decks->size()))
        return;
    // The lookup may throw, so its result goes into a local first. deck_ and castle_ then change
    // together or not at all, and a castle card never belongs to another deck.
    std::optional<std::string> castle;
    try {
        castle = castleOf_((*data_.decks)[static_cast<std::size_t>(index)].id);
    } catch (const std::exception&) {
        return;  // a pick whose deck cannot be read is not applied
    }
    deck_ = index;
    castle_ = std::move(castle);
    // Changes nothing after a click in the list, but brings the list in step when the method is
    // called from code.
    deckList_->setCurrentIndex(index);
    refresh();
}

void GameModeDialog::chooseRandomOpponent() {
    randomOpponent_ = true;
    opponent_.reset();
    opponentList_->setCurrentIndex(-1);
    refresh();
}

// Unlike chooseCustomDeck() this has no test for an empty list, because a start without a picked
// opponent is allowed.
void GameModeDialog::chooseOpponent() {
    randomOpponent_ = false;
    refresh();
}

void GameModeDialog::pickOpponent(int index) {
    if (!data_.personalities || index < 0 || index >= static_cast<int>(data_.personalities->size()))
        return;
    opponent_ = index;
    opponentList_->setCurrentIndex(index);
    refresh();
}

void GameModeDialog::chooseSide(PlayerSide side) {
    side_ = side;
    refresh();
}

// The layout and painting sizes are multiples of this factor, with 900 px as full size: a height
// of 720 gives 0.8, and 450 or less gives 0.5. Many sizes have a lower bound of their own so that
// they stay readable at small factors.
double GameModeDialog::scale() const {
    return clampSize(height() / 900.0, 0.5, 1.0);
}

QStringList GameModeDialog::previewTags(const AIPersonality& personality) {
    QStringList tags;
    tags << (personality.meta.tags.empty() ? QStringLiteral("Balanced")
                                           : QString::fromStdString(personality.meta.tags.front()));
    // The limits are exclusive and leave a neutral band: 0.7 adds "Aggro", 0.3 adds "Def", and
    // values from 0.4 to 0.6 add nothing.
    const double aggression = personality.strategy.aggressionLevel;
    if (aggression > 0.6)
        tags << QStringLiteral("Aggro");
    else if (aggression < 0.4)
        tags << QStringLiteral("Def");
    return tags;
}

// Guards paintPreview(), which dereferences opponent_ and data_.personalities without a test.
// placeParts() asks the same question before it reserves space, so layout and painting agree.
// Below 400 px of height the preview is left out.
bool GameModeDialog::showsPreview() const {
    return !randomOpponent_ && opponent_ && data_.personalities && !isVeryCompact();
}

// Uses the height measured by the last layout pass. The width is 90 % of the window within 280 to
// 420: a window 400 wide gives 360. placeParts() repeats these formulas, so a change has to be
// made in both places.
QRect GameModeDialog::dialogRect() const {
    const double w = clampSize(0.9 * width(), 280, 420);
    const double h = std::min(0.85 * height(), contentHeight_);
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h).toRect();
}

// Sets the visibility of the lists before the layout, because placeParts() skips hidden ones. The
// whole method can run any number of times, as it only copies state to the widgets.
void GameModeDialog::refresh() {
    const quint32 primary = isDemo_ ? theme::colors::modeDemoPrimary : theme::colors::modeFullPrimary;
    const bool haveDecks = data_.decks && !data_.decks->empty();
    customDeckRow_->setEnabled(haveDecks);
    customDeckRow_->setSubtitle(haveDecks ? QString() : QStringLiteral("No saved decks found"));
    randomDeckRow_->setChosen(randomDeck_);
    customDeckRow_->setChosen(!randomDeck_);
    deckList_->setVisible(!randomDeck_);
    randomOpponentRow_->setChosen(randomOpponent_);
    chooseOpponentRow_->setChosen(!randomOpponent_);
    opponentList_->setVisible(!randomOpponent_);
    for (PlayerSide side : {PlayerSide::random, PlayerSide::sun, PlayerSide::moon})
        sideButton(side)->setChosen(side == side_);
    start_->setEnabled(canStart());
    start_->setColor(canStart() ? primary : theme::colors::plainButton);
    // The layout depends on the choices as well as on the window size, for instance when the
    // preview appears. The handler does not use its event, so null will do.
    resizeEvent(nullptr);
    // Headings, preview and frame are painted by the dialog itself and not by child widgets, so it
    // has to be repainted too.
    update();
}

// Walks down the dialog with y, starting from a dialog top of 0. With apply false it moves no
// widget but still writes headings_ and previewBox_. Example: 900 px high, decks saved, no
// preview: the factor is 1, the header and gap give 64, the deck part ends at 200, the opponent
// part at 336, the sides at 436 and the footer at 496, which is returned.
double GameModeDialog::placeParts(bool apply) {
    const double s = scale();
    const double w = clampSize(0.9 * width(), 280, 420);
    const double left = (width() - w) / 2 + 16 * s;
    const double inner = w - 32 * s;
    const double sectionGap = (isVeryCompact() ? 4 : isCompact() ? 8 : 16) * s;
    const bool subtitles = !isCompact();
    const double rowHeight = std::max(30.0, (subtitles ? 50 : 38) * s);
    const double plainRow = std::max(30.0, 38 * s);
    const double headerHeight = std::max(24.0, 48 * s);
    const double headingHeight = std::max(16.0, 24 * s);
    double y = headerHeight + sectionGap;
    // Advances y in both passes, so the measured height and the real placement cannot differ.
    // Under 500 px of height subtitles are off and each row gets the plain height.
    const auto row = [&](SetupChoiceButton* button, bool hasSubtitle) {
        const double height = hasSubtitle && subtitles ? rowHeight : plainRow;
        if (apply) {
            button->setScale(s);
            button->setShowsSubtitle(subtitles);
            button->setGeometry(QRectF(left, y, inner, height).toRect());
        }
        y += height + 4 * s;
    };
    // Puts a list into the free right part of its row, centred vertically. The row must already
    // have its geometry, so this comes after row(). isHidden() is used because isVisible() is
    // false for a child until its window is shown, which would skip the list during the
    // constructor.
    const auto trailing = [&](SetupChoiceButton* owner, QComboBox* list) {
        if (!apply || list->isHidden())
            return;
        const QRect free = owner->trailingRect().translated(owner->pos());
        const int listHeight = std::min(free.height(), static_cast<int>(std::max(24.0, 30 * s)));
        list->setGeometry(free.left(), owner->geometry().center().y() - listHeight / 2, free.width(), listHeight);
    };
    // Deck.
    headings_[0] = y;
    y += headingHeight;
    row(randomDeckRow_, true);
    // With saved decks the subtitle is empty and the row stays low; the tall form is for the "No
    // saved decks found" text.
    row(customDeckRow_, !customDeckRow_->subtitle().isEmpty() && randomDeck_);
    trailing(customDeckRow_, deckList_);
    y += sectionGap;
    // Opponent.
    headings_[1] = y;
    y += headingHeight;
    row(randomOpponentRow_, true);
    row(chooseOpponentRow_, false);
    trailing(chooseOpponentRow_, opponentList_);
    // A null box tells paintEvent() that no space was reserved for the preview.
    previewBox_ = QRectF();
    if (showsPreview()) {
        previewBox_ = QRectF(left + 12 * s, y, inner - 12 * s, std::max(40.0, 52 * s));
        y += previewBox_.height() + 4 * s;
    }
    y += sectionGap;
    // Side.
    headings_[2] = y;
    y += headingHeight;
    const double chipHeight = isVeryCompact() ? plainRow : std::max(44.0, 60 * s);
    // Three chips share the width left by two gaps: with an inner width of 388 and a factor of 1,
    // (388 - 16) / 3 = 124 each.
    const double third = (inner - 2 * 8 * s) / 3;
    for (int index = 0; index < 3; ++index)
        if (apply) {
            sides_[index]->setScale(s);
            sides_[index]->setSideBySide(isVeryCompact());
            sides_[index]->setGeometry(QRectF(left + index * (third + 8 * s), y, third, chipHeight).toRect());
        }
    y += chipHeight + sectionGap;
    // Footer.
    const double buttonHeight = std::max(28.0, 36 * s);
    y += 12 * s;
    const double footerTop = y;
    y += buttonHeight + 12 * s;
    if (apply) {
        // The same centring and 85 % cap as in dialogRect(), with y as the content height: 496 in
        // a 900 px window puts the top at 202.
        const double top = (height() - std::min(0.85 * height(), y)) / 2;
        const double bottom = top + std::min(0.85 * height(), y);
        // When everything fits, both terms are equal: 202 + 448 and 698 - 12 - 36 are both 650.
        // When the cap is lower than the content, the second term is smaller and keeps the buttons
        // inside the bottom border.
        const double buttonsTop = std::min(top + footerTop, bottom - 12 * s - buttonHeight);
        const double right = left + inner;
        start_->setGeometry(
            QRectF(right - 150 * std::max(s, 0.8), buttonsTop, 150 * std::max(s, 0.8), buttonHeight).toRect());
        // Measured from the left edge of the start button, so that one has to be placed first.
        // Both buttons already include top and are left out of the move below.
        cancel_->setGeometry(QRectF(start_->geometry().left() - 8 - 90, buttonsTop, 90, buttonHeight).toRect());
        // Every part so far was placed from the dialog's top at 0: move them to the dialog's box.
        for (QWidget* part :
             std::initializer_list<QWidget*>{randomDeckRow_, customDeckRow_, deckList_, randomOpponentRow_,
                                             chooseOpponentRow_, opponentList_, sides_[0], sides_[1], sides_[2]})
            part->move(part->x(), part->y() + static_cast<int>(top));
        // This pass computed the painted parts from 0 again, so top is added exactly once. From
        // here on they are in window coordinates, as paintEvent() expects.
        previewBox_.translate(0, top);
        for (double& heading : headings_)
            heading += top;
    }
    return y;
}

// The measuring pass has to come first, and the applying pass last: only the latter leaves
// headings_ and previewBox_ shifted to the dialog's box.
void GameModeDialog::resizeEvent(QResizeEvent*) {
    contentHeight_ = placeParts(false);
    placeParts(true);
}

// May only be called while showsPreview() is true, since the next line dereferences the opponent
// index and the personalities directly.
void GameModeDialog::paintPreview(QPainter& painter, const QRectF& box) const {
    const AIPersonality& personality = *(*data_.personalities)[static_cast<std::size_t>(*opponent_)];
    const double s = scale();
    const QColor primary = theme::argb(isDemo_ ? theme::colors::modeDemoPrimary : theme::colors::modeFullPrimary);
    const QColor accent = theme::argb(isDemo_ ? theme::colors::modeDemoAccent : theme::colors::modeFullAccent);
    painter.setPen(QPen(theme::withAlpha(accent, 0.3), 1));
    painter.setBrush(theme::withAlpha(primary, 0.1));
    painter.drawRoundedRect(box, 8 * s, 8 * s);
    const QRectF inner = box.adjusted(10 * s, 6 * s, -10 * s, -6 * s);
    const QString bio = QString::fromStdString(personality.character.lore.shortBio);
    // Without a bio the name and tags get the full width, otherwise the left half.
    const double leftWidth = bio.isEmpty() ? inner.width() : inner.width() * 0.5;
    // Name and stars.
    const QFont name = theme::plainFont(std::max(10.0, 13 * s), true);
    const QString stars = difficultyStars(personality.meta.difficulty);
    const QFont starFont = theme::plainFont(std::max(9.0, 11 * s));
    const double starsWidth = QFontMetricsF(starFont).horizontalAdvance(stars);
    // The stars keep their full width and the name gives way: it is cut to what remains after the
    // stars and a gap of 6. The bound of 0 covers a box narrower than the stars.
    const QString shownName = QFontMetricsF(name).elidedText(QString::fromStdString(personality.character.name),
                                                             Qt::ElideRight, std::max(0.0, leftWidth - starsWidth - 6));
    const double nameWidth = QFontMetricsF(name).horizontalAdvance(shownName);
    const double lineHeight = QFontMetricsF(name).height();
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(inner.left(), inner.top(), nameWidth + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     shownName);
    painter.setFont(starFont);
    painter.setPen(theme::argb(theme::colors::modeStar));
    painter.drawText(QRectF(inner.left() + nameWidth + 6, inner.top(), starsWidth + 1, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, stars);
    // Tags.
    const QFont tagFont = theme::plainFont(std::max(8.0, 10 * s), true);
    double x = inner.left();
    const double tagTop = inner.top() + lineHeight + 4 * s;
    const double tagHeight = QFontMetricsF(tagFont).height() + 4 * s;
    for (const QString& tag : previewTags(personality)) {
        // The remaining width is reduced by the chip's side padding of 12 * s before the text is
        // cut, so that the finished chip ends within the left part.
        const QString shown = QFontMetricsF(tagFont).elidedText(tag, Qt::ElideRight,
                                                                std::max(0.0, inner.left() + leftWidth - x - 12 * s));
        const double tagWidth = QFontMetricsF(tagFont).horizontalAdvance(shown) + 12 * s;
        // Stops at the first tag without room, so the later tags are the ones dropped. The extra 1
        // allows for rounding in the text widths.
        if (shown.isEmpty() || x + tagWidth > inner.left() + leftWidth + 1)
            break;
        const QRectF chip(x, tagTop, tagWidth, tagHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(primary, 0.3));
        painter.drawRoundedRect(chip, 4 * s, 4 * s);
        painter.setFont(tagFont);
        painter.setPen(accent);
        painter.drawText(chip, Qt::AlignCenter, shown);
        x += tagWidth + 4 * s;
    }
    // The short bio on the right, two lines at most.
    if (!bio.isEmpty()) {
        QFont italic = theme::plainFont(std::max(8.0, 10 * s));
        italic.setItalic(true);
        const QRectF bioBox(inner.left() + leftWidth + 8 * s, inner.top(), inner.width() - leftWidth - 8 * s,
                            inner.height());
        const QFontMetricsF metrics(italic);
        // Fill the first line with whole words, and cut the second with an ellipsis.
        const QStringList words = bio.split(u' ', Qt::SkipEmptyParts);
        QString first;
        int used = 0;
        // After the loop, used is the index of the first word that did not fit. If two of three
        // words fit, used is 2 and only the third goes to the second line; if all fit, the second
        // line is empty and is not drawn.
        for (; used < words.size(); ++used) {
            const QString next = first.isEmpty() ? words[used] : first + u' ' + words[used];
            if (metrics.horizontalAdvance(next) > bioBox.width())
                break;
            first = next;
        }
        const QString second = metrics.elidedText(words.mid(used).join(u' '), Qt::ElideRight, bioBox.width());
        painter.setFont(italic);
        painter.setPen(theme::argb(theme::colors::softText));
        // first is empty when even the first word is too wide. The whole bio is then cut to a
        // single line, and the second line is skipped below.
        painter.drawText(QRectF(bioBox.left(), bioBox.top(), bioBox.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         first.isEmpty() ? metrics.elidedText(bio, Qt::ElideRight, bioBox.width()) : first);
        if (!first.isEmpty() && !second.isEmpty())
            painter.drawText(QRectF(bioBox.left(), bioBox.top() + metrics.height(), bioBox.width(), metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, second);
    }
}

void GameModeDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Darkens the whole window behind the box, since the dialog widget covers more than the box it
    // draws.
    painter.fillRect(rect(), theme::argb(theme::colors::modeShade));
    const double s = scale();
    const QRectF box = dialogRect();
    const QColor primary = theme::argb(isDemo_ ? theme::colors::modeDemoPrimary : theme::colors::modeFullPrimary);
    const QColor accent = theme::argb(isDemo_ ? theme::colors::modeDemoAccent : theme::colors::modeFullAccent);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, theme::argb(isDemo_ ? theme::colors::modeDemoBackdrop : theme::colors::modeFullBackdrop));
    fill.setColorAt(1, Qt::black);
    // Painted before the box, so that the box covers the inner part of the shadow.
    paintBoxShadow(painter, box, 12 * s, {theme::withAlpha(primary, 0.3), 0, 20, {}});
    painter.setPen(QPen(accent, clampSize(2 * s, 1, 2)));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 12 * s, 12 * s);
    // Header: icon and title, a line under it.
    const double headerHeight = std::max(24.0, 48 * s);
    // The header and heading heights repeat the formulas of placeParts(). They have to stay equal,
    // or the lines and titles would no longer match the rows.
    const double titleSize = std::max(12.0, 18 * s);
    painter.setPen(accent);
    painter.setFont(theme::iconFont(titleSize + 4));
    const QRectF header(box.left() + 16 * s, box.top(), box.width() - 32 * s, headerHeight);
    painter.drawText(QRectF(header.left(), header.top(), titleSize + 6, header.height()), Qt::AlignCenter,
                     theme::icon(isDemo_ ? theme::icons::gameController : theme::icons::bug));
    QFont title = theme::plainFont(titleSize, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5 * s);
    painter.setFont(title);
    // Starts 8 px after the icon's field, which is titleSize + 6 wide.
    const QRectF titleBox = header.adjusted(titleSize + 14, 0, 0, 0);
    painter.drawText(
        titleBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(title).elidedText(isDemo_ ? QStringLiteral("DEMO MODE") : QStringLiteral("DEBUG GAME SETUP"),
                                        Qt::ElideRight, titleBox.width()));
    painter.setPen(QPen(theme::withAlpha(accent, 0.3), 1));
    painter.drawLine(QPointF(box.left() + 1, box.top() + headerHeight),
                     QPointF(box.right() - 1, box.top() + headerHeight));
    // Taken from the placed start button, so the line follows the footer when the height cap moves
    // it up.
    const double footerLine = start_->geometry().top() - 12 * s;
    painter.drawLine(QPointF(box.left() + 1, footerLine), QPointF(box.right() - 1, footerLine));
    // Section headings: an icon and a bold title.
    const double headingHeight = std::max(16.0, 24 * s);
    const QFont headingFont = theme::plainFont(std::max(10.0, 12 * s), true);
    const std::pair<char16_t, QString> headings[3] = {{0xe41d, QStringLiteral("YOUR DECK")},
                                                      {theme::icons::robot, QStringLiteral("AI OPPONENT")},
                                                      {0xe55f, QStringLiteral("YOUR SIDE")}};
    // The order of the titles matches the indexes placeParts() fills: 0 deck, 1 opponent, 2 side.
    for (int index = 0; index < 3; ++index) {
        const QRectF line(box.left() + 16 * s, headings_[index], box.width() - 32 * s, headingHeight - 4 * s);
        painter.setPen(accent);
        painter.setFont(theme::iconFont(std::max(12.0, 16 * s)));
        painter.drawText(QRectF(line.left(), line.top(), 20 * s + 4, line.height()), Qt::AlignCenter,
                         theme::icon(headings[index].first));
        painter.setFont(headingFont);
        painter.drawText(line.adjusted(24 * s + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, headings[index].second);
    }
    // Needs both tests: the box shows that the last layout reserved space, and showsPreview() that
    // the data paintPreview() reads is there.
    if (!previewBox_.isNull() && showsPreview())
        paintPreview(painter, previewBox_);
}

}  // namespace quorvane

#include "ui/game/game_mode_dialog.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "content/database_helper.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "ui/game/choice_list_delegate.h"
#include "ui/game/selection_popup.h"
#include "ui/layout_clamp.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr quint32 kStarAmber = 0xFFFFCA28;
constexpr quint32 kFullDeckGreen = 0xFF66BB6A;
constexpr quint32 kShortDeckOrange = 0xFFFFA726;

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
    list.setStyleSheet(
        QStringLiteral("QComboBox { color: #FFFFFF; background: rgba(0, 0, 0, 90); border: 1px solid %1;"
                       " border-radius: 6px; padding: 2px 8px; }"
                       "QComboBox:disabled { color: #9E9E9E; }"
                       "QComboBox QAbstractItemView { color: #FFFFFF; background: #212121; border: 1px solid %1;"
                       " selection-background-color: %2; selection-color: #FFFFFF; outline: 0; }")
            .arg(cssColor(accent, 0.3), cssColor(primary, 0.3)));
    QPalette palette = list.palette();
    palette.setColor(QPalette::PlaceholderText, theme::argb(0xFF9E9E9E));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    list.setPalette(palette);
    list.setItemDelegate(new ChoiceListDelegate(primary, &list));
}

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
        std::vector<DeckChoice> decks;
        for (const DbRow& row : DatabaseHelper::instance().getAllDecks()) {
            if (!row.is_object() || !row.contains("deck_id") || !row["deck_id"].is_number_integer())
                continue;
            DeckChoice deck;
            deck.id = row["deck_id"].get<std::int64_t>();
            if (row.contains("deck_name") && row["deck_name"].is_string())
                deck.name = row["deck_name"].get<std::string>();
            if (row.contains("total_cards") && row["total_cards"].is_number_integer())
                deck.totalCards =
                    static_cast<int>(std::clamp<std::int64_t>(row["total_cards"].get<std::int64_t>(), 0, 100000));
            decks.push_back(std::move(deck));
        }
        data.decks = std::move(decks);
    } catch (const std::exception& error) {
        Log::line("GameModeDialog", std::string("Saved decks could not be read: ") + error.what());
    }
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
    if (!castleOf_) {
        castleOf_ = [](std::int64_t deckId) -> std::optional<std::string> {
            const std::optional<StoredDeck> deck = DatabaseHelper::instance().loadDeckById(deckId);
            return deck ? deck->castleCardId : std::nullopt;
        };
    }
    const quint32 primary = isDemo_ ? 0xFF673AB7 : 0xFFFF9800;
    const auto make = [this](const QString& label, char16_t icon, quint32 color, auto press) {
        auto* button = new GameActionButton(label, icon, color, this);
        connect(button, &QAbstractButton::clicked, this, press);
        return button;
    };
    randomDeckButton_ = make(QStringLiteral("Random Deck"), 0xe043, primary, [this] { chooseRandomDeck(); });
    customDeckButton_ = make(QStringLiteral("Custom Deck"), 0xe41d, primary, [this] { chooseCustomDeck(); });
    randomOpponentButton_ =
        make(QStringLiteral("Random Opponent"), 0xe043, primary, [this] { chooseRandomOpponent(); });
    chooseOpponentButton_ = make(QStringLiteral("Choose Opponent"), 0xe7fd, primary, [this] { chooseOpponent(); });
    sides_[0] = make(QStringLiteral("Random"), 0xe043, primary, [this] { chooseSide(PlayerSide::random); });
    sides_[1] = make(QStringLiteral("Sun (1st)"), 0xe518, 0xFFFFC107, [this] { chooseSide(PlayerSide::sun); });
    sides_[2] = make(QStringLiteral("Moon (2nd)"), 0xe3a8, 0xFF64B5F6, [this] { chooseSide(PlayerSide::moon); });
    cancel_ = make(QStringLiteral("Cancel"), 0, 0xFF424242, [this] {
        hide();
        deleteLater();
    });
    start_ = make(QStringLiteral("START GAME"), 0xe037, primary, [this] {
        if (!canStart())
            return;
        const GameModeSelection chosen = selection();
        hide();
        deleteLater();
        if (onSelected_)
            onSelected_(chosen);
    });
    deckList_ = new QComboBox(this);
    opponentList_ = new QComboBox(this);
    connect(deckList_, &QComboBox::activated, this, [this](int index) { pickDeck(index); });
    connect(opponentList_, &QComboBox::activated, this, [this](int index) { pickOpponent(index); });

    data_ = loader ? loader() : GameModeDialogData{};
    const quint32 accent = isDemo_ ? 0xFF9575CD : 0xFFFFB74D;
    styleChoiceList(*deckList_, primary, accent);
    styleChoiceList(*opponentList_, primary, accent);
    if (data_.decks)
        for (const DeckChoice& deck : *data_.decks) {
            const QString name = QString::fromStdString(deck.name);
            const QString count = QStringLiteral("%1 %2")
                                      .arg(deck.totalCards)
                                      .arg(deck.totalCards >= 60 ? QStringLiteral("✓") : QStringLiteral("⚠"));
            deckList_->addItem(name + QStringLiteral("  (") + count + QStringLiteral(")"));
            const int row = deckList_->count() - 1;
            deckList_->setItemData(row, name, ChoiceListDelegate::kLabelRole);
            deckList_->setItemData(row, count, ChoiceListDelegate::kNoteRole);
            deckList_->setItemData(row, theme::argb(deck.totalCards >= 60 ? kFullDeckGreen : kShortDeckOrange),
                                   ChoiceListDelegate::kNoteColorRole);
        }
    if (data_.personalities)
        for (const auto& personality : *data_.personalities) {
            const std::string& title = personality->character.title;
            const QString label = QString::fromStdString(title.empty() ? personality->character.name : title);
            const QString stars = difficultyStars(personality->meta.difficulty);
            opponentList_->addItem(label + QStringLiteral("  ") + stars);
            const int row = opponentList_->count() - 1;
            opponentList_->setItemData(row, label, ChoiceListDelegate::kLabelRole);
            opponentList_->setItemData(row, stars, ChoiceListDelegate::kNoteRole);
            opponentList_->setItemData(row, theme::argb(kStarAmber), ChoiceListDelegate::kNoteColorRole);
        }
    deckList_->setCurrentIndex(-1);
    deckList_->setPlaceholderText(QStringLiteral("Select deck..."));
    opponentList_->setCurrentIndex(-1);
    opponentList_->setPlaceholderText(data_.personalities ? QStringLiteral("Select opponent...")
                                                          : QStringLiteral("Opponents unavailable"));
    refresh();
}

GameActionButton* GameModeDialog::sideButton(PlayerSide side) const {
    return sides_[side == PlayerSide::random ? 0 : side == PlayerSide::sun ? 1 : 2];
}

GameModeSelection GameModeDialog::selection() const {
    GameModeSelection chosen;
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

bool GameModeDialog::canStart() const {
    return randomDeck_ || deck_.has_value();
}

void GameModeDialog::chooseRandomDeck() {
    randomDeck_ = true;
    deck_.reset();
    castle_.reset();
    deckList_->setCurrentIndex(-1);
    refresh();
}

bool GameModeDialog::chooseCustomDeck() {
    if (!data_.decks || data_.decks->empty())
        return false;
    randomDeck_ = false;
    refresh();
    return true;
}

void GameModeDialog::pickDeck(int index) {
    if (!data_.decks || index < 0 || index >= static_cast<int>(data_.decks->size()))
        return;
    std::optional<std::string> castle;
    try {
        castle = castleOf_((*data_.decks)[static_cast<std::size_t>(index)].id);
    } catch (const std::exception&) {
        return;  // a pick whose deck cannot be read is not applied
    }
    deck_ = index;
    castle_ = std::move(castle);
    deckList_->setCurrentIndex(index);
    refresh();
}

void GameModeDialog::chooseRandomOpponent() {
    randomOpponent_ = true;
    opponent_.reset();
    opponentList_->setCurrentIndex(-1);
    refresh();
}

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

QRect GameModeDialog::dialogRect() const {
    const double w = clampSize(0.9 * width(), 280, 420);
    const double h = std::min(0.85 * height(), 520.0);
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h).toRect();
}

void GameModeDialog::refresh() {
    const quint32 primary = isDemo_ ? 0xFF673AB7 : 0xFFFF9800;
    const bool haveDecks = data_.decks && !data_.decks->empty();
    customDeckButton_->setEnabled(haveDecks);
    customDeckButton_->setToolTip(haveDecks ? QString() : QStringLiteral("No saved decks found"));
    randomDeckButton_->setColor(randomDeck_ ? primary : 0xFF424242);
    customDeckButton_->setColor(!randomDeck_ ? primary : 0xFF424242);
    deckList_->setVisible(!randomDeck_);
    randomOpponentButton_->setColor(randomOpponent_ ? primary : 0xFF424242);
    chooseOpponentButton_->setColor(!randomOpponent_ ? primary : 0xFF424242);
    opponentList_->setVisible(!randomOpponent_);
    for (PlayerSide side : {PlayerSide::random, PlayerSide::sun, PlayerSide::moon})
        sideButton(side)->setActive(side == side_);
    start_->setEnabled(canStart());
    start_->setColor(canStart() ? primary : 0xFF424242);
    resizeEvent(nullptr);
    update();
}

void GameModeDialog::resizeEvent(QResizeEvent*) {
    const QRect box = dialogRect();
    const double s = clampSize(height() / 900.0, 0.5, 1.0);
    const int left = box.left() + 16;
    const int inner = box.width() - 32;
    const int half = (inner - 8) / 2;
    const int row = static_cast<int>(34 * std::max(s, 0.8));
    int y = box.top() + 64;
    randomDeckButton_->setGeometry(left, y + 20, half, row);
    customDeckButton_->setGeometry(left + half + 8, y + 20, half, row);
    deckList_->setGeometry(left, y + 24 + row, inner, 28);
    y += 24 + row + (randomDeck_ ? 0 : 32) + 20;
    randomOpponentButton_->setGeometry(left, y + 20, half, row);
    chooseOpponentButton_->setGeometry(left + half + 8, y + 20, half, row);
    opponentList_->setGeometry(left, y + 24 + row, inner, 28);
    y += 24 + row + (randomOpponent_ ? 0 : 32) + 20;
    const int third = (inner - 12) / 3;
    for (int index = 0; index < 3; ++index)
        sides_[index]->setGeometry(left + index * (third + 6), y + 20, third, row);
    cancel_->setGeometry(box.right() - 16 - 150 - 8 - 90, box.bottom() - 16 - 36, 90, 36);
    start_->setGeometry(box.right() - 16 - 150, box.bottom() - 16 - 36, 150, 36);
}

void GameModeDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
    const QRect box = dialogRect();
    const QColor primary = theme::argb(isDemo_ ? 0xFF673AB7 : 0xFFFF9800);
    const QColor accent = theme::argb(isDemo_ ? 0xFF9575CD : 0xFFFFB74D);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, theme::argb(isDemo_ ? 0xFF311B92 : 0xFF212121));
    fill.setColorAt(1, Qt::black);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 12, 12);
    painter.setPen(accent);
    painter.setFont(theme::displayFont(18, 700));
    painter.drawText(QRect(box.left() + 16, box.top() + 12, box.width() - 32, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     isDemo_ ? QStringLiteral("DEMO MODE") : QStringLiteral("DEBUG GAME SETUP"));
    painter.setFont(theme::displayFont(12, 700));
    const auto heading = [&](const QWidget* under, const QString& text) {
        painter.drawText(QRect(box.left() + 16, under->geometry().top() - 20, box.width() - 32, 18),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    heading(randomDeckButton_, QStringLiteral("YOUR DECK"));
    heading(randomOpponentButton_, QStringLiteral("AI OPPONENT"));
    heading(sides_[0], QStringLiteral("YOUR SIDE"));
    painter.setPen(QColor(0x9E, 0x9E, 0x9E));
    painter.setFont(QFont(font().family(), 9));
    if (!data_.decks || data_.decks->empty())
        painter.drawText(QRect(customDeckButton_->geometry().left(), customDeckButton_->geometry().bottom() + 2,
                               customDeckButton_->width(), 16),
                         Qt::AlignCenter, QStringLiteral("No saved decks found"));
    if (!randomOpponent_ && opponent_ && data_.personalities) {
        const auto& personality = (*data_.personalities)[static_cast<std::size_t>(*opponent_)];
        const QString name = QString::fromStdString(personality->character.name) + QStringLiteral("  ");
        const QRect line(box.left() + 16, opponentList_->geometry().bottom() + 2, box.width() - 32, 16);
        painter.setPen(Qt::white);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.setPen(theme::argb(kStarAmber));
        painter.drawText(line.adjusted(painter.fontMetrics().horizontalAdvance(name), 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, difficultyStars(personality->meta.difficulty));
    }
    Q_UNUSED(primary);
}

}  // namespace quorvane

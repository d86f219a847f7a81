#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "ui/game/game_mode_selection.h"

class QComboBox;
class QPainter;

namespace quorvane {

class GameActionButton;
class SetupChoiceButton;
struct AIPersonality;

// One saved deck as the setup dialog lists it.
struct DeckChoice {
    std::int64_t id = 0;
    std::string name;
    int totalCards = 0;
};

// The data of the setup dialog, loaded apart: a failure of one source leaves only its own list empty.
struct GameModeDialogData {
    std::optional<std::vector<DeckChoice>> decks;  // none: the store failed
    std::optional<std::vector<std::shared_ptr<const AIPersonality>>> personalities;
};

// The in-window dialog that sets up a match against the computer (a tap outside it does nothing): deck
// (random or a saved one), opponent (random or chosen, with a preview of the chosen one) and side
// (random, Sun or Moon), as radio rows with subtitles and three side chips. START GAME hands the
// `GameModeSelection` to `onSelected`; Cancel closes without one. The demo flag changes only the title,
// its icon and the colours. The dialog is as tall as its content, at most 85 % of the window.
class GameModeDialog : public QWidget {
    Q_OBJECT

public:
    using Loader = std::function<GameModeDialogData()>;
    // Reads the saved decks from the local store and the enabled personalities, each guarded.
    static GameModeDialogData loadFromStores();
    // The castle card stored with a deck, read when the deck is picked; none when it is gone.
    using CastleLookup = std::function<std::optional<std::string>(std::int64_t deckId)>;

    GameModeDialog(bool isDemo, std::function<void(GameModeSelection)> onSelected, QWidget* parent,
                   Loader loader = loadFromStores, CastleLookup castleOf = {});

    // The selection START GAME would give now.
    GameModeSelection selection() const;
    bool canStart() const;
    // Choices, as a click on the dialog makes them.
    void chooseRandomDeck();
    bool chooseCustomDeck();
    void pickDeck(int index);
    void chooseRandomOpponent();
    void chooseOpponent();
    void pickOpponent(int index);
    void chooseSide(PlayerSide side);
    const GameModeDialogData& data() const { return data_; }
    GameActionButton* startButton() const { return start_; }
    GameActionButton* cancelButton() const { return cancel_; }
    SetupChoiceButton* sideButton(PlayerSide side) const;
    SetupChoiceButton* customDeckRow() const { return customDeckRow_; }
    // The chosen opponent's tags as the preview shows them: the first meta tag (or "Balanced"), then
    // "Aggro" or "Def" by the aggression level.
    static QStringList previewTags(const AIPersonality& personality);
    // Whether the preview of the chosen opponent shows now.
    bool showsPreview() const;
    QComboBox* deckList() const { return deckList_; }
    QComboBox* opponentList() const { return opponentList_; }
    QRect dialogRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Places the parts for the window's size and returns the dialog's content height.
    double placeParts(bool apply);
    double scale() const;
    bool isCompact() const { return height() < 500; }
    bool isVeryCompact() const { return height() < 400; }
    void paintPreview(QPainter& painter, const QRectF& box) const;

    bool isDemo_;
    std::function<void(GameModeSelection)> onSelected_;
    CastleLookup castleOf_;
    GameModeDialogData data_;
    bool randomDeck_ = true;
    std::optional<int> deck_;
    std::optional<std::string> castle_;
    bool randomOpponent_ = true;
    std::optional<int> opponent_;
    PlayerSide side_ = PlayerSide::random;

    SetupChoiceButton* randomDeckRow_;
    SetupChoiceButton* customDeckRow_;
    QComboBox* deckList_;
    SetupChoiceButton* randomOpponentRow_;
    SetupChoiceButton* chooseOpponentRow_;
    QComboBox* opponentList_;
    SetupChoiceButton* sides_[3];
    // Where placeParts put the painted parts.
    double contentHeight_ = 0;
    QRectF previewBox_;
    double headings_[3] = {0, 0, 0};
    GameActionButton* start_;
    GameActionButton* cancel_;
};

}  // namespace quorvane

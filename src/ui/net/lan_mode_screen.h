#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "content/database_helper.h"
#include "ui/game/game_mode_selection.h"
#include "ui/net/lan_host_screen.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class GameActionButton;
class PageTitleBar;

// A framed choice with a title and a subtitle, drawn chosen (tinted, bordered) or not; a disabled one is
// drawn at half opacity and takes no taps.
class ChoiceTile : public QAbstractButton {
    Q_OBJECT

public:
    ChoiceTile(const QString& title, char16_t icon, quint32 accent, QWidget* parent);
    void setSubtitle(const QString& subtitle);
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    const QString& subtitle() const { return subtitle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t icon_;
    quint32 accent_;
    QString subtitle_;
    bool chosen_ = false;
};

// The page behind "/lan-mode": the player's name, a random or saved deck and a side, then Host Game or
// Join Game, which push the host or join screen on top of it with those choices (kept for the return).
class LanModeScreen : public QWidget {
    Q_OBJECT

public:
    explicit LanModeScreen(QWidget* parent = nullptr);

    // The choices as the buttons hand them on now (the side only when hosting).
    LanPlayChoice choice(bool hosting) const;
    void navigateHost();
    void navigateJoin();

    QLineEdit* nameField() const { return name_; }
    ChoiceTile* randomDeckTile() const { return random_; }
    ChoiceTile* savedDeckTile() const { return saved_; }
    QComboBox* deckBox() const { return decks_; }
    ChoiceTile* sideChip(PlayerSide side) const;
    GameActionButton* hostButton() const { return host_; }
    GameActionButton* joinButton() const { return join_; }
    bool panelsSideBySide() const { return width() > 600; }
    bool buttonsSideBySide() const { return width() > 500; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadDecks();
    void chooseDeck(int index);
    void refresh();

    NetworkPlaySources sources_;
    FullscreenAwareMixin fullscreen_{this};
    bool useRandomDeck_ = true;
    std::vector<StoredDeck> savedDecks_;
    std::optional<std::int64_t> selectedDeckId_;
    std::optional<std::string> selectedCastleCardId_;
    std::optional<std::string> selectedRelicCardId_;
    PlayerSide side_ = PlayerSide::random;
    QLineEdit* name_;
    ChoiceTile* random_;
    ChoiceTile* saved_;
    QComboBox* decks_;
    ChoiceTile* sun_;
    ChoiceTile* moon_;
    ChoiceTile* randomSide_;
    GameActionButton* host_;
    GameActionButton* join_;
    PageTitleBar* titleBar_;
    QRectF deckPanel_, sidePanel_;
};

}  // namespace quorvane

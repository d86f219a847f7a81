#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "content/database_helper.h"
#include "controller/owned_match.h"
#include "ui/game/game_mode_selection.h"

namespace quorvane {

class ActionPanel;
class GameActionButton;
class UnifiedGameController;
class PageTitleBar;
class UnifiedGameScreenBody;
struct AIPersonality;

// Where the screen of a match against the computer takes its card pool, personalities and saved decks,
// and the match context of each new match (none: the controller's own, on the process clock).
struct DebugGameplaySources {
    std::function<OwnedMatch::CardPool()> loadCards;
    std::function<std::vector<std::shared_ptr<const AIPersonality>>()> loadPersonalities;
    std::function<std::optional<StoredDeck>(std::int64_t deckId)> loadDeck;
    std::function<std::shared_ptr<MatchContext>()> makeContext;
    // A fair coin for the random side and an index below `count` for the random opponent.
    std::function<bool()> coin;
    std::function<std::size_t(std::size_t count)> pick;

    // The local store, the packaged personalities and an unseeded generator.
    static DebugGameplaySources fromStores();
};

// The choices that the start sequence makes from a selection (steps 4 to 6), apart from any widget.
struct DebugGameplayChoice {
    std::shared_ptr<const AIPersonality> personality;
    bool personIsPlayer1 = true;
    std::shared_ptr<const CardModel> champion;
    std::shared_ptr<const CardModel> castle;
    std::optional<std::vector<std::shared_ptr<const CardModel>>> deckCards;
};
DebugGameplayChoice chooseDebugGameplay(const std::optional<GameModeSelection>& selection,
                                        const OwnedMatch::CardPool& pool,
                                        const std::vector<std::shared_ptr<const AIPersonality>>& personalities,
                                        const DebugGameplaySources& sources);

// The screen on which a person plays a match against the computer: a loading view, an error view with
// Retry, and the game screen body with this screen's action panel; controller messages show in a red bar
// at the foot. It owns its controller and disposes it before making another and when it closes.
class DebugGameplayScreen : public QWidget {
    Q_OBJECT

public:
    explicit DebugGameplayScreen(std::optional<GameModeSelection> selection, QWidget* parent = nullptr);
    ~DebugGameplayScreen() override;

    // Tests and tools: the sources of every screen made afterwards; an empty set restores the stores.
    static void setSourcesForTesting(std::optional<DebugGameplaySources> sources);

    UnifiedGameController* controller() const { return controller_ ? &controller_->controller() : nullptr; }
    UnifiedGameScreenBody* body() const { return body_; }
    ActionPanel* actionPanel() const { return actionPanel_; }
    bool isLoading() const { return loading_; }
    const std::optional<std::string>& errorText() const { return error_; }
    QString messageText() const { return messageBar_->isVisible() ? messageBar_->text() : QString(); }
    GameActionButton* retryButton() const { return retry_; }
    PageTitleBar* titleBar() const { return titleBar_; }
    const std::optional<GameModeSelection>& selection() const { return selection_; }

    // Disposes the current controller and starts a new match with the same selection.
    void newGame();
    void startGame();
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> runStart();
    void showError(const std::string& text);
    void showGame();
    void dropMatch();
    void placeChildren();

    std::optional<GameModeSelection> selection_;
    DebugGameplaySources sources_;
    std::unique_ptr<OwnedMatch> controller_;
    UnifiedGameScreenBody* body_ = nullptr;
    ActionPanel* actionPanel_ = nullptr;
    bool loading_ = true;
    std::optional<std::string> error_;
    std::uint64_t generation_ = 0;
    QLabel* messageBar_;
    QTimer messageTimer_;
    GameActionButton* retry_;
    GameActionButton* back_;
    PageTitleBar* titleBar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane

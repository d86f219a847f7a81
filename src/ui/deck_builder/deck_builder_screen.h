#pragma once

#include <functional>

#include <memory>

#include <QWidget>

#include "ui/shell/fullscreen_aware.h"

class QLabel;
class QStackedWidget;
class QTabBar;
class QAbstractButton;
class QToolButton;

namespace quorvane {

class CardBrowserPanel;
class ElidedLabel;
class PageTitleBar;
class CardPreviewOverlay;
class DatabaseHelper;
class DeckBuilderController;
class DeckPanel;

// The deck builder page ("/deck-builder"): a title bar with the deck's status chip and NEW, RANDOM, LOAD,
// SAVE and SAVE AS, and the card browser beside the deck panel (3:2 from 1000 px, a 300 px deck panel
// from 700 px, two tabs below that). It owns one controller for its whole life, rebuilds on every
// notification, asks before the deck is replaced or the page is left with unsaved changes, and reports
// every save, load and deletion in a message bar.
class DeckBuilderScreen : public QWidget {
    Q_OBJECT

public:
    enum class Layout { wide, narrowPanel, tabs };
    static Layout layoutFor(int width);

    // A screen over the process-wide store.
    explicit DeckBuilderScreen(QWidget* parent = nullptr);
    explicit DeckBuilderScreen(DatabaseHelper& store, QWidget* parent = nullptr);
    ~DeckBuilderScreen() override;

    DeckBuilderController& controller() { return *controller_; }
    CardBrowserPanel* browser() const { return browser_; }
    DeckPanel* deckPanel() const { return deckPanel_; }
    QTabBar* tabBar() const { return tabs_; }
    // The card preview, or null while none is shown.
    CardPreviewOverlay* preview() const;
    Layout currentLayout() const { return layout_; }
    // The title bar's action with that label ("NEW", "SAVE AS"), or the back button for "Back".
    QAbstractButton* action(const QString& label) const;
    QString chipName() const;
    QString chipCount() const;
    QString bodyText() const;

    void confirmNewDeck();
    void confirmRandomDeck();
    void showLoadDialog();
    void handleSave();
    void showSaveDialog();
    void confirmExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void refresh();
    void placeMain();
    void confirmReplace(bool random);
    void replaceDeck(bool random);
    // Saves the deck, first asking when that would overwrite another saved deck of the same name (Replace,
    // or save under a free name instead); `afterSaved` runs once the deck is saved.
    void saveAskingFirst(std::function<void()> afterSaved);
    void saveAndReport(const std::function<void()>& afterSaved);
    void leave();
    // Runs the controller's start-up and says which saved deck it could not open.
    void initializeAndReport();
    void showBar(const QString& text, quint32 color, int durationMs = 2000);
    // "Failed to save deck", with what the player must know when the saved data is unreadable.
    void showSaveFailure();
    // After a deck could not be loaded: which deck could not be read and what holds for the others, or the
    // store's notice when the store itself failed.
    void showLoadFailure(const std::string& deckName);
    // What follows the news of a deck that could not be read: the store's notice when it has one, else what
    // holds for the other saved decks.
    QString deckFailureReport();

    FullscreenAwareMixin fullscreen_;
    std::unique_ptr<DeckBuilderController> controller_;
    PageTitleBar* titleBar_ = nullptr;
    ElidedLabel* chipName_ = nullptr;
    QLabel* chipCount_ = nullptr;
    QLabel* chipIcon_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* loadingText_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* main_ = nullptr;
    QWidget* divider_ = nullptr;
    QTabBar* tabs_ = nullptr;
    CardBrowserPanel* browser_ = nullptr;
    DeckPanel* deckPanel_ = nullptr;
    CardPreviewOverlay* preview_ = nullptr;
    Layout layout_ = Layout::wide;
};

}  // namespace quorvane

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "content/card_loader_service.h"
#include "decks/card_filters.h"
#include "decks/deck_draft.h"
#include "foundation/json.h"

namespace quorvane {

class DatabaseHelper;

// The saved decks by whether their contents read: how many do, and the names of those that do not (most
// recently changed first).
struct DeckShelfReport {
    int readable = 0;
    std::vector<std::string> unreadable;
};

// The state behind the deck builder screen: the card pool with the browser's filters and the resulting
// list, the one deck being edited, the card preview, and the saved decks of the local store.
//
// Every operation that changes what the views show ends with `changed()`. Store operations run on the
// calling thread (the store is a local file) and never throw: failures are printed and reported as false
// or an empty list.
class DeckBuilderController : public QObject {
    Q_OBJECT

public:
    // A controller over the process-wide store.
    explicit DeckBuilderController(QObject* parent = nullptr);
    explicit DeckBuilderController(DatabaseHelper& database, QObject* parent = nullptr);
    ~DeckBuilderController() override;

    bool isLoading() const { return isLoading_; }
    // "Failed to load cards: ..." after a failed `initialize`.
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    const CardPool& allCards() const { return *allCards_; }
    const CardPool& filteredCards() const { return filteredCards_; }
    // The deck being edited; null until `initialize` has run.
    const DeckDraft* draft() const { return draft_ ? &*draft_ : nullptr; }
    const CardFilters& filters() const { return filters_; }
    const std::shared_ptr<const CardModel>& previewCard() const { return previewCard_; }
    bool isPreviewVisible() const { return isPreviewVisible_; }
    // The deck changed since it was last created, loaded or saved.
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }

    // Loads the card pool, starts an empty deck and then opens the most recently saved deck, if any.
    void initialize();
    // The name of the most recently saved deck when the last `initialize` could not open it (the empty deck
    // stays open then); none when it opened or there was none.
    const std::optional<std::string>& unreadableLatestDeck() const { return unreadableLatestDeck_; }
    void retry();

    void setSearchQuery(const std::string& query);
    void setTypeFilter(std::optional<std::string> type);
    void setKarmaFilter(std::optional<std::string> karma);
    void setSuitFilter(std::optional<std::string> suit);
    void setCostFilter(std::optional<int> cost);
    void setRarityFilter(std::optional<std::string> rarity);
    // Sets the sort key, and the direction only when one is given.
    void setSort(const std::string& sortBy, std::optional<bool> ascending = std::nullopt);
    void toggleSortDirection();
    // Drops the search text and the filters; the sort stays.
    void clearFilters();

    bool addCard(const CardModel& card);
    bool removeCard(const std::string& cardId);
    void removeAllCopies(const std::string& cardId);
    void clearDeckCards();
    void selectChampion(std::optional<std::string> cardId);
    void selectCastle(std::optional<std::string> cardId);
    void selectRelic(std::optional<std::string> cardId);
    void setDeckName(const std::string& name);
    // Starts an empty "New Deck".
    void newDeck();
    // Replaces the deck's contents with a random legal deck named "Random Deck" (not reproducible).
    void buildRandomDeck();

    void showCardPreview(std::shared_ptr<const CardModel> card);
    // Hides the preview; the card stays set until the next one is shown.
    void hideCardPreview();

    // Opens the saved deck of that name; false (deck untouched) when there is none or it cannot be read.
    // A deck whose own contents do not read is that deck's failure alone: the store's notice stays silent.
    bool loadDeck(const std::string& deckName);
    // Which saved decks read and which do not, each read in full; empty when the store fails.
    DeckShelfReport deckShelfReport();
    // Saves the deck under its name, overwriting a saved deck of that name; false when the name is blank
    // or the store fails.
    bool saveDeck();
    // Whether saving would overwrite a saved deck other than this one: the name is taken, and this deck was
    // not loaded or last saved under it.
    bool saveWouldReplaceAnotherDeck();
    // The deck's name, or that name followed by " (2)", " (3)", ..., whichever no saved deck has.
    std::string freeDeckName();
    // The saved decks' raw rows, most recently changed first; empty when the store fails.
    std::vector<Json> getAllDecks();
    // Deletes the saved decks of that name; the deck being edited is untouched.
    bool deleteDeck(const std::string& deckName);
    // What the player is told when saved decks cannot be read or saved: the store's notice
    // (DatabaseHelper::storeNotice) once the decks or the whole store proved unreadable, or while the store
    // is read-only. None otherwise (damage elsewhere in the store leaves the decks working).
    std::optional<std::string> storeNotice() const;

Q_SIGNALS:
    void changed();

private:
    void applyFilters();
    // Applies `edit` to the draft when there is one, then marks the deck unsaved and notifies.
    template <typename Edit>
    void editDraft(Edit&& edit);

    DatabaseHelper* database_;
    CardLoaderService cardLoader_;
    bool isLoading_ = true;
    std::optional<std::string> errorMessage_;
    std::shared_ptr<const CardPool> allCards_;
    CardPool filteredCards_;
    std::optional<DeckDraft> draft_;
    CardFilters filters_;
    std::shared_ptr<const CardModel> previewCard_;
    bool isPreviewVisible_ = false;
    bool hasUnsavedChanges_ = false;
    std::optional<std::string> unreadableLatestDeck_;
    // The name the deck was loaded or last saved under; none for a deck never saved.
    std::optional<std::string> storedName_;
};

}  // namespace quorvane

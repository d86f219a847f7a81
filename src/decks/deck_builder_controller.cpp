/*
 * Keeps the state of a deck editor and passes its edits, loads and saves between one draft and the
 * local store. Initialization loads the card pool first, because both the draft and the filtered
 * list are built on it, and then tries to reopen the latest saved deck. Edits mark the draft as
 * unsaved, while a successful load or save clears that mark and records the name the deck is
 * stored under. That recorded name later tells overwriting the deck itself from overwriting
 * another one. Store exceptions caught here are noted with the database, logged and turned into
 * plain return values.
 */
#include "decks/deck_builder_controller.h"

#include <algorithm>
#include <exception>
#include <set>

#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "decks/random_deck.h"
#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/random.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

constexpr std::string_view kLog = "DeckBuilderController";

// C++ exceptions carry no stack trace; the line is kept so that every failure report has the same shape.
void printFailure(const std::string& what, const std::exception& error) {
    Log::line(kLog, "ERROR " + what + ": " + error.what());
    Log::line(kLog, "Stack trace: not available");
}

// The name of a saved deck's row (empty when the row has none).
std::string storedDeckName(const DbRow& row) {
    // A missing or non-string name gives the empty text, so that get is not called on a value of
    // the wrong type, which would throw.
    const auto name = row.find("deck_name");
    return name != row.end() && name->is_string() ? name->get<std::string>() : std::string();
}

}  // namespace

DeckBuilderController::DeckBuilderController(QObject* parent)
    : DeckBuilderController(DatabaseHelper::instance(), parent) {}

// The pool starts as an empty list, not a null pointer, so reading or filtering the cards works
// before initialize has run. The draft, by contrast, does not exist until then.
DeckBuilderController::DeckBuilderController(DatabaseHelper& database, QObject* parent)
    : QObject(parent), database_(&database), cardLoader_(database), allCards_(std::make_shared<const CardPool>()) {}

DeckBuilderController::~DeckBuilderController() = default;

void DeckBuilderController::initialize() {
    // The loading state is set and the old error dropped before the first signal, so that
    // listeners see a clean loading state during a retry too.
    isLoading_ = true;
    errorMessage_.reset();
    unreadableLatestDeck_.reset();
    Q_EMIT changed();
    try {
        // If loading the cards throws, the assignment does not happen, and the previous pool and
        // draft stay in place.
        allCards_ = std::make_shared<const CardPool>(cardLoader_.getAllCards());
        draft_.emplace(allCards_);
        storedName_.reset();

        // Reopen the deck the player worked on last (saved decks that cannot be read leave the builder usable).
        std::vector<DbRow> decks = getAllDecks();
        // Only the newest deck is tried. loadDeck handles its own read failures and returns false,
        // which leaves the empty draft created above open and does not count as a failure to load
        // the cards.
        if (!decks.empty()) {
            const DbRow& latest = decks.front();
            auto name = latest.find("deck_name");
            if (name != latest.end() && name->is_string()) {
                const std::string deckName = name->get<std::string>();
                if (loadDeck(deckName))
                    Log::line(kLog, "Auto-loaded deck: " + deckName);
                else
                    unreadableLatestDeck_ = deckName;
            }
        }
        // Listeners are already notified here, and by a successful loadDeck above, while the
        // loading flag is still set. The signal after the flag is cleared is the one that
        // announces the end of loading.
        applyFilters();
        isLoading_ = false;
        Q_EMIT changed();
    } catch (const std::exception& error) {
        database_->noteFailure(error, StorePart::cards);
        printFailure("loading cards", error);
        errorMessage_ = std::string("Failed to load cards: ") + error.what();
        isLoading_ = false;
        Q_EMIT changed();
    }
}

// A successful retry starts over with a fresh draft, so edits that were not saved are lost.
void DeckBuilderController::retry() {
    initialize();
}

// The whole list is rebuilt from the full pool each time, so loosening a filter brings cards back.
// The signal is sent even when the list comes out the same.
void DeckBuilderController::applyFilters() {
    filteredCards_ = filterAndSortCards(*allCards_, filters_);
    Q_EMIT changed();
}

void DeckBuilderController::setSearchQuery(const std::string& query) {
    filters_.searchQuery = query;
    applyFilters();
}

// As with the other optional filters, passing no value lifts the filter.
void DeckBuilderController::setTypeFilter(std::optional<std::string> type) {
    filters_.type = std::move(type);
    applyFilters();
}

void DeckBuilderController::setKarmaFilter(std::optional<std::string> karma) {
    filters_.karma = std::move(karma);
    applyFilters();
}

void DeckBuilderController::setSuitFilter(std::optional<std::string> suit) {
    filters_.suit = std::move(suit);
    applyFilters();
}

void DeckBuilderController::setCostFilter(std::optional<int> cost) {
    filters_.cost = cost;
    applyFilters();
}

void DeckBuilderController::setRarityFilter(std::optional<std::string> rarity) {
    filters_.rarity = std::move(rarity);
    applyFilters();
}

void DeckBuilderController::setSort(const std::string& sortBy, std::optional<bool> ascending) {
    filters_.sortBy = sortBy;
    if (ascending)
        filters_.ascending = *ascending;
    applyFilters();
}

void DeckBuilderController::toggleSortDirection() {
    filters_.ascending = !filters_.ascending;
    applyFilters();
}

void DeckBuilderController::clearFilters() {
    filters_.clear();
    applyFilters();
}

// The edit runs before the signal, so listeners read the changed draft. The deck is marked unsaved
// without checking whether the edit altered anything; removing a card that is not in the deck
// marks it too. Being a template defined in this source file, it has to stand above its uses.
template <typename Edit>
void DeckBuilderController::editDraft(Edit&& edit) {
    if (draft_)
        edit(*draft_);
    hasUnsavedChanges_ = true;
    Q_EMIT changed();
}

// Unlike the edits that go through editDraft, a refused card changes neither the unsaved mark nor
// the views; the caller learns of it from the result alone.
bool DeckBuilderController::addCard(const CardModel& card) {
    if (!draft_ || !draft_->addCard(card))
        return false;
    hasUnsavedChanges_ = true;
    Q_EMIT changed();
    return true;
}

bool DeckBuilderController::removeCard(const std::string& cardId) {
    if (!draft_ || !draft_->removeCard(cardId))
        return false;
    hasUnsavedChanges_ = true;
    Q_EMIT changed();
    return true;
}

void DeckBuilderController::removeAllCopies(const std::string& cardId) {
    editDraft([&](DeckDraft& draft) { draft.removeAllCopies(cardId); });
}

void DeckBuilderController::clearDeckCards() {
    editDraft([](DeckDraft& draft) { draft.clearAllCards(); });
}

// Moving out of the captured argument is fine because editDraft runs the edit at most once.
void DeckBuilderController::selectChampion(std::optional<std::string> cardId) {
    editDraft([&](DeckDraft& draft) { draft.selectedChampionId = std::move(cardId); });
}

void DeckBuilderController::selectCastle(std::optional<std::string> cardId) {
    editDraft([&](DeckDraft& draft) { draft.selectedCastleId = std::move(cardId); });
}

void DeckBuilderController::selectRelic(std::optional<std::string> cardId) {
    editDraft([&](DeckDraft& draft) { draft.selectedRelicId = std::move(cardId); });
}

// The draft holds the name as cleanName returns it, and that form is what later saves and name
// comparisons use.
void DeckBuilderController::setDeckName(const std::string& name) {
    editDraft([&](DeckDraft& draft) { draft.deckName = cleanName(name); });
}

void DeckBuilderController::newDeck() {
    draft_.emplace(allCards_);
    // With no stored name, saving under any name already in the store counts as replacing another
    // deck.
    storedName_.reset();
    hasUnsavedChanges_ = false;
    Q_EMIT changed();
}

void DeckBuilderController::buildRandomDeck() {
    if (!draft_)
        return;
    Random random;  // seeded from the system: random decks are not meant to be reproduced
    composeRandomDeck(*draft_, random);
    storedName_.reset();  // a new deck, not the one it replaced
    hasUnsavedChanges_ = true;
    Q_EMIT changed();
}

void DeckBuilderController::showCardPreview(std::shared_ptr<const CardModel> card) {
    previewCard_ = std::move(card);
    isPreviewVisible_ = true;
    Q_EMIT changed();
}

void DeckBuilderController::hideCardPreview() {
    isPreviewVisible_ = false;
    Q_EMIT changed();
}

bool DeckBuilderController::loadDeck(const std::string& deckName) {
    try {
        std::optional<StoredDeck> stored = database_->loadDeck(deckName);
        if (!stored)
            return false;
        // The deck is assembled in a local draft and moved into place only when complete, so an
        // exception on the way leaves the deck being edited as it was.
        DeckDraft draft(allCards_, stored->deckName);
        // A deck saved without a champion stores the empty text.
        if (!stored->kingCardId.empty())
            draft.selectedChampionId = stored->kingCardId;
        draft.selectedCastleId = stored->castleCardId;
        draft.selectedRelicId = stored->relicCardIds;
        draft.cardCounts = stored->cardCounts;
        draft_ = std::move(draft);
        storedName_ = stored->deckName;
        hasUnsavedChanges_ = false;
        Q_EMIT changed();
        return true;
    } catch (const JsonFormatError& error) {
        // This deck's own contents do not read: the other decks and the store are not the worse for it.
        printFailure("loading deck", error);
        return false;
    } catch (const std::exception& error) {
        // JsonFormatError is a std::exception as well, so this general handler has to come after
        // the specific one; otherwise one unreadable deck would be noted as a failure of the saved
        // decks as a whole.
        database_->noteFailure(error, StorePart::decks);
        printFailure("loading deck", error);
        return false;
    }
}

DeckShelfReport DeckBuilderController::deckShelfReport() {
    DeckShelfReport report;
    for (const DbRow& row : getAllDecks()) {
        // The try block sits inside the loop so that one unreadable deck does not end the count.
        // The parsed deck is thrown away; only whether parsing throws matters, and the counter is
        // reached only when it does not.
        try {
            StoredDeck::fromRow(row);
            ++report.readable;
        } catch (const JsonFormatError&) {
            report.unreadable.push_back(storedDeckName(row));
        }
    }
    return report;
}

bool DeckBuilderController::saveDeck() {
    if (!draft_ || !draft_->canSave())
        return false;
    try {
        // A missing champion is stored as the empty text, which loadDeck turns back into no
        // champion.
        database_->saveDeck(draft_->cardCounts, draft_->selectedCastleId, draft_->deckName,
                            draft_->selectedChampionId.value_or(""), draft_->selectedRelicId, {});
    } catch (const std::exception& error) {
        database_->noteFailure(error, StorePart::decks);
        printFailure("saving deck", error);
        return false;
    }
    // Reached only once the store has accepted the deck; after a failed save the old stored name
    // and the unsaved mark remain.
    storedName_ = draft_->deckName;
    hasUnsavedChanges_ = false;
    Q_EMIT changed();
    return true;
}

bool DeckBuilderController::saveWouldReplaceAnotherDeck() {
    // An empty stored name equals no text, so a deck never saved always goes on to the lookup. A
    // deck loaded as "A" and renamed "B" gives true if a "B" is saved, and false if it is renamed
    // back to "A". When the rows cannot be read, the list is empty and the answer is false.
    if (!draft_ || draft_->deckName == storedName_)
        return false;
    const std::vector<DbRow> decks = getAllDecks();
    return std::any_of(decks.begin(), decks.end(),
                       [&](const DbRow& row) { return storedDeckName(row) == draft_->deckName; });
}

std::string DeckBuilderController::freeDeckName() {
    const std::string base = draft_ ? draft_->deckName : std::string("New Deck");
    std::set<std::string> taken;
    for (const DbRow& row : getAllDecks())
        taken.insert(storedDeckName(row));
    // The number is always added to the base name: with "Fire" and "Fire (2)" taken, the result is
    // "Fire (3)". The deck's own saved name counts as taken too. The loop ends because the set of
    // taken names is finite.
    std::string name = base;
    for (int number = 2; taken.contains(name); ++number)
        name = base + " (" + std::to_string(number) + ")";
    return name;
}

std::vector<DbRow> DeckBuilderController::getAllDecks() {
    try {
        return database_->getAllDecks();
    } catch (const std::exception& error) {
        database_->noteFailure(error, StorePart::decks);
        Log::line(kLog, std::string("ERROR getting decks: ") + error.what());
        // Callers cannot tell this empty list from a store without decks; the difference shows
        // only in the log and in what was noted with the database.
        return {};
    }
}

// True means that the store call did not throw. The stored name is kept, so saving the open deck
// again under the deleted name is not reported as replacing another deck.
bool DeckBuilderController::deleteDeck(const std::string& deckName) {
    try {
        database_->deleteDeck(deckName);
        return true;
    } catch (const std::exception& error) {
        database_->noteFailure(error, StorePart::decks);
        Log::line(kLog, std::string("ERROR deleting deck: ") + error.what());
        return false;
    }
}

std::optional<std::string> DeckBuilderController::storeNotice() const {
    // Either condition is enough for a notice: a read-only store gives one even when the decks are
    // undamaged.
    if (!database_->isDamaged(StorePart::decks) && !database_->isReadOnly())
        return std::nullopt;
    return database_->storeNotice();
}

}  // namespace quorvane

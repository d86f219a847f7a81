#pragma once

#include <functional>
#include <vector>

#include "foundation/json.h"
#include "ui/in_window_dialog.h"

class QVBoxLayout;

namespace quorvane {

// "Load Deck": the saved decks, most recently changed first, each with its status, name, size and age and
// a delete button. A tap on a deck answers with its name; "Cancel" or dismissing answers with the empty
// text. Deleting asks first and removes the deck's rows only once `onDelete` reports success; a failed
// deletion keeps them and says so. Deleting the last deck closes the dialog.
class LoadDeckDialog : public InWindowDialog {
    Q_OBJECT

public:
    using DeleteAction = std::function<bool(const std::string& deckName)>;

    LoadDeckDialog(QWidget* page, std::vector<Json> decks, DeleteAction onDelete);
    ~LoadDeckDialog() override;

    const std::vector<Json>& decks() const { return decks_; }
    // Asks whether to delete the deck of that name, as its delete button does.
    void confirmDelete(const std::string& deckName);
    // The shown rows' names, in order.
    QStringList rowNames() const;

private:
    void rebuildRows();

    std::vector<Json> decks_;
    DeleteAction onDelete_;
    QWidget* list_;
    QVBoxLayout* rows_;
};

}  // namespace quorvane

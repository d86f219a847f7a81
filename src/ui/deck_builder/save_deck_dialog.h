#pragma once

#include "ui/in_window_dialog.h"

class QLineEdit;

namespace quorvane {

// "Save Deck": a name field prefilled with the deck's name. "Save" or Enter answers with the trimmed name
// when it is not blank (and otherwise stays open); "Cancel" or dismissing answers with the empty text.
class SaveDeckDialog : public InWindowDialog {
    Q_OBJECT

public:
    SaveDeckDialog(QWidget* page, const QString& initialName);

    QLineEdit* nameField() const { return field_; }
    void save();

private:
    QLineEdit* field_;
};

}  // namespace quorvane

#pragma once

#include <QObject>

namespace quorvane {

// The one change channel of a running match as its screens listen to it: `changed` after every change.
// Owned by the game controller, which raises it with each notification; a screen joins it through
// `MatchView::onChanged`, and it lives as long as the match behind the view (`MatchView::guard`).
class MatchChanges : public QObject {
    Q_OBJECT

public:
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

}  // namespace quorvane

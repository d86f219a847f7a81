#pragma once

#include <deque>
#include <string>

#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "ui/game/info/info_panel_choice.h"
#include "ui/game/info/info_panel_scale.h"

class QScrollArea;

namespace quorvane {

// The info panel: the read-only column left of the board. On each `refresh` (and resize) it measures
// its space into one scale, chooses what to show (`InfoPanelChoice`) and builds that panel's sections
// anew only when the choice's signature or the scale changed: hovering and other units' moves rebuild
// nothing. The last few columns shown are kept, hidden: going back to one of them (the selection moving
// between a unit and a cell) shows it again instead of building it anew. The sections scroll inside a
// padded column on the panel's dark fill.
class InfoPanelWidget : public QWidget {
    Q_OBJECT

public:
    InfoPanelWidget(MatchView view, GameScreenActions& actions, QWidget* parent = nullptr);

    void refresh();

    const InfoPanelChoice& choice() const { return choice_; }
    InfoPanelScale scale() const { return scale_; }
    // The panel now shown (null before the first build).
    QWidget* content() const { return content_; }
    // How many times the sections were built, not counting kept columns shown again (tests and benchmarks).
    int buildCount() const { return builds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A column shown before, with what it shows.
    struct KeptColumn {
        std::string signature;
        InfoPanelScale scale;
        QWidget* padded = nullptr;
        QWidget* column = nullptr;
    };
    static constexpr std::size_t kKeptColumns = 4;

    QWidget* buildContent();
    QWidget* buildPadded(QWidget* column) const;
    // Moves the shown column to the kept ones, the oldest going when there are too many.
    void keepShownColumn();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fitColumnWidth();
    QWidget* buildPlaceholder() const;

    const MatchView view_;
    GameScreenActions& actions_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    // Holds the kept columns out of sight; most recently shown first.
    QWidget* shelf_ = nullptr;
    std::deque<KeptColumn> kept_;
    InfoPanelChoice choice_;
    InfoPanelScale scale_;
    bool built_ = false;
    int builds_ = 0;
};

}  // namespace quorvane

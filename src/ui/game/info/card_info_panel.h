#pragma once

#include <optional>
#include <string>

#include "ui/game/info/info_panel_scale.h"

class QWidget;

namespace quorvane {

struct CardModel;

// A card that is not on the board: the selected hand card, or one looked at (an activated card, the
// champion or castle to place). Portrait, name with cost, type, cast cost, karma and suit, subtypes,
// socket and possessed-item badges, level, zodiac, stats, tables, attacks, item slots and texts.
//
// A looked-at card starts with a header chip: "Card Preview" without a label, else the label and
// "'s Card", blue when there is no label or it names player 1, red otherwise; it shows a cast cost only
// when it is not free, the description also beside effects, and no possessed badge, item slots or flavour.
class CardInfoPanel {
public:
    static QWidget* hand(const CardModel& card, InfoPanelScale scale);
    static QWidget* viewing(const CardModel& card, const std::optional<std::string>& label,
                            const std::string& player1Name, InfoPanelScale scale);

    // "Card Preview", or "<label>'s Card".
    static std::string viewingTitle(const std::optional<std::string>& label);

private:
    static QWidget* build(const CardModel& card, bool viewing, const std::optional<std::string>& label,
                          const std::string& player1Name, InfoPanelScale scale);
};

}  // namespace quorvane

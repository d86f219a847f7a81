#pragma once

#include <memory>
#include <optional>

#include <QRectF>
#include <QString>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
struct SocketedCard;

// What one socket tile shows, decided afresh on every build from the slot's card and the viewer's side.
struct SocketSlotState {
    enum class Case { empty, hidden, notSocketCard, continuousFaceUp, notTrigger, disabled, coolingDown, readyTrigger };
    Case kind = Case::empty;
    quint32 background = 0;
    char16_t icon = 0;
    std::optional<quint32> accent;
    bool showsSwitch = false;
    bool isEnabled = false;
    bool isFaceUp = false;
    // The card, or null when the slot is empty or the card is hidden from the viewer.
    std::shared_ptr<const CardModel> card;
};

// The inputs of one tile that decide its look and its taps.
struct SocketSlotView {
    const SocketedCard* socketed = nullptr;  // null: empty slot
    int slot = 0;
    bool isOpponent = false;
    bool isPlayer2 = false;
    GamePhase phase = GamePhase::mainPhase;
    bool isCurrentTurn = false;
    // The CAST of the slot's socketed popup would be lit now (`SeatRules::socketCastButtonRefusal`).
    bool castable = false;
    bool validTarget = false;
    bool selectedTarget = false;
    // Which of the zone's actions the tile received.
    bool hasTapAction = false;
    bool hasCardTapAction = false;
};

SocketSlotState computeSocketSlotState(const SocketSlotView& view);

// A face-down unit, spell or item card in the own slot during the own main phase: it may be cast.
bool canInteractForCast(const SocketSlotView& view, const SocketSlotState& state);
// ... and its popup's CAST would be lit now.
bool isCastableFromSlot(const SocketSlotView& view, const SocketSlotState& state);

struct SocketSlotBorder {
    quint32 color = 0;
    double width = 1;
    std::optional<quint32> glow;  // colour with its alpha
    double glowBlur = 0;
    double glowSpread = 0;
};
SocketSlotBorder socketSlotBorder(const SocketSlotView& view, const SocketSlotState& state);

// What a primary tap on a tile does, first rule that applies.
enum class SocketTileTap { cardTap, tap, selectForCast, none };
SocketTileTap routeSocketTileTap(const SocketSlotView& view, const SocketSlotState& state);

// Where a zone of five tiles puts its label and tiles in an offered box (H < 0: unbounded height).
struct SocketZoneLayout {
    enum class Form { nothing, countOnly, labelled, tilesOnly };
    Form form = Form::nothing;
    double gap = 1;
    double tileWidth = 0;
    double tileHeight = 0;
    bool showLabel = false;
    QString label;
    double labelSize = 7;

    static SocketZoneLayout compute(double width, double height, int occupied);
};

// The severance of a card leaving its slot, over t = 0 to 1 of its eased 900 ms run.
double severanceOpacity(double t);
double severanceScale(double t);

}  // namespace quorvane

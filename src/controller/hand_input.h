#pragma once

#include <optional>
#include <string>

#include <QRectF>

namespace quorvane {

// What the hand strip and its card detail do with the person's input: select, hover and pick hand cards,
// pay a discard cost, and discard a card from its detail. Implemented by `PersonInput`.
class HandInput {
public:
    // Selects the card at this index of the person's hand; `clearSelection` puts it back.
    virtual void selectCard(int index) = 0;
    virtual void clearSelection() = 0;
    // The card under the pointer, none when it left the strip.
    virtual void hoverCard(std::optional<int> index) = 0;
    // Picks or unpicks the card for the discard cost being paid.
    virtual void toggleDiscardPick(int index) = 0;
    virtual void confirmDiscardCostAndCast() = 0;
    // Where the strip drew the selected card (the selection popup's anchor).
    virtual void onSelectedElementPositionChanged(QRectF rect) = 0;
    // Why the person may not discard the card at this index from its detail now, or none.
    virtual std::optional<std::string> handDiscardRefusal(int handIndex) const = 0;
    // Discards the card; the refusal text otherwise, with nothing changed.
    virtual std::optional<std::string> discardFromHand(int handIndex) = 0;

protected:
    ~HandInput() = default;
};

}  // namespace quorvane

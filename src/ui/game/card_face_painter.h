#pragma once

#include <string>

#include <QRectF>
#include <QString>

class QPainter;

namespace quorvane {

struct CardModel;

// How the caller wants a card face: its content at half strength, an outline in a highlight colour, a
// colour laid over it, and the fill behind the art (black when 0).
struct CardFaceLook {
    bool dimmed = false;
    quint32 highlight = 0;  // 0: none
    quint32 cover = 0;      // 0: none
    quint32 background = 0;
};

// Where the parts of a card face of a given size lie: the scale unit u = width / 160, the compact form
// below a height of 200, the top band with the cost badge (the hero rank's letter or the cost, and the
// suit symbol under it when the card has a suit) and the type label taking the rest of the row (none
// when no letter of it fits), and the name band at the foot.
struct CardFaceLayout {
    double unit = 1;
    bool compact = false;
    QRectF topBand;
    QRectF costBadge;
    QString costLabel;
    QString suitSymbol;  // empty: no suit
    QRectF typeLabel;    // empty: no room
    // The type as the label reads it: its words, or its last word when they do not all fit ("LUMENAR SOCKET"
    // as "SOCKET"), cut with an ellipsis if even that is too long.
    QString typeText;
    QRectF nameBand;
    QRectF nameText;

    static CardFaceLayout of(const QRectF& box, const CardModel& card);
};

// The compact face of a card: framed and banded in its karma colour, its art (or its kind's icon), the
// cost badge, the type label and the name.
void paintCardFace(QPainter& painter, const QRectF& box, const CardModel& card, const CardFaceLook& look);
// Everything paintCardFace paints for a face in `box`, its shadow included.
QRectF cardFaceBounds(const QRectF& box);

// The frame colour of a karma: "white" amber, "black" deep purple, "neutral" grey, anything else blue.
quint32 cardFaceKarmaColor(const std::string& karma);
// The colour of a suit name: diamonds cyan, clubs green, spades light deep purple, hearts red, else grey.
quint32 cardSuitColor(const std::string& suit);

// The "TEMP" stamp over art marked as a placeholder, turned and centred over `art`.
void paintTempStamp(QPainter& painter, const QRectF& art);
// The picture a card's art shows, covering `box`, and the "TEMP" stamp when the art is marked as a
// placeholder or its picture cannot be had (then the packaged placeholder shows): only art that is
// really missing is stamped. Returns false when the card has no art record at all.
bool paintCardArt(QPainter& painter, const QRectF& box, const CardModel& card);
// Whether a card's views stamp its art "TEMP": art marked as a placeholder, or art whose picture cannot be
// had. A card without an art record shows its type's icon instead, unstamped.
bool showsTempStamp(const CardModel& card);

}  // namespace quorvane

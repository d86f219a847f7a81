#pragma once

#include <QString>
#include <QWidget>

namespace quorvane {

struct CardModel;

// The sections of the card detail dialog, each a widget of its own (absent sections are not made).
namespace card_detail {

// "rgba(r, g, b, a)" of a colour at an opacity, for style sheets.
QString css(quint32 argb, double opacity = 1.0);
// The scrolled column: header, banners, art, stats, structure chips, badges, flavour, description or
// effects. The header's close button is named "closeButton".
QWidget* buildContent(const CardModel& card, bool isAlreadyEquipped, QWidget* parent);
// A damage kind with its first letter in capitals ("fire" gives "Fire").
QString capitalize(const std::string& text);

}  // namespace card_detail
}  // namespace quorvane

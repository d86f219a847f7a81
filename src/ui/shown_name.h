#pragma once

#include <string_view>
#include <vector>

#include <QString>

class QFont;

namespace quorvane {

// A name that came from outside (a peer, a server, the store) or from the player, as the views show it,
// alone or inside other text ("Alice's Turn"): cleaned of what shows nothing (cleanName) and isolated
// between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that it shows in its own
// direction and the text around it keeps its order. A name with nothing left to show reads `blank`.
QString shownName(std::string_view name, const QString& blank);

// The same for a name held as a QString (an entry of a list, a field's text).
QString shownName(const QString& name, const QString& blank);

// The isolates alone, around a text already cleaned and cut to fit (an elided name).
QString isolated(const QString& text);

// The name as shownName gives it, cut with an ellipsis to at most `room` pixels in `font` (to the ellipsis
// alone when nothing more fits).
QString elidedName(std::string_view name, const QString& blank, const QFont& font, double room);

// A line of words around players' names ("<name> did not respond for 120 seconds", "<name>'s Unit") made
// to fit `room` pixels in `font` by cutting the names alone: the first place of each name that the line
// holds (the longest name first) is shown as shownName gives it, cut with an ellipsis as far as the line
// needs. The other words are never cut, so a line whose words alone are wider than `room` stays wider.
QString lineWithNames(const QString& line, const std::vector<std::string_view>& names, const QFont& font, double room);

// The same for a line whose names are already shown as shownName gives them ("<name>'S TURN"): the text
// between each pair of isolates is cut, never the words around it.
QString fitShownNames(const QString& line, const QFont& font, double room);

}  // namespace quorvane

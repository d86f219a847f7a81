#pragma once

#include <string_view>

#include <QString>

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

}  // namespace quorvane

/*
 * Prepares names that come from outside for display: they are cleaned, wrapped in a pair of
 * Unicode isolate characters and, where needed, cut to a width. lineWithNames finds raw names
 * inside a finished line, wraps them and hands the line to fitShownNames. That function recognises
 * names by their isolate pairs alone, so it can shorten them and leave the words around them
 * whole.
 */
#include "ui/shown_name.h"

#include <algorithm>
#include <string>

#include <QFontMetricsF>

#include "foundation/outside_text.h"

namespace quorvane {

QString shownName(std::string_view name, const QString& blank) {
    // Emptiness is tested after cleaning, so a name of which nothing is left also shows the blank
    // text.
    const std::string clean = cleanName(name);
    return isolated(clean.empty() ? blank : QString::fromStdString(clean));
}

QString shownName(const QString& name, const QString& blank) {
    // Holds the bytes that the string view points into, so it has to live until the call below
    // returns.
    const QByteArray text = name.toUtf8();
    return shownName(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), blank);
}

// The pair makes the bidirectional layout treat the text as a unit, so a right-to-left name cannot
// reorder the words around it.
QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

namespace {

// The text cut with an ellipsis to the room; the ellipsis alone when even one character and it do not fit.
QString elidedToRoom(const QString& text, const QFontMetricsF& metrics, double room) {
    const QString cut = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room));
    return cut.isEmpty() && !text.isEmpty() ? QString(QChar(0x2026)) : cut;
}

}  // namespace

QString elidedName(std::string_view name, const QString& blank, const QFont& font, double room) {
    const std::string clean = cleanName(name);
    // The isolate pair is added after cutting; otherwise the ellipsis could take the closing mark
    // away with the end of the name.
    return isolated(elidedToRoom(clean.empty() ? blank : QString::fromStdString(clean), QFontMetricsF(font), room));
}

QString lineWithNames(const QString& line, const std::vector<std::string_view>& names, const QFont& font, double room) {
    std::vector<QString> held;
    // Empty names are dropped because an empty text is found at every position, and duplicates
    // because each distinct name gets one place in the line.
    for (const std::string_view name : names)
        if (const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            !text.isEmpty() && std::find(held.begin(), held.end(), text) == held.end())
            held.push_back(text);
    // Longer names choose first. In "Annabel beats Ann", "Annabel" takes position 0; "Ann" is also
    // found at 0, but that is taken, so it gets position 14.
    std::stable_sort(held.begin(), held.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Where each name stands in the line: its first place that no longer name already takes.
    struct Place {
        qsizetype at;
        qsizetype length;
    };
    std::vector<Place> places;
    for (const QString& name : held) {
        for (qsizetype at = line.indexOf(name); at >= 0; at = line.indexOf(name, at + 1)) {
            const bool taken = std::any_of(places.begin(), places.end(), [&](const Place& place) {
                // Half-open ranges overlap only when each starts before the other ends, so names
                // that merely touch can both be kept.
                return at < place.at + place.length && place.at < at + name.size();
            });
            if (!taken) {
                places.push_back({at, name.size()});
                break;
            }
        }
    }
    // The places were collected by name length; the assembly below copies the line from left to
    // right and needs them by position.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.at < b.at; });
    QString shown;
    qsizetype from = 0;
    for (const Place& place : places) {
        shown += line.mid(from, place.at - from);
        shown += isolated(QString::fromStdString(cleanName(line.mid(place.at, place.length).toStdString())));
        from = place.at + place.length;
    }
    return fitShownNames(shown + line.mid(from), font, room);
}

QString fitShownNames(const QString& line, const QFont& font, double room) {
    // The line's words and names: each name is what stands between an isolate pair.
    const QChar open(0x2068);
    const QChar close(0x2069);
    // There is always one more piece of words than there are closed names, and the two alternate,
    // starting with words. Either piece may be empty.
    std::vector<QString> words{QString()};
    std::vector<QString> names;
    bool inside = false;
    for (const QChar character : line) {
        if (!inside && character == open) {
            inside = true;
            names.emplace_back();
        } else if (inside && character == close) {
            inside = false;
            words.emplace_back();
        } else {
            (inside ? names.back() : words.back()) += character;
        }
    }
    if (inside) {  // an isolate left open: the rest is words
        words.back() += open + names.back();
        // Removing the unfinished name restores that count, which the assembly at the end relies
        // on.
        names.pop_back();
    }
    const QFontMetricsF metrics(font);
    if (names.empty() || metrics.horizontalAdvance(line) <= room)
        return line;
    // The room the words leave is shared among the names: a name narrower than its share keeps its width
    // and leaves the rest to the others.
    QString allWords;
    for (const QString& part : words)
        allWords += part;
    // May be negative when the words alone are too wide. elidedToRoom then counts the room as
    // zero, and non-empty names shrink to the ellipsis.
    double left = room - metrics.horizontalAdvance(allWords);
    std::vector<double> widths;
    for (const QString& name : names)
        widths.push_back(metrics.horizontalAdvance(name));
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Narrowest first, so that what a short name does not use goes to the wider ones. With 100
    // left and widths 20, 60 and 70, the first share is 33.3 and 20 is used; the remaining 80
    // gives the other two 40 each.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
    std::vector<double> rooms(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double share = left / static_cast<double>(order.size() - k);
        rooms[order[k]] = std::min(widths[order[k]], share);
        left -= rooms[order[k]];
    }
    QString result = words.front();
    for (std::size_t i = 0; i < names.size(); ++i) {
        result += isolated(widths[i] <= rooms[i] ? names[i] : elidedToRoom(names[i], metrics, rooms[i]));
        result += i + 1 < words.size() ? words[i + 1] : QString();
    }
    return result;
}

}  // namespace quorvane

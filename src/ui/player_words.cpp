/*
 * Turns underscores into spaces, then trims the ends and collapses runs of spaces, so "_a__b"
 * reads "a b".
 */
#include "ui/player_words.h"

namespace quorvane {

QString idWords(std::string_view id) {
    QString words = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
    words.replace(u'_', u' ');
    return words.simplified();
}

QString upperIdWords(std::string_view id) {
    return idWords(id).toUpper();
}

}  // namespace quorvane

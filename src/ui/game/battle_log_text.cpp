/*
 * Writes a match's log as one block of text, with the header first, the entries in the order given
 * and an end marker last, and stamps single console lines with a time of day.
 */
#include "ui/game/battle_log_text.h"

namespace quorvane {

QString battleLogText(const std::vector<std::string>& lines, const std::optional<std::string>& winner,
                      const std::optional<std::string>& reason, int turnCount, const QDateTime& generated) {
    QString text = QStringLiteral("=== QUORVANE \u2014 AI vs AI Battle Log ===\n");
    // A match without a winner or reason loses that whole line instead of showing it blank.
    if (winner)
        text += QStringLiteral("Winner: ") + QString::fromStdString(*winner) + u'\n';
    if (reason)
        text += QStringLiteral("Reason: ") + QString::fromStdString(*reason) + u'\n';
    text += QStringLiteral("Total Turns: %1\n").arg(turnCount);
    text += QStringLiteral("Generated: ") + generated.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'\n';
    text += QString(50, u'=') + u'\n';
    text += u'\n';
    for (const std::string& line : lines)
        text += QString::fromStdString(line) + u'\n';
    text += u'\n';
    // The number counts entries, so one holding a line feed of its own still counts once.
    text += QStringLiteral("=== END OF LOG (%1 lines) ===\n").arg(lines.size());
    return text;
}

std::string battleLogEntry(const QTime& time, const std::string& line) {
    return "[" + time.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString() + "] " + line;
}

}  // namespace quorvane

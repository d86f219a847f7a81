#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>

namespace quorvane {

// The text a spectated match's battle log is copied as: a header (winner, reason, cycles, when it was
// made), the entries one a line, and an end marker with their number; every line ends with a line feed.
QString battleLogText(const std::vector<std::string>& lines, const std::optional<std::string>& winner,
                      const std::optional<std::string>& reason, int turnCount, const QDateTime& generated);

// A battle-log entry: "[hh:mm:ss.zzz] " and the console line.
std::string battleLogEntry(const QTime& time, const std::string& line);

}  // namespace quorvane

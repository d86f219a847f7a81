/*
 * Converts story moments between microsecond counts and ISO-8601 text. Qt's date-time type works
 * in milliseconds, so both directions carry the finer digits separately: formatting splits them
 * off and appends them, parsing adds them after the conversion. Text without a zone is local,
 * which is what the formatter writes.
 */
#include "story/story_date_time.h"

#include <stdexcept>

#include <QDateTime>
#include <QRegularExpression>

#include "foundation/clock.h"

namespace quorvane {
namespace {

// Rounds down where C++ division rounds towards zero: -1500 / 1000 gives -1 in C++ but -2 here.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

}  // namespace

StoryDateTime storyNow() {
    return Clock::instance().nowMicros();
}

std::string formatStoryDateTime(StoryDateTime moment) {
    const std::int64_t millis = floorDiv(moment, 1000);
    // Stays within 0 to 999 even before 1970: -1500 gives millis -2 and micros 500.
    const std::int64_t micros = moment - millis * 1000;
    QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    std::string text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    if (micros != 0) {
        // Writes three digits with leading zeros, so 45 becomes "045".
        text += static_cast<char>('0' + micros / 100);
        text += static_cast<char>('0' + micros / 10 % 10);
        text += static_cast<char>('0' + micros % 10);
    }
    return text;
}

StoryDateTime parseStoryDateTime(std::string_view text) {
    // Separators are optional, so "20260101" matches too: the year first takes six digits, then
    // backs off to four to leave two each for month and day.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d{2})-?(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)?)"
                       R"(\s*(Z|[+-]\d{2}(?::?\d{2})?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString input = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QRegularExpressionMatch match = pattern.match(input);
    auto fail = [&]() -> StoryDateTime {
        throw std::invalid_argument("Invalid date-time text: \"" + std::string(text) + "\"");
    };
    if (!match.hasMatch())
        return fail();

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Groups that did not match convert to 0, so a date alone means midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return fail();

    // Fractions beyond microseconds are cut off.
    const QString fraction = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
    // Padding on the right keeps the place value: ".5" becomes 500000, and no fraction gives 0.
    const std::int64_t fractionMicros = fraction.toLongLong();

    QDateTime moment;
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        moment = QDateTime(date, time, Qt::LocalTime);
    } else if (zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) == 0) {
        moment = QDateTime(date, time, Qt::UTC);
    } else {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        // "+05:30" and "+0530" both give 5 and 30, hence 19800 seconds; "-08" gives -28800.
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        int offsetSeconds = (hours * 60 + minutes) * 60;
        if (zone.startsWith(QLatin1Char('-')))
            offsetSeconds = -offsetSeconds;
        moment = QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds);
    }
    if (!moment.isValid())
        return fail();
    return static_cast<StoryDateTime>(moment.toMSecsSinceEpoch()) * 1000 + fractionMicros;
}

}  // namespace quorvane

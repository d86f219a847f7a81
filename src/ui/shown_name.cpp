#include "ui/shown_name.h"

#include <string>

#include "foundation/outside_text.h"

namespace quorvane {

QString shownName(std::string_view name, const QString& blank) {
    const std::string clean = cleanName(name);
    return isolated(clean.empty() ? blank : QString::fromStdString(clean));
}

QString shownName(const QString& name, const QString& blank) {
    const QByteArray text = name.toUtf8();
    return shownName(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), blank);
}

QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

}  // namespace quorvane

/*
 * Splits a typed entry at its first colon into host and port, keeping the default port when what
 * follows is unusable.
 */
#include "ui/net/lan_address.h"

#include <QString>

namespace quorvane {

std::optional<LanAddress> LanAddress::parse(const std::string& text) {
    const QString entry = QString::fromStdString(text).trimmed();
    if (entry.isEmpty())
        return std::nullopt;
    LanAddress address;
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0) {
        address.host = entry.toStdString();
        return address;
    }
    address.host = entry.left(colon).toStdString();
    bool number = false;
    const int port = entry.mid(colon + 1).section(u':', 0, 0).toInt(&number);
    if (number && port >= 1 && port <= 65535)
        address.port = port;
    return address;
}

}  // namespace quorvane

#include "net/server_error_text.h"

#include <QString>

namespace quorvane {

std::string shortenedBody(const std::string& body) {
    constexpr qsizetype limit = 200;
    QString text = QString::fromStdString(body);
    if (text.size() <= limit) return body;
    return text.left(limit).toStdString() + "...";
}

}  // namespace quorvane

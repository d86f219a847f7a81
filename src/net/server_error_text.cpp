/*
 * Turns a refused reply into one displayable line, falling back to the status and raw body when
 * its JSON is unusable.
 */
#include "net/server_error_text.h"

#include <QString>
#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "foundation/outside_text.h"

namespace quorvane {

std::string shortenedBody(const std::string& body) {
    constexpr qsizetype limit = 200;
    QString text = QString::fromStdString(body);
    // The size counts UTF-16 units: a body of 200 is not cut here, while 201 loses one and gains
    // the dots.
    if (text.size() <= limit)
        return outsideText(body);
    return outsideText(text.left(limit).toStdString()) + "...";
}

std::string serverErrorText(const HttpReply& reply, std::string_view fallback) {
    try {
        Json json = json::parse(reply.body, "reply");
        json::requireObject(json, "reply");
        return outsideText(json::readString(json, "error", fallback));
    } catch (const JsonFormatError&) {
        return "Server error (" + std::to_string(reply.status) + "): " + shortenedBody(reply.body);
    }
}

}  // namespace quorvane

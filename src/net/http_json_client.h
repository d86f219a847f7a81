#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

class QNetworkAccessManager;

namespace quorvane {

// A server's answer, whatever its status.
struct HttpReply {
    int status = 0;
    std::string body;
};

// An id from outside as one segment of a request path: every byte but letters, digits and "-._~" is
// percent-encoded, so that "/" or ".." in an id cannot reach another path of the server.
std::string urlPathSegment(std::string_view id);

// Sends HTTP requests with JSON bodies. A reply with any HTTP status is returned as it is; only a request
// that got no HTTP answer at all (refused, unreachable, cut) throws NetworkError with the transport's
// error text. A redirect is followed only to the same scheme, host and port: the headers, the login token
// among them, never reach another server; a redirect elsewhere throws NetworkError.
class HttpJsonClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    HttpJsonClient();
    ~HttpJsonClient();
    HttpJsonClient(const HttpJsonClient&) = delete;
    HttpJsonClient& operator=(const HttpJsonClient&) = delete;

    // `method` is "GET", "POST", "PUT" or "DELETE".
    QCoro::Task<HttpReply> send(std::string method, std::string url, Headers headers,
                                std::optional<std::string> body = std::nullopt);

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace quorvane

#include "net/http_json_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "net/network_error.h"

namespace quorvane {

std::string urlPathSegment(std::string_view id) {
    return QUrl::toPercentEncoding(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))).toStdString();
}
namespace {

// Scheme, host and port: a request's headers (the login token among them) go to this origin only.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

// A reply may still be emitting (its refused redirect aborts it from within `redirected`, which finishes it
// and resumes the request at once): it is deleted once control is back in the event loop, never in its signal.
struct DeleteReplyLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

}  // namespace

HttpJsonClient::HttpJsonClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

HttpJsonClient::~HttpJsonClient() = default;

QCoro::Task<HttpReply> HttpJsonClient::send(std::string method, std::string url, Headers headers,
                                            std::optional<std::string> body) {
    const QUrl target(QString::fromStdString(url));
    QNetworkRequest request(target);
    // Redirects are followed only within the origin of the request; see the redirected() handler.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QByteArray payload = body ? QByteArray::fromStdString(*body) : QByteArray();
    bool refusedRedirect = false;  // outlives the reply, whose handler sets it
    std::unique_ptr<QNetworkReply, DeleteReplyLater> reply(
        manager_->sendCustomRequest(request, QByteArray::fromStdString(method), payload));
    QNetworkReply* watched = reply.get();
    QObject::connect(watched, &QNetworkReply::redirected, watched,
                     [watched, target, &refusedRedirect](const QUrl& next) {
                         if (sameOrigin(target, target.resolved(next))) {
                             Q_EMIT watched->redirectAllowed();
                         } else {
                             refusedRedirect = true;
                             watched->abort();
                         }
                     });
    co_await reply.get();
    if (refusedRedirect)
        throw NetworkError("the server redirected the request to another address");
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw NetworkError(reply->errorString().toStdString());
    co_return HttpReply{status.toInt(), reply->readAll().toStdString()};
}

}  // namespace quorvane

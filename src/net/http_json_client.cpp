#include "net/http_json_client.h"

#include <stdexcept>

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quorvane {

HttpJsonClient::HttpJsonClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

HttpJsonClient::~HttpJsonClient() = default;

QCoro::Task<HttpReply> HttpJsonClient::send(std::string method, std::string url, Headers headers,
                                            std::optional<std::string> body) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QByteArray payload = body ? QByteArray::fromStdString(*body) : QByteArray();
    std::unique_ptr<QNetworkReply> reply(
        manager_->sendCustomRequest(request, QByteArray::fromStdString(method), payload));
    co_await reply.get();
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw std::runtime_error(reply->errorString().toStdString());
    co_return HttpReply{status.toInt(), reply->readAll().toStdString()};
}

}  // namespace quorvane

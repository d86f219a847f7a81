/*
 * Decides from the parsed address, not from its raw text, whether a server address is acceptable.
 * Both public checks first require a host without user information, then judge the scheme; the
 * plain schemes pass for this machine alone.
 */
#include "net/game_server_address.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>

namespace quorvane {
namespace {

// The address parsed strictly, when it names a host and carries no user information.
std::optional<QUrl> hostAddress(std::string_view url) {
    const QUrl address(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return std::nullopt;
    return address;
}

bool loopbackHost(const QUrl& address) {
    const QString host = address.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // No name lookup takes place: text that is not an IP literal gives a null address, so apart
    // from localhost a host name is refused even if it resolves to 127.0.0.1.
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

// Encrypted under `secure`, or plain under `plain` to this machine only.
bool schemeAllowed(const QUrl& address, QLatin1String secure, QLatin1String plain) {
    const QString scheme = address.scheme().toLower();
    return scheme == secure || (scheme == plain && loopbackHost(address));
}

}  // namespace

bool gameServerAddressAllowed(std::string_view url, AppMode mode) {
    const std::optional<QUrl> address = hostAddress(url);
    if (!address)
        return false;
    if (address->scheme().toLower() == QLatin1String("wss"))
        return true;
    // "wss" has already returned, so this can succeed just for "ws".
    return mode == AppMode::debug && schemeAllowed(*address, QLatin1String("wss"), QLatin1String("ws"));
}

bool accountAddressAllowed(std::string_view url) {
    const std::optional<QUrl> address = hostAddress(url);
    return address && schemeAllowed(*address, QLatin1String("https"), QLatin1String("http"));
}

}  // namespace quorvane

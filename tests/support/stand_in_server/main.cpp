// The stand-in account and game server for running the debug client by hand:
//   quorvane_stand_in_server [account port, default 5000] [game port, default 5001]
// Listens on 127.0.0.1 only. Accounts live as long as the process.

#include <cstdio>
#include <string>

#include <QCoreApplication>

#include "support/packaged_card_pool.h"
#include "support/stand_in_server/stand_in_server.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const quint16 accountPort = arguments.size() > 1 ? arguments[1].toUShort() : 5000;
    const quint16 gamePort = arguments.size() > 2 ? arguments[2].toUShort() : 5001;

    std::vector<std::shared_ptr<const quorvane::CardModel>> pool;
    for (const auto& card : quorvane::testing::PackagedCardPool::instance().cards)
        pool.push_back(card.card);
    quorvane::testing::StandInServer server(std::move(pool), accountPort, gamePort);
    if (!server.isListening()) {
        std::fprintf(stderr, "Could not listen on 127.0.0.1 ports %u and %u\n", accountPort, gamePort);
        return 1;
    }
    std::printf("Accounts: %s\nGames: %s\n", server.accountUrl().c_str(), server.game().url().c_str());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// One UDP datagram heard on the LAN discovery port.
#include "fuzz_support.h"
#include "net/lan_discovery.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    // Documented never to throw: nothing is caught here.
    LanDiscovery::parseAnnouncement(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}

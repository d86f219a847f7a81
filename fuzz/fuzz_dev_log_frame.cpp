// One WebSocket text frame from the development log service.
#include "content/management_log_client.h"
#include "fuzz_support.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] { ManagementLogClient::readFrame(fuzz::textOf(data, size)); });
    return 0;
}

// The board map (assets/maps/default_pvp.json): checked once at start-up by building its board.
#include "fuzz_support.h"
#include "model/board_layout.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "map");
        if (!document.is_object())
            return;  // the loader refuses anything else before reading it
        createBoardTilesFromMap(document);
        createMatchBoard(&document);
    });
    return 0;
}

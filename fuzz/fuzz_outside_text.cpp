// Text from outside made fit to show: a name cleaned and cut (the first byte is the limit in characters, the
// rest the name), and the same text as a log shows it. A cut name that breaks the cleaner's promises aborts.
#include <cstdlib>

#include "foundation/graphemes.h"
#include "foundation/outside_text.h"
#include "fuzz_support.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t limit = data[0];
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    const std::string name = cleanName(text, limit);
    // No more characters than the limit, within the bytes a name of that many may take, and its own clean name
    // at that limit and at none.
    if (graphemeCount(name) > limit || name.size() > limit * 64 || cleanName(name, limit) != name ||
        cleanName(name) != name)
        std::abort();
    const std::string shown = outsideText(text);
    if (shown.size() > kMaxOutsideTextBytes || shown.find('\n') != std::string::npos)
        std::abort();
    return 0;
}

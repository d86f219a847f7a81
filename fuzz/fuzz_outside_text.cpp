// Text from outside made fit to show: a name cleaned and cut (the first byte is the limit in characters, the
// rest the name), and the same text as a log shows it. A cut name that breaks the cleaner's promises aborts,
// and so does a text whose graphemes, read one at a time, are not those counted and cut in one pass.
#include <algorithm>
#include <cstdlib>
#include <vector>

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
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size(); at = ends.back())
        ends.push_back(graphemeEnd(text, at));
    const std::size_t kept = std::min(limit, ends.size());
    if (ends.size() != graphemeCount(text) || graphemesEnd(text, limit) != (kept == 0 ? 0 : ends[kept - 1]))
        std::abort();
    const std::string shown = outsideText(text);
    if (shown.size() > kMaxOutsideTextBytes || shown.find('\n') != std::string::npos)
        std::abort();
    return 0;
}

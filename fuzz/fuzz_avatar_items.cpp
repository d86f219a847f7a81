// An avatar item manifest (assets/avatar/*_manifest.json): a list of items.
#include "content/avatar_item.h"
#include "fuzz_support.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json items = json::parse(fuzz::textOf(data, size), "manifest");
        if (!items.is_array())
            return;  // the loader refuses anything else before reading it
        for (const Json& element : items) {
            const AvatarItem item = AvatarItem::fromJson(element);
            AvatarItem::fromJson(item.toJson());
        }
    });
    return 0;
}

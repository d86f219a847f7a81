#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>
#include <QCoro/QCoroTask>

#include "content/avatar_config.h"
#include "content/avatar_item.h"

namespace quorvane {

// Avatar items by id, in the order they were loaded.
using AvatarItemRegistry = tsl::ordered_map<std::string, AvatarItem>;

// Reads the packaged avatar configuration and every item manifest ("assets/avatar/*_manifest.json") from
// the asset bundle. Loading never fails: broken content gives defaults or fewer items.
class AvatarItemLoader {
public:
    static constexpr std::string_view kConfigPath = "assets/avatar/avatar_config.json";
    static constexpr std::string_view kAvatarFolder = "assets/avatar/";
    static constexpr std::string_view kManifestSuffix = "_manifest.json";

    // The packaged configuration, or the default one when it is missing or broken.
    static QCoro::Task<AvatarConfig> loadConfig();

    // Every item of every manifest, each with its slot's z-order from `config` (0 when the slot has none).
    // A later item with a known id replaces the earlier one in its place. A broken manifest keeps the
    // items read before the fault and the rest of it is skipped; the other manifests still load.
    static QCoro::Task<AvatarItemRegistry> loadAllItems(AvatarConfig config);
};

}  // namespace quorvane

/*
 * Collects the card files of a working copy as a map from card id to file text. Each file is
 * parsed only to check it and to find its id; the map keeps the text as it was read. Loading does
 * not look at the marker file, so a caller that wants the switch respected asks enabled() first.
 */
#include "content/dev_card_sync.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane {
namespace fs = std::filesystem;

DevCardSync::DevCardSync() : DevCardSync(QUORVANE_SOURCE_ROOT) {}

DevCardSync::DevCardSync(fs::path workingCopy) : workingCopy_(std::move(workingCopy)) {}

fs::path DevCardSync::markerFile() const {
    return workingCopy_ / ".dev_card_sync";
}

std::vector<fs::path> DevCardSync::cardFolders() const {
    fs::path cards = workingCopy_ / "assets" / "cards";
    return {cards / "major_arcana", cards / "minor_arcana", cards / "tokens"};
}

bool DevCardSync::enabled() const {
    // An error while looking for the marker counts as "not enabled".
    std::error_code error;
    return fs::exists(markerFile(), error);
}

tsl::ordered_map<std::string, std::string> DevCardSync::loadCardJsonsFromDisk() const {
    tsl::ordered_map<std::string, std::string> cards;
    for (const fs::path& folder : cardFolders()) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            continue;
        // Directory order is unspecified, so between two files of one folder with the same id the
        // winner is not fixed; between folders the later one in cardFolders() wins.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            std::error_code kindError;
            if (!entry.is_regular_file(kindError))
                continue;
            const std::string path = entry.path().string();
            if (!path.ends_with(".json"))
                continue;
            // Catching per file lets one broken card be logged while the others still load.
            try {
                // Binary mode keeps line endings as they are in the file.
                std::ifstream in(entry.path(), std::ios::binary);
                if (!in)
                    throw std::runtime_error("cannot open the file");
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                Json document = json::parse(text, entry.path().filename().string());
                if (!document.is_object())
                    throw std::runtime_error("the top level is not an object");
                auto id = json::optionalString(document, "id");
                if (!id)
                    continue;
                cards[*id] = std::move(text);
            } catch (const std::exception& failure) {
                Log::line("DevSync", "ERROR loading " + path + ": " + failure.what());
            }
        }
    }
    return cards;
}

}  // namespace quorvane

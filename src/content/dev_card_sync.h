#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace quorvane {

// The development card sync: on a developer's machine, a marker file in the working copy asks start-up to
// replace the stored card definitions with the card files of the working copy.
class DevCardSync {
public:
    // The working copy of this build (its source tree).
    DevCardSync();
    // A working copy elsewhere (tests).
    explicit DevCardSync(std::filesystem::path workingCopy);

    // The marker file "<working copy>/.dev_card_sync".
    std::filesystem::path markerFile() const;
    // The card folders, in the order they are read: major_arcana, minor_arcana, tokens.
    std::vector<std::filesystem::path> cardFolders() const;

    bool enabled() const;

    // Card id → the card file's text as read. Only the direct ".json" files of each folder are read; a
    // later file with an id already present replaces the text and keeps the first position; a file
    // without "id" is skipped silently; an unreadable or undecodable file is reported and skipped.
    tsl::ordered_map<std::string, std::string> loadCardJsonsFromDisk() const;

private:
    std::filesystem::path workingCopy_;
};

}  // namespace quorvane

/*
 * Loads a fixed list of personality documents once and hands them out as shared read-only objects.
 * loadAll builds one path per listed id and passes each to loadOne, which parses the document and
 * stores it; the loaded flag then turns later calls into a printed count until reset. readDocument
 * uses the same parser for a single document but stores nothing, and it reports failure with null.
 */
#include "ai/ai_personality_manager.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kPersonalityManager = "AIPersonalityManager";

void printLine(std::string_view text) {
    Log::line(kPersonalityManager, text);
}

// C++ exceptions carry no stack; the line is kept so that every error reads as the same pair of lines.
void printFailure(std::string_view what, const char* error) {
    printLine(std::string(what) + ": " + error);
    printLine("Stack trace: not available");
}

}  // namespace

AIPersonalityManager& AIPersonalityManager::instance() {
    static AIPersonalityManager manager;
    return manager;
}

std::string AIPersonalityManager::assetPath(std::string_view id) {
    std::string path(kFolder);
    path += '/';
    path += id;
    path += ".json";
    return path;
}

bool AIPersonalityManager::reportIfLoaded() const {
    if (loaded_)
        printLine("Already loaded " + std::to_string(personalities_.size()) + " personalities");
    return loaded_;
}

void AIPersonalityManager::loadAll() {
    // Checked here as well, so that a repeated call returns before it asks for the program's
    // bundle.
    if (reportIfLoaded())
        return;
    loadAll(AssetBundle::instance());
}

void AIPersonalityManager::loadAll(const AssetBundle& bundle) {
    if (reportIfLoaded())
        return;
    printLine("Loading AI personalities...");
    personalities_.clear();
    try {
        std::vector<std::string> paths;
        paths.reserve(kPersonalityIds.size());
        for (std::string_view id : kPersonalityIds)
            paths.push_back(assetPath(id));
        printLine("Found " + std::to_string(paths.size()) + " personality files");

        for (const std::string& path : paths) {
            // Each document has its own try, so a broken one is printed and the loop goes on; the
            // outer catch handles failures outside a single document.
            try {
                loadOne(bundle, path);
            } catch (const std::exception& error) {
                printFailure("ERROR loading " + path, error.what());
            }
        }

        // Set even when documents failed, so they are not tried again before reset. If all of them
        // fail in the inner catch, the registry is loaded but empty: the built-in default is added
        // only by the outer catch.
        loaded_ = true;
        printLine("Loaded " + std::to_string(personalities_.size()) + " personalities:");
        for (const auto& [id, personality] : personalities_)
            printLine("  - " + id + ": " + personality->character.name +
                      (personality->enabled ? " (enabled)" : " (disabled)"));
    } catch (const std::exception& error) {
        printFailure("ERROR loading personalities", error.what());
        personalities_.insert_or_assign("default",
                                        std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality()));
        loaded_ = true;
    }
}

std::shared_ptr<const AIPersonality> AIPersonalityManager::parseDocument(const AssetBundle& bundle,
                                                                         const std::string& path) {
    const Json document = json::parse(bundle.readText(path), path);
    // Valid JSON can also be an array or a plain value; this check reports its kind before
    // fromJson runs.
    if (!document.is_object())
        throw JsonFormatError("", "a personality document must be a JSON object, not " + jsonKindName(document));
    return std::make_shared<const AIPersonality>(AIPersonality::fromJson(document));
}

std::shared_ptr<const AIPersonality> AIPersonalityManager::readDocument(const AssetBundle& bundle,
                                                                        std::string_view id) {
    // The id becomes part of a path, so dots and slashes are refused and the path stays inside
    // kFolder. From 1 to 64 characters are allowed: "arcana_eris" passes, "Eris" and "a/b" do not.
    const bool plain = !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) {
        // An overlong id is cut to 64 characters for the message.
        printLine("ERROR reading personality: not a personality id: " + std::string(id.substr(0, 64)));
        return nullptr;
    }
    const std::string path = assetPath(id);
    try {
        std::shared_ptr<const AIPersonality> personality = parseDocument(bundle, path);
        printLine("Read: " + personality->id + " (" + personality->character.name + ")");
        return personality;
    } catch (const std::exception& error) {
        printFailure("ERROR loading " + path, error.what());
        return nullptr;
    }
}

void AIPersonalityManager::loadOne(const AssetBundle& bundle, const std::string& path) {
    std::shared_ptr<const AIPersonality> personality = parseDocument(bundle, path);
    // Copied before the move below, which leaves the local pointer null.
    const std::string id = personality->id;
    const std::string name = personality->character.name;
    // A repeated id replaces the earlier document in its place.
    personalities_.insert_or_assign(id, std::move(personality));
    printLine("Loaded: " + id + " (" + name + ")");
}

// The shared pointer keeps the personality alive for its holder even after reset or a replacement.
// Disabled personalities are found too.
std::shared_ptr<const AIPersonality> AIPersonalityManager::getPersonality(std::string_view id) const {
    auto entry = personalities_.find(std::string(id));
    return entry == personalities_.end() ? nullptr : entry->second;
}

std::vector<std::shared_ptr<const AIPersonality>> AIPersonalityManager::enabled() const {
    std::vector<std::shared_ptr<const AIPersonality>> result;
    for (const auto& [id, personality] : personalities_)
        if (personality->enabled)
            result.push_back(personality);
    return result;
}

void AIPersonalityManager::reset() {
    personalities_.clear();
    loaded_ = false;
}

}  // namespace quorvane

/*
 * Turns a card key into a path below the source root, reads the whole file and builds a shared,
 * read-only card model from its JSON.
 */
#include "packaged_card.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "build_paths.h"

namespace quorvane::testing {

std::shared_ptr<const CardModel> packagedCard(std::string_view key) {
    // The key carries its subfolder but not the extension, which is appended here.
    const std::string path = std::string(QUORVANE_SOURCE_ROOT) + "/assets/cards/" + std::string(key) + ".json";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("No packaged card at " + path);
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<const CardModel>(CardModel::fromJson(json::parse(text.str(), path)));
}

}  // namespace quorvane::testing

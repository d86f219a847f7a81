/*
 * Reads the card files of three bundle folders into one list and answers lookups over it.
 * instance() runs readPool on its first call and afterwards gives out the same constant pool,
 * which find and where scan from front to back. A file that fails to read becomes a line in
 * readErrors instead of ending the load, so a test has to look there to know that the pool is
 * complete.
 */
#include "support/packaged_card_pool.h"

#include <array>
#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"

namespace quorvane::testing {
namespace {

constexpr std::array<std::string_view, 3> kCardFolders{"major_arcana", "minor_arcana", "tokens"};

PackagedCardPool readPool() {
    PackagedCardPool pool;
    const AssetBundle& bundle = AssetBundle::instance();
    for (std::string_view folder : kCardFolders) {
        const std::string prefix = "assets/cards/" + std::string(folder) + "/";
        for (const std::string& key : bundle.list(prefix)) {
            // A name that contains ".card_version" is passed over even when it ends in ".json".
            if (!key.ends_with(".json") || key.find(".card_version") != std::string::npos)
                continue;
            const std::string fileName = key.substr(key.rfind('/') + 1);
            // The try block covers one file, so a bad one costs only its own entry.
            try {
                Json object = json::parse(bundle.readText(key), fileName);
                pool.cards.push_back({key, std::string(folder), CardModel::sharedFromJson(object)});
            } catch (const JsonFormatError& error) {
                // This handler stands before the general one so that the message can also name the
                // JSON key.
                pool.readErrors.push_back(fileName + ": " + error.key() + ": " + error.problem());
            } catch (const std::exception& error) {
                pool.readErrors.push_back(fileName + ": " + error.what());
            }
        }
    }
    return pool;
}

}  // namespace

const PackagedCardPool& PackagedCardPool::instance() {
    // A function-local static is initialised once even when threads race for it, and lives until
    // the program ends, so the pointers find and where hand out stay valid meanwhile.
    static const PackagedCardPool pool = readPool();
    return pool;
}

const CardModel* PackagedCardPool::find(std::string_view id) const {
    // If two files carry the same id, the one from the earlier folder or key wins.
    for (const PackagedCard& entry : cards)
        if (entry.card->id == id)
            return entry.card.get();
    return nullptr;
}

std::vector<const CardModel*> PackagedCardPool::where(const std::function<bool(const CardModel&)>& predicate) const {
    std::vector<const CardModel*> result;
    for (const PackagedCard& entry : cards)
        if (predicate(*entry.card))
            result.push_back(entry.card.get());
    return result;
}

}  // namespace quorvane::testing

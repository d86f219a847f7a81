/*
 * Fills two id-keyed tables from packaged JSON files and answers lookups from them. initialize()
 * drives the load: each file passes through loadDefinitionFile, which parses it and hands one
 * record per list element to a storing callback, and the built-in effects are registered last.
 * Definitions are held as shared pointers to const objects, so lookups share them instead of
 * copying. Lookups by karma or size build an id from a prefix and turn to a fixed id when that one
 * is not stored.
 */
#include "presentation/vfx_database.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kVfxDatabase = "VfxDatabase";

// The list under `key` of a document, or nothing when the document has another shape.
const Json* definitionList(const Json& document, std::string_view key) {
    if (!document.is_object())
        return nullptr;
    // The result points into the document, so it is usable only while the document lives.
    auto it = document.find(key);
    return it != document.end() && it->is_array() ? &*it : nullptr;
}

// Stores each record as soon as it is read: if element 2 of 5 is malformed, elements 0 and 1 stay
// stored and 2 to 4 are dropped. A document without the list adds nothing and writes no log line.
template <typename Record, typename Store>
void loadDefinitionFile(std::string_view path, std::string_view listKey, std::string_view loadedLine,
                        std::string_view failedLine, Store&& store) {
    try {
        Json document = json::parse(AssetBundle::instance().readText(path), path);
        const Json* list = definitionList(document, listKey);
        if (!list)
            return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Record record;
            try {
                record = Record::fromJson((*list)[i]);
            } catch (const JsonFormatError& error) {
                // Adds the list name and index to the error, then leaves the loop for the outer
                // catch, which logs it with the path.
                throw error.within(json::elementKey(listKey, i));
            }
            // Copied first because the record is moved into the store while the log line still
            // needs its id.
            std::string id = record.id;
            store(std::move(record));
            Log::line(kVfxDatabase, std::string(loadedLine) + id);
        }
    } catch (const std::exception& error) {
        Log::line(kVfxDatabase, std::string(failedLine) + std::string(path) + ": " + error.what());
    }
}

}  // namespace

VfxDatabase& VfxDatabase::instance() {
    static VfxDatabase database;
    return database;
}

// Pointers handed out earlier stay valid because they share ownership. With the flag cleared, the
// next initialize() loads everything again.
void VfxDatabase::resetForTesting() {
    VfxDatabase& database = instance();
    database.effects_.clear();
    database.sounds_.clear();
    database.initialized_ = false;
}

void VfxDatabase::initialize() {
    if (initialized_)
        return;
    Log::line(kVfxDatabase, "Initializing VFX database...");
    try {
        for (std::string_view path : kEffectFiles)
            loadEffectFile(path);
        for (std::string_view path : kSoundFiles)
            loadSoundFile(path);
        // Runs after the files so that storeVfxIfAbsent can see their ids and leave a file's
        // definition in place.
        registerBuiltInEffects();
        initialized_ = true;
        Log::line(kVfxDatabase, "VFX database initialized: " + std::to_string(effects_.size()) + " VFX, " +
                                    std::to_string(sounds_.size()) + " SFX");
    } catch (const std::exception& error) {
        Log::line(kVfxDatabase, std::string("ERROR initializing VFX database: ") + error.what());
        // Set on failure too, so a later call does not repeat the load; whatever was stored before
        // the exception remains.
        initialized_ = true;
    }
}

void VfxDatabase::loadEffectFile(std::string_view path) {
    loadDefinitionFile<VfxDefinition>(path, "effects", "Loaded VFX: ", "Could not load VFX file ",
                                      [this](VfxDefinition definition) { storeVfx(std::move(definition)); });
}

void VfxDatabase::loadSoundFile(std::string_view path) {
    loadDefinitionFile<SfxDefinition>(
        path, "sounds", "Loaded SFX: ", "Could not load SFX file ", [this](SfxDefinition definition) {
            std::string id = definition.id;
            sounds_.insert_or_assign(std::move(id), std::make_shared<const SfxDefinition>(std::move(definition)));
        });
}

void VfxDatabase::storeVfx(VfxDefinition definition) {
    // The key needs its own copy, since moving the definition into the shared object also moves
    // its id string.
    std::string id = definition.id;
    effects_.insert_or_assign(std::move(id), std::make_shared<const VfxDefinition>(std::move(definition)));
}

void VfxDatabase::storeVfxIfAbsent(VfxDefinition definition) {
    if (!effects_.contains(definition.id))
        storeVfx(std::move(definition));
}

VfxDefinitionPtr VfxDatabase::getVfx(const std::string& id) const {
    auto it = effects_.find(id);
    return it != effects_.end() ? it->second : nullptr;
}

SfxDefinitionPtr VfxDatabase::getSfx(const std::string& id) const {
    auto it = sounds_.find(id);
    return it != sounds_.end() ? it->second : nullptr;
}

std::vector<VfxDefinitionPtr> VfxDatabase::allVfx() const {
    std::vector<VfxDefinitionPtr> result;
    result.reserve(effects_.size());
    for (const auto& [id, definition] : effects_)
        result.push_back(definition);
    return result;
}

// Yields null when neither id is stored, so callers must still check the result.
VfxDefinitionPtr VfxDatabase::firstOf(const std::string& id, const std::string& fallback) const {
    if (auto definition = getVfx(id))
        return definition;
    return getVfx(fallback);
}

VfxDefinitionPtr VfxDatabase::getSummonEffect(std::string_view karma) const {
    return firstOf("summon_" + std::string(karma), "summon_neutral");
}

VfxDefinitionPtr VfxDatabase::getAbilityCastEffect(std::string_view karma) const {
    // Without a karma the neutral effect is asked for directly, rather than first looking up the
    // bare prefix.
    if (karma.empty())
        return getVfx("ability_cast_neutral");
    return firstOf("ability_cast_" + std::string(karma), "ability_cast_neutral");
}

VfxDefinitionPtr VfxDatabase::getHealEffect(std::string_view size) const {
    return firstOf("ability_heal_" + std::string(size), "ability_heal_small");
}

VfxDefinitionPtr VfxDatabase::getDamageEffect() const {
    return getVfx("ability_damage_small");
}

}  // namespace quorvane

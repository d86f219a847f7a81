/*
 * Checks the personality documents in the asset bundle in two ways: read straight from the bundle,
 * and loaded through the manager. The suite setup parses them once into a static list that the
 * tests only read; a document that fails to parse is reported there and left out of the list. The
 * tests then look at each document's contents, at what a freshly loaded manager holds, and at how
 * the personalities differ from one another.
 */
#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

struct PackagedDocument {
    std::string fileId;  // the file name without ".json"
    Json document;
    AIPersonality personality;
};

// Every personality document shipped with the client, read strictly.
class PackagedPersonalitiesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        documents_ = new std::vector<PackagedDocument>();
        const AssetBundle& bundle = AssetBundle::instance();
        const std::string folder = std::string(AIPersonalityManager::kFolder) + "/";
        for (const std::string& path : bundle.list(folder)) {
            // The size test comes first because size() is unsigned: for a shorter path, size() - 5
            // would wrap round to a huge offset and substr would throw.
            if (path.size() < 5 || path.substr(path.size() - 5) != ".json")
                continue;
            PackagedDocument entry;
            // Cuts the folder off the front and the five characters of ".json" off the end:
            // "arcana_eris.json" after the folder is 16 characters long, which leaves the 11 of
            // "arcana_eris".
            entry.fileId = path.substr(folder.size(), path.size() - folder.size() - 5);
            try {
                entry.document = json::parse(bundle.readText(path), path);
                entry.personality = AIPersonality::fromJson(entry.document);
            } catch (const std::exception& error) {
                // Fails the suite without stopping the loop, so one run reports every unreadable
                // document; the continue keeps a half-filled entry out of the list.
                ADD_FAILURE() << path << ": " << error.what();
                continue;
            }
            documents_->push_back(std::move(entry));
        }
    }
    static void TearDownTestSuite() {
        delete documents_;
        documents_ = nullptr;
    }

    // Looks up by file name, not by the id inside the document. The pointer leads into the shared
    // vector and stays good because nothing is added after setup; an unknown id gives nullptr.
    static const PackagedDocument* find(std::string_view id) {
        for (const PackagedDocument& entry : *documents_)
            if (entry.fileId == id)
                return &entry;
        return nullptr;
    }

    static std::vector<PackagedDocument>* documents_;
};

std::vector<PackagedDocument>* PackagedPersonalitiesTest::documents_ = nullptr;

// Every key written in the document must be one the reader knows and must read back unchanged: a
// misspelt key or an archetype the reader does not recognise would otherwise fall back to a default.
void expectEveryKeyKept(const Json& authored, const Json& written, const std::string& path) {
    // Walks only the authored keys, so defaults that the writer adds are not reported. The path
    // grows with each level, as in "strategy.aggressionLevel", to name the exact key in a failure.
    if (authored.is_object()) {
        ASSERT_TRUE(written.is_object()) << path;
        for (const auto& item : authored.items()) {
            const std::string key = path.empty() ? item.key() : path + "." + item.key();
            // Compares the full path, so only a top-level "updatedAt" is skipped; one nested in a
            // section would still be compared.
            if (key == "updatedAt")
                continue;  // checked for its type only, rewritten on every save
            // Must precede written[...], which may not be used with a missing key on a const
            // object. A failure leaves this call only, so the caller still checks its remaining
            // keys.
            ASSERT_TRUE(written.contains(item.key())) << "unknown key " << key;
            expectEveryKeyKept(item.value(), written[item.key()], key);
        }
    } else if (authored.is_number()) {
        // Numbers are compared as doubles, so an authored 1 matches a 1.0 written back.
        ASSERT_TRUE(written.is_number()) << path;
        EXPECT_DOUBLE_EQ(authored.get<double>(), written.get<double>()) << path;
    } else {
        // Arrays arrive here too and are compared whole, including the order of their elements.
        EXPECT_EQ(authored, written) << path;
    }
}

TEST_F(PackagedPersonalitiesTest, EveryDocumentIsCurrentAndReadsStrictly) {
    ASSERT_FALSE(documents_->empty());
    const std::regex colour("#[0-9A-Fa-f]{6}");
    for (const PackagedDocument& entry : *documents_) {
        SCOPED_TRACE(entry.fileId);
        const Json& document = entry.document;
        // Being fatal, this guards the lookup on the const document below, and it ends the whole
        // test at the first document without an integer version.
        ASSERT_TRUE(document.contains("version") && document["version"].is_number_integer());
        EXPECT_EQ(document["version"], 2);
        // Keeps find() meaningful: it searches by file name, while the counter lists checked below
        // hold ids.
        EXPECT_EQ(entry.personality.id, entry.fileId);
        for (const char* part : {"character", "meta", "territory"})
            EXPECT_TRUE(document.contains(part)) << part;
        expectEveryKeyKept(document, entry.personality.toJson(), "");

        const AICharacter& character = entry.personality.character;
        EXPECT_FALSE(character.name.empty());
        EXPECT_FALSE(character.title.empty());
        EXPECT_FALSE(character.lore.shortBio.empty());
        // regex_match must cover the whole string, so a short "#fff" or an eight-digit colour
        // fails.
        for (const std::string& value :
             {character.appearance.primaryColor, character.appearance.secondaryColor, character.appearance.accentColor})
            EXPECT_TRUE(std::regex_match(value, colour)) << value;

        const AIPersonalityMeta& meta = entry.personality.meta;
        EXPECT_GE(meta.difficulty, 1);
        EXPECT_LE(meta.difficulty, 5);
        EXPECT_FALSE(meta.tags.empty());
        EXPECT_GE(meta.statAccuracy, 0.0);
        EXPECT_LE(meta.statAccuracy, 1.0);

        const std::vector<int>& thresholds = entry.personality.timing.turnThresholds;
        // The size is settled before the two elements are indexed. The thresholds must strictly
        // rise; equal ones fail.
        ASSERT_EQ(thresholds.size(), 2u);
        EXPECT_LT(thresholds[0], thresholds[1]);

        const CardPreferencesConfig& preferences = entry.personality.cardPreferences;
        for (const auto* roles : {&preferences.preferredRoles, &preferences.avoidedRoles})
            for (const std::string& role : *roles)
                EXPECT_TRUE(enumFromName<AIRole>(role)) << role;
        // Each id listed as a counter must belong to a parsed document, so a document that setup
        // dropped also shows up here wherever another one refers to it.
        for (const auto* ids : {&meta.counters, &meta.counteredBy})
            for (const std::string& id : *ids)
                EXPECT_TRUE(find(id)) << id;
    }
}

TEST_F(PackagedPersonalitiesTest, RegistryLoadsEveryListedPersonality) {
    std::vector<std::string> lines;
    // The hook holds a reference to the local vector, so the earlier hook has to be back before
    // this test returns. No assertion stands between the two calls that could return early.
    auto previous = Log::setCaptureHook([&lines](const std::string& line) { lines.push_back(line); });
    AIPersonalityManager manager;
    manager.loadAll(AssetBundle::instance());
    Log::setCaptureHook(previous);

    for (const std::string& line : lines)
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    std::vector<std::string> ids;
    for (const auto& [id, personality] : manager.personalities())
        ids.push_back(id);
    // Compares order as well as content: the manager must iterate its personalities in the order
    // of kPersonalityIds.
    EXPECT_EQ(ids, std::vector<std::string>(AIPersonalityManager::kPersonalityIds.begin(),
                                            AIPersonalityManager::kPersonalityIds.end()));

    const auto enabled = manager.enabled();
    // Fatal, because front() below needs a list that is not empty.
    ASSERT_GE(enabled.size(), 2u);
    // The first enabled personality is the opponent wherever none is named: a fair, medium one.
    EXPECT_EQ(enabled.front()->id, "arcana_01_the_magician");
    EXPECT_EQ(enabled.front()->meta.difficulty, 3);
    for (const char* id : {"arcana_07_the_chariot", "arcana_11_justice"}) {
        // Stops the test before a missing personality is dereferenced, here and in the Chariot
        // checks below.
        ASSERT_TRUE(manager.getPersonality(id)) << id;
        EXPECT_TRUE(manager.getPersonality(id)->enabled) << id;
    }

    // Spectated matches and scenarios rely on the Chariot playing the rush.
    const auto chariot = manager.getPersonality("arcana_07_the_chariot");
    // Both the converted enum and the stored text are checked, so a different text that happened
    // to convert to the same stance would not pass.
    EXPECT_EQ(chariot->strategy.preferredStanceEnum(), StrategicStance::aggressive);
    EXPECT_EQ(chariot->strategy.preferredStance, "aggressive");
    EXPECT_GE(chariot->strategy.aggressionLevel, 0.8);
    EXPECT_EQ(chariot->character.archetype, CharacterArchetype::hotBloodedAttacker);

    // Story opponents are named after the cast.
    EXPECT_EQ(manager.getPersonality("arcana_01_the_magician")->character.name, "Cipher I - The Magician");
    EXPECT_EQ(manager.getPersonality("arcana_03_the_empress")->character.name, "The Empress III");
    EXPECT_EQ(manager.getPersonality("arcana_eris")->character.name, "Eris The Discord");
    for (const char* id : {"arcana_02_the_high_priestess", "arcana_04_the_emperor"})
        EXPECT_TRUE(manager.getPersonality(id)) << id;
}

TEST_F(PackagedPersonalitiesTest, PersonalitiesAreDistinct) {
    std::set<std::string> names;
    std::set<std::string> tunings;
    std::set<CharacterArchetype> archetypes;
    std::set<int> difficulties;
    for (const PackagedDocument& entry : *documents_) {
        const AIPersonality& personality = entry.personality;
        // insert() returns false in second when the value is already in the set, so the second
        // holder of a name is the one reported.
        EXPECT_TRUE(names.insert(personality.character.name).second) << personality.character.name;
        // Strips identity and presentation and compares the rest as text: two documents that
        // differ only in id, name and author give the same dump, and the second fails.
        Json tuning = personality.toJson();
        for (const char* header : {"id", "createdAt", "updatedAt", "character", "meta", "enabled", "author"})
            tuning.erase(header);
        EXPECT_TRUE(tunings.insert(tuning.dump()).second) << entry.fileId << " plays like another personality";
        archetypes.insert(personality.character.archetype);
        difficulties.insert(personality.meta.difficulty);
    }
    // The cast as a whole must cover eight archetypes and each difficulty from 1 to 5, so removing
    // or retuning one document can fail here though every document is valid alone.
    EXPECT_EQ(archetypes.size(), 8u);
    EXPECT_EQ(difficulties, (std::set<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace quorvane

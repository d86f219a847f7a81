/*
 * Checks how AIPersonalityManager fills its registry from personality documents on disk, using a
 * throwaway asset folder for each test. A test writes the documents it needs, calls load and then
 * compares the registry, the printed log lines or both. Loading walks a fixed list of 22 file
 * names in order, reports a document it can't use and goes on, and once done it does not run again
 * until reset is called. Because the list is fixed, a test that writes three listed files still
 * gets errors for the other nineteen.
 */
#include "ai/ai_personality_manager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "ai/personality_documents.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::minimalPersonalityDocument;

// The character entry is replaced as a whole, so it holds nothing but the name.
Json namedDocument(const std::string& id, const std::string& name, bool enabled = true) {
    Json document = minimalPersonalityDocument(id);
    document["enabled"] = enabled;
    document["character"] = {{"name", name}};
    return document;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and a manager
// that has loaded nothing.
class AIPersonalityManagerTest : public ::testing::Test {
protected:
    void write(std::string_view fileId, const std::string& text) {
        // The path comes from the manager itself, so the file lands where loadAll looks for it.
        // fileId names the file and may differ from the id inside the document.
        const fs::path file = fs::path(folder_.path().toStdString()) / AIPersonalityManager::assetPath(fileId);
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before anything loads it.
        std::ofstream(file) << text;
    }
    void write(std::string_view fileId, const Json& document) { write(fileId, document.dump()); }

    // Loads from the temporary folder and returns the printed lines.
    std::vector<std::string> load() {
        std::vector<std::string> lines;
        // The hook holds a reference to the local lines, so the previous hook must be put back
        // before this method returns.
        auto previous = Log::setCaptureHook([&lines](const std::string& line) { lines.push_back(line); });
        manager_.loadAll(AssetBundle(folder_.path().toStdString()));
        Log::setCaptureHook(previous);
        return lines;
    }

    std::vector<std::string> enabledIds() const {
        std::vector<std::string> ids;
        for (const auto& personality : manager_.enabled())
            ids.push_back(personality->id);
        return ids;
    }

    QTemporaryDir folder_;
    AIPersonalityManager manager_;
};

// The files are written as 11, 01, 05 and come back as 01, 05, 11, so the list sets the order, not
// the time of writing.
TEST_F(AIPersonalityManagerTest, LoadsTheListedDocumentsInListOrder) {
    write("arcana_11_justice", namedDocument("arcana_11_justice", "Justice"));
    write("arcana_01_the_magician", namedDocument("arcana_01_the_magician", "Magician"));
    write("arcana_05_the_hierophant", namedDocument("arcana_05_the_hierophant", "Hierophant", false));
    write("arcana_00_the_fool", namedDocument("arcana_00_the_fool", "Fool"));  // not in the list

    const std::vector<std::string> lines = load();
    ASSERT_TRUE(manager_.isLoaded());
    EXPECT_EQ(lines.front(), "[AIPersonalityManager] Loading AI personalities...");
    // 22 counts the list entries; only three of those files exist here.
    EXPECT_EQ(lines[1], "[AIPersonalityManager] Found 22 personality files");
    EXPECT_EQ(lines[2], "[AIPersonalityManager] Loaded: arcana_01_the_magician (Magician)");
    // Taken from the end because the missing files put error lines in between: one heading plus
    // three personalities makes four.
    const std::vector<std::string> summary(lines.end() - 4, lines.end());
    EXPECT_EQ(summary, (std::vector<std::string>{
                           "[AIPersonalityManager] Loaded 3 personalities:",
                           "[AIPersonalityManager]   - arcana_01_the_magician: Magician (enabled)",
                           "[AIPersonalityManager]   - arcana_05_the_hierophant: Hierophant (disabled)",
                           "[AIPersonalityManager]   - arcana_11_justice: Justice (enabled)",
                       }));

    EXPECT_EQ(enabledIds(), (std::vector<std::string>{"arcana_01_the_magician", "arcana_11_justice"}));
    // A disabled personality is still kept and found by id.
    ASSERT_TRUE(manager_.getPersonality("arcana_05_the_hierophant"));
    EXPECT_FALSE(manager_.getPersonality("arcana_05_the_hierophant")->enabled);
    EXPECT_FALSE(manager_.getPersonality("arcana_00_the_fool"));
    EXPECT_FALSE(manager_.getPersonality("balanced_standard"));
}

// A document the list leaves out is read on its own for the one who asks, and the registry keeps nothing
// of it; a missing or broken document, or a name that is no plain id, gives nothing.
TEST_F(AIPersonalityManagerTest, ADocumentOutsideTheListIsReadWithoutBeingKept) {
    write("arcana_00_the_fool", namedDocument("arcana_00_the_fool", "Fool"));
    write("arcana_broken", std::string("{\"id\": 5"));
    // Loading first gives the later registry check its meaning: the registry has had its pass and
    // still lacks the document.
    load();
    const AssetBundle bundle(folder_.path().toStdString());
    const auto fool = AIPersonalityManager::readDocument(bundle, "arcana_00_the_fool");
    ASSERT_TRUE(fool);
    EXPECT_EQ(fool->character.name, "Fool");
    EXPECT_FALSE(manager_.getPersonality("arcana_00_the_fool"));
    for (const std::string_view id : {"arcana_missing", "arcana_broken", "../arcana_00_the_fool", "", "Arcana"})
        EXPECT_FALSE(AIPersonalityManager::readDocument(bundle, id)) << id;
}

// The first and third files share an inner id. The later document takes over the slot that the
// earlier one opened, so shared_id still comes first but now holds Third.
TEST_F(AIPersonalityManagerTest, KeepsDocumentsUnderTheirInnerIdAndLetALaterOneReplaceInPlace) {
    write("arcana_01_the_magician", namedDocument("shared_id", "First"));
    write("arcana_02_the_high_priestess", namedDocument("arcana_02_the_high_priestess", "Priestess"));
    write("arcana_03_the_empress", namedDocument("shared_id", "Third"));
    load();

    std::vector<std::string> ids;
    for (const auto& [id, personality] : manager_.personalities())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"shared_id", "arcana_02_the_high_priestess"}));
    EXPECT_EQ(manager_.getPersonality("shared_id")->character.name, "Third");
    // The file name is no key: it finds nothing when the document inside carries another id.
    EXPECT_FALSE(manager_.getPersonality("arcana_01_the_magician"));
}

// Surrounds one good document with cut-off JSON, JSON that is no object, a document without a
// required section, and files never written. Empress comes after two bad files, so she appears
// only if loading goes on after a failure.
TEST_F(AIPersonalityManagerTest, UnreadableDocumentsCostOnlyThemselves) {
    Json refused = minimalPersonalityDocument("arcana_04_the_emperor");
    refused.erase("timing");
    write("arcana_01_the_magician", std::string("{\"id\": "));
    write("arcana_02_the_high_priestess", std::string("[1, 2]"));
    write("arcana_03_the_empress", namedDocument("arcana_03_the_empress", "Empress"));
    write("arcana_04_the_emperor", refused);

    const std::vector<std::string> lines = load();
    EXPECT_EQ(enabledIds(), std::vector<std::string>{"arcana_03_the_empress"});

    // Returns the text after the prefix for one file's error and checks on the way that a stack
    // trace line follows. Calling rfind with position 0 matches only at the start of a line, so it
    // works as a starts-with test.
    auto errorFor = [&lines](const std::string& id) {
        const std::string prefix = "[AIPersonalityManager] ERROR loading " + AIPersonalityManager::assetPath(id) + ": ";
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) {
                EXPECT_EQ(lines[i + 1].rfind("[AIPersonalityManager] Stack trace: ", 0), 0u);
                return lines[i].substr(prefix.size());
            }
        // Contains none of the texts searched for below, so a missing error line fails those
        // checks.
        return std::string("<no error line>");
    };
    EXPECT_NE(errorFor("arcana_01_the_magician").find("malformed JSON"), std::string::npos);
    EXPECT_NE(errorFor("arcana_02_the_high_priestess").find("JSON object"), std::string::npos);
    EXPECT_NE(errorFor("arcana_04_the_emperor").find("'timing'"), std::string::npos);
    EXPECT_NE(errorFor("arcana_05_the_hierophant").find("arcana_05_the_hierophant.json"), std::string::npos);
}

// Loaded means that a pass has run, not that it found anything: all 22 entries fail, yet isLoaded
// is true and balanced_standard is not supplied in their place.
TEST_F(AIPersonalityManagerTest, WithoutAnyDocumentTheRegistryIsLoadedAndEmpty) {
    const std::vector<std::string> lines = load();
    int errors = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("[AIPersonalityManager] ERROR loading assets/ai_personalities/", 0) == 0) {
            ++errors;
            // A fatal check, so an error on the very last line ends the test instead of reading
            // past the end.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].rfind("[AIPersonalityManager] Stack trace: ", 0), 0u);
        }
    EXPECT_EQ(errors, 22);
    EXPECT_EQ(lines.back(), "[AIPersonalityManager] Loaded 0 personalities:");
    EXPECT_TRUE(manager_.isLoaded());
    EXPECT_TRUE(manager_.enabled().empty());
    EXPECT_FALSE(manager_.getPersonality("balanced_standard"));
}

TEST_F(AIPersonalityManagerTest, LoadsOnceUntilReset) {
    write("arcana_07_the_chariot", namedDocument("arcana_07_the_chariot", "Chariot"));
    load();
    const auto kept = manager_.getPersonality("arcana_07_the_chariot");

    // Written after the first load, so it stays unseen until the registry is reset and filled
    // again.
    write("arcana_08_strength", namedDocument("arcana_08_strength", "Strength"));
    EXPECT_EQ(load(), std::vector<std::string>{"[AIPersonalityManager] Already loaded 1 personalities"});
    EXPECT_EQ(manager_.getPersonality("arcana_07_the_chariot"), kept);
    EXPECT_FALSE(manager_.getPersonality("arcana_08_strength"));

    // Clears the entries and the loaded flag together; with the flag still set, the next load
    // would stop early and leave the registry empty.
    manager_.reset();
    EXPECT_FALSE(manager_.isLoaded());
    EXPECT_TRUE(manager_.personalities().empty());
    load();
    EXPECT_EQ(enabledIds(), (std::vector<std::string>{"arcana_07_the_chariot", "arcana_08_strength"}));
    // A personality handed out earlier outlives the reset.
    EXPECT_EQ(kept->character.name, "Chariot");
}

}  // namespace
}  // namespace quorvane

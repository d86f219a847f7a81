#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvane {

class AssetBundle;

// Screen texts by dotted key ("main_menu.lan_play"), read from the English translation file
// "assets/i18n/en.json". English is the only locale. A key without a translation shows as the key itself,
// so that a missing text is visible rather than blank.
class Localization {
public:
    static constexpr const char* kTranslationFile = "assets/i18n/en.json";

    // The process-wide instance; loads the translation file from the asset bundle on first use.
    static Localization& instance();

    // Replaces the texts by those of `bundle`'s translation file. An unreadable file is printed and leaves
    // no texts.
    void load(const AssetBundle& bundle);

    // Replaces the texts by the flattened JSON object `json` (tests).
    void loadFromJson(std::string_view json);

    QString text(std::string_view key) const;

    // Tests only: forget the loaded texts so that the next instance() reloads them.
    static void resetForTesting();

private:
    std::unordered_map<std::string, std::string> texts_;
};

// Shorthand for Localization::instance().text(key) (named apart from QObject::tr).
inline QString i18n(std::string_view key) {
    return Localization::instance().text(key);
}

}  // namespace quorvane
